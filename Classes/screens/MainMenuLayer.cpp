// The main menu layer.
#include "screens/MainMenuLayer.h"

#include "BuildSettings.h"

#include "app/MessageBridge.h"
#include "data/Utility.h"
#include "screens/GenderSelectionScreen.h"
#include "screens/Instructions.h"
#include "screens/LicenceAgreement.h"
#include "screens/ScreenParts.h"
#include "screens/SettingScreen.h"

#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/director/Director.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"

#include <cstdio>

namespace {

// Lays out the main menu and turns each tap into a scene change, a profile switch or a message to
// the platform side. While the layer is built, the ownership keys go into the profile first and
// the buttons follow. Every button and switch shares one handler, menuCallBack, which tells them
// apart by tag alone, so tags must stay distinct. Quitting is a round trip: the back key registers
// a callback and sends a message, and the application ends only when that callback is run.
constexpr const char* kSelectorGroup = "MainMenuSceneSelectors";

// The address travels under the key "theURL" in a "openThisURL" message, so opening the page is
// left to whoever receives that message.
void openPage(const char* address)
{
    engine::Dictionary* params = engine::Dictionary::create();
    params->setObject(engine::String::create(address), "theURL");
    MessageBridge::sendMessage("openThisURL", params);
}

} // namespace

// These names repeat by hand the ones used in init and displaySocialMediaIcons, so a picture added
// or renamed there has to be changed here too.
std::vector<std::string> MainMenuLayer::picturesToLoad()
{
    return {"mainMenuBG.png", "playButton.png", "settingIcon.png", "google_play.png", "HelpIcon.png", "Sound.png",
            "SoundOff.png", "music.png", "MusicOff.png", "youtube.png", "facebook.png", "twitter.png", "pinterest.png"};
}

MainMenuLayer* MainMenuLayer::create()
{
    // The layer joins the autorelease pool only after init succeeds, which is why the failure path
    // can delete it directly.
    auto* layer = new MainMenuLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MainMenuLayer::~MainMenuLayer() = default;

// Runs on each init, so the keys are written again whenever a menu is built, and a value stored as
// false in between does not last. One run makes 26 writes: 3 backgrounds, 11 masks, 11 weapons and
// the overall flag.
void MainMenuLayer::grantOwnership()
{
    // Every arena, mask and weapon is the player's; each grant is flushed on its own.
    engine::UserDefault* store = engine::UserDefault::getInstance();
    auto grant = [store](const char* key) {
        store->setBoolForKey(key, true);
        store->flush();
    };
    for (const char* key : { "com.bg2", "com.bg3", "com.bg4" }) {
        grant(key);
    }
    // The longest key built here, "weapon_no_10", takes 13 bytes with its terminator, well within
    // the buffer.
    char key[32];
    for (const char* format : { "mask_no_%d", "weapon_no_%d" }) {
        // The upper bound is included: the keys run from mask_no_0 to mask_no_10, and likewise for
        // the weapons.
        for (int m = 0; m <= 10; ++m) {
            std::snprintf(key, sizeof key, format, m);
            grant(key);
        }
    }
    grant("all_masks_weapons_purchased");
}

bool MainMenuLayer::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    grantOwnership();
    // Has to be set before displaySocialMediaIcons is called below, because that method places its
    // row from m_winSize.
    m_winSize = engine::Director::getInstance()->getWinSize();
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    setKeypadEnabled(true);
    // The handler holds a plain pointer to this layer, so the items that carry it must not outlive
    // the layer; onExit removes them with the other children.
    auto handler = [this](engine::Ref* sender) { menuCallBack(sender); };

    ScreenParts::addPicture(this, "mainMenuBG.png", 0.5f * W, 0.5f * H);

    engine::MenuItemSprite* play = ScreenParts::button("playButton.png", kPlay, handler);
    play->setPosition((Utility::isPad ? 0.51f : 0.495f) * W, 0.42f * H);
    engine::MenuItemSprite* settings = ScreenParts::button("settingIcon.png", kSettings, handler);
    const engine::Size s = settings->getContentSize();
    // Half the button's size in from the top right corner puts a centred button flush with both
    // edges; a 100 by 80 picture is centred at W - 50, H - 40.
    settings->setPosition(W - 0.5f * s.width, H - 0.5f * s.height);
    engine::MenuItemSprite* leaderboard = ScreenParts::button("google_play.png", kLeaderboard, handler);
    const engine::Size l = leaderboard->getContentSize();
    leaderboard->setPosition(0.5f * l.width, H - 0.5f * l.height);
    engine::Menu* menu = engine::Menu::create(play, settings, leaderboard);
    menu->setPosition(0, 0);
    addChild(menu);

    displaySocialMediaIcons();

    // The tag, not the picture name, decides what a switch does: this one draws Sound.png and
    // flips the music, while the next draws music.png and flips the effects.
    m_musicToggle = ScreenParts::toggle("Sound.png", "SoundOff.png", kMusicToggle, handler);
    m_musicToggle->setScale(0.85f);
    // Index 0 is the "on" picture and index 1 the "off" one, so the stored setting has to be
    // mapped to an index here.
    m_musicToggle->setSelectedIndex(Utility::getBGMusicPlaying() ? 0 : 1);
    m_soundsToggle = ScreenParts::toggle("music.png", "MusicOff.png", kSoundsToggle, handler);
    m_soundsToggle->setScale(0.85f);
    m_soundsToggle->setSelectedIndex(Utility::shouldPlaySounds() ? 0 : 1);
    engine::Menu* switches = engine::Menu::create(m_musicToggle, m_soundsToggle);
    switches->alignItemsHorizontallyWithPadding(0);
    const engine::Size t = m_musicToggle->getContentSize();
    // The size is the unscaled one. Dividing by 1.17 gives about 0.855 of the width, which is half
    // of two pictures side by side at scale 0.85, so the pair starts close to the left edge. The
    // height is scaled explicitly, so the row rests on the bottom edge.
    switches->setPosition(t.width / 1.17f, t.height * m_soundsToggle->getScale() * 0.5f);
    addChild(switches, 2);

    engine::MenuItemSprite* help = ScreenParts::button("HelpIcon.png", kHelp, handler);
    const engine::Size h = help->getContentSize();
    engine::Menu* helpMenu = engine::Menu::create(help);
    helpMenu->alignItemsHorizontallyWithPadding(0);
    helpMenu->setPosition(W - 0.5f * h.width, 0.5f * h.height);
    addChild(helpMenu, 2);
    return true;
}

void MainMenuLayer::displaySocialMediaIcons()
{
    auto handler = [this](engine::Ref* sender) { menuCallBack(sender); };
    // Kept in a variable because its size alone sets the spacing and height of the whole row; the
    // other three pictures are not measured.
    engine::MenuItemSprite* facebook = ScreenParts::button("facebook.png", kFacebook, handler);
    engine::Menu* row = engine::Menu::create(ScreenParts::button("youtube.png", kYoutube, handler), facebook,
        ScreenParts::button("twitter.png", kTwitter, handler),
        ScreenParts::button("pinterest.png", kPinterest, handler));
    const engine::Size f = facebook->getContentSize();
    // Neighbours overlap by a sixth of a button.
    row->alignItemsHorizontallyWithPadding(-f.width / 6.0f);
    row->setPosition(0.5f * m_winSize.width, 0.5f * f.height);
    addChild(row, 2);
}

// Only the effects switch is read again; the music switch keeps the state init gave it. The null
// test covers a layer that enters again after onExit has dropped its children.
void MainMenuLayer::onEnter()
{
    engine::Layer::onEnter();
    // On the very first launch the menu is built before the first-run step turns the effects on, so the
    // switch is shown again from the profile once the menu is on stage.
    if (m_soundsToggle != nullptr) {
        m_soundsToggle->setSelectedIndex(Utility::shouldPlaySounds() ? 0 : 1);
    }
}

void MainMenuLayer::onExit()
{
    // The menu is built only in init, so a layer that has left the stage stays empty. The two
    // switch pointers own nothing and are cleared because their items have just been removed.
    removeAllChildrenWithCleanup(true);
    m_musicToggle = nullptr;
    m_soundsToggle = nullptr;
    engine::Layer::onExit();
}

void MainMenuLayer::keyBackClicked()
{
    // Registered before the message is sent, so that an answer arriving during the send already
    // finds its callback. The cast in the callback relies on the target being the layer passed
    // here.
    MessageBridge::addSelector(kSelectorGroup, "backClicListener", this,
        [](engine::Node* target, engine::Dictionary*) { static_cast<MainMenuLayer*>(target)->backClicListener(); });
    MessageBridge::sendMessage("quitGame", nullptr);
}

void MainMenuLayer::backClicListener()
{
    engine::Director::getInstance()->end();
    MessageBridge::removeSelectorsInGroup(kSelectorGroup);
}

void MainMenuLayer::menuCallBack(engine::Ref* sender)
{
    // A null sender and one that is not a node both end here, since the cast gives null for
    // either.
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    switch (node->getTag()) {
    case kPlay:
        // A profile without this key counts as not agreed, so a new player is led to the licence
        // screen first.
        if (engine::UserDefault::getInstance()->getBoolForKey("LicenseAgree", false)) {
            director->replaceScene(GenderSelectionScreen::create());
        } else {
            director->replaceScene(LicenceAgreement::create());
        }
        break;
    case kSettings:
        director->replaceScene(SettingScreen::create());
        break;
    case kLeaderboard:
        MessageBridge::sendMessage("leaderBoardController", nullptr);
        break;
    case kHelp:
        director->replaceScene(Instructions::create(1));
        break;
    case kMusicToggle:
        // Only the stored setting and the volume change here; the item's picture is not touched.
        ScreenParts::switchMusic();
        break;
    case kSoundsToggle:
        ScreenParts::switchSounds();
        break;
    case kYoutube:
        openPage(BuildSettings::kYoutubeUrl);
        break;
    case kFacebook:
        openPage(BuildSettings::kFacebookUrl);
        break;
    case kTwitter:
        openPage(BuildSettings::kTwitterUrl);
        break;
    case kPinterest:
        openPage(BuildSettings::kPinterestUrl);
        break;
    default:
        break;
    }
}
