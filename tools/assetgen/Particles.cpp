// The particle images of the demo asset set: a soft glow, a four-ray spark and a
// five-pointed star, in ivory and gold. Effects tint them further with their colour graphs.
#include "AssetGen.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace assetgen;

assetgen::Rgba WithAlpha(assetgen::Rgba c, float a) {
    c.a = static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
    return c;
}

// A round glow: an ivory core fading through gold into nothing at the edge.
assetgen::Canvas Glow(int size) {
    assetgen::Canvas c(size, size);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            if (d >= 1.0f) continue;
            float fall = (1.0f - d) * (1.0f - d);
            c.Set(x, y, WithAlpha(assetgen::Mix(kIvory, kGold, std::min(1.0f, d * 1.4f)), fall));
        }
    return c;
}

// Four thin rays crossing over a small bright core.
assetgen::Canvas Spark(int size) {
    assetgen::Canvas c(size, size);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = std::fabs(x + 0.5f - r) / r;
            float dy = std::fabs(y + 0.5f - r) / r;
            float d = std::hypot(dx, dy);
            float core = std::max(0.0f, 1.0f - d * 3.0f);
            float rayX = std::max(0.0f, 1.0f - dx) * std::exp(-dy * r * 0.9f);
            float rayY = std::max(0.0f, 1.0f - dy) * std::exp(-dx * r * 0.9f);
            float a = std::min(1.0f, core + rayX + rayY);
            if (a > 0.004f) c.Set(x, y, WithAlpha(assetgen::Mix(kIvory, kGold, std::min(1.0f, d)), a));
        }
    return c;
}

// A gold five-pointed star, point up, with a soft ivory glow at its heart.
assetgen::Canvas Star(int size) {
    const float r = size * 0.5f;
    std::vector<float> outline;
    for (int i = 0; i < 10; ++i) {
        float radius = (i % 2 == 0) ? r * 0.92f : r * 0.40f;
        float angle = -kPi / 2 + i * kPi / 5;
        outline.push_back(r + radius * std::cos(angle));
        outline.push_back(r + radius * std::sin(angle));
    }
    // The polygon's coverage becomes the alpha of a colour that warms from the centre out.
    assetgen::Canvas mask(size, size);
    mask.FillPolygon(outline, {255, 255, 255, 255});
    assetgen::Canvas c(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t coverage = mask.Get(x, y).a;
            if (!coverage) continue;
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            c.Set(x, y, WithAlpha(assetgen::Mix(kIvory, kGold, std::min(1.0f, d * 2.2f)), coverage / 255.0f));
        }
    return c;
}

void GenerateParticles(const std::string& assets) {
    const std::string dir = assets + "/particles/";
    Glow(64).SavePng(dir + "glow.png");
    Spark(32).SavePng(dir + "spark.png");
    Star(32).SavePng(dir + "star.png");
}

assetgen::Registrar reg("particles", &GenerateParticles);

}  // namespace
