// Runs an action again and again until it is stopped.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class ActionInterval;

/// Restarts the inner action whenever it ends, carrying the overshoot; an inner action of no duration
/// runs once per frame. Retains the inner action. Autoreleased, null when inner is null.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* inner);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return m_inner; }

protected:
    RepeatForever() = default;

private:
    ActionInterval* m_inner = nullptr;
};

} // namespace engine
