// The board that closes a level: congratulations when it was passed, game over when it was failed.
// For now it records the best score and shows the score; the buttons onwards are built on top of it.
#pragma once

#include "engine/scene/Scene.h"

class GameOverScreen : public engine::Scene {
public:
    static GameOverScreen* create(bool won);
    virtual bool initWithWon(bool won);
    bool isWon() const { return m_won; }

private:
    GameOverScreen() = default;
    bool m_won = false;
};
