// Call-back step with the target node and a data pointer.
#include "engine/actions/CallFuncND.h"

namespace engine {

CallFuncND* CallFuncND::create(std::function<void(Node*, void*)> fn, void* data)
{
    CallFuncND* action = new CallFuncND();
    action->m_fn = std::move(fn);
    action->m_data = data;
    action->autorelease();
    return action;
}

void CallFuncND::update(float t)
{
    if (m_fn) m_fn(m_target, m_data);
}

} // namespace engine
