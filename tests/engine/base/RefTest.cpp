// Reference counting, RefPtr ownership and the autorelease pool.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

namespace {

// Counts destructions through a pointer to the test's counter, which lets the tests tell when an
// object is freed without touching it afterwards. They combine retain, RefPtr and the autorelease
// pool, then compare that counter with the reference count.
class Probe : public engine::Ref {
public:
    explicit Probe(int* destroyed) : m_destroyed(destroyed) {}
    ~Probe() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

// Both probes start at 1, and autorelease hands that reference to the pool. The retain makes kept
// 2, so the drain leaves it 1 and frees the other.
TEST(Ref, PoolDropsOneReferencePerAutoreleaseWhenDrained)
{
    int destroyed = 0;
    auto* kept = new Probe(&destroyed);
    kept->autorelease();
    kept->retain();
    auto* dropped = new Probe(&destroyed);
    dropped->autorelease();

    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(destroyed, 2);
}

// The count goes 1, 2 with a, 1 after release, 2 with b, and 1 when b is cleared. The move passes
// a's reference on without changing it.
TEST(Ref, RefPtrRetainsAndReleasesOnReassignAndSelfAssign)
{
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    {
        engine::RefPtr<Probe> a(probe);
        probe->release(); // only the RefPtr holds it now
        EXPECT_EQ(probe->getReferenceCount(), 1u);
        engine::RefPtr<Probe> b = a;
        EXPECT_EQ(probe->getReferenceCount(), 2u);
        a = a; // self-assignment must not free it
        a.reset(a.get());
        EXPECT_EQ(probe->getReferenceCount(), 2u);
        b = nullptr;
        EXPECT_EQ(destroyed, 0);
        engine::RefPtr<Probe> moved = std::move(a);
        EXPECT_EQ(probe->getReferenceCount(), 1u);
    }
    EXPECT_EQ(destroyed, 1);
}

// A destructor that autoreleases more objects while the pool drains must not leave them behind.
TEST(Ref, PoolDrainsObjectsAutoreleasedDuringTheDrain)
{
    int destroyed = 0;
    // Chain and the Probe it makes add to the same counter, so 2 means both died in one drain.
    struct Chain : engine::Ref {
        int* count;
        explicit Chain(int* c) : count(c) {}
        ~Chain() override
        {
            ++*count;
            (new Probe(count))->autorelease();
        }
    };
    (new Chain(&destroyed))->autorelease();
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(engine::AutoreleasePool::getInstance().count(), 0u);
}

} // namespace
