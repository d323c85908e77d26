// The board's effect pictures: the spinning hint mark, the lightning and sparkle strips,
// the pulse rings, the sparkles and glow of the recharge buttons, the recharge buttons
// themselves, the panels behind the extra slots and the caption pictures (time bonus,
// time over, level lost, level complete, the free-tiles caption), whose lettering is
// rasterised with FreeType from DejaVu Sans Bold.
#include "AssetGen.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace assetgen;

const Rgba kWhite{255, 255, 255, 255};

Rgba WithAlpha(Rgba c, int a) {
    c.a = static_cast<uint8_t>(std::clamp(a, 0, 255));
    return c;
}

// A soft round glint of the colour, fading to nothing at the radius.
void Glint(Canvas& c, float cx, float cy, float r, Rgba colour) {
    c.RadialGradient(cx, cy, r, colour, WithAlpha(colour, 0));
}

// A four-pointed star of the colour about (cx, cy).
void Star(Canvas& c, float cx, float cy, float ray, float waist, float turn, Rgba colour) {
    std::vector<float> outline;
    for (int i = 0; i < 8; ++i) {
        const float r = i % 2 == 0 ? ray : waist;
        const float a = turn - kPi / 2 + i * kPi / 4;
        outline.push_back(cx + r * std::cos(a));
        outline.push_back(cy + r * std::sin(a));
    }
    c.FillPolygon(outline, colour);
}

// ---- Lettering

struct Coverage {
    int w = 0, h = 0;
    std::vector<float> a;  // 0..1 per pixel
    float At(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : a[size_t(y * w + x)]; }
};

// The text as a coverage map of the given pixel size, with `pad` empty pixels around it.
Coverage Rasterise(const std::string& text, int pixels, int pad) {
    Coverage out;
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        assetgen::Fail("FreeType for the captions");
        return out;
    }
    if (FT_New_Face(lib, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0, &face) != 0) {
        assetgen::Fail("DejaVuSans-Bold.ttf for the captions");
        FT_Done_FreeType(lib);
        return out;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
    int width = 0;
    for (unsigned char ch : text) {
        if (FT_Load_Char(face, ch, FT_LOAD_DEFAULT) == 0) width += static_cast<int>(face->glyph->advance.x >> 6);
    }
    out.w = width + 2 * pad;
    out.h = ascent + descent + 2 * pad;
    out.a.assign(size_t(out.w * out.h), 0.0f);
    int penX = pad;
    for (unsigned char ch : text) {
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0) continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        const int left = penX + face->glyph->bitmap_left, top = pad + ascent - face->glyph->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col = 0; col < bm.width; ++col) {
                const int x = left + int(col), y = top + int(row);
                if (x < 0 || y < 0 || x >= out.w || y >= out.h) continue;
                float& dst = out.a[size_t(y * out.w + x)];
                dst = std::max(dst, bm.buffer[row * unsigned(bm.pitch) + col] / 255.0f);
            }
        penX += static_cast<int>(face->glyph->advance.x >> 6);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return out;
}

// The coverage grown by r pixels (a round brush), for outlines and glows.
Coverage Grow(const Coverage& in, int r) {
    Coverage out = in;
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.w; ++x) {
            float best = 0.0f;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const float d = std::sqrt(float(dx * dx + dy * dy));
                    if (d > r + 0.5f) continue;
                    best = std::max(best, in.At(x + dx, y + dy) * std::min(1.0f, r + 0.5f - d + 0.5f));
                }
            out.a[size_t(y * in.w + x)] = best;
        }
    return out;
}

// Gold lettering from top to bottom, a dark rim and a soft glow of `glow` behind it.
Canvas Lettering(const std::string& text, int pixels, Rgba top, Rgba bottom, Rgba glow) {
    const int pad = pixels / 3;
    const Coverage face = Rasterise(text, pixels, pad);
    const Coverage rim = Grow(face, std::max(2, pixels / 16));
    const Coverage halo = Grow(rim, std::max(3, pixels / 6));
    Canvas c(std::max(face.w, 1), std::max(face.h, 1));
    for (int y = 0; y < face.h; ++y)
        for (int x = 0; x < face.w; ++x) {
            c.Blend(x, y, glow, halo.At(x, y) * 0.55f);
            c.Blend(x, y, Rgba{40, 22, 6, 255}, rim.At(x, y));
            const float t = face.h > 1 ? float(y) / float(face.h - 1) : 0.0f;
            c.Blend(x, y, Mix(top, bottom, t), face.At(x, y));
        }
    return c;
}

void Captions(const std::string& assets) {
    const std::string dir = assets + "/textures/loc/";
    assetgen::MakeDirs(dir);
    struct Caption {
        const char* file;
        const char* text;
        Rgba top, bottom, glow;
    } captions[] = {
        {"timebonus", "Time Bonus!", {255, 250, 210, 255}, kGold, {255, 210, 90, 255}},
        {"timeisover", "Time is Over", {255, 236, 220, 255}, {236, 120, 70, 255}, {200, 60, 30, 255}},
        {"loselevel", "Level Lost", {236, 236, 255, 255}, {150, 160, 220, 255}, {60, 70, 160, 255}},
        {"levelcompletetext", "Level Complete!", {255, 250, 210, 255}, kGold, {255, 220, 120, 255}},
    };
    for (const Caption& cap : captions) Lettering(cap.text, 72, cap.top, cap.bottom, cap.glow).SavePng(dir + cap.file + ".png");

    // The free-tiles caption: a dark rounded plate with a short explanation beside the box.
    const Canvas words = Lettering("Shade blocked tiles", 20, kIvory, {230, 220, 190, 255}, {0, 0, 0, 255});
    Canvas plate(words.Width() + 16, words.Height() + 8);
    plate.FillRoundRect(1, 1, float(plate.Width() - 2), float(plate.Height() - 2), 10, {12, 30, 26, 200});
    plate.Draw(words, 8, 4);
    plate.SavePng(dir + "show_free_tiles.png");
}

// ---- Effect sprites

void EffectSprites(const std::string& assets) {
    const std::string dir = assets + "/textures/effect/";
    assetgen::MakeDirs(dir);

    // The hint mark: a gold ring broken into four arcs with arrow heads, so its turning shows.
    Canvas hint(72, 72);
    Glint(hint, 36, 36, 34, {255, 220, 120, 90});
    for (int arc = 0; arc < 4; ++arc) {
        const float start = arc * kPi / 2 + 0.25f, end = start + kPi / 2 - 0.55f;
        for (float a = start; a < end; a += 0.02f)
            hint.FillCircle(36 + 27 * std::cos(a), 36 + 27 * std::sin(a), 3.2f, kGold);
        const float hx = 36 + 27 * std::cos(end), hy = 36 + 27 * std::sin(end);
        const float tx = -std::sin(end), ty = std::cos(end);  // along the arc
        const float nx = std::cos(end), ny = std::sin(end);
        hint.FillPolygon({hx + tx * 9, hy + ty * 9, hx + nx * 7, hy + ny * 7, hx - nx * 7, hy - ny * 7}, kGoldRim);
    }
    hint.RingCircle(36, 36, 27, 1.0f, WithAlpha(kIvory, 140));
    hint.SavePng(dir + "hint.png");

    // Lightning: 19 cells of 20 x 20, a white crackling spark that flares and dies (the
    // bolts are tinted by colour modulation).
    Canvas bolt(20 * 19, 20);
    assetgen::Lcg random{0x2545f491u};
    auto next = [&random]() { return random.Next(); };
    for (int f = 0; f < 19; ++f) {
        const float life = 1.0f - float(f) / 19.0f;
        const float cx = f * 20 + 10.0f, cy = 10.0f;
        Glint(bolt, cx, cy, 9.0f * life + 2.0f, WithAlpha(kWhite, int(200 * life)));
        for (int ray = 0; ray < 3; ++ray) {
            float x = cx, y = cy, a = next() * 2 * kPi;
            for (int seg = 0; seg < 3; ++seg) {
                const float len = (2.0f + next() * 3.0f) * (0.4f + life);
                a += (next() - 0.5f) * 1.6f;
                const float nx = std::clamp(x + std::cos(a) * len, f * 20 + 1.0f, f * 20 + 19.0f);
                const float ny = std::clamp(y + std::sin(a) * len, 1.0f, 19.0f);
                bolt.Line(x, y, nx, ny, 1.2f, WithAlpha(kWhite, int(255 * life)));
                x = nx;
                y = ny;
            }
        }
    }
    bolt.SavePng(dir + "particle_lightning.png");

    // Sparkle: 14 cells of 10 x 10, a tiny star that swells and fades.
    Canvas sparkle(10 * 14, 10);
    for (int f = 0; f < 14; ++f) {
        const float t = float(f) / 13.0f, size = std::sin(t * kPi) * 4.5f + 0.8f;
        Glint(sparkle, f * 10 + 5.0f, 5, size, WithAlpha(kWhite, int(160 * (1 - t * 0.5f))));
        Star(sparkle, f * 10 + 5.0f, 5, size, size * 0.22f, t * kPi / 2, WithAlpha(kWhite, int(255 * (1 - t * 0.4f))));
    }
    sparkle.SavePng(dir + "sparkle.png");

    // Pulse rings: a soft bright ring in four colours, drawn additively by the board.
    const std::string rings = assets + "/textures/rings/";
    assetgen::MakeDirs(rings);
    const struct {
        const char* name;
        Rgba colour;
    } ringColours[] = {{"ringyellow", {255, 214, 80, 255}},
                       {"ringblue", {90, 160, 255, 255}},
                       {"ringgreen", {90, 230, 120, 255}},
                       {"ringpurple", {200, 110, 255, 255}}};
    for (const auto& rc : ringColours) {
        Canvas ring(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const float d = std::sqrt(float((x - 63.5f) * (x - 63.5f) + (y - 63.5f) * (y - 63.5f)));
                const float band = std::exp(-((d - 50.0f) * (d - 50.0f)) / 40.0f);
                const float core = std::exp(-((d - 50.0f) * (d - 50.0f)) / 4.0f);
                Rgba p = Mix(rc.colour, kWhite, core * 0.6f);
                p.a = uint8_t(std::clamp(255.0f * (band * 0.8f + core * 0.5f), 0.0f, 255.0f));
                ring.Set(x, y, p);
            }
        ring.SavePng(rings + rc.name + ".png");
    }

    // The recharge sparkles: small glints in gold, blue and green.
    const std::string fx = assets + "/textures/fx/";
    assetgen::MakeDirs(fx);
    const struct {
        const char* name;
        Rgba colour;
    } sparks[] = {{"hint", {255, 226, 130, 255}}, {"hintblue", {140, 200, 255, 255}}, {"hintgreen", {150, 255, 170, 255}}};
    for (const auto& s : sparks) {
        Canvas c(14, 14);
        Glint(c, 7, 7, 7, WithAlpha(s.colour, 200));
        Star(c, 7, 7, 6.5f, 1.3f, 0.0f, Mix(s.colour, kWhite, 0.6f));
        c.SavePng(fx + s.name + ".png");
    }

    // The glow behind a recharging button: five soft blobs along its width; each pulses on
    // its own, so the light wanders. The board anchors their bottom edge at the button's middle.
    const std::string glow = assets + "/textures/gui/hint/";
    assetgen::MakeDirs(glow);
    for (int k = 1; k <= 5; ++k) {
        Canvas c(119, 70);
        const float cx = 12.0f + (k - 1) * 23.75f;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 119; ++x) {
                const float dx = (x - cx) / 26.0f, dy = (y - 52.0f) / 30.0f;
                const float v = std::exp(-(dx * dx + dy * dy) * 2.2f);
                c.Set(x, y, WithAlpha(Mix(kGold, kIvory, 0.3f), int(150 * v)));
            }
        c.SavePng(glow + "svechenie" + std::to_string(k) + ".png");
    }
}

// ---- Board screen buttons and panels

// One 119 x 61 cell of a round gold-rimmed button in a state; `icon` draws its symbol.
template <typename Icon>
void ButtonCell(Canvas& c, int top, int state, Icon icon) {
    const Rgba faces[4][2] = {{{58, 112, 88, 255}, {22, 62, 48, 255}},
                              {{82, 142, 112, 255}, {34, 84, 64, 255}},
                              {{24, 70, 54, 255}, {46, 100, 78, 255}},
                              {{92, 96, 94, 255}, {58, 60, 60, 255}}};
    const Rgba rim = state == 3 ? Rgba{140, 140, 136, 255} : kGoldRim;
    Canvas cell(119, 61);
    cell.FillRoundRect(3, 5, 114, 54, 22, {0, 0, 0, 90});  // shadow
    cell.FillRoundRect(1, 1, 115, 55, 22, rim);
    Canvas inner(119, 61);
    inner.VerticalGradient(0, 0, 119, 61, faces[state][0], faces[state][1]);
    Canvas mask(119, 61);
    mask.FillRoundRect(4, 4, 109, 49, 19, kWhite);
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 119; ++x) cell.Blend(x, y, inner.Get(x, y), mask.Get(x, y).a / 255.0f);
    cell.FillRoundRect(10, 7, 97, 12, 6, {255, 255, 255, static_cast<uint8_t>(state == 2 ? 18 : 40)});  // sheen
    const int dy = state == 2 ? 1 : 0;
    icon(cell, 59.5f, 29.0f + dy, state == 3 ? Rgba{190, 190, 184, 255} : kIvory);
    c.Draw(cell, 0, top);
}

void BoardButtons(const std::string& assets) {
    const std::string dir = assets + "/textures/gui/gamescreen/";
    assetgen::MakeDirs(dir);
    // Hint: a magnifying glass over a small star.
    auto hintIcon = [](Canvas& c, float cx, float cy, Rgba ink) {
        c.RingCircle(cx - 5, cy - 4, 12, 3.5f, ink);
        c.Line(cx + 4, cy + 5, cx + 14, cy + 15, 5.0f, ink);
        Star(c, cx - 5, cy - 4, 7, 2, 0, kGold);
    };
    // Shuffle: two arrows chasing each other round a circle.
    auto shuffleIcon = [](Canvas& c, float cx, float cy, Rgba ink) {
        for (int half = 0; half < 2; ++half) {
            const float start = half * kPi + 0.35f, end = start + kPi - 0.8f;
            for (float a = start; a < end; a += 0.03f) c.FillCircle(cx + 15 * std::cos(a), cy + 15 * std::sin(a), 2.2f, ink);
            const float hx = cx + 15 * std::cos(end), hy = cy + 15 * std::sin(end);
            const float tx = -std::sin(end), ty = std::cos(end), nx = std::cos(end), ny = std::sin(end);
            c.FillPolygon({hx + tx * 8, hy + ty * 8, hx + nx * 6, hy + ny * 6, hx - nx * 6, hy - ny * 6}, ink);
        }
    };
    // Menu: three bars.
    auto menuIcon = [](Canvas& c, float cx, float cy, Rgba ink) {
        for (int bar = -1; bar <= 1; ++bar) c.FillRoundRect(cx - 15, cy + bar * 9 - 2.5f, 30, 5, 2.5f, ink);
    };
    // Undo: an arrow bending back to the left.
    auto undoIcon = [](Canvas& c, float cx, float cy, Rgba ink) {
        for (float a = -kPi / 2; a < kPi / 2; a += 0.03f) c.FillCircle(cx + 2 + 11 * std::cos(a), cy + 1 + 11 * std::sin(a), 2.4f, ink);
        c.Line(cx + 2, cy + 12, cx - 10, cy + 12, 4.8f, ink);
        c.FillPolygon({cx - 9, cy - 18, cx - 9, cy - 2, cx - 19, cy - 10}, ink);
        c.Line(cx + 2, cy - 10, cx - 10, cy - 10, 4.8f, ink);
    };
    const struct {
        const char* name;
        void (*icon)(Canvas&, float, float, Rgba);
    } buttons[] = {{"hint", hintIcon}, {"shuffle", shuffleIcon}, {"menu", menuIcon}, {"undo", undoIcon}};
    for (const auto& b : buttons) {
        Canvas strip(119, 244);
        for (int state = 0; state < 4; ++state) ButtonCell(strip, state * 61, state, b.icon);
        strip.SavePng(dir + b.name + ".png");
    }

    // The arrow that brings back the free-tiles caption: a small gold disc with a pointer.
    Canvas arrow(36, 144);
    for (int state = 0; state < 4; ++state) {
        const float cy = state * 36 + 18.0f + (state == 2 ? 1.0f : 0.0f);
        const Rgba disc = state == 3 ? Rgba{120, 120, 116, 255} : state == 1 ? Mix(kGold, kIvory, 0.35f) : kGold;
        arrow.FillCircle(18, cy + 1, 16, {0, 0, 0, 90});
        arrow.FillCircle(18, cy, 16, kGoldRim);
        arrow.FillCircle(18, cy, 13.5f, disc);
        arrow.FillPolygon({12, cy - 8, 26, cy, 12, cy + 8}, {40, 30, 14, 255});
    }
    arrow.SavePng(dir + "arrow.png");

    // Panels behind the extra slots at the bottom of the board: a dark tray with a gold rim
    // all round, inside the canvas. The board puts the collectors' and the solitaire's at
    // x 554, so their widths centre them on the slots (centres 596 to 894, and 596 to 820).
    const struct {
        const char* name;
        int w;
    } panels[] = {{"bottom", 382}, {"solitare", 308}, {"rainbow", 532}};
    for (const auto& p : panels) {
        Canvas c(p.w, 90);
        c.FillRoundRect(0, 0, float(p.w), 90, 16, kGoldRim);
        c.FillRoundRect(3, 3, float(p.w - 6), 84, 14, {10, 34, 28, 235});
        c.FillRoundRect(8, 8, float(p.w - 16), 6, 3, {255, 255, 255, 22});
        c.SavePng(dir + p.name + ".png");
    }
}

void GenerateBoardEffects(const std::string& assets) {
    Captions(assets);
    EffectSprites(assets);
    BoardButtons(assets);
}

assetgen::Registrar reg("boardeffects", &GenerateBoardEffects);

}  // namespace
