// The player profile: defaults of a fresh store, the throw-weapon kinds and mirrors, monotonic best scores,
// the right-answer keys and the level keys shared by the subjects.
#include "GameTest.h"

#include "engine/base/String.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class ProfileStoreTest : public game_test::GameTest {};

TEST_F(ProfileStoreTest, FreshStoreReadsTheDefaults)
{
    struct Case {
        const char* name;
        // Returning double lets the int, bool and float getters share one table; false reads as 0.
        std::function<double()> read;
        double expected;
    };
    // Kinds 1 to 3 start at 0, while kind 4 starts at 1. Kinds 0 and 5 also give 1, but that is
    // the answer for an unknown kind and not a stored count.
    const std::vector<Case> cases = {
        {"getBg", [] { return Utility::getBg(); }, 1},
        {"getChar", [] { return Utility::getChar(); }, 0},
        {"getCharFace", [] { return Utility::getCharFace(); }, 0},
        {"getWeaponTypeInHand", [] { return Utility::getWeaponTypeInHand(); }, 0},
        {"getWeaponTypeThrow", [] { return Utility::getWeaponTypeThrow(); }, 0},
        {"getThrowWeaponCount(1)", [] { return Utility::getThrowWeaponCount(1); }, 0},
        {"getThrowWeaponCount(2)", [] { return Utility::getThrowWeaponCount(2); }, 0},
        {"getThrowWeaponCount(3)", [] { return Utility::getThrowWeaponCount(3); }, 0},
        {"getThrowWeaponCount(4)", [] { return Utility::getThrowWeaponCount(4); }, 1},
        {"getThrowWeaponCount(0)", [] { return Utility::getThrowWeaponCount(0); }, 1},
        {"getThrowWeaponCount(5)", [] { return Utility::getThrowWeaponCount(5); }, 1},
        {"getCoinCount", [] { return Utility::getCoinCount(); }, 0},
        {"getLevelClearState(1)", [] { return Utility::getLevelClearState(1); }, 0},
        {"getLevelBestScore(1)", [] { return Utility::getLevelBestScore(1); }, 0},
        {"getAllLevelBestScore", [] { return Utility::getAllLevelBestScore(); }, 0},
        {"getDefaultLevel", [] { return Utility::getDefaultLevel(); }, 0},
        {"getTotalQuesLeft", [] { return Utility::getTotalQuesLeft(); }, 0},
        {"getTotalRightAns", [] { return Utility::getTotalRightAns(); }, 0},
        {"getBGMusicPlaying", [] { return Utility::getBGMusicPlaying(); }, 0},
        {"shouldPlayBackgroundMusic", [] { return Utility::shouldPlayBackgroundMusic(); }, 0},
        {"shouldPlaySounds", [] { return Utility::shouldPlaySounds(); }, 0},
        {"getMusicValue", [] { return Utility::getMusicValue(); }, 1.0},
        {"getSoundValue", [] { return Utility::getSoundValue(); }, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.read(), c.expected) << c.name;
    }
    // The result is dereferenced at once, so getRightAnswer must give a string object even for a
    // key that was not written.
    EXPECT_EQ(Utility::getRightAnswer(kAnswerFirst)->getString(), "");
    EXPECT_EQ(Utility::getRightAnswer(kAnswerSecond)->getString(), "");
}

TEST_F(ProfileStoreTest, ThrowWeaponKindsOutsideOneToFourAreIgnored)
{
    // The counts 11 to 14 differ from kind to kind, so a write that lands under the wrong key
    // shows up in the reads below.
    for (int kind = 1; kind <= 4; ++kind) {
        Utility::setThrowWeaponCount(10 + kind, kind);
    }
    Utility::setThrowWeaponCount(99, 0);
    Utility::setThrowWeaponCount(99, 5);
    reopenStore();
    // The writes above already set the mirrors. Overwriting them with -1 proves that the later
    // values come from the reads, and reopening the store first proves that those reads come from
    // what was saved.
    Utility::throwWeapon1Count = Utility::throwWeapon2Count = Utility::throwWeapon3Count = Utility::throwWeapon4Count =
        -1;
    const int* mirrors[] = {&Utility::throwWeapon1Count, &Utility::throwWeapon2Count, &Utility::throwWeapon3Count,
                            &Utility::throwWeapon4Count};
    for (int kind = 1; kind <= 4; ++kind) {
        EXPECT_EQ(Utility::getThrowWeaponCount(kind), 10 + kind) << "kind " << kind;
        EXPECT_EQ(*mirrors[kind - 1], 10 + kind) << "a read updates the mirror of kind " << kind;
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("throwWeapon" + std::to_string(kind) + "Count"),
                  10 + kind);
    }
    EXPECT_EQ(Utility::getThrowWeaponCount(0), 1);
    EXPECT_EQ(Utility::getThrowWeaponCount(5), 1);
    // The default of 0 makes a missing key read as false; a stored 99 would convert to true and
    // fail.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getIntegerForKey("throwWeapon0Count", 0));
    EXPECT_FALSE(engine::UserDefault::getInstance()->getIntegerForKey("throwWeapon5Count", 0));

    Utility::setThrowWeaponCount(3, 2);
    EXPECT_EQ(Utility::throwWeapon2Count, 3) << "a write updates the mirror";
}

TEST_F(ProfileStoreTest, LoadoutKeysAreTheStoredNames)
{
    struct Case {
        const char* key;
        std::function<void(int)> write;
        std::function<int()> read;
    };
    // The key texts are what existing profiles hold, so renaming one loses the saved value. They
    // need not resemble the accessor: the count of right answers lives under "setTotalAns".
    const std::vector<Case> cases = {
        {"bgTypeKey", Utility::setBg, Utility::getBg},
        {"charTypeKey", Utility::setChar, Utility::getChar},
        {"charFaceTypeKey", Utility::setCharFace, Utility::getCharFace},
        {"weaponTypeInHand", Utility::setWeaponTypeInHand, Utility::getWeaponTypeInHand},
        {"weaponTypeThrow", Utility::setWeaponTypeThrow, Utility::getWeaponTypeThrow},
        {"totalCoinCount", Utility::setCoinCount, Utility::getCoinCount},
        {"defaultLevelKey", Utility::setDefaultLevel, Utility::getDefaultLevel},
        {"totalQuesLeft", Utility::setTotalQuesLeft, Utility::getTotalQuesLeft},
        {"setTotalAns", Utility::setTotalRightAns, Utility::getTotalRightAns},
    };
    // The increment comes before the write, so the nine rows store 4 to 12. No two rows share a
    // value and none equals a default, which exposes crossed keys as well as lost writes.
    int value = 3;
    for (const Case& c : cases) {
        c.write(++value);
        reopenStore(); // what the next launch reads
        EXPECT_EQ(c.read(), value) << c.key;
        // Reading the key directly with -1 as default tells a missing key from a stored value,
        // which the getter alone could hide.
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(c.key, -1), value) << c.key;
    }
    // 0.25 and 0.5 are exact in binary and differ from the default of 1.0, so the stored floats
    // cannot be mistaken for defaults.
    Utility::setMusicValue(0.25f);
    Utility::setSoundValue(0.5f);
    Utility::setBGMusicPlaying(true);
    reopenStore();
    EXPECT_FLOAT_EQ(engine::UserDefault::getInstance()->getFloatForKey("Music_Value_"), 0.25f);
    EXPECT_FLOAT_EQ(engine::UserDefault::getInstance()->getFloatForKey("Sound_Value_"), 0.5f);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("bgMusicKey"));
}

TEST_F(ProfileStoreTest, BestScoreOnlyRises)
{
    struct Step {
        int score;
        int best;
    };
    // The steps run on one stored value: 10 sets it, then 7, an equal 10 and 0 leave it at 10, and
    // 11 raises it to 11.
    const std::vector<Step> steps = {{10, 10}, {7, 10}, {10, 10}, {0, 10}, {11, 11}};
    for (const Step& step : steps) {
        Utility::setLevelBestScore(3, step.score);
        EXPECT_EQ(Utility::getLevelBestScore(3), step.best) << "after " << step.score;
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("levelBestScore_3"), step.best);
    }
    EXPECT_EQ(Utility::getLevelBestScore(4), 0) << "levels keep their own best";
}

TEST_F(ProfileStoreTest, AllLevelBestScoreAddsLevelsOneToSixteen)
{
    int expected = 0;
    // Levels 1 to 16 add up to 2 * 136 = 272. Level 17 stores 34 and level 0 stores 1000, so
    // counting either by mistake would give 306 or 1272.
    for (int level = 1; level <= 17; ++level) {
        Utility::setLevelBestScore(level, level * 2);
        if (level <= 16) {
            expected += level * 2;
        }
    }
    Utility::setLevelBestScore(0, 1000);
    EXPECT_EQ(Utility::getAllLevelBestScore(), expected) << "level 17 and level 0 are not counted";
}

TEST_F(ProfileStoreTest, RightAnswerSetsTheExpectedCountOnlyForARealText)
{
    // 7 is a count that neither answer slot produces, so an unchanged value is easy to tell from a
    // rewritten one.
    Utility::setTotalRightAns(7);
    Utility::setRightAnswer(std::string("(null)"), kAnswerSecond);
    EXPECT_EQ(Utility::getRightAnswer(kAnswerSecond)->getString(), "(null)");
    EXPECT_EQ(Utility::getTotalRightAns(), 7) << "\"(null)\" leaves setTotalAns alone";

    Utility::setRightAnswer(engine::String::create("Mitochondrion"), kAnswerSecond);
    EXPECT_EQ(Utility::getTotalRightAns(), 2);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("rightAnswer_2"), "Mitochondrion");

    // The count follows the latest real text, not the number of stored answers: saving the first
    // answer last brings it down from 2 to 1. Code that stores both answers must store the second
    // one last to end with 2.
    Utility::setRightAnswer(std::string("Anaphase"), kAnswerFirst);
    EXPECT_EQ(Utility::getTotalRightAns(), 1);
    EXPECT_EQ(Utility::getRightAnswer(kAnswerFirst)->getString(), "Anaphase");
    EXPECT_EQ(Utility::getRightAnswer(kAnswerSecond)->getString(), "Mitochondrion");
}

TEST_F(ProfileStoreTest, LevelStateIsSharedByTheSubjects)
{
    Utility::dbName = "db_bio.sqlite";
    Utility::currentGameType = 2;
    // Mind the argument order: the clear state takes the value first and the level second, while
    // the best score takes the level first.
    Utility::setLevelClearState(true, 5);
    Utility::setLevelBestScore(5, 40);
    for (const auto& [type, db] : {std::pair{1, "db_psych.sqlite"}, std::pair{3, "db_physical.sqlite"}}) {
        Utility::currentGameType = type;
        Utility::dbName = db;
        EXPECT_TRUE(Utility::getLevelClearState(5)) << db;
        EXPECT_EQ(Utility::getLevelBestScore(5), 40) << db;
        EXPECT_FALSE(Utility::getLevelClearState(4)) << db;
    }
    // The key holds the level number and no subject, which is why the other two subjects see the
    // same state.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("NCLevelClear_5"));
}

} // namespace
