/*
 * Shows a score change as a text that runs through three phases. The constructor builds the label
 * and settles its place, Update steps mPhase on as each timer runs out, and Draw copies the
 * current fade and position into the label.
 */
#include "ui/BonusText.h"

#include "core/Termins.h"
#include "core/TextUtils.h"
#include "render/Display.h"
#include "graphics/fonts/ImageFont.h"

namespace {
constexpr float kFadeInSeconds = 0.3f;
constexpr float kHoldSeconds = 0.7f;
constexpr float kFadeOutSeconds = 0.3f;
constexpr float kRiseSpeed = 50.0f;  // canvas pixels per second
}  // namespace

float TBonusText::LifeSeconds() { return kFadeInSeconds + kHoldSeconds + kFadeOutSeconds; }

TBonusText::TBonusText(int value, int x, int y) : mTextY(float(y)), mTextX(float(x)) {
    mFade.Start(0.0f, mPeakAlpha, kFadeInSeconds);
    mText.mText = WidenBytes(FormatString("%d ", value)) + GetTermins()->GetTermW("points");
    mText.SetFont("scores");
    mText.mColor = ColorF{5 / 255.0f, 248 / 255.0f, 234 / 255.0f, 1.0f};
    mText.mAlignment = -1;
    int width = 0;
    if (ImageFont* font = mText.mFont) {
        mText.SetHeight(font->GetAscent());
        width = font->StringWidth(mText.mText);
    }
    // With x 400 and a text 100 wide the left edge becomes 350. The right-hand check runs last, so
    // a text wider than the canvas keeps its end visible and loses its start.
    mTextX -= float(width) * 0.5f;
    if (mTextX <= 0.0f) mTextX = 1.0f;
    if (mTextX + float(width) > float(gVirtualWidth)) mTextX = float(gVirtualWidth - width);
}

bool TBonusText::Update(float dt) {
    switch (mPhase) {
        case kAppearing:
            if (mFade.Update(dt)) {
                mPhase = kHolding;
                mHold.Start(1.0f, 0.0f, kHoldSeconds);
            }
            break;
        case kHolding:
            if (mHold.Update(dt)) {
                mPhase = kRising;
                // Starts from the alpha reached, so the text does not jump; in these 0.3 s it
                // climbs 15 pixels.
                mFade.Start(mFade.GetValue(), 0.0f, kFadeOutSeconds);
            }
            break;
        default:
            mTextY -= dt * kRiseSpeed;
            mFinished = mFade.Update(dt) ? 1 : 0;
            break;
    }
    return mFinished != 0;
}

void TBonusText::Draw(float) {
    mText.SetAlpha(mFade.GetValue());
    mText.SetPosition(int(mTextX), int(mTextY));
    mText.DrawSelf();
}
