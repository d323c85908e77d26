/*
 * Shows a bonus counter that flies to its target, counts down there and flies back to its start.
 * Update moves it through these states, and AddPair raises the count and refills the countdown.
 * The final count reaches the listener when the effect is deleted, not when the countdown ends.
 */
#include "board/EffectBonusTime.h"

#include <cmath>
#include <string>

#include "core/sound/SoundManager.h"

EffectBonusTime::EffectBonusTime(const BonusTimeParams& params, EffectBonusTimeListener* listener)
    : mParams(params), mListener(listener) {
    mMotion.Start(params.mStartX, params.mStartY, params.mTargetX, params.mTargetY, params.mMoveTime);
    // With a move time of 0.6 the fade lasts 0.3 after a delay of 0.2, so the counter is opaque at
    // 0.5, before it arrives.
    mAlpha.Start(0.0f, 1.0f, std::fabs(params.mMoveTime * 0.5f));
    mAlpha.mDelay = params.mMoveTime / 3.0f;
    mCountdown.mValue = params.mDuration;
    mCountdown.mCountingDown = 1;
    // Held until the flight in is over, so the player gets the full duration.
    mCountdown.mStopped = 1;

    mComboAnim.Load("ui/combo.xml");
    // Spreads the animation over the countdown: a duration of 6 with 12 items gives 0.5 each. The
    // test avoids dividing by zero when nothing was loaded.
    if (mComboAnim.mItemCount > 0) mComboAnim.mTimePerItem = params.mDuration / mComboAnim.mItemCount;
    mComboAnim.mHoldLast = 1;
    mComboAnim.Restart();
    mComboAnim.SetPosition(static_cast<float>(params.mStartX), static_cast<float>(params.mStartY), false);

    mCountText.SetFont("big");
    mCountText.SetRect(params.mTargetX + params.mTextOffsetX, params.mTargetY + params.mTextOffsetY, 54, 34);
    mCountText.mColor = ColorF{1.0f, 1.0f, 1.0f, 1.0f};
    mCount = 2;
    mState = kFlyingIn;
    ShowCount();
}

EffectBonusTime::~EffectBonusTime() {
    if (mListener) mListener->OnBonusTime(mCount);
}

void EffectBonusTime::ShowCount() { mCountText.SetText(std::to_string(mCount)); }

void EffectBonusTime::AddPair() {
    PlaySoundByName("newpair");
    ++mCount;
    // Refills the countdown instead of adding to it. Once the counter is flying out the countdown
    // is no longer read, so a pair then raises the count but does not bring it back.
    mCountdown.mValue = mParams.mDuration;
    ShowCount();
    mComboAnim.Restart();
}

void EffectBonusTime::FlyOut() {
    mMotion.Start(mParams.mTargetX, mParams.mTargetY, mParams.mStartX, mParams.mStartY, mParams.mMoveTime);
    mAlpha.Start(1.0f, 0.0f, std::fabs(mParams.mMoveTime * 0.5f));
    mState = kFlyingOut;
    // Tells the listener that the countdown is over, while the effect still has its flight back to
    // make.
    if (mListener) mListener->OnBonusTimeTarget(this);
}

bool EffectBonusTime::Update(float dt) {
    if (IsFinished()) return true;
    mComboAnim.Update(dt);
    mComboAnim.SetPosition(mMotion.mCurrentX, mMotion.mCurrentY, false);
    mCountText.SetPosition(static_cast<int>(mParams.mTextOffsetX + mMotion.mCurrentX),
                           static_cast<int>(mParams.mTextOffsetY + mMotion.mCurrentY));
    mAlpha.Update(dt);
    switch (mState) {
        case kFlyingIn:
            if (mMotion.Update(dt)) {
                // The position set above came from before this motion step, so the end point is
                // set exactly here.
                mComboAnim.SetPosition(static_cast<float>(mParams.mTargetX), static_cast<float>(mParams.mTargetY),
                                       false);
                mState = kCounting;
                mCountdown.mStopped = 0;
            }
            break;
        case kCounting:
            mCountdown.Update(dt);
            if (mCountdown.mValue <= 0.0f) FlyOut();
            break;
        case kFlyingOut:
            if (mMotion.Update(dt)) {
                mComboAnim.SetPosition(static_cast<float>(mParams.mStartX), static_cast<float>(mParams.mStartY),
                                       false);
                mFinished = 1;
            }
            break;
        default: break;
    }
    return IsFinished();
}

void EffectBonusTime::DrawEffect() {
    const float alpha = mAlpha.GetValue();
    mComboAnim.Draw(alpha);
    mCountText.mAlpha = alpha;
    mCountText.Draw();
}
