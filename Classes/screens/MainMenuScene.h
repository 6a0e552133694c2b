// The front door of the game: the first scene at launch and the screen the others come back to. It holds
// the menu layer and starts the menu music when it enters the stage.
#pragma once

#include "engine/scene/Scene.h"

class MainMenuLayer;

class MainMenuScene : public engine::Scene {
public:
    static MainMenuScene* create();
    bool init() override;
    /// The base entry, then the menu music ("gameBgTheme.mp3") by the profile's music rules.
    void onEnter() override;
    /// Removes every child with clean-up before the base exit.
    void onExit() override;

    MainMenuLayer* getLayer() const { return m_layer; }

private:
    MainMenuScene() = default;

    MainMenuLayer* m_layer = nullptr;
};
