// Hands the back and menu keys to every registered delegate.
#pragma once

#include <vector>

namespace engine {

class KeypadDelegate;

/// Keypad-enabled layers of the running scene register here while they are on stage.
/// Changes made during a dispatch take effect after it; a removed delegate is not called again.
class KeypadDispatcher {
public:
    KeypadDispatcher() = default;
    ~KeypadDispatcher();
    KeypadDispatcher(const KeypadDispatcher&) = delete;
    KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

    /// Retains the delegate when it is an engine object, until removed. Adding twice is ignored.
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const KeypadDelegate* delegate) const;

    /// Calls keyBackClicked() on every delegate in registration order, except those of a scene waiting below
    /// the running one.
    void dispatchBackClicked();
    void dispatchMenuClicked();

private:
    struct Entry {
        KeypadDelegate* delegate;
        bool removed;
    };
    template <typename Fn>
    void dispatch(Fn fn);
    void compact();

    std::vector<Entry> m_entries;
    int m_dispatching = 0;
};

} // namespace engine
