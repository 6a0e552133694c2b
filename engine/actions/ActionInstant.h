// Base of actions that happen at once, on their first step.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

/// Runs update(1) on its first step and is then done.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_done; }

protected:
    ActionInstant() = default;

private:
    bool m_done = false;
};

} // namespace engine
