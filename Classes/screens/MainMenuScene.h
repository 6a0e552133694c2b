// The first scene of the game. For now a plain front door: the menu music, one button per subject and
// the quit question on the back key; the full main menu is built on top of it.
#pragma once

#include "engine/scene/Scene.h"

class MainMenuScene : public engine::Scene {
public:
    static MainMenuScene* create();
    bool init() override;
    void onEnter() override;

private:
    MainMenuScene() = default;
};
