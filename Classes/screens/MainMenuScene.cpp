// Plain front door: backdrop, subject buttons, menu music, and the back key asking the platform to quit.
#include "screens/MainMenuScene.h"

#include "app/MessageBridge.h"
#include "data/Utility.h"
#include "screens/StandInMenu.h"

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"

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
    addSubjectButtons(this);
    addChild(QuitOnBack::create());
    return true;
}

void MainMenuScene::onEnter()
{
    engine::Scene::onEnter();
    Utility::playOrPauseMusic("gameBgTheme.mp3");
}
