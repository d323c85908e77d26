#include "graphics/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>

#include "core/File.h"
#include "core/Log.h"
#include "core/PictureFile.h"
#include "core/Platform.h"
#include "core/TextUtils.h"
#include "render/Display.h"
#include "render/FrameRecorder.h"

bool BuildAlphaMaps = true;
bool BuildRgbMaps = false;

namespace {

constexpr double kRadiansToDegrees = 180.0 / 3.14159265358979323846;

SDL_Renderer* CurrentRenderer() { return gRenderer ? gRenderer->GetRenderer() : nullptr; }

// The software renderer names no largest texture: it gets the size GPUs commonly allow.
constexpr int kLargestTextureWithoutLimit = 16384;

// What the renderer's largest texture makes of the pictures it is to draw.
TextureLimit LargestTexture(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    TextureLimit limit;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        limit.width = info.max_texture_width;
        limit.height = info.max_texture_height;
    }
    if (limit.width <= 0) limit.width = kLargestTextureWithoutLimit;
    if (limit.height <= 0) limit.height = kLargestTextureWithoutLimit;
    return limit;
}

uint8_t ToModByte(float v) {
    if (!(v > 0.0f)) return 0;  // negative and NaN alike
    float scaled = std::trunc(v * 255.0f);
    return scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}

// Reading pixels in a surface's own format is done by converting the whole surface to
// bytes R, G, B, A once; the caller frees the copy.
SDL_Surface* ToRgba32(SDL_Surface* surface) { return SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0); }

// The surface as bytes R, G, B, A, taking it over: one already in that form (as decoded
// pictures with an alpha channel come) is kept, any other is converted and freed. Null when
// given null or when the conversion fails.
SDL_Surface* TakeAsRgba32(SDL_Surface* surface) {
    if (!surface || (surface->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_MUSTLOCK(surface))) return surface;
    SDL_Surface* rgba = ToRgba32(surface);
    SDL_FreeSurface(surface);
    return rgba;
}

const uint8_t* PixelAt(const SDL_Surface* s, int x, int y) {
    return static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch) +
           static_cast<size_t>(x) * 4;
}

std::string LocalizedName(const std::string& language, const std::string& name) {
    if (!language.empty() && !name.empty() && name[0] != '/' && name.find('/', 1) != std::string::npos)
        return language + "/" + name;
    return name;
}

std::string WithDefaultExtension(const std::string& path, const char* ext) {
    return path.find('.') == std::string::npos ? path + ext : path;
}

// Alpha-blended at alpha 255 from a texture without an alpha channel.
bool IsOpaqueBlend(SDL_Texture* texture) {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    Uint8 alpha = 0;
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    return SDL_GetTextureBlendMode(texture, &mode) == 0 && mode == SDL_BLENDMODE_BLEND &&
           SDL_GetTextureAlphaMod(texture, &alpha) == 0 && alpha == 255 &&
           SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) == 0 && format != SDL_PIXELFORMAT_UNKNOWN &&
           !SDL_ISPIXELFORMAT_ALPHA(format) && !SDL_ISPIXELFORMAT_INDEXED(format);
}

// Whether every pixel of a 32-bit surface is the same; its colour then. Most pictures
// differ within their first few pixels.
bool FindUniformColour(SDL_Surface* surface, uint8_t (&rgba)[4]) {
    if (!surface || surface->w <= 0 || surface->h <= 0 || surface->format->BytesPerPixel != 4 ||
        SDL_ISPIXELFORMAT_INDEXED(surface->format->format) || SDL_LockSurface(surface) != 0)
        return false;
    const auto* first = static_cast<const Uint32*>(surface->pixels);
    bool same = true;
    for (int y = 0; y < surface->h && same; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<size_t>(y) * static_cast<size_t>(surface->pitch));
        for (int x = 0; x < surface->w; ++x) {
            if (row[x] != *first) {
                same = false;
                break;
            }
        }
    }
    if (same) SDL_GetRGBA(*first, surface->format, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
    SDL_UnlockSurface(surface);
    return same;
}

// The pixel format SDL_CreateTextureFromSurface gives a surface's texture, found from a
// one-pixel surface of the same format, colour key and blend mode (SDL picks the format
// from these alone, never from the size). 0 when SDL refuses.
Uint32 TextureFormatFor(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, surface->format->BitsPerPixel, surface->format->format);
    if (!one) return 0;
    if (surface->format->palette) SDL_SetSurfacePalette(one, surface->format->palette);
    Uint32 key = 0;
    if (SDL_GetColorKey(surface, &key) == 0) SDL_SetColorKey(one, SDL_TRUE, key);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (SDL_GetSurfaceBlendMode(surface, &mode) == 0) SDL_SetSurfaceBlendMode(one, mode);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, one);
    SDL_FreeSurface(one);
    if (!texture) return 0;
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    SDL_DestroyTexture(texture);
    return format;
}

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}

// The texture SDL_CreateTextureFromSurface makes of a decoded picture: the same format,
// blend mode and modulation, the same pixels. A texture of the software renderer is a
// surface in memory, which SDL fills by converting the picture into a fresh copy of its
// own (unless the formats agree) and then copying that in; here the picture is converted
// straight into the texture's own pixels instead, so that no third block of the picture's
// size is made and each page is written once. Pictures with a colour key or a palette, and
// the other renderers (which upload the picture into memory of their own), go through SDL.
SDL_Texture* TextureFromPicture(SDL_Renderer* renderer, SDL_Surface* surface) {
    const SDL_PixelFormat* from = surface->format;
    const Uint32 format = IsSoftwareRenderer(renderer) && !SDL_HasColorKey(surface) && !from->palette &&
                                  !SDL_ISPIXELFORMAT_INDEXED(from->format) && !SDL_MUSTLOCK(surface)
                              ? TextureFormatFor(renderer, surface)
                              : 0;
    if (format == 0) return SDL_CreateTextureFromSurface(renderer, surface);
    // Streaming, to be written in place: the software renderer draws its textures of every
    // kind the same way.
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    void* pixels = nullptr;
    int pitch = 0;
    const bool written = texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0 &&
                         SDL_ConvertPixels(surface->w, surface->h, from->format, surface->pixels, surface->pitch,
                                           format, pixels, pitch) == 0;
    if (texture && pixels) SDL_UnlockTexture(texture);
    if (!written) {
        if (texture) SDL_DestroyTexture(texture);
        return SDL_CreateTextureFromSurface(renderer, surface);
    }
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceColorMod(surface, &r, &g, &b);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_GetSurfaceAlphaMod(surface, &a);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_GetSurfaceBlendMode(surface, &mode);
    SDL_SetTextureBlendMode(texture, mode);
    return texture;
}

void FreeSurfaces(SDL_Surface* a, SDL_Surface* b) {
    if (a) SDL_FreeSurface(a);
    if (b) SDL_FreeSurface(b);
}

bool IsFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// What the decoded pictures hold now, and the most they held at once.
int64_t gPictureBytes = 0;
int64_t gMostPictureBytes = 0;

double MiB(int64_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

// The file at a path as it lies on disk (device, inode, size, modification time): the same
// for every name and link that reaches it; empty when there is none.
std::string FileKey(const std::string& path) {
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0) return std::string();
    return FormatString("%llu:%llu:%lld:%lld.%ld", static_cast<unsigned long long>(info.st_dev),
                        static_cast<unsigned long long>(info.st_ino), static_cast<long long>(info.st_size),
                        static_cast<long long>(info.st_mtim.tv_sec), info.st_mtim.tv_nsec);
}

}  // namespace

int64_t PictureBytesHeld() { return gPictureBytes; }
int64_t MostPictureBytesHeld() { return gMostPictureBytes; }

// --- Matrix3 -------------------------------------------------------------------------

void Matrix3::SetIdentity() {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = i == j ? 1.0f : 0.0f;
}

void Matrix3::Multiply(const Matrix3& a, const Matrix3& b, Matrix3& r) {
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j];
        r.m[i][2] = 0.0f;
    }
    for (int j = 0; j < 3; ++j) r.m[2][j] = a.m[2][j];
}

void Matrix3::Rotate(float angle) {
    Matrix3 rot;
    float c = std::cos(angle), s = std::sin(angle);
    rot.m[0][0] = c;
    rot.m[0][1] = s;
    rot.m[1][0] = -s;
    rot.m[1][1] = c;
    Matrix3 result;
    Multiply(*this, rot, result);
    *this = result;
}

void Matrix3::Scale(float sx, float sy) {
    Matrix3 scale;
    scale.m[0][0] = sx;
    scale.m[1][1] = sy;
    Matrix3 result;
    Multiply(*this, scale, result);
    *this = result;
}

// --- DrawParams ----------------------------------------------------------------------

void DrawParams::Init(const PointF& position, float a, float scale, int32_t f) {
    transform.SetIdentity();
    centreX = centreY = 0.0f;
    spare[0] = spare[1] = 0.0f;
    colorR = colorG = colorB = colorA = 1.0f;
    alpha = a;
    srcX = srcY = srcW = srcH = 0.0f;
    flags = f;
    angle = 0.0f;
    blend = kBlendAlpha;
    if (scale != 1.0f) transform.Scale(scale);
    transform.m[2][0] = position.x;
    transform.m[2][1] = position.y;
    transform.m[2][2] = 1.0f;
}

// --- TTexture ------------------------------------------------------------------------

TTexture::TTexture() = default;

TTexture::TTexture(const std::string& name) { LoadImage(name); }

TTexture::TTexture(const std::string& colorName, const std::string& maskName, bool requireBoth) {
    LoadColorAndMask(colorName, maskName, requireBoth);
}

TTexture::~TTexture() {
    gPictureBytes -= mHeldBytes;
    if (!mTexture) return;
    GetFrameRecorder().TextureChanging(mTexture);
    SDL_DestroyTexture(mTexture);
}

bool TTexture::FinishLoad(SDL_Texture* texture) {
    mTexture = texture;
    int w = 0, h = 0;
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, &w, &h);
    mWidth = w;
    mHeight = h;
    mFormat = format;
    return true;
}

bool TTexture::HoldBytes(int64_t bytes, const std::string& path, const char* what) const {
    if (bytes > kPictureBudgetBytes - gPictureBytes) {
        LogPictureFault(mName, FormatString("%s is %d x %d: its %s of %.1f MiB would take the decoded pictures past "
                                            "the %.0f MiB they may hold together (%.1f MiB held)",
                                            path.c_str(), mWidth, mHeight, what, MiB(bytes), MiB(kPictureBudgetBytes),
                                            MiB(gPictureBytes)));
        return false;
    }
    gPictureBytes += bytes;
    mHeldBytes += bytes;
    gMostPictureBytes = std::max(gMostPictureBytes, gPictureBytes);
    return true;
}

void TTexture::ReleaseBytes(int64_t bytes) const {
    gPictureBytes -= bytes;
    mHeldBytes -= bytes;
}

int64_t TTexture::TextureBytes() const { return int64_t{mWidth} * mHeight * 4; }

std::string TTexture::SourceKey() const {
    if (mMaskPath.empty()) {
        const std::string file = FileKey(mPath);
        return file.empty() ? file : "picture " + file;
    }
    const std::string color = mColorFile.empty() ? "white" : FileKey(mColorFile), mask = FileKey(mMaskFile);
    return color.empty() || mask.empty() ? std::string() : "pair " + color + " " + mask;
}

bool TTexture::DecodeNow() {
    if (!mUndecoded) return true;
    mUndecoded = false;
    SDL_Renderer* renderer = CurrentRenderer();
    const bool decoded = renderer && (mMaskPath.empty() ? DecodePicture(renderer) : DecodePair(renderer));
    // Drawn as nothing from now on, as a picture that failed at its load is.
    if (!decoded) mDeferredFailed = true;
    return decoded;
}

bool TTexture::HasLoadedSize(const SDL_Surface* surface, const std::string& path) const {
    if (surface->w == mWidth && surface->h == mHeight) return true;
    LogPictureFault(mName, FormatString("%s is %d x %d, its header said %d x %d", path.c_str(), surface->w, surface->h,
                                        mWidth, mHeight));
    return false;
}

bool TTexture::DecodePicture(SDL_Renderer* renderer) {
    // Its texture is counted before a pixel is decoded; a picture of one colour makes none.
    const int64_t bytes = TextureBytes();
    if (!HoldBytes(bytes, mPath, "texture")) return false;
    SDL_Surface* surface = DecodePictureFile(LargestTexture(renderer), mName, mPath);
    if (surface && !HasLoadedSize(surface, mPath)) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    const bool taken = surface && TakeDecoded(surface, mPath, mName);
    if (!taken || !mTexture) ReleaseBytes(bytes);
    return taken;
}

bool TTexture::TakeDecoded(SDL_Surface* surface, const std::string& path, const std::string& name) {
    SDL_Renderer* renderer = CurrentRenderer();
    if (!renderer) {
        SDL_FreeSurface(surface);
        return false;
    }
    // A picture of one colour (a shadow sheet the size of the canvas) is drawn as fills: it
    // gets no texture until something draws it as a picture.
    if (FindUniformColour(surface, mUniformColour)) {
        const Uint32 format = TextureFormatFor(renderer, surface);
        if (format != 0) {
            mUniform = true;
            mDeferred = true;
            mFormat = format;
            mWidth = surface->w;
            mHeight = surface->h;
            SDL_FreeSurface(surface);
            mPath = path;
            mName = name;
            return true;
        }
    }
    SDL_Texture* texture = TextureFromPicture(renderer, surface);
    SDL_FreeSurface(surface);
    if (!texture) return false;
    mPath = path;
    mName = name;
    mDeferred = false;
    return FinishLoad(texture);
}

bool TTexture::DecodePair(SDL_Renderer* renderer) {
    const int64_t bytes = TextureBytes();
    if (!HoldBytes(bytes, mMaskFile, "texture")) return false;
    if (DecodePairPixels(renderer)) return true;
    ReleaseBytes(bytes);
    return false;
}

bool TTexture::DecodePairPixels(SDL_Renderer* renderer) {
    const TextureLimit limit = LargestTexture(renderer);
    SDL_Surface* color = mColorFile.empty() ? nullptr : DecodePictureFile(limit, mName, mColorFile);
    SDL_Surface* mask = DecodePictureFile(limit, mName, mMaskFile);
    // As at the load: the mask is required, the colour picture only when asked to be.
    bool ok = mask && HasLoadedSize(mask, mMaskFile) && (color || !mRequireBoth) &&
              (!color || HasLoadedSize(color, mColorFile));
    SDL_Surface* colorRgba = ok ? TakeAsRgba32(color) : color;
    SDL_Surface* maskRgba = ok ? TakeAsRgba32(mask) : mask;
    ok = ok && maskRgba && (colorRgba || !color);
    SDL_Texture* texture = nullptr;
    uint32_t* pixels = nullptr;
    int pitchBytes = 0;
    if (ok) {
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, maskRgba->w,
                                    maskRgba->h);
        ok = texture && SDL_LockTexture(texture, nullptr, reinterpret_cast<void**>(&pixels), &pitchBytes) == 0 &&
             pixels;
    }
    if (ok) {
        const int w = maskRgba->w, h = maskRgba->h;
        const size_t rowPixels = static_cast<size_t>(pitchBytes) / 4;
        for (int y = 0; y < h; ++y) {
            uint32_t* row = pixels + static_cast<size_t>(y) * rowPixels;
            for (int x = 0; x < w; ++x) {
                // The mask's red channel is what the picture shows as alpha (its own alpha
                // channel is what hit tests use); white where there is no colour picture.
                const uint8_t* mp = PixelAt(maskRgba, x, y);
                const uint8_t* cp = colorRgba ? PixelAt(colorRgba, x, y) : nullptr;
                const uint32_t r = cp ? cp[0] : 255, g = cp ? cp[1] : 255, b = cp ? cp[2] : 255;
                row[x] = static_cast<uint32_t>(mp[0]) << 24 | r << 16 | g << 8 | b;
            }
        }
        SDL_UnlockTexture(texture);
    } else if (texture) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    FreeSurfaces(colorRgba, maskRgba);
    if (!texture) return false;
    mDeferred = false;
    return FinishLoad(texture);
}

bool TTexture::MakeDeferredTexture() {
    if (mTexture) return true;
    if (!mDeferred || mDeferredFailed) return false;
    if (mUndecoded) return DecodeNow() && MakeDeferredTexture();
    const int64_t bytes = TextureBytes();
    if (!HoldBytes(bytes, mPath, "texture")) {
        mDeferredFailed = true;
        return false;
    }
    SDL_Renderer* renderer = CurrentRenderer();
    SDL_Surface* surface = renderer ? DecodePictureFile(LargestTexture(renderer), mName, mPath) : nullptr;
    SDL_Texture* texture = surface && surface->w == mWidth && surface->h == mHeight
                               ? TextureFromPicture(renderer, surface)
                               : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!texture) {
        ReleaseBytes(bytes);
        // The file changed or went away since the load: the picture is kept as the fill
        // it was loaded as, and not decoded again.
        LogPictureFault(mName, mPath + " no longer holds the picture it held when loaded");
        mDeferredFailed = true;
        return false;
    }
    mDeferred = false;
    return FinishLoad(texture);
}

bool TTexture::Adopt(SDL_Texture* texture) {
    if (mTexture || mDeferred || !texture) return false;
    return FinishLoad(texture);
}

void TTexture::AskForMaps(bool alpha, bool rgb) {
    // A colour and mask pair always has its alpha map (the mask's alpha) and never an RGB map.
    if (!mMaskPath.empty()) return;
    mAlphaWanted = mAlphaWanted || alpha;
    mRgbWanted = mRgbWanted || rgb;
}

void TTexture::BuildWantedMaps() const {
    const bool alpha = mAlphaWanted && mAlphaMap.empty();
    const bool rgb = mRgbWanted && mRgbMap.empty();
    if ((!alpha || mAlphaTried) && (!rgb || mRgbTried)) return;
    mAlphaTried = mAlphaTried || alpha;
    mRgbTried = mRgbTried || rgb;
    // The picture (a pair's mask) is decoded again from its file: the texture's own pixels
    // cannot be read back from every renderer, and most pictures are never hit.
    const std::string& path = mMaskPath.empty() ? mPath : mMaskFile;
    SDL_Renderer* renderer = CurrentRenderer();
    // The maps are counted with the pictures: a byte a pixel for alpha, three for colour.
    const int64_t bytes = int64_t{mWidth} * mHeight * ((alpha ? 1 : 0) + (rgb ? 3 : 0));
    if (path.empty() || !renderer || !HoldBytes(bytes, path, "hit map")) return;
    SDL_Surface* rgba = TakeAsRgba32(DecodePictureFile(LargestTexture(renderer), mName, path));
    const bool decoded = rgba && rgba->w == mWidth && rgba->h == mHeight;
    if (!decoded) ReleaseBytes(bytes);
    if (decoded) {
        // Filled pixel by pixel in index order: no zero-fill first.
        const size_t count = static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h);
        if (alpha) mAlphaMap.reserve(count);
        if (rgb) mRgbMap.reserve(count);
        for (int y = 0; y < rgba->h; ++y) {
            for (int x = 0; x < rgba->w; ++x) {
                const uint8_t* p = PixelAt(rgba, x, y);
                if (alpha) mAlphaMap.push_back(p[3]);
                if (rgb) mRgbMap.push_back(RgbEntry{p[0], p[1], p[2]});
            }
        }
    }
    if (rgba) SDL_FreeSurface(rgba);
}

bool TTexture::LoadImage(const std::string& name) {
    if (IsLoaded()) return false;
    SDL_Renderer* renderer = CurrentRenderer();
    if (!renderer) return false;
    const bool absolute = !name.empty() && name[0] == '/';
    const std::string localized = LocalizedName(GetPlatform()->GetLanguage(), name);
    const std::string l = absolute ? localized : "assets/" + localized;
    const std::string p = absolute ? name : "assets/" + name;
    const bool hasExtension = l.find('.') != std::string::npos;

    std::string png = hasExtension ? l : l + ".png";
    if (!IsFile(png)) png = hasExtension ? p : p + ".png";
    if (IsFile(png) && LoadHeader(renderer, name, png)) return true;
    if (hasExtension) {
        if (!IsFile(png)) LogPictureFault(name, "no file " + png);
        return false;
    }
    std::string jpg = l + ".jpg";
    if (!IsFile(jpg)) jpg = p + ".jpg";
    if (IsFile(jpg) && LoadHeader(renderer, name, jpg)) return true;
    if (!IsFile(png) && !IsFile(jpg)) LogPictureFault(name, "no file " + png + " nor " + jpg);
    return false;
}

bool TTexture::LoadHeader(SDL_Renderer* renderer, const std::string& name, const std::string& path) {
    int32_t width = 0, height = 0;
    if (!ReadPictureFileSize(LargestTexture(renderer), name, path, width, height)) return false;
    mDeferred = true;
    mUndecoded = true;
    mWidth = width;
    mHeight = height;
    mPath = path;
    mName = name;
    // The maps this load asks for are made from the file when they are first read.
    AskForMaps(BuildAlphaMaps, BuildRgbMaps);
    return true;
}

bool TTexture::LoadColorAndMask(const std::string& colorName, const std::string& maskName, bool requireBoth) {
    if (IsLoaded()) return false;
    SDL_Renderer* renderer = CurrentRenderer();
    if (!renderer) return false;
    const std::string language = GetPlatform()->GetLanguage();
    const std::string c = WithDefaultExtension("assets/" + LocalizedName(language, colorName), ".jpg");
    const std::string m = WithDefaultExtension("assets/" + LocalizedName(language, maskName), ".png");
    const std::string c0 = WithDefaultExtension("assets/" + colorName, ".jpg");
    const std::string m0 = WithDefaultExtension("assets/" + maskName, ".png");
    if (c == m || c0 == m0) return false;

    std::string colorFile, maskFile;
    if (FileExists(c) && FileExists(m)) {
        colorFile = c;
        maskFile = m;
    } else if (!requireBoth && FileExists(m)) {
        maskFile = m;
    } else if (IsFile(m0) && (!requireBoth || IsFile(c0))) {
        colorFile = c0;
        maskFile = m0;
    } else {
        // Without its mask, or without the colour picture it requires, no pair can come of
        // it: nothing is read (a single picture of the name is tried next).
        return false;
    }
    // Callers try a pair first and a single picture after it: a missing file is no fault
    // here, only a refused one is. Both headers are read now, the pixels at the first draw.
    int32_t colorW = 0, colorH = 0, maskW = 0, maskH = 0;
    const TextureLimit limit = LargestTexture(renderer);
    const bool color = !colorFile.empty() && IsFile(colorFile) &&
                       ReadPictureFileSize(limit, colorName, colorFile, colorW, colorH);
    const bool mask = IsFile(maskFile) && ReadPictureFileSize(limit, colorName, maskFile, maskW, maskH);
    const bool sameSize = colorW == maskW && colorH == maskH;
    if (color && mask && !sameSize)
        LogPictureFault(colorName,
                        FormatString("its colour picture is %d x %d, its mask %d x %d", colorW, colorH, maskW, maskH));
    if (!mask || (requireBoth && !color) || (color && !sameSize)) return false;

    mColorFile = color ? colorFile : std::string();
    mMaskFile = maskFile;
    mRequireBoth = requireBoth;
    mPath = c0;
    mMaskPath = m0;
    mName = colorName;
    mWidth = maskW;
    mHeight = maskH;
    mDeferred = true;
    mUndecoded = true;
    // The mask's alpha channel, read at the first hit test.
    mAlphaWanted = true;
    return true;
}

bool TTexture::Lock(uint32_t*& pixels, int32_t& pitch) {
    if (!MakeDeferredTexture()) return false;
    GetFrameRecorder().TextureChanging(mTexture);
    mUniform = false;
    void* raw = nullptr;
    int pitchBytes = 0;
    if (SDL_LockTexture(mTexture, nullptr, &raw, &pitchBytes) != 0 || !raw) return false;
    pixels = static_cast<uint32_t*>(raw);
    pitch = pitchBytes / 4;
    mLockedPixels = pixels;
    return true;
}

void TTexture::Unlock() {
    mLockedPixels = nullptr;
    if (!mTexture) return;
    SDL_UnlockTexture(mTexture);
    GetFrameRecorder().TextureChanging(mTexture);
}

uint8_t TTexture::GetAlphaAt(int32_t x, int32_t y) const {
    BuildWantedMaps();
    int64_t index = static_cast<int64_t>(y) * mWidth + x;
    if (index < 0 || index >= static_cast<int64_t>(mAlphaMap.size())) return 0;
    return mAlphaMap[static_cast<size_t>(index)];
}

bool TTexture::GetRgbAt(int32_t x, int32_t y, RgbEntry& out) const {
    BuildWantedMaps();
    int64_t index = static_cast<int64_t>(y) * mWidth + x;
    if (index < 0 || index >= static_cast<int64_t>(mRgbMap.size())) return false;
    out = mRgbMap[static_cast<size_t>(index)];
    return true;
}

void TTexture::Draw(const DrawParams& params) {
    if (!IsLoaded() || !(params.alpha > 0.0f)) return;
    const float(*m)[3] = params.transform.m;
    // Only the row lengths count: rotation comes from the angle and mirroring from the flags.
    const float sx = std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1] + m[0][2] * m[0][2]);
    const float sy = std::sqrt(m[1][0] * m[1][0] + m[1][1] * m[1][1] + m[1][2] * m[1][2]);
    float srcX = 0.0f, srcY = 0.0f, srcW = static_cast<float>(mWidth), srcH = static_cast<float>(mHeight);
    if (params.flags & kDrawSourceRect) {
        srcX = params.srcX;
        srcY = params.srcY;
        srcW = params.srcW;
        srcH = params.srcH;
    }
    int flip = ((params.flags & kDrawFlipX) ? 1 : 0) + ((params.flags & kDrawFlipY) ? 2 : 0);
    float cx = 0.0f, cy = 0.0f;
    if (params.flags & kDrawCentre) {
        cx = params.centreX;
        cy = params.centreY;
    }
    if (mUndecoded && !DecodeNow()) return;
    if (mUniform && DrawAsFill(params, SDL_FRect{srcX, srcY, srcW, srcH}, sx, sy, flip)) return;
    if (!MakeDeferredTexture()) return;
    SDL_SetTextureColorMod(mTexture, ToModByte(params.colorR), ToModByte(params.colorG), ToModByte(params.colorB));
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    switch (params.blend) {
        case kBlendAlpha: mode = SDL_BLENDMODE_BLEND; break;
        case kBlendAdd: mode = SDL_BLENDMODE_ADD; break;
        case kBlendModulate: mode = SDL_BLENDMODE_MOD; break;
        default: break;
    }
    SDL_SetTextureBlendMode(mTexture, mode);
    SDL_SetTextureAlphaMod(mTexture, ToModByte(params.alpha));
    RenderCopyExFloat(mTexture, srcX, srcY, srcW, srcH, m[2][0], m[2][1], sx, sy, params.angle, cx, cy, flip,
                      (params.flags & kDrawAsQuad) != 0);
}

// A blended copy of a picture of one colour works out, per pixel, as the blended fill of
// its colour times the colour modulation, at its alpha times the alpha modulation: both
// divide by 255 alike. Not so the two blends the software renderer does its own way: a
// translucent picture at full alpha modulation (shifts instead of divisions) and a picture
// without an alpha channel under alpha modulation; those stay pictures. A full-canvas
// shadow filled costs a fraction of the same shadow blended as a picture.
bool TTexture::DrawAsFill(const DrawParams& params, const SDL_FRect& source, float sx, float sy, int flip) {
    const float(*m)[3] = params.transform.m;
    if (params.blend != kBlendAlpha || params.angle != 0.0f || flip != 0 || (params.flags & kDrawAsQuad) || sx != 1.0f ||
        sy != 1.0f)
        return false;
    const float srcX = source.x, srcY = source.y, srcW = source.w, srcH = source.h;
    const float dx = m[2][0], dy = m[2][1];
    const auto whole = [](float v) { return std::fabs(v) < 1e7f && v == std::floor(v); };
    if (!whole(srcX) || !whole(srcY) || !whole(srcW) || !whole(srcH) || !whole(dx) || !whole(dy) || srcW <= 0.0f ||
        srcH <= 0.0f || srcX < 0.0f || srcY < 0.0f || srcX + srcW > static_cast<float>(mWidth) ||
        srcY + srcH > static_cast<float>(mHeight))
        return false;
    SDL_Renderer* renderer = CurrentRenderer();
    float scaleX = 0.0f, scaleY = 0.0f;
    if (!renderer) return false;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    if (scaleX != 1.0f || scaleY != 1.0f) return false;
    const uint8_t modR = ToModByte(params.colorR), modG = ToModByte(params.colorG), modB = ToModByte(params.colorB);
    const uint8_t modA = ToModByte(params.alpha);
    const uint8_t pictureA = mUniformColour[3];
    const bool modulated = modA != 255 || modR != 255 || modG != 255 || modB != 255;
    if (pictureA != 0 && pictureA != 255 && !modulated) return false;
    if (modA != 255 && !SDL_ISPIXELFORMAT_ALPHA(mFormat)) return false;
    const auto times = [](uint8_t a, uint8_t b) { return static_cast<Uint8>(unsigned{a} * unsigned{b} / 255u); };
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    SDL_SetRenderDrawColor(renderer, times(mUniformColour[0], modR), times(mUniformColour[1], modG),
                           times(mUniformColour[2], modB), times(pictureA, modA));
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    GetFrameRecorder().FillRect(renderer, SDL_Rect{static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(srcW),
                                                   static_cast<int>(srcH)});
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
    SDL_SetRenderDrawBlendMode(renderer, mode);
    return true;
}

// --- The draw primitive --------------------------------------------------------------

namespace {

bool CutsPlacesToWholePixels(SDL_Renderer* renderer) { return IsSoftwareRenderer(renderer); }

// One side (x or y) of a plain copy: `from`/`size` the source span in picture pixels,
// `at`/`length` its place on the target.
struct CopySpan {
    int from;
    int size;
    float at;
    float length;
};

// Cuts a side of a plain copy, `scale` place pixels per picture pixel. The source is first
// cut to the picture, moving the place with it: a source reaching past the picture's edge
// draws nothing there, where SDL would stretch what is left over the whole place. Then a
// place more than twice the drawing area's `area` is cut to that area (the source rounded
// outwards, so that every picture pixel keeps its place): SDL's software renderer scales
// through a surface of the whole place, which for a picture blown up far past the screen
// costs gigabytes and minutes for one draw. False when nothing is left to draw.
bool CutSpan(CopySpan& span, float scale, int pictureSize, int area) {
    const int64_t first = std::max<int64_t>(span.from, 0);
    const int64_t last = std::min<int64_t>(int64_t{span.from} + span.size, pictureSize);
    if (last <= first) return false;
    span.at += static_cast<float>(first - span.from) * scale;
    span.from = static_cast<int>(first);
    span.size = static_cast<int>(last - first);
    span.length = static_cast<float>(span.size) * scale;
    if (area <= 0 || span.length <= 2.0f * static_cast<float>(area)) return true;
    const double skip = std::max(0.0, std::floor((0.0 - span.at) / scale));
    const double keep = std::min(static_cast<double>(span.size), std::ceil((static_cast<double>(area) - span.at) / scale));
    if (keep <= skip) return false;
    span.at += static_cast<float>(skip * scale);
    span.from += static_cast<int>(skip);
    span.size = static_cast<int>(keep - skip);
    span.length = static_cast<float>(span.size) * scale;
    return true;
}

// The pieces a cut side is copied in: one, or one per showing picture pixel.
struct CopySpans {
    CopySpan spans[4];
    int count = 0;
    const CopySpan* begin() const { return spans; }
    const CopySpan* end() const { return spans + count; }
};

// A cut side still more than twice the area long has picture pixels larger than half the
// area (the cut leaves at most one pixel more than the area holds), so at most three show:
// each is copied on its own, its place cut to the area. A pixel stretched over any part of
// its place gives the same pixels as over all of it. Any other side stays whole.
CopySpans SplitSpan(const CopySpan& span, float scale, int area) {
    CopySpans pieces;
    if (span.length <= 2.0f * static_cast<float>(area)) {
        pieces.spans[pieces.count++] = span;
        return pieces;
    }
    for (int i = 0; i < span.size && pieces.count < 4; ++i) {
        const float start = span.at + static_cast<float>(i) * scale;
        const float left = std::max(start, 0.0f), right = std::min(start + scale, static_cast<float>(area));
        if (right > left) pieces.spans[pieces.count++] = CopySpan{span.from + i, 1, left, right - left};
    }
    return pieces;
}

}  // namespace

void RenderCopyExFloat(SDL_Texture* texture, float srcX, float srcY, float srcW, float srcH, float dx, float dy,
                       float sx, float sy, double angle, float cx, float cy, int flip, bool asQuad) {
    SDL_Renderer* renderer = CurrentRenderer();
    if (!renderer || !texture) return;
    if (!(srcW > 0.0f) || !(srcH > 0.0f) || !(sx > 0.0f) || !(sy > 0.0f)) return;
    // Blended or added at alpha 0 (a fade's first or last step) a picture changes no pixel;
    // stretched, it would still cost the software renderer a whole stretch.
    Uint8 alphaMod = 255;
    SDL_BlendMode blending = SDL_BLENDMODE_NONE;
    if (SDL_GetTextureAlphaMod(texture, &alphaMod) == 0 && alphaMod == 0 &&
        SDL_GetTextureBlendMode(texture, &blending) == 0 &&
        (blending == SDL_BLENDMODE_BLEND || blending == SDL_BLENDMODE_ADD))
        return;
    const float w = srcW * sx, h = srcH * sy;
    const bool wholePixels = srcX == std::floor(srcX) && srcY == std::floor(srcY) && srcW == std::floor(srcW) &&
                             srcH == std::floor(srcH) && std::fabs(srcX) < 1e9f && std::fabs(srcY) < 1e9f &&
                             srcW < 1e9f && srcH < 1e9f;
    if (wholePixels && !asQuad) {
        // SDL's software renderer cuts the place of a copy to whole pixels toward zero: a
        // picture starting a fraction left of the canvas (as one crossing the left edge of
        // the 4:3 crop does) would land a pixel right of where full screen puts it. Cut
        // downwards here instead, which is the same for every place at or right of 0.
        if (CutsPlacesToWholePixels(renderer)) {
            dx = std::floor(dx);
            dy = std::floor(dy);
        }
        SDL_Rect src{static_cast<int>(srcX), static_cast<int>(srcY), static_cast<int>(srcW), static_cast<int>(srcH)};
        SDL_FRect dst{dx, dy, w, h};
        // A picture neither turned nor mirrored is a plain copy: the software renderer turns
        // every copy given an angle or a centre through fresh surfaces of the drawn size,
        // even at angle 0, where a plain copy blits straight into the target.
        if (angle == 0.0 && flip == 0) {
            // Places and sizes past 2^30 pixels draw nothing, as turned pictures do.
            constexpr float kFarthest = 1 << 30;
            if (!(std::fabs(dst.x) < kFarthest) || !(std::fabs(dst.y) < kFarthest) || !(dst.w < kFarthest) ||
                !(dst.h < kFarthest))
                return;
            int pictureW = 0, pictureH = 0;
            SDL_Rect area{0, 0, 0, 0};
            SDL_QueryTexture(texture, nullptr, nullptr, &pictureW, &pictureH);
            SDL_RenderGetViewport(renderer, &area);
            CopySpan across{src.x, src.w, dst.x, dst.w}, down{src.y, src.h, dst.y, dst.h};
            if (!CutSpan(across, sx, pictureW, area.w) || !CutSpan(down, sy, pictureH, area.h)) return;
            // An opaque picture blended at full alpha covers what lies below exactly as a
            // copy does; the copy is a row move where blending goes pixel by pixel.
            const bool opaque = IsOpaqueBlend(texture);
            if (opaque) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            for (const CopySpan& column : SplitSpan(across, sx, area.w))
                for (const CopySpan& row : SplitSpan(down, sy, area.h))
                    GetFrameRecorder().Copy(renderer, texture, SDL_Rect{column.from, row.from, column.size, row.size},
                                            SDL_FRect{column.at, row.at, column.length, row.length});
            if (opaque) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            return;
        }
        SDL_FPoint centre{cx * sx, cy * sy};
        GetFrameRecorder().CopyEx(renderer, texture, src, dst, angle * kRadiansToDegrees, centre,
                                  static_cast<SDL_RendererFlip>(flip));
        return;
    }

    // SDL2 copies only whole-pixel source rectangles: a fractional one (or one asked for as
    // a quad) becomes a textured quad whose corners are flipped and turned here.
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return;
    float u0 = srcX / static_cast<float>(tw), u1 = (srcX + srcW) / static_cast<float>(tw);
    float v0 = srcY / static_cast<float>(th), v1 = (srcY + srcH) / static_cast<float>(th);
    if (flip & 1) std::swap(u0, u1);
    if (flip & 2) std::swap(v0, v1);
    // The texture's modulation moves into the vertex colours so that no renderer applies it twice.
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    const SDL_Color colour{r, g, b, a};
    const float px = dx + cx * sx, py = dy + cy * sy;
    const float cosA = static_cast<float>(std::cos(angle)), sinA = static_cast<float>(std::sin(angle));
    const float corners[4][4] = {{0, 0, u0, v0}, {w, 0, u1, v0}, {w, h, u1, v1}, {0, h, u0, v1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        float lx = corners[i][0] - cx * sx, ly = corners[i][1] - cy * sy;
        vertices[i].position = SDL_FPoint{px + lx * cosA - ly * sinA, py + lx * sinA + ly * cosA};
        vertices[i].color = colour;
        vertices[i].tex_coord = SDL_FPoint{corners[i][2], corners[i][3]};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    GetFrameRecorder().Geometry(renderer, texture, vertices, indices);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
}

// --- Loaders and the cache -----------------------------------------------------------

TextureCacheMap& TextureCache() {
    static TextureCacheMap cache;
    return cache;
}

namespace {

bool NameTooLong(const std::string& name) {
    if (name.size() <= kLongestPictureName) return false;
    LogPictureFault(name.substr(0, 256) + "...",
                    FormatString("its name is %zu bytes long, longer than any path (%zu bytes)", name.size(),
                                 kLongestPictureName));
    return true;
}

// The picture held for a key of a cache, if any; a dead entry goes.
RefPtr<TTexture> FindHeld(TextureCacheMap& cache, const std::string& key) {
    auto it = cache.find(key);
    if (it == cache.end()) return RefPtr<TTexture>();
    if (!it->second.Expired()) return it->second.Lock();
    cache.erase(it);
    return RefPtr<TTexture>();
}

// File (or pair of files) -> texture: one file reached by several names (with and without
// its extension, through a link, a localised name falling back on the same file) is one
// picture, decoded once.
TextureCacheMap& TexturesBySource() {
    static TextureCacheMap cache;
    return cache;
}

// A picture already held is shared, whatever its first loader asked for: this loader gets
// the maps it asks for added to it (made when first read). A name not held yet has its
// file's header read; when that file is a picture held under another name, that picture is
// shared too.
template <typename Make>
RefPtr<TTexture> CachedLoad(const std::string& key, Make make) {
    TextureCacheMap& cache = TextureCache();
    if (RefPtr<TTexture> held = FindHeld(cache, key)) {
        held->AskForMaps(BuildAlphaMaps, BuildRgbMaps);
        return held;
    }
    RefPtr<TTexture> texture(make());
    if (!texture->IsLoaded()) return RefPtr<TTexture>();
    const std::string source = texture->SourceKey();
    if (RefPtr<TTexture> held = source.empty() ? RefPtr<TTexture>() : FindHeld(TexturesBySource(), source)) {
        held->AskForMaps(BuildAlphaMaps, BuildRgbMaps);
        texture = held;
    } else if (!source.empty()) {
        TexturesBySource()[source] = WeakRefPtr<TTexture>(texture);
    }
    cache[key] = WeakRefPtr<TTexture>(texture);
    return texture;
}

}  // namespace

RefPtr<TTexture> LoadTexture(const std::string& name) {
    if (NameTooLong(name)) return RefPtr<TTexture>();
    return CachedLoad(name, [&] { return new TTexture(name); });
}

RefPtr<TTexture> LoadTextureWithMask(const std::string& colorName, const std::string& maskName, bool requireBoth) {
    if (NameTooLong(colorName) || NameTooLong(maskName)) return RefPtr<TTexture>();
    return CachedLoad(colorName, [&] { return new TTexture(colorName, maskName, requireBoth); });
}

RefPtr<TTexture> LoadTextureByName(const std::string& name, bool requireBoth) {
    if (name.find('_') == std::string::npos) return LoadTexture(name);
    return LoadTextureWithMask(name, name, requireBoth);
}

RefPtr<TTexture> CreateTexture(int32_t width, int32_t height, int32_t kind) {
    SDL_Renderer* renderer = CurrentRenderer();
    if (!renderer) return RefPtr<TTexture>();
    int access = SDL_TEXTUREACCESS_STATIC;
    if (kind == kTextureStreaming) access = SDL_TEXTUREACCESS_STREAMING;
    if (kind == kTextureTarget) access = SDL_TEXTUREACCESS_TARGET;
    SDL_Texture* sdl = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, width, height);
    if (!sdl) return RefPtr<TTexture>();
    RefPtr<TTexture> texture(new TTexture());
    texture->Adopt(sdl);
    return texture;
}
