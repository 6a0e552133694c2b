// Throw weapons: the side a weapon enters from, its picture, its flight style by the armory's choice, the flight
// step, the end of the flight and removal, the count it takes, and the right-answer countdown across launches.
#include "StagedLevel.h"

#include "play/Answer.h"
#include "play/GameLayer.h"
#include "play/HUDLayer.h"
#include "play/UserData.h"
#include "play/Weapon.h"

#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using game_test::StagedLevel;

// Checks thrown weapons from launch to removal: the entry side, the picture, the flight, the stock
// a launch takes and the plate it aims at. Tests stage a level until its plates are placed and
// then launch in one of two ways. The launch helpers build a Weapon directly, and the test moves
// it with updateWeaponPos; addWeapon and addWeaponAfterDelay go through the game layer, which
// numbers weapons from Weapon::weaponCounter and picks targets with Weapon::rightAnsCountdown.
// Either way the weapon is filed in the layer's dictionary as tagWeapon_ plus its number, so
// weapons alive together need different numbers.
class WeaponTest : public StagedLevel {
protected:
    /// A level whose questions have the given number of right answers, staged until the plates are in place.
    GameLayer* stageWithPlacedPlates(int rightAnswers)
    {
        // Two asks for questions with two right answers; any other number falls back to one. The
        // rows have to be set before stage(), which writes them to the database.
        useRows(game_test::rowsOf(rightAnswers == 2 ? game_test::doubleRow : game_test::singleRow));
        GameLayer* layer = stage();
        // The null test comes first because runUntilPlatesPlaced dereferences the layer. A null
        // return makes the calling test stop at its ASSERT_NE.
        if (!layer || !runUntilPlatesPlaced(layer)) {
            ADD_FAILURE() << "the plates never settled";
            return nullptr;
        }
        return layer;
    }

    static std::vector<Answer*> plates(GameLayer* layer)
    {
        std::vector<Answer*> list;
        // The plates come in the dictionary's own order, so front() in the tests means some plate,
        // not a right answer's plate.
        for (const auto& entry : *layer->getPlates()) {
            list.push_back(static_cast<Answer*>(entry.second));
        }
        return list;
    }

    static engine::Vec2 platePosition(Answer* plate)
    {
        // Reads the physics body rather than the sprite, at 32 pixels to a world unit: a body at
        // (8, 16) is at pixel (256, 512). The plate must still have its body, which a plate swept
        // out of the window has lost.
        const b2Vec2 p = plate->getBody()->GetPosition();
        return engine::Vec2(p.x * 32, p.y * 32);
    }

    /// A weapon launched by hand at the plate (no per-frame flight), kept alive by the test.
    static engine::RefPtr<Weapon> launch(GameLayer* layer, int number, Answer* target, int kind)
    {
        engine::RefPtr<Weapon> weapon = Weapon::create();
        // The init call does the launching: it puts the sprite on the layer, files the weapon
        // under its number and takes one from the stock of its kind.
        EXPECT_TRUE(weapon->initWithGameLayer(layer, number, target, kind));
        return weapon;
    }

    /// Puts the plate at its column height, a fraction of the width across, and throws kind 4 at it.
    static engine::RefPtr<Weapon> launchAt(GameLayer* layer, int number, Answer* plate, float plateFraction)
    {
        const engine::Size size = layer->getWindowSize();
        // The plate is moved before the launch because the weapon chooses its entry side from
        // where the plate is at that moment.
        plate->setPosition(engine::Vec2(plateFraction * size.width, 0.68f * size.height));
        return launch(layer, number, plate, 4);
    }

    static bool shows(engine::Sprite* sprite, const std::string& frame)
    {
        // An unknown frame name counts as not shown, so a misspelt name fails the test instead of
        // passing unnoticed.
        engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->spriteFrameByName(frame);
        return wanted && sprite->isFrameDisplayed(wanted);
    }

    static std::string rightAnswer(int n) { return Utility::getRightAnswer(static_cast<AnswerNo>(n))->getString(); }
};

TEST_F(WeaponTest, WeaponEntersAwayFromThePlatesSideWithAPlateAtFortyNinePercentOnTheRight)
{
    struct Row {
        float plateFraction;
        float entryFraction;
        int direction;
        float offsetOfH;
        float dropOfH;
    };
    // The two middle rows sit on either side of the limit. Below 0.49 the weapon enters at -0.1 W
    // and flies right; from 0.49 on it enters at 1.1 W and flies left. On a window 1024 wide these
    // are x = -102.4 and x = 1126.4.
    const Row rows[] = {
        {0.2f, -0.1f, 1, 0.0f, 0.25f},
        {0.4899f, -0.1f, 1, 0.0f, 0.25f},
        {0.49f, 1.1f, -1, 0.08f, 0.05f},
        {0.8f, 1.1f, -1, 0.08f, 0.05f},
    };
    GameLayer* layer = stageWithPlacedPlates(1);
    ASSERT_NE(layer, nullptr);
    const float W = layer->getWindowSize().width;
    const float H = layer->getWindowSize().height;
    Utility::setThrowWeaponCount(20, 2);
    Answer* plate = plates(layer).front();
    int number = 100;
    for (const Row& row : rows) {
        SCOPED_TRACE("plate at " + std::to_string(row.plateFraction) + " W");
        plate->setPosition(engine::Vec2(row.plateFraction * W, 0.68f * H));
        // Taken back from the body, so the expected start height rests on the position the physics
        // world really holds.
        const engine::Vec2 p = platePosition(plate);
        engine::RefPtr<Weapon> weapon = launch(layer, number, plate, 2);
        EXPECT_FLOAT_EQ(weapon->getEntryFraction(), row.entryFraction);
        EXPECT_EQ(weapon->getDirection(), row.direction);
        EXPECT_FLOAT_EQ(weapon->getHeightOffset(), row.offsetOfH * H);
        UserData* sprite = weapon->getSprite();
        EXPECT_FLOAT_EQ(sprite->getPositionX(), W * row.entryFraction);
        // The start height is half the plate's height less a drop that depends on the side. With H
        // = 768 the plate is at 522.24, half of it is 261.12, and the sprite starts at 69.12 from
        // the left or 222.72 from the right.
        EXPECT_FLOAT_EQ(sprite->getPositionY(), 0.5f * p.y - row.dropOfH * H);
        EXPECT_FLOAT_EQ(sprite->getScale(), 1.2f);
        EXPECT_EQ(sprite->getParent(), layer);
        EXPECT_EQ(sprite->getZOrder(), 20);
        EXPECT_EQ(layer->getWeapons()->objectForKey("tagWeapon_" + std::to_string(number)), weapon.get());
        weapon->removeWeapon();
        ++number;
    }
}

TEST_F(WeaponTest, PictureFollowsTheKindWithKindFourDrawnAsTen)
{
    struct Row {
        int kind;
        const char* frame;
    };
    // The spelling weaponThorw is part of the frame names looked up in the cache, so it has to
    // stay as it is.
    const Row rows[] = {{1, "weaponThorw_1.png"}, {2, "weaponThorw_2.png"}, {3, "weaponThorw_3.png"}, {4, "10.png"}};
    GameLayer* layer = stageWithPlacedPlates(1);
    ASSERT_NE(layer, nullptr);
    Answer* plate = plates(layer).front();
    for (const Row& row : rows) {
        SCOPED_TRACE("kind " + std::to_string(row.kind));
        engine::RefPtr<Weapon> weapon = launch(layer, 200 + row.kind, plate, row.kind);
        EXPECT_TRUE(shows(weapon->getSprite(), row.frame));
        weapon->removeWeapon();
    }
}

TEST_F(WeaponTest, FlightStyleFollowsTheArmoryChoiceNotTheButton)
{
    struct Row {
        int armoryChoice;
        float plateFraction;
        bool spins;
        bool mirrored;
    };
    // Choices 1 and 11 spin and are not mirrored, whichever side the plate is on. Choices 2, 3 and
    // 4 do not spin, and the rows with the plate on the left, where the weapon flies right, expect
    // a mirrored picture.
    const Row rows[] = {
        {1, 0.2f, true, false}, {1, 0.8f, true, false}, {11, 0.2f, true, false}, {2, 0.2f, false, true},
        {2, 0.8f, false, false}, {3, 0.2f, false, true}, {4, 0.8f, false, false},
    };
    GameLayer* layer = stageWithPlacedPlates(1);
    ASSERT_NE(layer, nullptr);
    Answer* plate = plates(layer).front();
    int number = 300;
    for (const Row& row : rows) {
        SCOPED_TRACE("armory choice " + std::to_string(row.armoryChoice) + ", plate at " +
                     std::to_string(row.plateFraction) + " W");
        // Stored before the launch, since mirroring and spin are already checked right after it.
        Utility::setWeaponTypeThrow(row.armoryChoice);
        // The button pressed is kind 4 every time.
        engine::RefPtr<Weapon> weapon = launchAt(layer, number++, plate, row.plateFraction);
        UserData* sprite = weapon->getSprite();
        EXPECT_EQ(sprite->isFlipX(), row.mirrored);
        // The spin is the one action a weapon launched by hand may have, as its flight is not run
        // per frame here; without a spin the count has to be zero.
        EXPECT_EQ(sprite->numberOfRunningActions(), row.spins ? 1u : 0u);
        // A quarter of a second is 16 frames. More than 45 degrees by then means a turn faster
        // than 180 degrees a second, in the positive direction for both sides.
        step(0.25f);
        if (row.spins) {
            EXPECT_GT(sprite->getRotation(), 45.0f);
        } else {
            EXPECT_FLOAT_EQ(sprite->getRotation(), 0.0f);
        }
        weapon->removeWeapon();
    }
}

TEST_F(WeaponTest, EndMoveTurnsTheMalletNinetyDegreesAgainstItsFlightAndBack)
{
    struct Row {
        int armoryChoice;
        float plateFraction;
        float extreme; // the furthest turn reached
    };
    // The sign follows the flight: a weapon flying left at a plate on the right turns to -90, one
    // flying right turns to 90. Choices 1 and 4 must not turn at all.
    const Row rows[] = {{3, 0.8f, -90.0f}, {3, 0.2f, 90.0f}, {1, 0.2f, 0.0f}, {4, 0.8f, 0.0f}};
    GameLayer* layer = stageWithPlacedPlates(1);
    ASSERT_NE(layer, nullptr);
    Answer* plate = plates(layer).front();
    int number = 400;
    for (const Row& row : rows) {
        SCOPED_TRACE("armory choice " + std::to_string(row.armoryChoice) + ", plate at " +
                     std::to_string(row.plateFraction) + " W");
        Utility::setWeaponTypeThrow(row.armoryChoice);
        engine::RefPtr<Weapon> weapon = launchAt(layer, number++, plate, row.plateFraction);
        UserData* sprite = weapon->getSprite();
        // Choice 1 starts with a spin, which would mix with the turn being measured. Stopping it
        // and setting the rotation to zero leaves just what runMalletHitAction adds.
        sprite->stopAllActions();
        sprite->setRotation(0);
        weapon->runMalletHitAction();
        float extreme = 0;
        for (int frame = 0; frame < 16; ++frame) {
            step(kDt);
            // Compares sizes but stores the signed angle, so a turn to -90 is kept as -90 and a
            // turn to the wrong side fails.
            if (std::abs(sprite->getRotation()) > std::abs(extreme)) {
                extreme = sprite->getRotation();
            }
        }
        // The turning point can fall between two frames, so the largest angle seen may be a few
        // degrees short of 90; hence the wide tolerance. The return to zero is checked tightly.
        EXPECT_NEAR(extreme, row.extreme, 6.0f);
        EXPECT_NEAR(sprite->getRotation(), 0.0f, 0.001f);
        weapon->removeWeapon();
    }
}

TEST_F(WeaponTest, FlightStepCoversThreePercentOfTheWayToAnAimBeyondAndAboveThePlate)
{
    struct Row {
        const char* name;
        float plateFraction;
        float startY; // < 0: where the launch put it
        bool climbs;
    };
    const Row rows[] = {
        {"from the left", 0.26f, -1, true},
        {"from the right", 0.755f, -1, true},
        // The climb's sign is judged against the aim height without the offset.
        {"from the right, between the two aim heights", 0.755f, 0.68f * 768 + 0.74f * 768, false},
    };
    GameLayer* layer = stageWithPlacedPlates(1);
    ASSERT_NE(layer, nullptr);
    const float W = layer->getWindowSize().width;
    const float H = layer->getWindowSize().height;
    // The aim is set back by 0.4 of a plate's width, so the width is read from the picture instead
    // of being written here as a number.
    const float plateWidth = engine::Sprite::create("iconWoodenPlate.png")->getContentSize().width;
    ASSERT_GT(plateWidth, 0.0f);
    Answer* plate = plates(layer).front();
    int number = 500;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::RefPtr<Weapon> weapon = launchAt(layer, number++, plate, row.plateFraction);
        UserData* sprite = weapon->getSprite();
        if (row.startY >= 0) {
            sprite->setPositionY(row.startY);
        }
        const engine::Vec2 p = platePosition(plate);
        const float s = static_cast<float>(weapon->getDirection());
        // The aim lies 0.7 W past the plate in the direction of flight, so the weapon passes
        // through it instead of stopping there. For a plate at 0.26 W = 266.24 the aim x is 983.04
        // less 0.4 plate widths; from the right both terms change sign, and the height gains 0.08
        // H.
        const engine::Vec2 aim(p.x - 0.4f * plateWidth * s + 0.7f * W * s,
                               p.y + 0.7f * H + (s < 0 ? 0.08f * H : 0.0f));
        EXPECT_NEAR(weapon->aimPoint().x, aim.x, 0.01f);
        EXPECT_NEAR(weapon->aimPoint().y, aim.y, 0.01f);

        // Read before the step, because a step covers 3 percent of what is left from the current
        // place: of 1000 pixels the first step takes 30 and the next 29.1.
        const engine::Vec2 w = sprite->getPosition();
        // Cleared first, so the check after the step proves that updateWeaponPos itself raises the
        // flag.
        layer->setWeaponInFlight(false);
        weapon->updateWeaponPos();
        EXPECT_TRUE(layer->isWeaponInFlight());
        // The size of the step uses the full aim height, the direction the one without the offset.
        // In the third row the sprite starts at 1090.56, between 1059.84 and 1121.28, so it moves
        // 30.72 * 0.03 = 0.92 down although its aim is above it.
        const float expectedDy = std::abs(aim.y - w.y) * 0.03f * (row.climbs ? 1.0f : -1.0f);
        EXPECT_NEAR(sprite->getPositionX(), w.x + (aim.x - w.x) * 0.03f, 0.01f);
        EXPECT_NEAR(sprite->getPositionY(), w.y + expectedDy, 0.01f);
        weapon->removeWeapon();
    }
}

TEST_F(WeaponTest, CutTargetEndsTheFlightWithAFadeAndRemoval)
{
    GameLayer* layer = stageWithPlacedPlates(1);
    ASSERT_NE(layer, nullptr);
    Answer* plate = plates(layer).front();
    engine::RefPtr<Weapon> weapon = launch(layer, 600, plate, 4);
    UserData* sprite = weapon->getSprite();

    plate->setCut(true);
    const engine::Vec2 before = sprite->getPosition();
    weapon->updateWeaponPos();
    // With the target cut, the step starts the ending instead of moving the sprite, and the weapon
    // counts as in flight until it is removed.
    EXPECT_EQ(sprite->getPosition(), before);
    EXPECT_TRUE(layer->isWeaponInFlight());

    // 0.25 s of end move and wait, then a 0.5 s fade.
    step(0.5f);
    EXPECT_EQ(sprite->getParent(), layer);
    // Half a second in, the fade has run for 0.25 of its 0.5 s, so the opacity should be near 127;
    // the wide limits leave room for frame timing. The next 0.3 s pass the end at 0.75 s.
    EXPECT_LT(sprite->getOpacity(), 200);
    EXPECT_GT(sprite->getOpacity(), 60);
    step(0.3f);
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_EQ(layer->getWeapons()->objectForKey("tagWeapon_600"), nullptr);
    EXPECT_FALSE(layer->isWeaponInFlight());
}

TEST_F(WeaponTest, RemovingOneOfTwoWeaponsClearsTheInFlightFlagUntilTheOthersNextStep)
{
    GameLayer* layer = stageWithPlacedPlates(1);
    ASSERT_NE(layer, nullptr);
    std::vector<Answer*> list = plates(layer);
    engine::RefPtr<Weapon> first = launch(layer, 700, list[0], 4);
    engine::RefPtr<Weapon> second = launch(layer, 701, list[1], 4);
    first->updateWeaponPos();
    second->updateWeaponPos();
    ASSERT_TRUE(layer->isWeaponInFlight());

    first->removeWeapon();
    // The flag is a single bool on the layer and not a count, so a removal drops it even while the
    // second weapon is flying. Code that reads it before the other weapon's next step sees nothing
    // in flight.
    EXPECT_FALSE(layer->isWeaponInFlight());
    EXPECT_EQ(layer->getWeapons()->objectForKey("tagWeapon_700"), nullptr);
    EXPECT_EQ(layer->getWeapons()->objectForKey("tagWeapon_701"), second.get());
    EXPECT_EQ(first->getSprite()->getParent(), nullptr);
    EXPECT_EQ(first->getSprite()->numberOfRunningActions(), 0u);

    second->updateWeaponPos();
    EXPECT_TRUE(layer->isWeaponInFlight());
}

TEST_F(WeaponTest, WeaponsStillFlyingWhenTheQuestionEndsAreRemovedWithThePlates)
{
    GameLayer* layer = stageWithPlacedPlates(1);
    ASSERT_NE(layer, nullptr);
    // addWeaponAfterDelay takes no kind as an argument; it uses this static value, so it has to be
    // set before the call.
    GameLayer::throwWeapontype = 4;
    layer->addWeaponAfterDelay();
    layer->addWeaponAfterDelay();
    // The references keep both weapons alive after the dictionary lets go of them, so their
    // sprites can still be checked at the end. The numbers are 1 and 2 because the fixture resets
    // the counter.
    engine::RefPtr<Weapon> first = static_cast<Weapon*>(layer->getWeapons()->objectForKey("tagWeapon_1"));
    engine::RefPtr<Weapon> second = static_cast<Weapon*>(layer->getWeapons()->objectForKey("tagWeapon_2"));
    ASSERT_TRUE(first && second);
    ASSERT_EQ(layer->getWeapons()->count(), 2u);

    // The plates are flung out; once the world is empty the next question starts.
    layer->exitAnswer();
    // Ends as soon as the dictionary is empty and gives up after 64 frames, one second, so a
    // weapon left behind fails the check below instead of hanging the test.
    for (int frame = 0; frame < 64 && layer->getWeapons()->count() > 0; ++frame) {
        step(kDt);
    }
    EXPECT_EQ(layer->getWeapons()->count(), 0u);
    EXPECT_EQ(first->getSprite()->getParent(), nullptr);
    EXPECT_EQ(second->getSprite()->getParent(), nullptr);
    EXPECT_FALSE(layer->isWeaponInFlight());
}

TEST_F(WeaponTest, EachLaunchTakesOneFromItsKindAndAnEmptiedKindLosesItsButton)
{
    GameLayer* layer = stageWithPlacedPlates(1);
    ASSERT_NE(layer, nullptr);
    HUDLayer* display = layer->getDisplay();
    Answer* plate = plates(layer).front();
    Utility::setThrowWeaponCount(2, 3);

    engine::RefPtr<Weapon> first = launch(layer, 800, plate, 3);
    EXPECT_EQ(Utility::getThrowWeaponCount(3), 1);
    EXPECT_EQ(display->getCountLabel(3)->getString(), "1");
    engine::Node* column = layer->getChildByTag(Tags::kThrowColumn);
    ASSERT_NE(column, nullptr);
    EXPECT_NE(column->getChildByTag(3), nullptr);

    engine::RefPtr<Weapon> second = launch(layer, 801, plate, 3);
    EXPECT_EQ(Utility::getThrowWeaponCount(3), 0);
    // Looked up again because a kind that runs out changes the buttons shown and the column may be
    // a new node; the pointer from before the launch must not be used any more.
    column = layer->getChildByTag(Tags::kThrowColumn);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->getChildByTag(3), nullptr);
    for (int kind : {1, 2, 4}) {
        EXPECT_NE(column->getChildByTag(kind), nullptr) << "kind " << kind;
    }
    // Exactly one column may remain. A rebuild that left the old one in place would put two nodes
    // with the same tag on the layer, and the lookup by tag could return the wrong one.
    EXPECT_EQ(std::count_if(layer->getChildren().begin(), layer->getChildren().end(),
                            [](engine::Node* child) { return child->getTag() == Tags::kThrowColumn; }),
              1);
    first->removeWeapon();
    second->removeWeapon();
}

TEST_F(WeaponTest, RightPlatesAreThoseWithARightAnswerTextAndABody)
{
    struct Row {
        int rightAnswers;
        bool secondFound;
    };
    const Row rows[] = {{1, false}, {2, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.rightAnswers) + " right answers");
        GameLayer* layer = stageWithPlacedPlates(row.rightAnswers);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getTotalRightAns(), row.rightAnswers);
        Answer* first = layer->getRightAnsSprite(kAnswerFirst);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getOption(), rightAnswer(1));
        Answer* second = layer->getRightAnsSprite(kAnswerSecond);
        EXPECT_EQ(second != nullptr, row.secondFound);
        if (second) {
            EXPECT_EQ(second->getOption(), rightAnswer(2));
        }

        // A plate sent out of the window loses its body at the next sweep and no longer counts.
        first->setPosition(engine::Vec2(256, -256));
        step(kDt);
        // The checks that follow mean something only once the body is gone, so the test stops here
        // if the sweep has not taken it.
        ASSERT_EQ(first->getBody(), nullptr);
        // With two right answers one still counts, yet the lookup of the first gives null: the
        // second plate does not move up into its place.
        EXPECT_EQ(layer->getTotalRightAns(), row.rightAnswers - 1);
        EXPECT_EQ(layer->getRightAnsSprite(kAnswerFirst), nullptr);
    }
}

TEST_F(WeaponTest, CountdownAimsAtTheSecondRightAnswerFirstAndCarriesAcrossLaunches)
{
    struct Row {
        int rightAnswers;
        std::vector<int> aimedAt; // right answer number of each launch, in order
        std::vector<int> countdownAfter;
    };
    // At zero the countdown is loaded with the number of right plates, the launch aims at the
    // answer of that number, and then it drops by one. With two answers it goes 2, 1, 0 and starts
    // again, so the aims are 2, 1, 2, 1; with one answer each launch aims at 1 and leaves 0.
    const Row rows[] = {
        {2, {2, 1, 2, 1}, {1, 0, 1, 0}},
        {1, {1, 1, 1}, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.rightAnswers) + " right answers");
        // The fixture resets these static values once per test, not per row, so the second row
        // would otherwise begin with the counter left by the first.
        Weapon::resetSharedValues();
        GameLayer* layer = stageWithPlacedPlates(row.rightAnswers);
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->getTotalRightAns(), row.rightAnswers);
        GameLayer::throwWeapontype = 4;
        Utility::setThrowWeaponCount(10, 4);
        for (std::size_t i = 0; i < row.aimedAt.size(); ++i) {
            // The counter holds the number the next weapon will get and moves on with the launch,
            // so it is read beforehand to find the weapon in the dictionary.
            const int number = Weapon::weaponCounter;
            layer->addWeaponAfterDelay();
            EXPECT_EQ(Weapon::weaponCounter, number + 1);
            auto* weapon =
                static_cast<Weapon*>(layer->getWeapons()->objectForKey("tagWeapon_" + std::to_string(number)));
            ASSERT_NE(weapon, nullptr);
            ASSERT_NE(weapon->getTarget(), nullptr);
            EXPECT_EQ(weapon->getTarget()->getOption(), rightAnswer(row.aimedAt[i])) << "launch " << i;
            EXPECT_EQ(weapon->getTarget(), layer->getRightAnsSprite(static_cast<AnswerNo>(row.aimedAt[i])));
            EXPECT_EQ(Weapon::rightAnsCountdown, row.countdownAfter[i]) << "launch " << i;
            // Its flight runs every frame under its number.
            EXPECT_NE(weapon->getSprite()->getActionByTag(number), nullptr);
        }
        EXPECT_EQ(Utility::getThrowWeaponCount(4), 10 - static_cast<int>(row.aimedAt.size()));
    }
}

TEST_F(WeaponTest, ThrowAtATwoAnswerQuestionLaunchesTwoWeaponsASecondApartAndTakesTwo)
{
    GameLayer* layer = stageWithPlacedPlates(2);
    ASSERT_NE(layer, nullptr);
    HUDLayer* display = layer->getDisplay();
    GameLayer::cutSliceValue = 50;
    Utility::setThrowWeaponCount(5, 1);
    const std::string second = rightAnswer(2);

    layer->addWeapon(1);
    EXPECT_FLOAT_EQ(GameLayer::cutSliceValue, 5.0f);
    EXPECT_EQ(GameLayer::throwWeapontype, 1);
    // The request is taken at once: the slice value, the kind and the closed throw show before any
    // frame runs. The launch itself needs the step that follows.
    EXPECT_FALSE(layer->isThrowReady());

    step(kDt);
    EXPECT_EQ(Weapon::weaponCounter, 2);
    EXPECT_EQ(Utility::getThrowWeaponCount(1), 4);
    EXPECT_EQ(display->getCountLabel(1)->getString(), "4");
    auto* first = static_cast<Weapon*>(layer->getWeapons()->objectForKey("tagWeapon_1"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getTarget(), nullptr);
    EXPECT_EQ(first->getTarget()->getOption(), second);

    // 0.95 s rounds to 61 frames, which makes 62 since the request, or about 0.97 s, and the
    // second weapon is not yet out. The next 0.1 s adds 6 frames and reaches 1.06 s, past the
    // one-second gap.
    step(0.95f);
    EXPECT_EQ(Weapon::weaponCounter, 2);
    step(0.1f);
    EXPECT_EQ(Weapon::weaponCounter, 3);
    EXPECT_EQ(Utility::getThrowWeaponCount(1), 3);
    EXPECT_EQ(display->getCountLabel(1)->getString(), "3");
    EXPECT_EQ(Weapon::rightAnsCountdown, 0);
    auto* next = static_cast<Weapon*>(layer->getWeapons()->objectForKey("tagWeapon_2"));
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next->getTarget(), nullptr);
    EXPECT_EQ(next->getTarget()->getOption(), rightAnswer(1));

    // One throw per question: a second request is not honoured.
    layer->addWeapon(1);
    // Longer than the wait for both launches of a throw, so a second throw that was accepted would
    // show in the counter and the stock.
    step(1.5f);
    EXPECT_EQ(Weapon::weaponCounter, 3);
    EXPECT_EQ(Utility::getThrowWeaponCount(1), 3);
}

TEST_F(WeaponTest, SecondWeaponOfASpentKindDoesNotLaunchAndTheCountStaysAtZero)
{
    GameLayer* layer = stageWithPlacedPlates(2);
    ASSERT_NE(layer, nullptr);
    Utility::setThrowWeaponCount(1, 2);
    // The stock was changed after the display was built, so the column is rebuilt by hand to match
    // it, with one weapon of kind 2 left.
    layer->removeChildByTag(Tags::kThrowColumn, true);
    layer->getDisplay()->updateMenuAccordingToCount(5, 1, 5, 5);

    layer->addWeapon(2);
    step(1.5f);
    // The first launch moves the counter from 1 to 2 and uses up the stock. The second finds none,
    // so neither the counter nor the count moves again, and the count does not fall below zero.
    EXPECT_EQ(Weapon::weaponCounter, 2);
    EXPECT_EQ(Utility::getThrowWeaponCount(2), 0);
    EXPECT_EQ(layer->getDisplay()->getCountLabel(2)->getString(), "0");
    EXPECT_EQ(layer->getChildByTag(Tags::kThrowColumn)->getChildByTag(2), nullptr);
    // The refused launch still took its turn: the next throw starts from the number of right plates again.
    EXPECT_EQ(Weapon::rightAnsCountdown, 0);
}

TEST_F(WeaponTest, ThrowIsIgnoredUntilThePlatesAreInPlace)
{
    useRows(game_test::rowsOf(game_test::singleRow));
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    GameLayer::cutSliceValue = 50;
    step(1.0f); // the question shows; its plates come 4 s later
    layer->addWeapon(3);
    // An early request still sets the slice value and records the kind; what is held back is the
    // launch, so the counter stays at 1 and the stock at 5.
    EXPECT_FLOAT_EQ(GameLayer::cutSliceValue, 5.0f);
    EXPECT_EQ(GameLayer::throwWeapontype, 3);
    step(1.0f);
    EXPECT_EQ(Weapon::weaponCounter, 1);
    EXPECT_EQ(Utility::getThrowWeaponCount(3), 5);
}

} // namespace
