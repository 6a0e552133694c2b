// Frame stepping by progress: frame i shows from i/n of each loop on.

#include "engine/actions/Animate.h"

#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Turns progress into a frame index and changes the sprite's frame only when that index changes.
// The frame shown at the start is saved if the animation asks for it back, and stop restores it.
Animate* Animate::create(Animation* animation)
{
    if (animation == nullptr) {
        return nullptr;
    }
    auto* action = new Animate();
    action->m_animation = animation;
    action->initWithDuration(animation->getDuration() * static_cast<float>(std::max(1u, animation->getLoops())));
    action->autorelease();
    return action;
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Matches no index, so the first update sets a frame.
    m_shownIndex = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    m_originalFrame = (sprite != nullptr && m_animation->getRestoreOriginalFrame()) ? sprite->displayFrame() : nullptr;
}

void Animate::stop()
{
    // The target must be read before the base stop clears it.
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    if (sprite != nullptr && m_originalFrame) {
        sprite->setDisplayFrame(m_originalFrame.get());
    }
    m_originalFrame = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t)
{
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    const auto& frames = m_animation->getFrames();
    if (sprite == nullptr || frames.empty()) {
        return;
    }
    const unsigned loops = std::max(1u, m_animation->getLoops());
    float loopT = t * static_cast<float>(loops);
    if (t < 1.0f) {
        // Keeps the position within the current loop: with 4 frames and 2 loops, t = 0.625 gives
        // 1.25, then 0.25, so frame 1.
        loopT -= std::floor(loopT);
    } else {
        // At the end the fraction would wrap to 0 and show the first frame; 1 is clamped below to
        // the last.
        loopT = 1.0f;
    }
    const int count = static_cast<int>(frames.size());
    const int index = std::min(count - 1, static_cast<int>(loopT * static_cast<float>(count)));
    if (index != m_shownIndex) {
        m_shownIndex = index;
        sprite->setDisplayFrame(frames[static_cast<std::size_t>(index)].get());
    }
}

} // namespace engine
