// The armory browser's vertical item list: one item a page, dragged by a finger, gliding on after the drag,
// snapping to a page and telling its browser which page came to rest; a tap glides the tapped item into place.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/director/Touch.h"
#include "engine/scene/Layer.h"

#include <vector>

class WeaponSelectionLayer;

class AdvanceScrollView : public engine::Layer {
public:
    /// Set by a finger lifted without a drag (shared by every view); the next animated scroll takes 0.3 s
    /// instead of 0.15 s and clears it.
    static bool isJustClicked;
    /// A move after which the threshold is passed: 0.04375 inch on the screen.
    static constexpr float kDragThresholdInches = 0.04375f;

    /// A 200 x 200 view for the browser's list of pageCount items (the count also says which list it is:
    /// 11 in-hand weapons, 10 masks, 4 throw weapons); autoreleased, or null. The owner is not retained.
    static AdvanceScrollView* create(WeaponSelectionLayer* owner, int pageCount);
    /// The tag base of a list's items (item i is tagged base + i): 444, 666, 555 by page count, else 0.
    static int tagBaseFor(int pageCount);

    /// Children go into the container, positioned by their anchor (0, 0); the container is the view's own child.
    void addChild(engine::Node* child, int zOrder, int tag) override;
    using engine::Layer::addChild;

    /// The visible window; also the view's own size. The bounce insets follow it.
    void setViewSize(const engine::Size& size);
    const engine::Size& getViewSize() const { return m_viewSize; }
    /// Sets the container's size (the list's extent) and the bounce insets.
    void setContentSize(const engine::Size& size) override;
    /// The container's size (the view's own size is the view size).
    engine::Size getContentSize() const;
    void setCellSize(float cell) { m_cellSize = cell; }
    float getCellSize() const { return m_cellSize; }
    /// 0 across, 1 up and down, 2 both.
    void setDirection(int direction) { m_direction = direction; }
    int getDirection() const { return m_direction; }
    int getPageCount() const { return m_pageCount; }
    engine::Node* getContainer() const { return m_container.get(); }

    engine::Vec2 getContentOffset() const;
    engine::Vec2 maxContainerOffset() const;
    /// The lowest offset is minus the container's height itself (the last page may rise to the view's bottom).
    engine::Vec2 minContainerOffset() const;
    const engine::Vec2& getMinInset() const { return m_minInset; }
    const engine::Vec2& getMaxInset() const { return m_maxInset; }
    /// Not animated: placed at once, unlimited. Animated: 0.3 s after a tap (isJustClicked), else 0.15 s.
    void setContentOffset(const engine::Vec2& offset, bool animated);
    /// A move of the container over d seconds that reports its page at the end.
    void setContentOffsetInDuration(const engine::Vec2& offset, float d);
    /// Places page n at its rest position (-n x cell - cell / 20) and reports it at once.
    void gotoPage(int n);

    /// Clamps the offset into range (moving there), or snaps to the nearest page when it is in range.
    void relocateContainer(bool animated);
    /// The half-cell rule: a remainder past half a cell goes on to the next page down the list, else back.
    void scrollingStopped();
    /// End of every animated move: reports the page the offset shows.
    void stoppedAnimatedScroll();
    /// The glide after a drag, one step a frame: the last move, shrinking by 0.95 a frame.
    void deaccelerateScrolling(float dt);
    /// The tap jump: the item cell under the touch glides its page into place.
    void GetItemWithinTouch(engine::Touch* touch);
    void updateInset();
    /// The view's rectangle in world space (its scale and its ancestors' applied).
    engine::Rect getViewRect();

    /// Disabling also ends a drag and forgets the fingers.
    void setTouchEnabled(bool enabled) override;
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    bool isGliding() const { return m_gliding; }
    std::size_t getTouchCount() const { return m_touches.size(); }
    const engine::Vec2& getScrollDistance() const { return m_scrollDistance; }

    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    /// Clipped to the view, intersected with a clip that is already active and put back afterwards.
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;
    void onExit() override;

private:
    AdvanceScrollView() = default;
    bool initWithViewSize(const engine::Size& size);
    void reportPage(int page);
    bool holds(engine::Touch* touch) const;
    void removeTouch(engine::Touch* touch);
    void stopGlide();
    /// The pinch: a zoom asked for by two fingers, kept within the scale limits (both 1.0).
    void setZoomScale(float scale);

    float m_cellSize = 0;
    int m_pageCount = 0;
    WeaponSelectionLayer* m_owner = nullptr;
    int m_direction = 2;
    bool m_dragging = false;
    engine::RefPtr<engine::Layer> m_container;
    bool m_touchMoved = false;
    bool m_gliding = false;
    engine::Vec2 m_maxInset;
    engine::Vec2 m_minInset;
    engine::Vec2 m_scrollDistance;
    engine::Vec2 m_touchPoint;
    float m_touchLength = 0;
    std::vector<engine::RefPtr<engine::Touch>> m_touches;
    engine::Size m_viewSize;
    float m_minScale = 1.0f;
    float m_maxScale = 1.0f;
};
