/*
 * Draws on an in-memory RGBA pixel grid and writes the results as PNG, JPG or text files. The
 * antialiased shapes hand FillShape a bounding box and an inside test; it turns sample hits into
 * coverage for Blend, the compositing step that FillRect, RadialGradient and Draw also use. SDL
 * comes in only at saving, when ToSurface copies the pixels. Each save claims its path first, so a
 * second write to the same path is refused. Failures set a flag through Fail and the run goes on
 * until someone asks Failed.
 */
#include "AssetGen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

namespace assetgen {

// Alpha is mixed like the colours, and t outside 0..1 gives the nearer end. Falling values work
// because y - x is a signed int: 200 to 100 at 0.25 gives 175.
Rgba Mix(Rgba a, Rgba b, float t) {
    auto lerp = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(x + (y - x) * std::clamp(t, 0.0f, 1.0f)));
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

// Returns x, y pairs as FillPolygon takes them, alternating outer and inner corners. The first
// points straight up, since y grows downwards; 5 points give 10 corners, 36 degrees apart.
std::vector<float> StarPolygon(float cx, float cy, float outer, float inner, int points) {
    std::vector<float> xy;
    for (int i = 0; i < 2 * points; ++i) {
        const float r = i % 2 ? inner : outer;
        const float a = -kPi / 2 + i * kPi / points;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
    return xy;
}

Canvas::Canvas(int w, int h, Rgba fill) : mW(w), mH(h), mPixels(static_cast<size_t>(w) * h, fill) {}

Rgba Canvas::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= mW || y >= mH) return {0, 0, 0, 0};
    return mPixels[static_cast<size_t>(y) * mW + x];
}

// Replaces the pixel, alpha included, where Blend composites over it.
void Canvas::Set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= mW || y >= mH) return;
    mPixels[static_cast<size_t>(y) * mW + x] = c;
}

// Source-over with straight, not premultiplied, alpha. Opaque red at coverage 0.5 on an empty
// pixel keeps red 255 and gets alpha 128; over opaque black it gives red 128 and alpha 255.
void Canvas::Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= mW || y >= mH || coverage <= 0.0f) return;
    Rgba& d = mPixels[static_cast<size_t>(y) * mW + x];
    float sa = c.a / 255.0f * std::min(coverage, 1.0f);
    float da = d.a / 255.0f;
    float oa = sa + da * (1.0f - sa);
    // Both source and destination are fully transparent here, and ch would divide by zero.
    if (oa <= 0.0f) return;
    auto ch = [&](uint8_t s, uint8_t dd) {
        float v = (s * sa + dd * da * (1.0f - sa)) / oa;
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
    };
    d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), static_cast<uint8_t>(std::lround(oa * 255.0f))};
}

void Canvas::FillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Blend(i, j, c);
}

void Canvas::VerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom) {
    for (int j = 0; j < h; ++j) {
        // Dividing by h - 1 makes the last row exactly bottom: 5 rows use 0, 0.25, 0.5, 0.75 and
        // 1. A single row takes top.
        Rgba c = Mix(top, bottom, h > 1 ? static_cast<float>(j) / (h - 1) : 0.0f);
        for (int i = 0; i < w; ++i) Set(x + i, y + j, c);
    }
}

void Canvas::RadialGradient(float cx, float cy, float radius, Rgba inner, Rgba outer) {
    for (int j = 0; j < mH; ++j)
        for (int i = 0; i < mW; ++i) {
            // Measured from the pixel's centre. Mix clamps the ratio, so everything beyond radius
            // gets outer.
            float d = std::hypot(i + 0.5f - cx, j + 0.5f - cy) / radius;
            Blend(i, j, Mix(inner, outer, d));
        }
}

// Coverage by 4x4 supersampling keeps every shape's edge soft and the output exact.
template <typename Inside>
static void FillShape(Canvas& c, int x0, int y0, int x1, int y1, Rgba col, Inside inside) {
    // The box is inclusive and clipped to the canvas; one lying wholly outside leaves the loops
    // empty.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, c.Width() - 1);
    y1 = std::min(y1, c.Height() - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f)) ++hits;
            // One Blend per pixel, so a translucent colour is not laid twice within a shape. 8
            // hits of 16 give coverage 0.5.
            if (hits) c.Blend(x, y, col, hits / 16.0f);
        }
}

void Canvas::FillRoundRect(float x, float y, float w, float h, float radius, Rgba c) {
    // A 40 x 10 box asked for radius 8 gets 5. A larger radius would reverse the bounds of the
    // clamps below, which std::clamp does not allow.
    radius = std::min({radius, w / 2, h / 2});
    FillShape(*this, static_cast<int>(x) - 1, static_cast<int>(y) - 1, static_cast<int>(x + w) + 1,
              static_cast<int>(y + h) + 1, c, [=](float px, float py) {
                  if (px < x || py < y || px > x + w || py > y + h) return false;
                  // The nearest point of the rectangle inset by radius; the distance to it rounds
                  // only the corners.
                  float cx = std::clamp(px, x + radius, x + w - radius);
                  float cy = std::clamp(py, y + radius, y + h - radius);
                  return std::hypot(px - cx, py - cy) <= radius;
              });
}

void Canvas::FillCircle(float cx, float cy, float r, Rgba c) {
    FillShape(*this, static_cast<int>(cx - r) - 1, static_cast<int>(cy - r) - 1, static_cast<int>(cx + r) + 1,
              static_cast<int>(cy + r) + 1, c,
              [=](float px, float py) { return std::hypot(px - cx, py - cy) <= r; });
}

// The thickness grows inwards from r: r 4 with thickness 1.6 covers distances 2.4 to 4.
void Canvas::RingCircle(float cx, float cy, float r, float thickness, Rgba c) {
    FillShape(*this, static_cast<int>(cx - r) - 1, static_cast<int>(cy - r) - 1, static_cast<int>(cx + r) + 1,
              static_cast<int>(cy + r) + 1, c, [=](float px, float py) {
                  float d = std::hypot(px - cx, py - cy);
                  return d <= r && d >= r - thickness;
              });
}

void Canvas::Line(float x0, float y0, float x1, float y1, float thickness, Rgba c) {
    float half = thickness / 2;
    float dx = x1 - x0, dy = y1 - y0;
    float len2 = dx * dx + dy * dy;
    FillShape(*this, static_cast<int>(std::min(x0, x1) - half) - 1, static_cast<int>(std::min(y0, y1) - half) - 1,
              static_cast<int>(std::max(x0, x1) + half) + 1, static_cast<int>(std::max(y0, y1) + half) + 1, c,
              [=](float px, float py) {
                  // Position of the nearest point along the segment. Clamping it gives round ends,
                  // and a zero-length line becomes a dot of diameter thickness.
                  float t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
                  return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= half;
              });
}

void Canvas::FillPolygon(const std::vector<float>& xy, Rgba c) {
    size_t n = xy.size() / 2;
    if (n < 3) return;
    float minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
    for (size_t i = 1; i < n; ++i) {
        minX = std::min(minX, xy[2 * i]);
        maxX = std::max(maxX, xy[2 * i]);
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    FillShape(*this, static_cast<int>(minX) - 1, static_cast<int>(minY) - 1, static_cast<int>(maxX) + 1,
              static_cast<int>(maxY) + 1, c, [&xy, n](float px, float py) {
                  bool inside = false;
                  // j trails i and starts at the last corner, so the outline closes itself.
                  for (size_t i = 0, j = n - 1; i < n; j = i++) {
                      float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
                      // Even-odd rule: each edge crossed to the right of the point flips the
                      // result. The first test also rules out horizontal edges, whose yj - yi
                      // would be zero.
                      if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
                  }
                  return inside;
              });
}

void Canvas::Draw(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            Rgba p = src.Get(x, y);
            Blend(dx + x, dy + y, p);
        }
}

// The caller owns the surface and must free it; null means SDL could not create it.
static SDL_Surface* ToSurface(const Canvas& c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.Width(), c.Height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < c.Height(); ++y) {
        // Rows are stepped by pitch, which may be larger than 4 * width.
        auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < c.Width(); ++x) {
            Rgba p = c.Get(x, y);
            row[x * 4 + 0] = p.r;
            row[x * 4 + 1] = p.g;
            row[x * 4 + 2] = p.b;
            row[x * 4 + 3] = p.a;
        }
    }
    return s;
}

bool Canvas::SavePng(const std::string& path) const {
    if (!ClaimOutput(path)) return false;
    // MakeDirs reports nothing itself; a missing folder shows up as the failed save below.
    MakeDirs(std::filesystem::path(path).parent_path().string());
    SDL_Surface* s = ToSurface(*this);
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    // Also reached with a null surface, which SDL_FreeSurface ignores.
    SDL_FreeSurface(s);
    if (!ok) Fail("cannot write " + path);
    return ok;
}

bool Canvas::SaveJpg(const std::string& path, int quality) const {
    if (!ClaimOutput(path)) return false;
    MakeDirs(std::filesystem::path(path).parent_path().string());
    SDL_Surface* s = ToSurface(*this);
    bool ok = s && IMG_SaveJPG(s, path.c_str(), quality) == 0;
    SDL_FreeSurface(s);
    if (!ok) Fail("cannot write " + path);
    return ok;
}

bool WriteText(const std::string& path, const std::string& text) {
    if (!ClaimOutput(path)) return false;
    MakeDirs(std::filesystem::path(path).parent_path().string());
    // Binary mode keeps line ends as given, such as the CRLFs of the font descriptors.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so the test below also catches errors from the final write.
    out.close();
    if (!out) Fail("cannot write " + path);
    return static_cast<bool>(out);
}

static bool gFailed = false;

bool ClaimOutput(const std::string& path) {
    static std::set<std::string> claimed;
    // Paths are compared as normalised text: "a/./b.png" equals "a/b.png", but relative and
    // absolute spellings of one file differ. A claim stays even if the write then fails.
    if (claimed.insert(std::filesystem::path(path).lexically_normal().string()).second) return true;
    Fail("written twice: " + path);
    return false;
}

// Only records the failure and returns, so callers must leave by themselves.
void Fail(const std::string& what) {
    std::fprintf(stderr, "assetgen: %s\n", what.c_str());
    gFailed = true;
}

bool Failed() { return gFailed; }

void MakeDirs(const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
}

}  // namespace assetgen
