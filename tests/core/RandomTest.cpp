/*
 * Pins exact values and ranges of the generator. Each test seeds with SRand first, because Rand,
 * RandomInt and RandomFloat advance one shared state, so the expected numbers hold for one order
 * of calls.
 */
#include <gtest/gtest.h>

#include "core/Random.h"

TEST(Random, MatchesTheClassicGeneratorFromStateOne) {
    SRand(1);
    // The first values of the classic generator from its initial state.
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int v : expected) EXPECT_EQ(Rand(), v);
}

TEST(Random, ReseedingRepeatsTheSequence) {
    SRand(548485);
    int first[5];
    for (int& v : first) v = Rand();
    SRand(548485);
    for (int v : first) EXPECT_EQ(Rand(), v);
}

TEST(Random, RandomIntStaysInRangeAndDrawsOnce) {
    SRand(7);
    for (int i = 0; i < 1000; ++i) {
        int v = RandomInt(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
    }
    SRand(7);
    int r = Rand();
    SRand(7);
    // Both ends belong to the range: 10 to 19 is ten values, so the draw is taken modulo 10, and a
    // draw of 41 would give 11.
    EXPECT_EQ(RandomInt(10, 19), 10 + r % 10);
    EXPECT_EQ(RandomInt(5, 5), 5);
}

TEST(Random, StepOnOwnStateRepeatsTheSequenceWithoutMovingTheSharedOne) {
    SRand(1);
    const int shared = Rand();
    SRand(1);
    uint32_t state = 1;
    EXPECT_EQ(RandStep(state), shared);
    EXPECT_EQ(RandStep(state), 18467);
    EXPECT_EQ(Rand(), shared);  // the shared generator did not move
}

TEST(Random, RandomFloatTakesItsFractionFromOneDraw) {
    // From state 1 the draws are 41 and 18467: fractions 0.00041 and 0.18467.
    SRand(1);
    EXPECT_FLOAT_EQ(RandomFloat(-2.0f, 2.0f), -2.0f + 0.00041f * 4.0f);
    EXPECT_FLOAT_EQ(RandomFloat(10.0f, 20.0f), 10.0f + 1.8467f);
    // The third value from state 1: the two floats used one draw each.
    EXPECT_EQ(Rand(), 6334);
}
