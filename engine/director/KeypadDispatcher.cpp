// Back and menu key dispatch; list changes during a dispatch are applied after it.
#include "engine/director/KeypadDispatcher.h"

#include "engine/director/Director.h"
#include "engine/scene/Node.h"

#include "engine/base/Ref.h"
#include "engine/director/KeypadDelegate.h"

#include <algorithm>

namespace engine {

KeypadDispatcher::~KeypadDispatcher()
{
    m_dispatching = 0;
    removeAllDelegates();
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate)
{
    if (!delegate || isRegistered(delegate)) return;
    if (Ref* ref = dynamic_cast<Ref*>(delegate)) ref->retain();
    // Appending during a dispatch is safe: the dispatch only walks the entries it started with.
    m_entries.push_back({delegate, false});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate)
{
    for (Entry& entry : m_entries) {
        if (entry.delegate == delegate && !entry.removed) {
            entry.removed = true;
            if (m_dispatching == 0) compact();
            return;
        }
    }
}

void KeypadDispatcher::removeAllDelegates()
{
    for (Entry& entry : m_entries) entry.removed = true;
    if (m_dispatching == 0) compact();
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.delegate == delegate && !e.removed; });
}

void KeypadDispatcher::compact()
{
    std::vector<Ref*> toRelease;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->removed) {
            if (Ref* ref = dynamic_cast<Ref*>(it->delegate)) toRelease.push_back(ref);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    for (Ref* ref : toRelease) ref->release();
}

template <typename Fn>
void KeypadDispatcher::dispatch(Fn fn)
{
    ++m_dispatching;
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_entries[i].removed) continue;
        // The keys belong to the scene on top, not to one waiting below it (a paused level under the armory).
        if (Director::getInstance()->isInWaitingScene(dynamic_cast<const Node*>(m_entries[i].delegate))) continue;
        fn(m_entries[i].delegate);
    }
    if (--m_dispatching == 0) compact();
}

void KeypadDispatcher::dispatchBackClicked()
{
    dispatch([](KeypadDelegate* d) { d->keyBackClicked(); });
}

void KeypadDispatcher::dispatchMenuClicked()
{
    dispatch([](KeypadDelegate* d) { d->keyMenuClicked(); });
}

} // namespace engine
