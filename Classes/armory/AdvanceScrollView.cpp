// The paged item list. Page k rests at y = -k x cell - cell / 20; the owner stacks its cells upwards in the
// container, so going down the list moves the container down and brings the higher cells into view.
#include "armory/AdvanceScrollView.h"

#include "armory/WeaponSelectionLayer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace {

// Each glide step moves by the last distance and then shrinks it to 95 percent. A last move of 10
// units takes 45 steps to fall to 1 unit or less and covers about 180 units on the way.
constexpr float kDecelerationRate = 0.95f;
// Share of the view size by which a glide may overrun the offset limits before it is pulled back:
// 40 units each way for a 200 x 200 view.
constexpr float kInsetRatio = 0.2f;
constexpr float kTapScrollDuration = 0.3f;
constexpr float kScrollDuration = 0.15f;
// Scheduling and unscheduling must use the same key, or stopGlide would leave the step running.
const char* const kGlideKey = "AdvanceScrollView.glide";

/// The intersection of two rectangles that intersect.
engine::Rect intersection(const engine::Rect& a, const engine::Rect& b)
{
    // The larger of the lower edges and the smaller of the upper edges bound the overlap. For
    // disjoint rectangles the size would come out negative, which is why visit tests them first.
    const float x0 = std::max(a.getMinX(), b.getMinX());
    const float y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y1 = std::min(a.getMaxY(), b.getMaxY());
    return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace

bool AdvanceScrollView::isJustClicked = false;

AdvanceScrollView* AdvanceScrollView::create(WeaponSelectionLayer* owner, int pageCount)
{
    // Not yet autoreleased, so a failed init has to delete the view here. The owner is kept as a
    // plain pointer and is called whenever a page is reported, so it must outlive the view's
    // moves; a null owner just turns the reports off.
    auto* view = new AdvanceScrollView();
    view->m_owner = owner;
    view->m_pageCount = pageCount;
    if (!view->initWithViewSize(engine::Size(200, 200))) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

// GetItemWithinTouch subtracts this base from a cell's tag to find its page. The counts here and
// in reportPage name the same three lists, so a new list needs a case in both.
int AdvanceScrollView::tagBaseFor(int pageCount)
{
    switch (pageCount) {
    case 10: return 666;
    case 11: return 444;
    case 4: return 555;
    default: return 0;
    }
}

bool AdvanceScrollView::initWithViewSize(const engine::Size& size)
{
    if (!engine::Layer::init()) {
        return false;
    }
    m_container = engine::Layer::create();
    // With the anchor at (0, 0) and not ignored, the container's position is its lower left
    // corner, so that position can serve directly as the content offset.
    m_container->ignoreAnchorPointForPosition(false);
    m_container->setAnchorPoint(engine::Vec2(0, 0));
    m_container->setPosition(0, 0);
    engine::Layer::addChild(m_container.get(), 0, m_container->getTag());
    // Comes after the container is made, because the insets are computed from the container's
    // size.
    setViewSize(size);
    // Other handlers (the browser's buttons) see the same touches.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    m_direction = 2;
    // Equal limits make setZoomScale clamp every pinch to a scale of 1.0.
    m_minScale = m_maxScale = 1.0f;
    m_touchLength = 0;
    return true;
}

void AdvanceScrollView::addChild(engine::Node* child, int zOrder, int tag)
{
    // The container itself, and anything added before it exists, goes to the layer; every other
    // child is redirected and loses the anchor its caller gave it.
    if (!m_container || child == m_container.get()) {
        engine::Layer::addChild(child, zOrder, tag);
        return;
    }
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(engine::Vec2(0, 0));
    m_container->addChild(child, zOrder, tag);
}

void AdvanceScrollView::setViewSize(const engine::Size& size)
{
    m_viewSize = size;
    // The base version is named on purpose: this class's own setContentSize would resize the
    // container instead of the view.
    engine::Layer::setContentSize(size);
    // The browser sets the list's size before the view's: the bounce zone follows the view it ends up with.
    if (m_container) {
        updateInset();
    }
}

void AdvanceScrollView::setContentSize(const engine::Size& size)
{
    if (!m_container) {
        engine::Layer::setContentSize(size);
        return;
    }
    m_container->setContentSize(size);
    updateInset();
}

engine::Size AdvanceScrollView::getContentSize() const
{
    return m_container ? m_container->getContentSize() : engine::Node::getContentSize();
}

engine::Vec2 AdvanceScrollView::getContentOffset() const
{
    return m_container->getPosition();
}

engine::Vec2 AdvanceScrollView::maxContainerOffset() const
{
    return engine::Vec2(0, 0);
}

engine::Vec2 AdvanceScrollView::minContainerOffset() const
{
    const engine::Size content = m_container->getContentSize();
    // Across, the limit is reached when the container's right edge meets the view's right edge,
    // with the scale counted. A list exactly as wide as the view therefore gives 0 and cannot
    // settle anywhere else sideways.
    return engine::Vec2(m_viewSize.width - content.width * m_container->getScaleX(), -content.height);
}

void AdvanceScrollView::updateInset()
{
    // For a 200 x 200 view over a 200 x 1100 list, the glide's bounds become (40, 40) and (-40,
    // -1140). They are stored, not computed on use, so a change of either size has to come through
    // here.
    const engine::Vec2 extra(kInsetRatio * m_viewSize.width, kInsetRatio * m_viewSize.height);
    m_maxInset = maxContainerOffset() + extra;
    m_minInset = minContainerOffset() - extra;
}

void AdvanceScrollView::setContentOffset(const engine::Vec2& offset, bool animated)
{
    if (!animated) {
        // Drags and glide steps take this path; it reports no page and leaves isJustClicked alone,
        // so the flag waits for an animated move.
        m_container->setPosition(offset);
        return;
    }
    float duration = kScrollDuration;
    if (isJustClicked) {
        duration = kTapScrollDuration;
        isJustClicked = false;
    }
    setContentOffsetInDuration(offset, duration);
}

void AdvanceScrollView::setContentOffsetInDuration(const engine::Vec2& offset, float d)
{
    // A move already running is left to finish: it reports its own page when it ends.
    m_container->runAction(engine::Sequence::create(
        {engine::MoveTo::create(d, offset), engine::CallFunc::create([this] { stoppedAnimatedScroll(); })}));
}

void AdvanceScrollView::gotoPage(int n)
{
    // With a cell of 100, page 3 rests at -300 - 5 = -305. The cell size must be set before this
    // is called, and n is not checked against the page count.
    const float y = -static_cast<float>(n) * m_cellSize - m_cellSize / 20.0f;
    setContentOffset(engine::Vec2(getContentOffset().x, y), false);
    reportPage(n);
}

void AdvanceScrollView::reportPage(int page)
{
    if (!m_owner) {
        return;
    }
    // The page count selects which of the browser's names is updated; a list with another count
    // reports nothing.
    switch (m_pageCount) {
    case 10: m_owner->updateMaskNameAfterScroll(page); break;
    case 11: m_owner->updateWeaponNameAfterScroll(page); break;
    case 4: m_owner->updateThrowWeaponNameAfterScroll(page); break;
    default: break;
    }
}

void AdvanceScrollView::stoppedAnimatedScroll()
{
    if (m_cellSize <= 0) {
        return;
    }
    // The cast drops the fraction: -305 / 100 = -3.05 gives page 3. The extra twentieth of a cell
    // in a rest position keeps a small rounding error from turning -3 into -2.99 and so into page
    // 2.
    const int page = std::abs(static_cast<int>(getContentOffset().y / m_cellSize));
    reportPage(page);
}

void AdvanceScrollView::relocateContainer(bool animated)
{
    const engine::Vec2 old = getContentOffset();
    const engine::Vec2 lo = minContainerOffset();
    const engine::Vec2 hi = maxContainerOffset();
    engine::Vec2 next = old;
    if (m_direction == 0 || m_direction == 2) {
        // The lower limit is applied last, so it wins when the list is narrower than the view: 150
        // in 200 gives a lower limit of 50 and the container goes to 50, not 0.
        next.x = std::max(lo.x, std::min(next.x, hi.x));
    }
    if (m_direction == 1 || m_direction == 2) {
        next.y = std::max(lo.y, std::min(next.y, hi.y));
    }
    // Exact comparison works here because an offset within range passes through the clamps
    // unchanged.
    if (next.x == old.x && next.y == old.y) {
        scrollingStopped();
    } else {
        setContentOffset(next, animated);
    }
}

void AdvanceScrollView::scrollingStopped()
{
    // A cell size of zero would make the remainder below meaningless, so an unconfigured list
    // stays where it is.
    if (m_cellSize <= 0) {
        return;
    }
    const engine::Vec2 offset = getContentOffset();
    // The remainder takes the sign of the offset, so it is zero or negative for a list in its
    // vertical range. With a cell of 100, -330 leaves -30 and goes back to -305, while -370 leaves
    // -70, is first set to -305 and then goes one cell further to -405.
    const float r = std::fmod(offset.y, m_cellSize);
    float target = offset.y - r - m_cellSize / 20.0f;
    if (std::fabs(r) > m_cellSize / 2.0f) {
        target -= m_cellSize;
    }
    // The snap is animated whatever relocateContainer was asked for, and the end of that move is
    // what tells the browser the page.
    setContentOffset(engine::Vec2(offset.x, target), true);
}

void AdvanceScrollView::stopGlide()
{
    // The flag makes repeated calls harmless, whether or not a glide is running.
    if (m_gliding) {
        m_gliding = false;
        unschedule(kGlideKey);
    }
}

void AdvanceScrollView::deaccelerateScrolling(float)
{
    // A finger put down during a glide takes over: the glide ends without a snap, and what follows
    // depends on how that finger is lifted.
    if (m_dragging) {
        stopGlide();
        return;
    }
    m_container->setPosition(m_container->getPosition() + m_scrollDistance);
    m_scrollDistance = m_scrollDistance * kDecelerationRate;
    setContentOffset(m_container->getPosition(), false);

    const engine::Vec2 p = m_container->getPosition();
    // Both axes must have slowed to 1 unit a step; one that is still fast keeps the glide going.
    const bool slow = std::fabs(m_scrollDistance.x) <= 1.0f && std::fabs(m_scrollDistance.y) <= 1.0f;
    const bool outside = p.x > m_maxInset.x || p.x < m_minInset.x || p.y > m_maxInset.y || p.y < m_minInset.y;
    const bool onLimit = p.x == m_maxInset.x || p.x == m_minInset.x || p.y == m_maxInset.y || p.y == m_minInset.y;
    if (slow || outside || onLimit) {
        // The glide is stopped first, so that no further step moves the container against the
        // animated move that starts next.
        stopGlide();
        relocateContainer(true);
    }
}

void AdvanceScrollView::GetItemWithinTouch(engine::Touch* touch)
{
    const engine::Vec2 world = touch->getLocation();
    const float windowWidth = engine::Director::getInstance()->getWinSize().width;
    const int base = tagBaseFor(m_pageCount);
    // Cells are looked for exactly two layers down: the container, then a layer inside it, then
    // that layer's children. A cell put straight into the container would not react to a tap.
    for (engine::Node* child : getChildren()) {
        if (!dynamic_cast<engine::Layer*>(child)) continue;
        for (engine::Node* group : child->getChildren()) {
            if (!dynamic_cast<engine::Layer*>(group)) continue;
            for (engine::Node* cell : group->getChildren()) {
                const engine::Vec2 local = cell->convertToNodeSpace(world);
                const engine::Size size = cell->getContentSize();
                // The touch area is in the cell's own coordinates: it starts a fifth of the
                // window's width from the cell's left edge and covers only the lower 60 percent of
                // its height.
                const engine::Rect hit(windowWidth / 5.0f, 0, size.width * cell->getScaleX(),
                                       size.height * cell->getScaleY() * 0.6f);
                if (!hit.containsPoint(local)) continue;
                // Items count from 1 and pages from 0, hence the + 1. With base 444 and a cell of
                // 100, tag 447 gives (444 - 447 + 1) x 100 - 5 = -205, the rest position of page
                // 2.
                const float y =
                    static_cast<float>(base - cell->getTag() + 1) * m_cellSize - m_cellSize / 20.0f;
                setContentOffset(engine::Vec2(getContentOffset().x, y), true);
                return;
            }
        }
    }
}

engine::Rect AdvanceScrollView::getViewRect()
{
    const engine::Vec2 origin = convertToWorldSpace(engine::Vec2(0, 0));
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    // The origin comes from the world transform, but the size has to be scaled by hand, through
    // every ancestor.
    for (engine::Node* p = getParent(); p != nullptr; p = p->getParent()) {
        scaleX *= p->getScaleX();
        scaleY *= p->getScaleY();
    }
    engine::Rect r(origin.x, origin.y, m_viewSize.width * scaleX, m_viewSize.height * scaleY);
    // A mirrored view has a negative scale. Origin 300 with width -200 becomes origin 100 with
    // width 200, the same area in a form that point tests and clipping can use.
    if (r.size.width < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

void AdvanceScrollView::setTouchEnabled(bool enabled)
{
    engine::Layer::setTouchEnabled(enabled);
    if (!enabled) {
        m_dragging = false;
        m_touchMoved = false;
        // Later events of a forgotten finger are ignored, since holds no longer finds it.
        m_touches.clear();
    }
}

bool AdvanceScrollView::holds(engine::Touch* touch) const
{
    // Fingers are told apart by object identity. The list keeps a reference to each one, so its
    // address cannot pass to another touch while it is held.
    return std::any_of(m_touches.begin(), m_touches.end(),
                       [touch](const engine::RefPtr<engine::Touch>& held) { return held.get() == touch; });
}

void AdvanceScrollView::removeTouch(engine::Touch* touch)
{
    m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(),
                                   [touch](const engine::RefPtr<engine::Touch>& held) { return held.get() == touch; }),
                    m_touches.end());
    // The drag state lasts until the last finger is gone; until then a moved touch keeps further
    // fingers out.
    if (m_touches.empty()) {
        m_dragging = false;
        m_touchMoved = false;
    }
}

bool AdvanceScrollView::ccTouchBegan(engine::Touch* touch, engine::Event*)
{
    // Once a drag has passed its threshold no new finger is accepted, so a pinch can only start
    // while the first finger is still nearly at rest.
    if (!isVisible() || m_touches.size() > 2 || m_touchMoved) {
        return false;
    }
    if (!getViewRect().containsPoint(touch->getLocation())) {
        return false;
    }
    if (!holds(touch)) {
        m_touches.emplace_back(touch);
    }
    if (m_touches.size() == 1) {
        m_touchPoint = convertTouchToNodeSpace(touch);
        m_touchMoved = false;
        // This also ends a running glide at its next step.
        m_dragging = true;
        m_scrollDistance = engine::Vec2(0, 0);
        m_touchLength = 0;
    } else if (m_touches.size() == 2) {
        const engine::Vec2 a = convertTouchToNodeSpace(m_touches[0].get());
        const engine::Vec2 b = convertTouchToNodeSpace(m_touches[1].get());
        m_touchPoint = (a + b) * 0.5f;
        m_touchLength = m_container->convertTouchToNodeSpace(m_touches[0].get())
                            .distance(m_container->convertTouchToNodeSpace(m_touches[1].get()));
        // Two fingers never drag. When one of them lifts, the other does not resume dragging
        // either, because only a touch that begins alone sets the flag.
        m_dragging = false;
    }
    return true;
}

void AdvanceScrollView::ccTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (!isVisible() || !holds(touch)) {
        return;
    }
    if (m_touches.size() == 1 && m_dragging) {
        const engine::Vec2 newPoint = convertTouchToNodeSpace(touch);
        engine::Vec2 move = newPoint - m_touchPoint;
        // For a single axis the length is signed, so the threshold test takes its absolute value.
        const float length = m_direction == 1 ? move.y : (m_direction == 0 ? move.x : move.length());
        if (!m_touchMoved) {
            engine::Director* director = engine::Director::getInstance();
            // Turns design units into screen pixels, so that the threshold is the same physical
            // distance on every screen. At 160 dots per inch it is 7 pixels, or 3.5 units at a
            // scale of 2.
            const float factor = (director->getScaleX() + director->getScaleY()) / 2.0f;
            const float inches = length * factor / director->getScreenDpi();
            if (std::fabs(inches) < kDragThresholdInches) {
                // Not a drag yet: the distance keeps counting from where the finger went down.
                return;
            }
            // The content does not jump by the threshold.
            move = engine::Vec2(0, 0);
        }
        // Updated even when the finger is outside the view, so the content does not jump when the
        // finger comes back in.
        m_touchPoint = newPoint;
        m_touchMoved = true;
        if (getViewRect().containsPoint(touch->getLocation())) {
            if (m_direction == 1) {
                move = engine::Vec2(0, move.y);
            } else if (m_direction == 0) {
                move = engine::Vec2(move.x, 0);
            }
            // Only the latest move inside the view is kept, and it becomes the first step of the
            // glide. The offset is not limited here; a list dragged too far is brought back after
            // the finger lifts.
            m_scrollDistance = move;
            setContentOffset(m_container->getPosition() + move, false);
        }
    } else if (m_touches.size() == 2 && !m_dragging) {
        const engine::Vec2 a = m_container->convertTouchToNodeSpace(m_touches[0].get());
        const engine::Vec2 b = m_container->convertTouchToNodeSpace(m_touches[1].get());
        // Two fingers at the same spot give a length of zero, which cannot be divided by.
        if (m_touchLength > 0) {
            setZoomScale(m_container->getScaleX() * a.distance(b) / m_touchLength);
        }
    }
}

void AdvanceScrollView::setZoomScale(float scale)
{
    const float clamped = std::max(m_minScale, std::min(scale, m_maxScale));
    const float current = m_container->getScaleX();
    if (clamped == current) {
        return;
    }
    // The point under the fingers (or the view's centre) stays where it is.
    const engine::Vec2 centre = m_touchLength == 0 ? engine::Vec2(m_viewSize.width / 2, m_viewSize.height / 2)
                                                    : m_touchPoint;
    const engine::Vec2 world = convertToWorldSpace(centre);
    // The fixed point is noted in the container's own coordinates before the scale changes. Its
    // new world position afterwards shows how far it drifted, and the offset is shifted back by
    // that much.
    const engine::Vec2 before = m_container->convertToNodeSpace(world);
    m_container->setScale(clamped);
    const engine::Vec2 after = m_container->convertToWorldSpace(before);
    setContentOffset(getContentOffset() + (world - after), false);
}

void AdvanceScrollView::ccTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (!isVisible() || !holds(touch)) {
        return;
    }
    // Only a lone finger that passed the threshold starts a glide; any other lift counts as a tap.
    if (m_touches.size() == 1 && m_touchMoved) {
        m_gliding = true;
        schedule([this](float dt) { deaccelerateScrolling(dt); }, 0.0f, kGlideKey);
    } else {
        // Set before the search, because the move started there reads and clears it.
        isJustClicked = true;
        GetItemWithinTouch(touch);
    }
    // Done last: the finger count decides between glide and tap above, and clearing the drag flag
    // here keeps the first glide step from stopping itself.
    removeTouch(touch);
}

void AdvanceScrollView::ccTouchCancelled(engine::Touch* touch, engine::Event*)
{
    if (!holds(touch)) {
        return;
    }
    // A cancelled touch neither glides nor counts as a tap; the list stays at its current offset.
    removeTouch(touch);
}

void AdvanceScrollView::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld)
{
    // Without a renderer there is no clip to set, and a hidden view needs none.
    if (renderer == nullptr || !isVisible()) {
        engine::Layer::visit(renderer, parentToWorld);
        return;
    }
    const engine::Rect own = getViewRect();
    if (renderer->isClipping()) {
        // Disjoint rectangles leave the active clip as it is.
        const engine::Rect parent = renderer->getClip();
        renderer->pushClip(parent.intersectsRect(own) ? intersection(parent, own) : parent);
    } else {
        renderer->pushClip(own);
    }
    engine::Layer::visit(renderer, parentToWorld);
    // Each path above pushes exactly one clip, so one pop restores the previous state for whatever
    // is drawn next.
    renderer->popClip();
}

void AdvanceScrollView::onExit()
{
    // The scheduled step refers to this view, so it is removed before the view leaves the scene.
    stopGlide();
    engine::Layer::onExit();
}
