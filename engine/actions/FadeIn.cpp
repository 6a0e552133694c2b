// Fade from transparent to opaque.
#include "engine/actions/FadeIn.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

// Sets opacity from progress alone, so a target already partly opaque drops to near 0 first; t =
// 0.5 gives 127.5, rounded to 128.
FadeIn* FadeIn::create(float duration)
{
    FadeIn* action = new FadeIn();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

void FadeIn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
}

void FadeIn::update(float t)
{
    if (m_target) m_target->setOpacity(static_cast<std::uint8_t>(std::lround(255.0f * t)));
}

} // namespace engine
