/*
 * Fills an image widget from its description and draws up to three pictures in one place: the main
 * one, then the checked one, then the second one on top. DrawSelf works out scale and position
 * afresh each time from the box and the draw mode, so a changed size or mode shows at the next
 * draw.
 */
#include "ui/ImageWidget.h"

#include "graphics/GameCursors.h"
#include "ui/UIBaseBox.h"

namespace {

// DrawSelf skips the checked and second pictures when this is false; the main one is drawn without
// asking.
bool HasTexture(const StaticImage& image) {
    const RefPtr<TTexture> texture = image.GetTexture();
    return texture.IsValid() && texture->GetWidth() != 0;
}

}  // namespace

TMyImage::TMyImage(TMyWindow* parent) {
    if (parent) parent->AddChild(this);
}

TMyImage* TMyImage::CreateFromInfo(const TUIMyImage* info, TMyWindow* parent) {
    auto* image = new TMyImage(parent);
    image->ApplyInfo(info);
    return image;
}

void TMyImage::ApplyInfo(const TUIMyImage* info) {
    if (!info) return;
    mId = info->mId;
    mName = info->mName;
    mVAnchor = info->mVAlign;
    mHAnchor = info->mHAlign;
    mImage.Load(info->mImage);
    mSecondImage.Load(info->mImage2);
    mCheckedImage.Load(info->mImageChecked);
    mChecked = info->mChecked;
    mDrawSecond = info->mDraw2;
    const RefPtr<TTexture> texture = mImage.GetTexture();
    int w = info->mW, h = info->mH;
    // A size of 0 takes the picture's own, each axis by itself, so the picture must be loaded
    // first: 0 by 50 with a 200 by 100 picture gives 200 by 50.
    if (w == 0) w = texture.IsValid() ? texture->GetWidth() : 0;
    if (h == 0) h = texture.IsValid() ? texture->GetHeight() : 0;
    SetRect(info->mX, info->mY, w, h);
    mHandCursor = info->mDoFinger;
    mDrawMode = info->mDrawMode;
    mCursorName = info->mCursorOver;
    mAlpha = info->mA;
    mImage.SetPosition(static_cast<float>(GetX()), static_cast<float>(GetY()), false);
    mSecondOffsetX = info->mDraw2X;
    mSecondOffsetY = info->mDraw2Y;
    mCheckedOffsetY = info->mCheckedY;
    mCheckedOffsetX = info->mCheckedX;
}

void TMyImage::DrawSelf() {
    if (!mVisible) return;
    const int originX = GetX() + mDrawOffsetX, originY = GetY() + mDrawOffsetY;
    const float alpha = GetInheritedAlpha() * mAlpha;
    const bool hasChecked = HasTexture(mCheckedImage), hasSecond = HasTexture(mSecondImage);
    float scale = 1.0f;
    mFitOffsetX = mFitOffsetY = 0;
    if (mDrawMode == kDrawFit) {
        const float iw = mImage.GetWidth(), ih = mImage.GetHeight();
        // Without a picture there is nothing to fit.
        if (iw > 0.0f && ih > 0.0f) {
            const float sx = static_cast<float>(GetWidth()) / iw, sy = static_cast<float>(GetHeight()) / ih;
            // The smaller ratio keeps the whole picture inside the box, centred: 200 by 200 in a
            // box of 100 by 50 has ratios 0.5 and 0.25, is drawn 50 by 50 and starts at x 25, y 0.
            scale = sx <= sy ? sx : sy;
            mFitOffsetX = (GetWidth() - TruncToInt32(iw * scale)) / 2;
            mFitOffsetY = (GetHeight() - TruncToInt32(ih * scale)) / 2;
        }
    }
    // Set in each mode, so that a scale left from fit mode goes back to 1.
    mImage.SetScale(scale);
    if (hasChecked) mCheckedImage.SetScale(scale);
    if (hasSecond) mSecondImage.SetScale(scale);

    const float x = static_cast<float>(originX + mFitOffsetX), y = static_cast<float>(originY + mFitOffsetY);
    mImage.SetPosition(x, y, false);
    mImage.Draw(alpha);
    if (hasChecked && mChecked) {
        // The offsets are added in screen pixels and do not shrink with the fitted picture.
        mCheckedImage.SetPosition(x + static_cast<float>(mCheckedOffsetX), y + static_cast<float>(mCheckedOffsetY), false);
        mCheckedImage.Draw(alpha);
    }
    if (hasSecond && mDrawSecond) {
        mSecondImage.SetPosition(x + static_cast<float>(mSecondOffsetX), y + static_cast<float>(mSecondOffsetY), false);
        mSecondImage.Draw(alpha);
    }
}

void TMyImage::OnMouseEnter() {
    TMyWindow::OnMouseEnter();
    if (mHandCursor) GetGameCursors()->Select(mCursorName);
}

void TMyImage::OnMouseLeave() {
    // Only a widget that chose a cursor on entering resets it.
    if (mHandCursor) GetGameCursors()->SetDefault();
    TMyWindow::OnMouseLeave();
}
