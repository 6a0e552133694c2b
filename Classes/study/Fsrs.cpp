// The FSRS-5 formulas, as the model publishes them.
#include "study/Fsrs.h"

#include <algorithm>
#include <cmath>

namespace Fsrs {

namespace {

// Computes how well a question is remembered and when it is next due. first() makes a state from
// the first grade, next() derives a new state from an old one without changing it, and dueDay()
// turns a state into a day number. Grades must lie between 1 and 4: first() uses grade - 1 as an
// index without checking it.
const auto& w = kWeights;

double clampDifficulty(double d) { return std::clamp(d, 1.0, 10.0); }

double nextDifficulty(double d, int grade)
{
    // Good leaves the difficulty alone here, Again adds 2.9208 and Easy takes off 1.4604 before
    // damping.
    const double delta = -w[6] * (grade - 3);
    // The step shrinks as the difficulty nears 10, then the value is pulled back toward that of an easy start.
    const double damped = d + delta * (10.0 - d) / 9.0;
    return clampDifficulty(w[7] * initialDifficulty(kEasy) + (1.0 - w[7]) * damped);
}

} // namespace

double recall(double elapsedDays, double stability)
{
    return std::pow(1.0 + kFactor * elapsedDays / stability, kDecay);
}

double interval(double targetRecall, double stability)
{
    return stability / kFactor * (std::pow(targetRecall, 1.0 / kDecay) - 1.0);
}

double initialDifficulty(int grade)
{
    return clampDifficulty(w[4] - std::exp(w[5] * (grade - 1)) + 1.0);
}

State first(int grade, int day)
{
    return State{w[static_cast<std::size_t>(grade - 1)], initialDifficulty(grade), day};
}

State next(const State& state, int grade, int day)
{
    // The stability uses the difficulty the question had before this review.
    const double s = state.stability;
    const double d = state.difficulty;
    const int elapsed = std::max(0, day - state.lastDay);
    double stability = s;
    if (elapsed < 1) {
        // On the same day the elapsed time says nothing, so only the grade counts: Good multiplies
        // the stability by about 1.41, Again by about 0.50.
        stability = s * std::exp(w[17] * (grade - 3 + w[18]));
    } else {
        const double r = recall(elapsed, s);
        if (grade >= kHard) {
            const double hard = grade == kHard ? w[15] : 1.0;
            const double easy = grade == kEasy ? w[16] : 1.0;
            stability = s * (1.0 + std::exp(w[8]) * (11.0 - d) * std::pow(s, -w[9]) *
                                       (std::exp(w[10] * (1.0 - r)) - 1.0) * hard * easy);
        } else {
            const double forgotten =
                w[11] * std::pow(d, -w[12]) * (std::pow(s + 1.0, w[13]) - 1.0) * std::exp(w[14] * (1.0 - r));
            // The cap keeps a forgotten question from gaining stability.
            stability = std::min(forgotten, s);
        }
    }
    return State{stability, nextDifficulty(d, grade), std::max(state.lastDay, day)};
}

int intervalDays(double stability)
{
    // A stability of 3.173 gives 3 days; 0.40255 rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(interval(kTargetRecall, stability))));
}

int dueDay(const State& state)
{
    return state.lastDay + intervalDays(state.stability);
}

} // namespace Fsrs
