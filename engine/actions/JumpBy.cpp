// Parabolic hops by an offset.
#include "engine/actions/JumpBy.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

// Adds equal parabolic hops to a straight move by delta. Positions are worked out from the one
// saved at the start, so other moves made meanwhile are overwritten.
JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, unsigned jumps)
{
    JumpBy* action = new JumpBy();
    action->initWithDuration(duration);
    action->m_delta = delta;
    action->m_height = height;
    action->m_jumps = jumps == 0 ? 1 : jumps;
    action->autorelease();
    return action;
}

void JumpBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void JumpBy::update(float t)
{
    if (!m_target) return;
    float hop = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
    if (t >= 1.0f) hop = 0.0f;
    // The parabola peaks at hop = 0.5: height 50 with 2 jumps at t = 0.25 gives 50, plus a quarter
    // of delta.y.
    float y = m_height * 4.0f * hop * (1.0f - hop) + m_delta.y * t;
    m_target->setPosition(m_start + Vec2(m_delta.x * t, y));
}

} // namespace engine
