// Choosing a level through real touches: the subject screens, the pages of level buttons with their topics and
// cleared marks, tap against swipe, the first choice of level 1, the ways back, and databases that are damaged.
#include "GameHarness.h"

#include "Fixtures.h"

#include "app/AppEntry.h"
#include "armory/ArmorySelection.h"
#include "app/ScreenDirectory.h"
#include "data/Utility.h"
#include "play/GameScene.h"
#include "screens/Instructions.h"
#include "screens/LevelSelectionScreen.h"
#include "screens/MainMenuScene.h"
#include "screens/ScrollLayer.h"
#include "screens/ScrollLayerButton.h"
#include "screens/SelvaneSelectionScreen.h"
#include "screens/SubjectChoice.h"
#include "screens/SubjectSelectionScreen.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelBMFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Gives the subject a database of (normal, bonus) levels with that many tables, found before the packaged one.
void useDatabase(GameHarness& game, const std::string& file, std::optional<std::pair<int, int>> info, int tables)
{
    // An info of nullopt gives a file without a levelinfo table, and tables may be fewer than
    // normal + bonus; the test of damaged databases uses both.
    e2e::putFirstInSearchWith(game, file, [&](const std::string& path) { e2e::writeLevelsDatabase(path, info, tables); });
}

LevelSelectionScreen* openLevels(GameHarness& game, const char* subject, int group)
{
    ScreenRequest request;
    request.name = "LevelSelectionScreen";
    request.subject = subject;
    request.group = group;
    std::string error;
    // A failed start is recorded but does not end the test, so callers check the result for null.
    // The screen belongs to the running scene: after another call, buttons and labels taken from
    // the earlier screen must not be used.
    EXPECT_TRUE(AppEntry::startScreen(request, error)) << error;
    game.frames(3);
    return GameHarness::running<LevelSelectionScreen>();
}

// Keeps the order of the layer's child list, which the tests rely on as level order: front() is
// the group's first level and back() its last.
std::vector<ScrollLayerButton*> levelButtons(LevelSelectionScreen* screen)
{
    std::vector<ScrollLayerButton*> buttons;
    for (engine::Node* child : screen->getScrollLayer()->getChildren()) {
        if (auto* button = dynamic_cast<ScrollLayerButton*>(child)) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

engine::LabelBMFont* topicLabel(LevelSelectionScreen* screen, int level)
{
    // Gives null both when the level has no child under its topic tag and when that child is no
    // label, so one null check covers the two.
    return dynamic_cast<engine::LabelBMFont*>(
        screen->getScrollLayer()->getChildByTag(LevelSelectionScreen::kTopicTagBase + level));
}

/// A point of the window with no button under it.
engine::Vec2 blankSpot()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Half the width lies midway between the second and third columns, whose centres are at 0.375
    // and 0.625 of the window.
    return engine::Vec2(0.5f * win.width, 0.3f * win.height);
}

} // namespace

TEST(LevelSelection, APsychologyGroupOfTwentyIsOnePageAndTheBonusGroupNumbersOn)
{
    GameHarness game;
    useDatabase(game, "db_psych.sqlite", std::make_pair(20, 20), 40);
    LevelSelectionScreen* screen = openLevels(game, "psych", 1);
    ASSERT_NE(screen, nullptr);
    // A page holds four columns of five rows, so 20 levels fill it exactly and one more would open
    // a second page.
    EXPECT_EQ(screen->getScrollLayer()->getPageCount(), 1);
    EXPECT_EQ(screen->getTitleLabel()->getString(), "LEVELS");
    const std::vector<ScrollLayerButton*> buttons = levelButtons(screen);
    ASSERT_EQ(buttons.size(), 20u);
    EXPECT_EQ(buttons.front()->getTag(), 501);
    EXPECT_EQ(buttons.back()->getTag(), 520);
    // Opening a group fills in the count of that group alone. Code that needs the number of levels
    // in the whole subject has to read totalLevels, which stays at 20 + 20 = 40 whichever group is
    // open.
    EXPECT_EQ(Utility::bonusLevelCount, 0) << "the other group's count is left at zero";
    EXPECT_EQ(Utility::totalLevels, 40);
    // Four columns a quarter of the window apart, five rows.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Column centres are at (column + 0.5) / 4 of the width: 0.125 for the first and 0.875 for the
    // fourth. The fifth button wraps round to the first column, one row lower.
    EXPECT_FLOAT_EQ(buttons[0]->getPositionX(), 0.125f * win.width);
    EXPECT_FLOAT_EQ(buttons[3]->getPositionX(), 0.875f * win.width);
    EXPECT_FLOAT_EQ(buttons[4]->getPositionX(), 0.125f * win.width);
    EXPECT_LT(buttons[4]->getPositionY(), buttons[0]->getPositionY());

    screen = openLevels(game, "psych", 2);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getTitleLabel()->getString(), "BONUS LEVELS");
    ASSERT_FALSE(levelButtons(screen).empty());
    // The bonus group carries on after the 20 normal levels, so its first button stands for level
    // 21 and has tag 500 + 21.
    EXPECT_EQ(levelButtons(screen).front()->getTag(), 521);
    ASSERT_NE(topicLabel(screen, 21), nullptr);
    EXPECT_EQ(topicLabel(screen, 21)->getString(), "Sensing the Environment");
    EXPECT_EQ(topicLabel(screen, 21)->getTag(), 222);
    EXPECT_EQ(Utility::normalLevelCount, 0);
}

TEST(LevelSelection, TwentyOneLevelsMakeTwoPagesAndASwipeOfMoreThanASixthPages)
{
    GameHarness game;
    // One level more than the 20 that fit on a page, so page 2 holds a single button.
    useDatabase(game, "db_bio.sqlite", std::make_pair(21, 0), 21);
    LevelSelectionScreen* screen = openLevels(game, "bio", 1);
    ASSERT_NE(screen, nullptr);
    ScrollLayer* paged = screen->getScrollLayer();
    ASSERT_EQ(paged->getPageCount(), 2);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    auto* last = dynamic_cast<ScrollLayerButton*>(paged->getChildByTag(521));
    ASSERT_NE(last, nullptr);
    EXPECT_FLOAT_EQ(last->getPositionX(), win.width + 0.125f * win.width) << "the first place of page 2";
    EXPECT_FLOAT_EQ(last->getPositionY(), 0.75f * win.height);

    // The threshold is a whole-number division of the step. In a window 1024 wide the step is 1023
    // and 1023 / 6 gives 170, so a swipe of 170 points snaps back and one of 171 turns the page.
    const int step = paged->getPageStep();
    ASSERT_EQ(step, static_cast<int>(win.width) - 1);
    const engine::Vec2 from = blankSpot();
    // Exactly a sixth of the step (in whole points) stays; one point more pages.
    game.headless().swipe(from, from - engine::Vec2(static_cast<float>(step / 6), 0), 6);
    game.frames(20);
    EXPECT_EQ(paged->getCurrentPage(), 1);
    EXPECT_FLOAT_EQ(paged->getPositionX(), 0.0f);
    game.headless().swipe(from, from - engine::Vec2(static_cast<float>(step / 6 + 1), 0), 6);
    // Page, title and opacity are read straight after the swipe, with no frames in between,
    // because the fade would otherwise have time to finish and the opacity could be 255 again.
    EXPECT_EQ(paged->getCurrentPage(), 2);
    EXPECT_EQ(screen->getTitleLabel()->getString(), "LEVELS") << "both pages belong to group 1";
    EXPECT_LT(screen->getTitleLabel()->getOpacity(), 255) << "the title fades in again";
    game.frames(30);
    EXPECT_FLOAT_EQ(paged->getPositionX(), -static_cast<float>(step));
    EXPECT_EQ(screen->getTitleLabel()->getOpacity(), 255);
    // The one button of page 2 now sits a point right of the first column: the step is the width less one.
    EXPECT_FLOAT_EQ(GameHarness::centreOf(last).x, 0.125f * win.width + 1.0f);
    // Past the last page a swipe snaps back.
    game.headless().swipe(from, from - engine::Vec2(400, 0), 6);
    game.frames(20);
    // A swipe of 400 points is enough to turn a page in a window of ordinary width, so the page
    // stays at 2 because there is no third one. The layer also returns to the exact position it
    // had before.
    EXPECT_EQ(paged->getCurrentPage(), 2);
    EXPECT_FLOAT_EQ(paged->getPositionX(), -static_cast<float>(step));
}

TEST(LevelSelection, ATapFiresAndSnapsBackButADragNeverFiresAndASecondFingerIsRefused)
{
    GameHarness game;
    useDatabase(game, "db_bio.sqlite", std::make_pair(21, 0), 21);
    // Marks the game as played before, so that the tap at the end of this test leads to the level
    // and not to the instructions.
    engine::UserDefault::getInstance()->setBoolForKey("playedOnce", true);
    LevelSelectionScreen* screen = openLevels(game, "bio", 1);
    ASSERT_NE(screen, nullptr);
    auto* button = dynamic_cast<ScrollLayerButton*>(GameHarness::findByTag(503));
    ASSERT_NE(button, nullptr);
    const engine::Vec2 at = GameHarness::centreOf(button);

    // A drag of more than 15 points that starts on the button never fires it, even ending on it.
    game.headless().swipe(at, at + engine::Vec2(0, 40), 4);
    // The swipe before left the button; this one comes back and lifts the finger on it. Neither
    // may fire, although one begins and the other ends at the button's centre.
    game.headless().swipe(at + engine::Vec2(0, 40), at, 1);
    game.frames(2);
    EXPECT_EQ(GameHarness::runningScene(), screen);
    EXPECT_FALSE(button->isArmed());

    // A second finger on the held button is refused; the first one's tap still fires once.
    game.headless().touchBegan(1, at);
    game.frame();
    EXPECT_TRUE(button->isHeld());
    EXPECT_EQ(button->getOpacity(), ScrollLayerButton::kHeldOpacity);
    game.headless().touchBegan(2, at);
    game.frame();
    game.headless().touchEnded(2, at);
    game.frame();
    EXPECT_EQ(GameHarness::runningScene(), screen) << "the second finger fired nothing";
    // The first finger wobbles by 10 points: still a tap, and the layer snaps back to its page.
    game.headless().touchMoved(1, at + engine::Vec2(10, 0));
    // 10 points stay within the 15 that separate a tap from a drag, so the button is still armed
    // when the finger lifts.
    game.frame();
    game.headless().touchEnded(1, at + engine::Vec2(10, 0));
    game.frames(3);
    ASSERT_NE(GameHarness::running<GameScene>(), nullptr);
    // The button tagged 503 stands for level 3.
    EXPECT_EQ(Utility::getDefaultLevel(), 3);
}

TEST(LevelSelection, ACancelledTouchReleasesTheButtonWithoutFiring)
{
    GameHarness game;
    LevelSelectionScreen* screen = openLevels(game, "bio", 1);
    ASSERT_NE(screen, nullptr);
    auto* button = dynamic_cast<ScrollLayerButton*>(GameHarness::findByTag(502));
    ASSERT_NE(button, nullptr);
    const engine::Vec2 at = GameHarness::centreOf(button);
    game.headless().touchBegan(1, at);
    game.frame();
    game.headless().touchCancelled(1, at);
    game.frames(2);
    EXPECT_FALSE(button->isHeld());
    EXPECT_FALSE(button->isArmed());
    // Cancelling has to undo what holding did: the picture goes from kHeldOpacity back to full, or
    // the button would go on looking pressed.
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_EQ(GameHarness::runningScene(), screen);
    // A button left held would refuse this new finger, as it refuses a second one. The stored
    // playedOnce flag is not set here, and level 2 starts its game without it.
    EXPECT_TRUE(game.tapTag(502)) << "the next tap works";
    EXPECT_NE(GameHarness::running<GameScene>(), nullptr);
}

TEST(LevelSelection, TheFirstEverChoiceOfLevelOneShowsTheInstructionsAndLaterOnesPlay)
{
    GameHarness game;
    ASSERT_NE(openLevels(game, "psych", 1), nullptr);
    ASSERT_TRUE(game.tapTag(501));
    auto* instructions = GameHarness::running<Instructions>();
    ASSERT_NE(instructions, nullptr);
    EXPECT_EQ(instructions->getMode(), 2);
    // The flag is stored by the tap itself, before the player has gone through the instructions.
    // The default passed is false, so a true can come from the store alone.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("playedOnce", false));
    // One flag serves the whole game: having seen the instructions in psychology also lets level 1
    // of the other two subjects start at once.
    for (const char* subject : {"psych", "bio", "physical"}) {
        ASSERT_NE(openLevels(game, subject, 1), nullptr) << subject;
        ASSERT_TRUE(game.tapTag(501)) << subject;
        EXPECT_NE(GameHarness::running<GameScene>(), nullptr) << subject << ": level 1 plays from now on";
        EXPECT_EQ(Utility::getDefaultLevel(), 1);
    }
}

TEST(LevelSelection, AClearedLevelShowsItsGreenPictureInEverySubject)
{
    GameHarness game;
    // The flag carries a level number but no subject, so level 2 counts as cleared in biology and
    // psychology alike.
    Utility::setLevelClearState(true, 2);
    // The cache hands out one texture object per picture, so the checks below can compare pointers
    // to tell which picture a button shows.
    engine::Texture2D* green = engine::TextureCache::getInstance()->addImage("levelGreen.png");
    engine::Texture2D* plain = engine::TextureCache::getInstance()->addImage("level.png");
    ASSERT_NE(green, nullptr);
    for (const char* subject : {"bio", "psych"}) {
        LevelSelectionScreen* screen = openLevels(game, subject, 1);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(GameHarness::findByTag(502))->getTexture(), green) << subject;
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(GameHarness::findByTag(501))->getTexture(), plain) << subject;
    }
}

TEST(LevelSelection, EachScreenLeadsBackByItsSubject)
{
    struct Case {
        const char* what;
        const char* screen;
        const char* subject;
        int tag;
        const char* expected;
    };
    const Case cases[] = {
        {"biology's levels", "LevelSelectionScreen", "bio", LevelSelectionScreen::kBackTag, "SelvaneSelectionScreen"},
        {"psychology's levels", "LevelSelectionScreen", "psych", LevelSelectionScreen::kBackTag, "SubjectSelectionScreen"},
        {"the physical sciences' levels", "LevelSelectionScreen", "physical", LevelSelectionScreen::kBackTag,
         "SubjectSelectionScreen"},
        {"the level groups", "SubjectSelectionScreen", "psych", SubjectSelectionScreen::kBack, "SelvaneSelectionScreen"},
    };
    for (const Case& c : cases) {
        GameHarness game;
        ScreenRequest request;
        request.name = c.screen;
        request.subject = c.subject;
        std::string error;
        ASSERT_TRUE(AppEntry::startScreen(request, error)) << error;
        game.frames(2);
        ASSERT_TRUE(game.tapTag(c.tag)) << c.what;
        // Both screens are looked up and compared with the expected name, so a case fails if the
        // wrong one is running as well as if neither is.
        const bool selvane = GameHarness::running<SelvaneSelectionScreen>() != nullptr;
        const bool subject = GameHarness::running<SubjectSelectionScreen>() != nullptr;
        EXPECT_EQ(selvane, std::string(c.expected) == "SelvaneSelectionScreen") << c.what;
        EXPECT_EQ(subject, std::string(c.expected) == "SubjectSelectionScreen") << c.what;
    }
}

TEST(LevelSelection, TheBackKeyFadesBackByTheSubject)
{
    for (const bool biology : {false, true}) {
        GameHarness game;
        ASSERT_NE(openLevels(game, biology ? "bio" : "physical", 1), nullptr);
        game.headless().backKey();
        // Two frames in, the running scene is the transition; the target screen runs once the fade
        // has ended, after the 30 frames below. The back button of the test above differs: its
        // target is already running when tapTag returns.
        game.frames(2);
        EXPECT_NE(dynamic_cast<engine::TransitionScene*>(GameHarness::runningScene()), nullptr) << "a fade runs";
        game.frames(30);
        if (biology) {
            EXPECT_NE(GameHarness::running<SelvaneSelectionScreen>(), nullptr);
        } else {
            EXPECT_NE(GameHarness::running<SubjectSelectionScreen>(), nullptr);
        }
    }
}

TEST(LevelSelection, TheSubjectScreensSetTheSubjectAndBiologyGoesStraightToItsLevels)
{
    struct Case {
        int tag;
        int code;
        const char* database;
        // Whether the choice of a level group comes next. Biology skips it and opens its levels
        // directly, so the two checks at the end expect exactly one of the two screens.
        bool groupScreen;
    };
    const Case cases[] = {
        {SelvaneSelectionScreen::kBiology, 2, "db_bio.sqlite", false},
        {SelvaneSelectionScreen::kPhysical, 3, "db_physical.sqlite", true},
        {SelvaneSelectionScreen::kPsychology, 1, "db_psych.sqlite", true},
    };
    for (const Case& c : cases) {
        GameHarness game;
        ScreenRequest request;
        request.name = "SelvaneSelectionScreen";
        std::string error;
        ASSERT_TRUE(AppEntry::startScreen(request, error)) << error;
        game.frames(2);
        ASSERT_TRUE(game.tapTag(c.tag)) << c.database;
        EXPECT_EQ(Utility::currentGameType, c.code);
        EXPECT_EQ(Utility::dbName, c.database);
        EXPECT_EQ(GameHarness::running<SubjectSelectionScreen>() != nullptr, c.groupScreen) << c.database;
        EXPECT_EQ(GameHarness::running<LevelSelectionScreen>() != nullptr, !c.groupScreen) << c.database;
    }
}

TEST(LevelSelection, TheGroupScreenReachedWithBiologyShowsPhysicsAndChemistryAndOpensBiologysGroups)
{
    GameHarness game;
    engine::Texture2D* physics = engine::TextureCache::getInstance()->addImage("physicsBtn.png");
    // The tap leaves the group screen, so it has to be started afresh for the second button.
    for (const int tag : {SubjectSelectionScreen::kUpperGroup, SubjectSelectionScreen::kLowerGroup}) {
        ScreenRequest request;
        request.name = "SubjectSelectionScreen";
        request.subject = "bio";
        std::string error;
        ASSERT_TRUE(AppEntry::startScreen(request, error)) << error;
        game.frames(2);
        engine::Node* upper = GameHarness::findByTag(SubjectSelectionScreen::kUpperGroup);
        ASSERT_NE(upper, nullptr);
        bool showsPhysics = false;
        for (engine::Node* image : upper->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(image);
            // The button's picture is a child sprite, and the button may have several children, so
            // it is enough that one of them carries the physics texture.
            showsPhysics = showsPhysics || (sprite != nullptr && sprite->getTexture() == physics);
        }
        EXPECT_TRUE(showsPhysics);
        ASSERT_TRUE(game.tapTag(tag));
        ASSERT_NE(GameHarness::running<LevelSelectionScreen>(), nullptr);
        // The variable theCurrentSubject holds the group picked here, 1 for the upper button and 2
        // for the lower. The subject itself shows in dbName, which stays biology's whatever the
        // pictures say.
        EXPECT_EQ(Utility::theCurrentSubject, tag == SubjectSelectionScreen::kUpperGroup ? 1 : 2);
        EXPECT_EQ(Utility::dbName, "db_bio.sqlite");
    }
}

TEST(LevelSelection, DamagedDatabasesGiveAnEmptyOrShortenedPageAndOneLine)
{
    struct Case {
        const char* what;
        std::optional<std::pair<int, int>> info;
        int tables;
        std::size_t buttons;
        const char* logged;
        /// Said when the subject is chosen (the package is found damaged then and not queried again).
        bool onChoosing;
    };
    // In the last case the counts promise 12 + 4 = 16 levels but there are 9 tables. Group 1
    // should show 12 buttons and stops at 9, with one warning that names the range found.
    const Case cases[] = {
        {"no levelinfo table", std::nullopt, 3, 0,
         "db_psych.sqlite: the packaged database has no readable level structure", true},
        {"zero levels", std::make_pair(0, 0), 0, 0, nullptr, false},
        {"counts larger than its tables", std::make_pair(12, 4), 9, 9, "holds level_1 to level_9 only", false},
    };
    for (const Case& c : cases) {
        GameHarness game;
        // Has to be in place before selectSubject, which opens the subject's database and is where
        // a missing levelinfo table is noticed.
        useDatabase(game, "db_psych.sqlite", c.info, c.tables);
        engine::LogCapture choosing;
        ASSERT_TRUE(selectSubject("psych"));
        engine::LogCapture log; // what building the screen says, once
        // The scene is replaced directly instead of through AppEntry::startScreen, which would
        // choose the subject again and mix the lines of the two steps that the two captures keep
        // apart.
        engine::Director::getInstance()->replaceScene(LevelSelectionScreen::create(1));
        game.frames(3);
        auto* screen = GameHarness::running<LevelSelectionScreen>();
        ASSERT_NE(screen, nullptr) << c.what;
        EXPECT_EQ(levelButtons(screen).size(), c.buttons) << c.what;
        if (c.logged != nullptr) {
            EXPECT_EQ((c.onChoosing ? choosing : log).countWarningsContaining(c.logged), 1u) << c.what;
        }
        if (c.onChoosing) {
            // Reading front() of the list is fine here: the message is put together when the
            // expectation fails, and then there is at least one warning.
            EXPECT_TRUE(log.warnings().empty()) << c.what << ": " << log.warnings().front();
        }
        // A swipe on an empty or short group pages nowhere and nothing breaks.
        game.headless().swipe(blankSpot(), blankSpot() - engine::Vec2(400, 0), 6);
        game.frames(10);
        EXPECT_EQ(GameHarness::runningScene(), screen) << c.what;
    }
}

TEST(LevelSelection, StoredFlagsOfTheWrongTypeReadAsUnsetWithOneLine)
{
    GameHarness game;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Both keys should hold truth values and get text instead. The readers fall back to false, so
    // level 2 shows the plain picture and level 1 leads to the instructions.
    store->setStringForKey("playedOnce", "yes");
    store->setStringForKey("NCLevelClear_2", "cleared");
    engine::LogCapture log;
    LevelSelectionScreen* screen = openLevels(game, "bio", 1);
    ASSERT_NE(screen, nullptr);
    engine::Texture2D* plain = engine::TextureCache::getInstance()->addImage("level.png");
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(GameHarness::findByTag(502))->getTexture(), plain);
    // Counted before the tap on level 1, so the line comes from building the page and showing the
    // buttons.
    EXPECT_EQ(log.countContaining("\"NCLevelClear_2\" does not hold a truth value"), 1u);
    ASSERT_TRUE(game.tapTag(501));
    EXPECT_NE(GameHarness::running<Instructions>(), nullptr) << "an unreadable flag counts as never played";
    EXPECT_EQ(log.countContaining("\"playedOnce\" does not hold a truth value"), 1u);
}

TEST(LevelSelection, TheSubjectDatabaseScreenLeadsBackToTheArmoryHub)
{
    GameHarness game;
    ScreenRequest request;
    request.name = "SelvaneSelectionScreen";
    std::string error;
    ASSERT_TRUE(AppEntry::startScreen(request, error)) << error;
    game.frames(2);
    ASSERT_TRUE(game.tapTag(SelvaneSelectionScreen::kBack));
    auto* hub = GameHarness::running<ArmorySelection>();
    ASSERT_NE(hub, nullptr);
    // The hub has more than one mode, so finding the right class is not enough; coming from the
    // subject screen it opens in mode 1.
    EXPECT_EQ(hub->getMode(), 1);
}
