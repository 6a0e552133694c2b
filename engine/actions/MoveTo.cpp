// Move to a position.
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    MoveTo* action = new MoveTo();
    action->initWithDuration(duration);
    action->m_end = position;
    action->autorelease();
    return action;
}

// The start is read here, not in create(), so a move that runs after another begins where that one
// left the target.
void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveTo::update(float t)
{
    // The last step sets m_end itself, so interpolation rounding cannot leave the target slightly
    // off.
    if (m_target) m_target->setPosition(t >= 1.0f ? m_end : m_start + (m_end - m_start) * t);
}

} // namespace engine
