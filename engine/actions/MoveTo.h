// Moves the target to a position over the duration.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Types.h"

namespace engine {

/// Moves the target to a position over the duration; autoreleased from create().
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;

private:
    Vec2 m_start;
    Vec2 m_end;
};

} // namespace engine
