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
        return;
    }
    removeAllChildrenWithCleanup(true);
    engine::Scene::onExit();
}
