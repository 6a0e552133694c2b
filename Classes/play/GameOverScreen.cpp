// Result board: best score and the level's score over the arena.
#include "play/GameOverScreen.h"

#include "data/Utility.h"
#include "play/ResultBoardText.h"

#include "engine/base/String.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

#include <cstdio>

GameOverScreen* GameOverScreen::create(bool won)
{
    auto* screen = new GameOverScreen();
    if (!screen->initWithWon(won)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool GameOverScreen::initWithWon(bool won)
{
    if (!engine::Scene::init()) {
        return false;
    }
    m_won = won;
    Utility::setLevelBestScore(Utility::getDefaultLevel(), Utility::scoreCount);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    char name[32];
    std::snprintf(name, sizeof name, "bg_%d.jpg", Utility::getBg());
    engine::Sprite* background = engine::Sprite::create(name);
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, -1);
    engine::Sprite* board = engine::Sprite::create(won ? "CongratulationsBoard.png" : "GameOverBoard.png");
    board->setPosition(win.width / 2, win.height / 2);
    addChild(board, 0);
    const engine::Color3B gold(170, 106, 0);
    addResultLine(this, won ? "LEVEL PASSED" : "GAME OVER", engine::Vec2(win.width / 2, win.height * 0.62f),
                  Utility::getScale() * 2.0f, gold);
    addResultLine(this, engine::String::createWithFormat("SCORE: %d", Utility::scoreCount)->getString(),
                  engine::Vec2(win.width / 2, win.height * 0.48f), Utility::getScale() * 1.6f, gold);
    return true;
}
