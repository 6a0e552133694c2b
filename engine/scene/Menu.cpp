// Menu touch tracking and item layout.

#include "engine/scene/Menu.h"

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/director/Touch.h"
#include "engine/scene/ScrollView.h"

namespace engine {

// Builds button menus, lays out their items and follows one touch at a time across them.
// ccTouchBegan selects the item under the finger and starts tracking, ccTouchMoved shifts the
// selection, and ccTouchEnded activates what is selected; ccTouchCancelled and onExit drop it
// without activating. m_selectedItem may be null while m_tracking is true, when the finger has
// slid off the items.
Menu* Menu::createWithItems(const std::vector<MenuItem*>& items)
{
    auto* menu = new Menu();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    for (MenuItem* item : items) {
        menu->addChild(item);
    }
    menu->autorelease();
    return menu;
}

Menu* Menu::createWithArray(Array* items)
{
    std::vector<MenuItem*> list;
    if (items != nullptr) {
        for (Ref* object : *items) {
            // The cast gives null for entries of other types and addIfItem drops nulls, so a mixed
            // array is accepted.
            addIfItem(list, dynamic_cast<MenuItem*>(object));
        }
    }
    return createWithItems(list);
}

Menu* Menu::createWithItem(MenuItem* item)
{
    return createWithItems({item});
}

bool Menu::init()
{
    if (!Layer::init()) {
        return false;
    }
    const Size win = Director::getInstance()->getWinSize();
    // With the anchor ignored, the position places the menu's origin: in a 960 x 640 window it
    // lands at (480, 320), and an item at (0, 0) sits in the centre.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(win);
    setPosition(win.width / 2, win.height / 2);
    setTouchPriority(kMenuHandlerPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void Menu::addChild(Node* child, int zOrder, int tag)
{
    // A null child fails the cast too, so it is logged and dropped like a node of another type.
    if (dynamic_cast<MenuItem*>(child) == nullptr) {
        logWarning("Menu: only menu items can be added");
        return;
    }
    Layer::addChild(child, zOrder, tag);
}

void Menu::removeChild(Node* child, bool cleanup)
{
    // The selected item is a plain pointer, so it is forgotten before removal may destroy the
    // item. Ending the tracking makes the later calls for this touch return at once.
    if (child != nullptr && child == m_selectedItem) {
        m_selectedItem = nullptr;
        m_tracking = false;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::alignItemsVertically()
{
    alignItemsVerticallyWithPadding(5.0f);
}

void Menu::alignItemsVerticallyWithPadding(float padding)
{
    const auto& children = getChildren();
    // Starting at minus one padding cancels the extra gap the loop adds: three items 40 high with
    // padding 5 give -5 + 3 * 45 = 130.
    float height = -padding;
    for (Node* child : children) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    // For that height of 130, y starts at 65 and the item centres fall at 45, 0 and -45. Placing
    // by centre relies on the items' anchor of (0.5, 0.5).
    float y = height / 2.0f;
    for (Node* child : children) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2.0f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally()
{
    alignItemsHorizontallyWithPadding(5.0f);
}

void Menu::alignItemsHorizontallyWithPadding(float padding)
{
    const auto& children = getChildren();
    float width = -padding;
    for (Node* child : children) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    // Two items 100 wide with padding 5 take 205, so x starts at -102.5 and the centres fall at
    // -52.5 and 52.5.
    float x = -width / 2.0f;
    for (Node* child : children) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2.0f, 0);
        x += w + padding;
    }
}

MenuItem* Menu::itemForTouch(Touch* touch)
{
    const Vec2 location = touch->getLocation();
    for (Node* child : getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item == nullptr || !item->isVisible() || !item->isEnabled()) {
            continue;
        }
        // The touch is brought into the item's own space, so the test uses the unscaled content
        // size. Where items overlap, the first match in child order wins.
        const Vec2 local = item->convertToNodeSpace(location);
        const Size size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::ccTouchBegan(Touch* touch, Event* event)
{
    // Refusing while already tracking keeps a second finger from taking over the selection.
    if (m_tracking || !m_enabled || !isVisible()) {
        return false;
    }
    for (Node* n = getParent(); n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
        // A button scrolled out of a clipping view is not drawn there, so it cannot be pressed there either.
        auto* view = dynamic_cast<ScrollView*>(n);
        if (view != nullptr && view->isClippingToBounds() && !view->getViewRect().containsPoint(touch->getLocation())) {
            return false;
        }
    }
    m_selectedItem = itemForTouch(touch);
    if (m_selectedItem == nullptr) {
        return false;
    }
    m_tracking = true;
    m_selectedItem->selected();
    return true;
}

void Menu::ccTouchMoved(Touch* touch, Event* event)
{
    if (!m_tracking) {
        return;
    }
    MenuItem* current = itemForTouch(touch);
    // Sliding off makes current null and releases the item, but tracking goes on, so sliding back
    // or onto another item selects again.
    if (current != m_selectedItem) {
        if (m_selectedItem != nullptr) {
            m_selectedItem->unselected();
        }
        m_selectedItem = current;
        if (m_selectedItem != nullptr) {
            m_selectedItem->selected();
        }
    }
}

void Menu::ccTouchEnded(Touch* touch, Event* event)
{
    if (!m_tracking) {
        return;
    }
    m_tracking = false;
    // The reference keeps the item alive while notification receivers and the call-back run, as
    // either may remove it. The tracking state is cleared beforehand, so they find the menu idle.
    RefPtr<MenuItem> item(m_selectedItem);
    m_selectedItem = nullptr;
    if (item) {
        item->unselected();
        // The item may have been disabled since it was selected; activate() tests this itself, so
        // the check here guards the notification.
        if (item->isEnabled()) {
            NotificationCenter::getInstance()->post(kMenuItemActivatedNotification, item.get());
        }
        item->activate();
    }
}

void Menu::ccTouchCancelled(Touch* touch, Event* event)
{
    if (!m_tracking) {
        return;
    }
    m_tracking = false;
    if (m_selectedItem != nullptr) {
        m_selectedItem->unselected();
    }
    m_selectedItem = nullptr;
}

void Menu::onExit()
{
    // Releases the item so that it does not still look pressed when the menu enters again.
    if (m_tracking && m_selectedItem != nullptr) {
        m_selectedItem->unselected();
    }
    m_tracking = false;
    m_selectedItem = nullptr;
    Layer::onExit();
}

} // namespace engine
