// The animations of the demo asset set: a twinkling four-pointed star as a frame strip
// (eight frames that turn it a quarter turn, so the loop closes on itself) and the sheet
// of two sprites the INI particle emitter reads by default. Ivory and gold, like the
// particle images.
#include "AssetGen.h"

#include <cmath>
#include <vector>

namespace {

using namespace assetgen;

// Gold faded to nothing, so a gradient toward it keeps its hue.
const assetgen::Rgba kNone{kGold.r, kGold.g, kGold.b, 0};
constexpr int kStripCell = 48;
constexpr int kStripFrames = 8;
constexpr int kStripColumns = 4;

// Four rays of the given length about the centre of a size x size cell, turned by angle,
// over a soft halo whose strength follows the rays.
assetgen::Canvas Twinkle(int size, float angle, float ray) {
    assetgen::Canvas c(size, size);
    const float m = size * 0.5f;
    assetgen::Rgba halo = kGold;
    halo.a = static_cast<uint8_t>(std::lround(90.0f * ray / m));
    c.RadialGradient(m, m, ray * 0.8f, halo, kNone);
    auto star = [&](float length, float waist, assetgen::Rgba colour) {
        std::vector<float> outline;
        for (int i = 0; i < 8; ++i) {
            const float r = i % 2 == 0 ? length : waist;
            const float a = angle - kPi / 2 + i * kPi / 4;
            outline.push_back(m + r * std::cos(a));
            outline.push_back(m + r * std::sin(a));
        }
        c.FillPolygon(outline, colour);
    };
    star(ray, ray * 0.2f, kGold);
    star(ray * 0.6f, ray * 0.12f, kIvory);
    c.FillCircle(m, m, ray * 0.12f, kIvory);
    return c;
}

void GenerateAnimations(const std::string& assets) {
    // Frame f is turned by f/8 of a quarter turn and its rays swell and shrink once per loop.
    assetgen::Canvas strip(kStripCell * kStripColumns, kStripCell * (kStripFrames / kStripColumns));
    for (int f = 0; f < kStripFrames; ++f) {
        const float phase = static_cast<float>(f) / kStripFrames;
        const float ray = kStripCell * 0.5f * (0.72f + 0.22f * std::cos(2.0f * kPi * phase));
        strip.Draw(Twinkle(kStripCell, phase * kPi / 2, ray), (f % kStripColumns) * kStripCell,
                   (f / kStripColumns) * kStripCell);
    }
    strip.SavePng(assets + "/textures/fx/twinkle.png");

    // The emitter's sprites: a round glint on the left, a small twinkle on the right.
    assetgen::Canvas glint(32, 32);
    glint.RadialGradient(16, 16, 15, kIvory, kNone);
    assetgen::Canvas sheet(64, 32);
    sheet.Draw(glint, 0, 0);
    sheet.Draw(Twinkle(32, 0.0f, 15.0f), 32, 0);
    sheet.SavePng(assets + "/textures/fx/particles.png");
}

assetgen::Registrar reg("animations", &GenerateAnimations);

}  // namespace
