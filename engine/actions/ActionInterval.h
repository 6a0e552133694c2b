// Base of actions that run over a duration and report their progress as t in [0, 1].
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

/// Accumulates frame time; update(t) gets elapsed / duration, and exactly 1 on the frame it completes
/// (a frame that reaches the duration within kActionTimeEpsilon completes it).
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    /// Seconds run since the start.
    double getElapsed() const { return m_elapsed; }

protected:
    ActionInterval() = default;
    bool initWithDuration(float duration);

private:
    double m_elapsed = 0.0;
};

} // namespace engine
