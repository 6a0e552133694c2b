#pragma once
// Process-wide store of named animations.

#include "engine/base/RefPtr.h"
#include "engine/scene/Animation.h"

#include <map>
#include <string>

namespace engine {

/// Retains the animations it holds.
class AnimationCache {
public:
    static AnimationCache* getInstance();
    /// Drops the instance and its animations (tests).
    static void reset();

    void addAnimation(Animation* animation, const std::string& name);
    /// The animation, or null.
    Animation* animationByName(const std::string& name) const;
    void removeAnimationByName(const std::string& name);

private:
    AnimationCache() = default;
    std::map<std::string, RefPtr<Animation>> m_animations;
};

} // namespace engine
