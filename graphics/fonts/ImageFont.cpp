/*
 * Turns the shared layers of a font descriptor into the metrics and glyph quads of one font. A
 * change of size, scale or tags only marks the font unprepared; measuring and drawing rebuild the
 * active layers before they read them. Measuring takes the largest advance among the layers for
 * each character, while drawing places a quad per character and layer, sorts the quads into order
 * buckets and then walks those. Duplicates share one counted FontData, which this code reads but
 * does not alter after loading. Drawing works in the global pool and buckets, so one call must end
 * before another starts.
 */
#include "graphics/fonts/ImageFont.h"

#include <algorithm>

#include "core/TextUtils.h"
#include "core/ValueTypes.h"
#include "graphics/fonts/FontData.h"
#include "graphics/fonts/GlyphQuadPool.h"

namespace {

// Sums of descriptor values wrap like 32-bit arithmetic instead of overflowing.
int32_t Wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// Multiplies one 8-bit channel by the tint, adds the layer's constant and caps at 255, so no carry
// reaches the next channel. With mult 128, color 255 and add 144 the sum 272 becomes 255.
uint32_t MixChannel(uint32_t mult, uint32_t color, uint32_t add, int shift) {
    uint32_t m = (mult >> shift) & 0xFF, s = (color >> shift) & 0xFF, p = (add >> shift) & 0xFF;
    uint32_t v = m * s / 255 + p;
    return (v > 255 ? 255 : v) << shift;
}

}  // namespace

// The copy gets its own glyph pages but shares the base layer and the image; pages that are null
// stay null.
ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other) : mBaseLayer(other.mBaseLayer), mImage(other.mImage) {
    for (size_t p = 0; p < mGlyphPages.size(); ++p)
        if (other.mGlyphPages[p]) mGlyphPages[p].reset(new GlyphPage(*other.mGlyphPages[p]));
}

// The high byte picks the page and the low byte the entry: 0x4E2D is entry 0x2D of page 0x4E.
const GlyphRect* ActiveFontLayer::FindGlyph(char16_t c) const {
    const auto& page = mGlyphPages[c >> 8];
    return page ? &(*page)[c & 0xFF] : nullptr;
}

// ---------------------------------------------------------------------------------------

ImageFont::ImageFont(const std::string& descriptorPath) : mData(new FontData()) {
    ++mData->mRefCount;
    // The result is not needed: after a failed parse mLoaded is false, PrepareLayers does nothing
    // and the font has no active layers.
    mData->Load(descriptorPath);
    mPointSize = mData->mDefaultPointSize;
    PrepareLayers();
    mPrepared = true;
}

ImageFont::ImageFont(const ImageFont& other)
    : TMyFont(other), mData(other.mData), mPointSize(other.mPointSize), mTags(other.mTags),
      mPrepared(other.mPrepared), mScale(other.mScale) {
    ++mData->mRefCount;
    for (const auto& layer : other.mActive) mActive.emplace_back(new ActiveFontLayer(*layer));
}

// Active layers hold plain pointers to the data's layers, so they go before the data; the last
// font sharing the data deletes it.
ImageFont::~ImageFont() {
    mActive.clear();
    if (--mData->mRefCount <= 0) delete mData;
}

TMyFont* ImageFont::Duplicate() const { return new ImageFont(*this); }

int32_t ImageFont::GetDefaultPointSize() const { return mData->mDefaultPointSize; }

void ImageFont::EnsurePrepared() {
    if (mPrepared) return;
    PrepareLayers();
    mPrepared = true;
}

// Picks the layers that fit the current size and tags, builds their glyph rectangles and derives
// the font metrics from them alone.
void ImageFont::PrepareLayers() {
    if (!mData->mLoaded) return;
    mActive.clear();
    mAscent = mAscentPadding = mHeight = mLineSpacingOffset = 0;
    bool first = true;

    for (FontLayer* layer : mData->mLayers) {
        if (mPointSize < layer->mMinPointSize) continue;
        // A maximum of -1 means no upper limit; both ends of the range are inclusive.
        if (layer->mMaxPointSize != -1 && mPointSize > layer->mMaxPointSize) continue;
        auto hasTag = [this](const std::u16string& tag) {
            return std::find(mTags.begin(), mTags.end(), tag) != mTags.end();
        };
        if (!std::all_of(layer->mRequiredTags.begin(), layer->mRequiredTags.end(), hasTag)) continue;
        if (std::any_of(layer->mExcludedTags.begin(), layer->mExcludedTags.end(), hasTag)) continue;

        auto* active = new ActiveFontLayer(layer);
        mActive.emplace_back(active);
        // A layer point size of 0 means the layer has no size of its own, so only the scale can
        // make it differ. Otherwise values are multiplied by size times scale and divided by the
        // layer's size: 16 in a layer of size 20 becomes 8 at size 10, scale 1.
        const bool scaled = mScale != 1.0f || (layer->mPointSize != 0 && layer->mPointSize != mPointSize);
        float f = 1.0f, d = 1.0f;
        if (scaled) {
            f = layer->mPointSize != 0 ? float(mPointSize) * mScale : mScale;
            d = layer->mPointSize != 0 ? float(layer->mPointSize) : 1.0f;
        }
        auto conv = [f, d](int32_t v) { return TruncToInt32(float(v) * f / d); };

        if (!scaled) active->mImage = layer->mImage;
        // A layer at another size gets its glyphs packed into one row but no image of
        // that row, so it measures and places glyphs and shows nothing.
        int32_t rowX = 0;
        for (int p = 0; p < FontLayer::kPages; ++p) {
            const CharData* page = layer->Page(p);
            if (!page) continue;
            auto* glyphs = new ActiveFontLayer::GlyphPage();
            active->mGlyphPages[size_t(p)].reset(glyphs);
            for (int i = 0; i < FontLayer::kPageSize; ++i) {
                GlyphRect& g = (*glyphs)[size_t(i)];
                if (!scaled) {
                    g = GlyphRect{page[i].mX, page[i].mY, page[i].mW, page[i].mH};
                } else {
                    // Each glyph starts where the previous one ended, so converted widths 8, 0 and
                    // 6 give x positions 0, 8 and 8.
                    g = GlyphRect{rowX, 0, conv(page[i].mW), conv(page[i].mH)};
                    rowX = Wrap(int64_t(rowX) + g.w);
                }
            }
        }

        const int32_t ascent = conv(layer->mAscent), height = conv(layer->mHeight);
        const int32_t padding = conv(layer->mAscentPadding), spacing = conv(layer->mLineSpacingOffset);
        mAscent = std::max(mAscent, ascent);
        mHeight = std::max(mHeight, height);
        // The first layer sets these two directly: starting from 0, a positive padding could never
        // win the minimum, nor a negative spacing the maximum.
        mAscentPadding = first ? padding : std::min(mAscentPadding, padding);
        mLineSpacingOffset = first ? spacing : std::max(mLineSpacingOffset, spacing);
        first = false;
    }
}

bool ImageFont::AddTag(const std::string& tag) {
    if (HasTag(tag)) return false;
    // Tags are kept in upper case and layers compare them exactly, so a layer's tag matches only
    // in its upper-case form.
    mTags.push_back(ToUpperW(WidenBytes(tag)));
    mPrepared = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag) {
    auto it = std::find(mTags.begin(), mTags.end(), ToUpperW(WidenBytes(tag)));
    if (it == mTags.end()) return false;
    mTags.erase(it);
    mPrepared = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag) const {
    return std::find(mTags.begin(), mTags.end(), ToUpperW(WidenBytes(tag))) != mTags.end();
}

std::u16string ImageFont::GetDefine(const std::string& name) const {
    const DataElement* define = mData->GetDefine(WidenBytes(name));
    return define ? DataElementToText(define) : std::u16string();
}

// --- measuring --------------------------------------------------------------------------

char16_t ImageFont::MapChar(char16_t c) const { return c < 256 ? char16_t(mData->mCharMap[c]) : c; }

int32_t ImageFont::Convert(const FontLayer& layer, int32_t value) const {
    if (layer.mPointSize == 0) return TruncToInt32(float(value) * mScale);
    return TruncToInt32(float(value) * float(mPointSize) * mScale / float(layer.mPointSize));
}

// Gives the largest advance among the layers that have the character, and 0 when none has it or
// all are negative. A previous of 0 means the character opens the text.
int32_t ImageFont::Advance(char16_t c, char16_t previous) {
    EnsurePrepared();
    int32_t result = 0;
    for (const auto& active : mActive) {
        const FontLayer& layer = *active->mBaseLayer;
        const CharData* data = layer.FindChar(c);
        if (!data) continue;
        int32_t kern = 0;
        if (previous) {
            const CharData* before = layer.FindChar(previous);
            // Spacing and kerning belong to the gap before c, so a first character gets neither. A
            // previous character without data in this layer still gets the spacing.
            kern = Convert(layer, Wrap(int64_t(layer.mSpacing) + (before ? before->Kerning(c) : 0)));
        }
        result = std::max(result, Wrap(int64_t(Convert(layer, data->mWidth)) + kern));
    }
    return result;
}

int32_t ImageFont::CharWidthKern8(char16_t c, char16_t previous) {
    return Advance(MapChar(c & 0xFF), previous ? MapChar(previous & 0xFF) : 0);
}

int32_t ImageFont::CharWidthKernW(char16_t c, char16_t previous) {
    return Advance(MapChar(c), previous ? MapChar(previous) : 0);
}

int32_t ImageFont::CharWidthW(char16_t c) { return CharWidthKernW(c, 0); }

int32_t ImageFont::StringWidth(const std::u16string& text) {
    // The sum is kept in 64 bits and wrapped once at the end.
    int64_t width = 0;
    for (size_t i = 0; i < text.size(); ++i) width += CharWidthKern8(text[i] & 0xFF, i ? text[i - 1] & 0xFF : 0);
    return Wrap(width);
}

int32_t ImageFont::StringWidthW(const std::u16string& text) {
    int64_t width = 0;
    for (size_t i = 0; i < text.size(); ++i) width += CharWidthKernW(text[i], i ? text[i - 1] : 0);
    return Wrap(width);
}

// --- drawing ----------------------------------------------------------------------------

void ImageFont::DrawStringEx(int32_t x, int32_t y, const std::u16string& text, const uint32_t* color,
                             const void* rect, std::vector<GlyphRect>* rects, int32_t* width, bool draw) {
    DrawText(x, y, text, false, color, rects, width, draw);
}

void ImageFont::DrawStringEx2(int32_t x, int32_t y, const std::u16string& text, const uint32_t* color,
                              const void* rect, std::vector<GlyphRect>* rects, int32_t* width, bool draw) {
    DrawText(x, y, text, true, color, rects, width, draw);
}

void ImageFont::DrawText(int32_t x, int32_t y, const std::u16string& text, bool wide, const uint32_t* color,
                         std::vector<GlyphRect>* rects, int32_t* width, bool draw) {
    // The buckets still point at quads of the last call, which this call is about to reuse.
    gGlyphBuckets.Clear();
    if (rects) rects->clear();
    if (!mData->mLoaded) {
        if (width) *width = 0;
        return;
    }
    EnsurePrepared();
    const uint32_t tint = color ? *color : 0xFFFFFFFFu;
    auto convert = [&](char16_t c) { return wide ? MapChar(c) : MapChar(c & 0xFF); };

    int32_t pen = x;
    int used = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = convert(text[i]);
        const char16_t n = i + 1 < text.size() ? convert(text[i + 1]) : 0;
        int32_t newPen = pen;
        for (const auto& active : mActive) {
            const FontLayer& layer = *active->mBaseLayer;
            const CharData* d = layer.FindChar(c);
            if (!d) continue;
            const float f = layer.mPointSize != 0 ? float(mPointSize) / float(layer.mPointSize) * mScale : mScale;
            // Here the gap is charged to the left character, looking ahead to n, so the last
            // character adds no spacing.
            const int32_t kernBase = n ? Wrap(int64_t(layer.mSpacing) + d->Kerning(n)) : 0;
            int32_t qx, qy, advance, kern;
            if (f == 1.0f) {
                qx = Wrap(int64_t(d->mOffsetX) + layer.mOffsetX + pen);
                // y is the baseline, so the ascent is subtracted: with y 100, ascent 12 and
                // character offset 2 the quad's top is at 90. At factor 0.5 the branch below
                // scales the distance 10 to 5 and gives 95.
                qy = Wrap(int64_t(d->mOffsetY) - layer.mAscent + layer.mOffsetY + y);
                advance = d->mWidth;
                kern = kernBase;
            } else {
                qx = Wrap(int64_t(TruncToInt32(float(Wrap(int64_t(d->mOffsetX) + layer.mOffsetX)) * f)) + pen);
                qy = Wrap(int64_t(y) -
                          TruncToInt32(float(Wrap(int64_t(layer.mAscent) - d->mOffsetY - layer.mOffsetY)) * f));
                advance = TruncToInt32(float(d->mWidth) * f);
                kern = n ? TruncToInt32(float(kernBase) * f) : 0;
            }
            uint32_t mixed = 0;
            for (int shift : {24, 16, 8, 0}) mixed |= MixChannel(layer.mColorMult, tint, layer.mColorAdd, shift);
            // Orders from -128 to 127 map to buckets 0 to 255 and values beyond land in the end
            // buckets; a total order of 5 gives bucket 133.
            const int64_t order = std::clamp<int64_t>(int64_t(d->mOrder) + layer.mBaseOrder + 128, 0, 255);

            if (used >= kGlyphQuadPoolSize) break;
            GlyphQuad& quad = GlyphQuadPool[used++];
            // PrepareLayers makes a glyph page for each page the layer has, and this lookup relies
            // on no page being added to the data afterwards.
            const GlyphRect* glyph = active->FindGlyph(c);
            quad.texture = active->mImage;
            quad.x = qx;
            quad.y = qy;
            quad.srcX = glyph->x;
            quad.srcY = glyph->y;
            quad.srcW = glyph->w;
            quad.srcH = glyph->h;
            quad.drawMode = layer.mDrawMode;
            quad.color = mixed;
            gGlyphBuckets.Append(int(order), &quad);
            if (rects) rects->push_back(GlyphRect{qx, qy, glyph->w, glyph->h});
            // The pen goes as far as the widest layer asks and a negative advance does not pull it
            // back, so the layers stay aligned on the next character.
            newPen = std::max<int32_t>(newPen, Wrap(int64_t(pen) + advance + kern));
        }
        pen = newPen;
    }
    if (width) *width = Wrap(int64_t(pen) - x);

    // Lower buckets are drawn first across the whole text, so a layer with a lower order lies
    // beneath its neighbours' glyphs too. Within a bucket, quads keep text order, then layer
    // order.
    for (int b = 0; b < kGlyphBuckets; ++b)
        for (GlyphQuad* quad = gGlyphBuckets.first[b]; quad; quad = quad->next)
            if (draw) DrawGlyphQuad(*quad);
    // The pool must not keep textures alive past this call: a handle left in a static
    // would outlive the renderer at exit.
    for (int i = 0; i < used; ++i) GlyphQuadPool[i].texture.Reset();
}
