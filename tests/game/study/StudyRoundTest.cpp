// Deciding a question once: the outcome of every way a single- or double-answer question can go, the answers cut,
// and the row each decision leaves in the study record.
#include "GameTest.h"

#include "data/TableData.h"
#include "study/StudyClock.h"
#include "study/StudyContent.h"
#include "study/StudyRecord.h"
#include "study/StudyRound.h"

#include "engine/base/String.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Outcome = StudyRecord::Outcome;

// Builds the question the tests put in play and checks how StudyRound turns the cuts made on it
// into one outcome. A round is told that a question is shown, then of the cuts, then that the
// question is over, and its decision goes both into its own entries and into StudyRecord as a row.
// The tests compare the two. "Iron" and "Zinc" are wrong in both forms; "Neon" is right only in
// the double form, where the second right answer is not "(null)".
TableData* question(bool twoRight)
{
    TableData* record = TableData::create();
    record->setQuestion(twoRight ? "Which two are noble gases?" : "Which is a noble gas?");
    record->setAnswer(1, "Argon");
    record->setAnswer(2, "Iron");
    record->setAnswer(3, "Neon");
    record->setAnswer(4, "Zinc");
    record->setCorrectAnswer(1, "Argon");
    record->setCorrectAnswer(2, twoRight ? "Neon" : "(null)");
    return record;
}

class StudyRoundTest : public game_test::GameTest {};

TEST_F(StudyRoundTest, EachQuestionIsDecidedOnceByItsCuts)
{
    // One call to cut: the caller says whether the answer was right and whether the question is
    // settled by it, and the round is not asked to work that out.
    struct Cut {
        const char* answer;
        bool right;
        bool decided; // no right answer expected any more after it
    };
    struct Case {
        const char* name;
        bool twoRight;
        std::vector<Cut> cuts;
        Outcome outcome;
        // Wrong cuts only, in the order they were made; right ones are not listed.
        std::vector<std::string> cutAnswers;
    };
    // One wrong cut is enough for Wrong, even if a right one follows or the plates leave. Right
    // needs all the right answers, so one of two is Missed, the same as no cut at all.
    const std::vector<Case> cases = {
        {"single: the right plate", false, {{"Argon", true, true}}, Outcome::Right, {}},
        {"single: a wrong plate", false, {{"Iron", false, true}}, Outcome::Wrong, {"Iron"}},
        {"single: nothing cut", false, {}, Outcome::Missed, {}},
        {"double: both right", true, {{"Neon", true, false}, {"Argon", true, true}}, Outcome::Right, {}},
        {"double: right, then wrong", true, {{"Argon", true, false}, {"Zinc", false, true}}, Outcome::Wrong, {"Zinc"}},
        {"double: wrong, then right", true, {{"Iron", false, false}, {"Neon", true, true}}, Outcome::Wrong, {"Iron"}},
        {"double: two wrong", true, {{"Iron", false, false}, {"Zinc", false, true}}, Outcome::Wrong, {"Iron", "Zinc"}},
        {"double: one wrong, then the plates leave", true, {{"Zinc", false, false}}, Outcome::Wrong, {"Zinc"}},
        {"double: one right, then the plates leave", true, {{"Neon", true, false}}, Outcome::Missed, {}},
    };
    StudyClock::setToday(StudyClock::parseDate("2024-03-05"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartProcess();
        // The files are wiped after the restart, when the last case's record has been let go, so
        // that exactly one row is expected below.
        std::filesystem::remove_all(writable());
        std::filesystem::create_directories(writable());
        // The day is set again after the restart and before the round writes its row, because the
        // row's day is checked.
        StudyClock::setToday(StudyClock::parseDate("2024-03-05"));
        StudyRound round("bio", 4, false);
        TableData* record = question(c.twoRight);
        round.questionShown(record);
        for (const Cut& cut : c.cuts) {
            round.cut(cut.answer, cut.right, cut.decided);
        }
        // Cases that no cut has settled, such as one wrong of two, are decided here; for the
        // others the decision already stands.
        round.questionOver();
        // A cut after the plates left, or a second end, decides nothing again.
        round.questionOver();

        ASSERT_EQ(round.entries().size(), 1u);
        EXPECT_EQ(round.entries()[0].outcome, c.outcome);
        EXPECT_EQ(round.entries()[0].cuts, c.cutAnswers);
        // A double question with both right counts once, not twice.
        EXPECT_EQ(round.rightCount(), c.outcome == Outcome::Right ? 1 : 0);
        // Missed questions are mistakes as well as wrong ones.
        EXPECT_EQ(round.mistakes().size(), c.outcome == Outcome::Right ? 0u : 1u);

        const std::vector<StudyRecord::Answer> rows = StudyRecord::getInstance()->answers("bio");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].outcome, c.outcome);
        EXPECT_EQ(rows[0].level, 4);
        EXPECT_EQ(rows[0].question, StudyContent::questionId(*record));
        EXPECT_EQ(rows[0].day, *StudyClock::parseDate("2024-03-05"));
        // The cuts share one column, joined by newlines: "Iron" and "Zinc" become "Iron\nZinc",
        // and no cut gives empty text.
        std::string joined;
        for (const std::string& a : c.cutAnswers) {
            joined += (joined.empty() ? "" : "\n") + a;
        }
        EXPECT_EQ(rows[0].answerCut, joined);
    }
    // The set day is shared by the whole process and would otherwise carry over into later tests.
    StudyClock::setToday(std::nullopt);
}

TEST_F(StudyRoundTest, AQuestionThatNeverOpensForAnAnswerLeavesNoRow)
{
    StudyRound round("psych", 2, false);
    // Shown, then skipped without plates: the next question comes without an end to the first.
    round.questionShown(question(false));
    round.questionShown(question(true));
    round.cut("Iron", false, false);
    // The wrong cut did not settle this double question, so its end makes it Wrong; it is the one
    // entry this round will have.
    round.questionOver();
    // The level is left with a question in play (its plates still up): it is no mistake.
    round.questionShown(question(false));
    EXPECT_EQ(round.mistakes().size(), 1u);
    // publish takes ownership, so it is handed a copy on the heap while the local round stays as
    // it was.
    auto kept = std::make_unique<StudyRound>(round);
    StudyRound::publish(std::move(kept));
    ASSERT_NE(StudyRound::last(), nullptr);
    EXPECT_EQ(StudyRound::last()->entries().size(), 1u);
    // Three questions were shown, but just the one that was decided left a row.
    EXPECT_EQ(StudyRecord::getInstance()->answers("psych").size(), 1u);
}

} // namespace
