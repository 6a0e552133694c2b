#pragma once
// A button that cycles through its sub-items (an on/off switch) and calls back after each change.

#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"

#include <type_traits>
#include <vector>

namespace engine {

/// Retains its sub-items; the shown one is its child, centred, and gives the toggle its size.
class MenuItemToggle : public MenuItem {
public:
    /// The items in order (nulls are skipped), index 0 shown; autoreleased, null without items.
    template <class... Items>
    static MenuItemToggle* createWithCallback(const MenuCallback& callback, Items... items)
    {
        std::vector<MenuItem*> list;
        (addIfItem(list, items), ...);
        return createWithItems(callback, list);
    }
    static MenuItemToggle* createWithItems(const MenuCallback& callback, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return m_subItems; }
    /// Shows the sub-item at the index; out-of-range indices are ignored.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return m_selectedIndex; }
    MenuItem* getSelectedItem() const;

    /// Moves to the next sub-item (wrapping), then calls back.
    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(std::uint8_t opacity) override;
    void setColor(const Color3B& color) override;

protected:
    MenuItemToggle() = default;

private:
    static void addIfItem(std::vector<MenuItem*>& list, MenuItem* item)
    {
        if (item != nullptr) {
            list.push_back(item);
        }
    }
    static void addIfItem(std::vector<MenuItem*>&, std::nullptr_t) {}

    std::vector<RefPtr<MenuItem>> m_subItems;
    unsigned m_selectedIndex = 0;
    bool m_shown = false;
};

} // namespace engine
