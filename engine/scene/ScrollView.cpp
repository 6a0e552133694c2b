// Scroll view: dragging moves the container; after release it glides (speed x 0.95 a frame), stops at the
// bounce inset (one fifth of the view beyond either end) and eases back into range in 0.15 s.

#include "engine/scene/ScrollView.h"

#include "engine/actions/MoveTo.h"
#include "engine/director/Touch.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kBounceDuration = 0.15f;
constexpr float kDecelerationRate = 0.95f;
constexpr float kInsetRatio = 0.2f;
constexpr int kOffsetActionTag = 0x5C011;
const char* const kGlideKey = "ScrollView.glide";

} // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container)
{
    auto* view = new ScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ScrollView* ScrollView::create()
{
    return create(Size(200, 200), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container)
{
    if (!Layer::init()) {
        return false;
    }
    m_initialised = true;
    setContainer(container != nullptr ? container : Node::create());
    setViewSize(viewSize);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setContainer(Node* container)
{
    // Setting the current container again must do nothing, or the code below would remove it from
    // the view and reset its offset.
    if (container == nullptr || container == m_container.get()) {
        return;
    }
    if (m_container) {
        Layer::removeChild(m_container.get(), true);
    }
    m_container = container;
    m_container->ignoreAnchorPointForPosition(false);
    // With the anchor at the bottom-left corner and not ignored, the container's position is the
    // place of that corner in the view, as the offset arithmetic expects.
    m_container->setAnchorPoint(Vec2(0, 0));
    Layer::addChild(m_container.get(), 0, m_container->getTag());
    m_container->setPosition(0, 0);
    updateInset();
}

void ScrollView::addChild(Node* child, int zOrder, int tag)
{
    // Content goes into the container; the container itself is the view's own child.
    if (!m_initialised || !m_container || child == m_container.get()) {
        Layer::addChild(child, zOrder, tag);
        return;
    }
    m_container->addChild(child, zOrder, tag);
}

void ScrollView::setViewSize(const Size& size)
{
    m_viewSize = size;
    // Calls the base version on purpose: this class's own setContentSize() would resize the
    // container instead.
    Layer::setContentSize(size);
    updateInset();
}

void ScrollView::setContentSize(const Size& size)
{
    if (!m_initialised || !m_container) {
        Layer::setContentSize(size);
        return;
    }
    m_container->setContentSize(size);
    updateInset();
}

Size ScrollView::getContainerSize() const
{
    return m_container ? m_container->getContentSize() : Size();
}

Vec2 ScrollView::getContentOffset() const
{
    return m_container ? m_container->getPosition() : Vec2();
}

Vec2 ScrollView::maxContainerOffset() const
{
    return Vec2(0, 0);
}

// The container's scale counts: a 200 x 200 view over a 200 x 500 container gives (0, -300), and
// at scale 2 it gives (-200, -800). A container smaller than the view gives a positive value,
// above the maximum of 0, so code that clamps takes the smaller of the two as its lower bound.
Vec2 ScrollView::minContainerOffset() const
{
    if (!m_container) {
        return Vec2();
    }
    const Size c = m_container->getContentSize();
    return Vec2(m_viewSize.width - c.width * m_container->getScaleX(),
                m_viewSize.height - c.height * m_container->getScaleY());
}

// Caches how far a drag may go, so it must run again when a size changes. With a view 200 high and
// a container 500 high, y may go from -340 to 40.
void ScrollView::updateInset()
{
    if (!m_container) {
        return;
    }
    const Vec2 extra(m_viewSize.width * kInsetRatio, m_viewSize.height * kInsetRatio);
    m_maxInset = maxContainerOffset() + extra;
    m_minInset = minContainerOffset() - extra;
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated)
{
    if (!m_container) {
        return;
    }
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    Vec2 target = offset;
    if (!m_bounceable) {
        const Vec2 lo = minContainerOffset();
        const Vec2 hi = maxContainerOffset();
        // std::clamp needs a lower bound no greater than the upper one. Content 100 wide in a view
        // 200 wide has lo.x = 100 and hi.x = 0; std::min makes the range 0 to 0, which pins the
        // content at 0.
        target.x = std::clamp(target.x, std::min(lo.x, hi.x), hi.x);
        target.y = std::clamp(target.y, std::min(lo.y, hi.y), hi.y);
    }
    m_container->setPosition(target);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration)
{
    if (!m_container) {
        return;
    }
    m_container->stopActionByTag(kOffsetActionTag);
    Action* move = MoveTo::create(duration, offset);
    move->setTag(kOffsetActionTag);
    m_container->runAction(move);
}

Rect ScrollView::getViewRect()
{
    const Vec2 origin = convertToWorldSpace(Vec2(0, 0));
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    for (Node* p = getParent(); p != nullptr; p = p->getParent()) {
        scaleX *= p->getScaleX();
        scaleY *= p->getScaleY();
    }
    Rect r(origin.x, origin.y, m_viewSize.width * scaleX, m_viewSize.height * scaleY);
    // A mirrored view or ancestor makes the size negative, so the rectangle is turned round to
    // cover the same span: origin 300 with width -200 becomes origin 100 with width 200.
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

bool ScrollView::ccTouchBegan(Touch* touch, Event* event)
{
    // Once a drag has moved, further fingers are refused until the tracked ones have gone.
    if (!isVisible() || m_touches.size() > 2 || m_touchMoved) {
        return false;
    }
    if (!getViewRect().containsPoint(touch->getLocation())) {
        return false;
    }
    if (std::find(m_touches.begin(), m_touches.end(), touch) == m_touches.end()) {
        m_touches.push_back(touch);
    }
    // Only a lone finger drags. A second one landing before any movement turns dragging off, and
    // lifting it does not turn dragging on again.
    if (m_touches.size() == 1) {
        m_touchPoint = convertTouchToNodeSpace(touch);
        m_touchMoved = false;
        m_dragging = true;
        m_scrollDistance = Vec2();
        stopGlide();
    } else {
        m_dragging = false;
    }
    return true;
}

void ScrollView::ccTouchMoved(Touch* touch, Event* event)
{
    if (!isVisible() || std::find(m_touches.begin(), m_touches.end(), touch) == m_touches.end()) {
        return;
    }
    if (m_touches.size() != 1 || !m_dragging) {
        return;
    }
    m_touchMoved = true;
    const Vec2 newPoint = convertTouchToNodeSpace(touch);
    Vec2 move = newPoint - m_touchPoint;
    // Kept up to date even while the finger is outside the view, so that coming back in gives a
    // small step rather than a jump.
    m_touchPoint = newPoint;
    if (!getViewRect().containsPoint(touch->getLocation())) {
        return;
    }
    if (m_direction == ScrollViewDirection::Vertical) {
        move = Vec2(0, move.y);
    } else if (m_direction == ScrollViewDirection::Horizontal) {
        move = Vec2(move.x, 0);
    } else if (m_direction == ScrollViewDirection::None) {
        move = Vec2();
    }
    Vec2 next = m_container->getPosition() + move;
    // While dragging, the content may pass its ends only up to the bounce inset.
    next.x = std::clamp(next.x, std::min(m_minInset.x, m_maxInset.x), m_maxInset.x);
    next.y = std::clamp(next.y, std::min(m_minInset.y, m_maxInset.y), m_maxInset.y);
    // Taken before the container moves, since it is the difference from the present position. The
    // last value becomes the first step of the glide.
    m_scrollDistance = next - m_container->getPosition();
    setContentOffset(next);
}

void ScrollView::ccTouchEnded(Touch* touch, Event* event)
{
    const auto it = std::find(m_touches.begin(), m_touches.end(), touch);
    if (it == m_touches.end()) {
        return;
    }
    // Only a lone finger that has moved starts a glide. m_dragging has to be cleared below as
    // well, or the glide would stop itself on its first call.
    if (m_touches.size() == 1 && m_touchMoved) {
        m_gliding = true;
        schedule([this](float dt) { deaccelerateScrolling(dt); }, 0.0f, kGlideKey);
    }
    m_touches.erase(it);
    if (m_touches.empty()) {
        m_dragging = false;
        m_touchMoved = false;
    }
}

void ScrollView::ccTouchCancelled(Touch* touch, Event* event)
{
    const auto it = std::find(m_touches.begin(), m_touches.end(), touch);
    if (it == m_touches.end()) {
        return;
    }
    m_touches.erase(it);
    if (m_touches.empty()) {
        m_dragging = false;
        m_touchMoved = false;
    }
}

void ScrollView::stopGlide()
{
    if (m_gliding) {
        m_gliding = false;
        unschedule(kGlideKey);
    }
}

// Moves by the last step, then shrinks it, so the motion depends on the number of calls and not on
// dt. A step of 20 runs 20, 19, 18.05 and drops to 1 or less after 59 calls.
void ScrollView::deaccelerateScrolling(float dt)
{
    if (m_dragging) {
        stopGlide();
        return;
    }
    Vec2 next = m_container->getPosition() + m_scrollDistance;
    if (!m_bounceable) {
        const Vec2 lo = minContainerOffset();
        const Vec2 hi = maxContainerOffset();
        next.x = std::clamp(next.x, std::min(lo.x, hi.x), hi.x);
        next.y = std::clamp(next.y, std::min(lo.y, hi.y), hi.y);
    }
    setContentOffset(next);
    m_scrollDistance *= kDecelerationRate;
    const bool slow = std::fabs(m_scrollDistance.x) <= 1 && std::fabs(m_scrollDistance.y) <= 1;
    // Equality counts because a drag is held exactly at the inset: a glide that pushes on from
    // there ends on its first call.
    const bool outside = next.y >= m_maxInset.y || next.y <= m_minInset.y || next.x >= m_maxInset.x ||
                         next.x <= m_minInset.x;
    if (slow || outside) {
        // The glide ends first; otherwise its next call would shift the container while the easing
        // move is running.
        stopGlide();
        relocateContainer(true);
    }
}

// Corrects only the axes the view scrolls along. With a view 200 high and a container 500 high, y
// = 25 returns to 0 and y = -330 to -300; a position already in range starts no move.
void ScrollView::relocateContainer(bool animated)
{
    const Vec2 old = m_container->getPosition();
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    Vec2 next = old;
    if (m_direction == ScrollViewDirection::Both || m_direction == ScrollViewDirection::Horizontal) {
        next.x = std::clamp(next.x, std::min(lo.x, hi.x), hi.x);
    }
    if (m_direction == ScrollViewDirection::Both || m_direction == ScrollViewDirection::Vertical) {
        next.y = std::clamp(next.y, std::min(lo.y, hi.y), hi.y);
    }
    if (next != old) {
        setContentOffset(next, animated);
    }
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentToWorld)
{
    if (renderer == nullptr || !isVisible() || !m_clipping) {
        Layer::visit(renderer, parentToWorld);
        return;
    }
    const AffineTransform world = nodeToParentTransform().concat(parentToWorld);
    // The clip has to enclose the whole Layer::visit(), which reaches the container, and must be
    // popped after it, or later nodes would be clipped too.
    renderer->pushClip(world.applyToRect(Rect(0, 0, m_viewSize.width, m_viewSize.height)));
    Layer::visit(renderer, parentToWorld);
    renderer->popClip();
}

void ScrollView::scrollByWheel(float notches)
{
    if (!m_container) {
        return;
    }
    // The glide and the easing move both set the position over several frames and would overwrite
    // the wheel step.
    stopGlide();
    m_container->stopActionByTag(kOffsetActionTag);
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    Vec2 next = m_container->getPosition();
    // Turning the wheel away shows what lies above: the content moves down.
    if (m_direction == ScrollViewDirection::Horizontal) {
        next.x = std::clamp(next.x + notches * kWheelStep, std::min(lo.x, hi.x), hi.x);
    } else if (m_direction != ScrollViewDirection::None) {
        // Both also scrolls vertically here. The limit is the resting range, so the wheel does not
        // bounce: from y = -100 with a lowest offset of -300, one notch gives -160 and five give
        // -300.
        next.y = std::clamp(next.y - notches * kWheelStep, std::min(lo.y, hi.y), hi.y);
    }
    m_container->setPosition(next);
}

namespace {

// Depth first in drawing order, so the last hit is the view drawn on top.
void findWheelTarget(Node* node, const Vec2& location, ScrollView*& found)
{
    if (node == nullptr || !node->isVisible()) {
        return;
    }
    // The search goes on after a hit, so a view nested inside this one replaces it when the point
    // is in both.
    if (auto* view = dynamic_cast<ScrollView*>(node); view != nullptr && view->getViewRect().containsPoint(location)) {
        found = view;
    }
    for (Node* child : node->getChildren()) {
        findWheelTarget(child, location, found);
    }
}

} // namespace

bool ScrollView::dispatchWheel(Node* root, const Vec2& location, float notches)
{
    ScrollView* found = nullptr;
    findWheelTarget(root, location, found);
    if (found != nullptr) {
        found->scrollByWheel(notches);
    }
    return found != nullptr;
}

void ScrollView::onExit()
{
    // Leaving may cut a drag short, so its state is dropped: the list holds plain pointers, and a
    // leftover m_touchMoved would refuse the next touch.
    stopGlide();
    m_touches.clear();
    m_dragging = false;
    m_touchMoved = false;
    Layer::onExit();
}

} // namespace engine
