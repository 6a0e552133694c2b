// Owning smart pointer over the intrusive count: retains what it holds, releases it when reset.
#pragma once

#include <cstddef>
#include <utility>

namespace engine {

/// Retains the object it points to and releases it when it lets go.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    /// Retains the given object (which may be an autoreleased one from create()).
    RefPtr(T* object) : m_object(object) { if (m_object) m_object->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { if (m_object) m_object->release(); }

    RefPtr& operator=(const RefPtr& other) { reset(other.m_object); return *this; }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(m_object, std::exchange(other.m_object, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* object) { reset(object); return *this; }

    /// Retains the new object before releasing the old one, so self-assignment is safe.
    void reset(T* object = nullptr)
    {
        if (object) object->retain();
        T* old = std::exchange(m_object, object);
        if (old) old->release();
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    operator T*() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

} // namespace engine
