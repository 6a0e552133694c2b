#pragma once
// Process-wide cache of named sprite frames loaded from sheets (a plist of frames beside its picture).

#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Dictionary;

/// Retains every frame it holds; sprites retain the frames' textures themselves.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    /// Drops the instance and its frames (tests).
    static void reset();

    /// Reads the sheet's frames (formats 1 to 3). The picture is metadata "textureFileName" (beside the plist,
    /// then through FileUtils), else the plist's name with ".png". A missing or broken sheet logs its name once.
    void addSpriteFramesWithFile(const std::string& plist);
    /// As above with the picture given.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    /// The frame, or null with one log line per unknown name.
    SpriteFrame* spriteFrameByName(const std::string& name);
    /// The frame, or null without a log line (for callers whose missing sheet has been reported already).
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    /// Drops the frames nobody else holds.
    void removeUnusedSpriteFrames();
    /// Drops the frames that the sheet added.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

    std::size_t count() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    void addFrames(Dictionary* root, const std::string& plist, const std::string& textureFile);

    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::map<std::string, std::vector<std::string>> m_framesByFile;
    std::set<std::string> m_reported;
};

} // namespace engine
