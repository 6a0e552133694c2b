// Retaining array of engine objects.
#include "engine/base/Array.h"

#include <algorithm>
#include <utility>

namespace engine {

// Keeps object pointers in order and holds one reference per slot: adding or inserting retains,
// removal releases, and an object added twice is held twice. Removal takes the pointer out of the
// vector before the release, because that may run a destructor that reaches this array. Lookups
// don't retain what they return, so a caller that needs an object after its removal must retain
// it.
Array* Array::create()
{
    Array* array = new Array();
    array->autorelease();
    return array;
}

Array* Array::createWithObjects(std::initializer_list<Ref*> objects)
{
    Array* array = create();
    for (Ref* object : objects) {
        array->addObject(object);
    }
    return array;
}

Array::~Array()
{
    removeAllObjects();
}

Ref* Array::objectAtIndex(std::size_t index) const
{
    return index < m_items.size() ? m_items[index] : nullptr;
}

void Array::addObject(Ref* object)
{
    if (!object) return;
    object->retain();
    m_items.push_back(object);
}

void Array::insertObject(Ref* object, std::size_t index)
{
    if (!object) return;
    object->retain();
    // An index past the end appends: with 3 items, index 10 becomes 3.
    m_items.insert(m_items.begin() + static_cast<long>(std::min(index, m_items.size())), object);
}

void Array::removeObject(Ref* object)
{
    auto it = std::find(m_items.begin(), m_items.end(), object);
    // An object that isn't found must not be released, as the array holds no reference to it.
    if (it != m_items.end()) {
        m_items.erase(it);
        object->release();
    }
}

void Array::removeObjectAtIndex(std::size_t index)
{
    if (index >= m_items.size()) return;
    Ref* object = m_items[index];
    m_items.erase(m_items.begin() + static_cast<long>(index));
    object->release();
}

void Array::removeLastObject()
{
    // On an empty array size() - 1 would wrap to the largest size_t.
    if (!m_items.empty()) removeObjectAtIndex(m_items.size() - 1);
}

void Array::removeAllObjects()
{
    // Releasing may run destructors that touch this array: detach the items first.
    std::vector<Ref*> items;
    items.swap(m_items);
    for (Ref* object : items) {
        object->release();
    }
}

void Array::exchangeObjectAtIndex(std::size_t first, std::size_t second)
{
    if (first < m_items.size() && second < m_items.size()) {
        std::swap(m_items[first], m_items[second]);
    }
}

bool Array::containsObject(const Ref* object) const
{
    return indexOfObject(object) >= 0;
}

long Array::indexOfObject(const Ref* object) const
{
    auto it = std::find(m_items.begin(), m_items.end(), object);
    return it == m_items.end() ? -1 : static_cast<long>(it - m_items.begin());
}

} // namespace engine
