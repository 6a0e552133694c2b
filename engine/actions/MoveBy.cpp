// Move by an offset.
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

// Records the target's position at start, and each update computes the new position afresh from
// it.
MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    MoveBy* action = new MoveBy();
    action->initWithDuration(duration);
    action->m_delta = delta;
    action->autorelease();
    return action;
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t)
{
    // Overwrites position changes made elsewhere meanwhile; delta (10, 0) at t = 0.5 gives m_start
    // + (5, 0).
    if (m_target) m_target->setPosition(m_start + m_delta * t);
}

} // namespace engine
