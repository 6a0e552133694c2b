// The music rules of the facade against the real audio engine (SDL's dummy audio driver).
#include "GameTest.h"

#include "engine/audio/AudioEngine.h"

#include <string>
#include <vector>

namespace {

// m_audio is the same singleton that the facade stores in Utility::soundEngine, so the tests act
// through Utility and read the effect straight off the engine.
class MusicTest : public game_test::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        useLaunchDirectories();
        m_audio = engine::AudioEngine::getInstance();
    }

    /// The track that plays (empty when none plays).
    std::string playing() const
    {
        // The file name is asked for only while music plays, so silence compares equal to an empty
        // string whatever name the engine still holds.
        return m_audio->isBackgroundMusicPlaying() ? m_audio->getBackgroundMusicFile() : std::string();
    }

    engine::AudioEngine* m_audio = nullptr;
};

TEST_F(MusicTest, PlayOrPauseFollowsTheSwitches)
{
    enum class Before { Silent, MenuThemePlays, MenuThemePaused };
    struct Case {
        const char* name;
        bool music;      // "music": music may play at all
        bool switchedOn; // "bgMusicKey": the player's switch
        Before before;
        const char* playingAfter;
        float volumeAfter;
    };
    // The two flags act on different things: "music" decides whether a track may play, the
    // player's switch decides the volume. In the fifth row gameBgTheme.mp3 plays at 1.0 with the
    // switch off; the call for gamePlayTheme.mp3 leaves that track running and drops the volume to
    // 0.0.
    const std::vector<Case> cases = {
        {"a playing track is kept", true, true, Before::MenuThemePlays, "gameBgTheme.mp3", 1.0f},
        {"silence starts the track", true, true, Before::Silent, "gamePlayTheme.mp3", 1.0f},
        {"a paused track counts as silence", true, true, Before::MenuThemePaused, "gamePlayTheme.mp3", 1.0f},
        {"switch off starts the track muted", true, false, Before::Silent, "gamePlayTheme.mp3", 0.0f},
        {"switch off mutes the playing track", true, false, Before::MenuThemePlays, "gameBgTheme.mp3", 0.0f},
        {"music off stops the playing track", false, true, Before::MenuThemePlays, "", 1.0f},
        {"music off starts nothing", false, true, Before::Silent, "", 1.0f},
    };
    for (const Case& c : cases) {
        // The rows share one engine and the muted rows leave the volume at 0.0, so track and
        // volume are put back before a row sets its own switches.
        m_audio->stopBackgroundMusic();
        m_audio->setBackgroundMusicVolume(1.0f);
        engine::UserDefault::getInstance()->setBoolForKey("music", c.music);
        Utility::setBGMusicPlaying(c.switchedOn);
        if (c.before != Before::Silent) {
            m_audio->playBackgroundMusic("gameBgTheme.mp3", true);
            ASSERT_EQ(playing(), "gameBgTheme.mp3") << c.name;
            if (c.before == Before::MenuThemePaused) {
                m_audio->pauseBackgroundMusic();
            }
        }
        Utility::playOrPauseMusic("gamePlayTheme.mp3");
        EXPECT_EQ(playing(), c.playingAfter) << c.name;
        EXPECT_FLOAT_EQ(m_audio->getBackgroundMusicVolume(), c.volumeAfter) << c.name;
    }
}

TEST_F(MusicTest, PlaySceneStopsTheMenuThemeThenStartsItsOwn)
{
    engine::UserDefault::getInstance()->setBoolForKey("music", true);
    Utility::setBGMusicPlaying(true);
    Utility::playOrPauseMusic("gameBgTheme.mp3");
    ASSERT_EQ(playing(), "gameBgTheme.mp3");
    // A request for another track is ignored while one plays, which is why stopMusic has to come
    // before the third request.
    Utility::playOrPauseMusic("gamePlayTheme.mp3");
    EXPECT_EQ(playing(), "gameBgTheme.mp3");
    Utility::stopMusic();
    EXPECT_EQ(playing(), "");
    Utility::playOrPauseMusic("gamePlayTheme.mp3");
    EXPECT_EQ(playing(), "gamePlayTheme.mp3");

    Utility::changeMusicVolume(0.0f);
    EXPECT_FLOAT_EQ(m_audio->getBackgroundMusicVolume(), 0.0f);
    Utility::changeMusicVolume(1.0f);
    EXPECT_FLOAT_EQ(m_audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(playing(), "gamePlayTheme.mp3") << "the volume switch never changes the track";
}

TEST_F(MusicTest, SoundEngineIsFetchedOnFirstUse)
{
    // SetUp fetches the engine directly and leaves the facade's pointer null; this check has to
    // come before the first Utility music call, which fills it.
    ASSERT_EQ(Utility::soundEngine, nullptr);
    Utility::stopMusic();
    EXPECT_EQ(Utility::soundEngine, m_audio);
}

} // namespace
