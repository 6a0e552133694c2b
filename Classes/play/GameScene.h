// The play scene of one level; its game layer is built when it enters the stage.
#pragma once

#include "engine/scene/Scene.h"

#include <string>
#include <vector>

class GameScene : public engine::Scene {
public:
    static GameScene* create();
    /// Loads the play sheets, switches to the play music and builds the game layer (not when a scene
    /// pushed over the paused level is popped again).
    void onEnter() override;
    /// Keeps everything while the level is paused under a pushed scene; otherwise removes the level.
    void onExit() override;
    /// The pictures a level draws from its first frames on (arena, bars, plates, sheets, font pages), for the
    /// screens before it to ask for ahead of time.
    static std::vector<std::string> picturesToLoad();

    /// The scene leaves for good: a level whose exit was held back by the pause (the engine torn down while it
    /// was paused) is removed now, and the pause flag goes with it.
    void cleanup() override;

private:
    GameScene() = default;
    bool m_exitHeldBack = false;
};
