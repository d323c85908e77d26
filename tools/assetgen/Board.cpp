// The board screen's own pictures: the level-name panel and the centred captions that
// frame play (level complete, time is over, level lost, time bonus), lettered with
// FreeType from DejaVu Sans Bold in gold over a dark outline.
#include "AssetGen.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using assetgen::Canvas;
using assetgen::Mix;
using assetgen::Rgba;

const char* kBoldFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Coverage of a line of text rasterised at the pixel size, with its width and height.
struct TextMask {
    int w = 0, h = 0;
    std::vector<float> cover;
};

TextMask Rasterise(const std::string& text, int pixels) {
    TextMask mask;
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) {
        assetgen::Fail("FreeType did not start");
        return mask;
    }
    FT_Face face;
    if (FT_New_Face(library, kBoldFace, 0, &face) != 0) {
        assetgen::Fail(std::string("no font ") + kBoldFace);
        FT_Done_FreeType(library);
        return mask;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descent = static_cast<int>(-face->size->metrics.descender >> 6);
    int width = 0;
    for (char c : text) {
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) == 0)
            width += static_cast<int>(face->glyph->advance.x >> 6);
    }
    mask.w = width + 2;
    mask.h = ascent + descent + 2;
    mask.cover.assign(static_cast<size_t>(mask.w * mask.h), 0.0f);
    int pen = 1;
    for (char c : text) {
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) continue;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        for (unsigned y = 0; y < bitmap.rows; ++y)
            for (unsigned x = 0; x < bitmap.width; ++x) {
                const int px = pen + face->glyph->bitmap_left + static_cast<int>(x);
                const int py = 1 + ascent - face->glyph->bitmap_top + static_cast<int>(y);
                if (px < 0 || py < 0 || px >= mask.w || py >= mask.h) continue;
                float& cell = mask.cover[static_cast<size_t>(py * mask.w + px)];
                cell = std::max(cell, bitmap.buffer[y * static_cast<unsigned>(bitmap.pitch) + x] / 255.0f);
            }
        pen += static_cast<int>(face->glyph->advance.x >> 6);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return mask;
}

// A caption: gold letters with a vertical sheen over a soft dark outline and glow.
void Caption(const std::string& path, const std::string& text, Rgba top, Rgba bottom) {
    const TextMask mask = Rasterise(text, 72);
    if (mask.w == 0) return;
    constexpr int kMargin = 14;
    Canvas out(mask.w + 2 * kMargin, mask.h + 2 * kMargin);
    auto coverAt = [&](int x, int y) {
        x -= kMargin;
        y -= kMargin;
        if (x < 0 || y < 0 || x >= mask.w || y >= mask.h) return 0.0f;
        return mask.cover[static_cast<size_t>(y * mask.w + x)];
    };
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            // The outline: the strongest coverage within a disc of radius 5, fading out.
            float halo = 0.0f;
            for (int dy = -6; dy <= 6; ++dy)
                for (int dx = -6; dx <= 6; ++dx) {
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    if (d > 6.0f) continue;
                    halo = std::max(halo, coverAt(x + dx, y + dy) * std::min(1.0f, (6.5f - d) / 3.0f));
                }
            if (halo > 0.0f) out.Blend(x, y, {20, 12, 4, 255}, halo * 0.85f);
            const float face = coverAt(x, y);
            if (face > 0.0f) {
                const float t = static_cast<float>(y - kMargin) / std::max(1, mask.h);
                out.Blend(x, y, Mix(top, bottom, std::clamp(t, 0.0f, 1.0f)), face);
            }
        }
    out.SavePng(path);
}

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
    assetgen::MakeDirs(assets + "/textures/loc");
    assetgen::MakeDirs(assets + "/textures/gui");
    LevelNamePanel(assets + "/textures/gui/levelname.png");
    const Rgba gold{255, 230, 150, 255}, deepGold{214, 150, 40, 255};
    Caption(assets + "/textures/loc/levelcompletetext.png", "Level complete!", gold, deepGold);
    Caption(assets + "/textures/loc/timeisover.png", "Time is over", {255, 214, 190, 255}, {210, 90, 60, 255});
    Caption(assets + "/textures/loc/loselevel.png", "Level lost", {255, 214, 190, 255}, {190, 60, 50, 255});
    Caption(assets + "/textures/loc/timebonus.png", "Time bonus!", {220, 250, 255, 255}, {80, 170, 230, 255});
}

assetgen::Registrar reg("board", &GenerateBoard);

}  // namespace
