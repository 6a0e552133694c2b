#pragma once
// A clipped window onto a larger container that the finger drags, with bounce and deceleration.

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <vector>

namespace engine {

enum class ScrollViewDirection { None = -1, Horizontal = 0, Vertical = 1, Both = 2 };

/// Retains its container (a child). The container's position is the content offset: (0, 0) shows the
/// container's bottom-left corner at the view's; the lowest offset puts the container's top-right there.
/// The view is a targeted touch delegate (not swallowing) while touch is enabled; drawing is clipped to the view.
class ScrollView : public Layer {
public:
    /// A view of the size over the container (a new empty node when null), autoreleased.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    static ScrollView* create();

    bool initWithViewSize(const Size& viewSize, Node* container);

    /// Not animated: placed at once (limited to the offset range unless bounceable). Animated: a 0.15 s move.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    /// Replaces the container (the old one is removed).
    void setContainer(Node* container);
    Node* getContainer() const { return m_container.get(); }
    /// Sets the container's content size (the scrollable area).
    void setContentSize(const Size& size) override;
    Size getContainerSize() const;

    void setDirection(ScrollViewDirection direction) { m_direction = direction; }
    ScrollViewDirection getDirection() const { return m_direction; }
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    bool isBounceable() const { return m_bounceable; }
    void setClippingToBounds(bool clipping) { m_clipping = clipping; }
    bool isClippingToBounds() const { return m_clipping; }
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }

    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;
    void addChild(Node* child, int zOrder, int tag) override;
    using Layer::addChild;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;
    void onExit() override;

    /// The view's rectangle in world space.
    Rect getViewRect();

    /// A mouse wheel turned by `notches` (positive: away from the player, toward the top of the content) over
    /// the view: the content moves by kWheelStep points a notch along the view's direction, within its range.
    void scrollByWheel(float notches);
    /// Offers a wheel turn at a world point to the topmost visible view under it in the tree of `root`;
    /// false when no view is there.
    static bool dispatchWheel(Node* root, const Vec2& location, float notches);
    static constexpr float kWheelStep = 60.0f;

protected:
    ScrollView() = default;

private:
    void relocateContainer(bool animated);
    void deaccelerateScrolling(float dt);
    void updateInset();
    void stopGlide();

    RefPtr<Node> m_container;
    Size m_viewSize;
    ScrollViewDirection m_direction = ScrollViewDirection::Both;
    bool m_bounceable = true;
    bool m_clipping = true;
    bool m_dragging = false;
    bool m_touchMoved = false;
    bool m_gliding = false;
    Vec2 m_touchPoint;
    Vec2 m_scrollDistance;
    Vec2 m_minInset;
    Vec2 m_maxInset;
    std::vector<Touch*> m_touches;
    bool m_initialised = false;
};

} // namespace engine
