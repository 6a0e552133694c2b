// The armory through real touches: the hub, the browser's three lists, the paged list's glide, snap and tap
// jump, choosing, the visit from a paused level, buying throws and damaged stored choices.
#include "ArmoryHelpers.h"

#include "armory/AdvanceScrollView.h"
#include "armory/ArmorySelection.h"
#include "armory/WeaponSelectionLayer.h"
#include "data/Utility.h"
#include "play/Character.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/PauseLayer.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/scene/ClippingRect.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>
#include <string>
#include <vector>

using namespace armorytest;

namespace {

/// One cell of the list on the 1024 x 768 profile, and where page k rests.
constexpr float kCell = 768.0f / 4.8f;
// Offsets are negative and grow towards the top of the list, which is 0. A cell is 160 points, so
// page 0 rests at -8 and page 3 at -488: each page stops a twentieth of a cell, 8 points, below a
// whole number of cells.
float restOf(int page) { return -page * kCell - kCell / 20; }

/// Frames from now until the predicate holds (at most `budget`), or -1.
template <typename Predicate>
int framesUntil(GameHarness& game, Predicate predicate, int budget = 120)
{
    // The predicate is tested before each frame, so a condition that already holds gives 0, and
    // the result is the number of frames run until it held. With the default budget a condition
    // that first holds after 120 frames is still found.
    for (int n = 0; n <= budget; ++n) {
        if (predicate()) return n;
        game.frame();
    }
    return -1;
}

} // namespace

// Each row gets a harness of its own with nothing chosen beforehand, so the list has to fall back
// to its default page. Offset, name, stand picture and tint are checked together because one could
// show another page while the rest are right. Gender is set before opening, as the masks' stand
// picture depends on it.
TEST(Armory, AFirstVisitInAFreshProcessOpensEachListOnItsDefaultPage)
{
    struct Row {
        int mode;
        int gender;
        int page;
        const char* name;
        const char* stand;
    };
    const Row rows[] = {
        {1, 1, 10, "Knife", "12.png"},
        {2, 1, 9, "NO MASK", "mask_11.png"},
        {2, 2, 9, "NO MASK", "mask_10.png"},
        {3, 1, 3, "Throwing Forcep", "10.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("mode " + std::to_string(row.mode) + ", gender " + std::to_string(row.gender));
        GameHarness game;
        Utility::setChar(row.gender);
        WeaponSelectionLayer* browser = openBrowser(game, row.mode);
        ASSERT_NE(browser, nullptr);
        EXPECT_FLOAT_EQ(browser->getScrollView()->getContentOffset().y, restOf(row.page));
        EXPECT_EQ(browser->getNameLabel()->getString(), row.name);
        EXPECT_EQ(browser->getStandFrameName(), row.stand);
        EXPECT_TRUE(showsFrame(browser->getStandImage(), row.stand));
        EXPECT_EQ(tintedPage(browser), row.page) << "the current page's item alone is tinted black";
        if (row.mode == 1) {
            EXPECT_EQ(browser->getChosenWeapon(), 20) << "page 10 shows weapon 20 with image 12 and stores 20";
        }
    }
}

// The page survives the trip through the hub in Utility::currentMask, which is updated as the list
// settles, and not in the stored face, which stays 0 until a mask is chosen.
TEST(Armory, LeavingTheMasksOnMaskFiveAndComingBackOpensOnMaskFive)
{
    GameHarness game;
    ArmorySelection* hub = openHub(game, 1);
    ASSERT_NE(hub, nullptr);
    tap(game, centreOf(findItem(hub, ArmorySelection::kMasks)));
    auto* browser = running<WeaponSelectionLayer>();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->getMode(), 2);
    // From page 9 up to page 4: the finger pushes the list five cells up and holds still before letting go.
    drag(game, engine::Vec2(256, 120), 5 * kCell);
    // The drag adds 800 points to the rest of page 9, -1448, and so ends at -648, the rest of page
    // 4, which is mask 5. It goes in five strokes of one cell, with 30 frames after each for the
    // list to settle.
    game.frames(30);
    EXPECT_EQ(Utility::currentMask, 5);
    EXPECT_EQ(browser->getNameLabel()->getString(), "MYSTERIOUS NOH MASK");
    tap(game, centreOf(findItem(browser, WeaponSelectionLayer::kBack)));
    hub = running<ArmorySelection>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->getMode(), 1);
    tap(game, centreOf(findItem(hub, ArmorySelection::kMasks)));
    browser = running<WeaponSelectionLayer>();
    ASSERT_NE(browser, nullptr);
    EXPECT_FLOAT_EQ(browser->getScrollView()->getContentOffset().y, restOf(4));
    EXPECT_EQ(browser->getStandFrameName(), "mask_5.png");
    EXPECT_EQ(Utility::getCharFace(), 0) << "back stores nothing";
}

// The finger brings the list to a chosen offset and holds still, so that the release has no speed
// and the snap alone decides the page. The rows lie on both sides of the border at half a cell:
// 6.45 and 6.55 are 8 points above and below it. The snap is then timed in frames, at 60 to the
// second.
TEST(Armory, AReleaseBetweenPagesFollowsTheHalfCellRuleInAFifteenthOfASecondAndAHalf)
{
    struct Row {
        float rest;       // the offset the drag leaves, in cells below the top
        int page;         // where the list settles
        const char* name; // and the in-hand weapon it shows
    };
    const Row rows[] = {
        {6.4f, 6, "Post Mortem Kama"},   // 0.4 of a cell past page 6: back to 6
        {6.6f, 7, "Sacred Surgical Axe"}, // 0.6 of a cell: on to page 7
        {6.55f, 7, "Sacred Surgical Axe"},
        {6.45f, 6, "Post Mortem Kama"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rest);
        GameHarness game;
        Utility::currentWeapon = 9; // page 8
        WeaponSelectionLayer* browser = openBrowser(game, 1);
        ASSERT_NE(browser, nullptr);
        AdvanceScrollView* list = browser->getScrollView();
        // The drag starts from page 8 at -1288. For a rest of 6.4 cells the target is -1024, so
        // the finger goes up 264 points; the 10 points that pass the threshold come on top and do
        // not move the list.
        const float distance = -row.rest * kCell - restOf(8);
        dragHoldAndKeepDown(game, engine::Vec2(256, 200), distance);
        ASSERT_NEAR(list->getContentOffset().y, -row.rest * kCell, 0.01f);
        release(game);
        // The name changes when the snap ends; the snap starts on the frame after the release.
        const int frames = framesUntil(game, [&] { return browser->getNameLabel()->getString() == row.name; });
        EXPECT_GE(frames, 9) << "0.15 s is nine frames";
        EXPECT_LE(frames, 10);
        EXPECT_FLOAT_EQ(list->getContentOffset().y, restOf(row.page));
        EXPECT_EQ(tintedPage(browser), row.page);
    }
}

// A tap on an item that is not current scrolls to it. The flag isJustClicked selects the longer
// snap and is cleared by it. Page 9 also shows that the numbers differ: it is weapon 10 on
// display, but its picture and its stored value are 11.
TEST(Armory, ATapOnAnItemGlidesItIntoPlaceInThreeTenthsOfASecondAndPageNineStoresEleven)
{
    GameHarness game;
    WeaponSelectionLayer* browser = openBrowser(game, 1);
    ASSERT_NE(browser, nullptr);
    AdvanceScrollView* list = browser->getScrollView();
    // Item 10 (page 9) sits one cell below the current one: its hit band starts at the cell's bottom.
    const engine::Vec2 item10(300, 0.1f * 768 + 10 * kCell + kCell / 2 + restOf(10) + 40);
    // The point works out at y = 188.8 with the list at page 10's rest of -1608. No frame runs
    // after the finger is lifted, so the count below takes in the frame that dispatches the
    // release.
    tap(game, item10, 0);
    const int frames = framesUntil(game, [&] { return browser->getNameLabel()->getString() == "Throwing Forcep"; });
    EXPECT_GE(frames, 17) << "0.3 s is eighteen frames";
    EXPECT_LE(frames, 19);
    EXPECT_FALSE(AdvanceScrollView::isJustClicked) << "the longer move used the tap up";
    EXPECT_FLOAT_EQ(list->getContentOffset().y, restOf(9));
    EXPECT_EQ(Utility::currentWeapon, 10);
    EXPECT_EQ(browser->getStandFrameName(), "11.png");
    EXPECT_EQ(browser->getChosenWeapon(), 11);
    tap(game, centreOf(findItem(browser, WeaponSelectionLayer::kChoose)));
    EXPECT_EQ(Utility::getWeaponTypeInHand(), 11);
    EXPECT_NE(running<ArmorySelection>(), nullptr);
}

// The flag set by a tap stays set when no item takes it up, and the next snap, here after an
// unrelated drag, uses it and runs for 0.3 seconds.
TEST(Armory, ATapThatHitsNoItemLeavesTheNextSnapAtThreeTenths)
{
    GameHarness game;
    Utility::currentWeapon = 9;
    WeaponSelectionLayer* browser = openBrowser(game, 1);
    ASSERT_NE(browser, nullptr);
    tap(game, engine::Vec2(40, 400), 1); // inside the view, left of every item's hit band
    EXPECT_TRUE(AdvanceScrollView::isJustClicked);
    // 0.4 of a cell up from page 8 is 0.65 of a cell past page 7: on to page 8 again, in 0.3 s.
    dragHoldAndKeepDown(game, engine::Vec2(256, 200), 0.4f * kCell);
    release(game);
    // The release comes at -1224 and page 8 rests at -1288, so the count cannot be 0; the snap has
    // to end on the exact value for the comparison to hold.
    const int rest = framesUntil(game, [&] { return browser->getScrollView()->getContentOffset().y == restOf(8); });
    EXPECT_GE(rest, 17) << "the snap takes 0.3 s, not 0.15 s";
    EXPECT_FALSE(AdvanceScrollView::isJustClicked);
}

// A flick carries the list beyond its upper end at 0, where it may go about as far as the inset
// before it returns. The peak is sampled frame by frame, because by the end of the 60 frames the
// list has already come back.
TEST(Armory, ADragAboveTheTopBouncesBackAndReportsPageZero)
{
    GameHarness game;
    Utility::currentThrowWeapon = 2; // page 1
    WeaponSelectionLayer* browser = openBrowser(game, 3);
    ASSERT_NE(browser, nullptr);
    AdvanceScrollView* list = browser->getScrollView();
    const float maxInset = list->getMaxInset().y;
    // The inset is a fifth of the height of the list's window: 0.82 * 768 = 629.76, and a fifth of
    // that is 125.95.
    EXPECT_NEAR(maxInset, 0.2f * 0.82f * 768, 0.01f);
    // Page 1 rests at -168 and the six moves add 240, which puts the list at 72 before any glide.
    flick(game, engine::Vec2(256, 150), 40.0f, 6); // the list goes past its top and keeps going
    float highest = list->getContentOffset().y;
    ASSERT_GT(highest, 0.0f);
    for (int i = 0; i < 60; ++i) {
        game.frame();
        highest = std::max(highest, list->getContentOffset().y);
    }
    EXPECT_LE(highest, maxInset + 40.0f) << "the glide stops at the bounce limit";
    EXPECT_GT(highest, maxInset) << "a fast flick reaches it";
    // Page 0 would rest at -8; after a bounce the list stays at 0 and still reports throw 1.
    EXPECT_FLOAT_EQ(list->getContentOffset().y, 0.0f) << "back to the top, not to a page's rest";
    EXPECT_EQ(Utility::currentThrowWeapon, 1);
    EXPECT_EQ(browser->getNameLabel()->getString(), "Scalpel Shurken");
}

// The second finger stops the drag, moves of the pair are ignored, and lifting the second runs the
// tap test while the first is still down.
TEST(Armory, TwoFingersNeverZoomAndLiftingOneRunsTheTapTest)
{
    GameHarness game;
    WeaponSelectionLayer* browser = openBrowser(game, 1);
    ASSERT_NE(browser, nullptr);
    AdvanceScrollView* list = browser->getScrollView();
    game.headless().touchBegan(1, engine::Vec2(100, 300));
    game.frame();
    game.headless().touchBegan(2, engine::Vec2(100, 500));
    game.frame();
    EXPECT_FALSE(list->isDragging()) << "a second finger ends the drag";
    // The fingers part from 200 to 400 points. If the pair zoomed, the scale would leave 1, and if
    // one of them dragged, the offset would move by up to 100.
    for (int i = 1; i <= 5; ++i) {
        game.headless().touchMoved(1, engine::Vec2(100, 300 - 20 * i));
        game.headless().touchMoved(2, engine::Vec2(100, 500 + 20 * i));
        game.frame();
    }
    EXPECT_FLOAT_EQ(list->getContainer()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, restOf(10)) << "a pinch neither zooms nor scrolls";
    game.headless().touchEnded(2, engine::Vec2(100, 600));
    game.frame();
    EXPECT_TRUE(AdvanceScrollView::isJustClicked) << "the lifted finger is tested as a tap";
    game.headless().touchEnded(1, engine::Vec2(100, 200));
    game.frame();
    EXPECT_EQ(list->getTouchCount(), 0u);
}

// Two lists that differ in page count go through the same steps on an open browser: the five-page
// list scrolls and reports nothing, and the eleven-page list shows that the steps do cause a
// report. The weapon to compare with is read after the opening, so a value set by the opening is
// not taken for a report.
TEST(Armory, AListWhosePageCountIsNotFourTenOrElevenNeverReports)
{
    for (int pages : {5, 11}) {
        SCOPED_TRACE(pages);
        GameHarness game;
        WeaponSelectionLayer* browser = openBrowser(game, 1);
        ASSERT_NE(browser, nullptr);
        const int before = Utility::currentWeapon;
        AdvanceScrollView* list = AdvanceScrollView::create(browser, pages);
        list->setCellSize(kCell);
        list->setViewSize(engine::Size(512, 0.82f * 768));
        list->setContentSize(engine::Size(512, kCell * (pages - 1)));
        list->setDirection(1);
        browser->addChild(list, 50);
        list->gotoPage(2);
        // The move goes from page 2 to the rest of page 3, -488; after 30 frames scrollingStopped
        // is called by hand to ask for the report. Page 3 is weapon 4.
        list->setContentOffset(engine::Vec2(0, restOf(3)), true);
        game.frames(30);
        list->scrollingStopped();
        game.frames(30);
        if (pages == 11) {
            EXPECT_EQ(Utility::currentWeapon, 4) << "the control: an eleven-page list reports";
        } else {
            EXPECT_EQ(Utility::currentWeapon, before) << "a five-page list scrolls but never reports";
            EXPECT_EQ(browser->getNameLabel()->getString(), "Knife");
            EXPECT_FLOAT_EQ(list->getContentOffset().y, restOf(3));
        }
        EXPECT_EQ(AdvanceScrollView::tagBaseFor(pages), pages == 11 ? 444 : 0);
    }
}

// The mode and the pause flag go together: mode 1 without the flag has the pulsing play-now
// button, mode 2 with the flag has none. The purchase flag and the three cards are checked in both
// modes.
TEST(Armory, TheHubByModeAndTheProfileFlag)
{
    struct Row {
        int mode;
        bool paused;
        bool playNow;
    };
    for (const Row& row : {Row{1, false, true}, Row{2, true, false}}) {
        SCOPED_TRACE(row.mode);
        GameHarness game;
        Utility::isPauseScreenOn = row.paused;
        ArmorySelection* hub = openHub(game, row.mode);
        ASSERT_NE(hub, nullptr);
        EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("all_masks_weapons_purchased"));
        engine::Node* playNow = findItem(hub, ArmorySelection::kPlayNow);
        EXPECT_EQ(playNow != nullptr, row.playNow);
        if (playNow) {
            // The pulse goes between 0.9 and 1.0, down in 0.2 s and up in 0.3 s: its lows are 30 frames apart.
            float low = 1.0f, high = 0.0f;
            std::vector<int> lows;
            float previous = playNow->getScale();
            // Starting as falling can note a false low if the button is growing at first. That is
            // why the distance is taken between the second and third lows and the first is left
            // out. The 120 frames hold four pulses of 12 + 18 = 30 frames, enough for three lows.
            bool falling = true;
            for (int frame = 0; frame < 120; ++frame) {
                game.frame();
                const float scale = playNow->getScale();
                low = std::min(low, scale);
                high = std::max(high, scale);
                if (falling && scale > previous) lows.push_back(frame);
                // An unchanged scale keeps the state, so a flat bottom of several frames still
                // gives one low.
                falling = scale < previous || (falling && scale == previous);
                previous = scale;
            }
            EXPECT_NEAR(low, 0.9f, 0.002f);
            EXPECT_NEAR(high, 1.0f, 0.002f);
            ASSERT_GE(lows.size(), 3u);
            EXPECT_EQ(lows[2] - lows[1], 30);
        }
        for (int tag : {601, 602, 603}) {
            auto* item = dynamic_cast<engine::MenuItemSprite*>(findItem(hub, tag));
            ASSERT_NE(item, nullptr) << tag;
            EXPECT_EQ(item->getSelectedImage()->getOpacity(), 200);
        }
        Utility::isPauseScreenOn = false;
    }
}

// The choice is followed the whole way from page to store to level. Page n gives item n + 1 here,
// so page 2 stores weapon 3 and mask 3 and page 0 stores throw 1, and a level started afterwards
// must dress the ninja from those values.
TEST(Armory, TheBrowserOwnsEveryItemAndChoosingStoresThroughTheProfileForALevelToShow)
{
    GameHarness game;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    struct Choice {
        int mode;
        int page;
    };
    for (const Choice& c : {Choice{1, 2}, Choice{2, 2}, Choice{3, 0}}) {
        WeaponSelectionLayer* browser = openBrowser(game, c.mode);
        ASSERT_NE(browser, nullptr);
        browser->getScrollView()->gotoPage(c.page);
        tap(game, centreOf(findItem(browser, WeaponSelectionLayer::kChoose)));
        ASSERT_NE(running<ArmorySelection>(), nullptr);
    }
    for (int n = 0; n <= 10; ++n) {
        EXPECT_TRUE(store->getBoolForKey("mask_no_" + std::to_string(n))) << n;
        EXPECT_TRUE(store->getBoolForKey("weapon_no_" + std::to_string(n))) << n;
    }
    EXPECT_EQ(Utility::getWeaponTypeInHand(), 3);
    EXPECT_EQ(Utility::getCharFace(), 3);
    EXPECT_EQ(Utility::getWeaponTypeThrow(), 1);

    ASSERT_TRUE(game.startLevel("bio", 1));
    game.frames(5);
    Character* ninja = game.layer()->getNinja();
    ASSERT_NE(ninja, nullptr);
    EXPECT_TRUE(showsFrame(ninja->getFaceSprite(), "face_3.png"));
    EXPECT_EQ(ninja->getWeaponFirstFrame(), "Rest/weaponMale_3_R_01.png");
    bool restFrame = false;
    // The rest animation may have moved on during the five frames, so whichever of the eleven
    // pictures is showing counts; the number is padded to two digits, as in weaponMale_3_R_07.png.
    for (int n = 1; n <= 11; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "Rest/weaponMale_3_R_%02d.png", n);
        restFrame = restFrame || showsFrame(ninja->getWeaponSprite(), name);
    }
    EXPECT_TRUE(restFrame) << "the weapon sprite shows a rest frame of weapon 3";
}

// The visit puts the armory over the paused level, so the level stays alive underneath: its
// question, its overlay and its layer pointer must be the same on return. The scene count tells
// the steps apart: 2 while in the armory, 1 back in the level.
TEST(Armory, FromAPausedLevelToTheMasksAndBackTheLevelGoesOnWithTheSameQuestionAndTheNewMask)
{
    GameHarness game;
    ASSERT_TRUE(game.startLevel("bio", 1));
    game.frames(30);
    GameLayer* layer = game.layer();
    ASSERT_NE(layer, nullptr);
    const int question = Utility::getTotalQuesLeft();
    const std::string text = questionText(layer);
    ASSERT_FALSE(text.empty());

    tap(game, centreOf(pauseButton(layer)));
    auto* overlay = static_cast<PauseLayer*>(layer->getChildByTag(Tags::kPauseOverlay));
    ASSERT_NE(overlay, nullptr);
    tap(game, centreOf(findItem(overlay, PauseLayer::kArmory)));
    auto* hub = running<ArmorySelection>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->getMode(), 2);
    EXPECT_EQ(hub->getTag(), PauseLayer::kArmoryHubTag);
    EXPECT_EQ(findItem(hub, ArmorySelection::kPlayNow), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);

    tap(game, centreOf(findItem(hub, ArmorySelection::kMasks)));
    auto* browser = running<WeaponSelectionLayer>();
    ASSERT_NE(browser, nullptr);
    browser->getScrollView()->gotoPage(2);
    tap(game, centreOf(findItem(browser, WeaponSelectionLayer::kChoose)));
    hub = running<ArmorySelection>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->getMode(), 2) << "choosing while paused returns to the hub over the level";
    // Still two scenes: the browser took the hub's place and the hub the browser's, instead of
    // piling up over the level.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);

    tap(game, centreOf(findItem(hub, ArmorySelection::kBack)));
    ASSERT_NE(running<GameScene>(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
    EXPECT_EQ(game.layer(), layer) << "the same level, not a new one";
    ASSERT_NE(layer->getChildByTag(Tags::kPauseOverlay), nullptr) << "its overlay is still open";
    EXPECT_TRUE(Utility::isPauseScreenOn);

    overlay = static_cast<PauseLayer*>(layer->getChildByTag(Tags::kPauseOverlay));
    tap(game, centreOf(findItem(overlay, PauseLayer::kPlay)));
    EXPECT_FALSE(Utility::isPauseScreenOn);
    EXPECT_EQ(Utility::getTotalQuesLeft(), question);
    EXPECT_EQ(questionText(layer), text);
    EXPECT_TRUE(showsFrame(layer->getNinja()->getFaceSprite(), "face_3.png"));
}

// The key leads from browser to hub with a fade in both modes. From the hub it differs: over a
// paused level it pops at once, so two frames are enough, while from the front end it fades again.
// A fade of 0.5 seconds is 30 frames, and 45 leave room for it to finish before the running scene
// is asked for.
TEST(Armory, TheBackKeyFollowsTheModes)
{
    {
        // Mode 2 over a paused level: the key pops back to it.
        GameHarness game;
        ASSERT_TRUE(game.startLevel("bio", 1));
        game.frames(30);
        tap(game, centreOf(pauseButton(game.layer())));
        auto* overlay = static_cast<PauseLayer*>(game.layer()->getChildByTag(Tags::kPauseOverlay));
        tap(game, centreOf(findItem(overlay, PauseLayer::kArmory)));
        tap(game, centreOf(findItem(running<ArmorySelection>(), ArmorySelection::kThrowWeapons)));
        ASSERT_NE(running<WeaponSelectionLayer>(), nullptr);
        game.headless().backKey();
        game.frames(45); // the 0.5 s fade
        auto* hub = running<ArmorySelection>();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->getMode(), 2);
        game.headless().backKey();
        game.frames(2);
        EXPECT_NE(running<GameScene>(), nullptr);
        EXPECT_TRUE(Utility::isPauseScreenOn);
    }
    {
        // Mode 1: the browser's key fades to the hub, the hub's to the screen before it.
        GameHarness game;
        openBrowser(game, 2);
        game.headless().backKey();
        game.frames(45);
        auto* hub = running<ArmorySelection>();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->getMode(), 1);
        game.headless().backKey();
        game.frames(45);
        EXPECT_EQ(running<ArmorySelection>(), nullptr);
        EXPECT_EQ(running<WeaponSelectionLayer>(), nullptr);
    }
}

// setThrowWeaponCount takes the count first and the kind second: none are held of kind 2, seven of
// kind 3. Both are numbers, so swapped arguments would compile unnoticed.
TEST(Armory, TheThrowCountShowsWhatIsHeldIncludingNone)
{
    GameHarness game;
    Utility::setThrowWeaponCount(0, 2);
    Utility::setThrowWeaponCount(7, 3);
    Utility::currentThrowWeapon = 2;
    WeaponSelectionLayer* browser = openBrowser(game, 3);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->getCountLabel()->getString(), "You Have : 0");
    // Page 2 is kind 3. No frame runs before the label is read, so gotoPage itself must refresh
    // it.
    browser->getScrollView()->gotoPage(2);
    EXPECT_EQ(browser->getCountLabel()->getString(), "You Have : 7");
    EXPECT_EQ(browser->getStandImage()->getAnchorPoint(), engine::Vec2(0.5f, 0.7f)) << "the mallet stands higher";
}

// Two purchases take the purse from 400 to 200 to 0; at 0 the button is disabled and a third tap
// adds no throw. The second half goes just under the price, with 199 coins, through the button and
// then through Utility::buyThrowWeapon directly.
TEST(Armory, TwoHundredCoinsBuyOneThrowAndAPurseOfOneNinetyNineBuysNothing)
{
    GameHarness game;
    Utility::setCoinCount(400);
    Utility::setThrowWeaponCount(1, 1);
    Utility::currentThrowWeapon = 1;
    WeaponSelectionLayer* browser = openBrowser(game, 3);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->getPurseLabel()->getString(), "400");
    EXPECT_TRUE(browser->getBuyItem()->isEnabled());
    tap(game, centreOf(browser->getBuyItem()));
    EXPECT_EQ(Utility::getCoinCount(), 200);
    EXPECT_EQ(Utility::getThrowWeaponCount(1), 2);
    EXPECT_EQ(browser->getCountLabel()->getString(), "You Have : 2");
    EXPECT_EQ(browser->getPurseLabel()->getString(), "200");
    tap(game, centreOf(browser->getBuyItem()));
    EXPECT_EQ(Utility::getCoinCount(), 0);
    EXPECT_EQ(Utility::getThrowWeaponCount(1), 3);
    EXPECT_FALSE(browser->getBuyItem()->isEnabled()) << "dimmed once the purse is short";
    tap(game, centreOf(browser->getBuyItem()));
    EXPECT_EQ(Utility::getThrowWeaponCount(1), 3);

    // The purse changes behind the open browser, so the test leaves for the hub and opens a new
    // browser, which shows 199. Going to page 3 first makes that one open on kind 4.
    Utility::setCoinCount(199);
    browser->getScrollView()->gotoPage(3);
    tap(game, centreOf(findItem(browser, WeaponSelectionLayer::kBack)));
    tap(game, centreOf(findItem(running<ArmorySelection>(), ArmorySelection::kThrowWeapons)));
    browser = running<WeaponSelectionLayer>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->getPurseLabel()->getString(), "199");
    EXPECT_FALSE(browser->getBuyItem()->isEnabled());
    const int before = Utility::getThrowWeaponCount(4);
    tap(game, centreOf(browser->getBuyItem()));
    EXPECT_EQ(Utility::getCoinCount(), 199);
    EXPECT_EQ(Utility::getThrowWeaponCount(4), before);
    EXPECT_FALSE(Utility::buyThrowWeapon(4));
    // With 1000 coins the purse is no longer a reason to refuse, so the refusal comes from the
    // kind alone: the valid kinds are 1 to 4.
    Utility::setCoinCount(1000);
    EXPECT_FALSE(Utility::buyThrowWeapon(5)) << "no such kind";
    EXPECT_EQ(Utility::getCoinCount(), 1000);
}

// Each row damages one stored choice and follows it from the browser into a level. The log capture
// starts before the browser opens and stays on through the pause, because the complaint must come
// once in all and not once for each screen that needs the choice.
TEST(Armory, ADamagedStoredChoiceOpensAValidPageAndPlayUsesAValidLookWithOneLogLine)
{
    struct Row {
        const char* key;
        int mode;
        const char* text; // stored as text when set, else the number
        double number;
        bool real;
    };
    // The rows cover numbers too high and too low, texts, and a number with a fraction. The text
    // "4" would be a valid throw as a number and is damaged all the same, because of its type.
    const Row rows[] = {
        {"weaponTypeInHand", 1, nullptr, 99, false}, {"weaponTypeInHand", 1, nullptr, -1, false},
        {"weaponTypeInHand", 1, "Knife", 0, false},  {"charFaceTypeKey", 2, nullptr, 99, false},
        {"charFaceTypeKey", 2, nullptr, -1, false},  {"charFaceTypeKey", 2, nullptr, 2.5, true},
        {"weaponTypeThrow", 3, nullptr, 99, false},  {"weaponTypeThrow", 3, "4", 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " = " + (row.text ? row.text : std::to_string(row.number)));
        GameHarness game;
        engine::UserDefault* store = engine::UserDefault::getInstance();
        if (row.text) {
            store->setStringForKey(row.key, row.text);
        } else if (row.real) {
            store->setDoubleForKey(row.key, row.number);
        } else {
            store->setIntegerForKey(row.key, static_cast<int>(row.number));
        }
        engine::LogCapture log;
        WeaponSelectionLayer* browser = openBrowser(game, row.mode);
        ASSERT_NE(browser, nullptr);
        const float y = browser->getScrollView()->getContentOffset().y;
        const int pages = browser->getScrollView()->getPageCount();
        EXPECT_GE(y, restOf(pages - 1));
        EXPECT_LE(y, restOf(0));
        EXPECT_FALSE(browser->getNameLabel()->getString().empty());

        ASSERT_TRUE(game.startLevel("bio", 1));
        game.frames(5);
        Character* ninja = game.layer()->getNinja();
        ASSERT_NE(ninja, nullptr);
        EXPECT_EQ(log.countContaining(row.key), 1u);
        EXPECT_EQ(log.countContaining("not found"), 0u) << "every picture of the look exists";
        const int weapon = Utility::getWeaponTypeInHand();
        // 20 is valid beside 1 to 11: it is what the knife's page stores. Weapon, face and throw
        // are checked in every row, whichever of them was damaged.
        EXPECT_TRUE((weapon >= 1 && weapon <= 11) || weapon == 20) << weapon;
        const int face = Utility::getCharFace();
        EXPECT_TRUE(face >= 1 && face <= 11) << face;
        const int thrown = Utility::getWeaponTypeThrow();
        EXPECT_TRUE(thrown >= 1 && thrown <= 4) << thrown;
        // Pausing and resuming builds the ninja again without another line.
        tap(game, centreOf(pauseButton(game.layer())));
        auto* overlay = static_cast<PauseLayer*>(game.layer()->getChildByTag(Tags::kPauseOverlay));
        tap(game, centreOf(findItem(overlay, PauseLayer::kPlay)));
        EXPECT_EQ(log.countContaining(row.key), 1u);
    }
}

// The display values in Utility are damaged here, not the stored choices. They count from 1, so 0
// is already out of range, and each list goes back to its first-visit page: 10 for weapons, 9 for
// masks, 3 for throws.
TEST(Armory, AnItemOnDisplayOutOfRangeOpensTheFirstVisitPageWithOneLogLine)
{
    struct Row {
        int mode;
        int* current;
        int value;
        int page;
    };
    for (const Row& row : {Row{1, &Utility::currentWeapon, 99, 10}, Row{1, &Utility::currentWeapon, 0, 10},
                           Row{3, &Utility::currentThrowWeapon, -1, 3}, Row{2, &Utility::currentMask, 0, 9}}) {
        SCOPED_TRACE(row.value);
        GameHarness game;
        *row.current = row.value;
        engine::LogCapture log;
        WeaponSelectionLayer* browser = openBrowser(game, row.mode);
        ASSERT_NE(browser, nullptr);
        EXPECT_FLOAT_EQ(browser->getScrollView()->getContentOffset().y, restOf(row.page));
        EXPECT_EQ(log.countContaining("has no page"), 1u);
    }
}

// The browser runs on a tree of links to the content that lacks one mask sheet. It still has to
// name, report and store a mask of that sheet as usual, with a single warning for the whole visit.
TEST(Armory, AMissingMaskSheetLogsOneLineAndTheBrowserStillWorks)
{
    GameHarness game;
    const std::string assets = assetsWithout(game.headless().dataDirectory() + "/assets", "Masks2.");
    useAssets(assets);
    engine::SpriteFrameCache::reset(); // frames of an earlier test in this process must not stand in
    // These two lookups guard the setup: the sheet is really gone, and the filter "Masks2." did
    // not take its neighbour along.
    ASSERT_EQ(engine::FileUtils::getInstance()->fullPathForFilename("Masks2.plist"), "");
    ASSERT_NE(engine::FileUtils::getInstance()->fullPathForFilename("Masks3.plist"), "");
    engine::LogCapture log;
    WeaponSelectionLayer* browser = openBrowser(game, 2);
    ASSERT_NE(browser, nullptr);
    browser->getScrollView()->gotoPage(4); // mask 5, one of the missing sheet's
    game.frames(30);
    EXPECT_EQ(Utility::currentMask, 5);
    EXPECT_EQ(browser->getNameLabel()->getString(), "MYSTERIOUS NOH MASK");
    const std::vector<std::string> warnings = log.warnings();
    EXPECT_EQ(warnings.size(), 1u) << (warnings.empty() ? "" : warnings[0]);
    EXPECT_EQ(log.countWarningsContaining("Masks2"), 1u);
    tap(game, centreOf(findItem(browser, WeaponSelectionLayer::kChoose)));
    EXPECT_EQ(Utility::getCharFace(), 5);
}

// The threshold is a length on the glass, so the same movement in design points drags on one
// screen and taps on another. Window, design size and dpi are set before the browser opens, so
// that its layout and the threshold both follow from them.
TEST(Armory, TheDragThresholdIsAFractionOfAnInchOnTheScreenAsTheHostKnowsIt)
{
    struct Row {
        float dpi;
        int frameWidth, frameHeight; // the window; the design stays 1024 x 768
        float move;                  // design points
        bool drag;
    };
    // 0.04375 inch: 7 pixels at 160 dpi, 14 at 320; a window of twice the design size doubles the pixels.
    const Row rows[] = {
        {160, 1024, 768, 8, true}, {160, 1024, 768, 6, false}, {320, 1024, 768, 12, false},
        {320, 1024, 768, 15, true}, {160, 2048, 1536, 4, true}, {160, 2048, 1536, 3, false},
    };
    // In the doubled window 4 design points are 8 pixels, past the 7 of 160 dpi, and 3 are 6,
    // short of it.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.dpi) + " dpi, " + std::to_string(row.frameWidth) + " wide, move " +
                     std::to_string(row.move));
        GameHarness::Options options;
        GameHarness game(options);
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(static_cast<float>(row.frameWidth), static_cast<float>(row.frameHeight));
        director->setDesignResolutionSize(1024, 768);
        director->setScreenDpi(row.dpi);
        Utility::currentWeapon = 9;
        WeaponSelectionLayer* browser = openBrowser(game, 1);
        ASSERT_NE(browser, nullptr);
        AdvanceScrollView* list = browser->getScrollView();
        game.headless().touchBegan(4, engine::Vec2(100, 300));
        game.frame();
        game.headless().touchMoved(4, engine::Vec2(100, 300 + row.move));
        game.frame();
        EXPECT_EQ(list->isTouchMoved(), row.drag);
        game.headless().touchEnded(4, engine::Vec2(100, 300 + row.move));
        game.frame();
        EXPECT_EQ(AdvanceScrollView::isJustClicked, !row.drag) << "a finger that stays under the threshold taps";
        EXPECT_FLOAT_EQ(list->getContentOffset().y, restOf(8)) << "the first accepted move does not jump";
    }
}

// The stand jumps in a loop, 10 points high for weapons and throws, 5 for masks. The test measures
// the top first and then the lowest point of two more jumps, to show that the stand neither drifts
// nor stops. The tolerances allow for jumps being seen at whole frames and not at their exact
// turn.
TEST(Armory, TheStandBobsForEverInPlaceByMode)
{
    for (const auto& [mode, height] : {std::pair{1, 10.0f}, std::pair{2, 5.0f}, std::pair{3, 10.0f}}) {
        SCOPED_TRACE(mode);
        GameHarness game;
        WeaponSelectionLayer* browser = openBrowser(game, mode);
        ASSERT_NE(browser, nullptr);
        engine::Sprite* stand = browser->getStandImage();
        ASSERT_NE(stand->getActionByTag(WeaponSelectionLayer::kBobActionTag), nullptr);
        const float rest = 0.25f * 768; // where the stand stands; it is mid-jump already
        float top = rest;
        for (int i = 0; i < 48; ++i) { // 0.8 s
            game.frame();
            top = std::max(top, stand->getPositionY());
        }
        EXPECT_NEAR(top - rest, height, 0.3f);
        float low = top;
        for (int i = 0; i < 96; ++i) { // two more jumps: it keeps coming back to the same place
            game.frame();
            low = std::min(low, stand->getPositionY());
        }
        EXPECT_NEAR(low, rest, 0.5f);
        EXPECT_NE(stand->getActionByTag(WeaponSelectionLayer::kBobActionTag), nullptr);
    }
}

// The same list is drawn inside an outer clip of 300 by 300 and then alone, and single pixels tell
// which clips were in force. Within the outer clip the list shows where both windows overlap, 100
// to 300 on each axis; alone it shows from 100 to 500.
TEST(Armory, TheListClipsToItsWindowWithinAClipAlreadyActiveAndPutsThatClipBack)
{
    GameHarness::Options options;
    options.draw = true;
    GameHarness game(options);
    for (bool nested : {true, false}) {
        SCOPED_TRACE(nested ? "inside a clip" : "alone");
        engine::Scene* scene = engine::Scene::create();
        engine::Node* parent = nested ? static_cast<engine::Node*>(engine::ClippingRect::create(engine::Size(300, 300)))
                                      : engine::Node::create();
        scene->addChild(parent);
        AdvanceScrollView* list = AdvanceScrollView::create(nullptr, 3);
        list->setViewSize(engine::Size(400, 400));
        list->setPosition(100, 100);
        // Content reaching past the list's window on every side.
        engine::LayerColor* content = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 1000, 1000);
        list->addChild(content);
        // On the screen the content runs from -100 to 900 on both axes, so without a clip the red
        // would reach all the probes below, and a probe without red proves that a clip cut it.
        content->setPosition(-200, -200);
        parent->addChild(list);
        // Drawn after the list: only the outer clip (if any) applies to it.
        engine::LayerColor* after = engine::LayerColor::create(engine::Color4B(0, 255, 0, 255), 60, 60);
        after->setPosition(20, 20);
        parent->addChild(after);
        engine::Director::getInstance()->replaceScene(scene);
        game.frames(2);
        const engine::Image image = game.screenshot();
        auto at = [&](int x, int y) { return image.getPixel(x, image.getHeight() - 1 - y); };
        EXPECT_EQ(at(150, 150).r, 255) << "inside both";
        EXPECT_EQ(at(90, 150).r, 0) << "left of the list's window";
        EXPECT_EQ(at(350, 350).r, nested ? 0 : 255) << "outside the outer clip";
        EXPECT_EQ(at(450, 450).r, 255 * !nested) << "inside the list's window only";
        EXPECT_EQ(at(510, 510).r, 0) << "beyond the list's window";
        // The green layer at 20 to 80 lies outside the list's window, so a clip left behind by the
        // list would hide it.
        EXPECT_EQ(at(50, 50).g, 255) << "the clip before the list is back";
    }
}
