// Time accumulation for actions with a duration.
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration)
{
    m_duration = std::max(duration, 0.0f);
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
}

void ActionInterval::step(float dt)
{
    // The first step already counts its dt: an action started before a frame has run dt by its end.
    m_elapsed += dt;
    if (m_elapsed + kActionTimeEpsilon >= m_duration) {
        update(1.0f);
    } else {
        update(static_cast<float>(m_elapsed / m_duration));
    }
}

bool ActionInterval::isDone() const
{
    return m_elapsed + kActionTimeEpsilon >= m_duration;
}

} // namespace engine
