// The first scene of the game. For now a plain scene that plays the menu music; the front door with its
// buttons is built on top of it.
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
