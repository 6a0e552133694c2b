// A practice round: up to 20 of the subject's due questions, most overdue first, played by the real game layer
// (plates, slicing, lives, weapons) with its own question list, ending on the practice board. It stores no best
// score, submits nothing and clears no level.
#pragma once

#include <string>

namespace engine {
class Array;
}

namespace Practice {

inline constexpr int kRoundSize = 20;

/// Readies a round of the current subject's due questions; false (nothing readied) when none is due.
bool prepare(const std::string& subject);
/// Readies a round of the subject and starts its play scene; false when none is due.
bool start(const std::string& subject);
/// True between prepare() and the game layer taking the round.
bool hasPending();
/// Moves the readied round into a play list: the single-answer questions first, their answers shuffled, then
/// the double-answer ones in their column order (play expects those last), and sets the level's count of
/// double-answer questions.
void takeQuestions(engine::Array* questions);
/// Forgets a readied round (tests).
void reset();

/// "practice-end right=<n> total=<n> next-due=<YYYY-MM-DD>" of the round that ended last: the day the next
/// questions come due, today when some are due already ("none" when the queue is empty).
std::string report();
/// "practice: nothing is due in <subject>" and, when something comes due later, the day it does.
std::string nothingDue(const std::string& subject);

} // namespace Practice
