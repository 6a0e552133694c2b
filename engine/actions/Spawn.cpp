// Actions side by side.
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    Spawn* spawn = new Spawn();
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        action->retain();
        spawn->m_actions.push_back(action);
        // The longest child sets the length of the whole; shorter ones finish early in update().
        longest = std::max(longest, action->getDuration());
    }
    if (spawn->m_actions.empty()) {
        delete spawn;
        return nullptr;
    }
    spawn->initWithDuration(longest);
    spawn->autorelease();
    return spawn;
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    return create({first, second});
}

Spawn::~Spawn()
{
    for (FiniteTimeAction* action : m_actions) action->release();
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The flags are reset on every start, so the same spawn can be run again, for example inside a
    // Repeat.
    m_finished.assign(m_actions.size(), false);
    for (FiniteTimeAction* action : m_actions) action->startWithTarget(target);
}

void Spawn::stop()
{
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        // The size check covers a stop() before any start, when there are no flags yet. Children
        // that have finished are not stopped a second time.
        if (i < m_finished.size() && !m_finished[i]) m_actions[i]->stop();
    }
    m_finished.assign(m_actions.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    double now = static_cast<double>(t) * m_duration;
    // The target is checked before each child, because an update may stop the whole spawn, and the
    // remaining children must not run after that.
    for (std::size_t i = 0; i < m_actions.size() && m_target; ++i) {
        if (m_finished[i]) continue;
        FiniteTimeAction* action = m_actions[i];
        double length = action->getDuration();
        // Each child is timed by its own length. With lengths 1 and 2, t = 0.75 gives now = 1.5:
        // the first ends and the second gets 0.75. At t = 1 all unfinished children end, whatever
        // the rounding.
        if (t >= 1.0f || now + kActionTimeEpsilon >= length) {
            m_finished[i] = true;
            action->update(1.0f);
            if (!m_target) return;
            action->stop();
        } else {
            action->update(static_cast<float>(now / length));
        }
    }
}

} // namespace engine
