// The ninja: set-up rewrites of mask and weapon, the weapon's side of the body, the ground line, the poses and
// their transitions, the strike's refusal window, the drop, and the game layer's follow step.
#include "StagedLevel.h"

#include "play/Character.h"
#include "play/GameLayer.h"
#include "play/Ninja_1.h"
#include "play/Ninja_2.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/platform/Plist.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cmath>
#include <string>

namespace {

using game_test::StagedLevel;

// Stages a game layer and checks a ninja through what can be observed: pose, shown frames,
// positions, running actions and stored settings. Some tests use the layer's own ninja, which the
// layer's frame step also acts on; others build a separate figure that this step does not reach.
// Mask and weapon are taken from the store while a figure is being set up, so tests that choose
// them write the store first. Set-up leaves a rest loop running on the body, and it has to be
// stopped before a strike is accepted.
class CharacterTest : public StagedLevel {
protected:
    /// A figure of the look built on the layer, as the layer builds its own; its body leaves the layer when it goes.
    struct Figure {
        // The cast gives the conditional the type Character*, to which the Ninja_1 pointer then
        // converts. Any look other than 2 builds a Ninja_1.
        Figure(GameLayer* layer, int look)
            : ninja(look == 2 ? static_cast<Character*>(new Ninja_2(layer)) : new Ninja_1(layer))
        {
        }
        ~Figure()
        {
            // The body is fetched and taken off the layer while the ninja is still held; after the
            // release the pointer may no longer be used. The release gives up the reference that
            // came with new.
            ninja->getBodySprite()->removeFromParentAndCleanup(true);
            ninja->release();
        }
        // A copy would hold the same pointer, and its destructor would release the ninja a second
        // time.
        Figure(const Figure&) = delete;
        Figure& operator=(const Figure&) = delete;
        Character* ninja;
    };

    static bool shows(engine::Sprite* sprite, const std::string& frame)
    {
        // A frame missing from the cache gives false, so an expectation fails with its row's trace
        // instead of passing a null on to the sprite.
        engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->spriteFrameByName(frame);
        return wanted && sprite->isFrameDisplayed(wanted);
    }

    /// What the touch handlers do before a strike: every body and weapon action stops.
    static void stopEverything(Character* ninja)
    {
        // Clears the way for a strike, which is refused while the body runs any action. Stopping
        // the body's actions does not lower the strike flag; a test that needs it down does that
        // itself.
        ninja->getBodySprite()->stopAllActions();
        ninja->getWeaponSprite()->stopAllActions();
        ninja->stopRestAnim();
    }
};

TEST_F(CharacterTest, StoredBareFaceFollowsTheGenderAndARealMaskStays)
{
    struct Row {
        int look;
        int storedMask;
        int expectedMask;
    };
    // Look 1 turns a stored 0 or 10 into 11, and look 2 turns 0 or 11 into 10. The values 3 and 9
    // pass through unchanged, and a bare face that already fits its look stays as it is.
    const Row rows[] = {
        {1, 0, 11}, {2, 0, 10}, {1, 10, 11}, {2, 11, 10}, {1, 11, 11}, {2, 10, 10}, {1, 3, 3}, {2, 3, 3}, {2, 9, 9},
    };
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE("look " + std::to_string(row.look) + ", stored mask " + std::to_string(row.storedMask));
        // Has to come before the figure is built, because building it does the rewriting. The new
        // value is then read back from the store as well as from the face that is shown.
        Utility::setCharFace(row.storedMask);
        Figure figure(layer, row.look);
        EXPECT_EQ(Utility::getCharFace(), row.expectedMask);
        EXPECT_TRUE(shows(figure.ninja->getFaceSprite(), "face_" + std::to_string(row.expectedMask) + ".png"));
        // With this anchor the face's position names the middle of its lower edge, which matters
        // to whoever changes the placing factors.
        EXPECT_EQ(figure.ninja->getFaceSprite()->getAnchorPoint(), engine::Vec2(0.5f, 0));
        EXPECT_EQ(figure.ninja->getFaceSprite()->getParent(), figure.ninja->getBodySprite());
    }
}

TEST_F(CharacterTest, InHandWeaponTwelveIsStoredAsElevenAndDrawnWithElevensFrames)
{
    struct Row {
        int look;
        int storedWeapon;
        int expectedWeapon;
        const char* firstFrame;
    };
    // Of these weapons 12 alone changes its number. The look chooses between the Male and Female
    // names, and the weapon number is written without padding while the frame number has two
    // digits.
    const Row rows[] = {
        {1, 12, 11, "Rest/weaponMale_11_R_01.png"},
        {2, 12, 11, "Rest/weaponFemale_11_R_01.png"},
        {1, 5, 5, "Rest/weaponMale_5_R_01.png"},
        {2, 20, 20, "Rest/weaponFemale_20_R_01.png"},
    };
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE("look " + std::to_string(row.look) + ", stored weapon " + std::to_string(row.storedWeapon));
        Utility::setWeaponTypeInHand(row.storedWeapon);
        Figure figure(layer, row.look);
        EXPECT_EQ(Utility::getWeaponTypeInHand(), row.expectedWeapon);
        EXPECT_EQ(figure.ninja->getWeaponFirstFrame(), row.firstFrame);
        // The name could be well formed and still belong to no loaded sheet, so the cache is asked
        // for it too.
        EXPECT_NE(engine::SpriteFrameCache::getInstance()->spriteFrameByName(row.firstFrame), nullptr);
        EXPECT_GT(figure.ninja->getWeaponSprite()->getContentSize().width, 0.0f);
    }
}

TEST_F(CharacterTest, WeaponTwoIsDrawnInFrontOfTheBodyEveryOtherBehindIt)
{
    struct Row {
        int weapon;
        int expectedZ;
    };
    const Row rows[] = {{2, 1}, {1, -1}, {3, -1}, {11, -1}, {20, -1}};
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE("weapon " + std::to_string(row.weapon));
        Utility::setWeaponTypeInHand(row.weapon);
        Figure figure(layer, 1);
        engine::Sprite* body = figure.ninja->getBodySprite();
        engine::Sprite* weapon = figure.ninja->getWeaponSprite();
        EXPECT_EQ(weapon->getParent(), body);
        // The weapon is a child of the body, so a negative order draws it behind its parent and a
        // positive one in front.
        EXPECT_EQ(weapon->getZOrder(), row.expectedZ);
        // The two centres coincide.
        EXPECT_FLOAT_EQ(weapon->getPositionX() + weapon->getContentSize().width / 2, body->getContentSize().width / 2);
        EXPECT_FLOAT_EQ(weapon->getPositionY() + weapon->getContentSize().height / 2,
                        body->getContentSize().height / 2);
    }
}

TEST_F(CharacterTest, GroundLineIsAFractionOfTheWindowHeightThatDependsOnTheHeight)
{
    struct Row {
        float width;
        float height;
        float groundY;
    };
    // The heights 640 and 641 sit on both sides of the change of fraction: 0.31 x 640 = 198.4, but
    // 0.28 x 641 = 179.48, so one more point of height lowers the ground line by about 19. The
    // widths 960 and 1136 share one ground line.
    const Row rows[] = {
        {960, 640, 0.31f * 640}, {1136, 640, 0.31f * 640}, {1024, 641, 0.28f * 641}, {1024, 768, 0.28f * 768},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        // The ground line depends on the window size, so every row stages a level of its own
        // instead of resizing a running one.
        GameLayer* layer = stage(row.width, row.height);
        ASSERT_NE(layer, nullptr);
        Character* ninja = layer->getNinja();
        ASSERT_NE(ninja, nullptr);
        EXPECT_FLOAT_EQ(ninja->getGroundY(), row.groundY);
        EXPECT_FLOAT_EQ(ninja->getBodySprite()->getPositionY(), row.groundY);
        EXPECT_FLOAT_EQ(ninja->getBodySprite()->getPositionX(), row.width / 2);
        EXPECT_EQ(ninja->getBodySprite()->getParent(), layer);
        EXPECT_EQ(ninja->getBodySprite()->getZOrder(), 2);
    }
}

TEST_F(CharacterTest, FigureOfTheNextLevelInTheSameProcessStillFindsItsFrames)
{
    // Leaving a level drops the sprite frames nobody holds; the next level loads the sheets again.
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameLayer* layer = stage();
        ASSERT_NE(layer, nullptr);
        Character* ninja = layer->getNinja();
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        // The names must match the sheets letter for letter, "weaponThorw_1.png" included, because
        // the lookup goes by the whole name. They cover body, weapon, face, throw and in-hand
        // pictures, so a sheet that is not loaded again shows up in the second round.
        for (const char* frame : {"Ninja_1_R_01.png", "Ninja_1_SW_00.png", "inAirPos.png",
                                  "Rest/weaponMale_20_R_01.png", "face_3.png", "weaponThorw_1.png", "10.png"}) {
            EXPECT_NE(cache->spriteFrameByName(frame), nullptr) << frame;
        }
        EXPECT_NE(ninja->getBodySprite()->getTexture(), nullptr);
        EXPECT_NE(ninja->getWeaponSprite()->getTexture(), nullptr);
        EXPECT_TRUE(shows(ninja->getFaceSprite(), "face_3.png"));
    }
}

TEST_F(CharacterTest, SetUpLeavesTheFigureRestingWithItsLoopsRunning)
{
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    Character* ninja = layer->getNinja();
    EXPECT_EQ(ninja->getPose(), Character::kPoseRest);
    EXPECT_FALSE(ninja->isFollowing());
    EXPECT_FALSE(ninja->isStriking());
    EXPECT_EQ(ninja->getTargetPoint(), engine::Vec2(0, 0));
    EXPECT_NE(ninja->getBodySprite()->getActionByTag(Character::kRestActionTag), nullptr);
    EXPECT_EQ(ninja->getWeaponSprite()->numberOfRunningActions(), 1u);
    EXPECT_EQ(ninja->getFaceSprite()->numberOfRunningActions(), 1u);

    // The rest loop plays the eleven frames, 0.08 s each: 0.4 s in, frame 05 shows.
    step(0.42f);
    // 0.42 / 0.08 = 5.25, so the sixth frame is showing. The extra 0.02 s keeps the check away
    // from the change at 0.40 s, where rounding could decide. The weapon's loop has to keep the
    // same time as the body's.
    EXPECT_TRUE(shows(ninja->getBodySprite(), "Ninja_1_R_05.png"));
    EXPECT_TRUE(shows(ninja->getWeaponSprite(), "Rest/weaponMale_20_R_05.png"));

    // A second rest request while the loop runs starts nothing new.
    ninja->playRestAnim();
    EXPECT_EQ(ninja->getBodySprite()->numberOfRunningActions(), 1u);
    EXPECT_EQ(ninja->getWeaponSprite()->numberOfRunningActions(), 1u);
}

TEST_F(CharacterTest, PosesGoRestStrikeInAirAndBackToRestBelowThirtyFivePercent)
{
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    Character* ninja = layer->getNinja();
    const float H = layer->getWindowSize().height;

    stopEverything(ninja);
    ninja->playAnimationWithType(kAnimStrike);
    EXPECT_EQ(ninja->getPose(), Character::kPoseStrike);
    EXPECT_TRUE(ninja->isStriking());
    step(0.15f);
    // 0.15 / 0.07 is a little over 2, so the third frame, number 02, is showing on both body and
    // weapon.
    EXPECT_TRUE(shows(ninja->getBodySprite(), "Ninja_1_SW_02.png"));
    EXPECT_TRUE(shows(ninja->getWeaponSprite(), "SouthWest/weaponMale_20_SW_02.png"));

    // The touch ends during the strike, up in the window.
    ninja->getBodySprite()->setPositionY(0.36f * H);
    // The actions stop before the pose changes; otherwise the rest of the strike could go on to
    // replace the in-air picture.
    stopEverything(ninja);
    // Stopping the body's actions leaves this flag set, so it is lowered by hand.
    ninja->setStriking(false);
    ninja->setInAirPos();
    EXPECT_EQ(ninja->getPose(), Character::kPoseInAir);
    EXPECT_TRUE(shows(ninja->getBodySprite(), "inAirPos.png"));
    EXPECT_TRUE(shows(ninja->getWeaponSprite(), "Rest/weaponMale_20_InAirPos.png"));

    // The frame step brings back the rest pose only below 0.35 H.
    struct Row {
        float heightFraction;
        int expectedPose;
    };
    // Two heights just above the limit and one just below it. The low one comes last because it
    // ends the in-air pose that the other two start from.
    const Row rows[] = {
        {0.36f, Character::kPoseInAir},
        {0.351f, Character::kPoseInAir},
        {0.349f, Character::kPoseRest},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("body at " + std::to_string(row.heightFraction) + " H");
        ninja->getBodySprite()->setPositionY(row.heightFraction * H);
        step(kDt);
        EXPECT_EQ(ninja->getPose(), row.expectedPose);
    }
    // The return to rest must also start the loops again, not just change the pose value:
    // stopEverything had ended them.
    EXPECT_NE(ninja->getBodySprite()->getActionByTag(Character::kRestActionTag), nullptr);
    EXPECT_EQ(ninja->getWeaponSprite()->numberOfRunningActions(), 1u);
}

TEST_F(CharacterTest, InAirPoseIsTakenOnlyFromRestOrStrike)
{
    struct Row {
        const char* name;
        int pose; // the pose the figure is brought into first
        int expected;
    };
    const Row rows[] = {
        {"from rest", Character::kPoseRest, Character::kPoseInAir},
        {"from a strike", Character::kPoseStrike, Character::kPoseInAir},
        {"already in the air", Character::kPoseInAir, Character::kPoseInAir},
    };
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new figure starts at rest, so no row inherits the pose of the one before.
        Figure figure(layer, 2);
        Character* ninja = figure.ninja;
        // Both the strike row and the in-air row go through a strike here; the in-air row then
        // takes one more step below.
        if (row.pose != Character::kPoseRest) {
            stopEverything(ninja);
            ninja->playAnimationWithType(kAnimStrike);
            ASSERT_EQ(ninja->getPose(), Character::kPoseStrike);
        }
        if (row.pose == Character::kPoseInAir) {
            ninja->setInAirPos();
            ASSERT_EQ(ninja->getPose(), Character::kPoseInAir);
            // A marker place: an in-air request that took effect would set the face's position
            // again and wipe it out.
            ninja->getFaceSprite()->setPosition(-1, -1);
        }
        ninja->setInAirPos();
        EXPECT_EQ(ninja->getPose(), row.expected);
        if (row.pose == Character::kPoseInAir) {
            // Ignored entirely: the face was not moved back to the in-air place.
            EXPECT_EQ(ninja->getFaceSprite()->getPosition(), engine::Vec2(-1, -1));
        } else {
            EXPECT_TRUE(shows(ninja->getBodySprite(), "inAirPos.png"));
        }
    }
}

TEST_F(CharacterTest, FaceSitsAtThePosesFactorsOfTheFramePointFile)
{
    struct Row {
        const char* name;
        int look;
        const char* key;
        const char* frame; // whose size the factors apply to
    };
    const Row rows[] = {
        {"male at rest", 1, "Rest", "Ninja_1_R_00.png"},
        {"male striking", 1, "Anim_1", "Ninja_1_SW_00.png"},
        {"male in the air", 1, "inAirPos", "inAirPos.png"},
        {"female at rest", 2, "Rest", "Ninja_2_R_00.png"},
        {"female striking", 2, "Anim_1", "Ninja_2_SW_00.png"},
    };
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    // The factors are read from the file here, apart from the code under test, so a change of the
    // data needs no change of the rows.
    engine::Dictionary* file = engine::plist::dictionaryFromFile("FramePoints.plist");
    ASSERT_NE(file, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Figure figure(layer, row.look);
        Character* ninja = figure.ninja;
        auto* record = dynamic_cast<engine::Dictionary*>(file->objectForKey(row.look == 1 ? "Ninja_1" : "Ninja_2"));
        ASSERT_NE(record, nullptr);
        auto* factors = dynamic_cast<engine::Array*>(record->objectForKey(row.key));
        ASSERT_NE(factors, nullptr);
        // The array holds the factors as strings, horizontal first and vertical second. The casts
        // are unchecked, so both entries have to be strings.
        const float fx = static_cast<engine::String*>(factors->objectAtIndex(0))->floatValue();
        const float fy = static_cast<engine::String*>(factors->objectAtIndex(1))->floatValue();
        // The factors scale with the size of the pose's frame: a factor of 0.5 on a width of 100
        // would put the face at x = 50. The size comes from a fresh sprite, so it does not depend
        // on which frame the ninja shows at the moment.
        const engine::Size size = engine::Sprite::createWithSpriteFrameName(row.frame)->getContentSize();
        ASSERT_GT(size.height, 0.0f);

        // The in-air row passes through the strike as well, so its face has to be moved away from
        // the striking place.
        if (std::string(row.key) != "Rest") {
            stopEverything(ninja);
            ninja->playAnimationWithType(kAnimStrike);
        }
        if (std::string(row.key) == "inAirPos") {
            ninja->setInAirPos();
        }
        EXPECT_NEAR(ninja->getFaceSprite()->getPositionX(), size.width * fx, 0.001f);
        EXPECT_NEAR(ninja->getFaceSprite()->getPositionY(), size.height * fy, 0.001f);
    }
}

TEST_F(CharacterTest, AStoredWeaponWithoutASheetIsReplacedByTheKnifeAndTheFigureTakesEveryPose)
{
    Utility::setWeaponTypeInHand(0); // no weapon 0, so no sheet "WeaponMale_0" either
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    // The bad value is reported once, and the replacement is written back to the store, so the
    // getter gives 20 from then on.
    EXPECT_EQ(log().countContaining("\"weaponTypeInHand\" holds 0"), 1u);
    EXPECT_EQ(log().countContaining("WeaponMale_0"), 0u) << "no sheet of a weapon that does not exist is asked for";
    EXPECT_EQ(Utility::getWeaponTypeInHand(), 20);
    Character* ninja = layer->getNinja();
    ASSERT_NE(ninja, nullptr);
    EXPECT_EQ(ninja->getWeaponFirstFrame(), "Rest/weaponMale_20_R_01.png");
    EXPECT_EQ(ninja->getPose(), Character::kPoseRest);
    stopEverything(ninja);
    ninja->playAnimationWithType(kAnimStrike);
    EXPECT_EQ(ninja->getPose(), Character::kPoseStrike);
    step(0.25f);
    // 0.25 s is still within the 0.35 s of the five strike frames, and the in-air pose is taken
    // without stopping the strike first.
    ninja->setInAirPos();
    EXPECT_EQ(ninja->getPose(), Character::kPoseInAir);
    EXPECT_TRUE(shows(ninja->getBodySprite(), "inAirPos.png"));
    // The body was not lifted and stands on the ground line, at 0.28 or 0.31 of the height. That
    // is below 0.35, so the layer's frame step brings back the rest pose.
    step(0.1f);
    EXPECT_EQ(ninja->getPose(), Character::kPoseRest);
}

TEST_F(CharacterTest, StrikeIsRefusedForNineTenthsOfASecondAndWhileTheBodyRunsAnyAction)
{
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    // A figure of its own, out of reach of the layer's frame step.
    Figure figure(layer, 1);
    Character* ninja = figure.ninja;
    engine::Sprite* body = ninja->getBodySprite();

    // While the rest loop runs.
    ninja->playAnimationWithType(kAnimStrike);
    // A refused strike changes neither the pose nor the flag.
    EXPECT_EQ(ninja->getPose(), Character::kPoseRest);
    EXPECT_FALSE(ninja->isStriking());

    stopEverything(ninja);
    ninja->playAnimationWithType(kAnimStrike);
    ASSERT_TRUE(ninja->isStriking());
    EXPECT_EQ(ninja->getPose(), Character::kPoseStrike);

    // 5 frames of 0.07 s, as long again, and 0.2 s: the flag is set for 0.9 s.
    step(0.875f);
    // 2 x 5 x 0.07 + 0.2 = 0.9. The first step ends just short of that at 0.875 s, the second just
    // past it at 0.925 s.
    EXPECT_TRUE(ninja->isStriking());
    step(0.05f);
    EXPECT_FALSE(ninja->isStriking());
    EXPECT_EQ(body->numberOfRunningActions(), 0u);

    // The flag alone refuses a strike.
    ninja->playAnimationWithType(kAnimStrike);
    // One running action shows that the strike was accepted. Stopping it next leaves the flag as
    // the sole reason for a refusal.
    ASSERT_EQ(body->numberOfRunningActions(), 1u);
    body->stopAllActions();
    ninja->playAnimationWithType(kAnimStrike);
    EXPECT_EQ(body->numberOfRunningActions(), 0u);
    // Lowers the flag at once, so the next strike is accepted although no time has passed since
    // the last one.
    ninja->resetISAnimPlaying();
    ninja->playAnimationWithType(kAnimStrike);
    EXPECT_TRUE(ninja->isStriking());
    EXPECT_EQ(body->numberOfRunningActions(), 1u);
    // Longer than 0.9 s, so animation and flag are both over and the drop alone can refuse the
    // next strike.
    step(1.0f);

    // While a drop runs.
    body->setPositionY(0.6f * layer->getWindowSize().height);
    ninja->movingDown();
    ninja->playAnimationWithType(kAnimStrike);
    EXPECT_FALSE(ninja->isStriking());
    // Covers the whole 0.4 s drop, after which the body has no action left and a strike is
    // accepted again.
    step(0.5f);
    ninja->playAnimationWithType(kAnimStrike);
    EXPECT_TRUE(ninja->isStriking());
}

TEST_F(CharacterTest, SecondDropRequestCancelsTheRunningDrop)
{
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    Figure figure(layer, 2);
    Character* ninja = figure.ninja;
    engine::Sprite* body = ninja->getBodySprite();
    stopEverything(ninja);
    body->setPosition(300, 600);

    ninja->movingDown();
    step(0.1875f); // under half the 0.4 s drop
    EXPECT_FLOAT_EQ(body->getPositionX(), 300);
    EXPECT_LT(body->getPositionY(), 600);
    EXPECT_GT(body->getPositionY(), ninja->getGroundY() + 100);
    // With a drop under way this call stops it and starts no other, so the body hangs where it
    // was.
    ninja->movingDown();
    EXPECT_EQ(body->getActionByTag(Character::kDropActionTag), nullptr);
    const float stopped = body->getPositionY();
    // Longer than a full drop: a fall that was still running in any form would change the height
    // by now.
    step(0.5f);
    EXPECT_FLOAT_EQ(body->getPositionY(), stopped);

    // The third request finds no drop running and starts a new one from the height where the body
    // stopped. The sideways place stays at 300 throughout.
    ninja->movingDown();
    step(0.5f);
    EXPECT_FLOAT_EQ(body->getPositionY(), ninja->getGroundY());
    EXPECT_FLOAT_EQ(body->getPositionX(), 300);
}

TEST_F(CharacterTest, FollowStepMovesTenThousandFiveHundredPointsASecondTowardsTheFinger)
{
    struct Row {
        const char* name;
        // For the 3-4-5 row the way to the finger is (300, 400), 500 long, so the 15-long step is
        // (9, 12). Times 700 / 60 it becomes (105, 140), which takes the body from (300, 300) to
        // (405, 440).
        engine::Vec2 body;
        engine::Vec2 target;
        float dt;
        bool following;
        engine::Vec2 expected;
        // Judged after the move: starting 100 from the finger, the body goes 175 further to 675
        // and ends 75 away, under 150, so following stops. A step past a side edge is dropped
        // whole: 100 - 105 = -5 would be outside, so the height stays at 300 too.
        bool followingAfter;
    };
    // Steps of 15 along the direction to the finger, times dt x 700.
    const Row rows[] = {
        {"rightwards", {300, 400}, {900, 400}, 1.0f / 60, true, {475, 400}, true},
        {"up and right, 3-4-5", {300, 300}, {600, 700}, 1.0f / 60, true, {405, 440}, true},
        {"down and left", {700, 700}, {400, 300}, 1.0f / 60, true, {595, 560}, true},
        {"twice the frame time", {200, 400}, {900, 400}, 1.0f / 30, true, {550, 400}, true},
        {"not yet following: only measures", {300, 400}, {900, 400}, 1.0f / 60, false, {300, 400}, true},
        {"would leave at the left", {100, 300}, {-200, 700}, 1.0f / 60, true, {100, 300}, true},
        {"would leave at the right", {1000, 300}, {1300, 700}, 1.0f / 60, true, {1000, 300}, true},
        {"close to the finger: overshoots, then stops", {500, 400}, {600, 400}, 1.0f / 60, true, {675, 400}, false},
        {"on the finger", {500, 400}, {500, 400}, 1.0f / 60, true, {500, 400}, false},
    };
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    Character* ninja = layer->getNinja();
    engine::Sprite* body = ninja->getBodySprite();
    // The lowest finger in the rows is at y = 300. Were that under half the body's height, the
    // figure would move sideways without rising and the diagonal rows would fail.
    ASSERT_LT(0.5f * body->getContentSize().height, 300.0f) << "the rows assume fingers above half the body";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Also removes a drop that an earlier row started, so the tag checked at the end belongs
        // to this row.
        stopEverything(ninja);
        body->setPosition(row.body);
        ninja->setTargetPoint(row.target);
        ninja->setFollowing(row.following);
        // Called directly and with no frame run afterwards, so a drop that starts here has not yet
        // moved the body when its position is compared.
        layer->updateCharPos(row.dt);
        EXPECT_NEAR(body->getPositionX(), row.expected.x, 0.01f);
        EXPECT_NEAR(body->getPositionY(), row.expected.y, 0.01f);
        EXPECT_EQ(ninja->isFollowing(), row.followingAfter);
        // Ending closer than 150 starts the drop to the ground line.
        EXPECT_EQ(body->getActionByTag(Character::kDropActionTag) != nullptr, !row.followingAfter);
    }
}

TEST_F(CharacterTest, FingerNearTheBottomEdgeMovesTheFigureOnlySideways)
{
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    Character* ninja = layer->getNinja();
    engine::Sprite* body = ninja->getBodySprite();
    const float halfBody = 0.5f * body->getContentSize().height;
    stopEverything(ninja);

    // Target (x + 300, just under half the body height) from (x, y): the sideways part of a 15-long step.
    const engine::Vec2 start(300, halfBody + 400);
    // One point under half the body's height is just low enough to suppress the vertical part.
    const engine::Vec2 target(600, halfBody - 1);
    body->setPosition(start);
    ninja->setTargetPoint(target);
    ninja->setFollowing(true);
    layer->updateCharPos(1.0f / 60);
    // The vertical distance still counts in the length, so the sideways move is shorter than 175:
    // d is (300, -401), about 500.8 long, which gives 175 x 300 / 500.8, or about 104.8.
    const engine::Vec2 d = target - start;
    EXPECT_NEAR(body->getPositionX(), start.x + 15 * d.x / d.length() * 700 / 60, 0.01f);
    EXPECT_FLOAT_EQ(body->getPositionY(), start.y);
}

TEST_F(CharacterTest, EndOfFollowingDropsTheFigureAndRemembersTheFingerAsTouchStart)
{
    GameLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    Character* ninja = layer->getNinja();
    engine::Sprite* body = ninja->getBodySprite();
    stopEverything(ninja);
    body->setPosition(400, 500);
    ninja->setTargetPoint(engine::Vec2(640, 480));
    // The schedule has to use the name "charPos", since that is the entry unScheduleCharPos takes
    // off.
    layer->schedule([layer](float dt) { layer->updateCharPos(dt); }, 0, "charPos");

    layer->unScheduleCharPos();
    EXPECT_FALSE(layer->isScheduled("charPos"));
    // The new touch start is the ninja's target point, not the place where the body is.
    EXPECT_EQ(layer->getTouchStartPoint(), engine::Vec2(640, 480));
    EXPECT_NE(body->getActionByTag(Character::kDropActionTag), nullptr);
    step(0.45f);
    EXPECT_FLOAT_EQ(body->getPositionY(), ninja->getGroundY());
    EXPECT_FLOAT_EQ(body->getPositionX(), 400);
}

} // namespace
