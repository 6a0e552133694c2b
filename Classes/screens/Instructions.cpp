// The instruction pages.
#include "screens/Instructions.h"

#include "play/GameScene.h"
#include "screens/MainMenuScene.h"
#include "screens/ScrollLayer_Instruction.h"

#include "engine/base/Array.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/render/ImageLoader.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

namespace {

/// A button whose pressed look is the same picture, unchanged.
engine::MenuItemSprite* plainButton(const char* picture, int tag, const engine::MenuCallback& handler)
{
    // Normal and pressed looks get a sprite each, both made from the same picture, so a press
    // shows no change.
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(engine::Sprite::create(picture), engine::Sprite::create(picture), handler);
    item->setTag(tag);
    return item;
}

} // namespace

Instructions* Instructions::create(int mode)
{
    // Building takes two steps because initWithMode can fail: a failed screen is deleted here and
    // the caller gets null. A good one is autoreleased, so the caller must hand it to the director
    // or a parent to keep it alive.
    auto* screen = new Instructions();
    if (!screen->initWithMode(mode)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

Instructions::~Instructions() = default;

bool Instructions::initWithMode(int mode)
{
    if (!engine::Layer::init()) {
        return false;
    }
    m_winSize = engine::Director::getInstance()->getWinSize();
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    setKeypadEnabled(true);
    m_mode = mode;
    auto handler = [this](engine::Ref* sender) { menuCallback(sender); };

    engine::Sprite* backdrop = engine::Sprite::create("blackBg.png");
    backdrop->setPosition(0.5f * W, 0.5f * H);
    const engine::Size size = backdrop->getContentSize();
    // A picture without a size would make the divisions below divide by zero, so its scale is then
    // left alone. Otherwise each axis is stretched on its own to cover the window.
    if (size.width > 0 && size.height > 0) {
        backdrop->setScaleX(W / size.width);
        backdrop->setScaleY(H / size.height);
    }
    addChild(backdrop, 0);

    engine::Array* pages = engine::Array::create();
    for (const char* picture : {"instruction1.jpg", "instruction2.jpg", "instruction3.jpg"}) {
        pages->addObject(engine::Sprite::create(picture));
    }

    engine::MenuItemSprite* back = plainButton("Back.png", kBack, handler);
    // The centre lies half the button's size in from the left and top edges, so the button sits
    // flush in the corner; a 100-point-wide one is centred at x = 50.
    back->setPosition(0.5f * back->getContentSize().width, H - 0.5f * back->getContentSize().height);
    m_nextItem = plainButton("next.png", kNext, handler);
    const engine::Size arrow = m_nextItem->getContentSize();
    m_nextItem->setPosition(W - 0.5f * arrow.width, H - 0.5f * arrow.height);
    m_doneItem = plainButton("next.png", kDone, handler);
    // Both arrows share one place and one picture. The player sees a single arrow, while its tag,
    // and so what it does, changes on the last page.
    m_doneItem->setPosition(m_nextItem->getPosition());
    m_doneItem->setVisible(false);
    // In mode 2 the back button joins no menu, so it is neither drawn nor tapped.
    engine::Menu* menu = mode == 1 ? engine::Menu::create(back, m_nextItem, m_doneItem)
                                   : engine::Menu::create(m_nextItem, m_doneItem);
    menu->setPosition(0, 0);
    addChild(menu, 2);

    m_scrollLayer = ScrollLayer_Instruction::create(pages, 1.0f, this);
    m_scrollLayer->setLayerTouchEnabled(true);
    m_scrollLayer->launchPage(1);
    addChild(m_scrollLayer, 1);
    return true;
}

void Instructions::onEnter()
{
    engine::Layer::onEnter();
    // In mode 1 both ways out lead to the main menu, so play's pictures are not fetched.
    if (m_mode == 2) {
        // Play comes next.
        engine::ImageLoader::getInstance()->prefetch(GameScene::picturesToLoad());
    }
}

void Instructions::onExit()
{
    // The children are built only in initWithMode, so a screen that has left cannot be shown
    // again; create a new one.
    removeAllChildrenWithCleanup(true);
    engine::Layer::onExit();
}

void Instructions::keyBackClicked()
{
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.5f, MainMenuScene::create()));
}

void Instructions::isReachedLastPage(bool reached)
{
    // Exactly one arrow is visible after each call. Both must exist by then, which is why
    // initWithMode makes them before the scroll layer that is handed this screen.
    m_doneItem->setVisible(reached);
    m_nextItem->setVisible(!reached);
}

void Instructions::removeMyLayer()
{
    engine::Director::getInstance()->replaceScene(MainMenuScene::create());
}

void Instructions::menuCallback(engine::Ref* sender)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) {
        return;
    }
    // The page is read before any move, so one tap advances by one page at most.
    const int page = m_scrollLayer->getCurrentPage();
    switch (node->getTag()) {
    case kBack:
        if (m_mode == 1) {
            removeMyLayer();
        }
        break;
    case kNext:
        if (page == 1 || page == 2) {
            m_scrollLayer->moveToPage(page + 1);
            // The layer is asked again after the move: from page 2 it goes to page 3, and the done
            // arrow replaces the next one.
            if (m_scrollLayer->getCurrentPage() == ScrollLayer_Instruction::kLastPage) {
                isReachedLastPage(true);
            }
        }
        break;
    case kDone:
        if (page == ScrollLayer_Instruction::kLastPage) {
            if (m_mode == 1) {
                removeMyLayer();
            } else {
                // The level is not passed on: LevelSelectionScreen made it current before it
                // opened mode 2.
                engine::Director::getInstance()->replaceScene(GameScene::create());
            }
        }
        break;
    default:
        break;
    }
}
