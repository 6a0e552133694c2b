// Calls a function with the target node, as a step of a sequence.
#pragma once

#include "engine/actions/ActionInstant.h"

#include <functional>

namespace engine {

/// Calls fn(target) when it runs; autoreleased from create(). The function may remove the target.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    void update(float t) override;

protected:
    CallFuncN() = default;

private:
    std::function<void(Node*)> m_fn;
};

} // namespace engine
