// Rotates the target by an angle (degrees, clockwise positive) over the duration.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Types.h"

namespace engine {

/// Rotates the target by an angle (degrees, clockwise positive) over the duration; autoreleased from create().
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;

private:
    float m_start = 0.0f;
    float m_delta = 0.0f;
};

} // namespace engine
