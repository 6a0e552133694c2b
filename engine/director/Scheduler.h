// Per-frame updates and interval timers, keyed by target and name, with pause/resume per target.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;
class Ref;

/// Repeat count meaning "until unscheduled".
inline constexpr unsigned kRepeatForever = 0xFFFFFFFFu;

/// Runs update callbacks (by priority, then arrival) and then interval timers (by arrival) once per frame.
/// A target is retained while it has anything scheduled. Changes made from a callback are safe: a removed
/// timer is not called again, a new one first runs in the next frame.
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls target->update(dt) every frame; lower priority runs first. Scheduling twice is ignored.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(Ref* target);
    /// Calls fn after delay, then every interval seconds (0 = every frame), repeat more times after the first.
    /// fn gets the time since its previous call. Scheduling a key again only changes its interval.
    void schedule(Callback fn, Ref* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback fn, Ref* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;
    bool isUpdateScheduled(const Ref* target) const;
    /// Removes the update callback and every timer of the target.
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    /// A paused target keeps its timers where they are until resumed.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    /// Multiplies every dt handed to update().
    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    /// Advances everything by dt seconds.
    void update(float dt);

    /// Number of targets with something scheduled.
    std::size_t targetCount() const;

private:
    struct Timer;
    struct Target;
    Target* findTarget(const Ref* target) const;
    Target& targetFor(Ref* target, bool paused);
    void dropTargetIfEmpty(Target* target);
    void compact();

    std::unordered_map<const Ref*, Target*> m_byTarget;
    std::vector<Target*> m_targets;
    std::vector<Target*> m_updates;
    float m_timeScale = 1.0f;
    bool m_updating = false;
    bool m_updatesDirty = false;
    unsigned long m_arrival = 0;
};

} // namespace engine
