// The end of a level through real touches: the review of key facts after a passed level, the result boards,
// the best score and the leaderboard total, every way on, and the review file's bad cases.
#include "GameHarness.h"

#include "Fixtures.h"

#include "BuildSettings.h"
#include "DesktopBridgePeer.h"
#include "app/AppEntry.h"
#include "app/MessageBridge.h"
#include "app/ScreenDirectory.h"
#include "data/Utility.h"
#include "play/AnswersDisplayer.h"
#include "play/GameLayer.h"
#include "play/GameOverScreen.h"
#include "play/GameScene.h"
#include "play/HUDLayer.h"
#include "screens/MainMenuScene.h"
#include "screens/SubjectChoice.h"
#include "screens/SubjectSelectionScreen.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/ScrollView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Upper limit of 43200 frames for runUntil, so that a level that does not come to its end turns
// into a failed assertion instead of a test that hangs.
constexpr int kFrameBudget = 60 * 60 * 12;

/// Starts a screen by its class name, as --screen does, and runs a frame.
void startScreen(GameHarness& game, ScreenRequest request)
{
    std::string error;
    // ASSERT_TRUE returns from this helper alone, not from the test that called it. After a failed
    // start the test runs on with whatever scene is there, so a caller that uses the new screen
    // needs its own check that running<T>() is not null.
    ASSERT_TRUE(AppEntry::startScreen(request, error)) << error;
    game.frames(2);
}

/// The labels of the review's text column, top first.
std::vector<engine::LabelBMFont*> reviewLabels(AnswersDisplayer* review)
{
    std::vector<engine::LabelBMFont*> labels;
    engine::Node* content = review->getScrollView()->getContainer();
    // The labels hang two levels below the scroll view: container, column, label. Other kinds of
    // children drop out through the dynamic_cast. The order is that of the child lists, so "top
    // first" holds as long as the review adds its labels from the top down.
    for (engine::Node* column : content->getChildren()) {
        for (engine::Node* child : column->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) {
                labels.push_back(label);
            }
        }
    }
    return labels;
}

// The offset places the container's lower edge, so 0 shows the end of the text and the lowest
// offset its start. A view 400 high over a container 1000 high stands at the top at 400 - 1000 =
// -600. The comparison is exact, without tolerance.
bool scrolledToTheTop(AnswersDisplayer* review)
{
    engine::ScrollView* view = review->getScrollView();
    return view->getContentOffset().y == view->getViewSize().height - view->getContainerSize().height;
}

/// The other side of the bridge, recording what the game sends.
class RecordingPeer : public BridgePeer {
public:
    void receiveFromGame(const std::string& json) override { messages.push_back(nlohmann::json::parse(json)); }
    std::vector<nlohmann::json> named(const std::string& name) const
    {
        std::vector<nlohmann::json> found;
        for (const auto& m : messages) {
            if (m["calling_method_name"] == name) found.push_back(m);
        }
        return found;
    }
    std::vector<nlohmann::json> messages;
};

} // namespace

// The stored best of 60 lies above the 55 the autopilot earns here. With two different numbers the
// board's label shows which of them it takes, and the best that is still 60 at the end shows that
// a lower score did not replace it.
TEST(LevelEnd, APassedLevelShowsItsReviewClearedBeforeAnyTapThenTheBoardWithTheLevelsScore)
{
    GameHarness game;
    Utility::setLevelBestScore(2, 60);
    game.setAutopilot(Autopilot::Mode::Right);
    ASSERT_TRUE(game.startLevel("bio", 2));
    ASSERT_TRUE(game.runUntil([&] { return game.autopilot()->levelEnded(); }, kFrameBudget));
    game.frames(2);

    auto* review = GameHarness::running<AnswersDisplayer>();
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(Utility::getLevelClearState(2)) << "cleared as soon as the review is built";
    EXPECT_TRUE(scrolledToTheTop(review));
    ASSERT_FALSE(reviewLabels(review).empty());
    EXPECT_EQ(reviewLabels(review).front()->getString(), AnswersDisplayer::kFactsHeader);

    ASSERT_TRUE(game.tapTag(AnswersDisplayer::kMoveNextTag));
    auto* board = GameHarness::running<GameOverScreen>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isWon());
    EXPECT_EQ(board->getScoreLabel()->getString(), "55") << "the level's score, not the best";
    EXPECT_EQ(Utility::getLevelBestScore(2), 60);
}

TEST(LevelEnd, AFailedLevelGoesStraightToTheGameOverBoard)
{
    GameHarness game;
    game.setAutopilot(Autopilot::Mode::None);
    ASSERT_TRUE(game.startLevel("psych", 2));
    ASSERT_TRUE(game.runUntil([&] { return game.autopilot()->levelEnded(); }, kFrameBudget));
    game.frames(2);
    auto* board = GameHarness::running<GameOverScreen>();
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->isWon());
    EXPECT_FALSE(Utility::getLevelClearState(2));
    EXPECT_EQ(board->getScoreLabel()->getString(), "0");
}

TEST(LevelEnd, TheReviewShowsTheFactsOfItsFileInKeyOrder)
{
    struct Case {
        const char* what;
        /// The file's content; null for no file at all.
        const char* content;
        std::vector<std::string> facts;
        /// A line the log must hold once (empty: no warning at all).
        const char* logged;
    };
    // The keys stand in the file as 2, 1, 3, so a review that followed the file's order would
    // begin with the second fact and fail.
    const std::string three = e2e::plistDictionary("<key>2</key><string>Second fact.</string>"
                                              "<key>1</key><string>First fact.</string>"
                                              "<key>3</key><string>Third fact.</string>");
    // Key 3 is missing, and that ends the reading: the fact under key 4 is not shown although it
    // is in the file.
    const std::string gap = e2e::plistDictionary("<key>1</key><string>First fact.</string>"
                                            "<key>2</key><string>Second fact.</string>"
                                            "<key>4</key><string>Fourth fact.</string>");
    // A key that is there but holds an array is passed over, unlike a missing one: reading goes
    // on, and key 3 still gives its fact.
    const std::string number = e2e::plistDictionary("<key>1</key><string>First fact.</string>"
                                               "<key>2</key><array><string>nested</string></array>"
                                               "<key>3</key><string>Third fact.</string>");
    // The content field keeps bare pointers into the three strings above, so those have to be
    // named variables that outlive the table, not temporaries.
    const Case cases[] = {
        {"three facts", three.c_str(), {"First fact.", "Second fact.", "Third fact."}, ""},
        {"a gap in the keys", gap.c_str(), {"First fact.", "Second fact."}, "no text under key 3"},
        {"a value that is no text", number.c_str(), {"First fact.", "Third fact."}, "key 2 holds no text"},
        {"no file", nullptr, {}, "level_2_99.plist"},
        {"not a property list", "this is not a property list", {}, "not a valid property list"},
    };
    for (const Case& c : cases) {
        // A harness per case, because the cases share the file name level_2_99.plist and the clear
        // flag of level 99, and neither may carry over from the case before.
        GameHarness game;
        if (c.content != nullptr) {
            e2e::putFirstInSearch(game, "level_2_99.plist", c.content);
        }
        engine::LogCapture log;
        ScreenRequest request;
        request.name = "AnswersDisplayer";
        request.subject = "bio";
        // Subject and level make up the file name: biology has code 2, so level 99 is looked up as
        // level_2_99.plist.
        request.level = 99;
        startScreen(game, request);
        auto* review = GameHarness::running<AnswersDisplayer>();
        ASSERT_NE(review, nullptr) << c.what;
        const std::vector<engine::LabelBMFont*> labels = reviewLabels(review);
        // One more than the facts, for the header: the case with a gap gives 2 + 1 = 3. It has to
        // be an ASSERT, since the loop below reads labels[i + 1] up to the last fact.
        ASSERT_EQ(labels.size(), c.facts.size() + 1) << c.what;
        EXPECT_EQ(labels[0]->getString(), AnswersDisplayer::kFactsHeader) << c.what;
        for (std::size_t i = 0; i < c.facts.size(); ++i) {
            EXPECT_EQ(labels[i + 1]->getString(), c.facts[i]) << c.what;
            EXPECT_LT(labels[i + 1]->getPositionY(), labels[i]->getPositionY()) << c.what << ": below the one above";
        }
        EXPECT_TRUE(scrolledToTheTop(review)) << c.what;
        if (*c.logged != '\0') {
            EXPECT_EQ(log.countContaining(c.logged), 1u) << c.what;
        }
        EXPECT_TRUE(Utility::getLevelClearState(99)) << c.what;
    }
}

TEST(LevelEnd, LevelTwentyTwoShowsTheCalculationsHeader)
{
    GameHarness game;
    // Psychology has code 1, hence level_1_22.plist. The empty dictionary lacks key 1, so no fact
    // follows and the header is the one label left to compare.
    e2e::putFirstInSearch(game, "level_1_22.plist", e2e::plistDictionary(""));
    ScreenRequest request;
    request.name = "AnswersDisplayer";
    request.subject = "psych";
    request.level = 22;
    startScreen(game, request);
    auto* review = GameHarness::running<AnswersDisplayer>();
    ASSERT_NE(review, nullptr);
    const std::vector<engine::LabelBMFont*> labels = reviewLabels(review);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), AnswersDisplayer::kCalculationsHeader);
}

TEST(LevelEnd, TheBoardStoresTheBestScoreOnlyWhenHigherAndSubmitsTheTotalOfLevelsOneToSixteen)
{
    struct Case {
        const char* what;
        std::map<int, int> stored;
        int level;
        int score;
        bool won;
        int best;
        int total;
    };
    // In the first case 14 beats the stored 10, so level 2 counts as 14 and the total is 14 + 20 =
    // 34; summing before storing would give 30. In the fourth, level 1's new 3 and level 16's 5
    // make 8, while the 40 and 9 of levels 17 and 20 stay out.
    const Case cases[] = {
        {"a lost level with a higher score still stores it", {{2, 10}, {3, 20}}, 2, 14, false, 14, 34},
        {"a lower score leaves the best and the total", {{2, 40}, {3, 20}}, 2, 30, true, 40, 60},
        {"an equal score changes nothing", {{2, 40}}, 2, 40, true, 40, 40},
        {"levels past 16 are not in the total", {{16, 5}, {17, 40}, {20, 9}}, 1, 3, false, 3, 8},
        {"level 17's own best is stored all the same", {}, 17, 44, true, 44, 0},
    };
    for (const Case& c : cases) {
        GameHarness game;
        RecordingPeer peer;
        MessageBridge::setPeer(&peer);
        for (const auto& [level, best] : c.stored) {
            Utility::setLevelBestScore(level, best);
        }
        // Must be set before the screen starts: the board takes the level's score from it as it
        // opens, and both the stored best and the submitted total follow from that.
        Utility::scoreCount = c.score;
        ScreenRequest request;
        request.name = "GameOverScreen";
        request.subject = "psych";
        request.level = c.level;
        request.won = c.won;
        startScreen(game, request);
        // Comes before the assertions because a failed ASSERT leaves the test at once, and the
        // bridge would then keep a pointer to a peer that no longer exists.
        MessageBridge::setPeer(nullptr);
        ASSERT_NE(GameHarness::running<GameOverScreen>(), nullptr) << c.what;
        EXPECT_EQ(Utility::getLevelBestScore(c.level), c.best) << c.what;
        const auto submitted = peer.named("submitScore");
        ASSERT_EQ(submitted.size(), 1u) << c.what;
        EXPECT_EQ(submitted[0]["calling_method_params"]["leaderBoardId"], BuildSettings::kLeaderboardId) << c.what;
        EXPECT_EQ(submitted[0]["calling_method_params"]["score"], std::to_string(c.total)) << c.what;
    }
}

TEST(LevelEnd, AStoredBestScoreOfTheWrongTypeReadsAsNoneAndIsReplaced)
{
    GameHarness game;
    engine::UserDefault::getInstance()->setStringForKey("levelBestScore_2", "lots");
    engine::LogCapture log;
    Utility::scoreCount = 12;
    ScreenRequest request;
    request.name = "GameOverScreen";
    request.subject = "psych";
    request.level = 2;
    startScreen(game, request);
    EXPECT_EQ(Utility::getLevelBestScore(2), 12);
    EXPECT_EQ(log.countContaining("\"levelBestScore_2\" does not hold a whole number"), 1u);
}

TEST(LevelEnd, NextDoesNothingOnTheLastLevelAndAfterAFailedLevelStartsTheFollowingOne)
{
    GameHarness game;
    ScreenRequest request;
    request.name = "GameOverScreen";
    request.subject = "psych";
    // Choosing the subject is what fills in totalLevels, so this has to come before the line that
    // reads it.
    ASSERT_TRUE(selectSubject("psych"));
    const int last = Utility::totalLevels;
    ASSERT_GE(last, 2);
    request.level = last;
    startScreen(game, request);
    engine::Node* board = GameHarness::runningScene();
    ASSERT_TRUE(game.tapTag(GameOverScreen::kNext));
    EXPECT_EQ(GameHarness::runningScene(), board) << "no level after the last one";
    EXPECT_EQ(Utility::getDefaultLevel(), last);

    request.level = last - 1;
    startScreen(game, request);
    // The request's won field was left at its default, so the board opens as lost. This makes sure
    // of it, since the point is that a lost level still leads on.
    ASSERT_FALSE(GameHarness::running<GameOverScreen>()->isWon());
    ASSERT_TRUE(game.tapTag(GameOverScreen::kNext));
    EXPECT_NE(game.layer(), nullptr) << "a failed level goes on to the next";
    EXPECT_EQ(Utility::getDefaultLevel(), last);
}

TEST(LevelEnd, RetryStartsTheSameLevelWithThreeLivesAfterALevelThatEndedWithFewer)
{
    GameHarness game;
    ScreenRequest request;
    request.name = "GameOverScreen";
    request.subject = "psych";
    request.level = 2;
    startScreen(game, request);
    // The count is lowered after the board has opened, so the 3 on the display below has to come
    // from starting the level again.
    Utility::livesCount = 1; // what a level that lost two lives leaves behind
    ASSERT_TRUE(game.tapTag(GameOverScreen::kRetry));
    ASSERT_NE(game.layer(), nullptr);
    EXPECT_EQ(Utility::getDefaultLevel(), 2);
    EXPECT_EQ(game.display()->getLivesLabel()->getString(), "3");
}

TEST(LevelEnd, MenuOpensTheLevelGroupPickerAndCloseTheMainMenu)
{
    struct Case {
        int tag;
        // Class name of the screen expected after the tap. running<T>() needs its type at compile
        // time, so the name picks a branch below instead of being compared with the running scene.
        const char* scene;
    };
    const Case cases[] = {{GameOverScreen::kMenu, "SubjectSelectionScreen"}, {GameOverScreen::kClose, "MainMenuScene"}};
    for (const Case& c : cases) {
        GameHarness game;
        ScreenRequest request;
        request.name = "GameOverScreen";
        request.subject = "bio";
        request.level = 1;
        startScreen(game, request);
        ASSERT_TRUE(game.tapTag(c.tag)) << c.scene;
        if (std::string(c.scene) == "SubjectSelectionScreen") {
            EXPECT_NE(GameHarness::running<SubjectSelectionScreen>(), nullptr);
        } else {
            EXPECT_NE(GameHarness::running<MainMenuScene>(), nullptr);
        }
    }
}

TEST(LevelEnd, TheSocialRowSharesTheLevelsScoreThroughTheDesktopPeer)
{
    GameHarness game;
    DesktopBridgePeer peer;
    std::vector<std::string> opened;
    peer.setOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    MessageBridge::setPeer(&peer);
    Utility::scoreCount = 12;
    ScreenRequest request;
    request.name = "GameOverScreen";
    request.subject = "bio";
    request.level = 1;
    startScreen(game, request);
    EXPECT_EQ(peer.readLeaderboard()[BuildSettings::kLeaderboardId], 12) << "the board submitted the total";
    for (int tag : {GameOverScreen::kFacebook, GameOverScreen::kTwitter, GameOverScreen::kPinterest}) {
        EXPECT_TRUE(game.tapTag(tag)) << tag;
    }
    MessageBridge::setPeer(nullptr);
    ASSERT_EQ(opened.size(), 3u);
    // With position 0, rfind can match at the start alone, so a result of 0 means "begins with".
    EXPECT_EQ(opened[0].rfind(BuildSettings::kFacebookShareUrl, 0), 0u);
    EXPECT_NE(opened[0].find("score%3D12"), std::string::npos) << opened[0];
    EXPECT_EQ(opened[1].rfind(BuildSettings::kTwitterShareUrl, 0), 0u);
    EXPECT_NE(opened[1].find("I%20scored%2012"), std::string::npos) << opened[1];
    EXPECT_EQ(opened[2], BuildSettings::kPinterestUrl);
    EXPECT_NE(GameHarness::running<GameOverScreen>(), nullptr) << "sharing leaves the board on screen";
}

TEST(LevelEnd, TheReviewScrollsByFingerAndByMouseWheel)
{
    GameHarness game;
    ScreenRequest request;
    request.name = "AnswersDisplayer";
    request.subject = "bio";
    request.level = 2;
    startScreen(game, request);
    auto* review = GameHarness::running<AnswersDisplayer>();
    ASSERT_NE(review, nullptr);
    engine::ScrollView* view = review->getScrollView();
    ASSERT_GT(view->getContainerSize().height, view->getViewSize().height) << "the level's facts fill more than a view";
    const float top = view->getContentOffset().y;
    const engine::Rect rect = view->getViewRect();
    const engine::Vec2 middle(rect.getMidX(), rect.getMidY());

    // A finger pushes the text up, showing what lies below.
    game.headless().swipe(middle, middle + engine::Vec2(0, 120), 12, 3);
    // Lets any movement after the finger's release come to rest, since dragged is the starting
    // point for the exact wheel check below.
    game.frames(60);
    const float dragged = view->getContentOffset().y;
    EXPECT_GT(dragged, top + 60);
    EXPECT_EQ(view->getContentOffset().x, 0.0f) << "vertical only";

    // The wheel turned toward the player moves on down the text; turned away it comes back up to the top.
    engine::Director::getInstance()->mouseWheelInDesign(middle, -1);
    game.frame();
    // One step further down the text, but stopped at 0, where the text ends: from -30, a step of
    // 50 would stop at 0 and not reach 20.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, std::min(dragged + engine::ScrollView::kWheelStep, 0.0f));
    engine::Director::getInstance()->mouseWheelInDesign(middle, 40);
    game.frame();
    EXPECT_FLOAT_EQ(view->getContentOffset().y, view->minContainerOffset().y) << "no further than the top";
    // Outside the view the wheel does nothing.
    engine::Director::getInstance()->mouseWheelInDesign(engine::Vec2(2, 2), -1);
    game.frame();
    // The turn of -1 is the telling direction: the view stands at its top, where a turn the other
    // way would change nothing even inside the view.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, view->minContainerOffset().y);
}
