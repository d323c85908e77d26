// The scene rooms' pictures: the main menu's night lake with its drifting lanterns and
// clouds, the map's ornamented frame with a crane and clouds that cross it, and the pieces
// of the fixture room the room tests use (a chest that opens a close-up, a key and a lock).
#include "AssetGen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace assetgen;

assetgen::Lcg gRandom{0x2545f491u};
float Rand01() { return gRandom.Next(); }

// A ridge line of hills across the width, filled down to the bottom edge.
void DrawRidge(Canvas& c, float baseY, float amplitude, float phase, Rgba top, Rgba bottom) {
    std::vector<float> ridge(static_cast<size_t>(kCanvasW));
    for (int x = 0; x < kCanvasW; ++x) {
        const float t = static_cast<float>(x) / kCanvasW;
        ridge[static_cast<size_t>(x)] = baseY - amplitude * (0.55f * std::sin(t * 7.1f + phase) +
                                                             0.30f * std::sin(t * 13.3f + phase * 2.0f) +
                                                             0.15f * std::sin(t * 29.0f + phase * 3.0f));
    }
    for (int x = 0; x < kCanvasW; ++x) {
        const float r = ridge[static_cast<size_t>(x)];
        for (int y = std::max(0, static_cast<int>(r)); y < kCanvasH; ++y) {
            const float cover = std::clamp(static_cast<float>(y) + 1.0f - r, 0.0f, 1.0f);
            const float t = std::clamp((y - r) / 160.0f, 0.0f, 1.0f);
            c.Blend(x, y, Mix(top, bottom, t), cover);
        }
    }
}

// A tiered pagoda silhouette standing on (cx, baseY).
void DrawPagoda(Canvas& c, float cx, float baseY, Rgba colour, Rgba windowLight) {
    float y = baseY;
    float width = 150.0f;
    for (int tier = 0; tier < 4; ++tier) {
        const float bodyH = 38.0f - tier * 4.0f;
        const float bodyW = width * 0.62f;
        c.FillRect(static_cast<int>(cx - bodyW / 2), static_cast<int>(y - bodyH), static_cast<int>(bodyW),
                   static_cast<int>(bodyH), colour);
        // Two lit windows on every tier.
        for (int w = -1; w <= 1; w += 2)
            c.FillRoundRect(cx + w * bodyW * 0.22f - 5, y - bodyH * 0.75f, 10, bodyH * 0.5f, 3, windowLight);
        y -= bodyH;
        // The curved roof: wide at the eaves with upturned tips.
        const float roofH = 16.0f;
        c.FillPolygon({cx - width / 2 - 12, y - roofH * 0.9f, cx - width / 2, y, cx + width / 2, y,
                       cx + width / 2 + 12, y - roofH * 0.9f, cx + width * 0.28f, y - roofH,
                       cx - width * 0.28f, y - roofH},
                      colour);
        y -= roofH;
        width *= 0.8f;
    }
    c.Line(cx, y, cx, y - 34, 3.0f, colour);
    c.FillCircle(cx, y - 36, 4.0f, colour);
}

// A soft cloud of overlapping puffs on a transparent canvas. Every puff stays inside the
// canvas, so the cloud fades out before any edge and never shows a straight cut.
Canvas MakeCloud(int w, int h, Rgba colour) {
    Canvas cloud(w, h);
    // centre x, centre y (fractions of the canvas) and horizontal radius (fraction of the width)
    const float puffs[][3] = {{0.22f, 0.60f, 0.17f}, {0.40f, 0.48f, 0.21f}, {0.60f, 0.50f, 0.21f},
                              {0.78f, 0.60f, 0.17f}, {0.50f, 0.62f, 0.25f}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float density = 0.0f;
            for (const auto& p : puffs) {
                const float ry = std::min(p[1], 1.0f - p[1]) * h * 0.96f;
                const float dx = (x - p[0] * w) / (p[2] * w), dy = (y - p[1] * h) / ry;
                density = std::max(density, 1.0f - std::sqrt(dx * dx + dy * dy));
            }
            if (density <= 0.0f) continue;
            Rgba c = colour;
            c.a = static_cast<uint8_t>(colour.a * std::min(1.0f, density * 1.8f));
            cloud.Set(x, y, c);
        }
    }
    return cloud;
}

void DrawMainMenuBack(const std::string& dir) {
    Canvas c(kCanvasW, kCanvasH);
    c.VerticalGradient(0, 0, kCanvasW, kCanvasH, Rgba{10, 16, 44, 255}, Rgba{34, 58, 96, 255});
    // The moon's glow, then stars where the glow is faint.
    const float moonX = 1110.0f, moonY = 140.0f;
    c.RadialGradient(moonX, moonY, 330.0f, Rgba{120, 140, 180, 120}, Rgba{0, 0, 0, 0});
    for (int i = 0; i < 260; ++i) {
        const float x = Rand01() * kCanvasW, y = Rand01() * 420.0f;
        const float glow = std::hypot(x - moonX, y - moonY);
        if (glow < 120.0f) continue;
        const float size = 0.6f + Rand01() * 1.3f;
        c.FillCircle(x, y, size, Rgba{255, 250, 230, static_cast<uint8_t>(120 + Rand01() * 135)});
    }
    c.FillCircle(moonX, moonY, 50.0f, Rgba{255, 246, 218, 255});
    // Soft grey seas on the moon's face.
    c.FillCircle(moonX - 16, moonY - 10, 13.0f, Rgba{226, 214, 184, 150});
    c.FillCircle(moonX + 14, moonY + 14, 9.0f, Rgba{226, 214, 184, 130});
    c.FillCircle(moonX + 6, moonY - 22, 6.0f, Rgba{226, 214, 184, 110});
    // Mountains far to near, then the lake.
    DrawRidge(c, 430.0f, 70.0f, 0.4f, Rgba{40, 58, 96, 255}, Rgba{30, 46, 80, 255});
    DrawRidge(c, 500.0f, 55.0f, 2.1f, Rgba{24, 38, 66, 255}, Rgba{18, 30, 54, 255});
    const int lakeTop = 560;
    c.VerticalGradient(0, lakeTop, kCanvasW, kCanvasH - lakeTop, Rgba{28, 50, 86, 255}, Rgba{8, 16, 34, 255});
    // The moon's path on the water: short bright strokes that thin out downwards.
    for (int row = 0; row < 40; ++row) {
        const float y = lakeTop + 6.0f + row * 5.0f;
        const float half = 70.0f - row * 1.2f + Rand01() * 20.0f;
        const uint8_t a = static_cast<uint8_t>(std::max(20.0f, 170.0f - row * 4.0f));
        c.Line(moonX - half, y, moonX + half, y, 1.6f, Rgba{250, 236, 190, a});
    }
    // The near shore with the pagoda on the left and a lit window row.
    DrawRidge(c, 712.0f, 14.0f, 5.0f, Rgba{10, 18, 30, 255}, Rgba{6, 10, 20, 255});
    // The pagoda stands on a rocky point reaching into the lake.
    c.FillPolygon({0, 560, 120, 572, 260, 612, 330, 650, 360, 700, 0, 700}, Rgba{10, 18, 30, 255});
    DrawPagoda(c, 170.0f, 600.0f, Rgba{10, 16, 28, 255}, Rgba{246, 200, 110, 255});
    // Bamboo on the right edge.
    for (int i = 0; i < 9; ++i) {
        const float x = 1250.0f + i * 13.0f + Rand01() * 6.0f;
        const float top = 280.0f + Rand01() * 140.0f;
        c.Line(x, kCanvasH, x + 6.0f, top, 4.0f, Rgba{12, 30, 26, 255});
        for (float y = top + 30; y < kCanvasH; y += 46.0f) c.Line(x - 3, y, x + 9, y, 2.0f, Rgba{20, 44, 36, 255});
        c.FillPolygon({x + 6, top, x - 30, top + 26, x + 4, top + 14}, Rgba{16, 40, 32, 255});
    }
    c.SaveJpg(dir + "/back.jpg", 90);
}

void DrawLantern(const std::string& path) {
    Canvas c(64, 96);
    c.RadialGradient(32, 50, 32, Rgba{255, 190, 90, 110}, Rgba{255, 160, 60, 0});
    c.FillRect(26, 12, 12, 6, Rgba{60, 30, 20, 255});
    c.FillRoundRect(16, 18, 32, 52, 12, Rgba{232, 92, 48, 255});
    c.FillRoundRect(21, 22, 22, 44, 9, Rgba{252, 178, 88, 255});
    c.FillRoundRect(27, 28, 10, 30, 5, Rgba{255, 236, 170, 255});
    for (int i = 0; i < 3; ++i) c.Line(16, 32 + i * 12.0f, 48, 32 + i * 12.0f, 1.2f, Rgba{180, 70, 36, 200});
    c.FillRect(26, 70, 12, 5, Rgba{60, 30, 20, 255});
    c.Line(32, 75, 32, 90, 1.5f, kGoldRim);
    c.SavePng(path);
}

void DrawMapFrame(const std::string& dir) {
    // Transparent in the middle: the map draws its room over its level buttons.
    Canvas c(kCanvasW, kCanvasH);
    const int inset = 6;
    for (int line : {inset, inset + 6}) {
        const int w = kCanvasW - 2 * line, h = kCanvasH - 2 * line;
        const Rgba rim = line == inset ? kGoldRim : Rgba{kGold.r, kGold.g, kGold.b, 200};
        c.FillRect(line, line, w, 2, rim);
        c.FillRect(line, line + h - 2, w, 2, rim);
        c.FillRect(line, line, 2, h, rim);
        c.FillRect(line + w - 2, line, 2, h, rim);
    }
    // Cloud scrolls in the four corners.
    const float corners[4][2] = {{0, 0}, {kCanvasW, 0}, {0, kCanvasH}, {kCanvasW, kCanvasH}};
    for (const auto& corner : corners) {
        const float sx = corner[0] == 0 ? 1.0f : -1.0f, sy = corner[1] == 0 ? 1.0f : -1.0f;
        const float x = corner[0] + sx * 30.0f, y = corner[1] + sy * 30.0f;
        c.FillCircle(x, y, 20.0f, kGoldRim);
        c.FillCircle(x, y, 16.0f, kGold);
        c.RingCircle(x, y, 9.0f, 2.0f, kIvory);
        for (int k = 1; k <= 3; ++k) {
            c.RingCircle(x + sx * (22.0f + k * 16.0f), y, 7.0f - k, 2.0f, kGold);
            c.RingCircle(x, y + sy * (22.0f + k * 16.0f), 7.0f - k, 2.0f, kGold);
        }
    }
    c.SavePng(dir + "/frame.png");
}

void DrawCrane(const std::string& path) {
    Canvas c(120, 64);
    const Rgba body = kIvory, tip{40, 40, 48, 255};
    // Wings raised in a shallow V, a long neck forward and legs trailing behind.
    c.FillPolygon({60, 34, 20, 6, 34, 8, 66, 30}, body);
    c.FillPolygon({60, 34, 96, 4, 86, 10, 66, 32}, body);
    c.FillPolygon({20, 6, 14, 4, 26, 12}, tip);
    c.FillPolygon({96, 4, 104, 2, 92, 10}, tip);
    c.FillRoundRect(44, 30, 36, 10, 5, body);
    c.Line(78, 34, 108, 28, 3.0f, body);
    c.FillCircle(108, 28, 3.5f, Rgba{200, 40, 40, 255});
    c.Line(110, 28, 118, 30, 1.5f, tip);
    c.Line(46, 36, 14, 42, 1.5f, tip);
    c.Line(46, 38, 16, 46, 1.5f, tip);
    c.SavePng(path);
}

// The fixture room's pieces: a panelled chest, the close-up's panel and frame, a key and a lock.
void DrawFixture(const std::string& dir) {
    Canvas back(kCanvasW, kCanvasH);
    back.VerticalGradient(0, 0, kCanvasW, kCanvasH, Rgba{20, 70, 58, 255}, Rgba{8, 34, 30, 255});
    back.SaveJpg(dir + "/back.jpg", 90);

    Canvas chest(160, 120);
    chest.FillRoundRect(4, 30, 152, 86, 10, Rgba{110, 64, 30, 255});
    chest.FillRoundRect(4, 4, 152, 40, 18, Rgba{140, 84, 40, 255});
    chest.FillRect(4, 40, 152, 6, kGoldRim);
    chest.FillRect(74, 34, 12, 26, kGold);
    chest.SavePng(dir + "/chest.png");

    Canvas panel(480, 340);
    panel.FillRoundRect(0, 0, 480, 340, 24, kGoldRim);
    panel.FillRoundRect(8, 8, 464, 324, 18, kIvory);
    panel.SavePng(dir + "/panel.png");

    Canvas frame(500, 360);
    frame.RingCircle(30, 30, 14, 3, kGold);
    frame.RingCircle(470, 30, 14, 3, kGold);
    frame.RingCircle(30, 330, 14, 3, kGold);
    frame.RingCircle(470, 330, 14, 3, kGold);
    frame.SavePng(dir + "/frame.png");

    Canvas key(96, 40);
    key.RingCircle(18, 20, 12, 6, kGold);
    key.FillRect(30, 17, 56, 6, kGold);
    key.FillRect(70, 23, 6, 10, kGold);
    key.FillRect(80, 23, 6, 12, kGold);
    key.SavePng(dir + "/key.png");

    Canvas lock(80, 100);
    lock.RingCircle(40, 36, 22, 8, Rgba{150, 150, 160, 255});
    lock.FillRoundRect(8, 40, 64, 56, 10, kGoldRim);
    lock.FillCircle(40, 62, 7, Rgba{40, 30, 20, 255});
    lock.FillRect(37, 64, 6, 18, Rgba{40, 30, 20, 255});
    lock.SavePng(dir + "/lock.png");
}

void GenerateRooms(const std::string& assets) {
    const std::string rooms = assets + "/textures/rooms";
    assetgen::MakeDirs(rooms + "/mainmenu");
    assetgen::MakeDirs(rooms + "/map");
    assetgen::MakeDirs(rooms + "/fixture");
    DrawMainMenuBack(rooms + "/mainmenu");
    DrawLantern(rooms + "/mainmenu/lantern.png");
    MakeCloud(360, 120, Rgba{190, 200, 230, 150}).SavePng(rooms + "/mainmenu/cloud.png");
    DrawMapFrame(rooms + "/map");
    DrawCrane(rooms + "/map/crane.png");
    MakeCloud(300, 100, Rgba{250, 246, 236, 170}).SavePng(rooms + "/map/cloud.png");
    DrawFixture(rooms + "/fixture");
}

assetgen::Registrar gRoomsRegistrar("rooms", &GenerateRooms);

}  // namespace
