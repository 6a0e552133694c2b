// Targeted touch dispatch with priorities, claiming and swallowing; list changes wait for the dispatch to end.
#include "engine/director/TouchDispatcher.h"

#include "engine/director/Director.h"
#include "engine/scene/Node.h"

#include "engine/base/Ref.h"
#include "engine/director/Event.h"
#include "engine/director/TouchDelegate.h"

#include <algorithm>

namespace engine {

// Routes each finger from down to up to the delegates that claimed it. touchBegan() offers a new
// touch to the handlers, lowest priority number first, and records the finger's id in those that
// accept; dispatchFollowUp() later sends moves, ends and cancels only to handlers holding that id.
// m_dispatching counts nested dispatches: while it is above zero, new handlers wait in
// m_pendingAdds and removed ones are only flagged. applyPending() carries out both when the
// outermost dispatch ends.
struct TouchDispatcher::Handler {
    TouchDelegate* delegate = nullptr;
    Ref* ref = nullptr; // the delegate as an engine object, retained while registered
    int priority = 0;
    bool swallows = false;
    // Flagged handlers get no more calls, but stay in place while a dispatch walks the list.
    bool removed = false;
    // Ids of the fingers this delegate accepted and that have not yet ended or been cancelled.
    std::set<int> claimed;
};

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher()
{
    m_touches.clear();
    // Zeroed so that the removal below takes effect immediately instead of waiting for a dispatch
    // to end.
    m_dispatching = 0;
    removeAllDelegates();
    applyPending();
}

void TouchDispatcher::insertHandler(std::unique_ptr<Handler> handler)
{
    // Goes after handlers of equal priority: a new 0 among 0, 0, 5 lands third, so equals are
    // served in registration order.
    auto it = std::upper_bound(m_handlers.begin(), m_handlers.end(), handler->priority,
                               [](int priority, const std::unique_ptr<Handler>& h) { return priority < h->priority; });
    m_handlers.insert(it, std::move(handler));
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches)
{
    // A handler flagged as removed does not count as registered, so a delegate can be removed and
    // added again within one dispatch.
    if (!delegate || isRegistered(delegate)) return;
    auto handler = std::make_unique<Handler>();
    handler->delegate = delegate;
    handler->ref = dynamic_cast<Ref*>(delegate);
    if (handler->ref) handler->ref->retain();
    handler->priority = priority;
    handler->swallows = swallowsTouches;
    if (m_dispatching > 0) {
        m_pendingAdds.push_back(std::move(handler));
    } else {
        insertHandler(std::move(handler));
    }
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate)
{
    if (!delegate) return;
    for (auto it = m_pendingAdds.begin(); it != m_pendingAdds.end(); ++it) {
        if ((*it)->delegate == delegate) {
            // Copied out because the erase destroys the Handler; the release comes last as it may
            // destroy the delegate.
            Ref* ref = (*it)->ref;
            m_pendingAdds.erase(it);
            if (ref) ref->release();
            return;
        }
    }
    for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
        Handler& handler = **it;
        if (handler.delegate != delegate || handler.removed) continue;
        handler.removed = true;
        if (m_dispatching == 0) {
            Ref* ref = handler.ref;
            m_handlers.erase(it);
            if (ref) ref->release();
        }
        return;
    }
}

void TouchDispatcher::removeAllDelegates()
{
    for (auto& handler : m_pendingAdds) {
        if (handler->ref) handler->ref->release();
    }
    m_pendingAdds.clear();
    for (auto& handler : m_handlers) handler->removed = true;
    if (m_dispatching == 0) applyPending();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate)
{
    // Waiting handlers are not sorted yet, so changing the number is enough; insertHandler()
    // places them later.
    for (auto& handler : m_pendingAdds) {
        if (handler->delegate == delegate) handler->priority = priority;
    }
    if (m_dispatching > 0) {
        // Re-sorting mid-dispatch would skip or repeat delegates; re-register after it instead.
        for (auto& handler : m_handlers) {
            if (handler->delegate == delegate && !handler->removed) {
                bool swallows = handler->swallows;
                removeDelegate(delegate);
                addTargetedDelegate(delegate, priority, swallows);
                return;
            }
        }
        return;
    }
    for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
        if ((*it)->delegate == delegate && !(*it)->removed) {
            // Moves the same Handler to its new place, so its claimed fingers and its reference
            // carry over.
            std::unique_ptr<Handler> handler = std::move(*it);
            m_handlers.erase(it);
            handler->priority = priority;
            insertHandler(std::move(handler));
            return;
        }
    }
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const
{
    for (const auto& handler : m_handlers) {
        if (handler->delegate == delegate && !handler->removed) return true;
    }
    for (const auto& handler : m_pendingAdds) {
        if (handler->delegate == delegate) return true;
    }
    return false;
}

void TouchDispatcher::applyPending()
{
    // A delegate removed and added again in one dispatch has two handlers with a reference each;
    // dropping the old one leaves the new one's in force.
    std::vector<Ref*> toRelease;
    for (auto it = m_handlers.begin(); it != m_handlers.end();) {
        if ((*it)->removed) {
            if ((*it)->ref) toRelease.push_back((*it)->ref);
            it = m_handlers.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<std::unique_ptr<Handler>> adds;
    // Takes the waiting list over whole, leaving the member empty before the handlers are sorted
    // in.
    adds.swap(m_pendingAdds);
    for (auto& handler : adds) insertHandler(std::move(handler));
    // Released last: a delegate's destructor may unregister other things.
    for (Ref* ref : toRelease) ref->release();
}

void TouchDispatcher::touchBegan(int id, const Vec2& location)
{
    // Blocks new fingers only; those already down still get their moves and their end.
    if (!m_dispatchEvents) return;
    // A finger that comes down again without having gone up lost its end on the way (a mouse released
    // outside the window): cancel the old touch so its claimer lets go, then start afresh.
    if (auto stale = m_touches.find(id); stale != m_touches.end()) {
        touchCancelled(id, stale->second->getLocation());
    }
    RefPtr<Touch> touch(new Touch(id, location));
    touch->release(); // the RefPtr holds the only reference
    m_touches[id] = touch;
    Event event;
    ++m_dispatching;
    // Handlers are neither inserted nor erased while m_dispatching is above zero, so the index
    // stays valid whatever the delegates register or remove.
    for (std::size_t i = 0; i < m_handlers.size(); ++i) {
        Handler* handler = m_handlers[i].get();
        if (handler->removed) continue;
        // A scene waiting below a pushed one (a paused level under the armory) keeps its registrations but
        // takes no new fingers: they belong to the scene on top.
        if (Director::getInstance()->isInWaitingScene(dynamic_cast<const Node*>(handler->delegate))) continue;
        bool claimed = handler->delegate->ccTouchBegan(touch.get(), &event);
        // A delegate that unregistered itself inside the call gets no claim, even if it returned
        // true.
        if (!claimed || handler->removed) continue;
        handler->claimed.insert(id);
        // Swallowing needs a claim: a swallowing handler that returns false lets the touch pass
        // on. Claimers that do not swallow leave it open to later handlers, so one finger can have
        // several.
        if (handler->swallows) break;
    }
    if (--m_dispatching == 0) applyPending();
}

void TouchDispatcher::touchMoved(int id, const Vec2& location)
{
    dispatchFollowUp(id, location, Phase::Moved);
}

void TouchDispatcher::touchEnded(int id, const Vec2& location)
{
    dispatchFollowUp(id, location, Phase::Ended);
}

void TouchDispatcher::touchCancelled(int id, const Vec2& location)
{
    dispatchFollowUp(id, location, Phase::Cancelled);
}

void TouchDispatcher::dispatchFollowUp(int id, const Vec2& location, Phase phase)
{
    auto found = m_touches.find(id);
    // Unknown ids are ignored, such as a finger that came down while dispatch was off or was
    // already cancelled.
    if (found == m_touches.end()) return;
    // Holds the touch through the callbacks after the map has let go of it.
    RefPtr<Touch> touch = found->second;
    // Forgotten before the delegates run, so a callback that ends or cancels the same finger again
    // finds nothing.
    if (phase != Phase::Moved) m_touches.erase(found);
    // A move always shifts the locations; an end or cancel does so only at a new place. After a
    // move from x 10 to 14, ending at 14 keeps the delta of 4, while another move to 14 makes it
    // 0.
    if (touch->getLocation() != location || phase == Phase::Moved) touch->setLocation(location);
    Event event;
    ++m_dispatching;
    for (std::size_t i = 0; i < m_handlers.size(); ++i) {
        Handler* handler = m_handlers[i].get();
        if (handler->removed || !handler->claimed.count(id)) continue;
        // Dropped before the call so that a later finger reusing this id is not sent to a handler
        // that did not claim it.
        if (phase != Phase::Moved) handler->claimed.erase(id);
        bool swallows = handler->swallows;
        switch (phase) {
        case Phase::Moved: handler->delegate->ccTouchMoved(touch.get(), &event); break;
        case Phase::Ended: handler->delegate->ccTouchEnded(touch.get(), &event); break;
        case Phase::Cancelled: handler->delegate->ccTouchCancelled(touch.get(), &event); break;
        }
        // Matches the stop in touchBegan(): a swallowing claimer ends the walk here too.
        if (swallows) break;
    }
    if (--m_dispatching == 0) applyPending();
}

void TouchDispatcher::cancelAllTouches()
{
    // Ids and locations are copied first because each cancel erases from m_touches, which would
    // break a direct walk. A finger that a callback has already ended is skipped by the lookup.
    std::vector<std::pair<int, Vec2>> down;
    for (const auto& [id, touch] : m_touches) down.emplace_back(id, touch->getLocation());
    for (const auto& [id, location] : down) touchCancelled(id, location);
}

} // namespace engine
