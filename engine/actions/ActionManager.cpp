// Per-target action lists stepped once per frame; removals during a step are deferred until it returns.
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

// Keeps one heap-allocated element per target, found through a map and stepped in list order.
// Removal only empties slots and marks elements dead, so update can go on indexing both vectors
// while callbacks add or remove actions. compact later erases what is left over and gives back the
// reference held on each dead element's target.
ActionManager::~ActionManager()
{
    removeAllActions();
    compact();
}

ActionManager::Element* ActionManager::find(const Node* target) const
{
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) return;
    Element* element = find(target);
    if (!element) {
        element = new Element();
        element->target = target;
        element->paused = paused;
        target->retain();
        m_byTarget[target] = element;
        m_elements.push_back(element);
    }
    // The same action may sit only once in a target's list; a second add changes nothing, not even
    // its progress.
    for (const Slot& slot : element->slots) {
        if (slot.action == action) {
            logWarning("ActionManager: action already running on this target; ignored");
            return;
        }
    }
    action->retain();
    // A slot added while update runs is marked fresh, so the loop that may still reach it in this
    // frame passes over it.
    element->slots.push_back({action, m_updating});
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Element* element, std::size_t index)
{
    Action* action = element->slots[index].action;
    if (!action) return;
    // Emptied before stop and release, so that code they run no longer finds the action here.
    element->slots[index].action = nullptr;
    m_needsCompact = true;
    action->stop();
    action->release();
    killIfEmpty(element);
}

void ActionManager::killIfEmpty(Element* element)
{
    for (const Slot& slot : element->slots) {
        if (slot.action) return;
    }
    if (element->dead) return;
    element->dead = true;
    // The map entry goes at once, though the element may live on until compact. An action added to
    // the same target meanwhile gets a new element with its own retain, and the old paused flag
    // does not carry over.
    m_byTarget.erase(element->target);
    m_needsCompact = true;
    // During an update the element must stay allocated, since the loop still reads it; update
    // compacts at its end.
    if (!m_updating) compact();
}

void ActionManager::removeAllActions()
{
    // Works on a copy because each removal may compact m_elements.
    std::vector<Element*> elements = m_elements;
    for (Element* element : elements) {
        if (!element->dead) removeAllActionsFromTarget(element->target);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->slots.size(); ++i) {
        if (element->slots[i].action) {
            Action* action = element->slots[i].action;
            element->slots[i].action = nullptr;
            action->stop();
            action->release();
        }
    }
    m_needsCompact = true;
    killIfEmpty(element);
}

void ActionManager::removeAction(Action* action)
{
    if (!action) return;
    // The original target is used because stop clears the current one. An action that was never
    // started has null there and is not found.
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    for (std::size_t i = 0; i < element->slots.size(); ++i) {
        if (element->slots[i].action == action) {
            removeSlot(element, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->slots.size(); ++i) {
        Action* action = element->slots[i].action;
        if (action && action->getTag() == tag) {
            removeSlot(element, i);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, Node* target) const
{
    Element* element = find(target);
    if (!element) return nullptr;
    for (const Slot& slot : element->slots) {
        if (slot.action && slot.action->getTag() == tag) return slot.action;
    }
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(Node* target) const
{
    Element* element = find(target);
    if (!element) return 0;
    unsigned n = 0;
    for (const Slot& slot : element->slots) {
        // Counts fresh slots and those of a paused target too; only emptied ones are left out.
        if (slot.action) ++n;
    }
    return n;
}

void ActionManager::pauseTarget(Node* target)
{
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const
{
    Element* element = find(target);
    return element && element->paused;
}

std::size_t ActionManager::targetCount() const
{
    return m_byTarget.size();
}

void ActionManager::update(float dt)
{
    // A nested call from a callback returns at once, so no action is stepped twice in one frame.
    if (m_updating) return;
    m_updating = true;
    // Elements appended by callbacks lie beyond this count and wait for the next frame.
    const std::size_t elementCount = m_elements.size();
    for (std::size_t e = 0; e < elementCount; ++e) {
        Element* element = m_elements[e];
        if (element->dead || element->paused) continue;
        for (std::size_t i = 0; i < element->slots.size() && !element->dead && !element->paused; ++i) {
            // Copied, since a callback that adds an action can reallocate the slot vector.
            Slot slot = element->slots[i];
            if (!slot.action || slot.fresh) continue;
            Action* action = slot.action;
            // Keeps the action alive through its own step, even if its callback removes it.
            action->retain();
            action->step(dt);
            // The slot is read again because step may have emptied it; removing it twice would
            // release the action twice.
            if (element->slots[i].action == action && action->isDone()) {
                removeSlot(element, i);
            }
            action->release();
        }
    }
    m_updating = false;
    for (Element* element : m_elements) {
        for (Slot& slot : element->slots) slot.fresh = false;
    }
    if (m_needsCompact) compact();
}

void ActionManager::compact()
{
    m_needsCompact = false;
    std::vector<Element*> dead;
    // Keeps the stepping order of live elements and, unlike remove_if, leaves the dead pointers
    // intact at the end for collecting.
    auto keep = std::stable_partition(m_elements.begin(), m_elements.end(), [](const Element* e) { return !e->dead; });
    dead.assign(keep, m_elements.end());
    m_elements.erase(keep, m_elements.end());
    for (Element* element : m_elements) {
        auto& slots = element->slots;
        slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.action; }), slots.end());
    }
    // Releasing a target may destroy it, which may come back here: the lists are consistent by now.
    for (Element* element : dead) {
        Node* target = element->target;
        delete element;
        target->release();
    }
}

} // namespace engine
