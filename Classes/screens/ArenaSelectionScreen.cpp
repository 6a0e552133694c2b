// The arena screen.
#include "screens/ArenaSelectionScreen.h"

#include "armory/ArmorySelection.h"
#include "data/Utility.h"
#include "screens/GenderSelectionScreen.h"
#include "screens/ScreenParts.h"

#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace {

/// The screen after this one: the armory hub, entered in its front-end mode.
engine::Node* armoryHub()
{
    return ArmorySelection::create(1);
}

} // namespace

ArenaSelectionScreen* ArenaSelectionScreen::create()
{
    auto* screen = new ArenaSelectionScreen();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    // Nothing but the autorelease pool holds the screen now, so the caller has to hand it to the
    // director or retain it.
    screen->autorelease();
    return screen;
}

ArenaSelectionScreen::~ArenaSelectionScreen() = default;

bool ArenaSelectionScreen::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Written on each visit, so an earlier value of these three flags is replaced by true. Arena 1
    // has no flag here.
    for (const char* key : { "com.bg2", "com.bg3", "com.bg4" }) {
        store->setBoolForKey(key, true);
    }
    store->flush();
    m_winSize = engine::Director::getInstance()->getWinSize();
    setKeypadEnabled(true);
    auto handler = [this](engine::Ref* sender) { menuCallBack(sender); };

    engine::Sprite* backdrop = ScreenParts::addBackdrop(this, "levelSelectionBG.jpg", -1);
    m_board = ScreenParts::addPicture(backdrop, "ChooseYourArena.png", 0.5f * m_winSize.width, 0.5f * m_winSize.height);
    const engine::Size board = m_board->getContentSize();

    for (int arena = 1; arena <= 4; ++arena) {
        const std::string name = "Arena" + std::to_string(arena);
        // This picture serves both as the pressed look and as the mark of the stored arena,
        // because selectBg() shows that arena through selected().
        engine::Sprite* selected = engine::Sprite::create(name + "Selected.png");
        selected->setOpacity(engine::kPressedOpacity);
        engine::MenuItemSprite* item
            = engine::MenuItemSprite::create(engine::Sprite::create(name + ".png"), selected, handler);
        // Arena 3 gets tag 2 + 3 - 1 = 4 and array slot 2.
        item->setTag(kArena1 + arena - 1);
        m_arenaItems[static_cast<std::size_t>(arena - 1)] = item;
    }
    // Has to wait until all four buttons exist, since it calls each of them without a null check.
    selectBg();
    engine::Menu* arenas = engine::Menu::create(m_arenaItems[0], m_arenaItems[1], m_arenaItems[2], m_arenaItems[3]);
    // One gap serves the whole row, an eighth of the third button's width: 160 gives 20.
    arenas->alignItemsHorizontallyWithPadding(m_arenaItems[2]->getContentSize().width / 8.0f);
    // Measured in the board's own coordinates: a board 786 wide puts the row at x = 400, slightly
    // right of its middle at 393.
    arenas->setPosition(board.width / 1.965f, 0.495f * board.height);
    m_board->addChild(arenas);

    engine::MenuItemSprite* back = ScreenParts::button("Back.png", kBack, handler);
    const engine::Size b = back->getContentSize();
    engine::Menu* backMenu = engine::Menu::create(back);
    // A button 60 by 60 on a board 600 high is centred at x = 50, y = 600 - 81 = 519.
    backMenu->setPosition(b.width / 1.2f, board.height - 1.35f * b.height);
    m_board->addChild(backMenu);
    return true;
}

engine::MenuItemSprite* ArenaSelectionScreen::getArenaItem(int arena) const
{
    // The range test comes before the array access. After onExit() the result is null for valid
    // numbers too.
    return arena >= 1 && arena <= 4 ? m_arenaItems[static_cast<std::size_t>(arena - 1)] : nullptr;
}

void ArenaSelectionScreen::selectBg()
{
    const int stored = Utility::getBg();
    if (stored < 1 || stored > 4) {
        return;
    }
    // Visits all four buttons, so the one shown selected before goes back to normal.
    for (int arena = 1; arena <= 4; ++arena) {
        engine::MenuItemSprite* item = getArenaItem(arena);
        if (arena == stored) {
            item->selected();
        } else {
            item->unselected();
        }
    }
}

void ArenaSelectionScreen::onEnter()
{
    engine::Layer::onEnter();
}

void ArenaSelectionScreen::onExit()
{
    // The content is built in init() and not in onEnter(), so a screen that has been left stays
    // empty; the other screens create a new one instead.
    ScreenParts::removeContent(this);
    // These plain pointers do not keep the removed buttons alive, so they must not be used after
    // this.
    m_arenaItems.fill(nullptr);
    m_board = nullptr;
    engine::Layer::onExit();
}

void ArenaSelectionScreen::keyBackClicked()
{
    // The back key fades, while the Back button in menuCallBack() switches without a transition.
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(0.5f, GenderSelectionScreen::create()));
}

void ArenaSelectionScreen::menuCallBack(engine::Ref* sender)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    // The cast also gives null for a null sender.
    if (node == nullptr) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    const int tag = node->getTag();
    if (tag == kBack) {
        director->replaceScene(GenderSelectionScreen::create());
    } else if (tag >= kArena1 && tag <= kArena4) {
        // Turns the tag back into the arena number, 4 into 3. It must be stored before selectBg(),
        // which reads the stored value and not the tag.
        Utility::setBg(tag - 1);
        selectBg();
        director->replaceScene(armoryHub());
    }
}
