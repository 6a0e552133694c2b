// Calls a function once, as a step of a sequence.
#pragma once

#include "engine/actions/ActionInstant.h"

#include <functional>

namespace engine {

/// Calls fn when it runs; autoreleased from create(). The function may remove the target.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;

protected:
    CallFunc() = default;

private:
    std::function<void()> m_fn;
};

} // namespace engine
