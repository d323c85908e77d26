#include "graphics/StaticImage.h"

#include <SDL.h>

#include <cctype>
#include <cmath>

#include "render/Display.h"

StaticImage::StaticImage() {
    mDrawParams.Init(PointF{0.0f, 0.0f}, 1.0f, 1.0f, 0);
    mDrawParams.blend = kBlendAlpha;
}

StaticImage::~StaticImage() { UnloadTexture(); }

void StaticImage::Load(const std::string& name) {
    UnloadTexture();
    if (name.empty()) return;
    mTextureName = name;
    mTexture = LoadTextureWithMask(name, name, true);
    if (!mTexture.IsValid()) mTexture = LoadTexture(name);
}

void StaticImage::UnloadTexture() {
    if (mTexture.IsValid() && !mTextureName.empty()) mTexture = RefPtr<TTexture>();
}

void StaticImage::SetPosition(float x, float y, bool centred) {
    mImageX = x;
    mImageY = y;
    mCentred = centred ? 1 : 0;
    mDirty = 1;
}

void StaticImage::SetScale(float sx, float sy) {
    mImageScaleX = sx;
    mImageScaleY = sy;
    mDirty = 1;
}

float StaticImage::GetX() const {
    if (mCentred && mDrawParams.srcW != 0.0f) return mImageX + mDrawParams.srcW * 0.5f;
    return mImageX;
}

float StaticImage::GetY() const {
    if (mCentred && mDrawParams.srcH != 0.0f) return mImageY + mDrawParams.srcH * 0.5f;
    return mImageY;
}

float StaticImage::GetWidth() const {
    if (mDrawParams.srcW > 0.0f) return mDrawParams.srcW;
    return mTexture.IsValid() ? static_cast<float>(mTexture->GetWidth()) : 0.0f;
}

float StaticImage::GetHeight() const {
    if (mDrawParams.srcH > 0.0f) return mDrawParams.srcH;
    return mTexture.IsValid() ? static_cast<float>(mTexture->GetHeight()) : 0.0f;
}

void StaticImage::SetCustomCentre(float cx, float cy) {
    mDrawParams.SetCentre(cx, cy);
    mCustomCentre = 1;
}

bool StaticImage::IsOpaqueAt(int32_t px, int32_t py, int32_t threshold) const {
    if (!mTexture.IsValid()) return false;
    if (px < 0 || py < 0 || px > mTexture->GetWidth() - 1 || py > mTexture->GetHeight() - 1) return false;
    return mTexture->GetAlphaAt(px, py) >= threshold;
}

bool StaticImage::HitTest(int32_t x, int32_t y) const {
    // Positions and sizes come from descriptions and may lie anywhere in the integer range:
    // the arithmetic runs in 64 bits so that no sum or difference can overflow.
    const int64_t gx = TruncToInt32(GetX()), gy = TruncToInt32(GetY());
    const int64_t w = TruncToInt32(GetWidth()), h = TruncToInt32(GetHeight());
    int64_t left = gx, top = gy;
    if (mCentred) {
        left = gx - w / 2;
        top = gy - h / 2;
    }
    int64_t px = x, py = y;
    if (mCustomCentre) {
        left -= TruncToInt32(mDrawParams.centreX);
        top -= TruncToInt32(mDrawParams.centreY);
        // Turn the point back by the image's angle about its position.
        const float dx = static_cast<float>(px - gx), dy = static_cast<float>(py - gy);
        const float c = std::cos(-mImageAngle), s = std::sin(-mImageAngle);
        px = gx + TruncToInt32(dx * c - dy * s);
        py = gy + TruncToInt32(dx * s + dy * c);
    }
    if (px < left || px >= left + w || py < top || py >= top + h) return false;
    return IsOpaqueAt(static_cast<int32_t>(px - left), static_cast<int32_t>(py - top), 63);
}

namespace {

// Places beyond this many pixels are not worked out: nothing is drawn there anyway.
constexpr float kFarthestPlace = 1e9f;

bool Whole(float v) { return std::fabs(v) < kFarthestPlace && v == std::floor(v); }

bool EndsWith(const std::string& text, const char* end) {
    const size_t n = std::char_traits<char>::length(end);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != end[i]) return false;
    return true;
}

// Every pixel the picture draws is opaque: its texture has no alpha channel, or, not decoded
// yet, it is a single JPEG file (which never has one). A picture that failed to decode, a
// picture of one colour drawn as fills, and a colour picture with a mask are not counted.
bool HasNoAlpha(const TTexture& texture) {
    if (!texture.GetMaskPath().empty()) return false;
    if (!texture.IsDecoded()) return EndsWith(texture.GetPath(), ".jpg") || EndsWith(texture.GetPath(), ".jpeg");
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    SDL_Texture* sdl = texture.GetSdlTexture();
    return sdl && SDL_QueryTexture(sdl, &format, nullptr, nullptr, nullptr) == 0 && format != SDL_PIXELFORMAT_UNKNOWN &&
           !SDL_ISPIXELFORMAT_ALPHA(format) && !SDL_ISPIXELFORMAT_INDEXED(format);
}

}  // namespace

bool StaticImage::DrawnBounds(RectI& bounds) {
    if (!mTexture.IsValid() || mTexture->GetWidth() == 0 || !mImageVisible) return false;
    UpdateDrawParams();
    const DrawParams& p = mDrawParams;
    if (p.angle != 0.0f) return false;
    const float w = (p.flags & kDrawSourceRect) ? p.srcW : static_cast<float>(mTexture->GetWidth());
    const float h = (p.flags & kDrawSourceRect) ? p.srcH : static_cast<float>(mTexture->GetHeight());
    const float left = p.transform.m[2][0], top = p.transform.m[2][1];
    const float right = left + w * std::fabs(mImageScaleX), bottom = top + h * std::fabs(mImageScaleY);
    for (float v : {left, top, right, bottom})
        if (!(std::fabs(v) < kFarthestPlace)) return false;
    // Outward to whole pixels: every pixel a fractional edge reaches into.
    const int x0 = static_cast<int>(std::floor(left)), y0 = static_cast<int>(std::floor(top));
    const int x1 = static_cast<int>(std::ceil(right)), y1 = static_cast<int>(std::ceil(bottom));
    bounds = RectI{x0, y0, x1 - x0, y1 - y0};
    return true;
}

bool StaticImage::PaintsOver(const RectI& area) {
    if (!mTexture.IsValid() || mTexture->GetWidth() == 0 || !mImageVisible || !(mImageAlpha >= 1.0f)) return false;
    UpdateDrawParams();
    const DrawParams& p = mDrawParams;
    if ((p.blend != kBlendAlpha && p.blend != kBlendNone) || p.angle != 0.0f || mImageScaleX != 1.0f ||
        mImageScaleY != 1.0f || (p.flags & (kDrawFlipX | kDrawFlipY | kDrawAsQuad)))
        return false;
    const float pictureW = static_cast<float>(mTexture->GetWidth()), pictureH = static_cast<float>(mTexture->GetHeight());
    float srcX = 0.0f, srcY = 0.0f, srcW = pictureW, srcH = pictureH;
    if (p.flags & kDrawSourceRect) {
        srcX = p.srcX;
        srcY = p.srcY;
        srcW = p.srcW;
        srcH = p.srcH;
    }
    // A source reaching past the picture is cut, and its place with it.
    if (!Whole(srcX) || !Whole(srcY) || !Whole(srcW) || !Whole(srcH) || srcX < 0.0f || srcY < 0.0f || srcW <= 0.0f ||
        srcH <= 0.0f || srcX + srcW > pictureW || srcY + srcH > pictureH)
        return false;
    const float x = p.transform.m[2][0], y = p.transform.m[2][1];
    if (!Whole(x) || !Whole(y) || !HasNoAlpha(*mTexture)) return false;
    const double left = x, top = y, right = left + srcW, bottom = top + srcH;
    const double areaX = area.x, areaY = area.y;
    return area.w > 0 && area.h > 0 && left <= areaX && top <= areaY && right >= areaX + area.w &&
           bottom >= areaY + area.h;
}

void StaticImage::UpdateDrawParams() {
    mDirty = 0;
    DrawParams& p = mDrawParams;
    p.transform.SetIdentity();
    p.transform.Scale(mImageScaleX, mImageScaleY);
    p.angle = mImageAngle;
    float tx = static_cast<float>(mOffsetX) + mImageX;
    float ty = static_cast<float>(mOffsetY) + mImageY;
    bool shift = true;
    if (mCentred) {
        if (p.flags & kDrawSourceRect) {
            p.centreX = p.srcW * 0.5f;
            p.centreY = p.srcH * 0.5f;
        } else if (mTexture.IsValid() && !mCustomCentre) {
            p.centreX = static_cast<float>(mTexture->GetWidth()) * 0.5f;
            p.centreY = static_cast<float>(mTexture->GetHeight()) * 0.5f;
            p.flags |= kDrawCentre;
        }
    } else if (!mCustomCentre) {
        p.centreX = p.centreY = 0.0f;
        p.flags &= ~kDrawCentre;
        shift = false;
    }
    // The position is where the centre lands.
    if (shift) {
        tx -= p.centreX * mImageScaleX;
        ty -= p.centreY * mImageScaleY;
    }
    // The canvas offset comes last: added to the finished canvas position, a whole number
    // moves the picture by exactly that many pixels, so the 4:3 crop shows what full
    // screen shows. Added before the centre's shift, the two would round apart and a
    // picture could land a pixel off in one mode.
    p.transform.SetTranslation(tx + static_cast<float>(gCanvasOffsetX), ty + static_cast<float>(gCanvasOffsetY));
}

void StaticImage::Draw(float alphaFactor) {
    if (!mTexture.IsValid() || mTexture->GetWidth() == 0 || !mImageVisible) return;
    UpdateDrawParams();
    mDrawParams.alpha = mImageAlpha * alphaFactor;
    mTexture->Draw(mDrawParams);
}

AlphaStaticImage::AlphaStaticImage() { mFade.mFinishWhenEqual = 1; }

void AlphaStaticImage::SetAlpha(float a) {
    mMode = kOneWay;
    mFade.Set(a);
    mImageAlpha = a;
}

void AlphaStaticImage::StartFade(float from, float to, float seconds) {
    mFade.Start(from, to, seconds, true);
    mImageAlpha = from;
}

bool AlphaStaticImage::Update(float dt) {
    if (mFade.IsFinished()) return true;
    if (mStartDelay > 0.0f) {
        mStartDelay -= dt;
        if (mStartDelay <= 0.0f && mListener) mListener->OnDelayOver();
        return false;
    }
    bool ended = false;
    if (mFade.IsRunning()) {
        ended = mFade.Update(dt);
        mImageAlpha = mFade.GetValue();
    }
    if (mMode == kPulse && ended) {
        if (!(mListener && mListener->OnPulseEnd(mFade.GetValue()))) {
            // Swing back the way it came, over the same time.
            mFade.Start(mFade.GetValue(), mFade.mFrom, mFade.mDuration, true);
        }
    }
    return mFade.IsFinished();
}
