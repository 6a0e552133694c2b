// String-keyed retaining dictionary in insertion order.
#include "engine/base/Dictionary.h"

#include "engine/base/Array.h"
#include "engine/base/String.h"

namespace engine {

// Stores entries in a vector, which gives the insertion order, and finds them through a hash map
// from key to vector position. Both must change together: each position in m_index has to name the
// entry with that key. One reference is held per entry and dropped only after both tables agree
// again, since a release may run code that comes back here.
Dictionary* Dictionary::create()
{
    Dictionary* dictionary = new Dictionary();
    dictionary->autorelease();
    return dictionary;
}

Dictionary::~Dictionary()
{
    removeAllObjects();
}

Ref* Dictionary::objectForKey(const std::string& key) const
{
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : m_entries[it->second].second;
}

void Dictionary::setObject(Ref* object, const std::string& key)
{
    if (!object) {
        removeObjectForKey(key);
        return;
    }
    // Retained before the old value is released, so that setting the same object again can't
    // destroy it in between.
    object->retain();
    auto it = m_index.find(key);
    if (it != m_index.end()) {
        Ref* old = m_entries[it->second].second;
        m_entries[it->second].second = object;
        old->release();
        return;
    }
    m_index.emplace(key, m_entries.size());
    m_entries.emplace_back(key, object);
}

void Dictionary::removeObjectForKey(const std::string& key)
{
    auto it = m_index.find(key);
    if (it == m_index.end()) return;
    std::size_t position = it->second;
    Ref* object = m_entries[position].second;
    m_index.erase(it);
    m_entries.erase(m_entries.begin() + static_cast<long>(position));
    // Entries behind the gap moved down by one: removing position 1 of 3 turns index 2 into 1. The
    // cost grows with the number of entries.
    for (auto& entry : m_index) {
        if (entry.second > position) --entry.second;
    }
    object->release();
}

void Dictionary::removeAllObjects()
{
    std::vector<Entry> entries;
    entries.swap(m_entries);
    m_index.clear();
    for (auto& entry : entries) {
        entry.second->release();
    }
}

Array* Dictionary::allKeys() const
{
    Array* keys = Array::create();
    for (const auto& entry : m_entries) {
        keys->addObject(String::create(entry.first));
    }
    return keys;
}

std::vector<std::string> Dictionary::keys() const
{
    std::vector<std::string> result;
    result.reserve(m_entries.size());
    for (const auto& entry : m_entries) {
        result.push_back(entry.first);
    }
    return result;
}

} // namespace engine
