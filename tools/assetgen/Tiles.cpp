// The mahjong tiles of the demo asset set: two tilesets ("classic" on ivory, "jade" on pale
// green stone) of 59 faces each, their previews, the hover mark, the grey shade of blocked
// tiles and the shuffle sprite. A tile picture is 58 x 69: the face (48 x 62) sits at the top
// right, the darker side and a soft shadow show below and to the left, so that a tile one
// layer up (6 px right, 5 px up) reads as stacked.
//
// Faces, 1-based as the game counts them: 1-9 dots, 10-18 bamboo, 19-27 characters,
// 28-31 flowers (one matching family), 32-35 winds, 36-39 seasons (the other family),
// 40-42 dragons, 43-44 spares, then the special tiles: 45 swap, 46 change, 47 plain,
// 48 remover, 49 timer, 50 goal, 51 wall, 52-58 the rainbow colours, 59 goal-to-be.
// The "cards" tileset of the solitaire levels and the "halves" tileset of the logical-pairs
// levels are drawn here too, on the same tile body.
#include "AssetGen.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace assetgen;

constexpr int kTileW = 58, kTileH = 69;
constexpr float kFaceX = 10, kFaceY = 0, kFaceW = 48, kFaceH = 62;
constexpr float kCx = kFaceX + kFaceW / 2, kCy = kFaceY + kFaceH / 2;
constexpr int kFaceCount = 59;

const Rgba kInk{28, 44, 96, 255};
const Rgba kRed{190, 36, 40, 255};
const Rgba kGreen{34, 128, 72, 255};
const Rgba kBlue{36, 86, 170, 255};

struct Look {
    const char* name;
    Rgba faceTop, faceBottom, side, rim;
};
const Look kLooks[] = {
    {"classic", kIvory, {232, 220, 190, 255}, {176, 142, 88, 255}, {150, 116, 64, 255}},
    {"jade", {214, 236, 214, 255}, {178, 214, 186, 255}, {62, 122, 92, 255}, {44, 96, 70, 255}},
};

// Text from DejaVu, centred on (cx, cy) by its ink box.
class TextPen {
public:
    TextPen() {
        if (FT_Init_FreeType(&mLibrary) != 0) return;
        if (FT_New_Face(mLibrary, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0, &mFace) != 0) {
            assetgen::Fail("cannot open DejaVuSans-Bold.ttf (package fonts-dejavu-core)");
            mFace = nullptr;
        }
    }
    ~TextPen() {
        if (mFace) FT_Done_Face(mFace);
        if (mLibrary) FT_Done_FreeType(mLibrary);
    }
    void Draw(Canvas& canvas, const std::string& text, float cx, float cy, int pixels, Rgba colour) {
        if (!mFace) return;
        FT_Set_Pixel_Sizes(mFace, 0, FT_UInt(pixels));
        struct Piece {
            int x, y, w, h;
            std::vector<uint8_t> cover;
        };
        std::vector<Piece> pieces;
        int pen = 0, minX = 1 << 20, minY = 1 << 20, maxX = -(1 << 20), maxY = -(1 << 20);
        for (char ch : text) {
            if (FT_Load_Char(mFace, FT_ULong(static_cast<unsigned char>(ch)), FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = mFace->glyph;
            Piece p{pen + g->bitmap_left, -g->bitmap_top, int(g->bitmap.width), int(g->bitmap.rows), {}};
            for (int y = 0; y < p.h; ++y)
                for (int x = 0; x < p.w; ++x) p.cover.push_back(g->bitmap.buffer[y * g->bitmap.pitch + x]);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x + p.w);
            maxY = std::max(maxY, p.y + p.h);
            pen += int(std::lround(g->advance.x / 64.0));
            pieces.push_back(std::move(p));
        }
        if (pieces.empty()) return;
        const int ox = int(std::lround(cx - (minX + maxX) / 2.0f)), oy = int(std::lround(cy - (minY + maxY) / 2.0f));
        for (const Piece& p : pieces)
            for (int y = 0; y < p.h; ++y)
                for (int x = 0; x < p.w; ++x)
                    canvas.Blend(ox + p.x + x, oy + p.y + y, colour, p.cover[size_t(y) * p.w + x] / 255.0f);
    }

private:
    FT_Library mLibrary = nullptr;
    FT_Face mFace = nullptr;
};

// Positions of n marks in the face's symbol area, for dots and bamboo.
std::vector<std::pair<float, float>> Spots(int n) {
    const float l = kCx - 11, r = kCx + 11, m = kCx, t = kCy - 17, b = kCy + 17, c = kCy;
    switch (n) {
    case 1: return {{m, c}};
    case 2: return {{m, t + 4}, {m, b - 4}};
    case 3: return {{l, t}, {m, c}, {r, b}};
    case 4: return {{l, t + 4}, {r, t + 4}, {l, b - 4}, {r, b - 4}};
    case 5: return {{l, t}, {r, t}, {m, c}, {l, b}, {r, b}};
    case 6: return {{l, t}, {r, t}, {l, c}, {r, c}, {l, b}, {r, b}};
    case 7: return {{l, t - 2}, {m, t + 4}, {r, t + 10}, {l, c + 6}, {r, c + 6}, {l, b + 1}, {r, b + 1}};
    case 8: return {{l, t - 3}, {r, t - 3}, {l, c - 6}, {r, c - 6}, {l, c + 6}, {r, c + 6}, {l, b + 3}, {r, b + 3}};
    default: return {{l, t}, {m, t}, {r, t}, {l, c}, {m, c}, {r, c}, {l, b}, {m, b}, {r, b}};
    }
}

void Dots(Canvas& c, int n) {
    const Rgba colours[3] = {kBlue, kRed, kGreen};
    const auto spots = Spots(n);
    const float radius = n == 1 ? 12.0f : (n <= 4 ? 7.0f : 5.5f);
    for (size_t i = 0; i < spots.size(); ++i) {
        const Rgba col = colours[(n == 1 ? 1 : i / std::max<size_t>(1, (spots.size() + 2) / 3)) % 3];
        c.FillCircle(spots[i].first, spots[i].second, radius, col);
        c.FillCircle(spots[i].first, spots[i].second, radius * 0.45f, Mix(col, {255, 255, 255, 255}, 0.65f));
    }
}

void Stem(Canvas& c, float x, float y, float h, Rgba col) {
    c.FillRoundRect(x - 2.5f, y - h / 2, 5, h, 2.5f, col);
    c.Line(x - 3, y, x + 3, y, 1.6f, Mix(col, {0, 0, 0, 255}, 0.35f));
}

void Bamboo(Canvas& c, int n) {
    if (n == 1) {  // one tall stem with leaves
        Stem(c, kCx, kCy, 40, kGreen);
        c.FillPolygon({kCx, kCy - 6, kCx + 14, kCy - 16, kCx + 4, kCy - 2}, kGreen);
        c.FillPolygon({kCx, kCy + 4, kCx - 14, kCy - 6, kCx - 4, kCy + 8}, kGreen);
        c.FillCircle(kCx, kCy - 20, 3.5f, kRed);
        return;
    }
    const auto spots = Spots(n);
    const float h = n <= 4 ? 20.0f : 13.0f;
    for (size_t i = 0; i < spots.size(); ++i)
        Stem(c, spots[i].first, spots[i].second, h, (n >= 5 && i == spots.size() / 2) ? kRed : kGreen);
}

void Blossom(Canvas& c, int petals, Rgba petal, Rgba heart) {
    c.FillCircle(kCx, kCy, 20, {250, 214, 222, 255});  // the flower family's pink disc
    c.Line(kCx, kCy + 4, kCx, kCy + 22, 2.5f, kGreen);
    for (int i = 0; i < petals; ++i) {
        const float a = 2 * kPi * i / petals - kPi / 2;
        c.FillCircle(kCx + std::cos(a) * 8, kCy - 3 + std::sin(a) * 8, 6, petal);
    }
    c.FillCircle(kCx, kCy - 3, 4.5f, heart);
}

void Season(Canvas& c, int which) {
    c.FillCircle(kCx, kCy, 20, {208, 230, 246, 255});  // the season family's sky disc
    switch (which) {
    case 0:  // spring rain: a cloud and drops
        c.FillCircle(kCx - 6, kCy - 5, 7, {120, 136, 160, 255});
        c.FillCircle(kCx + 5, kCy - 7, 9, {120, 136, 160, 255});
        for (int i = -1; i <= 1; ++i) c.Line(kCx + i * 7, kCy + 5, kCx + i * 7 - 3, kCy + 14, 2.2f, kBlue);
        break;
    case 1:  // summer sun
        for (int i = 0; i < 8; ++i) {
            const float a = 2 * kPi * i / 8;
            c.Line(kCx + std::cos(a) * 11, kCy + std::sin(a) * 11, kCx + std::cos(a) * 17, kCy + std::sin(a) * 17, 2.5f,
                   {230, 150, 20, 255});
        }
        c.FillCircle(kCx, kCy, 9, {246, 196, 40, 255});
        break;
    case 2:  // autumn leaf
        c.FillPolygon({kCx, kCy - 16, kCx + 12, kCy - 2, kCx + 6, kCy + 12, kCx - 6, kCy + 12, kCx - 12, kCy - 2},
                      {206, 96, 30, 255});
        c.Line(kCx, kCy - 12, kCx, kCy + 18, 1.8f, {120, 52, 20, 255});
        break;
    default:  // winter snowflake
        for (int i = 0; i < 3; ++i) {
            const float a = kPi * i / 3;
            c.Line(kCx - std::cos(a) * 15, kCy - std::sin(a) * 15, kCx + std::cos(a) * 15, kCy + std::sin(a) * 15,
                   2.4f, {40, 110, 190, 255});
        }
        c.FillCircle(kCx, kCy, 3, {40, 110, 190, 255});
        break;
    }
}

void Dragon(Canvas& c, int which) {
    switch (which) {
    case 0:
        c.RingCircle(kCx, kCy, 16, 5, kRed);
        c.FillCircle(kCx, kCy, 6, kRed);
        break;
    case 1:
        c.FillPolygon({kCx, kCy - 19, kCx + 15, kCy, kCx, kCy + 19, kCx - 15, kCy}, kGreen);
        c.FillPolygon({kCx, kCy - 9, kCx + 7, kCy, kCx, kCy + 9, kCx - 7, kCy}, kIvory);
        break;
    default:
        c.FillRoundRect(kCx - 15, kCy - 17, 30, 34, 4, kBlue);
        c.FillRoundRect(kCx - 9, kCy - 11, 18, 22, 2, kIvory);
        c.FillRoundRect(kCx - 4, kCy - 6, 8, 12, 1, kBlue);
        break;
    }
}

void Star(Canvas& c, float r, Rgba col) {
    std::vector<float> xy;
    for (int i = 0; i < 10; ++i) {
        const float a = kPi * i / 5 - kPi / 2, rr = i % 2 ? r * 0.45f : r;
        xy.push_back(kCx + std::cos(a) * rr);
        xy.push_back(kCy + std::sin(a) * rr);
    }
    c.FillPolygon(xy, col);
}

void Arrow(Canvas& c, float x0, float y0, float x1, float y1, Rgba col) {
    c.Line(x0, y0, x1, y1, 4, col);
    const float a = std::atan2(y1 - y0, x1 - x0);
    c.FillPolygon({x1 + std::cos(a) * 6, y1 + std::sin(a) * 6, x1 + std::cos(a + 2.2f) * 8, y1 + std::sin(a + 2.2f) * 8,
                   x1 + std::cos(a - 2.2f) * 8, y1 + std::sin(a - 2.2f) * 8},
                  col);
}

void Special(Canvas& c, int type) {
    const Rgba purple{120, 60, 170, 255}, orange{222, 120, 20, 255};
    switch (type) {
    case 1:  // swap: two arrows crossing over
        Arrow(c, kCx - 12, kCy - 8, kCx + 10, kCy - 8, purple);
        Arrow(c, kCx + 12, kCy + 8, kCx - 10, kCy + 8, purple);
        break;
    case 2:  // change: a turning arrow
        c.RingCircle(kCx, kCy, 13, 4, orange);
        c.FillRect(int(kCx) - 2, int(kCy) - 16, 14, 8, {0, 0, 0, 0});
        c.FillPolygon({kCx + 2, kCy - 20, kCx + 12, kCy - 13, kCx + 2, kCy - 6}, orange);
        c.FillCircle(kCx, kCy, 4, orange);
        break;
    case 3:  // plain: a quiet tile with a small grey ring
        c.RingCircle(kCx, kCy, 8, 2, {150, 150, 150, 255});
        break;
    case 4:  // remover: a lightning bolt
        c.FillPolygon({kCx + 4, kCy - 22, kCx - 10, kCy + 3, kCx - 1, kCy + 3, kCx - 5, kCy + 22, kCx + 10, kCy - 4,
                       kCx + 1, kCy - 4},
                      {246, 196, 40, 255});
        break;
    case 5:  // timer: a clock
        c.FillCircle(kCx, kCy, 17, kInk);
        c.FillCircle(kCx, kCy, 14, {250, 250, 250, 255});
        c.Line(kCx, kCy, kCx, kCy - 10, 2.5f, kInk);
        c.Line(kCx, kCy, kCx + 7, kCy + 3, 2.5f, kRed);
        break;
    case 6:  // goal: a gold star on red
        c.FillCircle(kCx, kCy, 20, kRed);
        Star(c, 16, kGold);
        break;
    case 7:  // wall: bricks over the whole face
        for (int row = 0; row < 6; ++row)
            for (int col = -1; col < 4; ++col) {
                const float x = kFaceX + 3 + col * 15 + (row % 2) * 7, y = kFaceY + 4 + row * 9;
                const float x0 = std::max(x, kFaceX + 3), x1 = std::min(x + 13, kFaceX + kFaceW - 3);
                if (x1 > x0) c.FillRoundRect(x0, y, x1 - x0, 7, 1.5f, {168, 84, 56, 255});
            }
        break;
    case 16:  // goal-to-be: the star's outline, still grey
        Star(c, 17, {120, 120, 120, 255});
        Star(c, 12, {236, 236, 236, 255});
        break;
    default:
        if (type >= 8 && type <= 14) {  // rainbow colours
            const Rgba colours[7] = {{214, 40, 40, 255},  {236, 128, 24, 255}, {238, 206, 32, 255}, {48, 160, 64, 255},
                                     {40, 180, 200, 255}, {40, 80, 190, 255},  {130, 60, 180, 255}};
            const Rgba col = colours[type - 8];
            c.FillCircle(kCx, kCy, 18, col);
            c.FillCircle(kCx - 5, kCy - 6, 6, Mix(col, {255, 255, 255, 255}, 0.5f));
        }
        break;
    }
}

const char* const kWinds[4] = {"N", "E", "S", "W"};
const int kSpecialTypes[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16};

void DrawFace(Canvas& c, TextPen& pen, int face) {
    if (face <= 9) return Dots(c, face);
    if (face <= 18) return Bamboo(c, face - 9);
    if (face <= 27) {  // characters: a numeral and a red seal
        pen.Draw(c, std::to_string(face - 18), kCx, kCy - 6, 28, kInk);
        c.FillRoundRect(kCx - 7, kCy + 14, 14, 9, 2, kRed);
        return;
    }
    if (face <= 31) {
        const Rgba petals[4] = {{226, 72, 120, 255}, {246, 150, 40, 255}, {170, 80, 200, 255}, {220, 40, 60, 255}};
        return Blossom(c, 4 + (face - 28), petals[face - 28], {250, 210, 60, 255});
    }
    if (face <= 35) return pen.Draw(c, kWinds[face - 32], kCx, kCy, 32, kInk);
    if (face <= 39) return Season(c, face - 36);
    if (face <= 42) return Dragon(c, face - 40);
    if (face == 43) return Star(c, 15, kGold);
    if (face == 44) {
        c.FillCircle(kCx, kCy, 15, kInk);
        c.FillCircle(kCx + 6, kCy - 4, 13, {0, 0, 0, 0});
        return;
    }
    Special(c, kSpecialTypes[face - 45]);
}

// A tile body of the look with a symbol drawn by drawSymbol on a clear layer.
template <typename DrawSymbol>
Canvas TileWith(const Look& look, DrawSymbol drawSymbol) {
    Canvas tile(kTileW, kTileH);
    tile.FillRoundRect(0, 7, kFaceW, kFaceH, 7, {0, 0, 0, 70});  // shadow
    tile.FillRoundRect(4, 4, kFaceW + 1, kFaceH + 1, 7, look.side);
    Canvas body(kTileW, kTileH);
    body.FillRoundRect(kFaceX, kFaceY, kFaceW, kFaceH, 6, look.rim);
    Canvas inner(kTileW, kTileH);
    inner.FillRoundRect(kFaceX + 1.5f, kFaceY + 1.5f, kFaceW - 3, kFaceH - 3, 5, {255, 255, 255, 255});
    for (int y = 0; y < kTileH; ++y)
        for (int x = 0; x < kTileW; ++x) {
            const float cover = inner.Get(x, y).a / 255.0f;
            if (cover > 0) body.Blend(x, y, Mix(look.faceTop, look.faceBottom, (y - kFaceY) / kFaceH), cover);
        }
    // The symbol is drawn on a clear layer, then clipped to the face.
    Canvas symbol(kTileW, kTileH);
    drawSymbol(symbol);
    for (int y = 0; y < kTileH; ++y)
        for (int x = 0; x < kTileW; ++x) {
            const Rgba s = symbol.Get(x, y);
            if (s.a > 0) body.Blend(x, y, {s.r, s.g, s.b, 255}, s.a / 255.0f * inner.Get(x, y).a / 255.0f);
        }
    tile.Draw(body, 0, 0);
    return tile;
}

Canvas Tile(const Look& look, TextPen& pen, int face) {
    return TileWith(look, [&](Canvas& c) { DrawFace(c, pen, face); });
}

std::string FaceName(int face) {
    char name[8];
    std::snprintf(name, sizeof(name), "f%02d", face);
    return name;
}

void GenerateTiles(const std::string& assets) {
    TextPen pen;
    for (const Look& look : kLooks) {
        const std::string folder = assets + "/tilesets/" + look.name + "/";
        std::vector<Canvas> tiles;
        for (int face = 1; face <= kFaceCount; ++face) {
            tiles.push_back(Tile(look, pen, face));
            tiles.back().SavePng(folder + FaceName(face) + ".png");
        }
        // The chooser's preview: a dot, a bamboo, a character and a dragon side by side.
        Canvas preview(48 * 3 + kTileW, kTileH);
        const int shown[4] = {5, 13, 21, 40};
        for (int i = 3; i >= 0; --i) preview.Draw(tiles[size_t(shown[i] - 1)], i * 48, 0);
        preview.SavePng(folder + "preview.png");
    }

    // The hover and selection mark: a bold amber frame round the face and a light gold veil
    // over it, so that the picked tile reads at a glance on every tileset.
    const Rgba amber{232, 140, 24, 245};
    Canvas frame(kTileW, kTileH);
    frame.FillRoundRect(kFaceX - 3, kFaceY - 3, kFaceW + 6, kFaceH + 6, 9, {255, 255, 255, 255});
    Canvas hole(kTileW, kTileH);
    hole.FillRoundRect(kFaceX + 3, kFaceY + 3, kFaceW - 6, kFaceH - 6, 5, {255, 255, 255, 255});
    Canvas over(kTileW, kTileH);
    for (int y = 0; y < kTileH; ++y)
        for (int x = 0; x < kTileW; ++x) {
            const float inside = hole.Get(x, y).a / 255.0f, covered = frame.Get(x, y).a / 255.0f;
            Rgba p = Mix(amber, kGold, inside);
            p.a = uint8_t(covered * (amber.a * (1.0f - inside) + 70.0f * inside));
            over.Set(x, y, p);
        }
    over.SavePng(assets + "/textures/over.png");

    // The grey veil over blocked tiles.
    Canvas grey(kTileW, kTileH);
    grey.FillRoundRect(kFaceX, kFaceY, kFaceW, kFaceH, 6, {40, 44, 52, 110});
    grey.SavePng(assets + "/textures/collgrey.png");

    // The shuffle sprite: a four-armed gold swirl.
    Canvas swirl(64, 64);
    for (int arm = 0; arm < 4; ++arm)
        for (int i = 0; i < 40; ++i) {
            const float t = i / 40.0f, a = arm * kPi / 2 + t * 2.4f, r = 4 + t * 26;
            swirl.FillCircle(32 + std::cos(a) * r, 32 + std::sin(a) * r, 4.5f * (1 - t) + 1,
                             Mix(kGold, {255, 255, 255, 255}, t * 0.6f));
        }
    swirl.FillCircle(32, 32, 6, {255, 248, 220, 255});
    swirl.SavePng(assets + "/textures/effect/shuffle.png");
}

assetgen::Registrar reg("tiles", &GenerateTiles);

// --- The solitaire cards: four suits of thirteen ranks on white card tiles, each suit's
// fourteenth face marking its untouched foundation, then the other faces the solitaire
// levels pair as usual. Faces 1-13 of a suit are ace to king; four suit colours keep the
// suits apart at a glance.

const Look kCardLook{"cards", {253, 252, 247, 255}, {238, 234, 222, 255}, {168, 140, 98, 255}, {128, 100, 64, 255}};
constexpr int kSuitSize = 14;
constexpr int kOtherFaces = 8;
const Rgba kSuitColours[4] = {{32, 34, 46, 255}, {196, 34, 44, 255}, {34, 92, 186, 255}, {30, 130, 70, 255}};
const char* const kRanks[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

// Suit symbols centred on (x, y), about 2 * s across: spades, hearts, diamonds, clubs.
void SuitSymbol(Canvas& c, int suit, float x, float y, float s, Rgba col) {
    switch (suit) {
    case 0:  // spade: a heart upside down on a foot
        c.FillCircle(x - s * 0.5f, y + s * 0.15f, s * 0.56f, col);
        c.FillCircle(x + s * 0.5f, y + s * 0.15f, s * 0.56f, col);
        c.FillPolygon({x - s * 1.03f, y + s * 0.05f, x + s * 1.03f, y + s * 0.05f, x, y - s * 1.1f}, col);
        c.FillPolygon({x, y + s * 0.2f, x + s * 0.42f, y + s * 1.1f, x - s * 0.42f, y + s * 1.1f}, col);
        break;
    case 1:  // heart
        c.FillCircle(x - s * 0.5f, y - s * 0.3f, s * 0.56f, col);
        c.FillCircle(x + s * 0.5f, y - s * 0.3f, s * 0.56f, col);
        c.FillPolygon({x - s * 1.03f, y - s * 0.15f, x + s * 1.03f, y - s * 0.15f, x, y + s * 1.05f}, col);
        break;
    case 2:  // diamond
        c.FillPolygon({x, y - s * 1.15f, x + s * 0.8f, y, x, y + s * 1.15f, x - s * 0.8f, y}, col);
        break;
    default:  // club: three leaves on a foot
        c.FillCircle(x, y - s * 0.52f, s * 0.47f, col);
        c.FillCircle(x - s * 0.55f, y + s * 0.18f, s * 0.47f, col);
        c.FillCircle(x + s * 0.55f, y + s * 0.18f, s * 0.47f, col);
        c.FillCircle(x, y, s * 0.3f, col);
        c.FillPolygon({x, y + s * 0.1f, x + s * 0.38f, y + s * 1.1f, x - s * 0.38f, y + s * 1.1f}, col);
        break;
    }
}

void CardFace(Canvas& c, TextPen& pen, int suit, int rank) {
    const Rgba col = kSuitColours[suit];
    if (rank == kSuitSize) {  // the foundation marker: the suit's outline, no rank
        SuitSymbol(c, suit, kCx, kCy, 15, {196, 190, 176, 255});
        SuitSymbol(c, suit, kCx, kCy, 11, {246, 242, 232, 255});
        return;
    }
    if (rank == 1) {  // the ace: one large symbol under its letter
        pen.Draw(c, "A", kCx, kFaceY + 12, 17, col);
        SuitSymbol(c, suit, kCx, kCy + 8, 13, col);
        return;
    }
    const bool court = rank >= 11;
    pen.Draw(c, kRanks[rank - 1], kCx, kFaceY + 14, rank == 10 ? 19 : 23, col);
    if (court) {  // a small gold crown over the suit
        const float y = kCy + 4;
        c.FillPolygon({kCx - 11, y + 4, kCx - 11, y - 5, kCx - 5.5f, y, kCx, y - 7, kCx + 5.5f, y, kCx + 11, y - 5,
                       kCx + 11, y + 4},
                      kGold);
        c.FillCircle(kCx, y - 7, 2, col);
    }
    SuitSymbol(c, suit, kCx, kCy + (court ? 18 : 13), court ? 8 : 10, col);
}

// The other faces: a coin, a die, a crown, a clover, a star, a moon, a bell and cherries.
void OtherFace(Canvas& c, int which) {
    switch (which) {
    case 0:
        c.FillCircle(kCx, kCy, 17, {214, 164, 52, 255});
        c.RingCircle(kCx, kCy, 12, 2.5f, {250, 222, 140, 255});
        c.FillRoundRect(kCx - 2, kCy - 7, 4, 14, 1, {250, 222, 140, 255});
        break;
    case 1:
        c.FillRoundRect(kCx - 16, kCy - 16, 32, 32, 6, {60, 64, 86, 255});
        for (const auto& p : {std::make_pair(-8, -8), std::make_pair(8, -8), std::make_pair(0, 0),
                              std::make_pair(-8, 8), std::make_pair(8, 8)})
            c.FillCircle(kCx + p.first, kCy + p.second, 3.2f, {250, 250, 250, 255});
        break;
    case 2:
        c.FillPolygon({kCx - 17, kCy + 10, kCx - 17, kCy - 10, kCx - 8, kCy - 1, kCx, kCy - 15, kCx + 8, kCy - 1,
                       kCx + 17, kCy - 10, kCx + 17, kCy + 10},
                      kGold);
        c.FillRoundRect(kCx - 17, kCy + 10, 34, 6, 2, {200, 150, 50, 255});
        c.FillCircle(kCx, kCy + 3, 3.5f, {196, 34, 44, 255});
        c.FillCircle(kCx - 9, kCy + 5, 2.5f, {34, 92, 186, 255});
        c.FillCircle(kCx + 9, kCy + 5, 2.5f, {34, 92, 186, 255});
        break;
    case 3:
        for (int i = 0; i < 4; ++i) {
            const float a = kPi / 2 * i + kPi / 4;
            c.FillCircle(kCx + std::cos(a) * 8, kCy - 3 + std::sin(a) * 8, 7.5f, {44, 150, 70, 255});
        }
        c.Line(kCx, kCy + 4, kCx + 5, kCy + 20, 2.5f, {44, 120, 60, 255});
        break;
    case 4:
        Star(c, 18, kGold);
        Star(c, 8, {255, 240, 190, 255});
        break;
    case 5:  // a crescent: the disc less a disc set off to the upper right
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x) {
                const float outer = 17.0f - std::hypot(x + 0.5f - kCx, y + 0.5f - kCy);
                const float inner = std::hypot(x + 0.5f - kCx - 8, y + 0.5f - kCy + 5) - 14.0f;
                const float cover = std::clamp(std::min(outer, inner) + 0.5f, 0.0f, 1.0f);
                if (cover > 0) c.Blend(x, y, {60, 80, 150, 255}, cover);
            }
        break;
    case 6:
        c.FillPolygon({kCx - 14, kCy + 10, kCx - 10, kCy - 6, kCx, kCy - 14, kCx + 10, kCy - 6, kCx + 14, kCy + 10},
                      {222, 168, 40, 255});
        c.FillCircle(kCx, kCy - 8, 9, {222, 168, 40, 255});
        c.FillRoundRect(kCx - 16, kCy + 9, 32, 5, 2, {180, 126, 30, 255});
        c.FillCircle(kCx, kCy + 16, 3.5f, {120, 80, 20, 255});
        break;
    default:
        c.Line(kCx - 7, kCy + 6, kCx + 2, kCy - 14, 2, {60, 120, 40, 255});
        c.Line(kCx + 8, kCy + 4, kCx + 2, kCy - 14, 2, {60, 120, 40, 255});
        c.FillPolygon({kCx + 2, kCy - 14, kCx + 12, kCy - 18, kCx + 8, kCy - 10}, {70, 150, 60, 255});
        c.FillCircle(kCx - 8, kCy + 10, 7.5f, {200, 30, 50, 255});
        c.FillCircle(kCx + 9, kCy + 8, 7.5f, {200, 30, 50, 255});
        c.FillCircle(kCx - 10, kCy + 7, 2.2f, {250, 170, 170, 255});
        c.FillCircle(kCx + 7, kCy + 5, 2.2f, {250, 170, 170, 255});
        break;
    }
}

// A gold arrow pointing down from (x, y0) to (x, y1).
void ArrowDown(Canvas& c, float x, float y0, float y1) {
    c.Line(x, y0, x, y1 - 10, 5.0f, kGold);
    c.FillPolygon({x - 10, y1 - 13, x + 10, y1 - 13, x, y1}, kGold);
}

// The solitaire help page's picture, drawn with the real cards: the four piles at the
// bottom as the board shows them, the spade pile started by its king and the other three
// still showing their suit's mark; above them a free king on its way to its empty pile and
// the queen that goes onto the king of her suit.
void SolitaireHelpPicture(const std::string& assets, const std::vector<Canvas>& cards) {
    auto card = [&cards](int suit, int rank) -> const Canvas& { return cards[size_t(suit * kSuitSize + rank - 1)]; };
    constexpr int kLeft = 11, kStride = 60, kCardsY = 18, kPilesY = 168;
    const float faceCentre = kCx;
    Canvas cloth = assetgen::HelpCloth();
    cloth.FillRoundRect(5, kPilesY - 8, 250, kTileH + 14, 10, {6, 26, 20, 255});
    cloth.Draw(card(0, 13), kLeft, kPilesY);
    for (int suit = 1; suit < 4; ++suit) cloth.Draw(card(suit, kSuitSize), kLeft + suit * kStride, kPilesY);
    cloth.Draw(card(0, 12), kLeft, kCardsY);
    cloth.Draw(card(1, 13), kLeft + kStride, kCardsY);
    for (int pile = 0; pile < 2; ++pile)
        ArrowDown(cloth, kLeft + pile * kStride + faceCentre, kCardsY + kTileH + 8, kPilesY - 12);
    cloth.SavePng(assets + "/textures/gui/help/solitaire.png");
}

void GenerateCards(const std::string& assets) {
    TextPen pen;
    const std::string folder = assets + "/tilesets/cards/";
    std::vector<Canvas> cards;
    for (int face = 1; face <= 4 * kSuitSize; ++face) {
        const int suit = (face - 1) / kSuitSize, rank = (face - 1) % kSuitSize + 1;
        cards.push_back(TileWith(kCardLook, [&](Canvas& c) { CardFace(c, pen, suit, rank); }));
        char name[8];
        std::snprintf(name, sizeof(name), "c%02d", face);
        cards.back().SavePng(folder + name + ".png");
    }
    for (int k = 0; k < kOtherFaces; ++k) {
        char name[8];
        std::snprintf(name, sizeof(name), "o%02d", k + 1);
        TileWith(kCardLook, [&](Canvas& c) { OtherFace(c, k); }).SavePng(folder + name + ".png");
    }
    // The preview: a king, a queen, an ace and a seven of different suits.
    Canvas preview(48 * 3 + kTileW, kTileH);
    const int shown[4] = {13, 14 + 12, 28 + 1, 42 + 7};
    for (int i = 3; i >= 0; --i) preview.Draw(cards[size_t(shown[i] - 1)], i * 48, 0);
    preview.SavePng(folder + "preview.png");
    SolitaireHelpPicture(assets, cards);
}

assetgen::Registrar regCards("cards", &GenerateCards);

// --- The "halves" tileset of the logical pairs: a pair is the two halves of one sign. Each
// of 22 signs has its own shape and colour; face 2k + 1 shows the sign's left half in
// colour and its right half pale, face 2k + 2 the other way round, with a fine line where
// the halves meet. So the two tiles of a pair are told by one look, and two equal tiles
// plainly make no whole. Faces 45-59 are the special tiles of the classic set, found by
// their type. The help page on logical pairs shows real pairs of this set, and its cloth
// (drawn here too) the whole signs they make.

const Look kHalvesLook{"halves", {248, 249, 252, 255}, {222, 229, 240, 255}, {96, 116, 156, 255}, {72, 90, 128, 255}};
constexpr int kSignCount = 22;

struct SignLook {
    const char* name;
    Rgba colour;
};
const SignLook kSigns[kSignCount] = {
    {"sun", {232, 132, 24, 255}},      {"heart", {206, 36, 52, 255}},     {"star", {214, 170, 20, 255}},
    {"diamond", {40, 96, 196, 255}},   {"moon", {70, 60, 150, 255}},      {"leaf", {46, 140, 60, 255}},
    {"drop", {30, 150, 190, 255}},     {"flower", {216, 80, 150, 255}},   {"bell", {186, 120, 24, 255}},
    {"house", {150, 84, 46, 255}},     {"tree", {28, 104, 64, 255}},      {"fish", {20, 130, 130, 255}},
    {"crown", {140, 60, 170, 255}},    {"mushroom", {196, 50, 40, 255}},  {"mountain", {84, 104, 136, 255}},
    {"window", {110, 70, 190, 255}},   {"cross", {220, 60, 60, 255}},     {"hexagon", {120, 130, 30, 255}},
    {"ring", {190, 40, 140, 255}},     {"arrow", {30, 50, 120, 255}},     {"note", {40, 40, 48, 255}},
    {"apple", {110, 170, 40, 255}},
};

// Sign k whole, centred on (x, y), about 2 * s across.
void Sign(Canvas& c, int k, float x, float y, float s, Rgba col) {
    const Rgba light = Mix(col, {255, 255, 255, 255}, 0.55f);
    switch (k) {
    case 0:  // sun: a disc in a ring of rays
        for (int i = 0; i < 12; ++i) {
            const float a = 2 * kPi * i / 12;
            c.Line(x + std::cos(a) * s * 0.62f, y + std::sin(a) * s * 0.62f, x + std::cos(a) * s, y + std::sin(a) * s,
                   s * 0.14f, col);
        }
        c.FillCircle(x, y, s * 0.5f, col);
        break;
    case 1:  // heart
        c.FillCircle(x - s * 0.46f, y - s * 0.3f, s * 0.52f, col);
        c.FillCircle(x + s * 0.46f, y - s * 0.3f, s * 0.52f, col);
        c.FillPolygon({x - s * 0.95f, y - s * 0.12f, x + s * 0.95f, y - s * 0.12f, x, y + s * 0.95f}, col);
        break;
    case 2:  // star
        c.FillPolygon(StarPolygon(x, y + s * 0.08f, s, s * 0.42f), col);
        break;
    case 3:  // diamond with a light heart
        c.FillPolygon({x, y - s, x + s * 0.72f, y, x, y + s, x - s * 0.72f, y}, col);
        c.FillPolygon({x, y - s * 0.45f, x + s * 0.32f, y, x, y + s * 0.45f, x - s * 0.32f, y}, light);
        break;
    case 4:  // moon: a disc less a disc, the horns to the right, over a small star
        for (int py = 0; py < c.Height(); ++py)
            for (int px = 0; px < c.Width(); ++px) {
                const float outer = s * 0.9f - std::hypot(px + 0.5f - x, py + 0.5f - y);
                const float inner = std::hypot(px + 0.5f - x - s * 0.42f, py + 0.5f - y + s * 0.05f) - s * 0.7f;
                const float cover = std::clamp(std::min(outer, inner) + 0.5f, 0.0f, 1.0f);
                if (cover > 0) c.Blend(px, py, col, cover);
            }
        break;
    case 5:  // leaf: two arcs meeting at the tips, with a vein
        c.FillPolygon({x, y - s, x + s * 0.55f, y - s * 0.45f, x + s * 0.6f, y + s * 0.2f, x, y + s * 0.85f,
                       x - s * 0.6f, y + s * 0.2f, x - s * 0.55f, y - s * 0.45f},
                      col);
        c.Line(x, y - s * 0.8f, x, y + s, s * 0.1f, light);
        break;
    case 6:  // drop
        c.FillCircle(x, y + s * 0.3f, s * 0.62f, col);
        c.FillPolygon({x, y - s, x + s * 0.58f, y + s * 0.12f, x - s * 0.58f, y + s * 0.12f}, col);
        c.FillCircle(x - s * 0.2f, y + s * 0.3f, s * 0.16f, light);
        break;
    case 7:  // flower: six petals round a light heart
        for (int i = 0; i < 6; ++i) {
            const float a = 2 * kPi * i / 6 - kPi / 2;
            c.FillCircle(x + std::cos(a) * s * 0.55f, y + std::sin(a) * s * 0.55f, s * 0.38f, col);
        }
        c.FillCircle(x, y, s * 0.3f, light);
        break;
    case 8:  // bell
        c.FillPolygon({x - s * 0.75f, y + s * 0.55f, x - s * 0.5f, y - s * 0.2f, x, y - s * 0.8f, x + s * 0.5f,
                       y - s * 0.2f, x + s * 0.75f, y + s * 0.55f},
                      col);
        c.FillCircle(x, y - s * 0.4f, s * 0.45f, col);
        c.FillRoundRect(x - s * 0.9f, y + s * 0.5f, s * 1.8f, s * 0.22f, s * 0.1f, col);
        c.FillCircle(x, y + s * 0.85f, s * 0.18f, col);
        break;
    case 9:  // house: a roof over a wall with a light door
        c.FillPolygon({x - s, y - s * 0.05f, x, y - s, x + s, y - s * 0.05f}, col);
        c.FillRect(int(x - s * 0.7f), int(y - s * 0.1f), int(s * 1.4f), int(s * 1.05f), col);
        c.FillRect(int(x - s * 0.18f), int(y + s * 0.35f), int(s * 0.36f), int(s * 0.6f), light);
        break;
    case 10:  // tree: three tiers on a trunk
        c.FillRect(int(x - s * 0.12f), int(y + s * 0.5f), int(s * 0.26f), int(s * 0.5f), {110, 70, 40, 255});
        for (int i = 0; i < 3; ++i) {
            const float top = y - s + i * s * 0.45f, w = s * (0.45f + i * 0.25f);
            c.FillPolygon({x, top, x + w, top + s * 0.7f, x - w, top + s * 0.7f}, col);
        }
        break;
    case 11:  // fish: a body and a tail, nose left
        c.FillCircle(x - s * 0.15f, y, s * 0.55f, col);
        c.FillPolygon({x - s * 0.9f, y, x - s * 0.3f, y - s * 0.52f, x + s * 0.35f, y}, col);
        c.FillPolygon({x - s * 0.9f, y, x - s * 0.3f, y + s * 0.52f, x + s * 0.35f, y}, col);
        c.FillPolygon({x + s * 0.3f, y, x + s, y - s * 0.55f, x + s, y + s * 0.55f}, col);
        c.FillCircle(x - s * 0.45f, y - s * 0.12f, s * 0.1f, light);
        break;
    case 12:  // crown
        c.FillPolygon({x - s, y + s * 0.5f, x - s, y - s * 0.6f, x - s * 0.5f, y, x, y - s * 0.9f, x + s * 0.5f, y,
                       x + s, y - s * 0.6f, x + s, y + s * 0.5f},
                      col);
        c.FillRoundRect(x - s, y + s * 0.5f, s * 2, s * 0.3f, s * 0.1f, col);
        c.FillCircle(x, y + s * 0.15f, s * 0.16f, light);
        break;
    case 13: {  // mushroom: a spotted cap (a half disc) on a pale stem
        c.FillRoundRect(x - s * 0.28f, y - s * 0.1f, s * 0.56f, s * 1.05f, s * 0.2f, Mix(col, {240, 230, 210, 255}, 0.8f));
        std::vector<float> cap;
        for (int i = 0; i <= 16; ++i) {
            const float a = kPi + kPi * i / 16;
            cap.push_back(x + std::cos(a) * s * 0.95f);
            cap.push_back(y + s * 0.05f + std::sin(a) * s * 0.9f);
        }
        c.FillPolygon(cap, col);
        c.FillCircle(x - s * 0.42f, y - s * 0.3f, s * 0.14f, light);
        c.FillCircle(x + s * 0.25f, y - s * 0.55f, s * 0.12f, light);
        c.FillCircle(x + s * 0.55f, y - s * 0.15f, s * 0.1f, light);
        break;
    }
    case 14:  // mountain with a snow cap
        c.FillPolygon({x - s, y + s * 0.8f, x, y - s * 0.9f, x + s, y + s * 0.8f}, col);
        c.FillPolygon({x - s * 0.3f, y - s * 0.4f, x, y - s * 0.9f, x + s * 0.3f, y - s * 0.4f}, light);
        break;
    case 15:  // window: a square frame with a cross of bars
        c.FillRect(int(x - s * 0.85f), int(y - s * 0.85f), int(s * 1.7f), int(s * 1.7f), col);
        c.FillRect(int(x - s * 0.6f), int(y - s * 0.6f), int(s * 1.2f), int(s * 1.2f), light);
        c.FillRect(int(x - s * 0.09f), int(y - s * 0.6f), int(s * 0.18f) + 1, int(s * 1.2f), col);
        c.FillRect(int(x - s * 0.6f), int(y - s * 0.09f), int(s * 1.2f), int(s * 0.18f) + 1, col);
        break;
    case 16:  // cross
        c.FillRoundRect(x - s * 0.3f, y - s * 0.95f, s * 0.6f, s * 1.9f, s * 0.12f, col);
        c.FillRoundRect(x - s * 0.95f, y - s * 0.3f, s * 1.9f, s * 0.6f, s * 0.12f, col);
        break;
    case 17: {  // hexagon with a light dot
        std::vector<float> xy;
        for (int i = 0; i < 6; ++i) {
            const float a = kPi / 3 * i;
            xy.push_back(x + std::cos(a) * s * 0.95f);
            xy.push_back(y + std::sin(a) * s * 0.95f);
        }
        c.FillPolygon(xy, col);
        c.FillCircle(x, y, s * 0.3f, light);
        break;
    }
    case 18:  // ring
        c.RingCircle(x, y, s * 0.72f, s * 0.4f, col);
        break;
    case 19:  // arrow pointing up
        c.FillPolygon({x, y - s, x + s * 0.8f, y - s * 0.1f, x - s * 0.8f, y - s * 0.1f}, col);
        c.FillRect(int(x - s * 0.28f), int(y - s * 0.15f), int(s * 0.56f) + 1, int(s * 1.1f), col);
        break;
    case 20:  // note: two heads joined by a beam
        c.FillCircle(x - s * 0.55f, y + s * 0.6f, s * 0.3f, col);
        c.FillCircle(x + s * 0.45f, y + s * 0.45f, s * 0.3f, col);
        c.Line(x - s * 0.3f, y + s * 0.6f, x - s * 0.3f, y - s * 0.7f, s * 0.14f, col);
        c.Line(x + s * 0.7f, y + s * 0.45f, x + s * 0.7f, y - s * 0.85f, s * 0.14f, col);
        c.Line(x - s * 0.3f, y - s * 0.7f, x + s * 0.7f, y - s * 0.85f, s * 0.26f, col);
        break;
    default:  // apple: a fruit with a stalk and a leaf
        c.FillCircle(x - s * 0.32f, y + s * 0.15f, s * 0.62f, col);
        c.FillCircle(x + s * 0.32f, y + s * 0.15f, s * 0.62f, col);
        c.Line(x, y - s * 0.35f, x + s * 0.1f, y - s * 0.9f, s * 0.12f, {110, 70, 40, 255});
        c.FillCircle(x + s * 0.38f, y - s * 0.72f, s * 0.2f, {40, 120, 40, 255});
        break;
    }
}

// Face 2k + 1 (left) or 2k + 2 (right) of sign k: the lit half in the sign's colour, the
// other half pale, a dashed line between them.
void HalfFace(Canvas& c, int k, bool leftLit) {
    const Rgba col = kSigns[k].colour, pale = Mix(col, kHalvesLook.faceTop, 0.7f);
    Canvas lit(c.Width(), c.Height()), faint(c.Width(), c.Height());
    Sign(lit, k, kCx, kCy, 17, col);
    Sign(faint, k, kCx, kCy, 17, pale);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const bool left = x + 0.5f < kCx;
            const Rgba p = left == leftLit ? lit.Get(x, y) : faint.Get(x, y);
            if (p.a) c.Blend(x, y, {p.r, p.g, p.b, 255}, p.a / 255.0f);
        }
    for (float y = kFaceY + 6; y < kFaceY + kFaceH - 6; y += 6)
        c.Line(kCx, y, kCx, y + 3, 1.0f, Faded(col, 150));
}

void GenerateHalves(const std::string& assets) {
    const std::string folder = assets + "/tilesets/halves/";
    std::vector<Canvas> tiles;
    for (int face = 1; face <= kFaceCount; ++face) {
        if (face <= 2 * kSignCount)
            tiles.push_back(TileWith(kHalvesLook, [&](Canvas& c) { HalfFace(c, (face - 1) / 2, face % 2 == 1); }));
        else
            tiles.push_back(TileWith(kHalvesLook, [&](Canvas& c) { Special(c, kSpecialTypes[face - 45]); }));
        tiles.back().SavePng(folder + FaceName(face) + ".png");
    }
    // The preview: two pairs, each pair's halves side by side.
    Canvas preview(48 * 3 + kTileW, kTileH);
    const int shown[4] = {1, 2, 7, 8};
    for (int i = 3; i >= 0; --i) preview.Draw(tiles[size_t(shown[i] - 1)], i * 48, 0);
    preview.SavePng(folder + "preview.png");

    // The help page's cloth: the page lays three pairs of real tiles on it (help.txt), rows
    // from y 14, 92 and 170; each row's "=" and whole sign are drawn here.
    Canvas cloth = assetgen::HelpCloth();
    const int helpSigns[3] = {0, 1, 5};
    for (int row = 0; row < 3; ++row) {
        const float y = 14 + row * 78 + kTileH / 2.0f;
        cloth.FillRoundRect(146, y - 8, 22, 4, 2, kGold);
        cloth.FillRoundRect(146, y + 2, 22, 4, 2, kGold);
        cloth.FillCircle(214, y, 30, kHalvesLook.faceTop);
        Sign(cloth, helpSigns[row], 214, y, 22, kSigns[helpSigns[row]].colour);
    }
    cloth.SavePng(assets + "/textures/gui/help/logical.png");
}

assetgen::Registrar regHalves("halves", &GenerateHalves);

}  // namespace
