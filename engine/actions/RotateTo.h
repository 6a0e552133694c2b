// Rotates the target to an angle the short way round over the duration.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Rotates to the angle (degrees, clockwise positive) along the shorter arc; autoreleased from create().
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;

private:
    float m_end = 0.0f;
    float m_start = 0.0f;
    float m_delta = 0.0f;
};

} // namespace engine
