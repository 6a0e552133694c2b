// A picture on a paged layer that is its own touch target: it fires for a tap, never for a swipe that starts
// on it, and corrects the touch for how far the paged layer has moved.
#pragma once

#include "engine/base/Types.h"
#include "engine/director/TouchDelegate.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

#include <string>

class ScrollLayerButton : public engine::Sprite, public engine::TouchDelegate {
public:
    /// Despite its name, the picture is loaded from the image file `name`. `target` (not retained) is the
    /// object the selector belongs to; the selector is called with the button when it is tapped.
    static ScrollLayerButton* buttonWithSpriteFrameName(const std::string& name, engine::Ref* target,
                                                        const engine::MenuCallback& selector);

    void onEnter() override;
    void onExit() override;
    /// Registers with the touch dispatcher (priority 0, not swallowing); also done on entering the stage.
    void setTheTouchDelegate();
    void removeTheTouchDelegate();
    /// The button's box in its parent, against the touch moved by the paged layer's offset (the layer only
    /// ever moves left, so the absolute value of its x is added to the touch's).
    bool containsTouchLocation(engine::Touch* touch);

    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
    /// A cancelled touch releases the button without firing.
    void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    bool isArmed() const { return m_armed; }
    bool isHeld() const { return m_held; }
    engine::Ref* getTarget() const { return m_target; }

    /// How far a tap may move, in points, before it counts as a swipe.
    static constexpr float kTapSlop = 15.0f;
    static constexpr std::uint8_t kHeldOpacity = 180;

protected:
    ScrollLayerButton() = default;

private:
    void letGo();

    engine::Ref* m_target = nullptr;
    engine::MenuCallback m_selector;
    bool m_armed = false;
    engine::Vec2 m_touchStart;
    bool m_held = false;
};
