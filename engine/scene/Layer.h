// A window-sized node that can take touches and the back key.
#pragma once

#include "engine/director/KeypadDelegate.h"
#include "engine/director/TouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {

/// A node the size of the window with switches for targeted touches and the back key.
/// While running and enabled it is registered with the director's dispatchers (which retain it).
class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    /// An empty layer, autoreleased.
    static Layer* create();
    bool init() override;

    /// Registers (now if running, else on enter) through registerWithTouchDispatcher().
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    /// Priority used by the default registration; lower runs first. Re-registers when enabled and running.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    /// Whether the default registration swallows claimed touches (default true).
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return m_swallowsTouches; }
    /// Default: a targeted delegate at getTouchPriority() with isSwallowsTouches().
    virtual void registerWithTouchDispatcher();

    /// While enabled and running, keyBackClicked() is called on the back key.
    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }

    bool ccTouchBegan(Touch* touch, Event* event) override;

    void onEnter() override;
    void onExit() override;

protected:
    Layer() = default;

private:
    bool m_touchEnabled = false;
    bool m_keypadEnabled = false;
    bool m_swallowsTouches = true;
    int m_touchPriority = 0;
};

} // namespace engine
