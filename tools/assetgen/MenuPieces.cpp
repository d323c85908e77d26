// The pictures of the in-game menus: the tip bubble and its arrow, the level-complete
// panel and stars, the game menu, options and help panels with their buttons, the help
// pages' pictures, the pause cover, the more-games backdrop and the bonus-time ring.
#include "AssetGen.h"
#include "RiversPicture.h"
#include "mahjong/RiverPath.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace assetgen;

const Rgba kNightDeep{8, 22, 40, 255};

// A rounded panel: gold rim around a night-blue gradient body.
void Panel(Canvas& c, float x, float y, float w, float h, float radius, uint8_t alpha = 246) {
    Canvas body(c.Width(), c.Height());
    body.FillRoundRect(x + 2, y + 2, w - 4, h - 4, std::max(radius - 2, 1.0f), {255, 255, 255, 255});
    c.FillRoundRect(x, y, w, h, radius, {kGoldRim.r, kGoldRim.g, kGoldRim.b, alpha});
    for (int py = 0; py < c.Height(); ++py)
        for (int px = 0; px < c.Width(); ++px) {
            const float cover = body.Get(px, py).a / 255.0f;
            if (cover <= 0.0f) continue;
            const float t = h > 1 ? std::clamp((py - y) / h, 0.0f, 1.0f) : 0.0f;
            Rgba col = Mix({38, 76, 110, alpha}, {10, 28, 52, alpha}, t);
            col.a = alpha;
            c.Blend(px, py, col, cover);
        }
}

void Star(const std::string& path, int size, bool gold) {
    Canvas c(size, size);
    const float h = size / 2.0f;
    // A dark halo so the star reads on the panel, then the body and a lighter upper half.
    c.FillPolygon(StarPolygon(h, h + 1, h - 1, h * 0.45f), {0, 0, 0, 110});
    const Rgba body = gold ? Rgba{236, 184, 60, 255} : Rgba{86, 98, 112, 255};
    const Rgba light = gold ? Rgba{255, 236, 150, 255} : Rgba{128, 140, 152, 255};
    c.FillPolygon(StarPolygon(h, h, h - 4, h * 0.42f), body);
    Canvas top(size, size);
    top.FillPolygon(StarPolygon(h, h, h - 8, h * 0.36f), light);
    for (int y = 0; y < size * 0.5f; ++y)
        for (int x = 0; x < size; ++x)
            if (top.Get(x, y).a) c.Blend(x, y, light, top.Get(x, y).a / 255.0f * 0.7f);
    c.SavePng(path);
}

void TipPictures(const std::string& assets) {
    Canvas bubble(360, 150);
    Panel(bubble, 0, 0, 360, 150, 20.0f, 240);
    bubble.SavePng(assets + "/textures/gui/tip/tip.png");
    // The arrow points from the bubble's lower edge down to the left: its tip is the
    // bottom-left corner; the tip window mirrors it for the other quadrants. Its upper 56
    // pixels lie under the bubble, the rest pokes out towards the point.
    Canvas arrow(44, 96);
    arrow.FillPolygon({8, 0, 42, 0, 2, 94}, kGoldRim);
    arrow.FillPolygon({12, 0, 37, 0, 5, 84}, {24, 56, 86, 240});
    arrow.SavePng(assets + "/textures/gui/tip/arrow.png");
}

void LevelCompletePictures(const std::string& assets) {
    assetgen::DrawMessagePanel(assets + "/textures/gui/levelcomplete/panel.png", 720, 580);
    const int sizes[3] = {84, 100, 84};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        Star(assets + "/textures/gui/levelcomplete/graystar" + n + ".png", sizes[i], false);
        Star(assets + "/textures/gui/levelcomplete/star" + n + ".png", sizes[i], true);
    }
    // A gold ribbon kept for the new-best display.
    Canvas best(160, 56);
    best.FillRoundRect(0, 0, 160, 56, 14, kGoldRim);
    best.FillRoundRect(3, 3, 154, 50, 11, kGold);
    best.FillPolygon(StarPolygon(80, 28, 20, 9), {255, 250, 230, 255});
    best.SavePng(assets + "/textures/loc/newhighscore.png");
}

constexpr int kArrowSize = 56;

void Chevron(Canvas& strip, int state, int x, int y, bool right) {
    const float s = kArrowSize;
    const float y0 = y + s * 0.28f, y1 = y + s * 0.5f, y2 = y + s * 0.72f;
    const float xa = x + (right ? s * 0.4f : s * 0.6f), xb = x + (right ? s * 0.62f : s * 0.38f);
    const Rgba col = state == 3 ? Rgba{170, 170, 170, 255} : kGold;
    strip.Line(xa, y0, xb, y1, 6.0f, col);
    strip.Line(xb, y1, xa, y2, 6.0f, col);
}
void ChevronLeft(Canvas& strip, int state, int x, int y) { Chevron(strip, state, x, y, false); }
void ChevronRight(Canvas& strip, int state, int x, int y) { Chevron(strip, state, x, y, true); }

void MenuPanels(const std::string& assets) {
    assetgen::DrawMessagePanel(assets + "/textures/gui/gamemenu/panel.png", 520, 700);
    assetgen::DrawMessagePanel(assets + "/textures/gui/options/panel.png", 640, 500);
    assetgen::DrawMessagePanel(assets + "/textures/gui/help/panel.png", 760, 600);
    assetgen::DrawButtonStrip(assets + "/textures/gui/buttons/menubutton.png", 300, 46, 14.0f);
    assetgen::DrawButtonStrip(assets + "/textures/gui/buttons/arrowleft.png", kArrowSize, kArrowSize, 14.0f, ChevronLeft);
    assetgen::DrawButtonStrip(assets + "/textures/gui/buttons/arrowright.png", kArrowSize, kArrowSize, 14.0f, ChevronRight);
}

// Help pictures: a small scene of tiles for each game type, on a dark cloth.
struct MiniTile {
    float x, y;
    Rgba mark;
    int shape;  // 0 dot, 1 bar, 2 ring, 4 wall
    bool dim = false;
};

void DrawMiniTile(Canvas& c, const MiniTile& t) {
    const float w = 40, h = 50;
    c.FillRoundRect(t.x + 4, t.y + 4, w, h, 6, {0, 0, 0, 90});
    c.FillRoundRect(t.x, t.y, w, h, 6, {176, 160, 120, 255});
    Rgba face = t.dim ? Rgba{190, 186, 172, 255} : kIvory;
    if (t.shape == 4) face = {150, 120, 90, 255};
    c.FillRoundRect(t.x + 2, t.y + 2, w - 6, h - 6, 5, face);
    const float cx = t.x + (w - 4) / 2, cy = t.y + (h - 4) / 2;
    switch (t.shape) {
        case 0: c.FillCircle(cx, cy, 9, t.mark); break;
        case 1: c.Line(cx, cy - 13, cx, cy + 13, 6, t.mark); break;
        case 2: c.RingCircle(cx, cy, 10, 4, t.mark); break;
        case 4: c.Line(t.x + 6, cy, t.x + w - 10, cy, 3, {110, 84, 60, 255}); break;
        default: break;
    }
}

void Highlight(Canvas& c, float x, float y) { c.RingCircle(x + 18, y + 23, 30, 3, kGold); }

// Four rivers: a flat field and the line the rule's own search finds between the pair, so
// that the picture never shows a line the rule would not allow.
void RiversPicture(const std::string& path, Rgba pairMark, Rgba otherMark) {
    using namespace riverspicture;
    // The field with its margin: places shift by one so that the margin starts at 0.
    RiverField field(kRows + 2, kCols + 2);
    RiverCell from, to;
    for (int r = 0; r < kRows; ++r)
        for (int col = 0; col < kCols; ++col) {
            const char place = kField[r][col];
            if (place == 'A') from = {r + 1, col + 1};
            if (place == 'B') to = {r + 1, col + 1};
            field.SetBlocked(r + 1, col + 1, place != '.');
        }
    std::vector<RiverCell> corners;
    if (FindRiverLine(field, from, to, corners) > kRiverMaxSegments) {
        assetgen::Fail("the four-rivers help picture: its pair is not joined by a line the rule allows");
        return;
    }
    Canvas c = HelpCloth();
    // The line first: the tiles of the pair then cover its ends.
    for (size_t i = 1; i < corners.size(); ++i)
        c.Line(PlaceX(corners[i - 1].mCol - 1), PlaceY(corners[i - 1].mRow - 1), PlaceX(corners[i].mCol - 1),
               PlaceY(corners[i].mRow - 1), kLineWidth, kGold);
    for (int r = 0; r < kRows; ++r)
        for (int col = 0; col < kCols; ++col) {
            const char place = kField[r][col];
            if (place == '#') DrawMiniTile(c, {TileLeft(col), TileTop(r), otherMark, 1, true});
            if (place == 'A' || place == 'B') DrawMiniTile(c, {TileLeft(col), TileTop(r), pairMark, 0});
        }
    c.SavePng(path);
}

void HelpPictures(const std::string& assets) {
    const Rgba red{200, 50, 50, 255}, green{40, 140, 70, 255}, blue{50, 90, 190, 255};
    const Rgba orange{230, 130, 40, 255}, yellow{220, 200, 40, 255}, violet{140, 70, 190, 255};
    const std::string dir = assets + "/textures/gui/help/";
    {  // usual: a small pyramid with a free matching pair marked
        Canvas c = HelpCloth();
        for (int i = 0; i < 4; ++i) DrawMiniTile(c, {40.0f + i * 44, 150, i == 0 || i == 3 ? red : blue, i % 3});
        for (int i = 0; i < 3; ++i) DrawMiniTile(c, {62.0f + i * 44, 96, green, 1});
        DrawMiniTile(c, {106, 42, red, 0});
        Highlight(c, 40, 150);
        Highlight(c, 172, 150);
        c.SavePng(dir + "usual.png");
    }
    // The logical pairs' picture is drawn with the tileset it shows (Tiles.cpp).
    {  // great wall: a wall through the middle, tiles on both sides
        Canvas c = HelpCloth();
        for (int i = 0; i < 4; ++i) DrawMiniTile(c, {110, 20.0f + i * 54, kIvory, 4});
        DrawMiniTile(c, {40, 90, blue, 0});
        DrawMiniTile(c, {180, 110, blue, 0});
        Highlight(c, 40, 90);
        Highlight(c, 180, 110);
        c.SavePng(dir + "wall.png");
    }
    // The solitaire picture is drawn with the cards it shows (Tiles.cpp).
    {  // rainbow: the seven colours in order
        Canvas c = HelpCloth();
        const Rgba colours[7] = {red, orange, yellow, green, {60, 170, 200, 255}, blue, violet};
        for (int i = 0; i < 7; ++i) c.FillRoundRect(22.0f + i * 31, 180, 26, 40, 6, colours[i]);
        for (int i = 0; i < 3; ++i) DrawMiniTile(c, {50.0f + i * 56, 60, colours[i * 2], 0});
        c.SavePng(dir + "rainbow.png");
    }
    {  // bottom collectors: five slots under a few tiles
        Canvas c = HelpCloth();
        for (int i = 0; i < 4; ++i) DrawMiniTile(c, {40.0f + i * 46, 50, i % 2 ? green : red, i % 2});
        for (int i = 0; i < 5; ++i) {
            c.FillRoundRect(22.0f + i * 44, 170, 40, 50, 6, {6, 26, 20, 255});
            c.RingCircle(42.0f + i * 44, 195, 16, 2, kGoldRim);
        }
        c.FillCircle(42, 195, 9, red);
        c.SavePng(dir + "collectors.png");
    }
    RiversPicture(dir + "rivers.png", blue, green);
    // The special tiles' page lays this band twice, each under a row of two of the
    // tileset's own special tiles; their names go on the panel under each band, since a
    // page draws its pictures over its texts.
    HelpCloth(260, 88).SavePng(dir + "special.png");
}

void PauseAndMoreGames(const std::string& assets) {
    Canvas cover(1360, 768, {4, 12, 22, 190});
    Panel(cover, 400, 290, 560, 190, 26.0f, 246);
    cover.SavePng(assets + "/textures/gui/pause/cover.png");

    Canvas back(1360, 768);
    back.VerticalGradient(0, 0, 1360, 768, {20, 52, 84, 255}, kNightDeep);
    back.RadialGradient(680, 300, 700, {34, 80, 112, 255}, {10, 26, 46, 255});
    Panel(back, 340, 110, 680, 560, 30.0f, 236);
    for (int i = 0; i < 40; ++i) {
        // A scatter of faint gold dots, fixed by the index.
        const float x = static_cast<float>((i * 397) % 1360), y = static_cast<float>((i * 211) % 768);
        if (x > 330 && x < 1030 && y > 100 && y < 680) continue;
        back.FillCircle(x, y, 2.0f + i % 3, {246, 208, 110, 90});
    }
    back.SaveJpg(assets + "/textures/gui/moregames/back.jpg");
}

void ComboRings(const std::string& assets) {
    constexpr int kFrames = 10, kSize = 96;
    for (int f = 0; f < kFrames; ++f) {
        Canvas c(kSize, kSize);
        const float cx = kSize / 2.0f, cy = kSize / 2.0f;
        c.FillCircle(cx, cy + 2, 40, {0, 0, 0, 90});
        c.FillCircle(cx, cy, 38, {16, 44, 70, 230});
        c.RingCircle(cx, cy, 38, 3, kGoldRim);
        // The remaining time: an arc that shrinks clockwise from the top.
        const float left = 1.0f - static_cast<float>(f) / kFrames;
        const int steps = static_cast<int>(left * 72);
        for (int i = 0; i < steps; ++i) {
            const float a0 = -kPi / 2 + i * 2 * kPi / 72, a1 = a0 + 2 * kPi / 72;
            c.Line(cx + 31 * std::cos(a0), cy + 31 * std::sin(a0), cx + 31 * std::cos(a1), cy + 31 * std::sin(a1), 6,
                   kGold);
        }
        c.SavePng(assets + "/textures/gui/combo/ring" + std::to_string(f) + ".png");
    }
}

void GenerateMenuPieces(const std::string& assets) {
    TipPictures(assets);
    LevelCompletePictures(assets);
    MenuPanels(assets);
    HelpPictures(assets);
    PauseAndMoreGames(assets);
    ComboRings(assets);
}

assetgen::Registrar reg("menus", &GenerateMenuPieces);

}  // namespace

// The dark cloth with a gold rim that every help picture is drawn on.
assetgen::Canvas assetgen::HelpCloth(int w, int h) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    Canvas c(w, h);
    c.FillRoundRect(0, 0, fw, fh, 16, kGoldRim);
    c.FillRoundRect(3, 3, fw - 6, fh - 6, 14, {18, 70, 52, 255});
    c.RadialGradient(fw / 2, fh * 0.44f, std::max(fw, fh) * 0.68f, {30, 96, 72, 255}, {12, 52, 38, 255});
    Canvas mask(w, h);
    mask.FillRoundRect(3, 3, fw - 6, fh - 6, 14, {255, 255, 255, 255});
    Canvas out(w, h);
    out.FillRoundRect(0, 0, fw, fh, 16, kGoldRim);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (mask.Get(x, y).a) out.Blend(x, y, c.Get(x, y), mask.Get(x, y).a / 255.0f);
    return out;
}
