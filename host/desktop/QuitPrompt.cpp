// The quit prompt: a dimmed window, the board, the question and the two answers.
#include "QuitPrompt.h"

#include "engine/director/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

QuitPrompt* QuitPrompt::create(const std::string& question, Answer reply)
{
    auto* prompt = new QuitPrompt();
    if (!prompt->initWithQuestion(question, std::move(reply))) {
        delete prompt;
        return nullptr;
    }
    prompt->autorelease();
    return prompt;
}

bool QuitPrompt::initWithQuestion(const std::string& question, Answer reply)
{
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 150))) {
        return false;
    }
    m_answer = std::move(reply);
    setTag(kPromptTag);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 centre(0.5f * win.width, 0.5f * win.height);

    engine::Sprite* board = engine::Sprite::create("QuitBoard.png");
    board->setPosition(centre);
    addChild(board);
    // A missing board still leaves the question and the answers in their places around the centre.
    const engine::Size b = board->getContentSize().width > 0 ? board->getContentSize() : engine::Size(620, 320);

    engine::LabelBMFont* text
        = engine::LabelBMFont::create(question, "MontserratFont.fnt", 1.6f * b.width, engine::TextAlignment::Center);
    text->setScale(0.5f);
    text->setPosition(centre.x, centre.y + 0.1f * b.height);
    addChild(text, 1);

    auto handler = [this](engine::Ref* sender) { this->answer(static_cast<engine::Node*>(sender)->getTag() == kYes); };
    engine::MenuItemSprite* yes = engine::MenuItemSprite::createWithPressedLook("YesButton.png", handler);
    yes->setTag(kYes);
    engine::MenuItemSprite* no = engine::MenuItemSprite::createWithPressedLook("NoButton.png", handler);
    no->setTag(kNo);
    engine::Menu* buttons = engine::Menu::create(yes, no);
    buttons->alignItemsHorizontallyWithPadding(0.12f * b.width);
    const float rowY = centre.y - 0.2f * b.height;
    buttons->setPosition(centre.x, rowY);
    // The answers are asked before this layer, which takes every other touch.
    buttons->setTouchPriority(engine::kMenuHandlerPriority - 2);
    addChild(buttons, 1);

    // The keyboard's answers, under the buttons.
    const float keyY = rowY - 0.5f * yes->getContentSize().height - 0.06f * b.height;
    for (const auto& [key, item] : { std::pair { "Enter", yes }, std::pair { "Esc", no } }) {
        engine::LabelBMFont* hint = engine::LabelBMFont::create(key, "MontserratFont.fnt");
        hint->setScale(0.3f);
        hint->setPosition(buttons->getPositionX() + item->getPositionX(), keyY);
        addChild(hint, 1);
    }

    setTouchPriority(engine::kMenuHandlerPriority - 1);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool QuitPrompt::ccTouchBegan(engine::Touch*, engine::Event*)
{
    return true;
}

void QuitPrompt::answer(bool quit)
{
    if (m_answered) {
        return;
    }
    m_answered = true;
    // The answer may end the game: the prompt is off the scene before it runs.
    engine::RefPtr<QuitPrompt> keep(this);
    Answer given = std::move(m_answer);
    removeFromParentAndCleanup(true);
    if (given) {
        given(quit);
    }
}
