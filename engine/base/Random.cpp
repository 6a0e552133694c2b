// 48-bit LCG with the drand48 constants, so seeded sequences match the C library's lrand48.
#include "engine/base/Random.h"

namespace engine::random {

namespace {
constexpr std::uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr std::uint64_t kIncrement = 0xBULL;
constexpr std::uint64_t kMask = (1ULL << 48) - 1;
// The state of a generator that was never seeded.
constexpr std::uint64_t kUnseeded = 0x1234ABCD330EULL;

std::uint64_t g_state = kUnseeded;
} // namespace

void seed(std::uint32_t value)
{
    g_state = (static_cast<std::uint64_t>(value) << 16) | 0x330EULL;
}

long lrand48()
{
    g_state = (kMultiplier * g_state + kIncrement) & kMask;
    return static_cast<long>(g_state >> 17);
}

double uniform01()
{
    return static_cast<double>(lrand48()) * (1.0 / 2147483648.0);
}

int uniformInt(int bound)
{
    if (bound <= 0) return 0;
    int value = static_cast<int>(uniform01() * bound);
    return value < bound ? value : bound - 1;
}

void reset()
{
    g_state = kUnseeded;
}

} // namespace engine::random
