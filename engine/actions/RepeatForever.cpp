// An action restarted whenever it ends.
#include "engine/actions/RepeatForever.h"

#include "engine/actions/ActionInterval.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* inner)
{
    if (!inner) return nullptr;
    RepeatForever* repeat = new RepeatForever();
    repeat->m_inner = inner;
    inner->retain();
    repeat->autorelease();
    return repeat;
}

RepeatForever::~RepeatForever()
{
    if (m_inner) m_inner->release();
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    if (m_target) m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt)
{
    Node* target = m_target;
    m_inner->step(dt);
    // Each restart carries what the frame ran past the end; a zero-length inner action runs once a frame.
    for (int laps = 0; m_target && m_inner->isDone() && laps < 1000; ++laps) {
        double over = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        m_inner->startWithTarget(target);
        if (m_inner->getDuration() <= kActionTimeEpsilon) break;
        m_inner->step(static_cast<float>(over > 0.0 ? over : 0.0));
    }
}

} // namespace engine
