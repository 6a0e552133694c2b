// Update callbacks and interval timers per target; removals during update() are deferred to its end.
#include "engine/director/Scheduler.h"

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

// Runs one frame of callbacks: update() scales dt, calls the update nodes by priority, then walks
// the timers target by target. Everything scheduled for one object hangs on a single Target entry,
// which holds a reference to that object. Unscheduling only sets flags; an entry left with nothing
// is marked dead and leaves the map at once, while compact() does the freeing, after the loops if
// a frame is running. Work scheduled during a frame is marked fresh and waits for the next one.
struct Scheduler::Timer {
    std::string key;
    Callback fn;
    float interval = 0.0f;
    float delay = 0.0f;
    unsigned repeat = kRepeatForever;
    unsigned timesCalled = 0;
    // Progress through the current delay or interval; a small overshoot of an interval is carried
    // into the next.
    double elapsed = 0.0;
    // Full time since the last call, handed to the callback. It is not reset when the delay ends,
    // so the first call's value includes the delay.
    double sinceCall = 0.0;
    bool delayDone = true;
    bool removed = false;
    bool fresh = false;
};

// All the work of one object; pausing applies to its update callback and its timers alike.
struct Scheduler::Target {
    Ref* target = nullptr;
    Node* updateNode = nullptr;
    int updatePriority = 0;
    // Breaks ties between equal priorities: the earlier arrival runs first.
    unsigned long updateArrival = 0;
    bool updateRemoved = false;
    bool updateFresh = false;
    std::vector<std::unique_ptr<Timer>> timers;
    bool paused = false;
    // Set once the entry has left m_byTarget; it stays in m_targets until compact() deletes it.
    bool dead = false;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler()
{
    unscheduleAll();
    compact();
}

Scheduler::Target* Scheduler::findTarget(const Ref* target) const
{
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

Scheduler::Target& Scheduler::targetFor(Ref* target, bool paused)
{
    // The paused argument counts only for a new entry; an existing one keeps its current state.
    if (Target* existing = findTarget(target)) return *existing;
    auto* entry = new Target();
    entry->target = target;
    entry->paused = paused;
    // Balanced by the release in compact().
    target->retain();
    m_byTarget[target] = entry;
    m_targets.push_back(entry);
    return *entry;
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused)
{
    if (!target) return;
    Target& entry = targetFor(target, paused);
    if (entry.updateNode && !entry.updateRemoved) return;
    entry.updateNode = target;
    entry.updatePriority = priority;
    entry.updateArrival = ++m_arrival;
    entry.updateRemoved = false;
    entry.updateFresh = m_updating;
    // An entry whose update was removed and scheduled again before compact() is still in the list;
    // a second copy would call it twice per frame.
    if (std::find(m_updates.begin(), m_updates.end(), &entry) == m_updates.end()) m_updates.push_back(&entry);
    m_updatesDirty = true;
}

void Scheduler::unscheduleUpdate(Ref* target)
{
    Target* entry = findTarget(target);
    if (!entry || !entry->updateNode || entry->updateRemoved) return;
    entry->updateRemoved = true;
    m_updatesDirty = true;
    dropTargetIfEmpty(entry);
}

void Scheduler::schedule(Callback fn, Ref* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key)
{
    if (!target || !fn) return;
    Target& entry = targetFor(target, paused);
    for (auto& timer : entry.timers) {
        if (!timer->removed && timer->key == key) {
            // A live key keeps its callback, repeat count, delay and progress; the ones passed in
            // are dropped.
            timer->interval = std::max(interval, 0.0f);
            return;
        }
    }
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->fn = std::move(fn);
    timer->interval = std::max(interval, 0.0f);
    timer->repeat = repeat;
    timer->delay = std::max(delay, 0.0f);
    // Without a delay the first call comes after one interval, not at once. Interval 0.5 with no
    // delay fires at about 0.5, 1.0 and 1.5 s; with delay 2 it fires at 2.0, 2.5 and 3.0 s.
    timer->delayDone = timer->delay <= 0.0f;
    timer->fresh = m_updating;
    entry.timers.push_back(std::move(timer));
}

void Scheduler::schedule(Callback fn, Ref* target, float interval, bool paused, const std::string& key)
{
    schedule(std::move(fn), target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, Ref* target)
{
    Target* entry = findTarget(target);
    if (!entry) return;
    for (auto& timer : entry->timers) {
        if (!timer->removed && timer->key == key) {
            timer->removed = true;
            break;
        }
    }
    dropTargetIfEmpty(entry);
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const
{
    Target* entry = findTarget(target);
    if (!entry) return false;
    for (const auto& timer : entry->timers) {
        if (!timer->removed && timer->key == key) return true;
    }
    return false;
}

bool Scheduler::isUpdateScheduled(const Ref* target) const
{
    Target* entry = findTarget(target);
    return entry && entry->updateNode && !entry->updateRemoved;
}

void Scheduler::unscheduleAllForTarget(Ref* target)
{
    Target* entry = findTarget(target);
    if (!entry) return;
    if (entry->updateNode) {
        entry->updateRemoved = true;
        m_updatesDirty = true;
    }
    for (auto& timer : entry->timers) timer->removed = true;
    dropTargetIfEmpty(entry);
}

void Scheduler::unscheduleAll()
{
    // Works on a copy because each removal may compact m_targets.
    std::vector<Target*> targets = m_targets;
    for (Target* entry : targets) {
        if (!entry->dead) unscheduleAllForTarget(entry->target);
    }
}

void Scheduler::pauseTarget(Ref* target)
{
    if (Target* entry = findTarget(target)) entry->paused = true;
}

void Scheduler::resumeTarget(Ref* target)
{
    if (Target* entry = findTarget(target)) entry->paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const
{
    Target* entry = findTarget(target);
    return entry && entry->paused;
}

std::size_t Scheduler::targetCount() const
{
    return m_byTarget.size();
}

// Retires an entry once it has neither a live update nor a live timer. Leaving the map at once
// lets the same object be scheduled again under a new entry in the same frame. Outside update()
// the entry may be deleted here, so callers must not touch it afterwards.
void Scheduler::dropTargetIfEmpty(Target* entry)
{
    if (entry->dead) return;
    if (entry->updateNode && !entry->updateRemoved) return;
    for (const auto& timer : entry->timers) {
        if (!timer->removed) return;
    }
    entry->dead = true;
    m_byTarget.erase(entry->target);
    if (!m_updating) compact();
}

void Scheduler::update(float dt)
{
    // A callback that calls update() again gets no nested frame.
    if (m_updating) return;
    dt *= m_timeScale;
    m_updating = true;

    if (m_updatesDirty) {
        m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(),
                                       [](const Target* t) { return t->updateRemoved || !t->updateNode; }),
                        m_updates.end());
        std::stable_sort(m_updates.begin(), m_updates.end(), [](const Target* l, const Target* r) {
            return l->updatePriority != r->updatePriority ? l->updatePriority < r->updatePriority
                                                          : l->updateArrival < r->updateArrival;
        });
        m_updatesDirty = false;
    }
    // Nodes appended by callbacks lie beyond this count. Removed ones stay in the list, flagged,
    // so the indexes hold.
    const std::size_t updateCount = m_updates.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        Target* entry = m_updates[i];
        if (entry->dead || entry->paused || entry->updateRemoved || entry->updateFresh) continue;
        entry->updateNode->update(dt);
    }

    const std::size_t targetCount = m_targets.size();
    for (std::size_t t = 0; t < targetCount; ++t) {
        Target* entry = m_targets[t];
        // The size is read again each time because a callback may add timers to this target; those
        // are fresh and get skipped.
        for (std::size_t i = 0; i < entry->timers.size(); ++i) {
            // Checked for each timer, since the previous callback may have paused or emptied the
            // target.
            if (entry->dead || entry->paused) break;
            Timer* timer = entry->timers[i].get();
            if (timer->removed || timer->fresh) continue;
            timer->elapsed += dt;
            timer->sinceCall += dt;
            if (!timer->delayDone) {
                // The small tolerance keeps rounding in the summed frame times from delaying a
                // call by a whole frame.
                if (timer->elapsed + kActionTimeEpsilon < timer->delay) continue;
                timer->delayDone = true;
                timer->elapsed = 0.0;
            } else if (timer->interval > 0.0f) {
                if (timer->elapsed + kActionTimeEpsilon < timer->interval) continue;
                // Keep the cadence, but never fire twice in one frame after a long frame.
                timer->elapsed -= timer->interval;
                // With interval 0.1, an elapsed 0.12 leaves 0.02 for the next round, but 0.25
                // leaves 0.15, which is already due again, so it is zeroed. A call made slightly
                // early by the tolerance leaves a negative rest, zeroed as well.
                if (timer->elapsed + kActionTimeEpsilon >= timer->interval || timer->elapsed < 0.0) {
                    timer->elapsed = 0.0;
                }
            }
            float since = static_cast<float>(timer->sinceCall);
            timer->sinceCall = 0.0;
            // Counted before the test below: with repeat 2 the third call makes 3 > 2 and is the
            // last, and repeat 0 fires once.
            ++timer->timesCalled;
            // Mark a last call as removed before running it, so the callback may schedule the key again.
            bool last = timer->repeat != kRepeatForever && timer->timesCalled > timer->repeat;
            if (last) timer->removed = true;
            // Timers are only freed by compact(), after the loop, so the callback may unschedule its own.
            timer->fn(since);
            // Does nothing if the callback scheduled new work on this entry.
            if (last) dropTargetIfEmpty(entry);
        }
    }

    m_updating = false;
    // Only now do timers and updates added during this frame become eligible to run.
    for (Target* entry : m_targets) {
        entry->updateFresh = false;
        for (auto& timer : entry->timers) timer->fresh = false;
    }
    compact();
}

// Frees what was flagged. It must not run inside the loops of update(), which rely on stable
// indexes and on Timer pointers staying valid.
void Scheduler::compact()
{
    std::vector<Target*> dead;
    for (Target* entry : m_targets) {
        auto& timers = entry->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return t->removed; }),
                     timers.end());
        if (entry->updateRemoved) {
            entry->updateNode = nullptr;
            entry->updateRemoved = false;
        }
    }
    m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(),
                                   [](const Target* t) { return !t->updateNode || t->dead; }),
                    m_updates.end());
    // A partition, unlike a remove, leaves the dead pointers intact at the tail so they can be
    // collected, and keeps the live ones in arrival order.
    auto keep = std::stable_partition(m_targets.begin(), m_targets.end(), [](const Target* t) { return !t->dead; });
    dead.assign(keep, m_targets.end());
    m_targets.erase(keep, m_targets.end());
    for (Target* entry : dead) {
        Ref* target = entry->target;
        delete entry;
        // Released after the lists are consistent and the entry is gone, because this may destroy
        // the object and its destructor may call back into the scheduler.
        target->release();
    }
}

} // namespace engine
