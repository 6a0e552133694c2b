// Routes touches to targeted delegates by priority, with claiming and swallowing.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/director/Touch.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace engine {

class Ref;
class TouchDelegate;

/// Delegates run in ascending priority, equal priorities in registration order. A delegate that returns true
/// from began claims the touch and gets its moved/ended/cancelled; a swallowing claimer hides it from later ones.
/// Registrations and removals made during a dispatch take effect after it; a removed delegate is not called again.
/// A delegate that is a node of a scene waiting below the running one (Director::isInWaitingScene) is offered no
/// new touch.
class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    /// Retains the delegate when it is an engine object, until it is removed. Adding twice is ignored.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    /// Changes the priority of a registered delegate, keeping it registered.
    void setPriority(int priority, TouchDelegate* delegate);
    bool isRegistered(const TouchDelegate* delegate) const;
    /// When false, incoming touches are dropped.
    void setDispatchEvents(bool dispatch) { m_dispatchEvents = dispatch; }
    bool isDispatchEvents() const { return m_dispatchEvents; }

    /// Touch input in design coordinates. A began for an id that is still down first cancels the old touch;
    /// moved/ended/cancelled for an id that is not down are ignored.
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    /// Cancels every finger that is down (used when the scene stack is torn down).
    void cancelAllTouches();
    std::size_t activeTouchCount() const { return m_touches.size(); }

private:
    struct Handler;
    enum class Phase { Moved, Ended, Cancelled };
    void dispatchFollowUp(int id, const Vec2& location, Phase phase);
    void applyPending();
    void insertHandler(std::unique_ptr<Handler> handler);

    std::vector<std::unique_ptr<Handler>> m_handlers;
    std::vector<std::unique_ptr<Handler>> m_pendingAdds;
    std::vector<TouchDelegate*> m_pendingRemovals;
    std::map<int, RefPtr<Touch>> m_touches;
    bool m_pendingRemoveAll = false;
    int m_dispatching = 0;
    bool m_dispatchEvents = true;
};

} // namespace engine
