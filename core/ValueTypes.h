// Small value types that descriptions, drawing and widgets share: a float colour, an integer
// point and a float pair. They live in core so that the description readers can return them.
#pragma once

#include <cmath>
#include <cstdint>

// Colour as four floats 0..1.
struct ColorF {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    // Four 0..255 integers.
    static ColorF FromRgba(int r, int g, int b, int a) {
        return ColorF{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // A 0xAARRGGBB value (its bytes stored b, g, r, a).
    static ColorF FromBgra(uint32_t argb) {
        return FromRgba(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF), int(argb >> 24));
    }
};

struct IntPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct FloatPair {
    float x = 0.0f;
    float y = 0.0f;

    void Clear() { x = y = 0.0f; }
    void Set(float nx, float ny) {
        x = nx;
        y = ny;
    }
};
// An integer rectangle: frame cells of strips, clip rectangles.
struct RectI {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;

    // Every point of the other rectangle lies within this one (worked out in 64 bits).
    bool Holds(const RectI& o) const {
        return o.x >= x && o.y >= y && int64_t{o.x} + o.w <= int64_t{x} + w && int64_t{o.y} + o.h <= int64_t{y} + h;
    }
};

// The drawing code's name for a float point.
using PointF = FloatPair;

// A packed colour 0xAARRGGBB from components 0..255. Out-of-range components are cut by
// the packing: red keeps 8 bits, green's surplus is cut at bit 15, alpha's at bit 31.
struct ColorArgb {
    uint32_t value = 0xFFFFFFFFu;

    ColorArgb() = default;
    explicit ColorArgb(uint32_t argb) : value(argb) {}
    ColorArgb(int r, int g, int b, int a)
        : value((static_cast<uint32_t>(r) << 16 & 0xFFFFFFu) |
                ((static_cast<uint32_t>(g) << 8 | (static_cast<uint32_t>(b) & 0xFFu)) & 0xFFFFu) |
                static_cast<uint32_t>(a) << 24) {}
    int A() const { return static_cast<int>(value >> 24); }
    int R() const { return static_cast<int>(value >> 16 & 0xFF); }
    int G() const { return static_cast<int>(value >> 8 & 0xFF); }
    int B() const { return static_cast<int>(value & 0xFF); }
};

// Truncates toward zero into int32 range: sizes and scales from description files may
// multiply past it, and NaN gives 0.
inline int32_t TruncToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v <= -2147483648.0) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(v);
}
