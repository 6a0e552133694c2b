// Review of key facts: the level is marked cleared, then the board, the move-next button and the facts of the
// level's review file in a scroll view that starts at the top.
#include "play/AnswersDisplayer.h"

#include "data/Utility.h"
#include "play/GameOverScreen.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/director/Director.h"
#include "engine/platform/Plist.h"
#include "engine/render/TextAlignment.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

#include <cstdio>
#include <string>

namespace {

float drawnHeight(const engine::Node* label)
{
    return label->getContentSize().height * label->getScaleY();
}

} // namespace

std::vector<std::string> AnswersDisplayer::picturesToLoad()
{
    return {"AnswerBoard.png", "moveNext.png", "fontArial.png"};
}

AnswersDisplayer* AnswersDisplayer::create()
{
    auto* screen = new AnswersDisplayer();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool AnswersDisplayer::init()
{
    if (!engine::Scene::init()) {
        return false;
    }
    m_winSize = engine::Director::getInstance()->getWinSize();
    Utility::setLevelClearState(true, Utility::getDefaultLevel());

    char arena[32];
    std::snprintf(arena, sizeof arena, "bg_%d.jpg", Utility::getBg());
    engine::Sprite* background = engine::Sprite::create(arena);
    background->setPosition(m_winSize.width / 2, m_winSize.height / 2);
    addChild(background, -1);

    m_board = engine::Sprite::create("AnswerBoard.png");
    m_board->setPosition(m_winSize.width / 2, m_winSize.height / 2);
    addChild(m_board);

    engine::Sprite* pressed = engine::Sprite::create("moveNext.png");
    pressed->setOpacity(engine::kPressedOpacity);
    engine::MenuItemSprite* next = engine::MenuItemSprite::create(
        engine::Sprite::create("moveNext.png"), pressed, [this](engine::Ref* sender) { menuCallBack(sender); });
    next->setTag(kMoveNextTag);
    engine::Menu* menu = engine::Menu::create(next);
    menu->setPosition(m_board->getContentSize().width, 0);
    m_board->addChild(menu);

    showScrollingText();
    return true;
}

void AnswersDisplayer::showScrollingText()
{
    const engine::Size B = m_board->getContentSize();
    const float H = m_winSize.height;
    const float scale = Utility::getScale() * 1.2f;

    char name[48];
    std::snprintf(name, sizeof name, "level_%d_%d.plist", Utility::currentGameType, Utility::getDefaultLevel());
    engine::Dictionary* facts = engine::plist::dictionaryFromFile(name);
    const int count = facts ? static_cast<int>(facts->count()) : 0;

    engine::Sprite* container = engine::Sprite::create();
    const bool calculations = Utility::getDefaultLevel() == 22;
    engine::LabelBMFont* header = engine::LabelBMFont::create(calculations ? kCalculationsHeader : kFactsHeader,
                                                              "fontArial.fnt", 0.65f * B.width,
                                                              engine::TextAlignment::Left);
    header->setScale(scale);
    header->setContentSize(engine::Size(0.85f * B.width, header->getContentSize().height + 50));
    header->setAnchorPoint(engine::Vec2(0, 1));
    header->setPosition(-B.width / 3, header->getContentSize().height);
    container->addChild(header);
    const float headerHeight = header->getContentSize().height;
    float total = headerHeight;

    engine::Node* previous = header;
    for (int i = 1; i <= count; ++i) {
        // The facts run from key 1 without a gap: a missing key ends them; a value that is no text is skipped.
        engine::Ref* value = facts->objectForKey(std::to_string(i));
        if (value == nullptr) {
            engine::logWarning("%s: no text under key %d; the facts stop there", name, i);
            break;
        }
        auto* text = dynamic_cast<engine::String*>(value);
        if (text == nullptr) {
            engine::logWarning("%s: key %d holds no text; skipped", name, i);
            continue;
        }
        engine::LabelBMFont* fact = engine::LabelBMFont::create(text->getString(), "fontArial.fnt", 0.85f * B.width,
                                                                engine::TextAlignment::Left);
        fact->setScale(scale);
        fact->setAnchorPoint(engine::Vec2(0, 1));
        // Each paragraph starts a twentieth of the window below the drawn bottom of the one above (its height at
        // its scale): a step of half its unscaled height would let a long fact run into the next.
        fact->setPosition(-B.width / 3, previous->getPositionY() - drawnHeight(previous) - 0.05f * H);
        container->addChild(fact);
        total += drawnHeight(fact) + 0.05f * H;
        previous = fact;
    }
    container->setPosition(0.5f * B.width, total - headerHeight);

    // The column goes into the view's content as a child, keeping the place given above: the top of the text
    // at the top of the content area.
    m_scrollView = engine::ScrollView::create(engine::Size(B.width + 20, 0.8f * B.height));
    m_scrollView->setDirection(engine::ScrollViewDirection::Vertical);
    m_scrollView->setContentSize(engine::Size(B.width, total));
    m_scrollView->setPosition(-B.width / 10, 60);
    m_scrollView->addChild(container);
    m_board->addChild(m_scrollView.get());
    m_scrollView->setContentOffset(engine::Vec2(0, 0.8f * B.height - total), false);
}

void AnswersDisplayer::onEnter()
{
    engine::Scene::onEnter();
}

void AnswersDisplayer::onExit()
{
    removeAllChildrenWithCleanup(true);
    engine::Scene::onExit();
}

void AnswersDisplayer::menuCallBack(engine::Ref* sender)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node != nullptr && node->getTag() == kMoveNextTag) {
        engine::Director::getInstance()->replaceScene(GameOverScreen::create(true));
    }
}
