// The demo clip: a short original animation in Ogg Theora for the video scene object. A
// paper lantern on a string swings across an evening sky while its glow breathes; drawn on
// the generator's canvas frame by frame and encoded with the tests' Theora writer.
#include "AssetGen.h"

#include <cmath>
#include <vector>

#include "TheoraWriter.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 112;
constexpr int kFps = 12;
constexpr int kFrames = 36;  // three seconds
constexpr float kTwoPi = 6.2831853f;

assetgen::Canvas DrawFrame(int frame) {
    const float t = static_cast<float>(frame) / static_cast<float>(kFrames);
    assetgen::Canvas c(kWidth, kHeight);
    c.VerticalGradient(0, 0, kWidth, kHeight, assetgen::Rgba{38, 44, 92, 255}, assetgen::Rgba{176, 108, 96, 255});
    // A few fixed stars that twinkle in turn.
    const float stars[][2] = {{18, 14}, {52, 30}, {96, 10}, {130, 24}, {148, 50}, {30, 48}};
    for (int i = 0; i < 6; ++i) {
        const float twinkle = 0.5f + 0.5f * std::sin(kTwoPi * (t * 2.0f + static_cast<float>(i) / 6.0f));
        c.FillCircle(stars[i][0], stars[i][1], 1.0f + twinkle, assetgen::Mix(assetgen::kIvory, assetgen::Rgba{38, 44, 92, 255}, 0.6f - 0.5f * twinkle));
    }
    // The lantern swings on its string from a point above the frame.
    const float angle = 0.45f * std::sin(kTwoPi * t);
    const float pivotX = kWidth * 0.5f, pivotY = -30.0f, length = 95.0f;
    const float lx = pivotX + length * std::sin(angle), ly = pivotY + length * std::cos(angle);
    c.Line(pivotX, pivotY, lx, ly - 14.0f, 1.5f, assetgen::Rgba{30, 24, 20, 255});
    const float glow = 0.75f + 0.25f * std::sin(kTwoPi * t * 3.0f);
    for (int ring = 4; ring >= 1; --ring) {
        assetgen::Rgba halo = assetgen::kGold;
        halo.a = static_cast<uint8_t>(40.0f * glow);
        c.FillCircle(lx, ly, 14.0f + 7.0f * static_cast<float>(ring), halo);
    }
    c.FillRoundRect(lx - 13.0f, ly - 15.0f, 26.0f, 30.0f, 9.0f, assetgen::Mix(assetgen::kGoldRim, assetgen::kGold, glow));
    c.FillRect(static_cast<int>(lx) - 8, static_cast<int>(ly) - 17, 16, 3, assetgen::Rgba{60, 40, 28, 255});
    c.FillRect(static_cast<int>(lx) - 8, static_cast<int>(ly) + 14, 16, 3, assetgen::Rgba{60, 40, 28, 255});
    c.FillCircle(lx, ly, 5.0f * glow, assetgen::kIvory);
    return c;
}

// Studio-range Y'CbCr, as the player's conversion expects it.
testsupport::YCbCr ToYCbCr(assetgen::Rgba p) {
    const float r = p.r, g = p.g, b = p.b;
    auto clamp = [](float v) { return static_cast<uint8_t>(v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v + 0.5f)); };
    return testsupport::YCbCr{clamp(16.0f + (65.481f * r + 128.553f * g + 24.966f * b) / 255.0f),
                              clamp(128.0f + (-37.797f * r - 74.203f * g + 112.0f * b) / 255.0f),
                              clamp(128.0f + (112.0f * r - 93.786f * g - 18.214f * b) / 255.0f)};
}

void GenerateVideos(const std::string& assets) {
    std::vector<assetgen::Canvas> frames;
    for (int f = 0; f < kFrames; ++f) frames.push_back(DrawFrame(f));
    testsupport::TheoraClipParams clip;
    clip.width = kWidth;
    clip.height = kHeight;
    clip.fpsNum = kFps;
    clip.frames = kFrames;
    clip.quality = 48;
    const std::string bytes = testsupport::EncodeTheora(
        clip, [&frames](int f, int x, int y) { return ToYCbCr(frames[static_cast<size_t>(f)].Get(x, y)); });
    assetgen::MakeDirs(assets + "/video");
    if (bytes.empty())
        assetgen::Fail("cannot encode video/lantern.ogv");
    else
        assetgen::WriteText(assets + "/video/lantern.ogv", bytes);
}

assetgen::Registrar reg("videos", &GenerateVideos);

}  // namespace
