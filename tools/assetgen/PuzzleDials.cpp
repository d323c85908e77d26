// The pictures of the dials demo room: a clock face with two hands, the balance's needle, dice faces for the
// spinner lock and small gold dice for its echo, a ship's wheel with its button, slider
// tracks and knobs, magnets and a quarter dial for the balance, level bars for its
// displays and the gold seal each puzzle shows when it is solved. Deep green panels on a
// night-blue table, ivory and gold, like the rest.
#include "AssetGen.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace assetgen;

const Rgba kDeepNightLow{38, 52, 96, 255};
const Rgba kPanel{18, 58, 44, 255};
const Rgba kPanelLow{30, 82, 62, 255};
const Rgba kInk{34, 38, 56, 255};
const Rgba kShadow{0, 0, 0, 90};

// The panels under the five puzzles, as x, y, w, h.
struct Box {
    int x, y, w, h;
};
const Box kPanels[] = {
    {40, 40, 360, 400},    // clock
    {440, 40, 440, 400},   // spinner lock and echo
    {920, 40, 400, 400},   // wheel
    {40, 470, 360, 260},   // sliders
    {440, 470, 880, 260},  // balance
};

void Background(const std::string& path) {
    Canvas c(1360, 768);
    c.VerticalGradient(0, 0, 1360, 768, kDeepNight, kDeepNightLow);
    c.RadialGradient(680, 300, 560, Rgba{246, 208, 110, 30}, Rgba{246, 208, 110, 0});
    for (const Box& b : kPanels) {
        c.FillRoundRect(b.x + 4, b.y + 6, b.w, b.h, 18, kShadow);
        c.FillRoundRect(b.x, b.y, b.w, b.h, 18, kGoldRim);
        c.FillRoundRect(b.x + 3, b.y + 3, b.w - 6, b.h - 6, 16, kPanelLow);
        c.VerticalGradient(b.x + 6, b.y + 6, b.w - 12, b.h - 12, kPanelLow, kPanel);
    }
    // The spinner windows: dark wells with a gold frame around 64 x 64 openings.
    for (int i = 0; i < 3; ++i) {
        const int x = 520 + i * 104, y = 120;
        c.FillRoundRect(x - 8, y - 8, 80, 80, 8, kGoldRim);
        c.FillRect(x - 3, y - 3, 70, 70, kInk);
    }
    // The echo's frame under them.
    c.FillRoundRect(612, 300, 56, 56, 8, kGoldRim);
    c.FillRect(616, 304, 48, 48, kInk);
    // The balance: a quarter dial under magnet 4 (from right to down), and the wells of the
    // two display columns.
    std::vector<float> fan = {980, 540};
    for (int deg = -4; deg <= 94; deg += 2) {
        const float a = deg * kPi / 180.0f;
        fan.push_back(980 + 122 * std::cos(a));
        fan.push_back(540 + 122 * std::sin(a));
    }
    c.FillPolygon(fan, Mix(kPanel, kInk, 0.5f));
    c.FillCircle(980, 540, 8, kGoldRim);
    for (int deg = 0; deg <= 90; deg += 15) {
        const float a = deg * kPi / 180.0f;
        c.Line(980 + 96 * std::cos(a), 540 + 96 * std::sin(a), 980 + 114 * std::cos(a), 540 + 114 * std::sin(a),
               deg % 45 == 0 ? 3.0f : 1.5f, kGold);
    }
    for (int i = 0; i < 2; ++i) {
        const int x = 1160 + i * 80;
        c.FillRoundRect(x - 10, 500, 20, 200, 8, kInk);
        c.FillRect(x - 2, 510, 4, 180, Mix(kInk, kGold, 0.3f));
    }
    c.SaveJpg(path);
}

void ClockFace(const std::string& path) {
    Canvas c(260, 260);
    c.FillCircle(132, 134, 124, kShadow);
    c.FillCircle(130, 130, 124, kGoldRim);
    c.FillCircle(130, 130, 116, kIvory);
    c.RingCircle(130, 130, 100, 1.5f, Mix(kIvory, kInk, 0.3f));
    for (int i = 0; i < 60; ++i) {
        const float a = i * kPi / 30.0f;
        const float inner = i % 5 == 0 ? 92.0f : 102.0f;
        c.Line(130 + inner * std::cos(a), 130 + inner * std::sin(a), 130 + 110 * std::cos(a), 130 + 110 * std::sin(a),
               i % 5 == 0 ? 3.5f : 1.2f, kInk);
    }
    // Gold marks at twelve and three, where the hands belong.
    c.FillCircle(130, 36, 6, kGold);
    c.FillCircle(224, 130, 6, kGold);
    c.SavePng(path);
}

// A tapered hand pointing right from its pivot at (pivot, pivot), with a gold cap.
void Hand(const std::string& path, int length, int pivot, Rgba colour) {
    Canvas c(length, pivot * 2);
    const float p = static_cast<float>(pivot);
    c.FillPolygon({p - 2, p - p * 0.55f, length - 2.0f, p - 1, length - 2.0f, p + 1, p - 2, p + p * 0.55f}, colour);
    c.FillCircle(p, p, p - 1, kGoldRim);
    c.FillCircle(p, p, p - 4, kGold);
    c.SavePng(path);
}

// A dice face with n pips (1..6) on an ivory tile of size s.
void Dice(const std::string& path, int s, int n, Rgba body, Rgba pip) {
    Canvas c(s, s);
    c.FillRoundRect(0, 0, s, s, s * 0.16f, Mix(body, kInk, 0.25f));
    c.FillRoundRect(2, 2, s - 4, s - 4, s * 0.14f, body);
    const float lo = s * 0.27f, mid = s * 0.5f, hi = s * 0.73f, r = s * 0.085f;
    std::vector<std::pair<float, float>> pips;
    if (n % 2 == 1) pips.push_back({mid, mid});
    if (n >= 2) pips.insert(pips.end(), {{lo, lo}, {hi, hi}});
    if (n >= 4) pips.insert(pips.end(), {{hi, lo}, {lo, hi}});
    if (n == 6) pips.insert(pips.end(), {{lo, mid}, {hi, mid}});
    for (const auto& p : pips) c.FillCircle(p.first, p.second, r, pip);
    c.SavePng(path);
}

void Wheel(const std::string& path) {
    Canvas c(200, 200);
    const Rgba wood{150, 96, 52, 255}, dark{96, 58, 30, 255};
    for (int i = 0; i < 8; ++i) {
        const float a = i * kPi / 4.0f;
        c.Line(100, 100, 100 + 94 * std::cos(a), 100 + 94 * std::sin(a), 9, dark);
        c.Line(100, 100, 100 + 92 * std::cos(a), 100 + 92 * std::sin(a), 6, wood);
        c.FillCircle(100 + 90 * std::cos(a), 100 + 90 * std::sin(a), 8, wood);
    }
    c.RingCircle(100, 100, 70, 12, dark);
    c.RingCircle(100, 100, 70, 8, wood);
    c.FillCircle(100, 100, 22, kGoldRim);
    c.FillCircle(100, 100, 16, kGold);
    // One gold spoke shows the turns.
    c.Line(100, 100, 100, 12, 5, kGold);
    c.SavePng(path);
}

void Button(const std::string& path) {
    Canvas c(140, 48);
    c.FillRoundRect(2, 4, 136, 42, 14, kShadow);
    c.FillRoundRect(0, 0, 136, 42, 14, kGoldRim);
    c.FillRoundRect(3, 3, 130, 36, 12, kGold);
    // A turning arrow.
    for (int i = 0; i < 24; ++i) {
        const float a = kPi * 0.2f + i * kPi * 1.4f / 24.0f;
        c.FillCircle(68 + 11 * std::cos(a), 21 + 11 * std::sin(a), 2.2f, kInk);
    }
    c.FillPolygon({74, 4, 86, 11, 74, 16}, kInk);
    c.SavePng(path);
}

// A slider's track: the slider centres the picture on the thumb's place at value 0, so
// the bar takes the second half of a picture twice the travel long (plus the knob).
void Track(const std::string& path, int travel, bool horizontal) {
    const int along = 2 * travel + 32, across = 12;
    Canvas c(horizontal ? along : across, horizontal ? across : along);
    const int start = travel, length = travel + 32;
    const int x = horizontal ? start : 0, y = horizontal ? 0 : start;
    const int w = horizontal ? length : across, h = horizontal ? across : length;
    c.FillRoundRect(x, y, w, h, 6, Mix(kGoldRim, kInk, 0.4f));
    c.FillRoundRect(x + 2, y + 2, w - 4, h - 4, 4, kInk);
    c.SavePng(path);
}

void Knob(const std::string& path, Rgba face) {
    Canvas c(32, 32);
    c.FillCircle(16, 17, 15, kShadow);
    c.FillCircle(16, 16, 15, kGoldRim);
    c.FillCircle(16, 16, 12, face);
    c.FillCircle(13, 12, 4, Mix(face, kIvory, 0.6f));
    c.SavePng(path);
}

// A horseshoe magnet seen from above, open towards the bottom.
void Magnet(const std::string& path) {
    Canvas c(34, 34);
    const Rgba red{204, 56, 52, 255};
    c.FillCircle(17, 14, 14, red);
    c.FillCircle(17, 14, 6, Rgba{0, 0, 0, 0});
    c.FillRect(11, 14, 12, 20, Rgba{0, 0, 0, 0});
    c.FillRect(3, 14, 8, 14, red);
    c.FillRect(23, 14, 8, 14, red);
    c.FillRect(3, 26, 8, 6, Rgba{210, 210, 220, 255});
    c.FillRect(23, 26, 8, 6, Rgba{210, 210, 220, 255});
    c.SavePng(path);
}

void Level(const std::string& path) {
    Canvas c(48, 14);
    c.FillRoundRect(0, 0, 48, 14, 6, kGoldRim);
    c.FillRoundRect(2, 2, 44, 10, 5, kGold);
    c.SavePng(path);
}

// The solved mark: a gold seal with an ivory tick.
void Seal(const std::string& path) {
    Canvas c(52, 52);
    c.FillCircle(27, 28, 23, kShadow);
    for (int i = 0; i < 12; ++i) {
        const float a = i * kPi / 6.0f;
        c.FillCircle(26 + 19 * std::cos(a), 26 + 19 * std::sin(a), 6, kGoldRim);
    }
    c.FillCircle(26, 26, 20, kGoldRim);
    c.FillCircle(26, 26, 16, kGold);
    c.Line(17, 27, 24, 34, 4, kIvory);
    c.Line(24, 34, 36, 18, 4, kIvory);
    c.SavePng(path);
}

void GenerateDialsRoom(const std::string& assets) {
    const std::string dir = assets + "/textures/rooms/dials/";
    assetgen::MakeDirs(dir);
    Background(dir + "back.jpg");
    ClockFace(dir + "clockface.png");
    Hand(dir + "handlong.png", 104, 8, kInk);
    Hand(dir + "handshort.png", 74, 9, Rgba{120, 40, 40, 255});
    Hand(dir + "needle.png", 112, 8, kIvory);
    for (int i = 0; i < 6; ++i) {
        Dice(dir + "die" + std::to_string(i) + ".png", 64, i + 1, kIvory, kInk);
        Dice(dir + "echo" + std::to_string(i) + ".png", 48, i + 1, kGold, kInk);
    }
    Wheel(dir + "wheel.png");
    Button(dir + "button.png");
    Track(dir + "trackh.png", 240, true);
    Track(dir + "trackv.png", 180, false);
    Knob(dir + "knob.png", kIvory);
    Knob(dir + "knobspring.png", Rgba{120, 200, 150, 255});
    Magnet(dir + "magnet.png");
    Level(dir + "level.png");
    Seal(dir + "solved.png");
}

assetgen::Registrar reg("puzzledials", &GenerateDialsRoom);

}  // namespace
