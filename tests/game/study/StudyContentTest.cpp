// The questions by stable id: the id's rule (pinned, since the study record keeps ids across builds), every
// question of the real databases found again with its explanation, and a reworded question counted as new.
#include "GameTest.h"
#include "FixtureDatabase.h"

#include "data/TableData.h"
#include "study/StudyContent.h"

#include "engine/base/String.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Checks how StudyContent names and finds questions, using fixed texts, the real databases and a
// small fixture database. The id comes from the question's texts alone, so the tests can compute
// it from a database row and expect find to return the same question. Content is read through
// forSubject once the launch directories are in place. The rewording test restarts between two
// versions of the package, so that the second is loaded afresh.
class StudyContentTest : public game_test::GameTest {};

TEST_F(StudyContentTest, TheIdHashesTheStemAndTheRightAnswersOnly)
{
    struct Case {
        const char* name;
        const char* stem;
        const char* right1;
        const char* right2;
        const char* expected; // FNV-1a 64 of the texts, each followed by 0x1f, worked out apart from the game
    };
    // An absent second answer may arrive as "(null)" or as empty text, and both must give the same
    // id. The last two rows swap the right answers and still agree, so the order of the columns
    // does not matter.
    const std::vector<Case> cases = {
        {"one right answer", "What is 2 + 2?", "4", "(null)", "d1519fcdabef5117"},
        {"no second answer given", "What is 2 + 2?", "4", "", "d1519fcdabef5117"},
        {"two right answers", "Which two are noble gases?", "Argon", "Neon", "647bcf4f229364d8"},
        {"the two in the other order", "Which two are noble gases?", "Neon", "Argon", "647bcf4f229364d8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StudyContent::questionId(c.stem, c.right1, c.right2), c.expected) << c.name;
    }
    const std::string base = StudyContent::questionId("What is 2 + 2?", "4", "(null)");
    EXPECT_NE(StudyContent::questionId("What is 2 + 2 ?", "4", "(null)"), base) << "a reworded stem is new";
    EXPECT_NE(StudyContent::questionId("What is 2 + 2?", "Four", "(null)"), base) << "another right answer is new";
    // Without the separator after each text, "2?" followed by "4" and "2?4" followed by nothing
    // would hash the same characters.
    EXPECT_NE(StudyContent::questionId("What is 2 + 2?4", "", "(null)"), base) << "texts do not run together";
}

TEST_F(StudyContentTest, EveryQuestionOfTheRealDatabasesIsFoundByItsIdWithItsExplanation)
{
    useLaunchDirectories();
    for (const char* subject : {"bio", "physical", "psych"}) {
        SCOPED_TRACE(subject);
        const StudyContent& content = StudyContent::forSubject(subject);
        const std::string copy = (writable() / StudyContent::databaseOf(subject)).string();
        // The copy is read with plain SQL, apart from StudyContent, so the two readings check each
        // other.
        const auto levels = game_test::readRows(copy, "SELECT normalLevels + bonusLevels FROM levelinfo");
        ASSERT_EQ(content.levelCount(), std::stoi(levels.at(0).at(0)));
        std::set<std::string> ids;
        for (int level = 1; level <= content.levelCount(); ++level) {
            const auto rows = game_test::readRows(
                copy, "SELECT Questions, Correct_Ans_1, Correct_Ans_2, Explanation, Ans_1 FROM level_" +
                          std::to_string(level));
            // The score counts right answers, not questions: a row with one adds 1 and a row with
            // two adds 2.
            int maximum = 0;
            for (const auto& row : rows) {
                const std::string id = StudyContent::questionId(row[0], row[1], row[2]);
                const StudyContent::Question* q = content.find(id);
                // The pointer is used on the next lines, so a missing question has to end the test
                // here.
                ASSERT_NE(q, nullptr) << row[0];
                EXPECT_EQ(q->level, level);
                EXPECT_EQ(q->stem, row[0]);
                EXPECT_EQ(q->explanation, row[3]);
                EXPECT_FALSE(q->explanation.empty());
                EXPECT_EQ(q->answers[0], row[4]);
                maximum += row[2] == "(null)" ? 1 : 2;
                ids.insert(id);
            }
            EXPECT_EQ(content.maximumScore(level), maximum) << "level " << level;
        }
        // The set drops duplicates, so it would be smaller than the list if two rows shared an id.
        // Equal sizes also show that the content holds no question beyond the rows read.
        EXPECT_EQ(ids.size(), content.questions().size()) << "no two questions of a subject share an id";
    }
    // An unknown subject gives empty content instead of failing.
    EXPECT_EQ(StudyContent::forSubject("chemistry").questions().size(), 0u);
}

TEST_F(StudyContentTest, AQuestionRewordedInTheContentIsNoLongerFoundByItsOldId)
{
    useLaunchDirectories();
    game_test::FixtureDatabase db;
    db.levelInfo = {{"1", "0"}};
    db.levels.push_back({1, {game_test::singleRow(1), game_test::doubleRow(2)}});
    db.write(packagePath("db_bio.sqlite"));
    // Ids need no database, so both can be computed up front from the text the fixture row is
    // expected to hold.
    const std::string kept = StudyContent::questionId("Q1", "A1b", "(null)");
    const std::string reworded = StudyContent::questionId("Q1 (reworded)", "A1b", "(null)");
    EXPECT_NE(StudyContent::forSubject("bio").find(kept), nullptr);
    EXPECT_EQ(StudyContent::forSubject("bio").find(reworded), nullptr);

    db.levels[0].rows[0].question = "Q1 (reworded)";
    db.write(packagePath("db_bio.sqlite"));
    restartProcess();
    useLaunchDirectories();
    // The returned path is not used; the call is made for its effect, after the launch directories
    // are set again and before the content is read.
    packagePath("db_bio.sqlite");
    EXPECT_EQ(StudyContent::forSubject("bio").find(kept), nullptr);
    EXPECT_NE(StudyContent::forSubject("bio").find(reworded), nullptr);
    // One single-answer and one double-answer question make 1 + 2 = 3; new wording changes the id
    // but not the score.
    EXPECT_EQ(StudyContent::forSubject("bio").maximumScore(1), 3);
}

} // namespace
