// Interface of objects that take targeted touches from the TouchDispatcher.
#pragma once

namespace engine {

class Event;
class Touch;

/// Receives one touch at a time; returning true from ccTouchBegan claims the touch.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool ccTouchBegan(Touch* touch, Event* event) { return false; }
    virtual void ccTouchMoved(Touch* touch, Event* event) {}
    virtual void ccTouchEnded(Touch* touch, Event* event) {}
    virtual void ccTouchCancelled(Touch* touch, Event* event) {}
};

} // namespace engine
