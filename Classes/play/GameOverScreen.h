// The board that closes a level: congratulations when it was passed, game over when it was failed.
// For now it records the best score, shows the score and offers home, retry and the next level; the full
// board (leaderboard, sharing, level groups) is built on top of it.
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
