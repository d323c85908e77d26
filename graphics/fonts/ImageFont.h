// A font drawn from the layers of a font descriptor: for its point size, scale and tags it
// keeps the layers that take part, derives the metrics from them, measures and draws text.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/RefPtr.h"
#include "graphics/Texture.h"
#include "graphics/fonts/MyFont.h"

class FontData;
class FontLayer;

struct GlyphRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

// A layer that takes part at the font's current size: its glyph rectangles in its image.
class ActiveFontLayer {
public:
    using GlyphPage = std::array<GlyphRect, 256>;

    explicit ActiveFontLayer(FontLayer* base) : mBaseLayer(base) {}
    ActiveFontLayer(const ActiveFontLayer& other);
    virtual ~ActiveFontLayer() = default;
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;

    const GlyphRect* FindGlyph(char16_t c) const;

    FontLayer* mBaseLayer;
    RefPtr<TTexture> mImage;  // empty when the layer is used at another size
    std::array<std::unique_ptr<GlyphPage>, 256> mGlyphPages;
};

class ImageFont : public TMyFont {
public:
    // Reads the descriptor at once; a descriptor that fails leaves a font that measures 0.
    explicit ImageFont(const std::string& descriptorPath);
    ~ImageFont() override;
    ImageFont& operator=(const ImageFont&) = delete;

    int32_t StringWidth(const std::u16string& text) override;
    int32_t StringWidthW(const std::u16string& text) override;
    int32_t CharWidthW(char16_t c) override;
    int32_t CharWidthKernW(char16_t c, char16_t previous) override;
    TMyFont* Duplicate() const override;

    void PrepareLayers();
    // Lays out one line with its baseline at y and, when draw is set, draws it. rects gets
    // (x, y, w, h) per glyph quad, width the advance of the whole text. The 8-bit form uses
    // the low byte of each character; the 16-bit form reaches every page.
    void DrawStringEx(int32_t x, int32_t y, const std::u16string& text, const uint32_t* color, const void* rect,
                      std::vector<GlyphRect>* rects, int32_t* width, bool draw);
    void DrawStringEx2(int32_t x, int32_t y, const std::u16string& text, const uint32_t* color, const void* rect,
                       std::vector<GlyphRect>* rects, int32_t* width, bool draw);
    int32_t CharWidth8(char16_t c) { return CharWidthKern8(c, 0); }
    int32_t CharWidthKern8(char16_t c, char16_t previous);
    void DrawStringShort(int32_t x, int32_t y, const std::u16string& text, const uint32_t* color, const void* rect,
                         bool draw) {
        DrawStringEx(x, y, text, color, rect, nullptr, nullptr, draw);
    }
    void DrawStringShort2(int32_t x, int32_t y, const std::u16string& text, const uint32_t* color, const void* rect,
                          bool draw) {
        DrawStringEx2(x, y, text, color, rect, nullptr, nullptr, draw);
    }
    void SetPointSize(int32_t size) {
        mPointSize = size;
        mPrepared = false;
    }
    int32_t GetPointSize() const { return mPointSize; }
    void SetScale(float scale) {
        mScale = scale;
        mPrepared = false;
    }
    int32_t GetDefaultPointSize() const;
    bool AddTag(const std::string& tag);
    bool RemoveTag(const std::string& tag);
    bool HasTag(const std::string& tag) const;
    std::u16string GetDefine(const std::string& name) const;
    void EnsurePrepared();

    const FontData* GetData() const { return mData; }
    const std::vector<std::unique_ptr<ActiveFontLayer>>& GetActiveLayers() const { return mActive; }

private:
    ImageFont(const ImageFont& other);
    // Characters below 256 go through the character map; 8-bit callers pass the low byte.
    char16_t MapChar(char16_t c) const;
    int32_t Advance(char16_t c, char16_t previous);
    // Measuring conversion of a layer quantity to the font's size and scale.
    int32_t Convert(const FontLayer& layer, int32_t value) const;
    void DrawText(int32_t x, int32_t y, const std::u16string& text, bool wide, const uint32_t* color,
                  std::vector<GlyphRect>* rects, int32_t* width, bool draw);

    FontData* mData;
    int32_t mPointSize = 0;
    std::vector<std::u16string> mTags;
    bool mPrepared = false;
    std::vector<std::unique_ptr<ActiveFontLayer>> mActive;
    float mScale = 1.0f;
};
