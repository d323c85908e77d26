/*
 * Advances a 32-bit state that wraps on overflow; the shared draws take from one state, so their
 * order matters.
 */
#include "core/Random.h"

static uint32_t gRandState = 1;

int RandStep(uint32_t& state) {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

int Rand() { return RandStep(gRandState); }

void SRand(uint32_t seed) { gRandState = seed; }

int32_t RandomInt(int32_t a, int32_t b) {
    // Taken in 64 bits, since the full int32 range overflows 32; with a span above 32768, b is
    // never reached.
    int64_t span = static_cast<int64_t>(b) - a + 1;
    int r = Rand();
    if (span <= 0) return a;  // a reversed range is a caller error; keep it harmless
    return static_cast<int32_t>(a + r % span);
}

float RandomFloat(float a, float b) {
    const float fraction = static_cast<float>(Rand() % 100000) / 100000.0f;
    return a + fraction * (b - a);
}
