// String-keyed map of engine objects in insertion order; the dictionary retains its values.
#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Array;

/// Maps std::string keys to Ref* values, iterating in insertion order; values are retained.
class Dictionary : public Ref {
public:
    using Entry = std::pair<std::string, Ref*>;
    using iterator = std::vector<Entry>::const_iterator;

    /// An empty dictionary, autoreleased.
    static Dictionary* create();
    ~Dictionary() override;

    std::size_t count() const { return m_entries.size(); }
    /// The value for the key (not retained for the caller), or null.
    Ref* objectForKey(const std::string& key) const;
    /// Retains the value; a key that exists keeps its place and gets the new value. Null removes the key.
    void setObject(Ref* object, const std::string& key);
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    /// The keys as String objects in insertion order, in a new autoreleased array.
    Array* allKeys() const;
    /// The keys in insertion order.
    std::vector<std::string> keys() const;

    iterator begin() const { return m_entries.begin(); }
    iterator end() const { return m_entries.end(); }

private:
    Dictionary() = default;
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;
};

} // namespace engine
