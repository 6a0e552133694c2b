// Plain front door: backdrop, the play button, menu music, and the back key asking the platform to quit.
#include "screens/MainMenuScene.h"

#include "app/MessageBridge.h"
#include "data/Utility.h"
#include "screens/ScreenParts.h"
#include "screens/SelvaneSelectionScreen.h"

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"

namespace {

/// Takes the back key: the platform side asks the player and answers "backClicListener" to quit.
class QuitOnBack : public engine::Layer {
public:
    static QuitOnBack* create()
    {
        auto* layer = new QuitOnBack();
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        layer->setKeypadEnabled(true);
        return layer;
    }

    void keyBackClicked() override
    {
        MessageBridge::removeSelectorsInGroup("MainMenuSceneSelectors");
        MessageBridge::addSelector("MainMenuSceneSelectors", "backClicListener", this,
                                   [](engine::Node*, engine::Dictionary*) {
                                       engine::Director::getInstance()->end();
                                       MessageBridge::removeSelectorsInGroup("MainMenuSceneSelectors");
                                   });
        MessageBridge::sendMessage("quitGame", nullptr);
    }

private:
    QuitOnBack() = default;
};

} // namespace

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
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    ScreenParts::addPicture(this, "mainMenuBG.png", 0.5f * win.width, 0.5f * win.height, -1);
    engine::MenuItemSprite* play = ScreenParts::button("playButton.png", kPlayTag, [](engine::Ref*) {
        engine::Director::getInstance()->replaceScene(SelvaneSelectionScreen::create());
    });
    play->setPosition((Utility::isPad ? 0.51f : 0.495f) * win.width, 0.42f * win.height);
    engine::Menu* menu = engine::Menu::create(play);
    menu->setPosition(0, 0);
    addChild(menu, 1);
    addChild(QuitOnBack::create());
    return true;
}

void MainMenuScene::onEnter()
{
    engine::Scene::onEnter();
    Utility::playOrPauseMusic("gameBgTheme.mp3");
}
