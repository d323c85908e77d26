// The reward pictures of the map: for each reward a gold medallion with its emblem (got),
// the same medallion in faded ivory (not got yet) and a small copy, plus the board
// backgrounds the stage list names.
#include "AssetGen.h"

#include <cmath>
#include <string>

namespace {

using namespace assetgen;

constexpr int kMedal = 96;
constexpr int kSmall = 40;

// The colours of one medallion state.
struct MedalLook {
    Rgba rim, face, faceCentre, emblem, shade;
};

const MedalLook kGotLook{kGoldRim, kGold, {255, 236, 170, 255}, {120, 72, 20, 255}, {70, 40, 10, 110}};
const MedalLook kNotGotLook{{150, 146, 134, 200}, {214, 208, 192, 170}, {232, 228, 214, 170},
                            {140, 134, 120, 190}, {40, 40, 40, 60}};

void Star(Canvas& c, float cx, float cy, float outer, float inner, Rgba colour) {
    std::vector<float> xy;
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        const float a = -kPi / 2 + i * kPi / 5;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
    c.FillPolygon(xy, colour);
}

// Emblems drawn on a 96-pixel medallion centred at (48, 48).
void EmblemScores(Canvas& c, const MedalLook& l) {
    c.RingCircle(48, 48, 22, 4, l.emblem);
    c.FillRoundRect(44, 30, 8, 36, 3, l.emblem);
    c.FillRoundRect(36, 40, 24, 5, 2, l.emblem);
    c.FillRoundRect(36, 51, 24, 5, 2, l.emblem);
}

void EmblemPercent(Canvas& c, const MedalLook& l) {
    c.RingCircle(48, 48, 24, 3, l.emblem);
    std::vector<float> half;
    for (int i = 0; i <= 24; ++i) {
        const float a = -kPi / 2 + i * kPi / 24;
        half.push_back(48 + 21 * std::cos(a));
        half.push_back(48 + 21 * std::sin(a));
    }
    c.FillPolygon(half, l.emblem);
}

void EmblemTiles(Canvas& c, const MedalLook& l) {
    c.FillRoundRect(30, 26, 26, 36, 4, l.shade);
    c.FillRoundRect(27, 23, 26, 36, 4, kIvory);
    c.FillRoundRect(44, 36, 26, 36, 4, l.shade);
    c.FillRoundRect(41, 33, 26, 36, 4, kIvory);
    c.FillCircle(54, 51, 6, l.emblem);
    c.FillCircle(40, 35, 4, l.emblem);
}

void EmblemStars(Canvas& c, const MedalLook& l) {
    Star(c, 48, 40, 16, 7, l.emblem);
    Star(c, 30, 60, 10, 4.5f, l.emblem);
    Star(c, 66, 60, 10, 4.5f, l.emblem);
}

void EmblemEye(Canvas& c, const MedalLook& l) {
    std::vector<float> lid;
    for (int i = 0; i <= 20; ++i) {
        const float t = i / 20.0f;
        lid.push_back(24 + 48 * t);
        lid.push_back(48 - 16 * std::sin(t * kPi));
    }
    for (int i = 20; i >= 0; --i) {
        const float t = i / 20.0f;
        lid.push_back(24 + 48 * t);
        lid.push_back(48 + 16 * std::sin(t * kPi));
    }
    c.FillPolygon(lid, l.emblem);
    c.FillCircle(48, 48, 10, l.faceCentre);
    c.FillCircle(48, 48, 5, l.emblem);
}

void EmblemSteady(Canvas& c, const MedalLook& l) {
    // Two stacked tiles standing square: nothing was shuffled.
    c.FillRoundRect(32, 26, 32, 20, 4, l.emblem);
    c.FillRoundRect(32, 50, 32, 20, 4, l.emblem);
    c.Line(26, 48, 70, 48, 2, l.shade);
}

struct RewardPicture {
    const char* name;
    void (*emblem)(Canvas&, const MedalLook&);
};

const RewardPicture kRewards[] = {
    {"scores", EmblemScores}, {"percent", EmblemPercent}, {"colls", EmblemTiles},
    {"stars", EmblemStars},   {"nohint", EmblemEye},      {"noshuffle", EmblemSteady},
};

Canvas Medal(const RewardPicture& picture, const MedalLook& look) {
    Canvas c(kMedal, kMedal);
    c.FillCircle(50, 51, 44, look.shade);  // drop shadow to the lower right
    c.FillCircle(48, 48, 44, look.rim);
    c.FillCircle(48, 48, 39, look.face);
    c.RadialGradient(42, 40, 24, look.faceCentre, {0, 0, 0, 0});
    c.RingCircle(48, 48, 34, 1.5f, look.rim);
    picture.emblem(c, look);
    return c;
}

// Box-filtered copy at a smaller size.
Canvas Shrink(const Canvas& src, int size) {
    Canvas out(size, size);
    const float f = static_cast<float>(src.Width()) / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int sy = static_cast<int>(y * f); sy < static_cast<int>((y + 1) * f); ++sy)
                for (int sx = static_cast<int>(x * f); sx < static_cast<int>((x + 1) * f); ++sx) {
                    const Rgba p = src.Get(sx, sy);
                    const float pa = p.a / 255.0f;
                    r += p.r * pa;
                    g += p.g * pa;
                    b += p.b * pa;
                    a += pa;
                    n += 1;
                }
            if (n == 0 || a == 0) continue;
            out.Set(x, y, {static_cast<uint8_t>(r / a), static_cast<uint8_t>(g / a), static_cast<uint8_t>(b / a),
                           static_cast<uint8_t>(255.0f * a / n)});
        }
    return out;
}

// The shuffle and hint buttons (x 177 and 295, 119 wide, at y 703) name themselves in black
// while the pointer is on them, centred about 20 pixels above the button: the table gives
// those names a light label strip with a gold rim there, one field over each button.
void CaptionPlates(Canvas& c) {
    const float x = 183, y = 668, w = 225, h = 26;
    c.FillRoundRect(x + 2, y + 3, w, h, 9, {0, 0, 0, 100});
    c.FillRoundRect(x, y, w, h, 9, kGoldRim);
    c.FillRoundRect(x + 2, y + 2, w - 4, h - 4, 7, {232, 222, 194, 255});
    c.FillRoundRect(x + 4, y + 3, w - 8, 5, 2.5f, {248, 242, 224, 150});
    c.FillRect(295, static_cast<int>(y) + 5, 1, static_cast<int>(h) - 10, Faded(kGoldRim, 200));
}

// Calm table backgrounds: deep green or night blue with a soft light in the middle and a
// faint lattice of gold, and the plates of the aid buttons' names.
void Background(const std::string& path, Rgba top, Rgba bottom, Rgba glow) {
    Canvas c(1360, 768);
    c.VerticalGradient(0, 0, 1360, 768, top, bottom);
    c.RadialGradient(680, 360, 560, glow, {0, 0, 0, 0});
    const Rgba line = Mix(bottom, kGold, 0.18f);
    for (int x = 40; x < 1360; x += 80) c.Line(static_cast<float>(x), 0, static_cast<float>(x), 768, 1, {line.r, line.g, line.b, 40});
    for (int y = 24; y < 768; y += 80) c.Line(0, static_cast<float>(y), 1360, static_cast<float>(y), 1, {line.r, line.g, line.b, 40});
    CaptionPlates(c);
    c.SaveJpg(path);
}

void GenerateRewards(const std::string& assets) {
    assetgen::MakeDirs(assets + "/rewards");
    for (const RewardPicture& picture : kRewards) {
        const std::string base = assets + "/rewards/" + picture.name;
        const Canvas got = Medal(picture, kGotLook);
        got.SavePng(base + ".png");
        Medal(picture, kNotGotLook).SavePng(base + "off.png");
        Shrink(got, kSmall).SavePng(base + "small.png");
    }
    assetgen::MakeDirs(assets + "/backs");
    Background(assets + "/backs/back1.jpg", {18, 70, 52, 255}, {6, 34, 26, 255}, {60, 120, 90, 90});
    Background(assets + "/backs/back2.jpg", {20, 40, 78, 255}, {6, 16, 38, 255}, {70, 100, 150, 90});
    Background(assets + "/backs/back3.jpg", {30, 62, 70, 255}, {8, 28, 34, 255}, {90, 130, 130, 80});
    Background(assets + "/backs/back4.jpg", {44, 38, 70, 255}, {14, 12, 32, 255}, {110, 96, 150, 80});
}

assetgen::Registrar reg("rewards", &GenerateRewards);

}  // namespace
