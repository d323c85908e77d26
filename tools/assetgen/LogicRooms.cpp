// The pictures and the one sound of the logic demo rooms: for the timers room a gold
// pennant (its triangle is the hit area of a shape), a dark veil with a lit centre for the
// focuser and a medallion with its hover glow; for the logic room a night sky, two layers
// of soft clouds that tile seamlessly from left to right, a frieze and a waterfall that
// repeat through texture coordinates, the map spot's pictures, a bell, a speech bubble and
// a weather vane, and a soft looping wind.
#include "AssetGen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "OggWriter.h"

namespace {

using namespace assetgen;

const Rgba kInk{30, 34, 48, 255};

float SmoothStep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// --- the timers room ---

void Pennant(const std::string& path) {
    Canvas c(170, 150);
    c.Line(8, 2, 8, 148, 4.0f, Rgba{70, 52, 36, 255});
    c.FillCircle(8, 4, 5, kGoldRim);
    c.FillPolygon({14, 10, 166, 64, 14, 118}, kGoldRim);
    c.FillPolygon({18, 17, 152, 64, 18, 111}, kGold);
    c.FillPolygon({18, 17, 152, 64, 18, 64}, Mix(kGold, kIvory, 0.35f));
    c.FillCircle(56, 64, 12, kIvory);
    c.SavePng(path);
}

// Dark everywhere but a soft round opening in the middle of the canvas.
void Veil(const std::string& path) {
    Canvas c(1360, 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1360; ++x) {
            const float d = std::hypot(x + 0.5f - 680.0f, (y + 0.5f - 384.0f) * 1.3f);
            const float a = SmoothStep(170.0f, 420.0f, d);
            c.Set(x, y, Rgba{8, 12, 28, static_cast<uint8_t>(std::lround(225.0f * a))});
        }
    c.SavePng(path);
}

void Medal(const std::string& dir) {
    Canvas m(100, 100);
    m.FillCircle(50, 53, 44, Rgba{0, 0, 0, 80});
    m.FillCircle(50, 50, 44, kGoldRim);
    m.FillCircle(50, 50, 38, kIvory);
    // A small bell on the face.
    m.FillPolygon({50, 26, 66, 44, 70, 66, 30, 66, 34, 44}, kGoldRim);
    m.FillCircle(50, 70, 5, kGoldRim);
    m.SavePng(dir + "medal.png");
    Canvas g(140, 140);
    g.RadialGradient(70, 70, 70, Faded(kGold, 170), Faded(kGold, 0));
    g.RingCircle(70, 70, 47, 4, kGold);
    g.SavePng(dir + "medalglow.png");
}

// --- the logic room ---

void Sky(const std::string& path) {
    Canvas c(1360, 768);
    c.VerticalGradient(0, 0, 1360, 768, Rgba{14, 20, 48, 255}, kNightLow);
    c.RadialGradient(1040, 150, 360, Faded(kGold, 36), Faded(kGold, 0));
    Lcg r{7};
    for (int i = 0; i < 140; ++i) {
        const float x = r.Next() * 1360.0f, y = r.Next() * 430.0f, s = 0.6f + r.Next() * 1.2f;
        c.FillCircle(x, y, s, Faded(kIvory, static_cast<uint8_t>(120 + r.Next() * 120)));
    }
    c.FillCircle(1040, 150, 46, Mix(kIvory, kGold, 0.3f));
    // Two ranges of hills and a meadow for the pieces to stand on.
    std::vector<float> far{0, 768}, near{0, 768};
    for (int x = 0; x <= 1360; x += 20) {
        far.insert(far.end(), {static_cast<float>(x), 500.0f - 50.0f * std::sin(x * 0.006f) - 20.0f * std::sin(x * 0.019f)});
        near.insert(near.end(), {static_cast<float>(x), 580.0f - 30.0f * std::sin(x * 0.004f + 1.0f)});
    }
    far.insert(far.end(), {1360, 768});
    near.insert(near.end(), {1360, 768});
    c.FillPolygon(far, Rgba{28, 44, 62, 255});
    c.FillPolygon(near, Rgba{22, 56, 44, 255});
    c.SaveJpg(path);
}

// A band of soft clouds, seamless across its left and right edges: each puff is a round
// blob whose opacity falls off smoothly, lit from above.
void CloudLayer(const std::string& path, int w, int h, uint32_t seed, int count, float minR, float maxR,
                uint8_t opacity) {
    struct Puff {
        float x, y, r;
    };
    std::vector<Puff> puffs;
    Lcg r{seed};
    for (int i = 0; i < count; ++i) {
        const float cx = r.Next() * w, cy = h * (0.3f + 0.4f * r.Next());
        const float big = minR + r.Next() * (maxR - minR);
        // A cloud is a row of puffs, the largest in the middle.
        const int n = 4 + static_cast<int>(r.Next() * 4);
        for (int k = 0; k < n; ++k) {
            const float t = (k + 0.5f) / n - 0.5f;
            const float pr = big * (1.0f - 1.2f * t * t) * (0.7f + 0.3f * r.Next());
            puffs.push_back({cx + t * big * 3.2f, cy - pr * 0.35f + big * 0.25f * r.Next(), pr});
        }
    }
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float clear = 1.0f, light = 0.0f;
            for (const Puff& p : puffs) {
                float dx = std::fabs(x + 0.5f - p.x);
                dx = std::min(dx, w - dx);  // wrapped, so the band tiles
                const float dy = y + 0.5f - p.y;
                const float d = std::hypot(dx, dy * 1.25f) / p.r;
                if (d >= 1.0f) continue;
                const float a = 1.0f - SmoothStep(0.35f, 1.0f, d);
                clear *= 1.0f - a;
                light = std::max(light, a * (0.5f - 0.5f * dy / p.r));
            }
            const float alpha = 1.0f - clear;
            if (alpha <= 0.0f) continue;
            const Rgba body = Mix(Rgba{150, 160, 196, 255}, Rgba{236, 238, 248, 255}, std::clamp(light * 1.6f, 0.0f, 1.0f));
            c.Set(x, y, Faded(body, static_cast<uint8_t>(std::lround(opacity * alpha))));
        }
    c.SavePng(path);
}

// One tile of a frieze: a gold wave on ivory, the same at both ends.
void Frieze(const std::string& path) {
    Canvas c(64, 40);
    c.FillRect(0, 0, 64, 40, Rgba{60, 48, 34, 255});
    c.FillRect(0, 4, 64, 32, Mix(kIvory, kGoldRim, 0.15f));
    for (int x = 0; x < 64; ++x) {
        const float y = 20.0f + 9.0f * std::sin(x * 2.0f * kPi / 64.0f);
        c.FillCircle(x + 0.5f, y, 2.6f, kGoldRim);
    }
    c.FillCircle(16, 29, 3, kGold);
    c.FillCircle(48, 11, 3, kGold);
    c.SavePng(path);
}

// Falling water, the same at top and bottom so that it can roll endlessly.
void Water(const std::string& path) {
    Canvas c(120, 256);
    Lcg r{11};
    c.VerticalGradient(0, 0, 120, 256, Rgba{70, 120, 170, 220}, Rgba{70, 120, 170, 220});
    for (int i = 0; i < 46; ++i) {
        const float x = 6.0f + r.Next() * 108.0f, y = r.Next() * 256.0f, len = 20.0f + r.Next() * 50.0f;
        for (float off : {-256.0f, 0.0f, 256.0f})
            c.Line(x, y + off, x, y + len + off, 1.5f + r.Next() * 1.5f, Faded(Rgba{210, 230, 246, 255}, 150));
    }
    c.SavePng(path);
}

// The map spot of a room: the room's picture, its unavailable (locked) form, the current
// marker, the task marker, the hover rim and the preview card.
void MapSpot(const std::string& dir) {
    auto tower = [](Canvas& c, Rgba wall, Rgba roof) {
        c.FillRect(44, 48, 52, 72, wall);
        c.FillPolygon({36, 50, 70, 10, 104, 50}, roof);
        c.FillRoundRect(62, 90, 16, 30, 7, Mix(wall, Rgba{0, 0, 0, 255}, 0.45f));
        c.FillCircle(70, 68, 7, Mix(wall, kGold, 0.5f));
    };
    Canvas unav(140, 130);
    tower(unav, Rgba{92, 98, 112, 200}, Rgba{70, 74, 88, 200});
    unav.FillRoundRect(84, 84, 40, 34, 6, Rgba{120, 110, 96, 255});
    unav.RingCircle(104, 82, 11, 4, Rgba{150, 140, 124, 255});
    unav.FillCircle(104, 99, 4, Rgba{50, 44, 40, 255});
    unav.SavePng(dir + "spotunav.png");
    Canvas over(140, 130);
    over.RadialGradient(70, 70, 70, Faded(kGold, 120), Faded(kGold, 0));
    tower(over, Mix(kIvory, kGoldRim, 0.2f), Rgba{180, 70, 60, 255});
    over.SavePng(dir + "spotover.png");
    Canvas cur(40, 40);
    cur.FillPolygon({20, 38, 4, 12, 36, 12}, kGoldRim);
    cur.FillPolygon({20, 32, 9, 15, 31, 15}, kGold);
    cur.SavePng(dir + "spotcur.png");
    Canvas task(36, 36);
    task.FillCircle(18, 18, 16, Rgba{190, 60, 56, 255});
    task.FillRect(16, 7, 4, 14, kIvory);
    task.FillCircle(18, 27, 2.5f, kIvory);
    task.SavePng(dir + "spottask.png");
    Canvas prev(174, 120);
    prev.FillRoundRect(0, 0, 174, 120, 12, kGoldRim);
    prev.FillRoundRect(4, 4, 166, 112, 10, kNight);
    prev.VerticalGradient(10, 10, 154, 70, kNightLow, Rgba{22, 56, 44, 255});
    prev.SavePng(dir + "spotprev.png");
}

void Bell(const std::string& path) {
    Canvas c(96, 110);
    c.Line(48, 2, 48, 18, 3.0f, kInk);
    c.FillPolygon({48, 16, 72, 36, 80, 86, 16, 86, 24, 36}, kGoldRim);
    c.FillPolygon({48, 22, 66, 38, 72, 80, 24, 80, 30, 38}, kGold);
    c.FillRoundRect(10, 84, 76, 10, 5, kGoldRim);
    c.FillCircle(48, 100, 8, kGoldRim);
    c.SavePng(path);
}

void Bubble(const std::string& path) {
    Canvas c(220, 130);
    c.FillRoundRect(4, 6, 210, 96, 24, Rgba{0, 0, 0, 70});
    c.FillRoundRect(0, 0, 210, 96, 24, kIvory);
    c.FillPolygon({40, 90, 70, 90, 30, 126}, kIvory);
    for (int i = 0; i < 3; ++i) c.FillCircle(70.0f + 35.0f * i, 48, 9, kGoldRim);
    c.SavePng(path);
}

void Vane(const std::string& path) {
    Canvas c(120, 150);
    c.Line(60, 30, 60, 148, 4.0f, kInk);
    c.Line(20, 60, 100, 60, 3.0f, kInk);
    c.FillPolygon({100, 52, 116, 60, 100, 68}, kInk);
    c.FillPolygon({8, 44, 30, 60, 8, 76, 16, 60}, kGoldRim);
    c.FillPolygon({34, 46, 86, 46, 96, 34, 60, 22}, kGold);  // the cockerel's back
    c.FillCircle(60, 30, 6, kGoldRim);
    c.SavePng(path);
}

// Air through leaves: low noise swelling and fading twice, seamless at the loop point.
void Wind(const std::string& path) {
    const int rate = 44100, seconds = 6, n = rate * seconds;
    std::vector<float> s(static_cast<size_t>(n));
    Lcg r{3};
    float low = 0.0f, lower = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float white = r.Next() * 2.0f - 1.0f;
        low += (white - low) * 0.05f;
        lower += (low - lower) * 0.08f;
        s[static_cast<size_t>(i)] = lower;
    }
    // The loop joins without a click: the first half second fades in over the last one.
    const int fade = rate / 2;
    for (int i = 0; i < fade; ++i) {
        const float t = static_cast<float>(i) / fade;
        s[static_cast<size_t>(i)] = s[static_cast<size_t>(i)] * t + s[static_cast<size_t>(n - fade + i)] * (1.0f - t);
    }
    s.resize(static_cast<size_t>(n - fade));
    float top = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float swell = 0.55f + 0.45f * std::sin(2.0f * kPi * 2.0f * i / s.size());
        s[i] *= swell;
        top = std::max(top, std::fabs(s[i]));
    }
    if (top > 0.0f)
        for (float& v : s) v *= 0.45f / top;
    const std::string bytes = testsupport::EncodeOggVorbis(s, 1, rate, 0.3f);
    if (bytes.empty())
        assetgen::Fail("cannot encode " + path);
    else
        assetgen::WriteText(path, bytes);
}

void GenerateLogicRooms(const std::string& assets) {
    const std::string fades = assets + "/textures/rooms/fades/";
    assetgen::MakeDirs(fades);
    Pennant(fades + "pennant.png");
    Veil(fades + "veil.png");
    Medal(fades);

    const std::string logic = assets + "/textures/rooms/logic/";
    assetgen::MakeDirs(logic);
    Sky(logic + "sky.jpg");
    CloudLayer(logic + "clouds1.png", 1360, 300, 21, 7, 40.0f, 70.0f, 150);
    CloudLayer(logic + "clouds2.png", 1360, 360, 5, 5, 60.0f, 95.0f, 235);
    Frieze(logic + "frieze.png");
    Water(logic + "water.png");
    MapSpot(logic);
    Bell(logic + "bell.png");
    Bubble(logic + "bubble.png");
    Vane(logic + "vane.png");
    assetgen::MakeDirs(assets + "/sounds");
    Wind(assets + "/sounds/wind.ogg");
}

assetgen::Registrar reg("logicrooms", &GenerateLogicRooms);

}  // namespace
