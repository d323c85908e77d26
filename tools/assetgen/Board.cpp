// The board screen's own pictures: the panel of the level-name popup.
#include "AssetGen.h"

#include <algorithm>
#include <string>

namespace {

using namespace assetgen;

// The level-name panel: a wide night-blue plate with a gold rim and a fine rule.
void LevelNamePanel(const std::string& path) {
    constexpr int kW = 560, kH = 170;
    Canvas panel(kW, kH);
    panel.FillRoundRect(0.5f, 0.5f, kW - 1.0f, kH - 1.0f, 30.0f, assetgen::kGoldRim);
    Canvas body(kW, kH);
    body.FillRoundRect(3.0f, 3.0f, kW - 6.0f, kH - 6.0f, 27.0f, {255, 255, 255, 255});
    for (int y = 0; y < kH; ++y) {
        const Rgba c = Mix({36, 76, 110, 240}, {10, 28, 52, 240}, static_cast<float>(y) / (kH - 1));
        for (int x = 0; x < kW; ++x) {
            const float cover = body.Get(x, y).a / 255.0f;
            if (cover > 0.0f) panel.Blend(x, y, c, cover);
        }
    }
    for (int x = 70; x < kW - 70; ++x) {
        const float t = std::min(x - 70, kW - 71 - x) / 60.0f;
        panel.Blend(x, 96, assetgen::kGold, std::min(t, 1.0f) * 0.6f);
    }
    panel.SavePng(path);
}

void GenerateBoard(const std::string& assets) {
    assetgen::MakeDirs(assets + "/textures/gui");
    LevelNamePanel(assets + "/textures/gui/levelname.png");
}

assetgen::Registrar reg("board", &GenerateBoard);

}  // namespace
