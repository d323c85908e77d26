// The mouse cursors of the demo asset set: an ivory arrow with a deep-green rim for the
// resting pointer, a gold arrow over things that react, a pulsing gold spark (a strip of
// four 32 x 32 frames) over buttons, a move cross for dragging and an I-beam for text.
#include "AssetGen.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace {

using namespace assetgen;

constexpr int kSize = 32;
const Rgba kRim{18, 52, 40, 255};
const Rgba kShadow{0, 0, 0, 80};

// The pointer outline with its tip at (2, 2), the hotspot of every arrow cursor.
const std::vector<float> kArrow = {2, 2, 2, 24, 7.5f, 19, 11.5f, 28, 15, 26.5f, 11, 18, 18, 18};

std::vector<float> Shifted(const std::vector<float>& xy, float dx, float dy) {
    std::vector<float> out = xy;
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
        out[i] += dx;
        out[i + 1] += dy;
    }
    return out;
}

void Outline(Canvas& c, const std::vector<float>& xy, float thickness, Rgba colour) {
    size_t n = xy.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        c.Line(xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1], thickness, colour);
    }
}

// Each segment twice: a wider deep-green rim, then the colour on top.
void RimmedStrokes(Canvas& c, std::initializer_list<std::array<float, 4>> segments, float width, Rgba colour) {
    for (const auto& s : segments) c.Line(s[0], s[1], s[2], s[3], width + 2.4f, kRim);
    for (const auto& s : segments) c.Line(s[0], s[1], s[2], s[3], width, colour);
}

void DrawArrow(Canvas& c, int x0, Rgba fill) {
    std::vector<float> arrow = Shifted(kArrow, static_cast<float>(x0), 0);
    c.FillPolygon(Shifted(arrow, 1.5f, 1.5f), kShadow);
    c.FillPolygon(arrow, fill);
    Outline(c, arrow, 1.4f, kRim);
}

void GenerateCursors(const std::string& assets) {
    const std::string dir = assets + "/cursors/";

    Canvas arrow(kSize, kSize);
    DrawArrow(arrow, 0, kIvory);
    arrow.SavePng(dir + "arrow.png");

    Canvas hand(kSize, kSize);
    DrawArrow(hand, 0, kGold);
    hand.SavePng(dir + "hand.png");

    // Four frames in one row: the spark beside the tip grows and fades, then starts again.
    Canvas spot(kSize * 4, kSize);
    for (int frame = 0; frame < 4; ++frame) {
        int x0 = frame * kSize;
        float grow = frame / 3.0f;
        Rgba ring = kGold;
        ring.a = static_cast<uint8_t>(std::lround(230 - 150 * grow));
        spot.RingCircle(x0 + 22.0f, 10.0f, 4.0f + 4.5f * grow, 1.6f, ring);
        spot.FillCircle(x0 + 22.0f, 10.0f, 2.2f, kGold);
        DrawArrow(spot, x0, kIvory);
    }
    spot.SavePng(dir + "handspot.png");

    // A move cross centred on (16, 16): rimmed heads first, the gold over them.
    Canvas drag(kSize, kSize);
    const std::vector<std::vector<float>> heads = {
        {16, 1, 11, 7, 21, 7}, {16, 31, 11, 25, 21, 25}, {1, 16, 7, 11, 7, 21}, {31, 16, 25, 11, 25, 21}};
    for (const auto& head : heads) {
        Outline(drag, head, 2.0f, kRim);
        drag.FillPolygon(head, kRim);
    }
    RimmedStrokes(drag, {{16, 4, 16, 28}, {4, 16, 28, 16}}, 2.6f, kGold);
    for (const auto& head : heads) drag.FillPolygon(head, kGold);
    drag.SavePng(dir + "drag.png");

    // An I-beam centred on (16, 16).
    Canvas text(kSize, kSize);
    RimmedStrokes(text, {{16, 6, 16, 26}, {11, 5, 21, 5}, {11, 27, 21, 27}}, 1.8f, kIvory);
    text.SavePng(dir + "text.png");
}

assetgen::Registrar reg("cursors", &GenerateCursors);

}  // namespace
