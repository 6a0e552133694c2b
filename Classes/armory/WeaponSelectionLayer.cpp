// The browser's set-up, list and buttons; WeaponSelectionPages.cpp holds the page reports and displays.
#include "armory/WeaponSelectionLayer.h"

#include "armory/AdvanceScrollView.h"
#include "armory/ArmorySelection.h"
#include "data/Utility.h"

#include "engine/actions/JumpBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Fills one number into a format, so "mask_%d.png" with 3 gives "mask_3.png". The format must hold
// exactly one %d; a result longer than 63 characters is cut off, still terminated.
std::string numbered(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

/// The list's pictures in page order, by mode.
std::vector<std::string> listFrames(int mode)
{
    std::vector<std::string> frames;
    if (mode == 1) {
        // The position in this list is the page number, and image 10 is skipped: page 9 shows
        // 11.png and page 10 shows 12.png. weaponOfPage and weaponImage in
        // WeaponSelectionPages.cpp must give the same pairs, or the stand would show another
        // weapon than the list.
        for (int image : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12}) frames.push_back(numbered("%d.png", image));
    } else if (mode == 2) {
        for (int mask = 1; mask <= 9; ++mask) frames.push_back(numbered("mask_%d.png", mask));
        // The last page depends on the character. updateMaskNameAfterScroll makes the same test
        // for page 9, so the two have to change together.
        frames.push_back(Utility::getChar() == 1 ? "mask_11.png" : "mask_10.png");
    } else {
        for (int kind = 1; kind <= 3; ++kind) frames.push_back(numbered("throw_%d.png", kind));
        // The fourth throw weapon has no "throw_4.png" here; its picture is 10.png, the number the
        // in-hand list leaves out. setThrowWpnLabelNameAndImg makes the same exception.
        frames.push_back("10.png");
    }
    return frames;
}

engine::Sprite* standardSprite(const std::string& file)
{
    return engine::Sprite::create(file);
}

/// Who leads back from the browser: a hub over the paused level while one is paused, else the front end's.
ArmorySelection* hubToReturnTo()
{
    // The pause flag is read at the moment of leaving. Mode 2 makes the new hub's back pop to the
    // level still on the stack; mode 1 makes it replace the scene.
    return ArmorySelection::create(Utility::isPauseScreenOn ? 2 : 1);
}

} // namespace

// Only checks the mode and records ownership. onEnter then builds the stage and opens the list on
// a page; from there the page reports set the name, the stand and the m_chosen values, and
// menuCallBack stores the chosen one.
WeaponSelectionLayer* WeaponSelectionLayer::create(int mode)
{
    auto* layer = new WeaponSelectionLayer();
    if (!layer->initWithMode(mode)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool WeaponSelectionLayer::initWithMode(int mode)
{
    // Later code treats whatever is neither 1 nor 2 as throw weapons in several places, so a wrong
    // mode has to be stopped here; create then returns null.
    if (mode < 1 || mode > 3) {
        engine::logWarning("WeaponSelectionLayer: no mode %d (1 in-hand weapons, 2 masks, 3 throw weapons)", mode);
        return false;
    }
    if (!engine::Layer::init()) {
        return false;
    }
    setKeypadEnabled(true);
    m_mode = mode;
    // Every mask and in-hand weapon is owned.
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Both ends count: mask_no_0 to mask_no_10, eleven keys, and the same for the weapons below.
    for (int n = 0; n <= 10; ++n) {
        store->setBoolForKey(numbered("mask_no_%d", n), true);
        store->flush();
    }
    for (int n = 0; n <= 10; ++n) {
        store->setBoolForKey(numbered("weapon_no_%d", n), true);
        store->flush();
    }
    return true;
}

// For an unknown frame this gives a blank sprite and not a null pointer, so callers can place,
// scale and tint the result without a check. It looks only in the frame cache, so the sheets must
// be loaded first.
engine::Sprite* WeaponSelectionLayer::itemSprite(const std::string& frame)
{
    engine::SpriteFrame* found = engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame);
    return found ? engine::Sprite::createWithSpriteFrame(found) : engine::Sprite::create();
}

void WeaponSelectionLayer::onEnter()
{
    engine::Layer::onEnter();
    // buildStand, buildList, the purse and the throw-weapon display all measure from this member,
    // so it is set before any of them runs.
    m_winSize = engine::Director::getInstance()->getWinSize();
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    // Has to come before buildStand and buildList, whose pictures are looked up by frame name.
    for (const char* sheet : {"WeaponInHand", "WeaponThrow", "Masks", "Masks2", "Masks3"}) {
        Utility::addSpriteSheet(sheet);
    }
    auto handler = [this](engine::Ref* sender) { menuCallBack(sender); };

    engine::MenuItemSprite* back = engine::MenuItemSprite::createWithPressedLook("Back.png", handler);
    back->setTag(kBack);
    engine::Menu* backMenu = engine::Menu::create(back);
    backMenu->setPosition(1.2f * back->getContentSize().width, 0.45f * back->getContentSize().height);
    addChild(backMenu, 100, kBackMenuTag);

    engine::MenuItemSprite* choose =
        engine::MenuItemSprite::create(standardSprite("Choose.png"), standardSprite("ChooseSelected.png"), handler);
    choose->setTag(kChoose);
    engine::Menu* chooseMenu = engine::Menu::create(choose);
    chooseMenu->setPosition(W - choose->getContentSize().width, 0.45f * choose->getContentSize().height);
    addChild(chooseMenu, 100, kChooseMenuTag);

    struct Picture {
        const char* file;
        float x, y;
        int z;
    };
    engine::Sprite* namePlate = nullptr;
    // x and y are fractions of the window, the last number is the z order. The list joins later at
    // z 1, so the tint at 2 and the frame pieces at 3 are drawn over it, while the stand at 10 is
    // in front of them all.
    for (const Picture& p : {Picture{"bg_InHandWeapon.png", 0.5f, 0.5f, 1}, Picture{"tintLayer.png", 0.25f, 0.5f, 2},
                             Picture{"weaponSelect_1.png", 0.5f, 0.5f, 3}, Picture{"weaponSelect_2.png", 0.5f, 0.5f, 3},
                             Picture{"weaponSelect_3.png", 0.52f, 0.38f, 3},
                             Picture{"weaponSelect_4.png", 0.47f, 0.7f, 3}}) {
        engine::Sprite* picture = engine::Sprite::create(p.file);
        picture->setPosition(p.x * W, p.y * H);
        addChild(picture, p.z);
        // The name label hangs on this picture. If the file name changes in the table but not
        // here, namePlate stays null and the addChild below has nothing to work on.
        if (std::string(p.file) == "weaponSelect_2.png") {
            namePlate = picture;
            picture->setTag(kNamePlateTag);
        }
    }

    m_nameLabel = engine::LabelBMFont::create("", "MontserratFont.fnt", 0.45f * W, engine::TextAlignment::Center);
    // Anchored at the top middle, so a name that wraps grows downwards from a fixed upper edge.
    m_nameLabel->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    m_nameLabel->setColor(engine::Color3B(0, 0, 0));
    m_nameLabel->setScale(Utility::getScale() * 1.3f);
    m_nameLabel->setPosition(0.685f * W, 0.86f * H);
    namePlate->addChild(m_nameLabel.get());

    // Made in every mode but put on the stage only in mode 3. The 5 is a placeholder, which
    // setThrowWpnLabelNameAndImg overwrites with the real count.
    m_countLabel = engine::LabelBMFont::create("You Have : 5", "MontserratFont.fnt");
    m_itemSprites = engine::Array::create();

    // The stand comes before the list because buildList ends by going to a page, and the page
    // displays use the stand, the name label and the count label without checking them for null.
    buildStand();
    if (m_mode == 3) {
        m_countLabel->setPosition(0.75f * W, 0.95f * H);
        m_countLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        m_countLabel->setScale(Utility::getScale());
        m_countLabel->setColor(engine::Color3B(0, 0, 0));
        addChild(m_countLabel.get(), 10);
        for (int kind = 1; kind <= 4; ++kind) {
            Utility::getThrowWeaponCount(kind);
        }
        addPurseAndBuyButton();
    }
    buildList();
}

void WeaponSelectionLayer::buildStand()
{
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    // The same picture as page 0 of the list, shown until a page display replaces it.
    const char* first = m_mode == 2 ? "mask_1.png" : (m_mode == 3 ? "throw_1.png" : "1.png");
    m_standImage = itemSprite(first);
    m_standFrameName = first;
    float jumpHeight = 10.0f;
    if (m_mode == 2) {
        m_standImage->setPosition(0.675f * W, 0.25f * H);
        // This anchor lasts, as the mask display never changes it. The weapon and throw-weapon
        // displays set their own with each page.
        m_standImage->setAnchorPoint(engine::Vec2(0.5f, 0.2f));
        jumpHeight = 5.0f;
    } else {
        m_standImage->setPosition(0.7f * W, 0.25f * H);
        m_standImage->setAnchorPoint(engine::Vec2(0.5f, 0.4f));
    }
    addChild(m_standImage.get(), 10);
    // A jump with no travel ends where it began, so repeating it forever bobs the item on the spot
    // without drifting.
    engine::Action* bob =
        engine::RepeatForever::create(engine::JumpBy::create(0.8f, engine::Vec2(0, 0), jumpHeight, 1));
    bob->setTag(kBobActionTag);
    m_standImage->runAction(bob);
}

void WeaponSelectionLayer::buildList()
{
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    // With a window 480 high a cell is 100 high, and the view of 0.82 * 480 = 393.6 shows almost
    // four cells.
    const float ch = H / 4.8f;
    const std::vector<std::string> frames = listFrames(m_mode);
    const float scale = m_mode == 2 ? 0.35f : 0.75f;

    std::vector<engine::Layer*> cells;
    for (const std::string& frame : frames) {
        engine::Layer* cell = engine::Layer::create();
        cell->setContentSize(engine::Size(200, ch));
        engine::Sprite* sprite = itemSprite(frame);
        sprite->setPosition(0.25f * W, 0.5f * 0.125f * H);
        // In-hand weapon 7 is drawn smaller than the rest; it also gets its own anchor on the
        // stand.
        sprite->setScale(m_mode == 1 && frame == "7.png" ? 0.5f : scale);
        cell->addChild(sprite);
        // Added in page order, because tintItems compares the index in this array with the page
        // number.
        m_itemSprites->addObject(sprite);
        cells.push_back(cell);
    }

    const int count = static_cast<int>(frames.size());
    m_scrollView = AdvanceScrollView::create(this, count);
    const int base = AdvanceScrollView::tagBaseFor(count);
    engine::Layer* group = engine::Layer::create();
    for (int i = 1; i <= count; ++i) {
        engine::Layer* cell = cells[static_cast<std::size_t>(i - 1)];
        // A layer normally ignores its anchor when placed; with that turned off, the anchor at (0,
        // 0) makes the position below the cell's lower left corner.
        cell->ignoreAnchorPointForPosition(false);
        cell->setAnchorPoint(engine::Vec2(0, 0));
        cell->setContentSize(engine::Size(200, ch));
        // Tags run from base + 1 to base + count, one ahead of the pages: page 0 is the cell
        // tagged base + 1.
        cell->setTag(base + i);
        // Cells are stacked upwards, with page 0 lowest. At a cell height of 100 the first sits at
        // y = 150 and the eleventh at 1150.
        cell->setPosition(0, static_cast<float>(i) * ch + ch / 2);
        group->addChild(cell);
    }
    m_scrollView->addChild(group, 5);
    m_scrollView->setContentSize(engine::Size(0.5f * W, ch * static_cast<float>(count - 1)));
    m_scrollView->setViewSize(engine::Size(0.5f * W, 0.82f * H));
    m_scrollView->setPosition(0, 0.1f * H);
    m_scrollView->setCellSize(ch);
    m_scrollView->setDirection(1);
    addChild(m_scrollView.get(), 1);
    // Comes last, once the cells, sizes and direction are set. openingPage turns the current item
    // into a page: weapon 20 is first changed to 11 and opens page 10, and mask 11 is capped to 10
    // and opens page 9.
    m_scrollView->gotoPage(openingPage());
}

void WeaponSelectionLayer::addPurseAndBuyButton()
{
    const float W = m_winSize.width;
    engine::Sprite* normal = standardSprite("BuyThrow.png");
    engine::Sprite* pressed = standardSprite("BuyThrow.png");
    pressed->setOpacity(engine::kPressedOpacity);
    // The third picture is for the disabled state, which refreshPurse switches on when the coins
    // do not reach the price.
    engine::Sprite* dimmed = standardSprite("BuyThrow.png");
    dimmed->setColor(engine::Color3B(110, 110, 110));
    dimmed->setOpacity(150);
    m_buyItem = engine::MenuItemSprite::create(normal, pressed, dimmed,
                                               [this](engine::Ref* sender) { buyCallBack(sender); });
    const engine::Size buySize = m_buyItem->getContentSize();
    engine::Menu* buyMenu = engine::Menu::create(m_buyItem.get());
    // Above the choose button, on the right edge.
    const engine::Vec2 buyAt(W - 0.6f * buySize.width, 1.75f * buySize.height);
    buyMenu->setPosition(buyAt);
    addChild(buyMenu, 100, kBuyMenuTag);

    // The purse just above the buy button: a coin and the coins held.
    engine::Sprite* coin = engine::Sprite::create("coin.png");
    const engine::Size coinSize = coin->getContentSize();
    m_purseLabel = engine::LabelBMFont::create("0", "MontserratFont.fnt");
    m_purseLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    m_purseLabel->setScale(0.7f);
    m_purseLabel->setColor(engine::Color3B(0, 0, 0));
    // With a button 40 high centred at y = 70 and a coin 40 high, this gives 70 + 20 + 30 = 120.
    // The coin's lower edge is then at 100, ten above the button.
    const float y = buyAt.y + 0.5f * buySize.height + 0.75f * coinSize.height;
    coin->setPosition(buyAt.x - 0.35f * buySize.width, y);
    m_purseLabel->setPosition(coin->getPositionX() + 0.7f * coinSize.width, y);
    engine::Node* purse = engine::Node::create();
    purse->addChild(coin);
    purse->addChild(m_purseLabel.get());
    addChild(purse, 10, kPurseTag);
    // Replaces the "0" and sets the button's state, so it needs both the label and the buy item to
    // exist.
    refreshPurse();
}

void WeaponSelectionLayer::refreshPurse()
{
    // There is no purse in modes 1 and 2, nor after onExit. The buy item is made and dropped
    // together with the label, so this one test covers both.
    if (!m_purseLabel) {
        return;
    }
    const int coins = Utility::getCoinCount();
    m_purseLabel->setString(std::to_string(coins));
    // Having exactly the price is enough: at 200 coins the button works, at 199 it is dimmed.
    m_buyItem->setEnabled(coins >= Utility::kThrowWeaponPrice);
}

void WeaponSelectionLayer::buyCallBack(engine::Ref*)
{
    // The mode is tested first, so no purchase is tried in the other browsers. When buyThrowWeapon
    // returns false, the count and the purse stay as they are.
    if (m_mode != 3 || !Utility::buyThrowWeapon(m_chosenThrowWeapon)) {
        return;
    }
    m_countLabel->setString("You Have : " + std::to_string(Utility::getThrowWeaponCount(m_chosenThrowWeapon)));
    refreshPurse();
}

void WeaponSelectionLayer::menuCallBack(engine::Ref* item)
{
    auto* node = dynamic_cast<engine::Node*>(item);
    if (!node) {
        return;
    }
    switch (node->getTag()) {
    case kChoose:
        if (m_mode == 1) {
            // Not always the number on display: setLabelNameAndImg has already turned weapon 10
            // into 11, the value to be stored.
            Utility::setWeaponTypeInHand(m_chosenWeapon);
        } else if (m_mode == 2) {
            Utility::setCharFace(m_chosenMask);
        } else if (m_mode == 3) {
            Utility::setWeaponTypeThrow(m_chosenThrowWeapon);
        }
        engine::Director::getInstance()->replaceScene(hubToReturnTo());
        break;
    case kBack:
        engine::Director::getInstance()->replaceScene(hubToReturnTo());
        break;
    default:
        break;
    }
}

// Leaves as the back button does, storing no choice, but with a half-second fade.
void WeaponSelectionLayer::keyBackClicked()
{
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.5f, hubToReturnTo()));
}

// Undoes what onEnter built, so the layer can enter again and build everything anew. The members
// are reset after the children are removed, since each holds a reference of its own. The item
// array is only emptied; the next onEnter puts a new one in its place.
void WeaponSelectionLayer::onExit()
{
    removeAllChildrenWithCleanup(true);
    m_scrollView.reset();
    m_standImage.reset();
    m_nameLabel.reset();
    m_countLabel.reset();
    m_purseLabel.reset();
    m_buyItem.reset();
    if (m_itemSprites) {
        m_itemSprites->removeAllObjects();
    }
    engine::Layer::onExit();
}
