// The review queue replayed from the study record: who enters it, the order of what is due, a clock that goes
// backwards, and a question that left the content. And the study clock's days.
#include "GameTest.h"
#include "FixtureDatabase.h"

#include "study/Fsrs.h"
#include "study/StudyClock.h"
#include "study/StudyContent.h"
#include "study/StudyRecord.h"
#include "study/StudySchedule.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Outcome = StudyRecord::Outcome;

// Replays lists of answers into a StudySchedule and checks when questions come due, along with the
// calendar StudyClock supplies. Answers are made by hand with this helper, fromAnswers runs them
// through the Fsrs model question by question, and the schedule is then asked what is due on a
// given day. Days are whole numbers counted from 1970-01-01, and a row's time is the first second
// of its day. Where content is passed in, a question that is no longer in it stays findable but is
// not counted as due.
StudyRecord::Answer answer(const std::string& id, Outcome outcome, int day)
{
    StudyRecord::Answer row;
    row.subject = "bio";
    row.level = 1;
    row.question = id;
    row.day = day;
    row.time = static_cast<std::int64_t>(day) * 86400;
    row.outcome = outcome;
    return row;
}

TEST(StudyClock, DaysReadAndWriteAsCalendarDates)
{
    // Day 19723 is 54 years of 365 days plus 13 leap days. The other dates cover a leap day, the
    // day after one in 2000, and a negative day before the epoch.
    const std::vector<std::pair<const char*, int>> cases = {
        {"1970-01-01", 0}, {"2024-01-01", 19723}, {"2024-02-29", 19782}, {"2000-03-01", 11017}, {"1969-12-31", -1},
    };
    for (const auto& [text, day] : cases) {
        EXPECT_EQ(StudyClock::parseDate(text), day) << text;
        EXPECT_EQ(StudyClock::formatDate(day), text);
    }
    // A date must exist and have the exact form: the rejected ones include a 29 February outside a
    // leap year, a month 13, a one-digit month and trailing text.
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-1-01", "2024/01/01", "tomorrow", "", "2024-01-01x"}) {
        EXPECT_FALSE(StudyClock::parseDate(bad).has_value()) << bad;
    }
}

TEST(StudyClock, ASetDayOrTheEnvironmentVariableStandsForToday)
{
    StudyClock::setToday(19723);
    EXPECT_EQ(StudyClock::today(), 19723);
    EXPECT_EQ(StudyClock::dayOf(StudyClock::now()), 19723) << "the time of a set day falls on that day";
    ::setenv(StudyClock::kEnvironmentVariable, "2024-05-06", 1);
    EXPECT_EQ(StudyClock::today(), 19723) << "a day set by hand wins";
    // Taking the set day away lets the environment variable through; the order is set day, then
    // variable, then the real clock.
    StudyClock::setToday(std::nullopt);
    EXPECT_EQ(StudyClock::today(), *StudyClock::parseDate("2024-05-06"));
    {
        engine::LogCapture log;
        ::setenv(StudyClock::kEnvironmentVariable, "soon", 1);
        StudyClock::setToday(std::nullopt);
        EXPECT_EQ(StudyClock::today(), StudyClock::dayOf(StudyClock::now()));
        // A repeated call must not repeat the warning, so the count below stays at one.
        StudyClock::today();
        EXPECT_EQ(log.countContaining("is not a date"), 1u);
    }
    ::unsetenv(StudyClock::kEnvironmentVariable);
    // The variable and the set day belong to the process, so both are cleared for later tests.
    StudyClock::setToday(std::nullopt);
}

TEST(StudySchedule, OnlyAQuestionGotWrongOrMissedEntersTheQueueAndEveryLaterAnswerMovesIt)
{
    // The questions are interleaved and the list as a whole is not in day order, but the answers
    // of one question are. For "wrong", the miss on day 0 is followed by a right answer on day 1,
    // which gives a stability of about 2.27, so 2 days and due on day 3.
    const std::vector<StudyRecord::Answer> answers = {
        answer("right-first", Outcome::Right, 0), answer("missed", Outcome::Missed, 0),
        answer("wrong", Outcome::Wrong, 0),       answer("right-first", Outcome::Wrong, 2),
        answer("wrong", Outcome::Right, 1),       answer("missed", Outcome::Missed, 1),
    };
    // Without content the replay rests on the answers alone, so made-up ids can be used.
    const StudySchedule schedule = StudySchedule::fromAnswers(answers, nullptr);
    EXPECT_EQ(schedule.size(), 3u);
    ASSERT_NE(schedule.find("right-first"), nullptr) << "a later miss queues it";
    EXPECT_EQ(schedule.find("right-first")->reviews, 1) << "the right answer before the miss does not count";
    // The miss on day 2 is treated as a first review, with the starting stability for a miss, as
    // if the right answer on day 0 had not happened.
    EXPECT_DOUBLE_EQ(schedule.find("right-first")->state.stability, Fsrs::kWeights[0]);
    EXPECT_EQ(schedule.find("right-first")->due, 3);
    EXPECT_EQ(schedule.find("missed")->due, 2) << "wrong again on day 1: back on day 2";
    EXPECT_EQ(schedule.find("wrong")->due, 3) << "right on day 1: two days";
    EXPECT_EQ(schedule.find("wrong")->reviews, 2);

    const std::vector<StudyRecord::Answer> onlyRight = {answer("a", Outcome::Right, 0), answer("a", Outcome::Right, 5)};
    EXPECT_EQ(StudySchedule::fromAnswers(onlyRight, nullptr).size(), 0u) << "right the first time: not queued";
}

class StudyScheduleContent : public game_test::GameTest {
protected:
    /// Level 1 of a small biology database: singles Q1 to Q4 (right answer "A<n>b").
    void writeContent(const std::vector<int>& rows)
    {
        useLaunchDirectories();
        game_test::FixtureDatabase db;
        db.levelInfo = {{"1", "0"}};
        db.levels.push_back({1, {}});
        for (int n : rows) {
            db.levels[0].rows.push_back(game_test::singleRow(n));
        }
        db.write(packagePath("db_bio.sqlite"));
    }
    // Rebuilds the id from the texts of the fixture row without a database, so it also works for a
    // question that was never written, such as number 4.
    static std::string id(int n) { return StudyContent::questionId("Q" + std::to_string(n), "A" + std::to_string(n) + "b", "(null)"); }
};

TEST_F(StudyScheduleContent, WhatIsDueComesMostOverdueFirstAndAQuestionNoLongerThereIsLeftOut)
{
    writeContent({1, 2, 3});
    const std::vector<StudyRecord::Answer> answers = {
        answer(id(1), Outcome::Missed, 5),  // due 6
        answer(id(2), Outcome::Wrong, 2),   // due 3
        answer(id(3), Outcome::Missed, 4),  // due 5
        answer(id(4), Outcome::Wrong, 1),   // due 2, but gone from the content
    };
    const StudySchedule schedule = StudySchedule::fromAnswers(answers, &StudyContent::forSubject("bio"));
    std::vector<std::string> order;
    // Earliest due day first: 3, 5, 6. Question 4 would lead with day 2 but is not in the content.
    for (const StudySchedule::Item* item : schedule.dueOn(10)) {
        order.push_back(item->id);
    }
    EXPECT_EQ(order, (std::vector<std::string>{id(2), id(3), id(1)}));
    // Day 4 has just question 2, due on day 3, since an overdue question still counts.
    EXPECT_EQ(schedule.dueCount(4), 1);
    EXPECT_EQ(schedule.dueCount(1), 0);
    // Questions 3 and 1, due on days 5 and 6, are counted; question 2 is already due by day 4 and
    // belongs to dueCount.
    EXPECT_EQ(schedule.dueWithin(4, 7), 2) << "due after day 4 and by day 11";
    EXPECT_EQ(schedule.nextDue(), 3) << "the question that left counts for nothing";
    ASSERT_NE(schedule.find(id(4)), nullptr);
    // The history is kept and marked, so find must not be taken as proof that the question can be
    // asked.
    EXPECT_FALSE(schedule.find(id(4))->inContent);
    EXPECT_EQ(schedule.find(id(3))->level, 1);
}

TEST_F(StudyScheduleContent, AClockThatGoesBackMakesNothingDueTwice)
{
    writeContent({1});
    // Missed on day 10, right on day 11 when it came due: due again on day 13.
    std::vector<StudyRecord::Answer> answers = {answer(id(1), Outcome::Missed, 10), answer(id(1), Outcome::Right, 11)};
    StudySchedule schedule = StudySchedule::fromAnswers(answers, &StudyContent::forSubject("bio"));
    const int due = schedule.find(id(1))->due;
    EXPECT_EQ(due, 13);
    // The days lie before the due day, at or before the last answer, and even before the epoch;
    // none may bring the question back early.
    for (int day : {11, 10, 5, -3}) {
        EXPECT_EQ(schedule.dueCount(day), 0) << "day " << day;
    }
    // Answered again with the clock on day 5 (wrong): a same-day review; it is due after day 11, not before.
    answers.push_back(answer(id(1), Outcome::Wrong, 5));
    schedule = StudySchedule::fromAnswers(answers, &StudyContent::forSubject("bio"));
    EXPECT_EQ(schedule.find(id(1))->state.lastDay, 11);
    // The wrong answer cuts the stability of about 2.27 to about 1.13, so one day; counted from
    // day 11, not from day 5, that is day 12.
    EXPECT_GT(schedule.find(id(1))->due, 11);
    EXPECT_EQ(schedule.dueCount(11), 0);
    EXPECT_EQ(schedule.dueCount(5), 0);
}

} // namespace
