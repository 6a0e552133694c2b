// The sound effects through SDL_mixer's dummy driver: with the "sounds" switch on, a button, a cut (right or
// wrong), a lost life and the end of a level each start their effect on a mixer channel; with it off, none
// does, and nothing else in play changes. The switch shows its state on the menu, the settings and the pause
// overlay.
#include "FrontDoorHelpers.h"

#include "Fixtures.h"

#include "data/SoundEffects.h"
#include "data/Utility.h"
#include "play/GameLayer.h"
#include "play/PauseLayer.h"
#include "screens/MainMenuLayer.h"
#include "screens/MainMenuScene.h"
#include "screens/SettingScreen.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemToggle.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using front_door::startScreen;

namespace {

constexpr int kFrameBudget = 60 * 60 * 12;

/// How often each effect has been started so far.
std::map<std::string, unsigned> playCounts()
{
    std::map<std::string, unsigned> counts;
    for (const char* effect : SoundEffects::kAll) {
        counts[effect] = engine::AudioEngine::getInstance()->getEffectPlayCount(effect);
    }
    return counts;
}

/// The effects started since `before`, by file.
std::map<std::string, unsigned> startedSince(const std::map<std::string, unsigned>& before)
{
    std::map<std::string, unsigned> started;
    for (const auto& [effect, count] : playCounts()) {
        if (count > before.at(effect)) {
            started[effect] = count - before.at(effect);
        }
    }
    return started;
}

/// A database whose one level holds three one-answer questions, found before the packaged biology.
void useShortBiology(GameHarness& game)
{
    e2e::putFirstInSearchWith(game, "db_bio.sqlite",
        [](const std::string& path) { e2e::writeLevelsDatabase(path, std::make_pair(1, 0), 1); });
}

/// Plays biology's level 1 with the autopilot until it ends; returns the effects it started.
std::map<std::string, unsigned> playLevel(GameHarness& game, Autopilot::Mode mode)
{
    const auto before = playCounts();
    game.setAutopilot(mode);
    EXPECT_TRUE(game.startLevel("bio", 1));
    EXPECT_TRUE(game.runUntil([&] { return game.autopilot()->levelEnded(); }, kFrameBudget));
    game.frames(2);
    return startedSince(before);
}

engine::MenuItemToggle* pauseOverlaySoundsToggle(GameHarness& game)
{
    GameLayer* layer = game.layer();
    if (layer == nullptr) {
        return nullptr;
    }
    layer->addPauseLayer();
    game.frames(1);
    auto* overlay = dynamic_cast<PauseLayer*>(layer->getChildByTag(Tags::kPauseOverlay));
    if (overlay == nullptr) {
        return nullptr;
    }
    for (engine::Node* child : overlay->getChildren()) {
        if (dynamic_cast<engine::Menu*>(child) != nullptr) {
            if (auto* toggle = dynamic_cast<engine::MenuItemToggle*>(child->getChildByTag(PauseLayer::kSecondToggle))) {
                return toggle;
            }
        }
    }
    return nullptr;
}

} // namespace

TEST(SoundEffects, APlayedLevelSoundsItsCutsItsMissesAndItsEndOnlyWithTheSwitchOn)
{
    GameHarness game;
    ASSERT_TRUE(engine::AudioEngine::getInstance()->hasDevice()) << "SDL_mixer on the dummy driver";
    for (const char* effect : SoundEffects::kAll) {
        EXPECT_TRUE(engine::AudioEngine::getInstance()->isEffectLoaded(effect)) << effect << " is preloaded at launch";
    }
    useShortBiology(game);
    ASSERT_TRUE(Utility::shouldPlaySounds()) << "on from the first launch";

    struct Case {
        Autopilot::Mode mode;
        const char* expected; // the effects the level starts
        const char* absent;
    };
    const Case cases[] = {
        { Autopilot::Mode::Right, SoundEffects::kRight, SoundEffects::kWrong },
        { Autopilot::Mode::Wrong, SoundEffects::kWrong, SoundEffects::kRight },
        { Autopilot::Mode::None, SoundEffects::kLifeLost, SoundEffects::kSwish },
    };
    for (const Case& c : cases) {
        Utility::setShouldPlaySounds(true);
        const auto on = playLevel(game, c.mode);
        const GameLayer::LevelEnd withSound = GameLayer::lastLevelEnd;
        EXPECT_GE(on.count(c.expected), 1u) << c.expected;
        EXPECT_EQ(on.count(c.absent), 0u) << c.absent;
        if (c.mode != Autopilot::Mode::None) {
            EXPECT_EQ(on.count(SoundEffects::kSwish), 1u) << "one swish a cut";
            EXPECT_EQ(on.at(SoundEffects::kSwish), 3u) << "one swish a cut, three questions";
        }
        const char* end = withSound.passed ? SoundEffects::kLevelPassed : SoundEffects::kLevelFailed;
        EXPECT_EQ(on.count(end), 1u) << end;
        EXPECT_EQ(withSound.passed, c.mode == Autopilot::Mode::Right);

        Utility::setShouldPlaySounds(false);
        const auto off = playLevel(game, c.mode);
        EXPECT_TRUE(off.empty()) << "nothing sounds with the switch off";
        EXPECT_EQ(GameLayer::lastLevelEnd.score, withSound.score) << "and play is the same";
        EXPECT_EQ(GameLayer::lastLevelEnd.questionsShown, withSound.questionsShown);
        EXPECT_EQ(GameLayer::lastLevelEnd.passed, withSound.passed);
    }
}

TEST(SoundEffects, TheSecondSwitchTurnsTheEffectsOffAndEveryScreenShowsIt)
{
    GameHarness game;
    game.frames(2);
    auto* menu = GameHarness::running<MainMenuScene>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLayer()->getSoundsToggle()->getSelectedIndex(), 0u) << "on at the first launch";

    auto before = playCounts();
    ASSERT_TRUE(game.tapTag(MainMenuLayer::kSettings));
    EXPECT_EQ(startedSince(before)[SoundEffects::kTap], 1u) << "a button taps";
    auto* settings = GameHarness::running<SettingScreen>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getSoundsToggle()->getSelectedIndex(), 0u);
    ASSERT_TRUE(game.tapTag(SettingScreen::kSoundsToggle));
    EXPECT_FALSE(Utility::shouldPlaySounds());
    EXPECT_EQ(settings->getSoundsToggle()->getSelectedIndex(), 1u);
    EXPECT_TRUE(Utility::getBGMusicPlaying()) << "the music switch is another one";

    before = playCounts();
    ASSERT_TRUE(game.tapTag(SettingScreen::kClose));
    menu = GameHarness::running<MainMenuScene>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLayer()->getSoundsToggle()->getSelectedIndex(), 1u);
    ASSERT_TRUE(game.startLevel("psych", 2));
    game.frames(10);
    engine::MenuItemToggle* paused = pauseOverlaySoundsToggle(game);
    ASSERT_NE(paused, nullptr);
    EXPECT_EQ(paused->getSelectedIndex(), 1u);
    EXPECT_TRUE(startedSince(before).empty()) << "no taps with the effects off";

    // The overlay's switch turns them on again, and the next tap sounds.
    game.tap(GameHarness::centreOf(paused));
    EXPECT_TRUE(Utility::shouldPlaySounds());
    EXPECT_EQ(paused->getSelectedIndex(), 0u);
    before = playCounts();
    game.tap(GameHarness::centreOf(paused));
    EXPECT_EQ(startedSince(before)[SoundEffects::kTap], 1u);
    EXPECT_FALSE(Utility::shouldPlaySounds());

    // A second launch keeps the player's choice.
    game.relaunch();
    game.frames(2);
    menu = GameHarness::running<MainMenuScene>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLayer()->getSoundsToggle()->getSelectedIndex(), 1u);
}
