// The way-in screens: the main menu's night-blue table with its tile stacks and sparkles,
// the map's green table with the reward column, the level button strips of the map
// pictures the game-type table names (normal, hovered, pressed), the stars and the
// caption plate, the panels of the player and difficulty popups, and a small preview of
// every shipped layout drawn from the layout file itself.
#include "AssetGen.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "mahjong/GameTypeTable.h"

namespace {

using namespace assetgen;

using PanelLook = assetgen::PanelColours;

// A five-pointed star centred on (cx, cy).
void Star(Canvas& c, float cx, float cy, float outer, float inner, Rgba colour) {
    c.FillPolygon(StarPolygon(cx, cy, outer, inner), colour);
}

// A gold line that fades out toward both ends.
void GoldRule(Canvas& c, int x0, int x1, int y, float strength) {
    for (int x = x0; x < x1; ++x) {
        const float t = std::min(x - x0, x1 - 1 - x) / 80.0f;
        c.Blend(x, y, kGold, std::min(t, 1.0f) * strength);
        c.Blend(x, y + 1, kGoldRim, std::min(t, 1.0f) * strength * 0.6f);
    }
}

// One mahjong tile seen from the front: a darker body showing as depth below and to the
// left, an ivory face and a soft shadow; a coloured mark stands for the face.
void Tile(Canvas& c, float x, float y, float w, float h, Rgba mark, int kind) {
    const float depth = std::max(3.0f, w * 0.09f);
    c.FillRoundRect(x - depth + 3, y + depth + 3, w, h, w * 0.12f, Rgba{0, 0, 0, 90});
    c.FillRoundRect(x - depth, y + depth, w, h, w * 0.12f, Rgba{170, 150, 110, 255});
    c.FillRoundRect(x, y, w, h, w * 0.12f, Rgba{214, 200, 170, 255});
    c.FillRoundRect(x + 1.5f, y + 1.5f, w - 3, h - 3, w * 0.1f, kIvory);
    const float cx = x + w / 2, cy = y + h / 2;
    switch (kind % 3) {
        case 0:  // dots
            c.RingCircle(cx, cy, w * 0.22f, w * 0.07f, mark);
            c.FillCircle(cx, cy, w * 0.08f, mark);
            break;
        case 1:  // bamboo
            for (int i = -1; i <= 1; ++i) c.Line(cx + i * w * 0.18f, cy - h * 0.26f, cx + i * w * 0.18f, cy + h * 0.26f, w * 0.08f, mark);
            break;
        default: Star(c, cx, cy, w * 0.26f, w * 0.11f, mark); break;
    }
}

// Tiles stacked in storeys, as on the board: each storey one tile shorter and raised.
void TileStack(Canvas& c, float left, float bottom, int base, int storeys, float w, float h) {
    const Rgba marks[3] = {{178, 40, 40, 255}, {30, 120, 70, 255}, {36, 80, 160, 255}};
    int n = 0;
    for (int s = 0; s < storeys; ++s) {
        const int count = base - s;
        const float x0 = left + s * w * 0.5f + s * 4.0f, y0 = bottom - h - s * (h * 0.2f + 6.0f);
        for (int i = 0; i < count; ++i, ++n) Tile(c, x0 + i * w, y0, w, h, marks[n % 3], n);
    }
}

// Sparkles scattered over a background, fixed seed.
void Stars(Canvas& c, int count, uint32_t seed, int x0, int y0, int w, int h) {
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float x = x0 + static_cast<float>(seed >> 16) / 65536.0f * w;
        seed = seed * 1664525u + 1013904223u;
        const float y = y0 + static_cast<float>(seed >> 16) / 65536.0f * h;
        seed = seed * 1664525u + 1013904223u;
        const float r = 0.6f + static_cast<float>(seed >> 24) / 256.0f * 1.2f;
        c.FillCircle(x, y, r, Rgba{255, 244, 214, static_cast<uint8_t>(70 + (seed >> 26) * 10)});
    }
}

void MainMenuBackground(const std::string& assets) {
    Canvas c(kCanvasW, kCanvasH, Rgba{6, 16, 30, 255});
    c.RadialGradient(kCanvasW * 0.5f, kCanvasH * 0.42f, 900.0f, Rgba{40, 78, 112, 255}, Rgba{6, 16, 30, 255});
    Stars(c, 140, 0x51ed270bu, 0, 0, kCanvasW, 220);
    // A moon-like glow behind the title.
    c.RadialGradient(680.0f, 118.0f, 260.0f, Rgba{246, 208, 110, 46}, Rgba{246, 208, 110, 0});
    GoldRule(c, 420, 940, 184, 0.9f);

    // The panel under the menu buttons.
    Canvas panel(320, 488);
    DrawPanelInto(panel, 0, 0, 320, 488, 30.0f, PanelLook{{30, 62, 94, 255}, {8, 24, 44, 255}, kGoldRim, 0.06f, 0, 190});
    c.Draw(panel, 520, 210);

    // The table edge along the bottom and a stack of tiles on either side.
    c.VerticalGradient(0, 690, kCanvasW, 78, Rgba{20, 60, 48, 255}, Rgba{8, 30, 24, 255});
    c.FillRect(0, 688, kCanvasW, 3, kGoldRim);
    TileStack(c, 92, 684, 5, 3, 62, 80);
    TileStack(c, 962, 684, 5, 3, 62, 80);
    c.SaveJpg(assets + "/textures/mainmenu/background.jpg", 92);
}

// Frames 1..8 of a twinkle: a four-pointed gold star growing to full size; frame 0 is clear.
void Sparkles(const std::string& assets) {
    for (int f = 0; f <= 8; ++f) {
        Canvas s(64, 64);
        if (f > 0) {
            const float t = f / 8.0f;
            s.RadialGradient(32, 32, 30.0f * t, Rgba{255, 236, 170, static_cast<uint8_t>(150 * t)}, Rgba{255, 236, 170, 0});
            const float arm = 30.0f * t, waist = 3.0f * t + 0.5f;
            s.FillPolygon({32, 32 - arm, 32 + waist, 32 - waist, 32 + arm, 32, 32 + waist, 32 + waist, 32, 32 + arm,
                           32 - waist, 32 + waist, 32 - arm, 32, 32 - waist, 32 - waist},
                          Rgba{255, 246, 214, 255});
        }
        s.SavePng(assets + "/textures/mainmenu/sparkle" + std::to_string(f) + ".png");
    }
}

// The map: a green table, a lighter field behind the level grid, the reward column with a
// faint ring where each medal will sit (its caption at the top), and a band for the
// buttons. All three lie in the middle 1024 columns, which a 4:3 window shows; the table
// runs on into the margins.
void MapBackground(const std::string& assets) {
    Canvas c(kCanvasW, kCanvasH, Rgba{8, 38, 32, 255});
    c.RadialGradient(kCanvasW * 0.45f, kCanvasH * 0.45f, 950.0f, Rgba{30, 104, 78, 255}, Rgba{8, 38, 32, 255});
    GoldRule(c, 348, 908, 176, 0.8f);

    Canvas field(912, 384);
    DrawPanelInto(field, 0, 0, 912, 384, 26.0f, PanelLook{{20, 70, 56, 255}, {10, 44, 36, 255}, kGoldRim, 0.05f, 0, 150});
    c.Draw(field, 170, 172);

    Canvas column(106, 620);
    DrawPanelInto(column, 0, 0, 106, 620, 24.0f, PanelLook{{24, 56, 80, 255}, {8, 24, 40, 255}, kGoldRim, 0.06f, 0, 200});
    c.Draw(column, 1084, 30);
    for (int i = 0; i < 6; ++i) {
        const float cy = 72 + i * 94 + 48;
        c.FillCircle(1138, cy, 44, Rgba{0, 0, 0, 70});
        c.RingCircle(1138, cy, 44, 2.0f, Faded(kGoldRim, 150));
    }

    Canvas band(912, 92);
    DrawPanelInto(band, 0, 0, 912, 92, 24.0f, PanelLook{{30, 62, 94, 255}, {8, 24, 44, 255}, kGoldRim, 0.06f, 0, 170});
    c.Draw(band, 170, 634);
    c.SaveJpg(assets + "/textures/map/background.jpg", 92);
}

// Each game type has its colour and a small emblem at the top of its button.
struct GameTypeLook {
    Rgba top, bottom;
    void (*emblem)(Canvas&, float cx, float cy, Rgba colour);
};

void EmblemTile(Canvas& c, float cx, float cy, Rgba k) { c.FillRoundRect(cx - 7, cy - 9, 14, 18, 3, k); }
void EmblemPairs(Canvas& c, float cx, float cy, Rgba k) {
    c.FillRoundRect(cx - 16, cy - 9, 13, 18, 3, k);
    c.FillRoundRect(cx + 3, cy - 9, 13, 18, 3, k);
}
void EmblemWall(Canvas& c, float cx, float cy, Rgba k) {
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 3; ++i) c.FillRect(static_cast<int>(cx - 18 + i * 12 + (row % 2) * 6), static_cast<int>(cy - 9 + row * 6), 10, 5, k);
}
void EmblemCollectors(Canvas& c, float cx, float cy, Rgba k) {
    c.FillPolygon({cx - 8, cy - 10, cx + 8, cy - 10, cx + 8, cy - 2, cx + 14, cy - 2, cx, cy + 10, cx - 14, cy - 2, cx - 8, cy - 2}, k);
}
void EmblemCard(Canvas& c, float cx, float cy, Rgba k) {
    c.FillRoundRect(cx - 9, cy - 11, 18, 22, 3, k);
    Star(c, cx, cy, 6, 2.6f, Rgba{255, 255, 255, 220});
}
void EmblemRainbow(Canvas& c, float cx, float cy, Rgba) {
    const Rgba bands[4] = {{220, 70, 60, 255}, {240, 190, 60, 255}, {80, 170, 90, 255}, {70, 120, 210, 255}};
    for (int i = 0; i < 4; ++i)
        for (int a = 0; a <= 40; ++a) {
            const float t = kPi + a * kPi / 40;
            c.FillCircle(cx + (14 - i * 3.2f) * std::cos(t), cy + 7 + (14 - i * 3.2f) * std::sin(t), 1.6f, bands[i]);
        }
}
void EmblemRivers(Canvas& c, float cx, float cy, Rgba k) {
    for (int i = 0; i < 4; ++i)
        for (int s = 0; s < 20; ++s) {
            const float x = cx - 16 + s * 1.6f;
            c.FillCircle(x, cy - 8 + i * 5.5f + 1.5f * std::sin(s * 0.6f + i), 1.2f, k);
        }
}

// The looks of the map pictures, by picture number (the game-type table's map picture):
// 0 usual, 1 logical pairs, 2 great wall, 3 bottom collectors, 4 solitaire, 5 rainbow,
// 6 four rivers. A game type with a picture of its own adds its look here.
const GameTypeLook kLooks[] = {
    {{44, 96, 128, 255}, {16, 44, 70, 255}, EmblemTile},
    {{110, 60, 130, 255}, {50, 24, 66, 255}, EmblemPairs},
    {{140, 78, 44, 255}, {70, 34, 18, 255}, EmblemWall},
    {{40, 112, 92, 255}, {14, 56, 46, 255}, EmblemCollectors},
    {{150, 46, 52, 255}, {72, 18, 24, 255}, EmblemCard},
    {{60, 70, 120, 255}, {24, 28, 60, 255}, EmblemRainbow},
    {{30, 110, 130, 255}, {10, 50, 70, 255}, EmblemRivers},
};

constexpr int kButtonW = 120;
constexpr int kButtonH = 150;

// Three cells stacked from the top: normal, hovered (lighter, bright gold rim), pressed
// (darker, sunk). The well in the middle holds the layout preview, the tray at the bottom
// the stars.
void LevelStrip(const std::string& path, const GameTypeLook& look) {
    Canvas strip(kButtonW, kButtonH * 3);
    for (int s = 0; s < 3; ++s) {
        const int oy = s * kButtonH;
        Rgba top = look.top, bottom = look.bottom, rim = kGoldRim;
        float gloss = 0.14f;
        int shift = 0;
        if (s == 1) {
            top = Mix(top, Rgba{255, 255, 255, 255}, 0.18f);
            bottom = Mix(bottom, Rgba{255, 255, 255, 255}, 0.12f);
            rim = kGold;
            gloss = 0.22f;
        } else if (s == 2) {
            top = Mix(top, Rgba{0, 0, 0, 255}, 0.35f);
            bottom = Mix(bottom, Rgba{0, 0, 0, 255}, 0.2f);
            rim = Rgba{150, 110, 46, 255};
            gloss = 0.0f;
            shift = 2;
        }
        DrawPanelInto(strip, 0, oy, kButtonW, kButtonH, 16.0f, PanelLook{top, bottom, rim, gloss, shift, 255});
        const int d = s == 2 ? 2 : 0;
        strip.FillRoundRect(10 + d, oy + 34 + d, kButtonW - 20, 72, 8, Rgba{0, 0, 0, 80});
        strip.FillRoundRect(16 + d, oy + 110 + d, kButtonW - 32, 34, 10, Rgba{0, 0, 0, 60});
        look.emblem(strip, kButtonW / 2.0f + d, oy + 18.0f + d, s == 1 ? kGold : Rgba{236, 214, 160, 255});
    }
    strip.SavePng(path);
}

// The map pictures the game-type table names: as many as its highest picture number.
#define KM_MAP_PICTURE(code, term, help, background, map, rated, pairTime, Rules, Name) map,
constexpr int kMapPicturesNamed[] = {KM_GAME_TYPES(KM_MAP_PICTURE)};
#undef KM_MAP_PICTURE
constexpr int MapPictureCount() {
    int count = 0;
    for (int picture : kMapPicturesNamed) count = std::max(count, picture + 1);
    return count;
}
static_assert(std::size(kLooks) >= static_cast<size_t>(MapPictureCount()),
              "a map picture of the game-type table has no look in kLooks");

void MapPieces(const std::string& assets) {
    for (int i = 0; i < MapPictureCount(); ++i)
        LevelStrip(assets + "/textures/map/level" + std::to_string(i + 1) + ".png", kLooks[i]);

    Canvas gold(28, 28), gray(28, 28);
    Star(gold, 14, 15, 13.5f, 6.0f, Rgba{150, 104, 30, 255});
    Star(gold, 14, 14, 12.0f, 5.2f, kGold);
    Star(gold, 13, 12, 6.0f, 2.6f, Rgba{255, 240, 190, 200});
    gold.SavePng(assets + "/textures/map/goldstar.png");
    Star(gray, 14, 15, 13.5f, 6.0f, Rgba{20, 24, 28, 200});
    Star(gray, 14, 14, 12.0f, 5.2f, Rgba{96, 104, 110, 255});
    gray.SavePng(assets + "/textures/map/graystar.png");

    // The hover caption's plate: ivory with a gold rim, for dark brown text.
    Canvas plate(200, 30);
    DrawPanelInto(plate, 0, 0, 200, 30, 12.0f, PanelLook{{255, 248, 228, 255}, {226, 210, 170, 255}, kGoldRim, 0.2f, 0, 250});
    plate.SavePng(assets + "/textures/map/plashka_mini.png");
}

void Panels(const std::string& assets) {
    assetgen::DrawMessagePanel(assets + "/textures/gui/selectuser.png", 560, 570);
    assetgen::DrawMessagePanel(assets + "/textures/gui/difficulty.png", 760, 560);
}

// ---------------------------------------------------------------------------------------
// Layout previews.

struct Cell {
    int layer, row, col;
};

// "layer;row;column;kind;section" (rows and columns in half tiles).
bool ParseCell(const std::string& text, Cell& cell) {
    int kind = 0, section = 0;
    return std::sscanf(text.c_str(), "%d;%d;%d;%d;%d", &cell.layer, &cell.row, &cell.col, &kind, &section) >= 3;
}

std::vector<Cell> ReadLayoutCells(const std::string& path) {
    std::vector<Cell> cells;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".ini") == 0) {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            const size_t eq = line.find('=');
            if (line.empty() || eq == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
            Cell cell;
            if (ParseCell(line.substr(eq + 1), cell)) cells.push_back(cell);
        }
        return cells;
    }
    TiXmlDocument doc(path.c_str());
    if (!doc.LoadFile() || !doc.RootElement()) return cells;
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("coll"); e; e = e->NextSiblingElement("coll")) {
        const char* i = e->Attribute("i");
        Cell cell;
        if (i && ParseCell(i, cell)) cells.push_back(cell);
    }
    return cells;
}

// The layout seen from above, fitted into 112 x 68: each tile a small ivory block, upper
// layers shifted up and to the right like on the board.
void LayoutPreview(const std::string& path, const std::vector<Cell>& cells) {
    constexpr int kW = 100, kH = 62;
    Canvas c(kW, kH);
    if (cells.empty()) return;
    int minRow = cells[0].row, maxRow = minRow, minCol = cells[0].col, maxCol = minCol, maxLayer = 0;
    for (const Cell& cell : cells) {
        minRow = std::min(minRow, cell.row);
        maxRow = std::max(maxRow, cell.row);
        minCol = std::min(minCol, cell.col);
        maxCol = std::max(maxCol, cell.col);
        maxLayer = std::max(maxLayer, cell.layer);
    }
    // A tile covers two half-tile columns and two half-tile rows; tiles are 3:4.
    const float cols = maxCol - minCol + 2.0f, rows = maxRow - minRow + 2.0f;
    const float lift = 1.5f;
    const float unit = std::min((kW - 4 - maxLayer * lift) / (cols * 3.0f), (kH - 4 - maxLayer * lift) / (rows * 4.0f));
    const float tw = unit * 6.0f, th = unit * 8.0f;
    const float ox = (kW - cols * unit * 3.0f - maxLayer * lift) / 2.0f;
    const float oy = (kH - rows * unit * 4.0f + maxLayer * lift) / 2.0f;
    std::vector<Cell> sorted = cells;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Cell& a, const Cell& b) { return a.layer < b.layer; });
    for (const Cell& cell : sorted) {
        const float x = ox + (cell.col - minCol) * unit * 3.0f + cell.layer * lift;
        const float y = oy + (cell.row - minRow) * unit * 4.0f - cell.layer * lift;
        const uint8_t shade = static_cast<uint8_t>(std::min(255, 196 + cell.layer * 16));
        c.FillRect(static_cast<int>(x), static_cast<int>(y), std::max(1, static_cast<int>(tw) - 1), std::max(1, static_cast<int>(th) - 1),
                   Rgba{120, 100, 70, 255});
        c.FillRect(static_cast<int>(x), static_cast<int>(y), std::max(1, static_cast<int>(tw) - 2), std::max(1, static_cast<int>(th) - 2),
                   Rgba{shade, static_cast<uint8_t>(shade - 8), static_cast<uint8_t>(shade - 30), 255});
    }
    c.SavePng(path);
}

void LayoutPreviews(const std::string& assets) {
    const std::string folder = assets + "/layouts/";
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        assetgen::Fail("no layouts folder for the previews: " + folder);
        return;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos || dot == 0) continue;
        const std::string ext = name.substr(dot);
        if (ext == ".xml" || ext == ".ini") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    assetgen::MakeDirs(assets + "/textures/layouts");
    for (const std::string& name : names) {
        const std::vector<Cell> cells = ReadLayoutCells(folder + name);
        if (cells.empty()) {
            assetgen::Fail("no tiles in layout " + name);
            continue;
        }
        LayoutPreview(assets + "/textures/layouts/" + name.substr(0, name.rfind('.')) + ".png", cells);
    }
}

void GenerateScreens(const std::string& assets) {
    assetgen::MakeDirs(assets + "/textures/mainmenu");
    assetgen::MakeDirs(assets + "/textures/map");
    MainMenuBackground(assets);
    Sparkles(assets);
    MapBackground(assets);
    MapPieces(assets);
    Panels(assets);
    LayoutPreviews(assets);
}

assetgen::Registrar reg("screens", &GenerateScreens);

}  // namespace
