// The gender screen.
#include "screens/GenderSelectionScreen.h"

#include "data/Utility.h"
#include "screens/ArenaSelectionScreen.h"
#include "screens/MainMenuScene.h"
#include "screens/ScreenParts.h"

#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

// Shows two character buttons and a Back button on a board and stores the player's pick. init
// builds the content once and lights the button that matches the stored value. menuCallBack
// handles all three buttons: a pick is stored, shown and followed by the arena screen, while Back
// returns to the main menu. The button pointers do not own their nodes, so onExit nulls them
// together with the board when the content goes.
GenderSelectionScreen* GenderSelectionScreen::create()
{
    auto* screen = new GenderSelectionScreen();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

GenderSelectionScreen::~GenderSelectionScreen() = default;

bool GenderSelectionScreen::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    m_winSize = engine::Director::getInstance()->getWinSize();
    setKeypadEnabled(true);
    // The buttons call back through a plain this; onExit() takes them away while the screen still
    // exists.
    auto handler = [this](engine::Ref* sender) { menuCallBack(sender); };

    engine::Sprite* backdrop = ScreenParts::addBackdrop(this, "levelSelectionBG.jpg", -1);
    m_board = ScreenParts::addPicture(backdrop, "genderBG.png", 0.5f * m_winSize.width, 0.5f * m_winSize.height);
    const engine::Size board = m_board->getContentSize();

    m_maleItem = engine::MenuItemSprite::create(
        engine::Sprite::create("genMale.png"), engine::Sprite::create("genMaleSelected.png"), handler);
    m_maleItem->setTag(kMale);
    m_femaleItem = engine::MenuItemSprite::create(
        engine::Sprite::create("genFemale.png"), engine::Sprite::create("genFemaleSelected.png"), handler);
    m_femaleItem->setTag(kFemale);
    // The stored look shows its pressed picture; any other value leaves both as they are.
    const int stored = Utility::getChar();
    if (stored == 1) {
        m_maleItem->selected();
    } else if (stored == 2) {
        m_femaleItem->selected();
    }
    engine::Menu* genders = engine::Menu::create(m_maleItem, m_femaleItem);
    // The gap is a fifth of the first button's width: 200 gives 40.
    genders->alignItemsHorizontallyWithPadding(m_maleItem->getContentSize().width / 5.0f);
    genders->setPosition(0.51f * board.width, 0.45f * board.height);
    m_board->addChild(genders);

    engine::MenuItemSprite* back = ScreenParts::button("Back.png", kBack, handler);
    const engine::Size b = back->getContentSize();
    engine::Menu* backMenu = engine::Menu::create(back);
    // Both offsets grow with the button's own size: one 90 wide is centred 75 from the board's
    // left edge.
    backMenu->setPosition(b.width / 1.2f, board.height - 1.35f * b.height);
    m_board->addChild(backMenu, 10);
    return true;
}

void GenderSelectionScreen::onEnter()
{
    engine::Layer::onEnter();
}

void GenderSelectionScreen::onExit()
{
    // Nothing builds the content again on entry, so going back to this screen takes a new one from
    // create().
    ScreenParts::removeContent(this);
    m_board = nullptr;
    m_maleItem = nullptr;
    m_femaleItem = nullptr;
    engine::Layer::onExit();
}

void GenderSelectionScreen::keyBackClicked()
{
    // The key leaves behind a 0.5 s fade; the Back button replaces the scene directly.
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.5f, MainMenuScene::create()));
}

void GenderSelectionScreen::menuCallBack(engine::Ref* sender)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    // Covers a null sender as well as one that is not a node.
    if (node == nullptr) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    switch (node->getTag()) {
    case kBack:
        director->replaceScene(MainMenuScene::create());
        break;
    case kMale:
    case kFemale: {
        // The stored value is the tag less one, so the two tags must stay one above the 1 and 2
        // that init() compares with.
        Utility::setChar(static_cast<CharType>(node->getTag() - 1));
        engine::MenuItemSprite* picked = node->getTag() == kMale ? m_maleItem : m_femaleItem;
        engine::MenuItemSprite* other = node->getTag() == kMale ? m_femaleItem : m_maleItem;
        // Lighting one and resetting the other leaves a single button lit, whichever was lit
        // before.
        picked->selected();
        other->unselected();
        director->replaceScene(ArenaSelectionScreen::create());
        break;
    }
    default:
        break;
    }
}
