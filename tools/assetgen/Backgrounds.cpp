// Full-screen backgrounds: the board's table ("textures/board/mainback"), a deep green
// cloth under a soft light with an ivory frame and gold corner ornaments.
#include "AssetGen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using namespace assetgen;

// The cloth: a radial light over deep green with a fine fixed-seed weave.
void DrawCloth(Canvas& c) {
    const Rgba centre{30, 104, 78, 255}, edge{8, 38, 32, 255};
    const float cx = kCanvasW * 0.5f, cy = kCanvasH * 0.46f;
    // Distance from the light's centre to a top corner, about 766 pixels. The centre sits above
    // the middle, so the bottom corners lie about 796 away and d reaches 1.04 there, which is why
    // it is capped at 1 before the mix.
    const float reach = std::sqrt(cx * cx + cy * cy);
    uint32_t seed = 0x6d2b79f5u;
    for (int y = 0; y < kCanvasH; ++y) {
        for (int x = 0; x < kCanvasW; ++x) {
            const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / reach;
            Rgba p = Mix(centre, edge, std::pow(std::min(d, 1.0f), 1.4f));
            // One step per pixel in row order, so changing the loop order changes the grain. The
            // top three bits are used because the low bits of such a generator repeat quickly.
            seed = seed * 1664525u + 1013904223u;
            const int grain = static_cast<int>(seed >> 29) - 3;  // -3..4
            const int weave = ((x + y) % 4 == 0) ? 2 : 0;
            p.r = static_cast<uint8_t>(std::clamp(p.r + grain + weave, 0, 255));
            p.g = static_cast<uint8_t>(std::clamp(p.g + grain + weave, 0, 255));
            // Blue takes the grain but not the weave, so the diagonal threads lean slightly to
            // yellow.
            p.b = static_cast<uint8_t>(std::clamp(p.b + grain, 0, 255));
            c.Set(x, y, p);
        }
    }
}

// An ivory band between two gold lines, inset from the edges, with ornamented corners.
void DrawFrame(Canvas& c) {
    const int inset = 14, band = 8;
    const Rgba shadow{0, 0, 0, 110};
    // Drawn first, so the ivory bar covers rows 17 to 21 of it and only its lower edge shows.
    c.FillRect(inset + 3, inset + 3, kCanvasW - 2 * inset, band, shadow);
    c.FillRect(inset, inset, kCanvasW - 2 * inset, band, kIvory);
    c.FillRect(inset, kCanvasH - inset - band, kCanvasW - 2 * inset, band, kIvory);
    c.FillRect(inset, inset, band, kCanvasH - 2 * inset, kIvory);
    c.FillRect(kCanvasW - inset - band, inset, band, kCanvasH - 2 * inset, kIvory);
    // The lines start at 11 and 24, each 2 pixels thick, around the ivory at 14 to 21.
    for (int line : {inset - 3, inset + band + 2}) {
        const int w = kCanvasW - 2 * line, h = kCanvasH - 2 * line;
        c.FillRect(line, line, w, 2, kGoldRim);
        c.FillRect(line, line + h - 2, w, 2, kGoldRim);
        c.FillRect(line, line, 2, h, kGoldRim);
        c.FillRect(line + w - 2, line, 2, h, kGoldRim);
    }
    const float corners[4][2] = {{0, 0}, {kCanvasW, 0}, {0, kCanvasH}, {kCanvasW, kCanvasH}};
    for (const auto& corner : corners) {
        // The middle of the band, 18 pixels in from either side: x is 18 or 1342.
        const float x = corner[0] == 0 ? inset + band * 0.5f : kCanvasW - inset - band * 0.5f;
        const float y = corner[1] == 0 ? inset + band * 0.5f : kCanvasH - inset - band * 0.5f;
        c.FillCircle(x, y, 22.0f, kGoldRim);
        c.FillCircle(x, y, 18.0f, kGold);
        c.RingCircle(x, y, 11.0f, 2.0f, kIvory);
        c.FillPolygon({x, y - 7, x + 7, y, x, y + 7, x - 7, y}, kGoldRim);
    }
}

void GenerateBackgrounds(const std::string& assets) {
    Canvas board(kCanvasW, kCanvasH);
    // The cloth sets every pixel outright, so it must come before the frame.
    DrawCloth(board);
    DrawFrame(board);
    assetgen::MakeDirs(assets + "/textures/board");
    board.SaveJpg(assets + "/textures/board/mainback.jpg", 92);
}

}  // namespace

assetgen::Registrar reg("backgrounds", &GenerateBackgrounds);
