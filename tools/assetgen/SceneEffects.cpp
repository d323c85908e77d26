// The effect pictures of the scene layer's hints and of the ghost catcher: the hint sparkle
// dot, the sparkle sheet of the xo hint, the single blink sparkle, the back arrow and the
// green sparkle strip of the capture streams. Soft shapes in the shared palette, drawn
// additively or faded by the game.
#include <algorithm>
#include <cmath>

#include "AssetGen.h"

using namespace assetgen;

namespace {

using namespace assetgen;

// A soft round glow of the colour centred in a size x size cell at (ox, oy).
void Glow(Canvas& c, int ox, int oy, int size, Rgba colour, float power = 2.0f) {
    const float centre = (size - 1) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::sqrt((x - centre) * (x - centre) + (y - centre) * (y - centre)) / (size / 2.0f);
            const float v = std::pow(std::max(0.0f, 1.0f - d), power);
            c.Set(ox + x, oy + y, {colour.r, colour.g, colour.b, static_cast<uint8_t>(255.0f * v)});
        }
}

// A four-pointed star sparkle over a glow.
void Star(Canvas& c, float cx, float cy, float r, Rgba colour) {
    for (int arm = 0; arm < 4; ++arm) {
        const float a = arm * kPi / 2.0f;
        c.Line(cx, cy, cx + std::cos(a) * r, cy + std::sin(a) * r, std::max(1.0f, r / 8.0f), colour);
    }
    c.FillCircle(cx, cy, std::max(1.0f, r / 5.0f), {255, 255, 255, 255});
}

void GenerateSceneEffects(const std::string& assets) {
    const std::string dir = assets + "/textures/effect/";
    // The room hint dot.
    Canvas dot(32, 32);
    Glow(dot, 0, 0, 32, {255, 250, 225, 255});
    dot.SavePng(dir + "adot_alpha.png");

    // The sparkle sheet: 32 x 32 cells, three rows of two; the xo hint uses the cell at (32, 64).
    Canvas sheet(64, 96);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col) {
            Glow(sheet, col * 32, row * 32, 32, Mix(kGold, kIvory, 0.3f * (row + col)), 1.6f);
            Star(sheet, col * 32 + 15.5f, row * 32 + 15.5f, 14.0f - 2.0f * row, Mix(kGold, {255, 255, 255, 255}, 0.5f));
        }
    sheet.SavePng(dir + "particles.png");

    // The blink over a hint target.
    Canvas single(48, 48);
    Glow(single, 0, 0, 48, kGold, 1.4f);
    Star(single, 23.5f, 23.5f, 22.0f, {255, 252, 235, 255});
    single.SavePng(dir + "single_particle.png");

    // Fourteen 10 x 10 frames of a green sparkle that flares and dies down.
    Canvas green(140, 10);
    for (int f = 0; f < 14; ++f) {
        const float t = f / 13.0f;
        const float strength = t < 0.3f ? t / 0.3f : 1.0f - (t - 0.3f) / 0.7f * 0.8f;
        Glow(green, f * 10, 0, 10, {120, 255, 140, 255}, 1.5f);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                Rgba p = green.Get(f * 10 + x, y);
                p.a = static_cast<uint8_t>(p.a * strength);
                green.Set(f * 10 + x, y, p);
            }
        green.FillCircle(f * 10 + 4.5f, 4.5f, 0.8f + 1.4f * strength, {225, 255, 230, static_cast<uint8_t>(255 * strength)});
    }
    green.SavePng(dir + "sparklegreen.png");

    // The back arrow: a gold left-pointing arrow on a dark round plate.
    Canvas arrow(96, 96);
    arrow.FillCircle(47.5f, 47.5f, 44.0f, {20, 36, 44, 200});
    arrow.RingCircle(47.5f, 47.5f, 44.0f, 3.0f, kGoldRim);
    arrow.FillPolygon({20, 48, 48, 22, 48, 38, 76, 38, 76, 58, 48, 58, 48, 74}, kGold);
    arrow.SavePng(assets + "/textures/gui/backarrow.png");
}

assetgen::Registrar reg("sceneeffects", &GenerateSceneEffects);

}  // namespace
