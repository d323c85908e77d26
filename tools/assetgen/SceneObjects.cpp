// The pictures of the scene-object demo rooms: a night garden for the frame and path
// animations (a flickering lantern strip, a beetle that walks in four frames, three gems
// that take turns) and a green study for the fades (a moon with a breathing halo, a gold
// star, three shapes for the picture cycler, two lamps for the parent that watches them,
// a gold token for the movers). Night-blue and deep green, ivory and gold, like the rest.
#include "AssetGen.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace assetgen;

const Rgba kGreen{18, 58, 44, 255};
const Rgba kGreenLow{40, 92, 70, 255};

void Background(const std::string& path, Rgba top, Rgba bottom, float glowX, float glowY) {
    Canvas c(1360, 768);
    c.VerticalGradient(0, 0, 1360, 768, top, bottom);
    c.RadialGradient(glowX, glowY, 420.0f, Faded(kGold, 40), Faded(kGold, 0));
    // A low ground band so the walkers have something to walk on.
    c.VerticalGradient(0, 600, 1360, 168, Faded(Mix(bottom, Rgba{0, 0, 0, 255}, 0.3f), 255),
                       Mix(bottom, Rgba{0, 0, 0, 255}, 0.6f));
    c.SaveJpg(path);
}

// Six frames of a paper lantern whose flame leans and swells in turn.
void LanternStrip(const std::string& path) {
    const int w = 64, h = 96, frames = 6;
    Canvas strip(w * frames, h);
    for (int f = 0; f < frames; ++f) {
        Canvas cell(w, h);
        const float phase = 2.0f * kPi * f / frames;
        const float glow = 0.8f + 0.2f * std::sin(phase);
        cell.RadialGradient(32, 54, 30 * glow, Faded(kGold, 110), Faded(kGold, 0));
        cell.Line(32, 0, 32, 18, 1.5f, Rgba{30, 24, 20, 255});
        cell.FillRoundRect(14, 20, 36, 62, 14, Mix(kGoldRim, Rgba{220, 90, 60, 255}, 0.35f));
        cell.FillRect(16, 18, 32, 5, Rgba{60, 40, 28, 255});
        cell.FillRect(16, 80, 32, 5, Rgba{60, 40, 28, 255});
        const float lean = 3.0f * std::sin(phase * 2.0f);
        cell.FillPolygon({32 + lean, 38 - 6 * glow, 40, 58, 32, 64, 24, 58}, Mix(kGold, kIvory, glow - 0.6f));
        cell.FillCircle(32, 56, 4.5f * glow, kIvory);
        strip.Draw(cell, f * w, 0);
    }
    strip.SavePng(path);
}

// Four frames of a round beetle walking right: its three pairs of legs swing in turn.
void WalkerStrip(const std::string& path) {
    const int w = 64, h = 48, frames = 4;
    Canvas strip(w * frames, h);
    for (int f = 0; f < frames; ++f) {
        Canvas cell(w, h);
        const float swing = (f % 2 == 0 ? 1.0f : -1.0f) * (f < 2 ? 5.0f : 3.0f);
        for (int leg = 0; leg < 3; ++leg) {
            const float x = 20.0f + leg * 12.0f;
            const float s = leg % 2 == 0 ? swing : -swing;
            cell.Line(x, 30, x + s, 44, 2.5f, Rgba{40, 30, 26, 255});
        }
        cell.FillCircle(32, 26, 17, Rgba{64, 110, 70, 255});
        cell.FillCircle(32, 24, 15, Rgba{92, 150, 96, 255});
        cell.Line(32, 10, 32, 40, 1.5f, Rgba{40, 70, 44, 255});
        cell.FillCircle(50, 24, 7, Rgba{40, 30, 26, 255});
        cell.FillCircle(53, 21, 1.6f, kIvory);
        cell.Line(54, 18, 60, 10 + f % 2, 1.2f, Rgba{40, 30, 26, 255});
        strip.Draw(cell, f * w, 0);
    }
    strip.SavePng(path);
}

void Gem(const std::string& path, Rgba colour) {
    Canvas c(72, 72);
    c.RadialGradient(36, 38, 34, Faded(colour, 90), Faded(colour, 0));
    c.FillPolygon({36, 8, 62, 30, 36, 66, 10, 30}, Mix(colour, Rgba{0, 0, 0, 255}, 0.25f));
    c.FillPolygon({36, 12, 56, 30, 36, 58, 16, 30}, colour);
    c.FillPolygon({36, 12, 46, 30, 36, 36, 26, 30}, Mix(colour, kIvory, 0.5f));
    c.SavePng(path);
}

void Moon(const std::string& dir) {
    Canvas moon(160, 160);
    moon.FillCircle(80, 80, 70, Mix(kIvory, kGold, 0.25f));
    moon.FillCircle(58, 62, 12, Mix(kIvory, kGoldRim, 0.35f));
    moon.FillCircle(100, 104, 9, Mix(kIvory, kGoldRim, 0.3f));
    moon.FillCircle(104, 58, 6, Mix(kIvory, kGoldRim, 0.3f));
    moon.SavePng(dir + "moon.png");
    Canvas glow(260, 260);
    glow.RadialGradient(130, 130, 128, Faded(kGold, 150), Faded(kGold, 0));
    glow.SavePng(dir + "moonglow.png");
}

void Star(const std::string& path) {
    Canvas c(112, 112);
    c.RadialGradient(56, 56, 54, Faded(kGold, 70), Faded(kGold, 0));
    c.FillPolygon(StarPolygon(56, 56, 50, 21), kGold);
    c.FillCircle(56, 56, 10, kIvory);
    c.SavePng(path);
}

// A rounded ivory tile bearing one shape: the picture cycler's three faces.
void Shape(const std::string& path, int kind) {
    Canvas c(112, 112);
    c.FillRoundRect(4, 6, 104, 104, 18, Rgba{0, 0, 0, 70});
    c.FillRoundRect(2, 2, 104, 104, 18, kIvory);
    const Rgba ink = kind == 0 ? Rgba{190, 60, 56, 255} : kind == 1 ? kGoldRim : Rgba{40, 120, 120, 255};
    if (kind == 0) c.FillCircle(54, 54, 30, ink);
    if (kind == 1) c.FillRoundRect(26, 26, 56, 56, 6, ink);
    if (kind == 2) c.FillPolygon({54, 20, 86, 82, 22, 82}, ink);
    c.SavePng(path);
}

void Lamp(const std::string& path, bool lit) {
    Canvas c(80, 80);
    if (lit) c.RadialGradient(40, 40, 40, Faded(kGold, 160), Faded(kGold, 0));
    c.FillCircle(40, 40, 22, lit ? kGold : Rgba{70, 80, 76, 255});
    c.RingCircle(40, 40, 22, 3, kGoldRim);
    c.FillCircle(33, 33, 6, lit ? kIvory : Rgba{110, 120, 116, 255});
    c.SavePng(path);
}

void Token(const std::string& path) {
    Canvas c(56, 56);
    c.FillCircle(28, 30, 24, Rgba{0, 0, 0, 80});
    c.FillCircle(28, 28, 24, kGoldRim);
    c.FillCircle(28, 28, 19, kGold);
    c.RingCircle(28, 28, 13, 2, kGoldRim);
    c.SavePng(path);
}

void GenerateSceneObjectRooms(const std::string& assets) {
    const std::string anim = assets + "/textures/rooms/anim/";
    assetgen::MakeDirs(anim);
    Background(anim + "back.jpg", kNight, kNightLow, 1080, 140);
    LanternStrip(anim + "lantern.png");
    WalkerStrip(anim + "walker.png");
    Gem(anim + "gem0.png", Rgba{200, 52, 60, 255});
    Gem(anim + "gem1.png", Rgba{52, 170, 96, 255});
    Gem(anim + "gem2.png", Rgba{60, 96, 210, 255});

    const std::string fades = assets + "/textures/rooms/fades/";
    assetgen::MakeDirs(fades);
    Background(fades + "back.jpg", kGreen, kGreenLow, 240, 160);
    Moon(fades);
    Star(fades + "star.png");
    for (int i = 0; i < 3; ++i) Shape(fades + "shape" + std::to_string(i) + ".png", i);
    Lamp(fades + "lampoff.png", false);
    Lamp(fades + "lampon.png", true);
    Token(fades + "token.png");
}

assetgen::Registrar reg("sceneobjects", &GenerateSceneObjectRooms);

}  // namespace
