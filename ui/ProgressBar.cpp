/*
 * Cuts one bar image into two caps and a middle, and draws them over a frame image. SetLayout
 * computes the cells from the bar image's size, so that image must be loaded first; DrawSelf then
 * shows as much of the middle as GetFillWidth allows.
 */
#include "ui/ProgressBar.h"

#include <cmath>

namespace {

// The position and source rectangle stay in the shared image, so both are set anew before each
// slice.
void DrawSlice(StaticImage& image, const TUIRect& cell, int x, int y) {
    image.SetPosition(static_cast<float>(x), static_cast<float>(y), false);
    image.mDrawParams.SetSourceRect(static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.w),
                                    static_cast<float>(cell.h));
    image.Draw(1.0f);
}

}  // namespace

void TProgressBar::SetLayout(int middleWidth, int frameOffsetX, int frameOffsetY) {
    const int imageW = TruncToInt32(mBarImage.GetWidth()), imageH = TruncToInt32(mBarImage.GetHeight());
    // An image 100 wide with a middle of 60 gives caps of 20, the right one cut from x 80.
    const int capW = TruncToInt32((static_cast<double>(imageW) - middleWidth) / 2.0);
    mLeftCap = TUIRect{0, 0, capW, imageH};
    mRightCap = TUIRect{TruncToInt32(static_cast<double>(capW) + middleWidth), 0, capW, imageH};
    mMiddle = TUIRect{capW, 0, middleWidth, imageH};
    mFrameOffsetX = frameOffsetX;
    mFrameOffsetY = frameOffsetY;
}

int TProgressBar::GetFillWidth() const {
    if (mMaximum == 0.0f) return 0;
    // A value of 0.5 with a maximum of 1 and a middle of 60 shows 30 columns.
    const float fill = mValue / mMaximum * static_cast<float>(mMiddle.w);
    if (!std::isfinite(fill)) return 0;
    return TruncToInt32(fill);
}

void TProgressBar::DrawSelf() {
    if (!mVisible) return;
    const int originX = GetX() + mDrawOffsetX, originY = GetY() + mDrawOffsetY;
    mFrameImage.SetPosition(static_cast<float>(originX + mFrameOffsetX), static_cast<float>(originY + mFrameOffsetY),
                            false);
    mFrameImage.Draw(1.0f);
    DrawSlice(mBarImage, mLeftCap, originX, originY);
    const int fill = GetFillWidth();
    // The middle is cropped, not squeezed: its first fill columns are drawn at their own size.
    if (fill > 0) DrawSlice(mBarImage, TUIRect{mMiddle.x, mMiddle.y, fill, mMiddle.h}, originX + mLeftCap.w, originY);
    DrawSlice(mBarImage, mRightCap, TruncToInt32(static_cast<double>(originX) + mLeftCap.w + fill), originY);
}
