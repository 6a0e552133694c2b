// Review after a passed level: the level is marked cleared as soon as this screen is built; the button
// goes on to the congratulations board.
#include "play/AnswersDisplayer.h"

#include "data/Utility.h"
#include "play/GameOverScreen.h"
#include "play/ResultScreenParts.h"

#include "engine/base/String.h"
#include "engine/director/Director.h"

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
    addArenaAndBoard(this, "AnswerBoard.png");
    const engine::Color3B brown(70, 37, 1);
    addResultLine(this, "LEVEL PASSED", engine::Vec2(win.width / 2, win.height * 0.62f), Utility::getScale() * 2.0f,
                  brown);
    addResultLine(this, engine::String::createWithFormat("SCORE: %d", Utility::scoreCount)->getString(),
                  engine::Vec2(win.width / 2, win.height * 0.5f), Utility::getScale() * 1.6f, brown);
    addButtonRow(this,
                 {{"moveNext.png",
                   [](engine::Ref*) { engine::Director::getInstance()->replaceScene(GameOverScreen::create(true)); }}},
                 engine::Vec2(win.width / 2, win.height * 0.36f));
    return true;
}
