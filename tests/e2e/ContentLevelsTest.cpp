// The shipped question content as the game reads it: every level of every subject in its database with 45 + 5
// rows and a review file, the level groups on the level-selection screens with their topics, and whole levels
// played through (a chemistry level, and psychology's level of calculations with its header alone).
#include "GameHarness.h"

#include "app/AppEntry.h"
#include "app/ScreenDirectory.h"
#include "data/Utility.h"
#include "play/AnswersDisplayer.h"
#include "play/GameLayer.h"
#include "screens/LevelSelectionScreen.h"
#include "screens/ScrollLayer.h"
#include "screens/ScrollLayerButton.h"

#include "engine/base/Dictionary.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/ScrollView.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Checks the shipped content first at its source, with SQL on the databases and direct reads of
// the review files, and then through the game, on the level-selection screens and in levels played
// by the autopilot. kSubjects holds the expected figures for the source checks; the table of cases
// in the group test holds those for the screens. Levels are numbered through from the normal ones
// into the bonus ones, and both tables rely on that. Content that gains or loses a level needs
// both changed together.
constexpr int kFrameBudget = 60 * 60 * 12;

// Expected figures of one subject. The code is the first number in its review file names, and
// normal and bonus are compared with the levelinfo row of its database.
struct Subject {
    const char* name;
    const char* folder;
    int code;
    int normal;
    int bonus;
};
// The sums give the last level of each subject: 20 for bio, 7 + 9 = 16 for physical, 20 + 20 = 40
// for psych.
const Subject kSubjects[] = {
    {"bio", "bio", 2, 20, 0},
    {"physical", "physical", 3, 7, 9},
    {"psych", "psych", 1, 20, 20},
};

// Returns the first column of the first row as an integer. A statement that can't be prepared, for
// instance on a missing table, or that gives no row yields -1, which no expected count equals, so
// the caller's check fails with its own message.
int count(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
        // SQLite converts a number stored as text here, so the column may be of either type.
        n = sqlite3_column_int(statement, 0);
    }
    // Finalizing a null statement does nothing, so a failed prepare can share this path.
    sqlite3_finalize(statement);
    return n;
}

// Starts the screen by request, as a group of one subject. It returns null if another screen is
// running after the two frames, so callers check the result before using it.
LevelSelectionScreen* openLevels(GameHarness& game, const char* subject, int group)
{
    ScreenRequest request;
    request.name = "LevelSelectionScreen";
    request.subject = subject;
    request.group = group;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(AppEntry::startScreen(request, error)) << error;
    game.frames(2);
    return GameHarness::running<LevelSelectionScreen>();
}

// Collects tags in child order, so the front one belongs to the first button. The cast leaves out
// the topic labels, which are children of the same layer.
std::vector<int> buttonTags(LevelSelectionScreen* screen)
{
    std::vector<int> tags;
    for (engine::Node* child : screen->getScrollLayer()->getChildren()) {
        if (dynamic_cast<ScrollLayerButton*>(child) != nullptr) {
            tags.push_back(child->getTag());
        }
    }
    return tags;
}

} // namespace

TEST(ContentLevels, EveryLevelHoldsFortyFiveSingleAndFiveDoubleRowsAndAReviewFile)
{
    GameHarness game;
    for (const Subject& s : kSubjects) {
        const std::string path =
            std::string(SLICEQUIZ_ASSETS_DIR) + "/Common/" + s.folder + "/db_" + s.folder + ".sqlite";
        sqlite3* db = nullptr;
        // Read-only mode makes a wrong path fail here; a plain open would create an empty database
        // at that place.
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << path;
        EXPECT_EQ(count(db, "SELECT normalLevels FROM levelinfo"), s.normal) << s.name;
        EXPECT_EQ(count(db, "SELECT bonusLevels FROM levelinfo"), s.bonus) << s.name;
        // One run over both kinds: physical goes from level_1 to level_16, with the bonus levels
        // starting at level_8.
        for (int level = 1; level <= s.normal + s.bonus; ++level) {
            const std::string table = "level_" + std::to_string(level);
            EXPECT_EQ(count(db, "SELECT count(*) FROM " + table + " WHERE Correct_Ans_2 IS NULL"), 45)
                << s.name << " " << table;
            EXPECT_EQ(count(db, "SELECT count(*) FROM " + table + " WHERE Correct_Ans_2 IS NOT NULL"), 5)
                << s.name << " " << table;
            // Subject code, then level: level 12 of physical gives level_3_12.plist.
            char review[48];
            std::snprintf(review, sizeof review, "level_%d_%d.plist", s.code, level);
            engine::Dictionary* facts = engine::plist::dictionaryFromFile(review);
            ASSERT_NE(facts, nullptr) << review;
            // Level 22 of psych, the second of its bonus levels, is the one review file that has
            // to be empty; a missing file would already have failed above.
            const bool calculations = s.code == 1 && level == 22;
            if (calculations) {
                EXPECT_EQ(facts->count(), 0u) << review << ": the level of calculations holds no facts";
            } else {
                EXPECT_GE(facts->count(), 8u) << review;
                EXPECT_LE(facts->count(), 12u) << review;
            }
        }
        sqlite3_close(db);
    }
}

TEST(ContentLevels, EachGroupShowsItsLevelsWithTheirTopics)
{
    struct Case {
        const char* subject;
        int group;
        int first;
        std::size_t buttons;
        const char* firstTopic;
        const char* title;
    };
    // A second group begins right after the first one ends: 7 physics levels put the first
    // chemistry level at 8, and 20 normal psych levels put the first bonus level at 21.
    const Case cases[] = {
        {"bio", 1, 1, 20, "Mixed Review Biology", "LEVELS"},
        {"physical", 1, 1, 7, "Motions and Forces", "PHYSICS"},
        {"physical", 2, 8, 9, "Atomic Structure", "CHEMISTRY"},
        {"psych", 1, 1, 20, "Sensation & Perception", "LEVELS"},
        {"psych", 2, 21, 20, "Sensing the Environment", "BONUS LEVELS"},
    };
    for (const Case& c : cases) {
        // Each case gets its own harness, so no screen is carried over from the case before.
        GameHarness game;
        LevelSelectionScreen* screen = openLevels(game, c.subject, c.group);
        ASSERT_NE(screen, nullptr) << c.subject << " " << c.group;
        const std::vector<int> tags = buttonTags(screen);
        // Fatal, because front() below needs a list that isn't empty.
        ASSERT_EQ(tags.size(), c.buttons) << c.subject << " " << c.group;
        // A button's tag is 500 plus its level number, so the chemistry group starts at 508.
        EXPECT_EQ(tags.front(), 500 + c.first) << c.subject << " " << c.group;
        EXPECT_EQ(screen->getScrollLayer()->getPageCount(), 1);
        EXPECT_EQ(screen->getTitleLabel()->getString(), c.title);
        auto* topic = dynamic_cast<engine::LabelBMFont*>(
            screen->getScrollLayer()->getChildByTag(LevelSelectionScreen::kTopicTagBase + c.first));
        ASSERT_NE(topic, nullptr);
        EXPECT_EQ(topic->getString(), c.firstTopic);
    }
}

TEST(ContentLevels, AChemistryLevelPlayedRightScoresFiftyFive)
{
    GameHarness game;
    game.setAutopilot(Autopilot::Mode::Right);
    ASSERT_TRUE(game.startLevel("physical", 12));
    ASSERT_TRUE(game.runUntil([&] { return game.autopilot()->levelEnded(); }, kFrameBudget));
    // 45 single answers at one point and 5 double ones at two points make 55, the full score.
    EXPECT_EQ(GameLayer::lastLevelEnd.score, 45 + 2 * 5);
    EXPECT_NE(GameHarness::running<AnswersDisplayer>(), nullptr);
}

TEST(ContentLevels, PsychologysLevelOfCalculationsPassesAndItsReviewHoldsTheHeaderAlone)
{
    GameHarness game;
    game.setAutopilot(Autopilot::Mode::Right);
    ASSERT_TRUE(game.startLevel("psych", 22));
    ASSERT_TRUE(game.runUntil([&] { return game.autopilot()->levelEnded(); }, kFrameBudget));
    EXPECT_TRUE(GameLayer::lastLevelEnd.passed);
    game.frames(2);
    auto* review = GameHarness::running<AnswersDisplayer>();
    ASSERT_NE(review, nullptr);
    std::vector<std::string> texts;
    // The labels sit two steps down: the container holds columns, and the columns hold the texts.
    for (engine::Node* column : review->getScrollView()->getContainer()->getChildren()) {
        for (engine::Node* child : column->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) {
                texts.push_back(label->getString());
            }
        }
    }
    // Comparing the whole list also rules out extra labels: a single fact beside the header would
    // fail it.
    EXPECT_EQ(texts, std::vector<std::string>{AnswersDisplayer::kCalculationsHeader});
}
