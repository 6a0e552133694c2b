// The first scene of the game. For now a plain front door: the menu music, the play button leading to the
// subject screen, and the quit question on the back key; the full main menu is built on top of it.
#pragma once

#include "engine/scene/Scene.h"

class MainMenuScene : public engine::Scene {
public:
    static MainMenuScene* create();
    bool init() override;
    void onEnter() override;

    static constexpr int kPlayTag = 1;

private:
    MainMenuScene() = default;
};
