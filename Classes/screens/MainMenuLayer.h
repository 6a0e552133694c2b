// The main menu's buttons: play, settings, help and the leaderboard, the music and sound-effect switches,
// the row of social pages, and the back key that asks the platform side whether to quit.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class MenuItemToggle;
class Ref;
} // namespace engine

class MainMenuLayer : public engine::Layer {
public:
    /// The pictures the front door draws, for start-up to have them decoded while it does the rest.
    static std::vector<std::string> picturesToLoad();
    static MainMenuLayer* create();
    ~MainMenuLayer() override;
    /// Grants every arena, mask and weapon in the profile, then builds the menu.
    bool init() override;
    /// Shows the sound-effect switch as the profile has it now (see the source).
    void onEnter() override;
    /// Removes every child with clean-up before the base exit.
    void onExit() override;
    /// Registers "backClicListener" in "MainMenuSceneSelectors", then sends "quitGame".
    void keyBackClicked() override;

    /// The buttons' one handler, by the sender's tag; other tags do nothing.
    void menuCallBack(engine::Ref* sender);
    /// Builds the row of social pages along the bottom edge.
    void displaySocialMediaIcons();
    /// The platform side's answer to "quitGame": ends the application, then drops the callback group.
    void backClicListener();

    engine::MenuItemToggle* getMusicToggle() const { return m_musicToggle; }
    engine::MenuItemToggle* getSoundsToggle() const { return m_soundsToggle; }

    enum Tag {
        kPlay = 1,
        kSettings = 2,
        kLeaderboard = 3,
        kYoutube = 696,
        kTwitter = 697,
        kPinterest = 698,
        kFacebook = 700,
        kMusicToggle = 701,
        kSoundsToggle = 702,
        kHelp = 800,
    };

private:
    MainMenuLayer() = default;
    void grantOwnership();

    engine::Size m_winSize;
    engine::MenuItemToggle* m_musicToggle = nullptr;
    engine::MenuItemToggle* m_soundsToggle = nullptr;
};
