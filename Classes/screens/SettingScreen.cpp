// The settings screen.
#include "screens/SettingScreen.h"

#include "BuildSettings.h"

#include "app/MessageBridge.h"
#include "data/Utility.h"
#include "screens/MainMenuScene.h"
#include "screens/ScreenParts.h"

#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace {

/// The page, with the score of the last level played in this process.
void openPageWithScore(const char* address)
{
    engine::Dictionary* params = engine::Dictionary::create();
    params->setObject(engine::String::create(address), "theURL");
    // The score travels as text, since the dictionary is filled with string objects: 120 becomes
    // "120".
    params->setObject(engine::String::create(std::to_string(Utility::scoreCount)), "CurrentScore");
    MessageBridge::sendMessage("openThisURL", params);
}

} // namespace

// Until autorelease() is called the new object belongs to this method, which is why a failed
// init() is followed by a plain delete.
SettingScreen* SettingScreen::create()
{
    auto* screen = new SettingScreen();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

SettingScreen::~SettingScreen() = default;

bool SettingScreen::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    m_winSize = engine::Director::getInstance()->getWinSize();
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    // Asks for key events, which keyBackClicked() depends on.
    setKeypadEnabled(true);
    auto handler = [this](engine::Ref* sender) { menuCallBack(sender); };

    // The picture follows the current background number, 3 giving "bg_3.jpg", and lies at -1 so
    // that the board covers it.
    ScreenParts::addPicture(this, "bg_" + std::to_string(Utility::getBg()) + ".jpg", 0.5f * W, 0.5f * H, -1);
    engine::Sprite* board = ScreenParts::addPicture(this, "SettingBoard.png", 0.5f * W, 0.5f * H);

    // The tag decides what a switch does, not the name of its picture: the Sound.png pair carries
    // the music tag and the music.png pair the sound-effect tag.
    m_musicToggle = ScreenParts::toggle("Sound.png", "SoundOff.png", kMusicToggle, handler);
    // Index 0 is the "on" picture and index 1 the "off" one, in the order they are passed to
    // toggle().
    m_musicToggle->setSelectedIndex(Utility::getBGMusicPlaying() ? 0 : 1);
    m_soundsToggle = ScreenParts::toggle("music.png", "MusicOff.png", kSoundsToggle, handler);
    m_soundsToggle->setSelectedIndex(Utility::shouldPlaySounds() ? 0 : 1);
    engine::Menu* row = engine::Menu::create(m_musicToggle, m_soundsToggle,
        ScreenParts::button("Facebook.png", kFacebook, handler), ScreenParts::button("Twitter.png", kTwitter, handler),
        ScreenParts::button("google_play.png", kLeaderboard, handler));
    row->alignItemsHorizontallyWithPadding(m_musicToggle->getContentSize().width / 10.0f);
    row->setPosition(0.5f * W, 0.48f * H);
    addChild(row);

    engine::MenuItemSprite* close = ScreenParts::button("closeButton.png", kClose, handler);
    // The close button is placed from the board's centre, so both sizes are needed. A 400 by 300
    // board at (240, 160) with a 40 by 40 button gives x = 240 + 200 - 50 = 390 and y = 160 + 150
    // - 40 = 270.
    const engine::Size c = close->getContentSize();
    const engine::Size b = board->getContentSize();
    engine::Menu* closeMenu = engine::Menu::create(close);
    // The board's top right corner.
    closeMenu->setPosition(
        board->getPositionX() + 0.5f * b.width - 1.25f * c.width, board->getPositionY() + 0.5f * b.height - c.height);
    addChild(closeMenu);
    return true;
}

void SettingScreen::onExit()
{
    ScreenParts::removeContent(this);
    // The toggles went with the other children, so the pointers are cleared and the getters return
    // null from here on.
    m_musicToggle = nullptr;
    m_soundsToggle = nullptr;
    engine::Layer::onExit();
}

void SettingScreen::keyBackClicked()
{
    // Only the back key fades; the close button changes the scene at once.
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.5f, MainMenuScene::create()));
}

void SettingScreen::menuCallBack(engine::Ref* sender)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) {
        return;
    }
    switch (node->getTag()) {
    case kClose:
        engine::Director::getInstance()->replaceScene(MainMenuScene::create());
        break;
    case kMusicToggle:
        // The toggle's index is not passed on, so the picture agrees with the setting only because
        // init() started it from that same setting.
        ScreenParts::switchMusic();
        break;
    case kSoundsToggle:
        ScreenParts::switchSounds();
        break;
    case kFacebook:
        openPageWithScore(BuildSettings::kFacebookUrl);
        break;
    case kTwitter:
        openPageWithScore(BuildSettings::kTwitterUrl);
        break;
    case kLeaderboard:
        MessageBridge::sendMessage("leaderBoardController", nullptr);
        break;
    default:
        break;
    }
}
