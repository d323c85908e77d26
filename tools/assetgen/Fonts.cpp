// The demo image fonts: glyph sheets rasterised with FreeType from Debian's DejaVu Sans,
// and the font descriptor of each font (two layers: a shadow or outline halo under the
// face). Every font covers printable ASCII and the Latin-1 characters 160-255.
#include "AssetGen.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

enum class Halo { Shadow, Outline };

struct FontSpec {
    const char* id;    // the font's folder under fonts/ (no '_': see the texture loader)
    const char* file;  // the DejaVu face
    int pixels;        // pixel size of the em
    Halo halo;
    float haloAlpha;   // the halo's strength, drawn black under the face
    const char* purpose;
    const char* faceColour = nullptr;  // the face's colour multiplier ("r g b a"); white when null
};

const FontSpec kFonts[] = {
    {"default", "DejaVuSans.ttf", 18, Halo::Shadow, 0.55f, "body text, captions and help pages"},
    {"default1", "DejaVuSans-Bold.ttf", 16, Halo::Shadow, 0.35f, "button captions"},
    {"small", "DejaVuSans.ttf", 14, Halo::Shadow, 0.5f, "small print and hints"},
    {"big", "DejaVuSans-Bold.ttf", 32, Halo::Outline, 0.85f, "large counters over the board"},
    // The points rising from the tiles: gold in a full black outline, readable on ivory
    // tiles and on dark backgrounds alike.
    {"numbers", "DejaVuSans-Bold.ttf", 24, Halo::Outline, 1.0f, "score numbers rising from the board",
     "1 0.84 0.3 1"},
    {"scores", "DejaVuSans-Bold.ttf", 22, Halo::Outline, 1.0f, "floating bonus texts"},
    {"maproomname", "DejaVuSans-Bold.ttf", 18, Halo::Outline, 0.8f, "names on the map"},
    {"title", "DejaVuSans-Bold.ttf", 40, Halo::Shadow, 0.6f, "screen titles"},
};

constexpr int kPad = 3;           // room for the halo around every glyph
constexpr int kSheetWidth = 1024;  // glyphs are packed in rows up to this width
constexpr int kShadowOffset = 2;   // the shadow falls down and to the right

struct Glyph {
    unsigned code = 0;
    int advance = 0;
    int left = 0, top = 0;  // bitmap placement from the pen on the baseline
    int w = 0, h = 0;
    std::vector<uint8_t> coverage;
    int x = 0, y = 0;  // cell position in the sheets (the bitmap sits kPad inside)
};

std::vector<unsigned> Characters() {
    std::vector<unsigned> out;
    for (unsigned c = 32; c <= 126; ++c) out.push_back(c);
    for (unsigned c = 160; c <= 255; ++c) out.push_back(c);
    return out;
}

// Text as a quoted token of the descriptor language (the file is read one byte per
// character, so Latin-1 bytes go in as they are). A doubled quote would come back as two
// characters, so text holding a ' is put in double quotes; backslashes are escaped.
// Text holding both quote kinds cannot be written: "" is returned.
std::string Quoted(const std::string& text) {
    const bool single = text.find('\'') != std::string::npos, dbl = text.find('"') != std::string::npos;
    if (single && dbl) return std::string();
    const char quote = single ? '"' : '\'';
    std::string out(1, quote);
    for (char c : text) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out + quote;
}

// The halo's coverage at one pixel of the padded cell: a soft blur for a shadow, a round
// dilation with soft edges for an outline.
std::vector<float> MakeHalo(const Glyph& g, Halo halo) {
    const int cw = g.w + 2 * kPad, ch = g.h + 2 * kPad;
    std::vector<float> src(size_t(cw) * ch, 0.0f), out(src.size(), 0.0f);
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) src[size_t(y + kPad) * cw + x + kPad] = g.coverage[size_t(y) * g.w + x] / 255.0f;
    const float radius = halo == Halo::Outline ? 2.0f : 1.5f;
    const int r = int(std::ceil(radius)) + 1;
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
            float acc = 0.0f, weights = 0.0f, best = 0.0f;
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    int sx = x + dx, sy = y + dy;
                    float v = (sx < 0 || sy < 0 || sx >= cw || sy >= ch) ? 0.0f : src[size_t(sy) * cw + sx];
                    float d = std::sqrt(float(dx * dx + dy * dy));
                    if (halo == Halo::Shadow) {
                        float w = std::exp(-(d * d) / (2.0f * radius * radius / 2.0f));
                        acc += v * w;
                        weights += w;
                    } else {
                        float edge = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
                        best = std::max(best, v * edge);
                    }
                }
            }
            out[size_t(y) * cw + x] = halo == Halo::Shadow ? std::min(1.0f, 1.6f * acc / weights) : best;
        }
    }
    return out;
}

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        out += items[i];
        out += (i + 1) % 16 == 0 && i + 1 < items.size() ? "\n    " : " ";
    }
    if (!out.empty()) out.pop_back();
    return out;
}

void MakeFont(FT_Library library, const FontSpec& recipe, const std::string& assets) {
    FT_Face face = nullptr;
    const std::string file = std::string(kFontDir) + recipe.file;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
        assetgen::Fail("cannot open " + file + " (package fonts-dejavu-core)");
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(recipe.pixels));
    const int ascent = int(std::ceil(face->size->metrics.ascender / 64.0));
    const int lineHeight = int(std::ceil(face->size->metrics.height / 64.0));

    std::vector<Glyph> glyphs;
    for (unsigned code : Characters()) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        Glyph g;
        g.code = code;
        g.advance = int(std::lround(slot->advance.x / 64.0));
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.w = int(slot->bitmap.width);
        g.h = int(slot->bitmap.rows);
        g.coverage.resize(size_t(g.w) * g.h);
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) g.coverage[size_t(y) * g.w + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
        glyphs.push_back(std::move(g));
    }

    // Shelf packing in character order.
    int x = 0, y = 0, rowHeight = 0;
    for (Glyph& g : glyphs) {
        const int cw = g.w + 2 * kPad, ch = g.h + 2 * kPad;
        if (x + cw > kSheetWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        g.x = x;
        g.y = y;
        x += cw;
        rowHeight = std::max(rowHeight, ch);
    }
    const int sheetH = y + rowHeight;

    assetgen::Canvas faceSheet(kSheetWidth, sheetH), haloSheet(kSheetWidth, sheetH);
    for (const Glyph& g : glyphs) {
        for (int gy = 0; gy < g.h; ++gy)
            for (int gx = 0; gx < g.w; ++gx)
                faceSheet.Set(g.x + kPad + gx, g.y + kPad + gy, {255, 255, 255, g.coverage[size_t(gy) * g.w + gx]});
        const std::vector<float> halo = MakeHalo(g, recipe.halo);
        const int cw = g.w + 2 * kPad, ch = g.h + 2 * kPad;
        for (int hy = 0; hy < ch; ++hy)
            for (int hx = 0; hx < cw; ++hx)
                haloSheet.Set(g.x + hx, g.y + hy, {255, 255, 255, uint8_t(std::lround(255.0f * halo[size_t(hy) * cw + hx]))});
    }
    const std::string folder = assets + "/fonts/" + recipe.id;
    faceSheet.SavePng(folder + "/face.png");
    haloSheet.SavePng(folder + "/halo.png");

    // Descriptor: the same characters in both layers; the halo's rectangles take the
    // padding, so its offsets are kPad further up and left.
    std::vector<std::string> chars, advances, faceRects, haloRects, faceOffsets, haloOffsets;
    int faceHeight = 0, haloHeight = 0;
    for (const Glyph& g : glyphs) {
        chars.push_back(Quoted(std::string(1, char(g.code))));
        advances.push_back(std::to_string(g.advance));
        const int offX = g.left, offY = ascent - g.top;
        faceRects.push_back("(" + std::to_string(g.x + kPad) + " " + std::to_string(g.y + kPad) + " " +
                            std::to_string(g.w) + " " + std::to_string(g.h) + ")");
        haloRects.push_back("(" + std::to_string(g.x) + " " + std::to_string(g.y) + " " +
                            std::to_string(g.w + 2 * kPad) + " " + std::to_string(g.h + 2 * kPad) + ")");
        faceOffsets.push_back("(" + std::to_string(offX) + " " + std::to_string(offY) + ")");
        haloOffsets.push_back("(" + std::to_string(offX - kPad) + " " + std::to_string(offY - kPad) + ")");
        faceHeight = std::max(faceHeight, g.h + offY);
        haloHeight = std::max(haloHeight, g.h + 2 * kPad + offY - kPad);
    }
    // Kerning pairs of the letters and digits, where the face has any.
    std::vector<std::string> pairs, kerns;
    if (FT_HAS_KERNING(face)) {
        for (const Glyph& a : glyphs) {
            for (const Glyph& b : glyphs) {
                if (a.code > 126 || b.code > 126 || a.code == ' ' || b.code == ' ') continue;
                FT_Vector delta;
                FT_Get_Kerning(face, FT_Get_Char_Index(face, a.code), FT_Get_Char_Index(face, b.code),
                               FT_KERNING_DEFAULT, &delta);
                const int k = int(std::lround(delta.x / 64.0));
                const std::string pair = Quoted(std::string{char(a.code), char(b.code)});
                if (k == 0 || pair.empty()) continue;
                pairs.push_back(pair);
                kerns.push_back(std::to_string(k));
            }
        }
    }
    FT_Done_Face(face);

    // The lines step by the face's own line height whatever the halo adds.
    const int height = std::max(faceHeight, haloHeight);
    const int lineOffset = lineHeight - height;
    const int shadow = recipe.halo == Halo::Shadow ? kShadowOffset : 0;
    char alpha[32];
    std::snprintf(alpha, sizeof(alpha), "%.2f", double(recipe.haloAlpha));

    std::string d;
    d += std::string("# ") + recipe.id + ": DejaVu " + recipe.file + " at " + std::to_string(recipe.pixels) + " pixels, " +
         recipe.purpose + ".\n# Generated by tools/assetgen; edit the generator, not this file.\n\n";
    d += "SetDefaultPointSize " + std::to_string(recipe.pixels) + ";\n";
    d += "Define Chars (" + Join(chars) + ");\n";
    d += "Define Advances (" + Join(advances) + ");\n\n";
    d += "CreateLayer Halo;\nLayerSetImage Halo 'halo';\nLayerSetAscent Halo " + std::to_string(ascent) + ";\n";
    d += "LayerSetOffset Halo (" + std::to_string(shadow) + " " + std::to_string(shadow) + ");\n";
    d += std::string("LayerSetColorMult Halo (0 0 0 ") + alpha + ");\nLayerSetBaseOrder Halo 0;\n";
    d += "LayerSetLineSpacingOffset Halo " + std::to_string(lineOffset) + ";\n";
    d += "LayerSetCharWidths Halo Chars Advances;\n";
    d += "LayerSetCharOffsets Halo Chars (" + Join(haloOffsets) + ");\n";
    d += "LayerSetImageMap Halo Chars (" + Join(haloRects) + ");\n\n";
    d += "CreateLayer Face;\nLayerSetImage Face 'face';\nLayerSetAscent Face " + std::to_string(ascent) + ";\n";
    d += "LayerSetBaseOrder Face 1;\nLayerSetLineSpacingOffset Face " + std::to_string(lineOffset) + ";\n";
    if (recipe.faceColour) d += std::string("LayerSetColorMult Face (") + recipe.faceColour + ");\n";
    d += "LayerSetCharWidths Face Chars Advances;\n";
    d += "LayerSetCharOffsets Face Chars (" + Join(faceOffsets) + ");\n";
    d += "LayerSetImageMap Face Chars (" + Join(faceRects) + ");\n";
    if (!pairs.empty()) {
        d += "\nDefine Pairs (" + Join(pairs) + ");\nDefine Kerns (" + Join(kerns) + ");\n";
        d += "LayerSetKerningPairs Halo Pairs Kerns;\nLayerSetKerningPairs Face Pairs Kerns;\n";
    }
    // CRLF like every other shipped text file; the descriptor reader drops the CRs.
    std::string crlf;
    for (char c : d) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    assetgen::WriteText(folder + "/" + recipe.id + ".txt", crlf);
}

void GenerateFonts(const std::string& assets) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        assetgen::Fail("FreeType did not start");
        return;
    }
    for (const FontSpec& recipe : kFonts) MakeFont(library, recipe, assets);
    FT_Done_FreeType(library);
}

assetgen::Registrar reg("fonts", &GenerateFonts);

}  // namespace
