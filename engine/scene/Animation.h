#pragma once
// A frame-by-frame animation: sprite frames shown one after another at a fixed delay.

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

#include <string>
#include <vector>

namespace engine {

class Array;

/// Retains its frames.
class Animation : public Ref {
public:
    /// An empty animation, autoreleased.
    static Animation* create();
    /// The SpriteFrame entries of the array (others are skipped) at the delay, autoreleased.
    static Animation* createWithSpriteFrames(Array* frames, float delayPerUnit = 0.0f, unsigned loops = 1);
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    /// The whole picture file as one more frame; a missing file adds nothing.
    void addSpriteFrameWithFileName(const std::string& file);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return m_frames; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setDelayPerUnit(float delay) { m_delayPerUnit = delay; }
    unsigned getLoops() const { return m_loops; }
    void setLoops(unsigned loops) { m_loops = loops; }
    /// When set, the sprite shows its first frame again when the animation stops.
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    /// Frames times delay (one loop).
    float getDuration() const;

private:
    Animation() = default;
    std::vector<RefPtr<SpriteFrame>> m_frames;
    float m_delayPerUnit = 0.0f;
    unsigned m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

} // namespace engine
