// Named animations kept for the process.

#include "engine/scene/AnimationCache.h"

#include <memory>

namespace engine {

namespace {

// Keeps animations under string names in one map held by a singleton that getInstance() builds on
// first use.
std::unique_ptr<AnimationCache>& instance()
{
    static std::unique_ptr<AnimationCache> cache;
    return cache;
}

} // namespace

AnimationCache* AnimationCache::getInstance()
{
    if (!instance()) {
        instance().reset(new AnimationCache());
    }
    return instance().get();
}

void AnimationCache::reset()
{
    // Pointers from an earlier getInstance() dangle after this; the next call builds an empty
    // cache.
    instance().reset();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name)
{
    if (animation != nullptr) {
        // A name already in use is overwritten, which drops the hold on its earlier animation.
        m_animations[name] = animation;
    }
}

Animation* AnimationCache::animationByName(const std::string& name) const
{
    const auto it = m_animations.find(name);
    return it == m_animations.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimationByName(const std::string& name)
{
    m_animations.erase(name);
}

} // namespace engine
