// Menu item states.

#include "engine/scene/MenuItem.h"

#include "engine/base/RefPtr.h"

namespace engine {

MenuItem* MenuItem::create(const MenuCallback& callback)
{
    auto* item = new MenuItem();
    if (!item->initWithCallback(callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItem::initWithCallback(const MenuCallback& callback)
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_callback = callback;
    return true;
}

void MenuItem::activate()
{
    if (m_enabled && m_callback) {
        // The call-back may remove the menu from the scene; keep the item alive until it returns.
        RefPtr<MenuItem> keep(this);
        MenuCallback callback = m_callback;
        callback(this);
    }
}

void MenuItem::selected()
{
    m_selected = true;
}

void MenuItem::unselected()
{
    m_selected = false;
}

void MenuItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

Rect MenuItem::rect()
{
    return boundingBox();
}

} // namespace engine
