// The dot of the room hint sparkle: a soft white disc whose brightness falls off to the
// rim, drawn additively by the game so that overlapping dots glow.
#include <algorithm>
#include <cmath>

#include "AssetGen.h"

using namespace assetgen;

namespace {

void GenerateHintSparkle(const std::string& assets) {
    const int size = 32;
    Canvas dot(size, size);
    const float c = (size - 1) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / (size / 2.0f);
            const float v = std::max(0.0f, 1.0f - d);
            const uint8_t a = static_cast<uint8_t>(255.0f * v * v);
            dot.Set(x, y, {255, 250, 225, a});
        }
    dot.SavePng(assets + "/textures/effect/adot_alpha.png");
}

assetgen::Registrar reg("hintsparkle", &GenerateHintSparkle);

}  // namespace
