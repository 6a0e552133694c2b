// An action run a given number of times back to back.
#include "engine/actions/Repeat.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* inner, unsigned times)
{
    if (!inner) return nullptr;
    Repeat* repeat = new Repeat();
    repeat->m_inner = inner;
    // Held until the destructor releases it, so the inner action outlives the caller's own
    // reference.
    inner->retain();
    repeat->m_times = times;
    repeat->initWithDuration(inner->getDuration() * static_cast<float>(times));
    repeat->autorelease();
    return repeat;
}

Repeat::~Repeat()
{
    if (m_inner) m_inner->release();
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    // With zero times the inner action is never started, and stop() and update() then leave it
    // alone too.
    if (m_times > 0) m_inner->startWithTarget(target);
}

void Repeat::stop()
{
    if (m_completed < m_times) m_inner->stop();
    // Counting all runs as done keeps a second stop() from stopping the inner action again.
    m_completed = m_times;
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    Node* target = m_target;
    double length = m_inner->getDuration();
    double now = static_cast<double>(t) * m_duration;
    while (m_completed < m_times && m_target) {
        double start = m_completed * length;
        // One large step may finish several runs. With an inner length of 0.5 and three times, t =
        // 0.5 gives now = 0.75: the first run ends, the second starts and gets 0.5.
        if (t >= 1.0f || now + kActionTimeEpsilon >= start + length) {
            m_inner->update(1.0f);
            if (!m_target) return;
            m_inner->stop();
            ++m_completed;
            if (m_completed < m_times) m_inner->startWithTarget(target);
            continue;
        }
        m_inner->update(static_cast<float>((now - start) / length));
        break;
    }
}

} // namespace engine
