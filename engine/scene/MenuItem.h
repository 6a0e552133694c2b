#pragma once
// Base of the buttons a Menu holds: enabled and selected states and a call-back on activation.

#include "engine/scene/Node.h"

#include <functional>

namespace engine {

/// Called with the item itself; the item's tag is how a screen tells its buttons apart.
using MenuCallback = std::function<void(Ref* sender)>;

/// Anchor (0.5, 0.5). The call-back is copied; it must not outlive what it captures.
class MenuItem : public Node {
public:
    /// An item without a picture, autoreleased.
    static MenuItem* create(const MenuCallback& callback = nullptr);

    bool initWithCallback(const MenuCallback& callback);
    void setCallback(const MenuCallback& callback) { m_callback = callback; }

    /// Runs the call-back when enabled.
    virtual void activate();
    /// The finger came down on (or back onto) the item.
    virtual void selected();
    /// The finger left the item or was lifted.
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    /// The item's box in its parent's space.
    Rect rect();

protected:
    MenuItem() = default;

private:
    MenuCallback m_callback;
    bool m_selected = false;
    bool m_enabled = true;
};

} // namespace engine
