// Call-back step with the target node.
#include "engine/actions/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn)
{
    CallFuncN* action = new CallFuncN();
    action->m_fn = std::move(fn);
    action->autorelease();
    return action;
}

void CallFuncN::update(float t)
{
    if (m_fn) m_fn(m_target);
}

} // namespace engine
