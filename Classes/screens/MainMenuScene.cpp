// Plain first scene: a dark backdrop, and the menu music when it enters the stage.
#include "screens/MainMenuScene.h"

#include "data/Utility.h"

#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"

MainMenuScene* MainMenuScene::create()
{
    auto* scene = new MainMenuScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool MainMenuScene::init()
{
    if (!engine::Scene::init()) {
        return false;
    }
    addChild(engine::LayerColor::create(engine::Color4B(24, 16, 10, 255)), -1);
    return true;
}

void MainMenuScene::onEnter()
{
    engine::Scene::onEnter();
    Utility::playOrPauseMusic("gameBgTheme.mp3");
}
