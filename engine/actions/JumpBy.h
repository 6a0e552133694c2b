// Moves the target by an offset in a number of parabolic hops of a given height.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Types.h"

namespace engine {

/// Hops the target by delta in `jumps` arcs of `height`; autoreleased from create().
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, unsigned jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;

private:
    Vec2 m_start;
    Vec2 m_delta;
    float m_height = 0.0f;
    unsigned m_jumps = 1;
};

} // namespace engine
