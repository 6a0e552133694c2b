// Named notifications.
#include "engine/director/NotificationCenter.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {
// Keeps a flat list of observers and calls those whose name matches a post. Removal sets a flag
// first; the entry is erased at once when no post is running, otherwise when the outermost post
// ends, which m_posting tracks. The centre is created on first use and again after reset().
std::unique_ptr<NotificationCenter> g_center;
}

NotificationCenter* NotificationCenter::getInstance()
{
    if (!g_center) g_center = std::make_unique<NotificationCenter>();
    return g_center.get();
}

void NotificationCenter::reset()
{
    g_center.reset();
}

void NotificationCenter::addObserver(Ref* target, Callback fn, const std::string& name)
{
    for (const Observer& o : m_observers) {
        // Flagged entries do not count as duplicates, so an observer removed during a post can
        // register again before that post ends.
        if (!o.removed && o.target == target && o.name == name) return;
    }
    m_observers.push_back({target, std::move(fn), name, false});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name)
{
    for (Observer& o : m_observers) {
        if (!o.removed && o.target == target && o.name == name) o.removed = true;
    }
    // Erasing during a post would shift the indexes its loop is using.
    if (m_posting == 0) {
        std::erase_if(m_observers, [](const Observer& o) { return o.removed; });
    }
}

int NotificationCenter::removeAllObservers(Ref* target)
{
    int n = 0;
    for (Observer& o : m_observers) {
        if (!o.removed && o.target == target) {
            o.removed = true;
            ++n;
        }
    }
    if (m_posting == 0) {
        std::erase_if(m_observers, [](const Observer& o) { return o.removed; });
    }
    return n;
}

void NotificationCenter::post(const std::string& name, Ref* object)
{
    ++m_posting;
    // Observers added by a callback land past this count and first hear the next post.
    const std::size_t count = m_observers.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_observers[i].removed || m_observers[i].name != name) continue;
        Callback fn = m_observers[i].fn; // the vector may grow while the observer runs
        fn(object);
    }
    if (--m_posting == 0) {
        std::erase_if(m_observers, [](const Observer& o) { return o.removed; });
    }
}

std::size_t NotificationCenter::observerCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_observers.begin(), m_observers.end(), [](const Observer& o) { return !o.removed; }));
}

} // namespace engine
