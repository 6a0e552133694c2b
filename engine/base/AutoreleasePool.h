// The pool that owns the references handed over by autorelease(); the director drains it once per frame.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

/// Holds one reference per autorelease() call until clear() drops them.
class AutoreleasePool {
public:
    /// The process-wide pool.
    static AutoreleasePool& getInstance();

    /// Takes over one reference of the object.
    void addObject(Ref* object);
    /// Drops every held reference, including those added while draining.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t count() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

} // namespace engine
