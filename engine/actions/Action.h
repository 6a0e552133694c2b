// Base of every timed or instant change applied to a node by the action manager.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Tag of an action that has none.
inline constexpr int kActionTagInvalid = -1;

/// An action changes its target over time. The action manager retains running actions; the target
/// pointer is weak (the manager keeps the target alive while it has actions).
class Action : public Ref {
public:
    /// Binds the action to the node and resets its progress.
    virtual void startWithTarget(Node* target);
    /// Unbinds the action; the manager calls it when the action is done or removed.
    virtual void stop();
    /// Advances by dt seconds.
    virtual void step(float dt);
    /// Applies progress t in [0, 1].
    virtual void update(float t);
    virtual bool isDone() const;

    Node* getTarget() const { return m_target; }
    /// The node the action was started on (kept after stop).
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;

private:
    int m_tag = kActionTagInvalid;
};

} // namespace engine
