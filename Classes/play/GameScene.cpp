// Play scene: enter and exit rules around the pause flag.
#include "play/GameScene.h"

#include "data/Utility.h"
#include "play/GameLayer.h"

GameScene* GameScene::create()
{
    auto* scene = new GameScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

void GameScene::onEnter()
{
    if (Utility::isPauseScreenOn) {
        return;
    }
    engine::Scene::onEnter();
    Utility::addSpriteSheet("Weapon");
    Utility::addSpriteSheet("Face");
    Utility::stopMusic();
    Utility::playOrPauseMusic("gamePlayTheme.mp3");
    if (GameLayer* layer = GameLayer::create()) {
        addChild(layer);
    }
}

void GameScene::onExit()
{
    if (Utility::isPauseScreenOn) {
        m_exitHeldBack = true;
        return;
    }
    m_exitHeldBack = false;
    removeAllChildrenWithCleanup(true);
    engine::Scene::onExit();
}

void GameScene::cleanup()
{
    if (m_exitHeldBack) {
        m_exitHeldBack = false;
        Utility::isPauseScreenOn = false;
        removeAllChildrenWithCleanup(true);
        if (isRunning()) {
            engine::Scene::onExit();
        }
    }
    engine::Scene::cleanup();
}
