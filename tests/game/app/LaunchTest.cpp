// Launch through the native initialisation entry: first-run and first-initialisation defaults, what a second
// launch keeps, the arena repair, the music switch, a lost graphics context and background/foreground.
#include "GameTest.h"

#include "engine/audio/AudioEngine.h"
#include "engine/director/NotificationCenter.h"

#include <string>
#include <vector>

namespace {

// A snapshot of the stored loadout, so that one comparison covers every value a launch might
// overwrite.
struct Loadout {
    int bg, face, character, throwWeapon, inHand;
    // The weapon kinds run from 1 to 4, so kind k is at index k - 1.
    int counts[4];
    // The defaulted comparison also compares the array element by element.
    bool operator==(const Loadout&) const = default;
};

Loadout storedLoadout()
{
    return {Utility::getBg(),
            Utility::getCharFace(),
            Utility::getChar(),
            Utility::getWeaponTypeThrow(),
            Utility::getWeaponTypeInHand(),
            {Utility::getThrowWeaponCount(1), Utility::getThrowWeaponCount(2), Utility::getThrowWeaponCount(3),
             Utility::getThrowWeaponCount(4)}};
}

// Lets a failed comparison print the values instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Loadout& l)
{
    return out << "bg " << l.bg << " face " << l.face << " char " << l.character << " throw " << l.throwWeapon
               << " in-hand " << l.inHand << " counts " << l.counts[0] << "," << l.counts[1] << "," << l.counts[2]
               << "," << l.counts[3];
}

class LaunchTest : public game_test::GameTest {
protected:
    /// Ends this process's game and launches again on the same store, as the next run of the application would.
    void relaunch(int width = 1024, int height = 768)
    {
        // Order matters: the old game has to end before nativeInit, which otherwise would only
        // rebuild the graphics and return false.
        restartProcess();
        ASSERT_TRUE(AppEntry::nativeInit(width, height));
    }

    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
};

TEST_F(LaunchTest, FirstRunStoresTheDefaults)
{
    ASSERT_FALSE(AppEntry::isLaunched());
    ASSERT_TRUE(AppEntry::nativeInit(1024, 768));
    EXPECT_TRUE(AppEntry::isLaunched());
    for (const char* key : {"firstrun", "music", "sounds", "firstInitalize", "bgMusicKey"}) {
        // Read with the default false, so a key that was never written fails.
        EXPECT_TRUE(store()->getBoolForKey(key, false)) << key;
    }
    // In the order of the fields: arena 1, face 0, character 1, throw weapon 4, in-hand weapon 20
    // and one of each throw weapon.
    EXPECT_EQ(storedLoadout(), (Loadout{1, 0, 1, 4, 20, {1, 1, 1, 1}}));
    for (int kind = 1; kind <= 4; ++kind) {
        const std::string key = "throwWeapon" + std::to_string(kind) + "Count";
        // The default -1 cannot be mistaken for the expected 1, so this proves that the key is in
        // the store.
        EXPECT_EQ(store()->getIntegerForKey(key, -1), 1) << key << " is written, not only defaulted";
    }
    EXPECT_EQ(engine::Director::getInstance()->getAnimationInterval(), 1.0 / 60);
    EXPECT_NE(Utility::soundEngine, nullptr);

    runFrames(1);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), nullptr) << "the main menu runs";
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    EXPECT_EQ(Utility::soundEngine, audio);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusicFile(), "gameBgTheme.mp3") << "the menu's music";
    EXPECT_TRUE(audio->isEffectLoaded("gamePlayTheme.mp3")) << "preloaded as an effect";
}

TEST_F(LaunchTest, StoredVolumesAreAppliedAtLaunch)
{
    Utility::setMusicValue(0.25f);
    Utility::setSoundValue(0.5f);
    // The volumes are written before the first launch; reopening makes the launch read them from
    // the store.
    reopenStore();
    ASSERT_TRUE(AppEntry::nativeInit(1024, 768));
    runFrames(1);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.5f);
}

TEST_F(LaunchTest, SecondLaunchKeepsTheStoredLoadout)
{
    ASSERT_TRUE(AppEntry::nativeInit(1024, 768));
    // Every value differs from the first-run default, so one that was reset would show. The count
    // 0 also checks that a used-up weapon is not taken for a missing entry.
    const Loadout chosen{3, 5, 2, 2, 7, {0, 2, 3, 5}};
    Utility::setBg(chosen.bg);
    Utility::setCharFace(chosen.face);
    Utility::setChar(chosen.character);
    Utility::setWeaponTypeThrow(chosen.throwWeapon);
    Utility::setWeaponTypeInHand(chosen.inHand);
    for (int kind = 1; kind <= 4; ++kind) {
        Utility::setThrowWeaponCount(chosen.counts[kind - 1], kind);
    }
    store()->setBoolForKey("music", false); // the player's own choice survives too

    relaunch(1280, 720);
    EXPECT_EQ(storedLoadout(), chosen);
    // Asked with the default true, so false can only come from the stored choice.
    EXPECT_FALSE(store()->getBoolForKey("music", true)) << "first-run keys are written only on the first run";
}

TEST_F(LaunchTest, MusicSwitchIsOnAgainAtEveryLaunch)
{
    ASSERT_TRUE(AppEntry::nativeInit(800, 480));
    for (int launch = 0; launch < 2; ++launch) {
        // Switched off before each relaunch, so the launch itself must turn it on again. The loop
        // covers launches 2 and 3.
        Utility::setBGMusicPlaying(false);
        relaunch(800, 480);
        EXPECT_TRUE(Utility::getBGMusicPlaying()) << "launch " << launch + 2;
    }
}

TEST_F(LaunchTest, StoredArenaZeroStartsWithArenaOne)
{
    // With the loadout already initialised, only the arena repair can change the arena.
    store()->setBoolForKey("firstrun", true);
    store()->setBoolForKey("firstInitalize", true);
    Utility::setBg(0);
    Utility::setChar(2);
    reopenStore();
    ASSERT_TRUE(AppEntry::nativeInit(1024, 768));
    EXPECT_EQ(Utility::getBg(), 1);
    EXPECT_EQ(Utility::getChar(), 2);
    // Another first initialisation would have stored 20 here.
    EXPECT_EQ(Utility::getWeaponTypeInHand(), 0) << "first initialisation did not run again";
}

TEST_F(LaunchTest, LaterInitialisationRebuildsGraphicsOnly)
{
    ASSERT_TRUE(AppEntry::nativeInit(1024, 768));
    runFrames(2);
    engine::Director* director = engine::Director::getInstance();
    engine::Node* scene = director->getRunningScene();
    ASSERT_NE(scene, nullptr);
    // Differs from the default 1, so a repeated first-run write would be noticed.
    Utility::setBg(3);

    int posted = 0;
    engine::NotificationCenter::getInstance()->addObserver(
        scene, [&posted](engine::Ref*) { ++posted; }, "event_come_to_foreground");
    // False means that the game was already launched; the new size 800x480 is not taken over.
    EXPECT_FALSE(AppEntry::nativeInit(800, 480));
    runFrames(1);
    EXPECT_EQ(posted, 1);
    // The observer refers to the local posted, so it has to go before the test returns.
    engine::NotificationCenter::getInstance()->removeAllObservers(scene);
    EXPECT_EQ(director->getRunningScene(), scene) << "no scene change";
    EXPECT_EQ(director->getWinSize(), engine::Size(1024, 768)) << "the profile stays";
    EXPECT_TRUE(Utility::isPad);
    EXPECT_FALSE(Utility::isPhoneHd);
    EXPECT_EQ(Utility::getBg(), 3) << "no first-run writes";
}

TEST_F(LaunchTest, BackgroundStopsTheLoopAndForegroundStartsIt)
{
    ASSERT_TRUE(AppEntry::nativeInit(1024, 768));
    runFrames(1);
    engine::Director* director = engine::Director::getInstance();
    // Taken before the pause, to show at the end that frames are counted again.
    const auto frames = director->getTotalFrames();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());
    AppEntry::enterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // The file name is kept while paused, so returning to the foreground can go on with the same
    // music.
    EXPECT_EQ(audio->getBackgroundMusicFile(), "gameBgTheme.mp3") << "paused, not stopped";
    runFrames(3);
    AppEntry::enterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusicFile(), "gameBgTheme.mp3");
    runFrames(1);
    EXPECT_GT(director->getTotalFrames(), frames);
}

} // namespace
