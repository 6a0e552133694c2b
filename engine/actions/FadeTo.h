// Takes the target's opacity from its current value to a given one over the duration.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Types.h"

#include <cstdint>

namespace engine {

/// Takes the target's opacity from its current value to a given one over the duration; autoreleased from create().
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;

private:
    std::uint8_t m_start = 255;
    std::uint8_t m_end = 255;
};

} // namespace engine
