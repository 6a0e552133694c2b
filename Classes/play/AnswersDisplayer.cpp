// Review after a passed level: the level is marked cleared as soon as this screen is built.
#include "play/AnswersDisplayer.h"

#include "data/Utility.h"
#include "play/ResultBoardText.h"

#include "engine/base/String.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

#include <cstdio>

AnswersDisplayer* AnswersDisplayer::create()
{
    auto* screen = new AnswersDisplayer();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool AnswersDisplayer::init()
{
    if (!engine::Scene::init()) {
        return false;
    }
    Utility::setLevelClearState(true, Utility::getDefaultLevel());
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    char name[32];
    std::snprintf(name, sizeof name, "bg_%d.jpg", Utility::getBg());
    engine::Sprite* background = engine::Sprite::create(name);
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, -1);
    engine::Sprite* board = engine::Sprite::create("AnswerBoard.png");
    board->setPosition(win.width / 2, win.height / 2);
    addChild(board, 0);
    const engine::Color3B brown(70, 37, 1);
    addResultLine(this, "LEVEL PASSED", engine::Vec2(win.width / 2, win.height * 0.62f), Utility::getScale() * 2.0f,
                  brown);
    addResultLine(this, engine::String::createWithFormat("SCORE: %d", Utility::scoreCount)->getString(),
                  engine::Vec2(win.width / 2, win.height * 0.48f), Utility::getScale() * 1.6f, brown);
    return true;
}
