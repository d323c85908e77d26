// The pictures of the weights demo room: a warm study with a brass weighing scale (beam,
// hub, two hanging pans, a stand), brass weights of one to five units on a shelf, three
// rails with sliding blocks, three tiles that cycle through moon, sun and star, three
// overlapping cards, three gem places with their set frame, and a row of lamps that light
// as each puzzle is solved.
#include "AssetGen.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace assetgen;

const Rgba kBrass{196, 150, 64, 255};
const Rgba kBrassDark{128, 92, 36, 255};
const Rgba kWood{104, 66, 36, 255};
const Rgba kWoodDark{66, 40, 22, 255};
const Rgba kInk{30, 24, 20, 255};

void Back(const std::string& path) {
    Canvas c(1360, 768);
    c.VerticalGradient(0, 0, 1360, 768, Rgba{34, 52, 48, 255}, Rgba{14, 26, 24, 255});
    c.RadialGradient(340, 300, 460.0f, Faded(kGold, 46), Faded(kGold, 0));
    c.RadialGradient(1000, 360, 420.0f, Faded(kIvory, 22), Faded(kIvory, 0));
    // The shelf under the weights, the rails of the sliding blocks and the card table.
    c.FillRoundRect(60, 640, 560, 26, 8, kWood);
    c.FillRect(60, 660, 560, 8, kWoodDark);
    for (int i = 0; i < 3; ++i) {
        const float x = 700 + 90 * i;
        c.FillRoundRect(x - 5, 250, 10, 290, 5, Mix(kBrassDark, kInk, 0.3f));
        for (int k = 0; k < 3; ++k) c.RingCircle(x, 300 + 90 * k, 9, 2, Faded(kGold, 160));
    }
    c.FillRoundRect(1010, 470, 300, 200, 18, Faded(Rgba{20, 40, 34, 255}, 200));
    c.SaveJpg(path, 90);
}

void Beam(const std::string& path) {
    Canvas c(300, 16);
    c.FillRoundRect(0, 3, 300, 10, 5, kBrass);
    c.FillRect(6, 5, 288, 2, Faded(kIvory, 120));
    c.FillCircle(8, 8, 7, kBrassDark);
    c.FillCircle(292, 8, 7, kBrassDark);
    c.SavePng(path);
}

void Hub(const std::string& path) {
    Canvas c(28, 28);
    c.FillCircle(14, 14, 13, kGoldRim);
    c.FillCircle(14, 14, 8, kGold);
    c.FillCircle(11, 11, 3, kIvory);
    c.SavePng(path);
}

void Stand(const std::string& path) {
    Canvas c(80, 400);
    c.FillRoundRect(32, 0, 16, 380, 8, kBrassDark);
    c.FillRect(36, 4, 4, 370, Faded(kGold, 150));
    c.FillRoundRect(0, 370, 80, 30, 12, kWood);
    c.SavePng(path);
}

// A dish hanging from three cords that meet at the top centre.
void Pan(const std::string& path) {
    Canvas c(120, 90);
    c.Line(60, 2, 12, 78, 1.5f, kBrassDark);
    c.Line(60, 2, 108, 78, 1.5f, kBrassDark);
    c.Line(60, 2, 60, 78, 1.2f, Faded(kBrassDark, 160));
    c.FillCircle(60, 4, 4, kBrass);
    c.FillPolygon({2, 78, 118, 78, 104, 88, 16, 88}, kBrass);
    c.FillRect(4, 78, 112, 3, Faded(kIvory, 140));
    c.SavePng(path);
}

// A brass weight: a block with a knob, its units as dots on the front.
void Weight(const std::string& path, int units) {
    const int w = 30 + 6 * units, h = 26 + 6 * units;
    Canvas c(w, h);
    c.FillCircle(w * 0.5f, 7, 6, kBrassDark);
    c.FillRoundRect(0, 10, static_cast<float>(w), static_cast<float>(h - 10), 6, kBrass);
    c.FillRect(3, 13, w - 6, 3, Faded(kIvory, 120));
    for (int i = 0; i < units; ++i) {
        const float x = w * 0.5f + (i - (units - 1) * 0.5f) * 7.0f;
        c.FillCircle(x, h * 0.6f + 4, 2.6f, kInk);
    }
    c.SavePng(path);
}

void Block(const std::string& path) {
    Canvas c(50, 50);
    c.FillRoundRect(0, 0, 50, 50, 10, kBrassDark);
    c.FillRoundRect(4, 4, 42, 42, 8, kBrass);
    c.RingCircle(25, 25, 10, 3, kBrassDark);
    c.SavePng(path);
}

// Tiles of the picture cycler: a moon, a sun and a star on ivory.
void Tile(const std::string& path, int kind) {
    Canvas c(80, 80);
    c.FillRoundRect(0, 0, 80, 80, 12, kGoldRim);
    c.FillRoundRect(4, 4, 72, 72, 10, kIvory);
    const Rgba night{40, 56, 110, 255};
    if (kind == 0) {
        c.FillCircle(40, 40, 22, night);
        c.FillCircle(50, 32, 20, kIvory);
    } else if (kind == 1) {
        for (int i = 0; i < 8; ++i) {
            const float a = i * kPi / 4;
            c.Line(40 + 18 * std::cos(a), 40 + 18 * std::sin(a), 40 + 30 * std::cos(a), 40 + 30 * std::sin(a), 3,
                   Rgba{220, 120, 40, 255});
        }
        c.FillCircle(40, 40, 15, Rgba{236, 170, 50, 255});
    } else {
        c.FillPolygon(StarPolygon(40, 42, 28, 12), Rgba{200, 60, 70, 255});
    }
    c.SavePng(path);
}

void Card(const std::string& path, Rgba colour) {
    Canvas c(110, 150);
    c.FillRoundRect(0, 0, 110, 150, 12, Mix(colour, kInk, 0.4f));
    c.FillRoundRect(4, 4, 102, 142, 10, colour);
    c.RingCircle(55, 75, 26, 4, Faded(kIvory, 200));
    c.SavePng(path);
}

void Gem(const std::string& path, Rgba colour) {
    Canvas c(70, 70);
    c.FillRoundRect(0, 0, 70, 70, 10, Faded(kInk, 150));
    c.FillPolygon({35, 8, 60, 28, 35, 62, 10, 28}, colour);
    c.FillPolygon({35, 8, 46, 28, 35, 34, 24, 28}, Mix(colour, kIvory, 0.5f));
    c.SavePng(path);
}

void SetFrame(const std::string& path) {
    Canvas c(70, 70);
    c.RingCircle(35, 35, 31, 4, kGold);
    c.FillCircle(35, 4, 4, kGold);
    c.SavePng(path);
}

void Lamp(const std::string& path, bool on) {
    Canvas c(48, 48);
    if (on) c.RadialGradient(24, 24, 24, Faded(kGold, 200), Faded(kGold, 0));
    c.FillCircle(24, 24, 13, on ? kGold : Rgba{60, 64, 60, 255});
    c.RingCircle(24, 24, 13, 2, kGoldRim);
    if (on) c.FillCircle(20, 20, 4, kIvory);
    c.SavePng(path);
}

void GenerateWeightsRoom(const std::string& assets) {
    const std::string dir = assets + "/textures/rooms/weights/";
    assetgen::MakeDirs(dir);
    Back(dir + "back.jpg");
    Beam(dir + "beam.png");
    Hub(dir + "hub.png");
    Stand(dir + "stand.png");
    Pan(dir + "pan.png");
    for (int units : {1, 2, 3, 5}) Weight(dir + "weight" + std::to_string(units) + ".png", units);
    Block(dir + "block.png");
    for (int i = 0; i < 3; ++i) Tile(dir + "tile" + std::to_string(i) + ".png", i);
    Card(dir + "cardred.png", Rgba{170, 50, 50, 255});
    Card(dir + "cardblue.png", Rgba{50, 80, 160, 255});
    Card(dir + "cardgreen.png", Rgba{40, 130, 80, 255});
    Gem(dir + "gemred.png", Rgba{210, 50, 60, 255});
    Gem(dir + "gemblue.png", Rgba{60, 110, 220, 255});
    Gem(dir + "gemgreen.png", Rgba{50, 180, 100, 255});
    SetFrame(dir + "setframe.png");
    Lamp(dir + "lampoff.png", false);
    Lamp(dir + "lampon.png", true);
}

}  // namespace

assetgen::Registrar gWeightsRoomRegistrar("weightsroom", &GenerateWeightsRoom);
