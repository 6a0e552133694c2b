// Result board: the level's best score is stored, its score shown; retry, the next level or home.
#include "play/GameOverScreen.h"

#include "data/Utility.h"
#include "play/GameScene.h"
#include "play/ResultScreenParts.h"
#include "screens/MainMenuScene.h"

#include "engine/base/String.h"
#include "engine/director/Director.h"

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
    addArenaAndBoard(this, won ? "CongratulationsBoard.png" : "GameOverBoard.png");
    const engine::Color3B gold(170, 106, 0);
    addResultLine(this, won ? "LEVEL PASSED" : "GAME OVER", engine::Vec2(win.width / 2, win.height * 0.62f),
                  Utility::getScale() * 2.0f, gold);
    addResultLine(this, engine::String::createWithFormat("SCORE: %d", Utility::scoreCount)->getString(),
                  engine::Vec2(win.width / 2, win.height * 0.5f), Utility::getScale() * 1.6f, gold);
    auto replay = [](engine::Ref*) { engine::Director::getInstance()->replaceScene(GameScene::create()); };
    auto next = [](engine::Ref*) {
        if (Utility::getDefaultLevel() < Utility::totalLevels) {
            Utility::setDefaultLevel(Utility::getDefaultLevel() + 1);
            engine::Director::getInstance()->replaceScene(GameScene::create());
        }
    };
    auto home = [](engine::Ref*) { engine::Director::getInstance()->replaceScene(MainMenuScene::create()); };
    addButtonRow(this, {{"HomeIcon.png", home}, {"Refresh.png", replay}, {"nextButton.png", next}},
                 engine::Vec2(win.width / 2, win.height * 0.36f));
    return true;
}
