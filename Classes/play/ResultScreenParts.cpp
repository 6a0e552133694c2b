// Shared pieces of the screens after a level.
#include "play/ResultScreenParts.h"

#include "data/Utility.h"

#include "engine/director/Director.h"
#include "engine/render/TextAlignment.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

#include <cstdio>

// Builds the pieces of a result screen: a backdrop with a board picture, lines of text and a row
// of buttons. addArenaAndBoard returns the board so that the caller can pass it on as the parent
// of lines and buttons. The z orders keep the pieces apart: backdrop -1 under board 0 and, within
// one parent, text 1 under buttons 2.
engine::Sprite* addArenaAndBoard(engine::Node* screen, const char* board)
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    char arena[32];
    // A stored arena of 2 gives bg_2.jpg.
    std::snprintf(arena, sizeof arena, "bg_%d.jpg", Utility::getBg());
    engine::Sprite* background = engine::Sprite::create(arena);
    background->setPosition(win.width / 2, win.height / 2);
    screen->addChild(background, -1);
    engine::Sprite* picture = engine::Sprite::create(board);
    picture->setPosition(win.width / 2, win.height / 2);
    screen->addChild(picture, 0);
    return picture;
}

void addResultLine(engine::Node* parent, const std::string& text, const engine::Vec2& position, float scale,
                   const engine::Color3B& color)
{
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, "MontserratFont.fnt", 0.0f,
                                                             engine::TextAlignment::Center);
    label->setScale(scale);
    label->setColor(color);
    label->setPosition(position);
    parent->addChild(label, 1);
}

void addButtonRow(engine::Node* parent, const std::vector<std::pair<const char*, engine::MenuCallback>>& buttons,
                  const engine::Vec2& position)
{
    engine::Menu* menu = engine::Menu::create();
    float padding = 0;
    for (const auto& [picture, action] : buttons) {
        engine::MenuItemSprite* item = engine::MenuItemSprite::createWithPressedLook(picture, action);
        // Overwritten on each pass, so the last button sets the gap for the whole row: widths of
        // 80 and then 100 give 50. An empty list leaves it at 0.
        padding = item->getContentSize().width * 0.5f;
        menu->addChild(item);
    }
    menu->alignItemsHorizontallyWithPadding(padding);
    menu->setPosition(position);
    parent->addChild(menu, 2);
}
