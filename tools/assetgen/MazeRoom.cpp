// The pictures of the puzzle room "mazes.xml": a stone maze with a gold ball, a sliding
// puzzle of fifteen numbered pieces cut from one night picture, a small case with three
// number wheels that opens on its combination and holds a spinning star, and a glass tube
// whose liquid rises and falls. Night-blue, ivory and gold, like the rest.
#include "AssetGen.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace assetgen;

// These are this room's own tones; kDeepNight, kGold, kGoldRim and kIvory come from the assetgen
// namespace.
const Rgba kDeepNightLow{40, 54, 98, 255};
const Rgba kStone{74, 78, 96, 255};
const Rgba kStoneDark{44, 46, 60, 255};
const Rgba kSand{222, 206, 168, 255};
const Rgba kInk{40, 32, 28, 255};

// The maze of the room file (1 = wall); the room's "map" rows say the same.
constexpr int kMazeSide = 6;
// Pixels per cell, giving a maze of 6 * 56 = 336. Its tray is 384 wide, which leaves 24 on each
// side when the maze is centred.
constexpr int kMazeCell = 56;
// Rows run from top to bottom, columns from left to right. The last cell must stay open because
// the goal is painted there. From the top left it is reached along row 0 to column 2, down to row
// 2, right to column 4, down one, right one and down to the corner.
const int kMazeWalls[kMazeSide][kMazeSide] = {
    {0, 0, 0, 1, 0, 0}, {1, 1, 0, 1, 0, 1}, {0, 0, 0, 0, 0, 1},
    {0, 1, 1, 1, 0, 0}, {0, 0, 0, 1, 1, 0}, {1, 1, 0, 0, 0, 0},
};

// A soft rounded tray under each puzzle.
void Tray(Canvas& c, float x, float y, float w, float h) {
    // The shadow has the tray's size but is moved by 4 and 8 and painted first, so it shows only
    // at the right and below.
    c.FillRoundRect(x + 4, y + 8, w, h, 22, Rgba{0, 0, 0, 90});
    c.FillRoundRect(x, y, w, h, 22, Mix(kDeepNightLow, kIvory, 0.08f));
    c.FillRoundRect(x + 6, y + 6, w - 12, h - 12, 18, Mix(kDeepNight, kDeepNightLow, 0.5f));
}

void Background(const std::string& path) {
    Canvas c(1360, 768);
    c.VerticalGradient(0, 0, 1360, 768, kDeepNight, kDeepNightLow);
    c.RadialGradient(680, 120, 520, Faded(kGold, 34), Faded(kGold, 0));
    for (int i = 0; i < 60; ++i) {
        // Spreads the stars without a random generator, so each run gives the same sky. Star 7
        // lands at x 1514 - 1360 = 154 and y 690 - 600 = 90. The limit of 150 keeps them above the
        // trays, which start at 166.
        const float x = std::fmod(i * 211.0f + 37.0f, 1360.0f), y = std::fmod(i * 97.0f + 11.0f, 150.0f);
        c.FillCircle(x, y, i % 3 == 0 ? 1.6f : 1.0f, Faded(kIvory, 150));
    }
    Tray(c, 46, 166, 384, 384);       // the maze
    // The tile tray made by SlidingPieces is 304 wide, so centred here it keeps a margin of 18.
    Tray(c, 500, 166, 340, 340);      // the sliding pieces
    Tray(c, 900, 166, 410, 420);      // the case
    c.SaveJpg(path);
}

void Maze(const std::string& path) {
    const int size = kMazeSide * kMazeCell;
    Canvas c(size, size);
    c.FillRect(0, 0, size, size, kSand);
    for (int i = 0; i < kMazeSide; ++i) {
        for (int j = 0; j < kMazeSide; ++j) {
            // The column gives x and the row gives y; swapping them would flip the maze over its
            // diagonal and no longer match the table.
            const float x = static_cast<float>(j * kMazeCell), y = static_cast<float>(i * kMazeCell);
            if (kMazeWalls[i][j]) {
                c.FillRoundRect(x + 1, y + 1, kMazeCell - 2, kMazeCell - 2, 6, kStoneDark);
                // The lighter top ends 5 pixels above the dark block's lower edge but only 1 below
                // its upper edge, so the stone looks thick.
                c.FillRoundRect(x + 3, y + 2, kMazeCell - 6, kMazeCell - 8, 5, kStone);
                c.Line(x + 8, y + kMazeCell / 2.0f, x + kMazeCell - 8, y + kMazeCell / 2.0f, 1.5f, kStoneDark);
            } else {
                // The weight is 0 or 0.4 by turns, which makes a checkerboard: cell (0, 0) stays
                // plain sand and cell (0, 1) is paler.
                c.FillRoundRect(x + 2, y + 2, kMazeCell - 4, kMazeCell - 4, 4, Mix(kSand, kIvory, (i + j) % 2 * 0.4f));
            }
        }
    }
    // The goal in the bottom right corner.
    const float gx = (kMazeSide - 0.5f) * kMazeCell, gy = gx;
    // Cell 5 has its middle at 5.5 * 56 = 308 on both axes, and a ring of 20 fits well inside the
    // 56-pixel cell.
    c.RingCircle(gx, gy, 20, 3, kGoldRim);
    c.FillCircle(gx, gy, 6, kGoldRim);
    c.SavePng(path);
}

// Other generator files may have a Ball of their own; the unnamed namespace keeps them apart.
void Ball(const std::string& path) {
    Canvas c(40, 40);
    c.FillCircle(20, 22, 17, Rgba{0, 0, 0, 70});
    c.FillCircle(20, 20, 17, kGoldRim);
    c.FillCircle(19, 19, 14, kGold);
    c.FillCircle(14, 13, 5, Faded(kIvory, 220));
    c.SavePng(path);
}

void Glow(const std::string& path, int w, int h) {
    Canvas c(w, h);
    // Half the shorter side, so the light fades out before it meets an edge. A canvas of 260 by
    // 130 gets a round glow of radius 65 in its middle, with empty ends.
    const float r = std::fmin(static_cast<float>(w), static_cast<float>(h)) * 0.5f;
    c.RadialGradient(w / 2.0f, h / 2.0f, r, Faded(kGold, 170), Faded(kGold, 0));
    c.SavePng(path);
}

// Seven-segment digits, drawn inside the box (x, y, w, h).
void Digit(Canvas& c, int digit, float x, float y, float w, float h, float thickness, Rgba ink) {
    // Indexed by the digit; each letter is one stroke, with a at the top, g across the middle and
    // d at the bottom. A 2 is "abged", so it leaves out c and f. The order of letters doesn't
    // matter.
    static const char* const kSegments[10] = {"abcdef", "bc", "abged", "abgcd", "fgbc",
                                              "afgcd",  "afgedc", "abc", "abcdefg", "abfgcd"};
    const float l = x, r = x + w, t = y, m = y + h / 2, b = y + h;
    // The remainder keeps numbers above 9 inside the table by showing their last digit. The digit
    // must not be negative, as the remainder would then be negative too.
    for (const char* s = kSegments[digit % 10]; *s; ++s) {
        switch (*s) {
            case 'a': c.Line(l, t, r, t, thickness, ink); break;
            case 'b': c.Line(r, t, r, m, thickness, ink); break;
            case 'c': c.Line(r, m, r, b, thickness, ink); break;
            case 'd': c.Line(l, b, r, b, thickness, ink); break;
            case 'e': c.Line(l, m, l, b, thickness, ink); break;
            case 'f': c.Line(l, t, l, m, thickness, ink); break;
            case 'g': c.Line(l, m, r, m, thickness, ink); break;
        }
    }
}

// The picture the fifteen pieces are cut from: a moon over a pagoda hill at night.
Canvas SlidingPicture(int size) {
    // Positions scale with size, but the pagoda's storeys have fixed heights in pixels, so another
    // size changes its proportions.
    Canvas c(size, size);
    c.VerticalGradient(0, 0, size, size, Rgba{34, 48, 104, 255}, Rgba{92, 70, 120, 255});
    c.RadialGradient(size * 0.7f, size * 0.28f, size * 0.3f, Faded(kGold, 120), Faded(kGold, 0));
    c.FillCircle(size * 0.7f, size * 0.28f, size * 0.12f, Mix(kIvory, kGold, 0.3f));
    // The points are x, y pairs. The casts are needed because a braced list of floats doesn't
    // accept an int variable. The crest at 0.3 of the width is where the pagoda stands.
    c.FillPolygon({0, size * 0.78f, size * 0.3f, size * 0.6f, size * 0.62f, size * 0.74f, static_cast<float>(size),
                   size * 0.66f, static_cast<float>(size), static_cast<float>(size), 0, static_cast<float>(size)},
                  Rgba{26, 34, 52, 255});
    const float cx = size * 0.3f;
    float y = size * 0.62f, w = size * 0.26f;
    for (int tier = 0; tier < 3; ++tier) {
        // Each storey is 18 pixels of wall with a roof up to 32, and y then moves up by 32, so the
        // next one stands on that roof. Widths shrink from about 75 to 58 and 46 for a picture of
        // 288.
        c.FillRect(static_cast<int>(cx - w * 0.3f), static_cast<int>(y - 18), static_cast<int>(w * 0.6f), 18,
                   Rgba{60, 30, 34, 255});
        c.FillPolygon({cx - w / 2 - 6, y - 26, cx - w / 2, y - 18, cx + w / 2, y - 18, cx + w / 2 + 6, y - 26,
                       cx + w * 0.2f, y - 32, cx - w * 0.2f, y - 32},
                      Rgba{140, 50, 44, 255});
        y -= 32;
        w *= 0.78f;
    }
    for (int i = 0; i < 40; ++i)
        c.FillCircle(std::fmod(i * 67.0f, static_cast<float>(size)), std::fmod(i * 29.0f, size * 0.5f), 1.1f,
                     Faded(kIvory, 180));
    return c;
}

void SlidingPieces(const std::string& dir) {
    constexpr int kPiece = 72;
    // Four pieces to a side make 288, and the 304 tray below leaves 8 pixels around them. A new
    // piece size needs a new tray size too.
    const Canvas picture = SlidingPicture(4 * kPiece);
    // Stops at 15 because the sixteenth place, at the bottom right, is the gap the pieces slide
    // into.
    for (int n = 1; n <= 15; ++n) {
        // Pieces count from 1, row by row: piece 7 gives 6 / 4 = 1 and 6 % 4 = 2, so it is cut
        // from x 144, y 72.
        const int row = (n - 1) / 4, col = (n - 1) % 4;
        Canvas piece(kPiece, kPiece);
        for (int y = 0; y < kPiece; ++y)
            for (int x = 0; x < kPiece; ++x) piece.Set(x, y, picture.Get(col * kPiece + x, row * kPiece + y));
        // A bevelled rim and the piece's number in a small ivory corner plate.
        piece.Line(1, 1, kPiece - 2, 1, 2, Faded(kIvory, 150));
        piece.Line(1, 1, 1, kPiece - 2, 2, Faded(kIvory, 150));
        // Dark strokes at the right and bottom against light ones at the top and left make the
        // piece look raised. They follow the copying, which would otherwise overwrite them.
        piece.Line(kPiece - 2, 1, kPiece - 2, kPiece - 2, 2, Faded(Rgba{0, 0, 0, 255}, 150));
        piece.Line(1, kPiece - 2, kPiece - 2, kPiece - 2, 2, Faded(Rgba{0, 0, 0, 255}, 150));
        const int digits = n >= 10 ? 2 : 1;
        // The plate is 19 wide for one digit and 30 for two.
        piece.FillRoundRect(4, 4, 8 + digits * 11, 22, 4, Faded(kIvory, 220));
        if (n >= 10) Digit(piece, n / 10, 8, 8, 7, 14, 2, kInk);
        // The units move right to x 19 when a ten stands at 8; a single digit takes that first
        // place itself.
        Digit(piece, n % 10, n >= 10 ? 19 : 8, 8, 7, 14, 2, kInk);
        piece.SavePng(dir + "tile" + std::to_string(n) + ".png");
    }
    Canvas tray(304, 304);
    tray.FillRoundRect(0, 0, 304, 304, 10, Rgba{30, 22, 20, 255});
    tray.FillRoundRect(4, 4, 296, 296, 8, Rgba{58, 42, 34, 255});
    tray.SavePng(dir + "tiletray.png");
}

// Four symbols 0..3 stacked in a strip, each 48 x 64.
void Digits(const std::string& path) {
    Canvas c(48, 256);
    for (int s = 0; s < 4; ++s) {
        const float y = s * 64.0f;
        c.VerticalGradient(0, static_cast<int>(y), 48, 64, Mix(kIvory, kGoldRim, 0.25f), kIvory);
        c.FillRect(0, static_cast<int>(y), 48, 3, Mix(kGoldRim, kInk, 0.4f));
        c.FillRect(0, static_cast<int>(y) + 61, 48, 3, Mix(kGoldRim, kInk, 0.4f));
        // Centred in its cell: 15 + 18 + 15 = 48 across and 14 + 36 + 14 = 64 down. Uneven margins
        // would make the symbols sit off centre in the wheels.
        Digit(c, s, 15, y + 14, 18, 36, 4, kInk);
    }
    c.SavePng(path);
}

// Both pictures share canvas, shadow and outer box, so the case opens without moving.
void Case(const std::string& dir) {
    const Rgba wood{96, 52, 36, 255}, woodLight{138, 80, 52, 255}, velvet{120, 28, 46, 255};
    Canvas closed(330, 260);
    closed.FillRoundRect(4, 10, 326, 250, 16, Rgba{0, 0, 0, 90});
    closed.FillRoundRect(0, 0, 326, 250, 16, wood);
    closed.FillRoundRect(8, 8, 310, 234, 12, woodLight);
    closed.Line(8, 90, 318, 90, 3, wood);
    for (float x : {24.0f, 302.0f})
        for (float y : {24.0f, 226.0f}) closed.FillCircle(x, y, 6, kGoldRim);
    // The brass plate that frames the three wheels.
    closed.FillRoundRect(60, 112, 206, 100, 10, kGoldRim);
    // The recess is 194 by 88, room for three symbols of 48 by 64 side by side.
    closed.FillRoundRect(66, 118, 194, 88, 8, Mix(kGoldRim, kInk, 0.45f));
    closed.SavePng(dir + "caseclosed.png");

    Canvas open(330, 260);
    open.FillRoundRect(4, 10, 326, 250, 16, Rgba{0, 0, 0, 90});
    open.FillRoundRect(0, 0, 326, 250, 16, wood);
    open.FillRoundRect(14, 14, 298, 222, 10, Mix(velvet, Rgba{0, 0, 0, 255}, 0.35f));
    // Brighter velvet in the middle fades into the darker lining, centred on the box at 326 / 2
    // and 250 / 2.
    open.RadialGradient(163, 125, 140, Faded(velvet, 255), Faded(velvet, 0));
    open.SavePng(dir + "caseopen.png");
}

void Tube(const std::string& dir) {
    Canvas tube(50, 190);
    tube.FillRoundRect(2, 2, 46, 186, 20, Faded(kIvory, 70));
    // Painted half clear so that things behind the glass can show. The bore is 38 wide and the
    // liquid 34, which leaves 2 pixels on each side.
    tube.FillRoundRect(6, 12, 38, 172, 16, Faded(kDeepNight, 170));
    tube.FillRect(0, 0, 50, 8, kGoldRim);
    tube.Line(12, 22, 12, 170, 2.5f, Faded(kIvory, 90));
    tube.SavePng(dir + "tube.png");
    Canvas liquid(34, 160);
    liquid.VerticalGradient(0, 0, 34, 160, Rgba{90, 220, 200, 230}, Rgba{30, 120, 140, 240});
    // A bright line along the top marks the surface of the liquid.
    liquid.FillRect(0, 0, 34, 3, Faded(kIvory, 200));
    liquid.SavePng(dir + "liquid.png");
}

void Star(const std::string& path) {
    Canvas c(112, 112);
    c.RadialGradient(56, 56, 56, Faded(kGold, 90), Faded(kGold, 0));
    // Everything shares the canvas centre at 56, so the star can turn about the picture's middle
    // without wobbling.
    c.FillPolygon(StarPolygon(56, 56, 52, 20, 8), kGold);
    c.FillCircle(56, 56, 12, kIvory);
    c.RingCircle(56, 56, 12, 2, kGoldRim);
    c.SavePng(path);
}

void GenerateMazeRoom(const std::string& assets) {
    const std::string dir = assets + "/textures/rooms/mazes/";
    assetgen::MakeDirs(dir);
    Background(dir + "back.jpg");
    Maze(dir + "maze.png");
    Ball(dir + "ball.png");
    Glow(dir + "mazeglow.png", 96, 96);
    // SlidingPieces, Case and Tube take the folder instead of a file path because each writes
    // several pictures under fixed names.
    SlidingPieces(dir);
    Digits(dir + "digits.png");
    Glow(dir + "lockglow.png", 260, 130);
    Case(dir);
    Tube(dir);
    Star(dir + "star.png");
}

// The name is only the key in the generator map and need not match the folder, which is called
// mazes.
assetgen::Registrar reg("mazeroom", &GenerateMazeRoom);

}  // namespace
