// Runs actions side by side on the same target.
#pragma once

#include "engine/actions/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace engine {

/// Starts all its actions together; it lasts as long as the longest. Retains its actions.
/// Autoreleased from create(); null entries are skipped, an empty list gives null.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest)
    {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Spawn() = default;

private:
    std::vector<FiniteTimeAction*> m_actions;
    std::vector<bool> m_finished;
};

} // namespace engine
