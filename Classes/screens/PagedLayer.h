// What the two horizontally paged layers share: window-wide pages a page step apart, the swipe that pages
// when it passes a sixth of the step, the animated page moves and the page dots drawn in the parent's space.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

#include <vector>

namespace engine {
class Array;
class Renderer;
} // namespace engine

class PagedLayer : public engine::Layer {
public:
    void onEnter() override;
    void onExit() override;
    /// Draws the layer and its pages, then the page dots in the parent's space (they stay still while pages move).
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;
    /// Always claims the touch (never swallowing it, so buttons on the pages still get it).
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
    /// A cancelled swipe snaps back to the current page.
    void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    /// Animated page changes: to a page in 0.1 s; next and previous in 0.2 s, the page index changing at once.
    void moveToPage(int page);
    void moveToNextPage();
    void moveToPreviousPage();
    /// Places the layer on the page almost at once (0.01 s), right after creation.
    void launchPage(int page);

    /// Also switches the layer's own touch registration on (always on).
    void setLayerTouchEnabled(bool enabled);
    bool isLayerTouchEnabled() const { return m_layerTouchEnabled; }
    void setShowIndicator(bool show) { m_showIndicator = show; }
    bool isShowIndicator() const { return m_showIndicator; }
    int getCurrentPage() const { return m_currentPage; }
    int getPageCount() const { return m_pageCount; }
    /// The integer part of one size factor less than the paged width: 1023 for a 1024 window.
    int getPageStep() const { return m_pageStep; }
    engine::Vec2 getIndicatorPosition() const { return m_indicatorPosition; }
    /// The dot centres, 22 points apart around the indicator position.
    std::vector<engine::Vec2> dotPositions() const;

    static constexpr int kPageMoveTag = 0x5C0;

protected:
    PagedLayer() = default;
    bool initWithPages(engine::Array* layers, float sizeFactor);

    /// The colour of the dots of the pages not shown.
    virtual engine::Color4B inactiveDotColor() const = 0;
    /// Whether the pages follow the finger while it drags.
    virtual bool followsFinger() const = 0;
    /// After moveToNextPage and moveToPreviousPage.
    virtual void pageChangedByMove() {}
    /// At the end of every touch the layer handled.
    virtual void touchHandled() {}

private:
    /// Whether a swipe may start or end at the touch: always while layer touch is on, else only at or above twice
    /// the layer's height (never, on a full-window layer).
    bool accepts(engine::Touch* touch) const;
    void moveTo(int page, float x, float duration, bool stopRunning);

    int m_currentPage = 1;
    bool m_layerTouchEnabled = false;
    engine::Size m_size;
    bool m_showIndicator = true;
    engine::Vec2 m_indicatorPosition;
    int m_pageStep = 0;
    int m_pageCount = 0;
    int m_swipeStart = 0;
};
