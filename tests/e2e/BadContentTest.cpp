// Levels on broken content: a missing or short level table, a plate shape missing from the shape file,
// missing ninja frames. The level still runs or ends cleanly, and the log names what was missing.
#include "GameHarness.h"

#include "Fixtures.h"

#include "data/Utility.h"
#include "play/GameLayer.h"
#include "play/GameOverScreen.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Plays whole levels through GameHarness on content that is absent, short or unusable, then checks
// three things: the record in GameLayer::lastLevelEnd, the screen the level ended on, and the
// lines a LogCapture collected. Broken content or a bad stored value is put in place after the
// harness is built and before startLevel, so that the level reads it. The autopilot answers right
// throughout, so a failed level comes from the content and not from the play. The budget of 43,200
// frames is a ceiling that makes a level which never ends fail instead of hang.
constexpr int kFrameBudget = 60 * 60 * 12;

// Decides by the type of the running scene; with no scene running the cast gives null and the
// answer is false.
bool endedOnTheFailedBoard()
{
    return dynamic_cast<GameOverScreen*>(engine::Director::getInstance()->getRunningScene()) != nullptr;
}

/// A subject database with one short level of the given (question, right answer) rows.
void writeShortDatabase(const std::string& path, int singles, int doubles)
{
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper, and gtest allows it here because the function
    // returns void.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string sql = "CREATE TABLE levelinfo (a TEXT, b TEXT); INSERT INTO levelinfo VALUES ('1', '0');"
                      "CREATE TABLE level_1 (Questions TEXT, Ans_1 TEXT, Ans_2 TEXT, Ans_3 TEXT, Ans_4 TEXT,"
                      " Correct_Ans_1 TEXT, Correct_Ans_2 TEXT);";
    for (int i = 0; i < singles; ++i) {
        // NULL in Correct_Ans_2 makes this a single-answer row; the index keeps the question texts
        // distinct.
        sql += "INSERT INTO level_1 VALUES ('Single " + std::to_string(i) + "?', 'a', 'b', 'c', 'd', 'b', NULL);";
    }
    for (int i = 0; i < doubles; ++i) {
        // A second right answer, 'd' beside 'a', makes this a two-answer row.
        sql += "INSERT INTO level_1 VALUES ('Which two " + std::to_string(i) + "?', 'a', 'b', 'c', 'd', 'a', 'd');";
    }
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

TEST(BadContent, AMissingLevelTableEndsTheLevelAtOnceOnTheFailedBoard)
{
    GameHarness game;
    engine::LogCapture log;
    game.setAutopilot(Autopilot::Mode::Right);
    ASSERT_TRUE(game.startLevel("bio", 99));
    // 600 frames instead of kFrameBudget: the level has to end without any question being played.
    ASSERT_TRUE(game.runUntil([&] { return game.autopilot()->levelEnded(); }, 600));
    EXPECT_TRUE(endedOnTheFailedBoard());
    EXPECT_FALSE(Utility::getLevelClearState(99)) << "an empty level is not passed";
    EXPECT_EQ(GameLayer::lastLevelEnd.questionsShown, 0);
    // The table's name may turn up in several lines, but the level's own message must come exactly
    // once.
    EXPECT_GE(log.countContaining("level_99"), 1u);
    EXPECT_EQ(log.countContaining("level 99 has no questions"), 1u);
}

TEST(BadContent, AShortLevelEndsAfterItsLastQuestionWithSeventyPercentOfItsCount)
{
    GameHarness game;
    // The file already exists with zero bytes when the lambda runs; SQLite opens that as an empty
    // database, so the CREATE statements succeed.
    e2e::putFirstInSearchWith(game, "db_physical.sqlite", [](const std::string& path) { writeShortDatabase(path, 2, 1); });
    engine::LogCapture log;
    game.setAutopilot(Autopilot::Mode::Right);
    ASSERT_TRUE(game.startLevel("physical", 1));
    ASSERT_TRUE(game.runUntil([&] { return game.autopilot()->levelEnded(); }, kFrameBudget));
    EXPECT_EQ(GameLayer::lastLevelEnd.questionsShown, 3);
    // Two singles at one point each and one double at two points: 2 + 2 = 4 from three questions.
    EXPECT_EQ(GameLayer::lastLevelEnd.score, 2 + 2);
    EXPECT_TRUE(GameLayer::lastLevelEnd.passed);
    EXPECT_EQ(log.countContaining("level 1 has 3 questions"), 1u);
}

TEST(BadContent, APlateShapeMissingFromTheShapeFileSkipsTheQuestionsAndTheLevelEnds)
{
    GameHarness game;
    // A shape file without the plate shape, found before the real one.
    const std::string dir = game.headless().dataDirectory() + "/shapes";
    // An ofstream creates the file but not its directory.
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // level reads it. Its bodies dictionary is well formed but empty: the file parses, and just
    // the shape is missing.
    std::ofstream(dir + "/gamePhysics.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>metadata</key><dict><key>format</key><integer>1</integer><key>ptm_ratio</key><real>32</real></dict>"
           "<key>bodies</key><dict></dict></dict></plist>\n";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> order = files->getSearchResolutionsOrder();
    // The old entries stay behind the new one, so other files are still found where they were.
    order.insert(order.begin(), dir);
    files->setSearchResolutionsOrder(order);

    engine::LogCapture log;
    game.setAutopilot(Autopilot::Mode::Right);
    ASSERT_TRUE(game.startLevel("psych", 1));
    ASSERT_TRUE(game.runUntil([&] { return game.autopilot()->levelEnded(); }, kFrameBudget));
    EXPECT_TRUE(endedOnTheFailedBoard());
    // With score 0 and all three lives left, the failed board is due to the score, not to lost
    // lives.
    EXPECT_EQ(GameLayer::lastLevelEnd.score, 0);
    EXPECT_EQ(GameLayer::lastLevelEnd.livesLeft, 3) << "a question without plates costs no life";
    EXPECT_GE(log.countContaining("iconWoodenPlate"), 1u);
    EXPECT_GE(log.countContaining("has no plates"), 1u);
}

TEST(BadContent, AStoredWeaponWithNoSheetOrFramesIsLoggedOnceAndTheLevelPlaysWithTheKnife)
{
    GameHarness game;
    Utility::setWeaponTypeInHand(99); // no sheet and no frames for this weapon
    engine::LogCapture log;
    game.setAutopilot(Autopilot::Mode::Right);
    ASSERT_TRUE(game.startLevel("bio", 3));
    ASSERT_TRUE(game.runUntil([&] { return game.autopilot()->levelEnded(); }, kFrameBudget));
    EXPECT_EQ(GameLayer::lastLevelEnd.questionsShown, 50);
    EXPECT_TRUE(GameLayer::lastLevelEnd.passed);
    // The bad value is reported once under its storage key; the two zero counts below show that no
    // lookup of its sheet or frames was logged as failing.
    EXPECT_EQ(log.countContaining("weaponTypeInHand"), 1u);
    EXPECT_EQ(log.countContaining("WeaponMale_99"), 0u);
    EXPECT_EQ(log.countContaining("not found"), 0u);
}
