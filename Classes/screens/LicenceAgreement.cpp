// The terms screen.
#include "screens/LicenceAgreement.h"

#include "data/Utility.h"
#include "screens/GenderSelectionScreen.h"
#include "screens/MainMenuScene.h"
#include "screens/ScreenParts.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/platform/Plist.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

#include <cstdio>

namespace {

constexpr const char* kTermsFile = "termsPlist.plist";
/// Points between paragraphs, and below the last one.
constexpr float kGap = 50.0f;

// The content size leaves out the scale: a node 200 high at scale 0.6 takes up 120 points. The
// column below is stacked by these drawn heights.
float drawnHeight(const engine::Node* node)
{
    return node->getContentSize().height * node->getScaleY();
}

/// The size of a box when its picture is missing: the player can still agree or refuse there.
const engine::Size kBoxWithoutPicture(96, 96);

engine::MenuItemSprite* tickBox(int tag, const engine::MenuCallback& handler)
{
    // The pressed look is the same picture; the sign of a choice is the separate tick sprite laid
    // over the box.
    engine::MenuItemSprite* box = engine::MenuItemSprite::create(
        engine::Sprite::create("checkBox.png"), engine::Sprite::create("checkBox.png"), handler);
    box->setTag(tag);
    box->setScale(0.5f);
    if (box->getContentSize().width <= 0 || box->getContentSize().height <= 0) {
        box->setContentSize(kBoxWithoutPicture);
    }
    return box;
}

/// The board's size, or the size it is drawn at when its picture is missing (860 x 600 points for a
/// 768-point-high window), so that the text and the boxes keep their places.
engine::Size boardSize(const engine::Sprite* board, const engine::Size& win)
{
    // A picture that has a size decides it. Otherwise the height is 0.78 of the window's and the
    // width follows at 860 to 600: a window 1000 high gives a board 1118 by 780.
    const engine::Size size = board->getContentSize();
    if (size.width > 0 && size.height > 0) {
        return size;
    }
    return engine::Size(0.78f * win.height * 860.0f / 600.0f, 0.78f * win.height);
}

} // namespace

LicenceAgreement* LicenceAgreement::create()
{
    auto* screen = new LicenceAgreement();
    // A screen whose init fails is deleted and null is returned; otherwise it is autoreleased and
    // lives on through whoever takes it.
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

LicenceAgreement::~LicenceAgreement() = default;

bool LicenceAgreement::init()
{
    if (!engine::Scene::init()) {
        return false;
    }
    m_winSize = engine::Director::getInstance()->getWinSize();
    const float W = m_winSize.width;
    const float H = m_winSize.height;

    char backdrop[16];
    std::snprintf(backdrop, sizeof backdrop, "bg_%d.jpg", 1);
    ScreenParts::addPicture(this, backdrop, 0.5f * W, 0.5f * H, -1);
    m_board = ScreenParts::addPicture(this, "AnswerBoard.png", 0.5f * W, 0.5f * H, 0);
    // This changes nothing when the picture has loaded. It must come before showScrollingText,
    // which takes all its widths and heights from the board's content size.
    m_board->setContentSize(boardSize(m_board, m_winSize));
    const float bh = m_board->getContentSize().height;

    engine::LabelBMFont* heading = engine::LabelBMFont::create(kHeading, "MontserratFont.fnt");
    heading->setColor(engine::Color3B(170, 107, 0));
    heading->setScale(Utility::getScale() * 1.4f);
    // Halfway between the board's top edge and the window's.
    heading->setPosition(0.5f * W, H - (0.5f * H - 0.5f * bh) * 0.5f);
    addChild(heading, 0);

    showScrollingText();
    return true;
}

// Builds one column in a container, working downwards: top margin, paragraphs, then the row of
// boxes. Meanwhile it adds up the height. Only when the total is known can the container be placed
// in the scroll view and the view moved to its top.
void LicenceAgreement::showScrollingText()
{
    const engine::Size board = m_board->getContentSize();
    const float bw = board.width;
    const float bh = board.height;
    const float scale = Utility::getScale();
    auto handler = [this](engine::Ref* sender) { menuCallBack(sender); };

    engine::Dictionary* terms = engine::plist::dictionaryFromFile(kTermsFile);
    // If the file cannot be read the count is 0 and the loop is passed over, yet the boxes are
    // still built, so the player is not stuck on this screen.
    const int count = terms != nullptr ? static_cast<int>(terms->count()) : 0;
    if (terms != nullptr && count == 0) {
        engine::logWarning("%s holds no paragraphs", kTermsFile);
    }

    engine::Sprite* container = engine::Sprite::create();
    // Text widths here are widths on the board, as drawn; our labels wrap at a width before their scale.
    const float marginScale = scale * 0.5f;
    // Dividing the wrap width by this scale below makes the drawn width come out at 0.88 of the
    // board. With a board 860 wide and a scale of 0.6, the text wraps at about 1261 and is drawn
    // about 757 wide.
    const float paragraphScale = scale * 1.2f;
    // An empty label serves as the top margin. It gives the first paragraph a node to hang from,
    // so the loop needs no special case.
    engine::LabelBMFont* margin
        = engine::LabelBMFont::create("", "fontArial.fnt", 0.65f * bw / marginScale, engine::TextAlignment::Left);
    margin->setScale(marginScale);
    margin->setContentSize(engine::Size(0.85f * bw, margin->getContentSize().height + kGap));
    const float m = margin->getContentSize().height;
    // With the anchor at the top left, a node's y is its top edge, and the next top is found by
    // subtracting the drawn height and the gap. The paragraphs use the same anchor for this
    // reason.
    margin->setAnchorPoint(engine::Vec2(0, 1));
    margin->setPosition(-bw / 3, m);
    container->addChild(margin);

    float total = m;
    engine::Node* last = margin;
    m_paragraphs.clear();
    for (int i = 1; i <= count; ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "item%d", i);
        // The paragraphs run from item1 without a gap: a missing key ends them; a value that is no text is
        // skipped.
        engine::Ref* value = terms->objectForKey(key);
        if (value == nullptr) {
            engine::logWarning("%s: no %s; the terms stop after item%d", kTermsFile, key, i - 1);
            break;
        }
        const char* type = engine::plist::typeOf(value);
        // This test is what allows the static_cast below, which does no checking of its own.
        if (std::string(type) != "string") {
            engine::logWarning("%s: %s is %s %s, not a string; skipped", kTermsFile, key,
                type[0] == 'a' || type[0] == 'i' ? "an" : "a", type);
            // last and total are untouched here, so a skipped value leaves no hole in the column.
            continue;
        }
        engine::LabelBMFont* paragraph = engine::LabelBMFont::create(static_cast<engine::String*>(value)->getString(),
            "fontArial.fnt", 0.88f * bw / paragraphScale, engine::TextAlignment::Left);
        paragraph->setScale(paragraphScale);
        paragraph->setAnchorPoint(engine::Vec2(0, 1));
        paragraph->setPosition(-bw / 3, last->getPositionY() - drawnHeight(last) - kGap);
        container->addChild(paragraph);
        // Must grow by the same amount that the next top moves down, or the height of the scroll
        // content no longer matches the column.
        total += drawnHeight(paragraph) + kGap;
        last = paragraph;
        m_paragraphs.push_back(paragraph);
    }

    // The boxes' row sits a gap below the drawn bottom of the last paragraph (or of the top margin).
    const float rowY = last->getPositionY() - drawnHeight(last) - kGap;
    // The board is centred, so this is half the window's width. In a window 1024 wide "Agree" is
    // centred at -128 and the other label at 256, measured from the container's middle line.
    const float boardX = m_board->getPositionX();
    const bool wide = m_winSize.width > 1136;

    engine::LabelBMFont* agree = engine::LabelBMFont::create("Agree", "MontserratFont.fnt");
    agree->setScale(scale * 1.2f);
    agree->setPosition(-0.25f * boardX, rowY);
    container->addChild(agree);
    const float agreeWidth = agree->getContentSize().width;
    engine::MenuItemSprite* agreeBox = tickBox(kAgree, handler);
    // The box stands a full label width to the right of the label's centre in a wide window and
    // half a width otherwise: for a label 100 wide centred at -128, at -28 or at -78.
    agreeBox->setPosition(agree->getPositionX() + (wide ? agreeWidth : 0.5f * agreeWidth), rowY);
    // The tick lies exactly on its box, one layer above the menu, and stays hidden until
    // menuCallBack shows it.
    m_agreeTick = ScreenParts::addPicture(container, "tickMark.png", agreeBox->getPositionX(), rowY, 1);
    m_agreeTick->setScale(0.5f);
    m_agreeTick->setVisible(false);

    engine::LabelBMFont* disagree = engine::LabelBMFont::create("Disgree", "MontserratFont.fnt");
    disagree->setScale(scale * 1.2f);
    disagree->setPosition(0.5f * boardX, rowY);
    container->addChild(disagree);
    engine::MenuItemSprite* disagreeBox = tickBox(kDisagree, handler);
    disagreeBox->setPosition(disagree->getPositionX() + (wide ? 1.1f : 0.6f) * agreeWidth, rowY);
    m_disagreeTick = ScreenParts::addPicture(container, "tickMark.png", disagreeBox->getPositionX(), rowY, 1);
    m_disagreeTick->setScale(0.5f);
    m_disagreeTick->setVisible(false);

    engine::Menu* boxes = engine::Menu::create(agreeBox, disagreeBox);
    // With the menu at the container's origin, the boxes use the same coordinates as the labels
    // and ticks.
    boxes->setPosition(0, 0);
    container->addChild(boxes);

    // The whole content height: the column so far, plus the row of boxes and a gap. With m = 60,
    // one paragraph drawn 300 high and a box of 96, total is 410 and K is 556.
    const float K = total + agreeBox->getContentSize().height + kGap;
    // The column's top is at y = m inside the container, so moving the container up by K - m
    // brings it to K, the top edge of the content. In the example above that is 496 + 60 = 556.
    container->setPosition(0.5f * bw, K - m);

    // The column goes into the view's content as a child, keeping its place: its top at the content's top.
    m_scrollView = engine::ScrollView::create(engine::Size(bw + 50, 0.8f * bh));
    m_scrollView->setDirection(engine::ScrollViewDirection::Vertical);
    m_scrollView->setContentSize(engine::Size(bw, K));
    // The view is 0.8 of the board's height and starts 0.1 up, which leaves a tenth free above and
    // below.
    m_scrollView->setPosition(-bw / 10, 0.1f * bh);
    m_scrollView->addChild(container);
    m_board->addChild(m_scrollView.get());
    // The top of the text shows first.
    m_scrollView->setContentOffset(engine::Vec2(0, 0.8f * bh - K), false);
}

void LicenceAgreement::onEnter()
{
    engine::Scene::onEnter();
}

void LicenceAgreement::onExit()
{
    removeAllChildrenWithCleanup(true);
    // The nodes belonged to the children just removed, so the plain pointers to them are cleared
    // as well. The content is built only in init; entering this scene again would not bring it
    // back.
    m_board = nullptr;
    m_agreeTick = nullptr;
    m_disagreeTick = nullptr;
    m_paragraphs.clear();
    engine::Scene::onExit();
}

void LicenceAgreement::menuCallBack(engine::Ref* sender)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    switch (node->getTag()) {
    case kAgree:
        // The tick is shown first so that the player sees the choice during the one-second fade.
        m_agreeTick->setVisible(true);
        engine::UserDefault::getInstance()->setBoolForKey("LicenseAgree", true);
        director->replaceScene(engine::TransitionFade::create(1.0f, GenderSelectionScreen::create()));
        break;
    case kDisagree:
        m_disagreeTick->setVisible(true);
        // Refusing stores nothing: only the agreement is written to UserDefault.
        director->replaceScene(engine::TransitionFade::create(1.0f, MainMenuScene::create()));
        break;
    default:
        break;
    }
}
