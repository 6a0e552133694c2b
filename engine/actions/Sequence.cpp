// Actions one after another; children are driven from the sequence's own elapsed time.
#include "engine/actions/Sequence.h"

#include "engine/base/Array.h"

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    Sequence* sequence = new Sequence();
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        action->retain();
        sequence->m_actions.push_back(action);
        // Each start is the sum of the durations before it: lengths 1 and 2 give starts 0 and 1
        // and a total of 3.
        sequence->m_starts.push_back(total);
        total += action->getDuration();
    }
    if (sequence->m_actions.empty()) {
        // Nothing has been retained at this point, and the object is not yet autoreleased, so a
        // plain delete is enough.
        delete sequence;
        return nullptr;
    }
    sequence->initWithDuration(static_cast<float>(total));
    sequence->autorelease();
    return sequence;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    return create({first, second});
}

Sequence* Sequence::createWithArray(Array* actions)
{
    std::vector<FiniteTimeAction*> list;
    if (actions) {
        for (Ref* object : *actions) {
            // Elements of other types are passed over; a null array leaves the list empty, and
            // create() then returns null.
            if (auto* action = dynamic_cast<FiniteTimeAction*>(object)) list.push_back(action);
        }
    }
    return create(list);
}

Sequence::~Sequence()
{
    for (FiniteTimeAction* action : m_actions) action->release();
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_next = 0;
    // No child is started here. update() starts each one when its time comes, so it reads the
    // target as the earlier children left it.
    m_currentStarted = false;
}

void Sequence::stop()
{
    // Only the child in progress needs stopping: earlier ones were stopped as they ended and later
    // ones have not started.
    if (m_next < m_actions.size() && m_currentStarted) {
        m_actions[m_next]->stop();
    }
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t)
{
    Node* target = m_target;
    double now = static_cast<double>(t) * m_duration;
    while (m_next < m_actions.size() && m_target) {
        FiniteTimeAction* action = m_actions[m_next];
        double start = m_starts[m_next];
        double length = action->getDuration();
        // At t = 1 this test is bypassed so that rounding in the summed times cannot leave a last
        // child unrun.
        if (t < 1.0f && now + kActionTimeEpsilon < start) break;
        if (!m_currentStarted) {
            action->startWithTarget(target);
            m_currentStarted = true;
        }
        // One step can end a child and enter the next. With lengths 1 and 2, t = 0.5 gives now =
        // 1.5: the first gets its final update, the second starts and gets 0.25. A child of no
        // length always ends here, so the division below never sees zero.
        if (t >= 1.0f || now + kActionTimeEpsilon >= start + length) {
            action->update(1.0f);
            // The call-back may have stopped this sequence (for example by removing its target).
            if (!m_target) return;
            action->stop();
            m_currentStarted = false;
            ++m_next;
            continue;
        }
        action->update(static_cast<float>((now - start) / length));
        break;
    }
}

} // namespace engine
