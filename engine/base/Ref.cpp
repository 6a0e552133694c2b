// Intrusive reference counting.
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain()
{
    ++m_referenceCount;
}

void Ref::release()
{
    if (m_referenceCount == 0) {
        // Over-release is a bug in the caller; refusing it beats a double free.
        logWarning("Ref: release of an object that has no reference left (%p)", static_cast<void*>(this));
        return;
    }
    if (--m_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease()
{
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

} // namespace engine
