// The settings screen, opened from the main menu: on a board over the arena picture, the music and
// sound-effect switches, the game's Facebook and Twitter pages and the leaderboard; a close button and the
// back key return to the main menu.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class MenuItemToggle;
class Ref;
} // namespace engine

class SettingScreen : public engine::Layer {
public:
    static SettingScreen* create();
    ~SettingScreen() override;
    bool init() override;
    /// Removes every child with clean-up and drops the sprite frames no longer in use.
    void onExit() override;
    /// To the main menu behind a 0.5 s fade.
    void keyBackClicked() override;

    /// The buttons' one handler, by the sender's tag; other tags do nothing.
    void menuCallBack(engine::Ref* sender);

    engine::MenuItemToggle* getMusicToggle() const { return m_musicToggle; }
    engine::MenuItemToggle* getSoundsToggle() const { return m_soundsToggle; }

    enum Tag { kClose = 1, kMusicToggle = 2, kSoundsToggle = 3, kFacebook = 4, kTwitter = 5, kLeaderboard = 6 };

private:
    SettingScreen() = default;

    engine::Size m_winSize;
    engine::MenuItemToggle* m_musicToggle = nullptr;
    engine::MenuItemToggle* m_soundsToggle = nullptr;
};
