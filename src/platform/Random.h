#pragma once

// The game's random numbers: results 0 … 32767 from a generator whose state
// belongs to the calling thread, seeded with 1 until a thread seeds it. The
// arithmetic is fixed (state × 214013 + 2531011, result bits 16 … 30) so a
// seed always gives the same boards. No code of the game calls std::rand.

namespace platform {

constexpr int RandMax = 32767;

// The next number of this thread's sequence, 0 … RandMax.
int rand();
// Restarts this thread's sequence.
void srand(unsigned int seed);

} // namespace platform
