// Tap-only buttons on a paged layer.
#include "screens/ScrollLayerButton.h"

#include "data/SoundEffects.h"
#include "data/Utility.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/director/TouchDispatcher.h"

#include <cmath>

// A sprite that acts as a button but gives up its tap once the finger travels too far, so a swipe
// can begin on it. It listens for touches only while on stage. A press sets both m_held and
// m_armed; movement can clear m_armed, and release calls the selector only if it is still set and
// the finger is over the button. Returns null if the picture cannot be loaded.
ScrollLayerButton* ScrollLayerButton::buttonWithSpriteFrameName(const std::string& name, engine::Ref* target,
                                                                const engine::MenuCallback& selector)
{
    auto* button = new ScrollLayerButton();
    if (!button->initWithFile(name)) {
        delete button;
        return nullptr;
    }
    button->m_target = target;
    button->m_selector = selector;
    button->autorelease();
    return button;
}

void ScrollLayerButton::onEnter()
{
    engine::Sprite::onEnter();
    setTheTouchDelegate();
}

void ScrollLayerButton::onExit()
{
    removeTheTouchDelegate();
    engine::Sprite::onExit();
}

void ScrollLayerButton::setTheTouchDelegate()
{
    // The final false leaves the touch unswallowed, so a paged layer below receives it too and can
    // follow the swipe.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
}

void ScrollLayerButton::removeTheTouchDelegate()
{
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

bool ScrollLayerButton::containsTouchLocation(engine::Touch* touch)
{
    const engine::Rect box = boundingBox();
    engine::Vec2 point = touch->getLocation();
    if (getParent() != nullptr) {
        // Adds back the parent's scroll: with the parent at x -1023, a touch at 500 is tested at
        // 1523. This fits a parent at zero or moved to the left, and y is not adjusted.
        point.x += std::fabs(getParent()->getPositionX());
    }
    engine::log("tag is %d", getTag());
    engine::log("points (%f,%f) ", point.x, point.y);
    return box.containsPoint(point);
}

bool ScrollLayerButton::ccTouchBegan(engine::Touch* touch, engine::Event*)
{
    // While one finger holds the button, a second one is refused.
    if (!containsTouchLocation(touch) || m_held || m_armed) {
        return false;
    }
    setOpacity(kHeldOpacity);
    m_armed = true;
    m_touchStart = touch->getLocation();
    m_held = true;
    return true;
}

void ScrollLayerButton::ccTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (touch->getLocation().distance(m_touchStart) > kTapSlop) {
        // Coming back near the start does not arm it again; that takes a new press.
        m_armed = false;
    }
}

void ScrollLayerButton::ccTouchEnded(engine::Touch* touch, engine::Event*)
{
    setOpacity(255);
    m_held = false;
    if (m_armed && containsTouchLocation(touch)) {
        engine::log("touch ended");
        // Cleared before the selector runs, so the handler finds the button already at rest.
        m_armed = false;
        Utility::playSoundEffect(SoundEffects::kTap);
        if (m_selector) {
            m_selector(this);
        }
    }
    m_armed = false;
}

void ScrollLayerButton::ccTouchCancelled(engine::Touch*, engine::Event*)
{
    // A cancelled touch resets the button without sound or selector.
    letGo();
}

void ScrollLayerButton::letGo()
{
    setOpacity(255);
    m_held = false;
    m_armed = false;
}
