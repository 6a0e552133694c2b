#pragma once
// The action that plays an animation's frames on a sprite.

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Animation.h"

namespace engine {

/// Retains the animation. Runs frames x delay x loops seconds; the target must be a Sprite (others are left alone).
class Animate : public ActionInterval {
public:
    /// Autoreleased; null for a null animation.
    static Animate* create(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Animation* getAnimation() const { return m_animation.get(); }

private:
    Animate() = default;
    RefPtr<Animation> m_animation;
    RefPtr<SpriteFrame> m_originalFrame;
    int m_shownIndex = -1;
};

} // namespace engine
