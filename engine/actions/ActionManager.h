// Steps every running action once per frame, grouped per target, with pause/resume per target.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

/// Retains running actions and their targets. Actions added during update() first run in the next frame;
/// removing actions (even those of the target being stepped, or the target itself) from a callback is safe.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts the action on the target. `paused` applies when the target has no actions yet.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    /// The first running action with the tag, or null (not retained for the caller).
    Action* getActionByTag(int tag, Node* target) const;
    unsigned numberOfRunningActionsInTarget(Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    /// Steps every action of every unpaused target by dt.
    void update(float dt);
    /// Number of targets with running actions.
    std::size_t targetCount() const;

private:
    struct Slot {
        Action* action;
        bool fresh;
    };
    struct Element {
        Node* target;
        std::vector<Slot> slots;
        bool paused = false;
        bool dead = false;
    };
    Element* find(const Node* target) const;
    void removeSlot(Element* element, std::size_t index);
    void killIfEmpty(Element* element);
    void compact();

    std::unordered_map<const Node*, Element*> m_byTarget;
    std::vector<Element*> m_elements;
    bool m_updating = false;
    bool m_needsCompact = false;
};

} // namespace engine
