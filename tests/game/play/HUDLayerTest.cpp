// The head-up display: the throw column built from the four counts, the score bar beside it, the pause button
// on the question bar, the numbers the game layer writes, and what the buttons do.
#include "StagedLevel.h"

#include "play/GameLayer.h"
#include "play/HUDLayer.h"
#include "play/Weapon.h"

#include "engine/director/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using game_test::StagedLevel;

// Checks the head-up display of a staged play scene: which throw buttons are stacked and where,
// what the labels print, and what a press changes. Each test stages its own level, then rebuilds
// the throw column, writes numbers or calls the display's callback, and reads the outcome from the
// scene nodes, the counts stored in Utility and the static values of GameLayer and Weapon. The
// fixture stocks five of each throw kind, so a test that needs other counts stores them itself or
// rebuilds the column. Tests that expect a launch first run the level until the plates are in
// place.
class HUDLayerTest : public StagedLevel {
protected:
    /// The items of the throw column, top to bottom.
    static std::vector<engine::Node*> columnItems(GameLayer* layer)
    {
        engine::Node* column = layer->getChildByTag(Tags::kThrowColumn);
        // A failed expectation does not leave the function, so the null check below is what keeps
        // a missing column from being dereferenced; the caller then gets an empty list.
        EXPECT_NE(column, nullptr);
        if (!column) {
            return {};
        }
        std::vector<engine::Node*> items(column->getChildren().begin(), column->getChildren().end());
        // A larger y is higher on the screen, so descending y gives top to bottom: heights 40, 200
        // and 120 come out as 200, 120, 40. The child order of the column therefore plays no part
        // in the checks.
        std::sort(items.begin(), items.end(),
                  [](engine::Node* a, engine::Node* b) { return a->getPositionY() > b->getPositionY(); });
        return items;
    }

    static std::vector<int> tagsOf(const std::vector<engine::Node*>& nodes)
    {
        std::vector<int> tags;
        for (engine::Node* node : nodes) {
            tags.push_back(node->getTag());
        }
        return tags;
    }
};

TEST_F(HUDLayerTest, ColumnShowsTheKindsWithCountsAboveZeroStackedFromTheBottomRightCorner)
{
    struct Row {
        std::array<int, 4> counts;
        std::vector<int> kindsTopToBottom;
    };
    // A count of zero and a negative one both leave the kind out: -1, 2, 0, -5 shows kind 2 alone.
    // With four zeros the column must still exist, but without items.
    const Row rows[] = {
        {{3, 0, 2, 0}, {1, 3}},
        {{0, 0, 0, 0}, {}},
        {{-1, 2, 0, -5}, {2}},
        {{1, 1, 1, 1}, {1, 2, 3, 4}},
        {{0, 0, 0, 7}, {4}},
    };
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    HUDLayer* display = layer->getDisplay();
    const float W = layer->getWindowSize().width;
    engine::Node* scoreBar = layer->getChildByTag(Tags::kScoreBar);
    ASSERT_NE(scoreBar, nullptr);
    const engine::Size button = engine::Sprite::create("btnThrowWeapon.png")->getContentSize();
    ASSERT_GT(button.height, 0.0f);
    // The width left over by the score bar and one button is split into three equal gaps. With a
    // window of 1024, a bar of 700 and a button of 84 the unit would be 240 / 3 = 80.
    const float unit = (W - (scoreBar->getContentSize().width + button.width)) / 3;

    for (const Row& row : rows) {
        SCOPED_TRACE("counts " + std::to_string(row.counts[0]) + "," + std::to_string(row.counts[1]) + "," +
                     std::to_string(row.counts[2]) + "," + std::to_string(row.counts[3]));
        // The old column goes before each rebuild, so the lookup by tag further down can find no
        // buttons of the previous row.
        layer->removeChildByTag(Tags::kThrowColumn, true);
        // Moves the bar off its place, so the position checks below hold only if the rebuild lays
        // it out again.
        scoreBar->setPosition(-1, -1);
        display->updateMenuAccordingToCount(row.counts[0], row.counts[1], row.counts[2], row.counts[3]);

        EXPECT_FLOAT_EQ(display->getGap() / 3, unit);
        // The anchor is the middle of the left edge, so x is the gap to the left of the bar, and a
        // y of half a button's height lines its middle up with the lowest button.
        EXPECT_EQ(scoreBar->getAnchorPoint(), engine::Vec2(0, 0.5f));
        EXPECT_FLOAT_EQ(scoreBar->getPositionX(), unit);
        EXPECT_FLOAT_EQ(scoreBar->getPositionY(), button.height / 2);

        engine::Node* column = layer->getChildByTag(Tags::kThrowColumn);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->getParent(), layer);
        const std::vector<engine::Node*> items = columnItems(layer);
        EXPECT_EQ(tagsOf(items), row.kindsTopToBottom);
        // front() and back() must not be called on an empty list, so the row without buttons ends
        // here.
        if (items.empty()) {
            continue;
        }
        for (std::size_t i = 1; i < items.size(); ++i) {
            EXPECT_NEAR(items[i - 1]->getPositionY() - items[i]->getPositionY(), button.height + unit, 0.01f);
        }
        // Lower end on the bottom edge, right side a spacing unit from the right edge.
        const engine::Vec2 lowest = column->convertToWorldSpace(items.back()->getPosition());
        EXPECT_NEAR(lowest.y - button.height / 2, 0.0f, 0.01f);
        const engine::Vec2 top = column->convertToWorldSpace(items.front()->getPosition());
        EXPECT_NEAR(top.x + button.width / 2, W - unit, 0.01f);
        const float n = static_cast<float>(items.size());
        // The column's y is half its total height, n buttons with n - 1 gaps between them. With a
        // button of 84, a unit of 80 and three kinds this is (164 * 3 - 80) / 2 = 206.
        EXPECT_NEAR(column->getPositionY(), ((unit + button.height) * n - unit) / 2, 0.01f);
    }
}

TEST_F(HUDLayerTest, ThrowButtonsAreHalfTransparentAndCarryTheStoredCountsThePauseButtonIsOpaque)
{
    // Stored before staging, so the display is built from these numbers. Kind 2 gets zero to show
    // that its item and label exist even while the column leaves it out.
    Utility::setThrowWeaponCount(5, 1);
    Utility::setThrowWeaponCount(0, 2);
    Utility::setThrowWeaponCount(2, 3);
    Utility::setThrowWeaponCount(1, 4);
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    HUDLayer* display = layer->getDisplay();

    const char* const expected[4] = {"5", "0", "2", "1"};
    for (int kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        engine::MenuItemSprite* item = display->getThrowItem(kind);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getTag(), kind);
        EXPECT_EQ(item->getOpacity(), HUDLayer::kThrowItemOpacity);
        // The picture is checked as well as the item, because the item's opacity has to reach the
        // image that is drawn.
        EXPECT_EQ(item->getNormalImage()->getOpacity(), 150);
        EXPECT_EQ(display->getCountLabel(kind)->getString(), expected[kind - 1]);
    }
    EXPECT_EQ(tagsOf(columnItems(layer)), (std::vector<int>{1, 3, 4}));

    // A rebuild from other numbers decides the buttons shown; the labels still show what is stored.
    layer->removeChildByTag(Tags::kThrowColumn, true);
    display->updateMenuAccordingToCount(0, 9, 0, 0);
    EXPECT_EQ(tagsOf(columnItems(layer)), (std::vector<int>{2}));
    EXPECT_EQ(display->getCountLabel(2)->getString(), "0");

    engine::Node* bar = layer->getChildByTag(Tags::kQuestionBar);
    ASSERT_NE(bar, nullptr);
    engine::Node* pauseMenu = bar->getChildByTag(HUDLayer::kPauseMenuTag);
    ASSERT_NE(pauseMenu, nullptr);
    EXPECT_EQ(pauseMenu->getZOrder(), 10);
    const engine::Size pause = engine::Sprite::create("btnPause.png")->getContentSize();
    EXPECT_EQ(pauseMenu->getPosition(), engine::Vec2(pause.width / 2, pause.height / 2));
    engine::Node* pauseItem = pauseMenu->getChildByTag(HUDLayer::kPauseItemTag);
    ASSERT_NE(pauseItem, nullptr);
    EXPECT_EQ(pauseItem->getOpacity(), 255);
}

TEST_F(HUDLayerTest, NumbersAreWrittenAsPlainIntegers)
{
    Utility::livesCount = 1; // left by a level that lost two lives
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    HUDLayer* display = layer->getDisplay();
    // A new level's count is reset before the display reads it: three lives, not the last level's one.
    EXPECT_EQ(display->getLivesLabel()->getString(), "3");

    // Each setter is paired with the getter of its label through member pointers, so one loop
    // covers the four numbers and a new one needs just another row.
    struct Row {
        const char* name;
        void (HUDLayer::*write)(int);
        engine::LabelBMFont* (HUDLayer::*read)() const;
        int value;
        const char* text;
    };
    const Row rows[] = {
        {"score", &HUDLayer::setScore, &HUDLayer::getScoreLabel, 12, "12"},
        {"lives", &HUDLayer::setLives, &HUDLayer::getLivesLabel, 0, "0"},
        {"needed", &HUDLayer::setNeeded, &HUDLayer::getNeededLabel, 35, "35"},
        {"remaining", &HUDLayer::setRemaining, &HUDLayer::getRemainingLabel, 49, "49"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        (display->*row.write)(row.value);
        EXPECT_EQ((display->*row.read)()->getString(), row.text);
    }

    // Score and lives sit on the score bar; needed and remaining on the display, at the score's height.
    engine::Node* scoreBar = layer->getChildByTag(Tags::kScoreBar);
    EXPECT_EQ(display->getScoreLabel()->getParent(), scoreBar);
    EXPECT_EQ(display->getLivesLabel()->getParent(), scoreBar);
    EXPECT_EQ(display->getNeededLabel()->getParent(), display);
    EXPECT_EQ(display->getRemainingLabel()->getParent(), display);
    // The two heights are compared as plain positions although the labels have different parents:
    // one is measured from the score bar, the other from the display.
    EXPECT_FLOAT_EQ(display->getNeededLabel()->getPositionY(), display->getScoreLabel()->getPositionY());
    EXPECT_EQ(display->getParent(), layer);
    EXPECT_EQ(display->getZOrder(), 10);
}

TEST_F(HUDLayerTest, ThrowButtonOfAKindWhoseCountRanOutDoesNothing)
{
    useRows(game_test::rowsOf(game_test::singleRow));
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    // The presses below are judged by whether isThrowReady stays true or turns false, so it has to
    // be true before the first one.
    ASSERT_TRUE(runUntilPlatesPlaced(layer));
    HUDLayer* display = layer->getDisplay();
    // A marker value: an accepted throw sets it to 5, so 50 afterwards shows that the press was
    // stopped before it reached the throw.
    GameLayer::cutSliceValue = 50;

    // The column still shows kind 2, but its stored count went to zero since.
    Utility::setThrowWeaponCount(0, 2);
    display->menuCallBack(display->getThrowItem(2));
    EXPECT_TRUE(layer->isThrowReady());
    EXPECT_FLOAT_EQ(GameLayer::cutSliceValue, 50.0f);

    // Tags other than the pause and throw buttons do nothing either.
    engine::RefPtr<engine::Node> stranger = engine::Node::create();
    stranger->setTag(9);
    display->menuCallBack(stranger.get());
    EXPECT_TRUE(layer->isThrowReady());

    display->menuCallBack(display->getThrowItem(3));
    // The press closes the throw at once, while the weapon itself is launched in a later frame;
    // that is why the counter and the stock are read after a step. The counter goes from 1 to 2
    // and the stock from 5 to 4.
    EXPECT_FALSE(layer->isThrowReady());
    EXPECT_FLOAT_EQ(GameLayer::cutSliceValue, 5.0f);
    EXPECT_EQ(GameLayer::throwWeapontype, 3);
    step(kDt);
    EXPECT_EQ(Weapon::weaponCounter, 2);
    EXPECT_EQ(Utility::getThrowWeaponCount(3), 4);
}

TEST_F(HUDLayerTest, TouchOnAThrowButtonWhereTheColumnPutsItLaunchesAWeapon)
{
    useRows(game_test::rowsOf(game_test::singleRow));
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(runUntilPlatesPlaced(layer));
    engine::Node* column = layer->getChildByTag(Tags::kThrowColumn);
    ASSERT_NE(column, nullptr);
    engine::Node* item = column->getChildByTag(1);
    ASSERT_NE(item, nullptr);
    // The item's position is relative to the column, while the touch is given in design
    // coordinates, so it has to be converted first.
    const engine::Vec2 centre = column->convertToWorldSpace(item->getPosition());

    engine::Director* director = engine::Director::getInstance();
    director->touchBeganInDesign(1, centre);
    director->touchEndedInDesign(1, centre);
    step(2 * kDt);
    EXPECT_EQ(Weapon::weaponCounter, 2);
    EXPECT_EQ(Utility::getThrowWeaponCount(1), 4);
    EXPECT_EQ(layer->getDisplay()->getCountLabel(1)->getString(), "4");
}

TEST_F(HUDLayerTest, PauseButtonOpensThePauseOverlay)
{
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    HUDLayer* display = layer->getDisplay();
    engine::Node* pauseItem =
        layer->getChildByTag(Tags::kQuestionBar)->getChildByTag(HUDLayer::kPauseMenuTag)->getChildByTag(0);
    ASSERT_NE(pauseItem, nullptr);
    display->menuCallBack(pauseItem);
    EXPECT_NE(layer->getChildByTag(Tags::kPauseOverlay), nullptr);
    EXPECT_TRUE(Utility::isPauseScreenOn);
    // The flag lives in Utility, outside the scene, so closing the overlay has to clear it as well
    // as take the node away.
    layer->removePauseLayer();
    EXPECT_FALSE(Utility::isPauseScreenOn);
}

} // namespace
