#include "ui/Slider.h"

#include <cstdint>
#include <cstdlib>

#include "core/ValueTypes.h"
#include "graphics/GameCursors.h"
#include "ui/UIBaseBox.h"

namespace {

// However narrow the thumb picture, this much either side of its centre still grabs it.
constexpr int kMinGrabHalfWidth = 8;

int ImageWidth(const StaticImage& image) { return static_cast<int>(image.GetWidth()); }

}  // namespace

TBaseSlider::TBaseSlider(TMyWindow* parent) {
    if (parent) parent->AddChild(this);
}

TBaseSlider::~TBaseSlider() {
    mTrack.UnloadTexture();
    mThumb.UnloadTexture();
}

TBaseSlider* TBaseSlider::CreateFromInfo(const TUIBaseSlider* info, TMyWindow* parent) {
    auto* slider = new TBaseSlider(parent);
    slider->ApplyInfo(info);
    return slider;
}

void TBaseSlider::ApplyInfo(const TUIBaseSlider* info) {
    if (!info) return;
    mId = info->mId;
    mName = info->mName;
    mPosition = info->mValue;
    mTrackOffsetY = info->mYOffset;
    mMargin = info->mXOffset;
    mThumbOffsetY = info->mYThumbOffset;
    mTrack.Load(info->mImage);
    mThumb.Load(info->mThumb);
    // The anchors are not applied: the slider sits at the description's point.
    mX = info->mX;
    mY = info->mY;
    mW = static_cast<int32_t>(mTrack.GetWidth());
    mH = static_cast<int32_t>(mTrack.GetHeight());
    mThumbWidth = info->mThumbW;
    mThumbHeight = info->mThumbH;
    if (mThumbWidth > 0)
        mThumb.mDrawParams.SetSourceRect(0.0f, 0.0f, static_cast<float>(mThumbWidth),
                                         static_cast<float>(mThumbHeight));
}

void TBaseSlider::SetValue(float position) {
    if (position < 0.0f)
        position = 0.0f;
    else if (position > 1.0f)
        position = 1.0f;
    mPosition = position;
}

float TBaseSlider::GetValue() const {
    if (mMinimum == mMaximum) return mPosition;
    return mMinimum + (mMaximum - mMinimum) * mPosition;
}

// The margin and the offsets come from the description as they stand; the sums they take
// part in are made wide, so that no value overflows them.
int TBaseSlider::GetTravel() const { return TruncToInt32(static_cast<double>(mW) - 2.0 * mMargin); }

int TBaseSlider::GetThumbStep() const { return TruncToInt32(static_cast<double>(GetTravel()) * mPosition); }

float TBaseSlider::PositionAt(int x) const {
    // A track with no room to travel has one place only.
    const int travel = GetTravel();
    if (travel == 0) return 0.0f;
    return static_cast<float>((static_cast<double>(x) - mMargin) / travel);
}

bool TBaseSlider::IsOnThumb(int x) const {
    int half = ImageWidth(mThumb) / 2;
    if (half < kMinGrabHalfWidth) half = kMinGrabHalfWidth;
    return std::abs(int64_t{x} - (int64_t{mMargin} + GetThumbStep())) <= half;
}

void TBaseSlider::DrawSelf() {
    const float alpha = GetInheritedAlpha() * mAlpha;
    const double x = static_cast<double>(mX) + mDrawOffsetX, y = static_cast<double>(mY) + mDrawOffsetY;
    mTrack.SetPosition(static_cast<float>(x), static_cast<float>(y + mTrackOffsetY), false);
    mTrack.Draw(alpha);
    const double thumbX = x + mMargin + GetThumbStep() - ImageWidth(mThumb) / 2;
    mThumb.SetPosition(static_cast<float>(thumbX), static_cast<float>(y + mThumbOffsetY), false);
    mThumb.Draw(alpha);
}

void TBaseSlider::Report(bool released) {
    if (!mSliderListener) return;
    const float value = GetValue();
    if (released)
        mSliderListener->OnSliderReleased(mId, value, this);
    else
        mSliderListener->OnSliderChanging(mId, value, this);
}

void TBaseSlider::OnMouseDown(const MouseInfo& info) {
    // The listener hears of a jump when the button comes up.
    if (IsOnThumb(info.x))
        mDragging = 1;
    else
        SetValue(PositionAt(info.x));
}

void TBaseSlider::OnMouseDrag(const MouseInfo& info) {
    const float before = mPosition;
    SetValue(PositionAt(info.x));
    if (mPosition != before) Report(false);
}

void TBaseSlider::OnMouseUp(const MouseInfo&) {
    mDragging = 0;
    GetGameCursors()->SetDefault();
    Report(false);
    Report(true);
}

void TBaseSlider::OnMouseMove(const MouseInfo& info) {
    if (IsOnThumb(info.x))
        GetGameCursors()->Select("drag");
    else
        GetGameCursors()->SetDefault();
}

void TBaseSlider::OnMouseLeave() {
    if (!mDragging) GetGameCursors()->SetDefault();
}
