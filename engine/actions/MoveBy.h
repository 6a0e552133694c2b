// Moves the target by an offset over the duration.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Types.h"

namespace engine {

/// Moves the target by an offset over the duration; autoreleased from create().
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;

private:
    Vec2 m_start;
    Vec2 m_delta;
};

} // namespace engine
