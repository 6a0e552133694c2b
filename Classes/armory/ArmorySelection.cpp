// The armory hub. Scene changes from its buttons are immediate; the back key fades in mode 1.
#include "armory/ArmorySelection.h"

#include "armory/WeaponSelectionLayer.h"
#include "data/Utility.h"
#include "screens/MainMenuScene.h"
#include "screens/SelvaneSelectionScreen.h"

#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace {

/// The arena screen, where the hub's back leads in mode 1. It is being built beside the armory; until it
/// joins, the back leads to the main menu (the one place that changes when it does).
engine::Node* arenaScreen()
{
    return MainMenuScene::create();
}

/// The subject-database screen that play now leads to.
engine::Node* subjectDatabaseScreen()
{
    return SelvaneSelectionScreen::create();
}

/// The pressed picture: the name with "Pressed" before its extension.
std::string pressedName(const std::string& file)
{
    // Cuts at the last ".png" and puts the new ending in its place: in "Mask.png" it is found at
    // index 4, which gives "MaskPressed.png". A name without ".png" comes back unchanged, so both
    // button states then use the same picture and differ by opacity alone.
    const std::size_t dot = file.rfind(".png");
    return dot == std::string::npos ? file : file.substr(0, dot) + "Pressed.png";
}

/// A section button: its own picture, the "Pressed" picture at opacity 200 when pressed.
engine::MenuItemSprite* sectionButton(const std::string& file, int tag, const engine::MenuCallback& handler)
{
    engine::Sprite* pressed = engine::Sprite::create(pressedName(file));
    pressed->setOpacity(engine::kPressedOpacity);
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(engine::Sprite::create(file), pressed, handler);
    item->setTag(tag);
    return item;
}

} // namespace

// Creation has two steps: a bare constructor, then initWithMode, which can fail. Until autorelease
// is called the hub belongs to this function alone, so the failure path has to delete it by hand.
ArmorySelection* ArmorySelection::create(int mode)
{
    auto* hub = new ArmorySelection();
    if (!hub->initWithMode(mode)) {
        delete hub;
        return nullptr;
    }
    // From here the autorelease pool holds the claim; a caller that wants to keep the hub must
    // retain it or hand it to the director before the pool drains.
    hub->autorelease();
    return hub;
}

bool ArmorySelection::initWithMode(int mode)
{
    if (!engine::Layer::init()) {
        return false;
    }
    // Only the two ways back read the mode. The layout does not depend on it: whether play-now
    // appears is decided by Utility::isPauseScreenOn.
    m_mode = mode;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey("all_masks_weapons_purchased", true);
    store->flush();
    Utility::addSpriteSheet("Face");
    Utility::addSpriteSheet("Weapon");

    // Must be set before addPurse runs at the end, which places the coin from this member.
    m_winSize = engine::Director::getInstance()->getWinSize();
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    setKeypadEnabled(true);
    // Captures a plain this pointer. The buttons that hold the handler sit in the hub's own tree,
    // which onExit empties.
    auto handler = [this](engine::Ref* sender) { menuCallback(sender); };

    engine::Sprite* background = engine::Sprite::create("levelSelectionBG.jpg");
    background->setPosition(0.5f * W, 0.5f * H);
    addChild(background, -1);

    engine::Sprite* board = engine::Sprite::create("ArmoryBoard.png");
    board->setPosition(0.5f * W, 0.5f * H);
    addChild(board, 0, kBoardTag);
    const engine::Size boardSize = board->getContentSize();

    engine::MenuItemSprite* weapons = sectionButton("NinjaWeapon.png", kInHandWeapons, handler);
    engine::MenuItemSprite* masks = sectionButton("Mask.png", kMasks, handler);
    engine::MenuItemSprite* throws = sectionButton("throwWeapon.png", kThrowWeapons, handler);
    engine::Menu* sections = engine::Menu::create(weapons, masks, throws);
    // The gap follows the mask picture: at a width of 100 the three buttons stand 30 apart.
    sections->alignItemsHorizontallyWithPadding(0.3f * masks->getContentSize().width);
    sections->setPosition(0.51f * W, 0.5f * H - 0.01f * boardSize.height);
    m_menuLayer = engine::Layer::create();
    m_menuLayer->addChild(sections);
    addChild(m_menuLayer.get());

    engine::MenuItemSprite* back = engine::MenuItemSprite::createWithPressedLook("Back.png", handler);
    back->setTag(kBack);
    const engine::Size backSize = back->getContentSize();
    engine::Menu* backMenu = engine::Menu::create(back);
    // This menu is a child of the board, so the position counts from the board's corner and not
    // the window's. With a board 600 high and a button of 120 by 80, it lands at x = 100, y = 600
    // - 108 = 492.
    backMenu->setPosition(backSize.width / 1.2f, boardSize.height - 1.35f * backSize.height);
    board->addChild(backMenu);

    engine::MenuItemSprite* playNow = engine::MenuItemSprite::createWithPressedLook("PlayNow.png", handler);
    playNow->setTag(kPlayNow);
    // One beat lasts half a second: 0.2 s down to 90% size, 0.3 s back to full. Ending at scale
    // 1.0 lets the loop repeat without a jump in size.
    engine::Action* pulse = engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.2f, 0.9f), engine::ScaleTo::create(0.3f, 1.0f)}));
    pulse->setTag(kPulseActionTag);
    playNow->runAction(pulse);
    const engine::Size playSize = playNow->getContentSize();
    engine::Menu* playMenu = engine::Menu::create(playNow);
    playMenu->setPosition(W - 0.5f * playSize.width, 0.5f * playSize.height);
    // While a level is paused the hub leads only back to it.
    if (!Utility::isPauseScreenOn) {
        addChild(playMenu, 0, kPlayNowMenuTag);
    }
    addPurse();
    return true;
}

// Reads the coin count once. Nothing in the hub spends coins, and the browser leads back through a
// newly created hub, so a purchase made there shows up without a refresh here.
void ArmorySelection::addPurse()
{
    // The coin purse: a coin and the count beside it, in the window's top right corner.
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    engine::Sprite* coin = engine::Sprite::create("coin.png");
    const engine::Size coinSize = coin->getContentSize();
    engine::Node* purse = engine::Node::create();
    m_purseLabel = engine::LabelBMFont::create(std::to_string(Utility::getCoinCount()), "MontserratFont.fnt");
    // Anchored at its right edge, so a longer number grows to the left, away from the coin.
    m_purseLabel->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    m_purseLabel->setScale(0.7f);
    m_purseLabel->setColor(engine::Color3B(255, 236, 170));
    const float margin = 0.02f * H;
    // Example with an 800 by 480 window and a coin of 40 by 40: the margin is 9.6, the coin's
    // centre is at x = 770.4 and the number ends at 770.4 - 26 = 744.4, six units left of the
    // coin's edge.
    coin->setPosition(W - margin - coinSize.width / 2, H - margin - coinSize.height / 2);
    m_purseLabel->setPosition(coin->getPositionX() - 0.65f * coinSize.width, coin->getPositionY());
    purse->addChild(coin);
    purse->addChild(m_purseLabel.get());
    addChild(purse, 5, kPurseTag);
}

void ArmorySelection::menuCallback(engine::Ref* item)
{
    // A null sender and one that is not a node both give null here and are ignored.
    auto* node = dynamic_cast<engine::Node*>(item);
    if (!node) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    switch (node->getTag()) {
    case kInHandWeapons:
        // The argument is the browser's mode, and each section button passes its own. replaceScene
        // swaps only the top scene, so in mode 2 the paused level stays on the stack beneath the
        // browser.
        director->replaceScene(WeaponSelectionLayer::create(1));
        break;
    case kMasks:
        director->replaceScene(WeaponSelectionLayer::create(2));
        break;
    case kThrowWeapons:
        director->replaceScene(WeaponSelectionLayer::create(3));
        break;
    case kBack:
        if (m_mode == 1) {
            director->replaceScene(arenaScreen());
        } else if (m_mode == 2) {
            // The hub was pushed over the level, so popping uncovers that same level; replacing
            // would leave it buried under another scene.
            director->popScene();
        }
        break;
    case kPlayNow:
        director->replaceScene(subjectDatabaseScreen());
        break;
    default:
        break;
    }
}

// Leads to the same places as the back button, so a change to either destination belongs in both.
// The pop in mode 2 has no fade.
void ArmorySelection::keyBackClicked()
{
    engine::Director* director = engine::Director::getInstance();
    if (m_mode == 1) {
        director->replaceScene(engine::TransitionFade::create(0.5f, arenaScreen()));
    } else if (m_mode == 2) {
        director->popScene();
    }
}

void ArmorySelection::onExit()
{
    // The children go first, then the members give up their own references, which would otherwise
    // keep the label and the menu layer alive. The content is built in initWithMode and not on
    // entering, so a hub that has left the stage must be replaced by a new one.
    removeAllChildrenWithCleanup(true);
    m_purseLabel.reset();
    m_menuLayer.reset();
    engine::Layer::onExit();
}
