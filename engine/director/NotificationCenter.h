// Named notifications posted to observers, on the main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Ref;

/// Delivers post(name, object) to every observer of the name, in registration order.
/// Observers are not retained; an observer removes itself before it goes away.
class NotificationCenter {
public:
    using Callback = std::function<void(Ref*)>;

    /// The process-wide centre.
    static NotificationCenter* getInstance();
    /// Drops the centre and every observer (tests).
    static void reset();

    /// Registers fn for the name on behalf of target; the same target and name twice is ignored.
    void addObserver(Ref* target, Callback fn, const std::string& name);
    void removeObserver(Ref* target, const std::string& name);
    /// Returns how many registrations were removed.
    int removeAllObservers(Ref* target);
    /// Calls every observer of the name with the object; observers removed meanwhile are skipped.
    void post(const std::string& name, Ref* object = nullptr);
    void postNotification(const std::string& name, Ref* object = nullptr) { post(name, object); }
    std::size_t observerCount() const;

private:
    struct Observer {
        Ref* target;
        Callback fn;
        std::string name;
        bool removed;
    };
    std::vector<Observer> m_observers;
    int m_posting = 0;
};

} // namespace engine
