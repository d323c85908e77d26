// Textures: one SDL texture with its size, source file and optional per-pixel maps for
// hit tests; the loaders and the cache that shares them (by name, and by file: one file is
// one picture whatever it is called); the budget all decoded pictures share; the DrawParams record
// and TTexture::Draw, the one call every textured draw goes through (canvas pixels, under
// the renderer's canvas scale).
// A picture loaded from a file (core/PictureFile) has only its header read at its load,
// which gives its size; its pixels are decoded when it is first drawn or locked, so that a
// screen that loads pictures it may never show (a font's sheets, a covered background, a
// fader's sheet) spends neither the time nor the memory until it does. A file whose header
// is refused fails the load, logged then; one whose pixels turn out broken is logged at that
// first draw and draws nothing.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/RefPtr.h"
#include "core/Uncopyable.h"
#include "core/ValueTypes.h"

struct SDL_Texture;
struct SDL_Surface;
struct SDL_Renderer;
struct SDL_FRect;

// Row-major 3 x 3: row 0 the x axis, row 1 the y axis, row 2 the translation (x, y, 1).
struct Matrix3 {
    float m[3][3];

    Matrix3() { SetIdentity(); }
    void SetIdentity();
    // r = a x b over the 2 x 2 part; r keeps a's translation (b's is ignored).
    static void Multiply(const Matrix3& a, const Matrix3& b, Matrix3& r);
    // this = this x R(angle) and this = this x diag(sx, sy, 1).
    void Rotate(float angle);
    void Scale(float sx, float sy);
    void Scale(float s) { Scale(s, s); }
    // Overwrite the element rather than multiply.
    void SetMirrorX() { m[0][0] = -1.0f; }
    void SetMirrorY() { m[1][1] = -1.0f; }
    void SetTranslation(float x, float y) {
        m[2][0] = x;
        m[2][1] = y;
    }
};

enum DrawFlags : int32_t {
    kDrawFlipX = 1,
    kDrawFlipY = 2,
    kDrawSourceRect = 4,
    kDrawCentre = 8,
    // Drawn as a textured quad, never as a copy: the renderer turns or stretches a copy by
    // making the whole drawn picture first (the software renderer slowly), where a quad costs
    // only the pixels it covers.
    kDrawAsQuad = 16,
};

enum BlendMode : int32_t {
    kBlendNone = 0,
    kBlendAlpha = 1,
    kBlendAdd = 2,
    kBlendModulate = 3,
};

struct DrawParams {
    Matrix3 transform;  // row lengths are the scale, row 2 the destination point
    float centreX = 0.0f, centreY = 0.0f;  // rotation centre in source pixels (flag 8)
    float spare[2] = {0.0f, 0.0f};
    float colorR = 1.0f, colorG = 1.0f, colorB = 1.0f, colorA = 1.0f;
    float alpha = 1.0f;
    float srcX = 0.0f, srcY = 0.0f, srcW = 0.0f, srcH = 0.0f;  // flag 4
    int32_t flags = 0;
    float angle = 0.0f;  // radians, clockwise on screen
    int32_t blend = kBlendAlpha;

    void Init(const PointF& position, float alpha, float scale, int32_t flags);
    void SetSourceRect(float x, float y, float w, float h) {
        srcX = x;
        srcY = y;
        srcW = w;
        srcH = h;
        flags |= kDrawSourceRect;
    }
    void SetCentre(float x, float y) {
        centreX = x;
        centreY = y;
        flags |= kDrawCentre;
    }
};

struct RgbEntry {
    uint8_t r, g, b;
};

class TTexture : public TUncopyable {
public:
    TTexture();
    explicit TTexture(const std::string& name);
    TTexture(const std::string& colorName, const std::string& maskName, bool requireBoth);
    virtual ~TTexture();

    // Nothing at alpha 0 or below, nor without an SDL texture.
    virtual void Draw(const DrawParams& params);
    // Kept for the image font's layer preparation; changes nothing.
    virtual void EmptyHook1(int32_t a, int32_t b, int32_t c, RefPtr<TTexture> image) {}
    // Whole-texture lock of a streaming texture; pitch in pixels.
    virtual bool Lock(uint32_t*& pixels, int32_t& pitch);
    virtual void Unlock();
    virtual bool IsLocked() const { return mLockedPixels != nullptr; }
    virtual int32_t GetWidth() const { return mWidth; }
    virtual int32_t GetHeight() const { return mHeight; }
    virtual bool QueryHook(int32_t) { return false; }
    // Index y * width + x into the alpha map; anything outside it reads 0.
    virtual uint8_t GetAlphaAt(int32_t x, int32_t y) const;
    virtual bool GetRgbAt(int32_t x, int32_t y, RgbEntry& out) const;
    virtual void EmptyHook2(int32_t, int32_t, int32_t) {}
    virtual const std::string& GetName() const { return mName; }

    // Both fail at once when an SDL texture is already held.
    bool LoadImage(const std::string& name);
    bool LoadColorAndMask(const std::string& colorName, const std::string& maskName, bool requireBoth);
    // Takes ownership of an SDL texture made elsewhere (CreateTexture).
    bool Adopt(SDL_Texture* texture);

    // Null for a picture of one colour that has only been drawn as fills so far.
    SDL_Texture* GetSdlTexture() const { return mTexture; }
    // A picture or texture is held (a picture of one colour may not have its texture yet).
    bool IsLoaded() const { return mTexture != nullptr || mDeferred; }
    // The picture's pixels were read: false while only its file's header was, until its
    // first draw.
    bool IsDecoded() const { return !mUndecoded; }
    const std::string& GetPath() const { return mPath; }
    const std::string& GetMaskPath() const { return mMaskPath; }
    // Whether the maps are there to read: asked for by some load (single pictures, made
    // from the file at the first read), or the mask's alpha of a colour and mask pair.
    bool HasAlphaMap() const { return mAlphaWanted || !mAlphaMap.empty(); }
    bool HasRgbMap() const { return mRgbWanted || !mRgbMap.empty(); }
    // Adds the maps a load asks for to a single picture; a pair keeps its own.
    void AskForMaps(bool alpha, bool rgb);
    // The file (or a pair's files) the picture is read from, as it lies on disk: the same
    // for every name and link that reaches it; empty when it cannot be told.
    std::string SourceKey() const;

private:
    bool FinishLoad(SDL_Texture* texture);
    // The texture of a picture of one colour, made from its file when it is first drawn
    // as a picture rather than a fill (or locked); false when that fails.
    bool MakeDeferredTexture();
    // Decodes a picture (or pair) whose headers alone were read at its load: it becomes a
    // texture, or a picture of one colour (drawn as fills); false, with a log line once, when
    // its pixels do not decode to the size its header gave.
    bool DecodeNow();
    bool DecodePicture(SDL_Renderer* renderer);
    bool DecodePair(SDL_Renderer* renderer);
    bool DecodePairPixels(SDL_Renderer* renderer);
    // Counts `bytes` more (the picture's texture or its maps, `what`, from `path`) as held
    // by the decoded pictures; false, with the picture named in the log once, when that
    // would take them past their budget.
    bool HoldBytes(int64_t bytes, const std::string& path, const char* what) const;
    void ReleaseBytes(int64_t bytes) const;
    // What the picture's texture holds: four bytes a pixel.
    int64_t TextureBytes() const;
    // Whether a decoded surface has the size the load read from its file's header; logged
    // when not (the file changed since).
    bool HasLoadedSize(const SDL_Surface* surface, const std::string& path) const;
    // Sets what a decoded picture becomes; takes the surface over.
    bool TakeDecoded(SDL_Surface* surface, const std::string& path, const std::string& name);
    // A single picture's load: the size from the file's header; false (nothing set, the
    // fault logged) when the file may not be decoded.
    bool LoadHeader(SDL_Renderer* renderer, const std::string& name, const std::string& path);
    // Makes the maps asked for and not yet made, from the picture's file; once each.
    void BuildWantedMaps() const;
    // Draws a picture of one colour as the filled rectangle it comes out as, when the
    // renderer gives both the same pixels; false when it must be drawn as a picture.
    bool DrawAsFill(const DrawParams& params, const SDL_FRect& source, float sx, float sy, int flip);

    mutable std::vector<RgbEntry> mRgbMap;
    SDL_Texture* mTexture = nullptr;
    std::string mPath;
    std::string mMaskPath;
    std::string mName;
    mutable std::vector<uint8_t> mAlphaMap;
    bool mAlphaWanted = false;
    bool mRgbWanted = false;
    mutable bool mAlphaTried = false;
    mutable bool mRgbTried = false;
    uint32_t* mLockedPixels = nullptr;
    // Every pixel of the picture is this colour (R, G, B, A), as loaded.
    bool mUniform = false;
    uint8_t mUniformColour[4] = {0, 0, 0, 0};
    // A picture of one colour keeps no pixels until it must be drawn as a picture: its
    // size, colour and the format its texture gets are known from the load. A picture not
    // decoded yet is deferred too, knowing only its size.
    bool mDeferred = false;
    // Only the file's header has been read: the pixels are decoded at the first draw or
    // lock (a map read decodes the file for the map alone).
    bool mUndecoded = false;
    // The files a pair decodes at its first draw (those found at its load, localised or
    // not; no colour file for a white pair), and whether it needs both.
    std::string mColorFile;
    std::string mMaskFile;
    bool mRequireBoth = false;
    bool mDeferredFailed = false;
    uint32_t mFormat = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    // What this picture counts in the decoded pictures' budget: its texture and its maps.
    mutable int64_t mHeldBytes = 0;
};

// What all decoded pictures may hold together: their textures (four bytes a pixel) and
// their hit maps. Each picture is bounded from its header (core/PictureFile), but many
// pictures each within that bound would still add up to gigabytes. The shipped game's
// pictures hold at most 14 MiB at once; a picture that would take them past this
// budget is not decoded: it draws as missing, named in the log once.
constexpr int64_t kPictureBudgetBytes = int64_t{128} << 20;
// What the decoded pictures hold now, and the most they held at once in this run.
int64_t PictureBytesHeld();
int64_t MostPictureBytesHeld();

// What a single-image load asks for besides the texture, also when the cache already holds
// the picture. Callers flip a switch around one load and restore it.
extern bool BuildAlphaMaps;  // starts true
extern bool BuildRgbMaps;    // starts false

// Name -> texture, for the textures somebody still holds; dead entries go lazily.
using TextureCacheMap = std::map<std::string, WeakRefPtr<TTexture>>;
TextureCacheMap& TextureCache();

// "assets/" + name + ".png", else ".jpg" (a name with an extension is tried as it is),
// shared through the cache; empty when nothing loaded.
// A name longer than a path can be names no file: it is refused, with a log line, before
// any path is built from it (a description may hold a name of megabytes, and each path,
// cache look-up and log line would copy it again).
constexpr size_t kLongestPictureName = 4096;

RefPtr<TTexture> LoadTexture(const std::string& name);
// A colour image (".jpg") with a mask (".png") whose red channel becomes the alpha;
// cached under the colour name.
RefPtr<TTexture> LoadTextureWithMask(const std::string& colorName, const std::string& maskName, bool requireBoth);
// A name containing '_' loads as a colour and mask pair of itself, any other as one image.
RefPtr<TTexture> LoadTextureByName(const std::string& name, bool requireBoth);

enum TextureKind : int32_t { kTextureStatic = 0, kTextureStreaming = 1, kTextureTarget = 2 };
// An uncached ARGB8888 texture; empty when SDL refuses.
RefPtr<TTexture> CreateTexture(int32_t width, int32_t height, int32_t kind);

// Draws the source rectangle with its top-left corner at (dx, dy), stretched by sx and sy,
// turned by angle radians clockwise about (dx + cx * sx, dy + cy * sy), mirrored by flip
// (1 horizontal, 2 vertical). Colour, alpha and blend come from the texture's settings.
// asQuad draws a textured quad even where a copy could be made.
void RenderCopyExFloat(SDL_Texture* texture, float srcX, float srcY, float srcW, float srcH, float dx, float dy,
                       float sx, float sy, double angle, float cx, float cy, int flip, bool asQuad = false);
