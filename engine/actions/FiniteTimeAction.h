// An action with a known duration, the kind sequences, spawns and repeats are made of.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// Time slack when comparing accumulated frame times with durations, far below any frame time.
inline constexpr double kActionTimeEpsilon = 1e-4;

/// An action that lasts getDuration() seconds (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }

protected:
    FiniteTimeAction() = default;
    float m_duration = 0.0f;
};

} // namespace engine
