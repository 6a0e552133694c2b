// Pause overlay: black at opacity 100 over the level, its panel and buttons.
#include "play/PauseLayer.h"

#include "armory/ArmorySelection.h"
#include "data/Utility.h"
#include "play/GameLayer.h"
#include "screens/MainMenuScene.h"
#include "screens/SelvaneSelectionScreen.h"

#include "engine/director/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"

namespace {

/// A toggle state whose normal and selected images are the same picture.
engine::MenuItemSprite* toggleState(const char* picture)
{
    // Two sprites are made because a node can have only one parent. The state has no handler of
    // its own; the toggle around it carries the callback.
    return engine::MenuItemSprite::create(engine::Sprite::create(picture), engine::Sprite::create(picture), nullptr);
}

} // namespace

// The layer must not be null, since the set-up asks it for the window size.
PauseLayer* PauseLayer::create(GameLayer* layer)
{
    auto* overlay = new PauseLayer();
    if (!overlay->initWithGameLayer(layer)) {
        delete overlay;
        return nullptr;
    }
    overlay->autorelease();
    return overlay;
}

// Places the panel, the close button and the row of six in window coordinates. The buttons share
// one handler, which tells them apart by tag.
bool PauseLayer::initWithGameLayer(GameLayer* layer)
{
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 100))) {
        return false;
    }
    m_gameLayer = layer;
    const engine::Size win = layer->getWindowSize();
    auto handler = [this](engine::Ref* sender) { menuCallBack(sender); };

    engine::Sprite* panel = engine::Sprite::create("Pause.png");
    panel->setPosition(0.5f * win.width, 0.5f * win.height);
    addChild(panel);
    const engine::Size panelSize = panel->getContentSize();

    engine::MenuItemSprite* close = engine::MenuItemSprite::createWithPressedLook("closeButton.png", handler);
    close->setTag(kClose);
    const engine::Size closeSize = close->getContentSize();
    engine::Menu* closeMenu = engine::Menu::create(close);
    // Measured inwards from the panel's top right corner: a panel centred at x 500 and 400 wide,
    // with a button 40 wide, gives 500 + 200 - 50 = 650.
    closeMenu->setPosition(panel->getPositionX() + 0.5f * panelSize.width - 1.25f * closeSize.width,
                           panel->getPositionY() + 0.5f * panelSize.height - closeSize.height);
    addChild(closeMenu, 1);

    engine::MenuItemToggle* music =
        engine::MenuItemToggle::createWithCallback(handler, toggleState("Sound.png"), toggleState("SoundOff.png"));
    music->setTag(kMusic);
    // Index 0 is the first state given, the "on" picture. The handler only flips the setting and
    // never sets the index, so the two must agree from the start.
    music->setSelectedIndex(Utility::getBGMusicPlaying() ? 0 : 1);
    // The second switch turns the sound effects on and off.
    engine::MenuItemToggle* second =
        engine::MenuItemToggle::createWithCallback(handler, toggleState("music.png"), toggleState("MusicOff.png"));
    second->setTag(kSecondToggle);
    second->setSelectedIndex(Utility::shouldPlaySounds() ? 0 : 1);

    engine::MenuItemSprite* home = engine::MenuItemSprite::createWithPressedLook("HomeIcon.png", handler);
    home->setTag(kHome);
    engine::MenuItemSprite* menuButton = engine::MenuItemSprite::createWithPressedLook("Menu.png", handler);
    menuButton->setTag(kMenu);
    engine::MenuItemSprite* armory = engine::MenuItemSprite::createWithPressedLook("ArmoryIcon.png", handler);
    armory->setTag(kArmory);
    engine::MenuItemSprite* play = engine::MenuItemSprite::createWithPressedLook("Play.png", handler);
    play->setTag(kPlay);
    engine::Menu* row = engine::Menu::create(music, second, home, menuButton, armory, play);
    // The negative padding lets neighbours overlap slightly: a toggle 100 wide gives -2.
    row->alignItemsHorizontallyWithPadding(-music->getContentSize().width / 50.0f);
    row->setPosition(0.5f * win.width, 0.48f * win.height);
    addChild(row, 1);
    return true;
}

// Removing the overlay can release this object, so the calls after it are static and touch no
// member.
void PauseLayer::resume()
{
    m_gameLayer->removePauseLayer();
    Utility::stopMusic();
    Utility::playOrPauseMusic("gamePlayTheme.mp3");
}

void PauseLayer::menuCallBack(engine::Ref* sender)
{
    // A sender that is null or not a node is ignored.
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) {
        return;
    }
    // Closing the overlay releases it: keep what the handler still needs.
    GameLayer* layer = m_gameLayer;
    switch (node->getTag()) {
    case kClose:
    case kPlay:
        resume();
        break;
    case kMusic: {
        const bool on = !Utility::getBGMusicPlaying();
        Utility::setBGMusicPlaying(on);
        // Sets the volume only; the track is neither stopped nor changed, so turning the switch on
        // again makes it audible.
        Utility::changeMusicVolume(on ? 1.0f : 0.0f);
        break;
    }
    case kSecondToggle:
        Utility::setShouldPlaySounds(!Utility::shouldPlaySounds());
        break;
    case kHome:
        // The overlay is closed before the scene is replaced, because GameScene::onExit holds the
        // level back while the pause flag is set. From here on only the local layer pointer may be
        // used.
        layer->removePauseLayer();
        engine::Director::getInstance()->replaceScene(MainMenuScene::create());
        break;
    case kMenu:
        layer->removePauseLayer();
        engine::Director::getInstance()->replaceScene(SelvaneSelectionScreen::create());
        break;
    case kArmory: {
        // The level waits below the hub, overlay open, until the hub is popped.
        ArmorySelection* hub = ArmorySelection::create(2);
        hub->setPosition(0, 0);
        hub->setTag(kArmoryHubTag);
        // Pushed, not replaced. With the pause flag set, GameScene::onExit and onEnter both return
        // early, so the level is neither taken down now nor built a second time when the hub is
        // popped.
        engine::Director::getInstance()->pushScene(hub);
        break;
    }
    default:
        break;
    }
}
