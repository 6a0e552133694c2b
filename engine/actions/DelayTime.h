// Waits for the duration and does nothing.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// A pause inside sequences; autoreleased from create().
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float t) override {}

protected:
    DelayTime() = default;
};

} // namespace engine
