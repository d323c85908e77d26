#include "graphics/StaticImage.h"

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
