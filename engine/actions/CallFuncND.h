// Calls a function with the target node and a data pointer, as a step of a sequence.
#pragma once

#include "engine/actions/ActionInstant.h"

#include <functional>

namespace engine {

/// Calls fn(target, data) when it runs; the data pointer is not owned. Autoreleased from create().
class CallFuncND : public ActionInstant {
public:
    static CallFuncND* create(std::function<void(Node*, void*)> fn, void* data);
    void update(float t) override;

protected:
    CallFuncND() = default;

private:
    std::function<void(Node*, void*)> m_fn;
    void* m_data = nullptr;
};

} // namespace engine
