// The memory model against the checks that follow from it: the chance of recall at and after the stability, the
// first states, and the intervals of a question missed on day 0 and then answered right or wrong.
#include "study/Fsrs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Pins the numbers of the Fsrs memory model, with no game fixture, since its functions work on
// plain values. A State starts in first, passes through next once per review, and dueDay turns it
// into a day; recall and interval are checked on their own. The expected values come from the
// formulas worked out separately, so a changed weight or rounding shows up here. At t = S the
// recall is (1 + 19/81)^-0.5 = (100/81)^-0.5 = 0.9, which is why interval(0.9, S) must give S
// back.
TEST(Fsrs, RecallIsNinetyPercentAtTheStabilityAndFallsAsTimeGoesOn)
{
    for (double stability : {0.40255, 1.0, 2.265, 15.0, 300.0}) {
        EXPECT_NEAR(Fsrs::recall(stability, stability), 0.9, 1e-12) << stability;
        EXPECT_NEAR(Fsrs::recall(0, stability), 1.0, 1e-12) << stability;
        EXPECT_NEAR(Fsrs::interval(0.9, stability), stability, 1e-9) << "I(0.9, S) is S";
        double before = 1.0;
        // Samples up to four stabilities, a quarter of one apart; each must lie strictly below the
        // one before, and the first below 1.
        for (double t = 0.5; t < 4 * stability; t += stability / 4) {
            const double r = Fsrs::recall(t, stability);
            EXPECT_LT(r, before) << "t " << t << ", S " << stability;
            before = r;
        }
    }
    // (1 + 19/81 * 2)^-0.5, worked out by hand: t = 2 S.
    EXPECT_NEAR(Fsrs::recall(4, 2), std::pow(1.0 + 38.0 / 81.0, -0.5), 1e-12);
}

TEST(Fsrs, FirstReviewsTakeTheirWeights)
{
    struct Case {
        int grade;
        double stability;
        double difficulty; // w4 - e^(w5 (G - 1)) + 1, within [1, 10]
    };
    // Grade 1 makes the exponent 0, so the difficulty is 7.1949 - 1 + 1 = 7.1949; grade 3 gives
    // about 7.1949 - 2.912 + 1 = 5.282. Better grades start easier and more stable.
    const std::vector<Case> cases = {
        {1, 0.40255, 7.1949},
        {2, 1.18385, 7.1949 - std::exp(0.5345) + 1},
        {3, 3.173, 7.1949 - std::exp(2 * 0.5345) + 1},
        {4, 15.69105, 7.1949 - std::exp(3 * 0.5345) + 1},
    };
    for (const Case& c : cases) {
        const Fsrs::State state = Fsrs::first(c.grade, 100);
        EXPECT_DOUBLE_EQ(state.stability, c.stability) << "grade " << c.grade;
        EXPECT_NEAR(state.difficulty, c.difficulty, 1e-12) << "grade " << c.grade;
        EXPECT_EQ(state.lastDay, 100);
    }
}

TEST(Fsrs, AQuestionMissedOnDayZeroComesBackOnScheduleAndItsIntervalsGrowWithRightAnswers)
{
    // Day 0 missed; right on days 1, 3 and 9 (each its due day); values worked out from the formulas apart
    // from the game.
    struct Step {
        int day;
        int grade;
        double stability;
        int due;
    };
    // The due days fit the stability rounded to whole days, with one day as the least: 0.40 gives
    // day 0 + 1, 2.27 gives 1 + 2 = 3, 5.80 gives 3 + 6 = 9 and 15.18 gives 9 + 15 = 24.
    const std::vector<Step> steps = {
        {0, Fsrs::kAgain, 0.40255, 1},
        {1, Fsrs::kGood, 2.265009435, 3},
        {3, Fsrs::kGood, 5.798627437, 9},
        {9, Fsrs::kGood, 15.175665734, 24},
    };
    Fsrs::State state;
    int lastInterval = 0;
    for (const Step& step : steps) {
        // There is no earlier state on day 0, so first must create it; next needs a state to build
        // on.
        state = step.day == 0 ? Fsrs::first(step.grade, step.day) : Fsrs::next(state, step.grade, step.day);
        EXPECT_NEAR(state.stability, step.stability, 1e-6) << "day " << step.day;
        EXPECT_EQ(Fsrs::dueDay(state), step.due) << "day " << step.day;
        const int interval = Fsrs::dueDay(state) - step.day;
        if (step.day > 0) {
            EXPECT_GT(interval, lastInterval) << "each right answer lengthens the interval (day " << step.day << ")";
        }
        lastInterval = interval;
    }
    EXPECT_EQ(steps[0].due, 1) << "missed on day 0, due on day 1";

    // Wrong again at its due day: the interval is shorter, never longer than the stability before.
    const Fsrs::State lapsed = Fsrs::next(state, Fsrs::kAgain, 24);
    EXPECT_LT(lapsed.stability, state.stability);
    // The stability of about 2.5 rounds to 3 days, against the 15 days from day 9 to day 24.
    EXPECT_LT(Fsrs::dueDay(lapsed) - 24, lastInterval);
    EXPECT_NEAR(lapsed.stability, 2.503215661, 1e-6);
    EXPECT_GT(lapsed.difficulty, state.difficulty) << "a miss makes the question harder";
}

TEST(Fsrs, AQuestionAnsweredWrongAgainComesBackTheNextDay)
{
    Fsrs::State state = Fsrs::first(Fsrs::kAgain, 0);
    for (int day = 1; day <= 5; ++day) {
        state = Fsrs::next(state, Fsrs::kAgain, day);
        // Repeated misses may not push the stability above its starting value, yet the question
        // still waits one whole day, never zero.
        EXPECT_LE(state.stability, 0.40255) << "never more than the stability before";
        EXPECT_EQ(Fsrs::dueDay(state), day + 1) << "day " << day;
    }
}

TEST(Fsrs, ASecondReviewOnTheSameDayAndAClockGoneBackUseTheSameDayRule)
{
    const Fsrs::State missed = Fsrs::first(Fsrs::kAgain, 10);
    const Fsrs::State right = Fsrs::next(Fsrs::next(missed, Fsrs::kGood, 11), Fsrs::kGood, 13);
    const Fsrs::State sameDay = Fsrs::next(right, Fsrs::kGood, 13);
    // Within one day the stability is multiplied by e^(0.51655 (G - 3 + 0.6621)). Good (3) raises
    // it by a factor of about 1.41, and Again (1), used below for the clock gone back, cuts it to
    // about half.
    EXPECT_NEAR(sameDay.stability, right.stability * std::exp(0.51655 * 0.6621), 1e-9);
    const Fsrs::State back = Fsrs::next(right, Fsrs::kAgain, 5);
    EXPECT_NEAR(back.stability, right.stability * std::exp(0.51655 * (-2 + 0.6621)), 1e-9);
    EXPECT_EQ(back.lastDay, 13) << "a review dated before the last one keeps the last day";
    EXPECT_GT(Fsrs::dueDay(back), 13) << "nothing comes due before it was last answered";
}

TEST(Fsrs, DifficultyStaysWithinOneAndTen)
{
    Fsrs::State hard = Fsrs::first(Fsrs::kAgain, 0);
    Fsrs::State easy = Fsrs::first(Fsrs::kEasy, 0);
    for (int day = 1; day < 200; ++day) {
        // Daily misses push the difficulty up and easy answers 30 days apart push it down, so each
        // state is checked against the bound it moves towards.
        hard = Fsrs::next(hard, Fsrs::kAgain, day);
        easy = Fsrs::next(easy, Fsrs::kEasy, day * 30);
        ASSERT_LE(hard.difficulty, 10.0);
        ASSERT_GE(easy.difficulty, 1.0);
        ASSERT_GT(hard.stability, 0.0);
    }
}

} // namespace
