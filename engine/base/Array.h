// Ordered list of engine objects; the array retains what it holds.
#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

/// A growable array of Ref*; every element is retained while it is in the array.
class Array : public Ref {
public:
    using iterator = std::vector<Ref*>::const_iterator;

    /// An empty array, autoreleased.
    static Array* create();
    /// An array holding the given objects (null entries are skipped), autoreleased.
    static Array* createWithObjects(std::initializer_list<Ref*> objects);
    ~Array() override;

    std::size_t count() const { return m_items.size(); }
    /// The element at the index (not retained for the caller); null when out of range.
    Ref* objectAtIndex(std::size_t index) const;
    Ref* lastObject() const { return m_items.empty() ? nullptr : m_items.back(); }
    /// Retains the object; null is ignored.
    void addObject(Ref* object);
    void insertObject(Ref* object, std::size_t index);
    /// Removes the first occurrence of the object and releases it.
    void removeObject(Ref* object);
    void removeObjectAtIndex(std::size_t index);
    void removeLastObject();
    void removeAllObjects();
    void exchangeObjectAtIndex(std::size_t first, std::size_t second);
    bool containsObject(const Ref* object) const;
    /// Index of the first occurrence, or -1.
    long indexOfObject(const Ref* object) const;

    iterator begin() const { return m_items.begin(); }
    iterator end() const { return m_items.end(); }

private:
    Array() = default;
    std::vector<Ref*> m_items;
};

} // namespace engine
