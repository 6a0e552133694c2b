// Call-back step.
#include "engine/actions/CallFunc.h"

namespace engine {

// Wraps a function that update runs, ignoring the progress value; an empty function is skipped.
CallFunc* CallFunc::create(std::function<void()> fn)
{
    CallFunc* action = new CallFunc();
    action->m_fn = std::move(fn);
    action->autorelease();
    return action;
}

void CallFunc::update(float t)
{
    if (m_fn) m_fn();
}

} // namespace engine
