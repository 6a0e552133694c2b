// Process-wide 48-bit linear congruential generator with drand48 arithmetic.
#pragma once

#include <cstdint>

namespace engine::random {

/// Seeds like srand48: high 32 bits of the state = seed, low 16 bits = 0x330E.
void seed(std::uint32_t value);
/// Next value in [0, 2^31), as lrand48 gives it.
long lrand48();
/// Next value in [0, 1): lrand48() * 2^-31.
double uniform01();
/// Integer in [0, bound) from uniform01(); 0 when bound <= 0.
int uniformInt(int bound);
/// Puts the state back to the one of a process that never seeded (as srand48 was never called).
void reset();

} // namespace engine::random
