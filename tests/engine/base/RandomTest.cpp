// The engine's generator must reproduce the C library's srand48/lrand48 sequence exactly.
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Draws from the engine's generator and from libc side by side after giving both the same seed, so
// the two must be seeded together and drawn in step; one extra draw on either side would shift the
// rest.
TEST(Random, MatchesLibcLrand48ForSeveralSeeds)
{
    const std::uint32_t seeds[] = {0u, 1u, 42u, 0x1234ABCDu, 0xFFFFFFFFu, 1700000000u};
    for (std::uint32_t seed : seeds) {
        engine::random::seed(seed);
        ::srand48(static_cast<long>(seed));
        for (int i = 0; i < 1000; ++i) {
            long expected = ::lrand48();
            ASSERT_EQ(engine::random::lrand48(), expected) << "seed " << seed << " draw " << i;
        }
    }
}

TEST(Random, UniformMatchesLrand48ScaledAndStaysBelowOne)
{
    engine::random::seed(7);
    ::srand48(7);
    for (int i = 0; i < 1000; ++i) {
        double u = engine::random::uniform01();
        // The divisor is 2^31, one more than the largest lrand48 result, which keeps the quotient
        // below 1.
        EXPECT_DOUBLE_EQ(u, static_cast<double>(::lrand48()) / 2147483648.0) << "draw " << i;
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
}

TEST(Random, ResetGivesTheUnseededSequence)
{
    engine::random::seed(99);
    // Moves the state on, so reset has both a seed and a draw to undo.
    engine::random::lrand48();
    engine::random::reset();
    // An unseeded drand48 state is the one srand48(0x1234ABCD) sets.
    ::srand48(0x1234ABCD);
    EXPECT_EQ(engine::random::lrand48(), ::lrand48());
}

} // namespace
