// Play scene: enter and exit rules around the pause flag.
#include "play/GameScene.h"

#include "data/Utility.h"
#include "play/GameLayer.h"
#include "study/StudyRecord.h"

#include "engine/render/ImageLoader.h"

#include <cstdio>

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

std::vector<std::string> GameScene::picturesToLoad()
{
    std::vector<std::string> names = {
        "iconQuestionBar.png", "scoreBar.png", "iconWoodenPlate.png", "iconCorrectPlate.png", "iconWrongPlate.png",
        "line.png", "btnPause.png", "btnThrowWeapon.png", "Weapon.png", "Face.png", "WeaponThrow.png",
        "WeaponInHand.png", "fontArialForQuestion.png", "MontserratFont.png",
    };
    char name[48];
    std::snprintf(name, sizeof name, "bg_%d.jpg", Utility::getBg());
    names.emplace_back(name);
    const bool female = Utility::getChar() == 2;
    names.emplace_back(female ? "Ninja_2_Anim.png" : "Ninja_1_Anim.png");
    std::snprintf(name, sizeof name, female ? "WeaponFemale_%d.png" : "WeaponMale_%d.png",
                  Utility::getWeaponTypeInHand());
    names.emplace_back(name);
    if (Utility::getDefaultLevel() == 1) {
        names.emplace_back("Hand.png");
    }
    return names;
}

void GameScene::onEnter()
{
    if (Utility::isPauseScreenOn) {
        return;
    }
    engine::Scene::onEnter();
    // Level selection asks for the level's pictures ahead; a retry, the next level, a practice round or a
    // tester's --level come straight here. Either way the workers decode what is not in yet while the level
    // builds, and the pictures of the first question and its plates, needed a few frames on, come off them.
    Utility::repairStoredLoadout(); // the pictures asked for are those of the look play will show
    engine::ImageLoader::getInstance()->prefetch(picturesToLoad());
    // The study record is opened with the level (on a first run it is made, a durable write), not in the frame
    // of the first question decided.
    StudyRecord::getInstance();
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
