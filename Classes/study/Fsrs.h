// The memory model behind practice: the Free Spaced Repetition Scheduler, version 5, with its published default
// weights. A question's state is its stability (days until the chance of recall falls to 90 %), its difficulty
// (1 to 10) and the day of its last review.
#pragma once

#include <array>

namespace Fsrs {

/// The model's grades; a quiz answer gives two of them.
enum Grade { kAgain = 1, kHard = 2, kGood = 3, kEasy = 4 };

/// w0 ... w18, the published defaults.
inline constexpr std::array<double, 19> kWeights = {0.40255, 1.18385, 3.173,  15.69105, 7.1949, 0.5345, 1.4604,
                                                     0.0046,  1.54575, 0.1192, 1.01925,  1.9395, 0.11,   0.29605,
                                                     2.2698,  0.2315,  2.9898, 0.51655,  0.6621};
/// The recall the schedule aims at: a question is due when its predicted recall falls below it.
inline constexpr double kTargetRecall = 0.9;
inline constexpr double kDecay = -0.5;
/// 19/81, so that R(S, S) = 0.9.
inline constexpr double kFactor = 19.0 / 81.0;

struct State {
    double stability = 0;
    double difficulty = 0;
    /// Day number of the last review (the latest, should the clock have gone back).
    int lastDay = 0;
};

/// Chance of recall t days after the last review.
double recall(double elapsedDays, double stability);
/// Days until the recall falls to r.
double interval(double targetRecall, double stability);
/// Difficulty a first review with the grade gives, within [1, 10].
double initialDifficulty(int grade);
/// The state after the first review.
State first(int grade, int day);
/// The state after a later review on `day` (a day before the last one counts as the same day).
State next(const State& state, int grade, int day);
/// Whole days from the review to the next one: I(0.9, S) rounded, at least one.
int intervalDays(double stability);
/// The day the question is due.
int dueDay(const State& state);

} // namespace Fsrs
