// Fade to a given opacity.
#include "engine/actions/FadeTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

// Blends in a straight line from the opacity read when the action starts, not when it is created,
// to the given one.
FadeTo* FadeTo::create(float duration, std::uint8_t opacity)
{
    FadeTo* action = new FadeTo();
    action->initWithDuration(duration);
    action->m_end = opacity;
    action->autorelease();
    return action;
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (!m_target) return;
    // Works in either direction: from 200 to 100, t = 0.25 gives 175.
    float value = static_cast<float>(m_start) + (static_cast<float>(m_end) - static_cast<float>(m_start)) * t;
    m_target->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
}

} // namespace engine
