// Launch of the game: resource profile, design resolution, directories, audio start state and effects,
// first-run defaults and the first scene.
#include "app/GameApplication.h"

#include "app/ResourceProfile.h"
#include "data/SoundEffects.h"
#include "data/Utility.h"
#include "screens/MainMenuLayer.h"
#include "screens/MainMenuScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/ImageLoader.h"
#include "engine/scene/Menu.h"

namespace {
GameApplication* s_application = nullptr;
}

GameApplication* GameApplication::sharedApplication() { return s_application; }

GameApplication* GameApplication::create()
{
    if (!s_application) {
        s_application = new GameApplication();
    }
    return s_application;
}

void GameApplication::destroy()
{
    delete s_application;
    s_application = nullptr;
}

bool GameApplication::applicationDidFinishLaunching()
{
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0 / 60);

    const engine::Size frame = director->getFrameSize();
    if (Utility::getBg() == 0) {
        Utility::setBg(1);
    }

    Utility::isAndroid = true;
    const ResourceProfile profile = ResourceProfile::choose(frame.width, frame.height);
    if (profile.name == "iPad") {
        Utility::isPad = true;
    } else {
        Utility::isPhoneHd = true;
    }
    director->setDesignResolutionSize(profile.designWidth, profile.designHeight);
    director->setContentScaleFactor(1.0f);
    engine::log("resource profile %s for a %.0fx%.0f surface", profile.name.c_str(), frame.width, frame.height);

    engine::FileUtils::getInstance()->setSearchResolutionsOrder(profile.directories);
    // The front door's pictures are decoded on the loader's workers while the rest of the launch runs; building
    // the menu takes them as they come.
    engine::ImageLoader::getInstance()->prefetch(MainMenuLayer::picturesToLoad());

    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(Utility::getMusicValue());
    audio->setEffectsVolume(Utility::getSoundValue());
    Utility::soundEngine = audio;

    Utility::setBGMusicPlaying(true);

    // The menu's layer is built now, before the first-run writes below.
    engine::Node* menu = MainMenuScene::create();

    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (!store->getBoolForKey("firstrun", false)) {
        store->setBoolForKey("firstrun", true);
        store->setBoolForKey("music", true);
        store->setBoolForKey("sounds", true);
    }

    audio->preloadBackgroundMusic("gameBgTheme.mp3");
    audio->preloadEffect("gamePlayTheme.mp3");
    // The effects are short and few: loaded now, so that the first cut or tap sounds without a wait.
    for (const char* effect : SoundEffects::kAll) {
        audio->preloadEffect(effect);
    }
    // Every button of the game sounds the same tap, whichever screen it is on.
    engine::NotificationCenter::getInstance()->addObserver(
        nullptr, [](engine::Ref*) { Utility::playSoundEffect(SoundEffects::kTap); },
        engine::kMenuItemActivatedNotification);

    director->runWithScene(menu);

    if (!store->getBoolForKey("firstInitalize", false)) {
        store->setBoolForKey("firstInitalize", true);
        Utility::setBg(1);
        Utility::setCharFace(0);
        Utility::setChar(1);
        Utility::setWeaponTypeThrow(4);
        Utility::setWeaponTypeInHand(20);
        Utility::setThrowWeaponCount(Utility::throwWeapon1Count, 1);
        Utility::setThrowWeaponCount(Utility::throwWeapon2Count, 2);
        Utility::setThrowWeaponCount(Utility::throwWeapon3Count, 3);
        Utility::setThrowWeaponCount(Utility::throwWeapon4Count, 4);
    }
    return true;
}

void GameApplication::applicationDidEnterBackground()
{
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void GameApplication::applicationWillEnterForeground()
{
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
}
