// Building and updating the head-up display. Its labels sit partly on the game layer's score bar, the pause
// button on the question bar, and the throw column is a child of the game layer itself.
#include "play/HUDLayer.h"

#include "data/Utility.h"
#include "play/GameLayer.h"

#include "engine/base/Array.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

#include <cstdio>
#include <string>

namespace {

// Builds the numbers and buttons shown during a level and passes presses back to the game layer.
// The set-up stores the game layer and window size, then builds the throw column, then the labels;
// createTheMenu depends on those two values. Numbers come in through the setters and presses go
// out through menuCallBack, which reads the stored weapon count before it asks for a throw. A
// rebuild replaces the throw buttons and their count labels, so later count writes reach the
// newest set.
const char* const kFont = "MontserratFont.fnt";
// Indexed by kind minus one, so kind 4 takes "10.png". These are looked up as sprite frame names
// and must match the loaded sheets letter for letter.
const char* const kKindPictures[4] = {"weaponThorw_1.png", "weaponThorw_2.png", "weaponThorw_3.png", "10.png"};

std::string number(int value)
{
    // A 32-bit int needs at most 12 characters here: ten digits, a sign and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

} // namespace

// The layer must not be null: the set-up reads its window size and children at once.
HUDLayer* HUDLayer::create(GameLayer* layer)
{
    auto* display = new HUDLayer();
    if (!display->initWithGameLayer(layer)) {
        delete display;
        return nullptr;
    }
    display->autorelease();
    return display;
}

HUDLayer::HUDLayer() = default;
HUDLayer::~HUDLayer() = default;

// The label comes back without a parent; the caller adds it to a node or keeps it in a RefPtr.
engine::LabelBMFont* HUDLayer::label(const char* text, float scale, const engine::Vec2& anchor)
{
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, kFont);
    label->setScale(scale);
    label->setAnchorPoint(anchor);
    return label;
}

// The game layer must already hold its question bar and score bar under their tags. Without the
// first, the pause button is not attached; without the second, the score and lives labels are not
// shown, though their setters still work.
bool HUDLayer::initWithGameLayer(GameLayer* layer)
{
    if (!engine::Layer::init()) {
        return false;
    }
    // Loaded before createTheMenu, which takes the weapon pictures from the sheets by frame name.
    Utility::addSpriteSheet("WeaponThrow");
    Utility::addSpriteSheet("WeaponInHand");
    m_gameLayer = layer;
    m_winSize = layer->getWindowSize();
    const float W = m_winSize.width;
    const float s = Utility::getScale();

    // The pause button sits in the question bar's lower left corner, at full opacity.
    engine::Sprite* pause = engine::Sprite::create("btnPause.png");
    const engine::Size pauseSize = pause->getContentSize();
    // The same sprite serves as normal and pressed picture, so a press does not change the look.
    engine::MenuItemSprite* pauseItem =
        engine::MenuItemSprite::create(pause, pause, [this](engine::Ref* sender) { menuCallBack(sender); });
    pauseItem->setTag(kPauseItemTag);
    pauseItem->setPosition(0, 0);
    engine::Menu* pauseMenu = engine::Menu::create(pauseItem);
    pauseMenu->setPosition(pauseSize.width / 2, pauseSize.height / 2);
    if (engine::Node* questionBar = layer->getChildByTag(Tags::kQuestionBar)) {
        questionBar->addChild(pauseMenu, 10, kPauseMenuTag);
    }

    createTheMenu(Utility::getThrowWeaponCount(1), Utility::getThrowWeaponCount(2), Utility::getThrowWeaponCount(3),
                  Utility::getThrowWeaponCount(4));

    engine::Node* scoreBar = layer->getChildByTag(Tags::kScoreBar);
    const float barHeight = scoreBar ? scoreBar->getContentSize().height : 0.0f;
    const engine::Vec2 right(1, 0.5f);
    const engine::Vec2 left(0, 0.5f);

    engine::LabelBMFont* scoreTitle = label("SCORE :", 1.3f * s, right);
    {
        const engine::Size size = scoreTitle->getContentSize();
        const float k = scoreTitle->getScale();
        // The title is anchored at its right edge, so 1.25 scaled widths leave a quarter width
        // free on the left: a title 80 wide runs from 20 to 100. Its middle lies 0.77 of its
        // scaled height below the bar's top.
        scoreTitle->setPosition(size.width * k * 1.25f, barHeight - size.height * k * 0.77f);
    }
    m_scoreNumber = label("0", 1.4f * s, left);
    m_scoreNumber->setPosition(scoreTitle->getPositionX() + 5, scoreTitle->getPositionY());

    engine::LabelBMFont* livesTitle = label("LIVES :", 1.3f * s, right);
    // Shares the score title's right edge, so both titles and both numbers line up.
    livesTitle->setPosition(scoreTitle->getPositionX(),
                            livesTitle->getContentSize().height * livesTitle->getScale() * 0.77f);
    // Lives start from the stored count, while the other numbers show 0 until the game layer
    // writes them.
    m_livesNumber = label(number(Utility::livesCount).c_str(), 1.4f * s, left);
    m_livesNumber->setPosition(livesTitle->getPositionX() + 5, livesTitle->getPositionY());

    if (scoreBar) {
        scoreBar->addChild(scoreTitle);
        scoreBar->addChild(m_scoreNumber.get());
        scoreBar->addChild(livesTitle);
        scoreBar->addChild(m_livesNumber.get());
    }

    // The score number's height inside the bar is used unchanged as a height in this layer.
    engine::LabelBMFont* neededTitle = label("NEEDED :", 1.3f * s, right);
    // The right edge lies a third of the title's scaled width past 0.805 of the window: with a
    // window 1000 wide and a title 90 wide, at 805 + 30 = 835.
    neededTitle->setPosition(0.805f * W + neededTitle->getContentSize().width * neededTitle->getScale() / 3,
                             m_scoreNumber->getPositionY());
    addChild(neededTitle);
    m_neededNumber = label("0", 1.4f * s, left);
    m_neededNumber->setPosition(neededTitle->getPositionX() + 5, neededTitle->getPositionY());
    addChild(m_neededNumber.get());

    engine::LabelBMFont* remainingTitle = label("REMAINING :", 1.3f * s, right);
    remainingTitle->setPosition(neededTitle->getPositionX(),
                                remainingTitle->getContentSize().height * remainingTitle->getScale() * 0.77f);
    addChild(remainingTitle);
    m_remainingNumber = label("0", 1.4f * s, left);
    m_remainingNumber->setPosition(remainingTitle->getPositionX() + 5, remainingTitle->getPositionY());
    addChild(m_remainingNumber.get());
    return true;
}

// The counts are those of kinds 1 to 4 in order. A button is made for each kind, and only the
// column leaves out those without a count. The new column is added without removing an earlier
// one.
void HUDLayer::createTheMenu(int c1, int c2, int c3, int c4)
{
    for (auto& item : m_throwItems) {
        // Gives up only this display's hold; a button still in a column stays alive through its
        // parent.
        item.reset();
    }
    const float W = m_winSize.width;
    const float s = Utility::getScale();
    const int counts[4] = {c1, c2, c3, c4};
    engine::Node* scoreBar = m_gameLayer->getChildByTag(Tags::kScoreBar);
    const float barWidth = scoreBar ? scoreBar->getContentSize().width : 0.0f;

    engine::Size button;
    for (int kind = 1; kind <= 4; ++kind) {
        engine::Sprite* sprite = engine::Sprite::create("btnThrowWeapon.png");
        // Overwritten on each pass, so after the loop the template is the sprite of kind 4.
        m_buttonTemplate = sprite;
        button = sprite->getContentSize();

        engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(kKindPictures[kind - 1]);
        picture->setPosition(button.width / 2, button.height / 2);
        picture->setScale(0.7f);
        sprite->addChild(picture);

        // The label shows the stored count; the arguments only decide which buttons are shown.
        engine::LabelBMFont* count =
            label(number(Utility::getThrowWeaponCount(kind)).c_str(), s, engine::Vec2(0.5f, 0.5f));
        const engine::Size size = count->getContentSize();
        const float k = count->getScale();
        count->setPosition(button.width - size.width * k * 1.2f, button.height - size.height * k * 0.6f);
        sprite->addChild(count, 10);
        m_countLabels[static_cast<std::size_t>(kind - 1)] = count;

        engine::MenuItemSprite* item =
            engine::MenuItemSprite::create(sprite, sprite, [this](engine::Ref* sender) { menuCallBack(sender); });
        // The tag is the weapon kind, which menuCallBack uses for the stored count and for
        // addWeapon.
        item->setTag(kind);
        item->setOpacity(kThrowItemOpacity);
        m_throwItems[static_cast<std::size_t>(kind - 1)] = item;

        if (kind == 1) {
            // Width left beside the score bar and one button. With a window of 1000, a bar of 300
            // and a button of 100 it is 600, so the unit below is 200.
            m_gap = W - (barWidth + button.width);
        }
    }

    std::vector<engine::MenuItem*> shown;
    for (int kind = 1; kind <= 4; ++kind) {
        if (counts[kind - 1] > 0) {
            shown.push_back(m_throwItems[static_cast<std::size_t>(kind - 1)].get());
        }
    }
    engine::Menu* column = engine::Menu::createWithItems(shown);

    const float unit = m_gap / 3;
    if (scoreBar) {
        scoreBar->setAnchorPoint(engine::Vec2(0, 0.5f));
        // The bar starts one unit from the left edge, level with the middle of the lowest button.
        // In the example above it covers 200 to 500 and the buttons 700 to 800, which leaves three
        // equal spaces of 200.
        scoreBar->setPosition(unit, button.height / 2);
    }

    // Stacked top to bottom; the lower end on the bottom edge, the right side a unit from the right edge.
    column->alignItemsVerticallyWithPadding(unit);
    const float items = static_cast<float>(shown.size());
    // The height is half of the whole stack, as the column is placed by its middle. Three buttons
    // 100 high with a unit of 200 take 700, and (300 * 3 - 200) / 2 is 350.
    column->setPosition(W - unit - button.width / 2, ((unit + button.height) * items - unit) / 2);
    m_gameLayer->addChild(column, 0, Tags::kThrowColumn);
}

void HUDLayer::updateMenuAccordingToCount(int c1, int c2, int c3, int c4)
{
    createTheMenu(c1, c2, c3, c4);
}

void HUDLayer::menuCallBack(engine::Ref* sender)
{
    // The cast is unchecked, so this may be called only with a node, as the menu items built here
    // are.
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    switch (tag) {
    case kPauseItemTag:
        // Switches to the menu music before the overlay opens; PauseLayer::resume switches back.
        Utility::stopMusic();
        Utility::playOrPauseMusic("gameBgTheme.mp3");
        m_gameLayer->addPauseLayer();
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        // The stored count is read at the press, since a button can remain in the column after its
        // count has dropped to zero. The count is not lowered here.
        if (Utility::getThrowWeaponCount(tag) > 0) {
            m_gameLayer->addWeapon(tag);
        }
        break;
    default:
        break;
    }
}

// Only the text changes; the left anchor from the set-up keeps longer numbers growing away from
// the title.
void HUDLayer::setScore(int score)
{
    m_scoreNumber->setString(number(score));
}

void HUDLayer::setLives(int lives)
{
    m_livesNumber->setString(number(lives));
}

void HUDLayer::setNeeded(int needed)
{
    m_neededNumber->setString(number(needed));
}

void HUDLayer::setRemaining(int remaining)
{
    m_remainingNumber->setString(number(remaining));
}

// Changes the label alone, not the stored count or the column. Kinds outside 1 to 4 are ignored.
void HUDLayer::setThrowCount(int kind, int count)
{
    if (engine::LabelBMFont* label = getCountLabel(kind)) {
        label->setString(number(count));
    }
}

engine::MenuItemSprite* HUDLayer::getThrowItem(int kind) const
{
    // The range is tested before the cast, because kind 0 would otherwise turn into a huge index.
    return kind >= 1 && kind <= 4 ? m_throwItems[static_cast<std::size_t>(kind - 1)].get() : nullptr;
}

engine::LabelBMFont* HUDLayer::getCountLabel(int kind) const
{
    return kind >= 1 && kind <= 4 ? m_countLabels[static_cast<std::size_t>(kind - 1)].get() : nullptr;
}
