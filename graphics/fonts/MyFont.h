// The font interface that text widgets use: metrics, widths and drawing. ImageFont is its
// only implementation; widgets hold plain pointers to fonts the font manager owns.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

// One channel of a packed 0xAARRGGBB colour from a float: value x 255 truncated toward
// zero, low 8 bits kept; a value no integer can hold packs as 0.
inline uint32_t ColorByteFromFloat(float value) {
    double v = std::trunc(double(value) * 255.0);
    if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) return 0;
    return uint32_t(int32_t(v)) & 0xFFu;
}

class TMyFont {
public:
    TMyFont() = default;
    virtual ~TMyFont() = default;

    virtual int32_t GetAscent() const { return mAscent; }
    virtual int32_t GetAscentPadding() const { return mAscentPadding; }
    virtual int32_t GetDescent() const { return mHeight - mAscent; }
    virtual int32_t GetHeight() const { return mHeight; }
    virtual int32_t GetLineSpacingOffset() const { return mLineSpacingOffset; }
    virtual int32_t GetLineSpacing() const { return mHeight + mLineSpacingOffset; }

    // The 8-bit measures use only the low byte of each character.
    virtual int32_t StringWidth(const std::u16string& text) { return 0; }
    virtual int32_t CharWidth(char16_t c) { return StringWidth(std::u16string(1, c)); }
    virtual int32_t CharWidthKern(char16_t c, char16_t previous) { return CharWidth(c); }
    virtual int32_t StringWidthW(const std::u16string& text) { return 0; }
    virtual int32_t CharWidthW(char16_t c) { return StringWidthW(c ? std::u16string(1, c) : std::u16string()); }
    virtual int32_t CharWidthKernW(char16_t c, char16_t previous) { return CharWidth(c); }
    virtual void DrawString(int32_t x, int32_t y, const std::u16string& text, const uint32_t* color, const void* rect) {}
    virtual TMyFont* Duplicate() const { return nullptr; }

    int32_t mAscent = 0;
    int32_t mAscentPadding = 0;
    int32_t mHeight = 0;
    int32_t mLineSpacingOffset = 0;
};
