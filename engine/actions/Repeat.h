// Runs an action a given number of times.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Restarts the inner action `times` times back to back; retains it. Autoreleased, null when inner is null.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* inner, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return m_inner; }

protected:
    Repeat() = default;

private:
    FiniteTimeAction* m_inner = nullptr;
    unsigned m_times = 1;
    unsigned m_completed = 0;
};

} // namespace engine
