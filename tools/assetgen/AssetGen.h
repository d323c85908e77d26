// The demo asset generator's shared pieces: the registry of asset kinds, the palette and
// small drawing helpers every kind uses, and a small RGBA canvas with anti-aliased shapes,
// saved through SDL_image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

using GenerateFn = void (*)(const std::string& assetsDir);

// Each asset kind (tiles, fonts, UI pieces, sounds ...) registers one function from its
// own source file; they run in name order so the output never depends on link order.
struct Registrar {
    Registrar(const char* name, GenerateFn fn);
};

// The size every full-screen picture is drawn at (the game's virtual canvas).
constexpr int kCanvasW = 1360;
constexpr int kCanvasH = 768;

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};
Rgba Mix(Rgba a, Rgba b, float t);

// The one palette every kind draws with, so that cursors, widgets and effects match.
constexpr Rgba kIvory{250, 244, 226, 255};
// Highlights, stars and titles (the title text of the descriptions has the same gold).
constexpr Rgba kGold{246, 208, 110, 255};
// The darker gold of panel rims.
constexpr Rgba kGoldRim{201, 162, 74, 255};
// The night-blue of the scene rooms' skies and grounds, and the deeper one under the
// puzzle rooms' tables.
constexpr Rgba kNight{22, 30, 64, 255};
constexpr Rgba kNightLow{44, 58, 104, 255};
constexpr Rgba kDeepNight{20, 28, 60, 255};

constexpr float kPi = 3.14159265f;

// The colour at another opacity.
constexpr Rgba Faded(Rgba c, uint8_t a) { return Rgba{c.r, c.g, c.b, a}; }

// A small fixed-seed generator of fractions in [0, 1), so that the same source draws the
// same scatter of stars and clouds.
struct Lcg {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

class Canvas {
public:
    Canvas(int w, int h, Rgba fill = {0, 0, 0, 0});
    int Width() const { return mW; }
    int Height() const { return mH; }
    Rgba Get(int x, int y) const;
    void Set(int x, int y, Rgba c);
    // Source-over blend of c with coverage 0..1.
    void Blend(int x, int y, Rgba c, float coverage = 1.0f);
    void FillRect(int x, int y, int w, int h, Rgba c);
    void VerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom);
    void RadialGradient(float cx, float cy, float radius, Rgba inner, Rgba outer);
    void FillRoundRect(float x, float y, float w, float h, float radius, Rgba c);
    void FillCircle(float cx, float cy, float r, Rgba c);
    void RingCircle(float cx, float cy, float r, float thickness, Rgba c);
    void Line(float x0, float y0, float x1, float y1, float thickness, Rgba c);
    // A simple polygon given as x0, y0, x1, y1, ... (even-odd rule).
    void FillPolygon(const std::vector<float>& xy, Rgba c);
    void Draw(const Canvas& src, int dx, int dy);
    bool SavePng(const std::string& path) const;
    bool SaveJpg(const std::string& path, int quality = 92) const;

private:
    int mW, mH;
    std::vector<Rgba> mPixels;
};

// The outline of a star of the given number of points about (cx, cy), the first point
// straight up, as x0, y0, x1, y1, ... for FillPolygon.
std::vector<float> StarPolygon(float cx, float cy, float outer, float inner, int points = 5);

bool WriteText(const std::string& path, const std::string& text);
// The popup panel (night-blue body, gold rim, a rule under the caption band) and the
// four-state button strip of the UI pieces, for screens that need them in other sizes.
void DrawMessagePanel(const std::string& path, int w, int h);
// decorate, when given, draws over each state's cell (state 0..3, cell's top-left corner).
using CellDecorator = void (*)(Canvas& strip, int state, int x, int y);
void DrawButtonStrip(const std::string& path, int w, int h, float radius, CellDecorator decorate = nullptr);
// A rounded panel in the same look with colours of its own: a body graded from top to
// bottom inside a rim, a gloss on the upper half, sunk by shift pixels (pressed), at an
// overall opacity; drawn into the canvas at (ox, oy).
struct PanelColours {
    Rgba top, bottom, rim;
    float gloss;
    int shift;
    uint8_t alpha;
};
void DrawPanelInto(Canvas& out, int ox, int oy, int w, int h, float radius, const PanelColours& look);
void MakeDirs(const std::string& path);
// The help pictures' ground: a dark green cloth in a gold rim, 260 x 250 unless a page
// needs another size.
Canvas HelpCloth(int w = 260, int h = 250);

// Says on stderr what could not be made and marks the run as failed: assetgen then exits
// with 1, which fails the build instead of leaving it with a partial asset set. The
// savers above report their own failures.
void Fail(const std::string& what);
bool Failed();
// Every output file has one maker: the savers claim the path before writing, and a second
// claim of the same path in one run fails the run ("written twice"), so that two
// generators can never draw the same picture and leave the look to their order.
bool ClaimOutput(const std::string& path);

}  // namespace assetgen
