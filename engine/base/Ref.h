// Intrusive reference counting shared by every engine object.
#pragma once

namespace engine {

/// Base of every reference-counted engine object; starts with one reference owned by its creator.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    /// Adds one reference.
    void retain();
    /// Drops one reference; the object deletes itself when none is left.
    void release();
    /// Hands one reference to the current autorelease pool, which drops it at the end of the frame.
    Ref* autorelease();
    unsigned getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;

private:
    unsigned m_referenceCount = 1;
};

} // namespace engine
