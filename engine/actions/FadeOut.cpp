// Fade from opaque to transparent.
#include "engine/actions/FadeOut.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

// Sets opacity from the remaining progress alone, so a half-transparent target first jumps to near
// 255; t = 0.25 gives 191.25, rounded to 191.
FadeOut* FadeOut::create(float duration)
{
    FadeOut* action = new FadeOut();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

void FadeOut::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
}

void FadeOut::update(float t)
{
    if (m_target) m_target->setOpacity(static_cast<std::uint8_t>(std::lround(255.0f * (1.0f - t))));
}

} // namespace engine
