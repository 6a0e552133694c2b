// Node's side of actions and timers: everything forwards to the director's action manager and scheduler,
// with the node's own running and paused state deciding whether new work starts frozen.
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"

namespace engine {

// Ties a node's actions and timers to the shared managers by passing the node itself as the
// target. Work is therefore found, paused and removed per node, and keys and tags are given
// together with it. New work starts paused unless the node is running and not paused; onEnter
// resumes it, onExit pauses it and cleanup removes it.
Scheduler* Node::getScheduler() const
{
    return Director::getInstance()->getScheduler();
}

ActionManager* Node::getActionManager() const
{
    return Director::getInstance()->getActionManager();
}

Action* Node::runAction(Action* action)
{
    if (!action) {
        logWarning("Node::runAction: null action ignored");
        return nullptr;
    }
    // An action run during init is held at its start until onEnter resumes the node.
    getActionManager()->addAction(action, this, !m_running || m_paused);
    return action;
}

void Node::stopAllActions()
{
    getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    // The pointer alone identifies the action; a tag needs the node as well, since other nodes may
    // use the same one.
    getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag)
{
    return getActionManager()->getActionByTag(tag, this);
}

unsigned Node::numberOfRunningActions()
{
    return getActionManager()->numberOfRunningActionsInTarget(this);
}

// ---- timers ----

void Node::scheduleUpdate()
{
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority)
{
    getScheduler()->scheduleUpdate(this, priority, !m_running || m_paused);
}

void Node::unscheduleUpdate()
{
    getScheduler()->unscheduleUpdate(this);
}

void Node::update(float dt) {}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key)
{
    getScheduler()->schedule(std::move(fn), this, interval, kRepeatForever, 0.0f, !m_running || m_paused, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                    const std::string& key)
{
    getScheduler()->schedule(std::move(fn), this, interval, repeat, delay, !m_running || m_paused, key);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key)
{
    // Repeat counts the calls after the first, so 0 means a single call.
    getScheduler()->schedule(std::move(fn), this, 0.0f, 0, delay, !m_running || m_paused, key);
}

void Node::unschedule(const std::string& key)
{
    getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const
{
    return getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllSelectors()
{
    getScheduler()->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions()
{
    // The flag covers work added later, which would otherwise start at once on a paused running
    // node.
    m_paused = true;
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions()
{
    // A flag, not a count: one resume clears it after several pauses, and so does onEnter.
    m_paused = false;
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
}

} // namespace engine
