// Runs actions one after another on the same target.
#pragma once

#include "engine/actions/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace engine {

class Array;

/// Runs its actions in order, each starting when the previous one ends (instant ones at their moment).
/// Retains its actions. Autoreleased from create(); null entries are skipped, an empty list gives null.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest)
    {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    /// The FiniteTimeAction elements of the array, in order.
    static Sequence* createWithArray(Array* actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Sequence() = default;

private:
    std::vector<FiniteTimeAction*> m_actions;
    std::vector<double> m_starts;
    std::size_t m_next = 0;
    bool m_currentStarted = false;
};

} // namespace engine
