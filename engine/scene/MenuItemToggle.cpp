// Toggle items: the current sub-item is the only child.

#include "engine/scene/MenuItemToggle.h"

namespace engine {

// Builds a menu item that holds several sub-items but keeps just the current one in the scene
// graph. Creation fills the list and shows index 0; each activation then goes through
// setSelectedIndex, which swaps the child and takes over its size. Press feedback goes to the
// current sub-item alone, while enabled state, opacity and colour go to the whole list, so a
// hidden one already matches when its turn comes.
MenuItemToggle* MenuItemToggle::createWithItems(const MenuCallback& callback, const std::vector<MenuItem*>& items)
{
    auto* toggle = new MenuItemToggle();
    if (!toggle->initWithCallback(callback) || items.empty()) {
        delete toggle;
        return nullptr;
    }
    for (MenuItem* item : items) {
        toggle->addSubItem(item);
    }
    toggle->setSelectedIndex(0);
    toggle->autorelease();
    return toggle;
}

void MenuItemToggle::addSubItem(MenuItem* item)
{
    if (item != nullptr) {
        m_subItems.emplace_back(item);
    }
}

MenuItem* MenuItemToggle::getSelectedItem() const
{
    return m_selectedIndex < m_subItems.size() ? m_subItems[m_selectedIndex].get() : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned index)
{
    // m_selectedIndex starts at 0, so without m_shown the first call with 0 would count as no
    // change and show nothing.
    if (index >= m_subItems.size() || (m_shown && index == m_selectedIndex)) {
        return;
    }
    if (MenuItem* current = getSelectedItem(); m_shown && current != nullptr && current->getParent() == this) {
        // No cleanup, so the hidden item keeps its actions and timers; m_subItems still holds a
        // reference to it.
        removeChild(current, false);
    }
    m_selectedIndex = index;
    m_shown = true;
    MenuItem* item = m_subItems[index].get();
    // addChild refuses a node that has a parent, so detach it first.
    if (item->getParent() != nullptr) {
        item->removeFromParentAndCleanup(false);
    }
    addChild(item);
    const Size size = item->getContentSize();
    setContentSize(size);
    item->setPosition(size.width / 2, size.height / 2);
}

void MenuItemToggle::activate()
{
    if (isEnabled() && !m_subItems.empty()) {
        // With three sub-items, index 2 goes to 3 % 3 = 0.
        setSelectedIndex((m_selectedIndex + 1) % static_cast<unsigned>(m_subItems.size()));
    }
    MenuItem::activate();
}

void MenuItemToggle::selected()
{
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) {
        item->selected();
    }
}

void MenuItemToggle::unselected()
{
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) {
        item->unselected();
    }
}

void MenuItemToggle::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    for (auto& item : m_subItems) {
        item->setEnabled(enabled);
    }
}

void MenuItemToggle::setOpacity(std::uint8_t opacity)
{
    MenuItem::setOpacity(opacity);
    for (auto& item : m_subItems) {
        item->setOpacity(opacity);
    }
}

void MenuItemToggle::setColor(const Color3B& color)
{
    MenuItem::setColor(color);
    for (auto& item : m_subItems) {
        item->setColor(color);
    }
}

} // namespace engine
