// Paging by swipe, the page moves and the page dots.
#include "screens/PagedLayer.h"

#include "engine/actions/MoveTo.h"
#include "engine/base/Array.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/scene/DrawPoints.h"

// Lays pages side by side and slides the whole layer to show one of them. Page k rests when the
// layer's x is m_pageStep * (1 - k), so with a step of 1023 page 3 rests at -2046. A touch records
// its start, may drag the layer, and on release becomes a page change or a snap back; those moves
// all go through moveTo, which also sets the current page. Pages count from 1, while the array and
// the dots count from 0. A null array gives no pages, and the array must hold nodes.
bool PagedLayer::initWithPages(engine::Array* layers, float sizeFactor)
{
    if (!engine::Layer::init()) {
        return false;
    }
    m_currentPage = 1;
    m_layerTouchEnabled = false;
    m_size = engine::Director::getInstance()->getWinSize() * sizeFactor;
    m_showIndicator = true;
    m_indicatorPosition = engine::Vec2(0.5f * m_size.width, 0.1f * m_size.height);
    // One size factor less than the width, so page k sits k - 1 points short of a multiple of the window.
    m_pageStep = static_cast<int>(m_size.width - sizeFactor);
    m_pageCount = layers ? static_cast<int>(layers->count()) : 0;
    for (int i = 0; i < m_pageCount; ++i) {
        auto* page = static_cast<engine::Node*>(layers->objectAtIndex(static_cast<std::size_t>(i)));
        page->setAnchorPoint(engine::Vec2(0, 0));
        page->setPosition(static_cast<float>(i * m_pageStep), 0);
        addChild(page);
    }
    setSwallowsTouches(false);
    setTouchPriority(0);
    return true;
}

void PagedLayer::onEnter()
{
    engine::Layer::onEnter();
    // Touch registration lasts only while the layer is on stage; onExit undoes it before the base
    // exit.
    setTouchEnabled(true);
}

void PagedLayer::onExit()
{
    setTouchEnabled(false);
    engine::Layer::onExit();
}

std::vector<engine::Vec2> PagedLayer::dotPositions() const
{
    std::vector<engine::Vec2> dots;
    // Centres the row on the indicator: three pages give offsets of -22, 0 and 22, four give -33,
    // -11, 11 and 33.
    const float middle = static_cast<float>(m_pageCount - 1) / 2.0f;
    for (int i = 0; i < m_pageCount; ++i) {
        dots.emplace_back(m_indicatorPosition.x + 22.0f * (static_cast<float>(i) - middle), m_indicatorPosition.y);
    }
    return dots;
}

void PagedLayer::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld)
{
    // The pages are drawn first so that the dots end up on top of them.
    engine::Layer::visit(renderer, parentToWorld);
    if (renderer == nullptr || !m_showIndicator || !isVisible()) {
        return;
    }
    const float size = 10.0f * engine::Director::getInstance()->getContentScaleFactor();
    const std::vector<engine::Vec2> dots = dotPositions();
    engine::DrawPoints::drawPoints(*renderer, parentToWorld, dots, size, inactiveDotColor());
    // The page moves do not check their range, so this test keeps the index within the dots, also
    // when there are no pages.
    if (m_currentPage >= 1 && m_currentPage <= m_pageCount) {
        engine::DrawPoints::drawPoints(*renderer, parentToWorld, {dots[static_cast<std::size_t>(m_currentPage - 1)]},
                                       size, engine::Color4B(255, 255, 255, 255));
    }
}

void PagedLayer::setLayerTouchEnabled(bool enabled)
{
    setTouchEnabled(true);
    m_layerTouchEnabled = enabled;
}

bool PagedLayer::accepts(engine::Touch* touch) const
{
    return m_layerTouchEnabled || touch->getLocation().y >= 2 * getContentSize().height;
}

bool PagedLayer::ccTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (accepts(touch)) {
        m_swipeStart = static_cast<int>(touch->getLocation().x);
    }
    return true;
}

void PagedLayer::ccTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (followsFinger() && accepts(touch)) {
        // Starts from the page's resting place, not the present position: with a step of 1023 on
        // page 2, a drag from 600 to 500 gives -1023 - 100 = -1123.
        setPosition(static_cast<float>(m_pageStep * (1 - m_currentPage)) +
                        (touch->getLocation().x - static_cast<float>(m_swipeStart)),
                    0);
    }
}

void PagedLayer::ccTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (!accepts(touch)) {
        return;
    }
    const int dx = static_cast<int>(touch->getLocation().x) - m_swipeStart;
    // Integer division: a step of 1023 gives 170, so a swipe of 170 points snaps back and one of
    // 171 changes the page. On the first and last page an outward swipe also snaps back.
    const int threshold = m_pageStep / 6;
    if (dx < -threshold && m_currentPage < m_pageCount) {
        moveToNextPage();
    } else if (dx > threshold && m_currentPage > 1) {
        moveToPreviousPage();
    } else {
        moveToPage(m_currentPage);
    }
    touchHandled();
}

void PagedLayer::ccTouchCancelled(engine::Touch*, engine::Event*)
{
    moveToPage(m_currentPage);
}

void PagedLayer::moveTo(int page, float x, float duration, bool stopRunning)
{
    if (stopRunning) {
        // Without this an earlier page move would still be running and both would pull at the
        // position.
        stopActionByTag(kPageMoveTag);
    }
    engine::Action* move = engine::MoveTo::create(duration, engine::Vec2(x, 0));
    move->setTag(kPageMoveTag);
    runAction(move);
    m_currentPage = page;
}

void PagedLayer::moveToPage(int page)
{
    moveTo(page, static_cast<float>(m_pageStep * (1 - page)), 0.1f, true);
}

void PagedLayer::launchPage(int page)
{
    moveTo(page, static_cast<float>(m_pageStep * (1 - page)), 0.01f, false);
}

void PagedLayer::moveToNextPage()
{
    // Both arguments use the old page number, since moveTo updates it last: from page 2 the target
    // is -2 * 1023 = -2046, page 3's place. There is no upper limit here; the swipe code checks
    // before calling.
    moveTo(m_currentPage + 1, -static_cast<float>(m_currentPage * m_pageStep), 0.2f, true);
    pageChangedByMove();
}

void PagedLayer::moveToPreviousPage()
{
    // From page 3 the factor is 2 - 3 = -1, which gives page 2's place. The caller must not be on
    // page 1.
    moveTo(m_currentPage - 1, static_cast<float>(m_pageStep * (2 - m_currentPage)), 0.2f, true);
    pageChangedByMove();
}
