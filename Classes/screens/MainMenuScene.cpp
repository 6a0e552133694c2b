// The main menu scene: one menu layer and the menu music.
#include "screens/MainMenuScene.h"

#include "data/Utility.h"
#include "screens/MainMenuLayer.h"

// Wraps one MainMenuLayer in a scene, failing as a whole if the layer cannot be made, and starts
// the menu music on entry.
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
    m_layer = MainMenuLayer::create();
    if (m_layer == nullptr) {
        return false;
    }
    addChild(m_layer);
    return true;
}

void MainMenuScene::onEnter()
{
    engine::Scene::onEnter();
    Utility::playOrPauseMusic("gameBgTheme.mp3");
}

void MainMenuScene::onExit()
{
    removeAllChildrenWithCleanup(true);
    // The scene does not own the layer through this pointer, so it is cleared once the child is
    // removed.
    m_layer = nullptr;
    engine::Scene::onExit();
}
