#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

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

namespace {

// The lookup as the effects were tuned with: the widths walked from the first, each taken
// from x until it falls below 0 (in Number's precision: float as the game walks, double for
// the sums of a long graph, whose float roundings add up over thousands of steps).
template <typename Number>
float WalkedLookup(const std::vector<std::pair<float, float>>& points, float at) {
    Number x = at > 1.0f ? 1.0f : at;
    if (points.empty()) return 0.0f;
    if (points.size() == 1) return points[0].second;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Number width = static_cast<Number>(points[i + 1].first - points[i].first);
        x -= width;
        if (x < 0) {
            x += width;
            if (width == 0) return points[i].second;
            const float offset = static_cast<float>(x);
            return points[i].second + (offset / static_cast<float>(width)) * (points[i + 1].second - points[i].second);
        }
    }
    return points.back().second;
}

std::string GraphText(const std::vector<std::pair<float, float>>& points) {
    std::string text;
    for (const auto& [x, y] : points) text += std::to_string(x) + "," + std::to_string(y) + ";";
    return text;
}

}  // namespace

// A graph of thousands of points (a broken file) is looked up by a search, not a walk over
// every point a dozen times per particle and update; it lands where the walk would with exact
// sums. Graphs of up to eight pieces are walked, to the bit.
TEST(ParticleGraph, LongGraphsLandWhereTheWalkWould) {
    const struct {
        const char* what;
        std::vector<std::pair<float, float>> (*make)(int n);
    } shapes[] = {
        {"rising, uneven steps",
         [](int n) {
             std::vector<std::pair<float, float>> p;
             for (int i = 0; i < n; ++i) p.emplace_back(static_cast<float>(i * i) / static_cast<float>((n - 1) * (n - 1)),
                                                         static_cast<float>((i * 37) % 101));
             return p;
         }},
        {"all at one place",
         [](int n) { return std::vector<std::pair<float, float>>(static_cast<size_t>(n), {0.0f, 1.0f}); }},
        {"back and forth, as a repeated seed makes",
         [](int n) {
             std::vector<std::pair<float, float>> p;
             const std::pair<float, float> cycle[] = {{0.0f, 0.7f}, {0.0f, 210.0f}, {0.5f, 150.0f}, {1.0f, 0.0f}};
             for (int i = 0; i < n; ++i) p.push_back(cycle[i % 4]);
             return p;
         }},
        {"falling, then rising far", [](int n) {
             std::vector<std::pair<float, float>> p;
             for (int i = 0; i < n; ++i)
                 p.emplace_back(i < n / 2 ? -0.01f * static_cast<float>(i) : 0.02f * static_cast<float>(i - n), static_cast<float>(i));
             return p;
         }},
    };
    for (const auto& shape : shapes) {
        for (int n : {2, 5, 9, 10, 40, 3000}) {
            SCOPED_TRACE(::testing::Message() << shape.what << ", " << n << " points");
            const std::vector<std::pair<float, float>> points = shape.make(n);
            // The text holds six decimals: the reference reads the same numbers back.
            ValueGraph graph;
            graph.Parse(GraphText(points));
            std::vector<std::pair<float, float>> read;
            for (const ValueGraph::Point& p : graph.GetPoints()) read.emplace_back(p.x, p.y);
            ASSERT_EQ(read.size(), points.size());
            for (int k = -20; k <= 140; ++k) {
                const float x = static_cast<float>(k) / 100.0f;
                if (n - 1 <= static_cast<int>(GraphPieces::kWalkedWidths)) {
                    EXPECT_EQ(graph.Lookup(x), WalkedLookup<float>(read, x)) << "at " << x;
                } else {
                    const float walked = WalkedLookup<double>(read, x);
                    EXPECT_NEAR(graph.Lookup(x), walked, 1e-4f * (1.0f + std::fabs(walked))) << "at " << x;
                }
            }
        }
    }
    // A width that is not a number stops every walk that reaches it.
    ValueGraph lost;
    std::string text = "0,0;";
    for (int i = 1; i < 20; ++i) text += (i == 5 ? std::string("nan") : std::to_string(0.05f * i)) + "," + std::to_string(i) + ";";
    lost.Parse(text);
    EXPECT_NEAR(lost.Lookup(0.12f), 2.4f, 1e-4f);
    EXPECT_FLOAT_EQ(lost.Lookup(0.5f), 19.0f);
    EXPECT_FLOAT_EQ(lost.Lookup(std::nanf("")), 19.0f);

    // Colours alike.
    ColorGraph colours;
    std::string ramp;
    for (int i = 0; i <= 100; ++i) ramp += std::to_string(i / 100.0f) + "," + std::to_string(i * 2) + ";";
    colours.Parse(ramp);
    EXPECT_EQ(colours.Lookup(0.505f), 101u);
    EXPECT_EQ(colours.Lookup(2.0f), 200u);
    // Before the start: the first piece stretched back, 0 + trunc(2 * -100) kept to 8 bits.
    EXPECT_EQ(colours.Lookup(-1.0f), 56u);
}
