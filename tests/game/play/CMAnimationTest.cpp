// Frame animations from the sheets: the two-digit numbering of the play animations and the plain numbering
// (with the optional way back) of the other builder.
#include "GameTest.h"

#include "play/CMAnimation.h"

#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrameCache.h"

#include <string>
#include <vector>

namespace {

// Checks both builders by comparing the frame pointers inside an animation with those the shared
// frame cache returns for the expected names. The sheets loaded in the set-up fill that cache, so
// they must be in before a builder or a name lookup runs. Both sides have to give the same objects
// in the same order, so a wrong number, a missing frame or a changed order fails the comparison.
class CMAnimationTest : public game_test::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        useLaunchDirectories();
        Utility::addSpriteSheet("Ninja_1_Anim");
        Utility::addSpriteSheet("WeaponInHand");
    }

    static std::vector<engine::SpriteFrame*> framesNamed(const std::vector<std::string>& names)
    {
        std::vector<engine::SpriteFrame*> frames;
        for (const std::string& name : names) {
            // An unknown name puts a null in the list and records a failure without ending the
            // test, so the list keeps its length and the message tells which picture is missing.
            frames.push_back(engine::SpriteFrameCache::getInstance()->spriteFrameByName(name));
            EXPECT_NE(frames.back(), nullptr) << name;
        }
        return frames;
    }

    static std::vector<engine::SpriteFrame*> framesOf(engine::Animation* animation)
    {
        std::vector<engine::SpriteFrame*> frames;
        for (const auto& frame : animation->getFrames()) {
            // Bare pointers are enough for comparing identity; the list takes no ownership of the
            // frames.
            frames.push_back(frame.get());
        }
        return frames;
    }
};

TEST_F(CMAnimationTest, AnimationWithFrameNumbersFramesWithTwoDigitsUpToNineAndPlainlyAfter)
{
    struct Row {
        const char* prefix;
        int count;
        float delay;
        std::vector<std::string> frames;
    };
    // Numbering starts at 0, so a count of 11 ends at 10 and crosses the change from "09" to "10",
    // while a count of 1 gives frame 00 alone.
    const Row rows[] = {
        {"Ninja_1_SW_", 5, 0.07f,
         {"Ninja_1_SW_00.png", "Ninja_1_SW_01.png", "Ninja_1_SW_02.png", "Ninja_1_SW_03.png", "Ninja_1_SW_04.png"}},
        {"Ninja_1_R_", 11, 0.08f,
         {"Ninja_1_R_00.png", "Ninja_1_R_01.png", "Ninja_1_R_02.png", "Ninja_1_R_03.png", "Ninja_1_R_04.png",
          "Ninja_1_R_05.png", "Ninja_1_R_06.png", "Ninja_1_R_07.png", "Ninja_1_R_08.png", "Ninja_1_R_09.png",
          "Ninja_1_R_10.png"}},
        {"Ninja_1_R_", 1, 0.5f, {"Ninja_1_R_00.png"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.prefix) + " x " + std::to_string(row.count));
        engine::Animation* animation = CMAnimation::animationWithFrame(row.prefix, row.count, row.delay);
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(framesOf(animation), framesNamed(row.frames));
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), row.delay);
    }
}

TEST_F(CMAnimationTest, AnimateWithFileNumbersFramesPlainlyAndGoesBackWhenAsked)
{
    struct Row {
        // The numbers run from 0 to count - 1: a count of 3 asks for 0, 1 and 2, of which 1 and 2
        // exist. With the way back the list is 1, 2, 2, 1, so the turning picture comes twice. A
        // count of 12 stops at 11.
        int count;
        bool reverse;
        std::vector<std::string> frames;
    };
    // The in-hand sheet names its pictures "1.png" to "12.png"; there is no "0.png", so that one is left out.
    const Row rows[] = {
        {3, false, {"1.png", "2.png"}},
        {3, true, {"1.png", "2.png", "2.png", "1.png"}},
        {12,
         false,
         {"1.png", "2.png", "3.png", "4.png", "5.png", "6.png", "7.png", "8.png", "9.png", "10.png", "11.png"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.count) + (row.reverse ? " and back" : ""));
        engine::Animation* animation = CMAnimation::animateWithFile("", row.count, 0.1f, row.reverse);
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(framesOf(animation), framesNamed(row.frames));
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
    }
}

} // namespace
