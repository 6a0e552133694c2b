#pragma once
// A layer of buttons: takes touches before other handlers (priority -128) and swallows the ones it claims.

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

#include <vector>

namespace engine {

class Array;

/// Handler priority of menus: below every other handler, so buttons are asked first.
inline constexpr int kMenuHandlerPriority = -128;
/// Posted through the notification centre, with the item, just before a finger lifted on an enabled item
/// activates it (a game plays its button sound on it).
inline constexpr const char* kMenuItemActivatedNotification = "menu_item_activated";

/// Holds its items as children. Placed at the window centre by default, positioning by its origin, so item
/// positions are relative to the centre. A touch that starts on an enabled, visible item selects it; lifting
/// the finger on it activates it.
class Menu : public Layer {
public:
    /// The items in order (nulls are skipped), autoreleased.
    template <class... Items>
    static Menu* create(Items... items)
    {
        std::vector<MenuItem*> list;
        (addIfItem(list, items), ...);
        return createWithItems(list);
    }
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    /// The MenuItem entries of the array.
    static Menu* createWithArray(Array* items);
    static Menu* createWithItem(MenuItem* item);

    bool init() override;
    void addChild(Node* child, int zOrder, int tag) override;
    using Layer::addChild;

    void alignItemsVertically();
    /// Stacks the items top to bottom around the menu's origin, padding points apart.
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    /// Lines the items up left to right around the menu's origin, padding points apart.
    void alignItemsHorizontallyWithPadding(float padding);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

protected:
    Menu() = default;

private:
    static void addIfItem(std::vector<MenuItem*>& list, MenuItem* item)
    {
        if (item != nullptr) {
            list.push_back(item);
        }
    }
    static void addIfItem(std::vector<MenuItem*>&, std::nullptr_t) {}
    MenuItem* itemForTouch(Touch* touch);

    MenuItem* m_selectedItem = nullptr;
    bool m_tracking = false;
    bool m_enabled = true;
};

} // namespace engine
