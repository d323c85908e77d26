#include <gtest/gtest.h>

#include "graphics/particles/ParticleGraph.h"

TEST(ParticleGraph, ValueLookups) {
    const struct {
        const char* text;
        float x;
        float expected;
    } cases[] = {
        {"0,0;1,100", 0.5f, 50.0f},
        {"0,0;1,100", 1.0f, 100.0f},
        {"0,0;1,100", 3.0f, 100.0f},   // clamped to 1
        {"0,0;2,100", 3.0f, 50.0f},    // clamped to 1, half way along a graph reaching to 2
        {"0,0;2,100", 1.5f, 50.0f},
        {"0,0;1,100", -0.5f, -50.0f},  // no lower clamp
        {"0,7", 0.0f, 7.0f},
        {"0,7", 5.0f, 7.0f},
        {"", 0.3f, 0.0f},
        {"0.5,10;1,20", 0.25f, 15.0f},  // the first point counts as lying at 0
        {"0,0;0.5,10;1,0", 0.75f, 5.0f},
        {"0,1 ; 1,3", 0.5f, 2.0f},
        {"0,1;junk;1;1,3", 0.5f, 2.0f},  // parts without two numbers are skipped
        {"0,5;0,9", -1.0f, 5.0f},        // a piece of width 0 divides nothing
    };
    for (const auto& c : cases) {
        ValueGraph g;
        g.Parse(c.text);
        EXPECT_FLOAT_EQ(g.Lookup(c.x), c.expected) << c.text << " at " << c.x;
    }
    ValueGraph g;
    g.Parse("0,1;1,2");
    g.Parse("");
    EXPECT_TRUE(g.IsEmpty());
}

TEST(ParticleGraph, ColourLookups) {
    const struct {
        const char* text;
        float x;
        uint32_t expected;
    } cases[] = {
        // Red 255 + trunc(-127.5), blue trunc(127.5); six hex digits leave alpha 0.
        {"0,0xFF0000;1,0x0000FF", 0.5f, 0x0080007Fu},
        {"0,0xFF0000;1,0x0000FF", 1.0f, 0x000000FFu},
        {"0,0xFF0000;1,0x0000FF", 7.0f, 0x000000FFu},
        {"0,0x80FFFFFF;1,0xFF000000", 0.5f, 0x80808080u},  // alpha comes from the earlier point
        {"0,16711680", 0.4f, 0x00FF0000u},                 // decimal
        {"", 0.4f, 0u},
        {"0,0xFF;nocomma;1,0x0", 0.5f, 0x80u},
    };
    for (const auto& c : cases) {
        ColorGraph g;
        g.Parse(c.text);
        EXPECT_EQ(g.Lookup(c.x), c.expected) << c.text << " at " << c.x;
    }
}
