// The process-wide random generator. It behaves exactly as the classic C library linear
// congruential generator (state * 214013 + 2531011, result bits 16..30), starting from
// state 1 and never seeded from the clock, so every run repeats the same sequences.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

constexpr int kRandMax = 0x7FFF;

// Next value, 0 to 32767.
int Rand();
// Restarts the sequence from the given seed.
void SRand(uint32_t seed);
// a + (Rand() mod (b - a + 1)); draws exactly one value. Callers pass b >= a.
int32_t RandomInt(int32_t a, int32_t b);
// a + (Rand() mod 100000) / 100000 x (b - a): draws exactly one value, and its fraction
// never exceeds 0.32767 since Rand() stops at 32767.
float RandomFloat(float a, float b);
// One step of the same generator on a caller's own state: lets a table be filled from a
// known state without moving the shared sequence. Rand() is this step on the shared state.
int RandStep(uint32_t& state);

// Puts the list into a random order drawn from the shared generator: for each position
// from the second on, a swap with a position at or before it (one Rand() per position).
template <typename T>
void RandomShuffle(std::vector<T>& items) {
    for (size_t i = 1; i < items.size(); ++i) {
        const size_t j = static_cast<size_t>(Rand()) % (i + 1);
        std::swap(items[i], items[j]);
    }
}
