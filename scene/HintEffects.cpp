/*
 * Animates the sparkles, the back arrow and the hint text with value animators that Start sets
 * going and Update advances. The xo hint creates its sparkles one by one and passes update and
 * drawing on to mParticles. The text line is a small state machine: Show accepts a text only in
 * kReady, and only Update moves the line there, when the first fade has ended. Without regular
 * updates the line would therefore stay hidden and ignore later texts.
 */
#include "scene/HintEffects.h"

#include <cmath>

#include "core/Random.h"
#include "core/Termins.h"
#include "core/sound/SoundManager.h"
#include "scene/HopaProfile.h"
#include "ui/SimpleTextImage.h"

HintLine* gHintLine = nullptr;

namespace {

constexpr float kPi = 3.14159265358979f;

// A fraction in [0, 1) from the shared generator, in steps of 1/100000.
float RandomFraction() { return static_cast<float>(Rand() % 100000) / 100000.0f; }

}  // namespace

// --- The xo hint ------------------------------------------------------------------------

TEffectRoomXoItemHint::TEffectRoomXoItemHint(int32_t x, int32_t y) : mStartX(x), mStartY(y) {
    mImage.Load("textures/effect/particles");
    mImage.mDrawParams.SetSourceRect(32.0f, 64.0f, 32.0f, 32.0f);
    const float a = static_cast<float>(Rand() % 180) * kPi / 180.0f;
    mTurn.Start(a, a + kPi, 1.5f);
    mScale.mStopAtHalf = 1;
    mScale.Start(0.2f, 1.0f, 0.2f, 1.0f);
    mFade.mStopAtHalf = 1;
    mFade.Start(1.0f, 0.5f, 1.0f, 1.0f);
    mImage.SetPosition(static_cast<float>(x), static_cast<float>(y), true);
    // Draw takes its position from mRise even during the start delay, so the point has to stand at
    // the start before the rise begins.
    mRise.SetPosition(x, y);
    mStartDelay = RandomFraction();
}

bool TEffectRoomXoItemHint::Update(float dt) {
    mElapsed += dt;
    if (mElapsed < mStartDelay) return false;
    if (!mStarted) {
        mStarted = 1;
        // Smaller y is higher on the screen: from 300, a draw of 20 gives a rise of 70 and an end
        // at 230. The rise is set for 2.5 s but the fade ends the sparkle after 2 s, so it
        // vanishes while still moving.
        mRise.Start(mStartX, mStartY, mStartX, mStartY - (50 + Rand() % 51), 2.5f);
    }
    mTurn.Update(dt);
    mScale.Update(dt);
    mRise.Update(dt);
    if (mFade.Update(dt)) mFinished = 1;
    return mFinished != 0;
}

void TEffectRoomXoItemHint::Draw(float) {
    mImage.SetPosition(mRise.mCurrentX, mRise.mCurrentY, true);
    mImage.SetAlpha(mFade.GetValue());
    mImage.SetScale(mScale.GetValue());
    mImage.Draw(1.0f);
}

TEffectRoomXoHint::TEffectRoomXoHint(int32_t left, int32_t top, int32_t right, int32_t bottom)
    : mLeft(left), mTop(top), mRight(right), mBottom(bottom) {
    // 15 sparkles per 10,000 square pixels, truncated.
    const float area = static_cast<float>((right - left) * (bottom - top) * 100);
    // A 200 by 100 rectangle gives 2,000,000 / 10,000 * 15 / 100 = 30 sparkles. One of 30 by 20
    // gives 0.9, cut to 0, and shows none.
    mLimit = static_cast<int32_t>(area / 10000.0f * 15.0f / 100.0f);
}

bool TEffectRoomXoHint::Update(float dt) {
    if (static_cast<int32_t>(mParticles.GetCount()) < mLimit) {
        // A rectangle turned inside out gives no spread to draw from: use its corner.
        const int32_t w = mRight - mLeft + 1, h = mBottom - mTop + 1;
        const int32_t x = mLeft + (w > 0 ? Rand() % w : 0);
        const int32_t y = mTop + (h > 0 ? Rand() % h : 0);
        mParticles.Add(new TEffectRoomXoItemHint(x, y));
    }
    mParticles.Update(dt);
    return false;
}

void TEffectRoomXoHint::Draw(float) { mParticles.Draw(); }

// --- The blink --------------------------------------------------------------------------

EffectBlink::EffectBlink(int32_t x, int32_t y, float duration, const std::string& texture, float maxDelay)
    : mDuration(duration) {
    mStartDelay = RandomFraction() * maxDelay;
    mImage.Load(texture);
    mImage.SetPosition(static_cast<float>(x), static_cast<float>(y), true);
    // Update calls Start only when a positive delay runs out. A delay of exactly 0, as a maxDelay
    // of 0 gives, has to start here or the sparkle would never begin.
    if (mStartDelay == 0.0f) Start();
}

void EffectBlink::Start() {
    const float a = RandomFraction() * 179.0f * kPi / 180.0f;
    mTurn.Start(a, a + kPi, mDuration);
    mScale.mStopAtHalf = 1;
    mScale.Start(0.0f, 1.0f, 0.0f, mDuration);
    mFade.mStopAtHalf = 1;
    mFade.Start(0.0f, 1.0f, 0.0f, mDuration);
}

bool EffectBlink::Update(float dt) {
    if (mStartDelay > 0.0f) {
        mStartDelay -= dt;
        // From here on the delay stays at 0 or below, which Update, Draw and IsFinished all read
        // as "started".
        if (mStartDelay > 0.0f) return false;
        Start();
    }
    mTurn.Update(dt);
    mScale.Update(dt);
    mFade.Update(dt);
    return IsFinished();
}

// The delay is tested as well, so a waiting sparkle is not taken for finished, whatever its idle
// fade reports.
bool EffectBlink::IsFinished() const { return mStartDelay <= 0.0f && mFade.mFinished != 0; }

void EffectBlink::Draw(float) {
    // Before its start the sparkle is not there yet.
    if (mStartDelay > 0.0f) return;
    mImage.SetAlpha(mFade.GetValue());
    mImage.SetAngle(mTurn.GetValue());
    mImage.SetScale(mScale.GetValue());
    mImage.Draw(1.0f);
}

// --- The back arrow ---------------------------------------------------------------------

TEffectBackHint::TEffectBackHint(int32_t x, int32_t y, const std::string& texture, float lifetime) {
    mImage.Load(texture);
    mImage.SetPosition(static_cast<float>(x), static_cast<float>(y), true);
    mPulse.mCycles = -1;
    mPulse.Start(1.0f, 0.95f, 0.9f, 1.0f);
    mLife.Start(0.0f, 1.0f, lifetime);
}

// Only mLife decides the end; the pulse just feeds the scale.
bool TEffectBackHint::Update(float dt) {
    mLife.Update(dt);
    mPulse.Update(dt);
    mImage.SetScale(mPulse.GetValue());
    return IsFinished();
}

void TEffectBackHint::Draw(float) { mImage.Draw(1.0f); }

// --- The hint line ----------------------------------------------------------------------

HintLine::HintLine() : mTextWidget(new TSimpleTextImage()) { Reset(); }

HintLine::~HintLine() = default;

void HintLine::Show(const std::string& termName, float displayTime) {
    THopaBaseUserInfo* profile = GetHopaUserInfo();
    if (!profile || !profile->mHintOptions.mHintLine) return;
    // A hide asked for during the fade-in cannot be carried out yet, so it is noted for Update.
    // Other calls outside kReady are dropped by the next test.
    if (termName.empty() && mState == kHidden) mPendingHide = 1;
    if (mState != kReady) return;
    bool advance = false;
    if (termName.empty()) {
        if (mShowing) Hide();
    } else {
        if (displayTime == 0.0f)
            mDisplayTimer.Set(0.0f);
        else
            mDisplayTimer.Start(0.0f, 1.0f, displayTime);
        mPendingHide = 0;
        // A line already on screen swaps its text in place, and the Update call below runs the
        // second fade through its full length at once. Otherwise Reset starts a new fade-in, and
        // the term stored afterwards makes Update mark the line as showing when that fade ends.
        if (mShowing) {
            mSecondFade.Start(0.0f, 1.0f, mFadeInTime);
            advance = true;
        } else {
            Reset();
        }
    }
    mTermName = termName;
    mText = GetTermins() ? GetTermins()->GetTerm(termName) : termName;
    mTextWidget->SetTerm(termName);
    mTextWidget->RefreshText();
    if (advance) Update(mFadeInTime);
    if (!termName.empty()) GetSoundManager()->PlaySound("tip");
}

void HintLine::Reset() {
    mShowing = 0;
    mState = kHidden;
    mFirstFade.Start(0.0f, 1.0f, mFadeInTime);
    mSecondFade.Set(0.0f);
    mValue = 0;
}

void HintLine::Hide() {
    if (!mShowing) return;
    mDisplayTimer.Set(0.0f);
    mState = kHiding;
    mText.clear();
    mTermName.clear();
    mTextWidget->SetText("");
    mValue = 0;
    mSecondFade.Set(0.0f);
    mDrawable.reset();
    // Fading from the current value avoids a jump. mShowing stays set until Update sees this fade
    // finished.
    mFirstFade.Start(mFirstFade.GetValue(), 0.0f, mFadeOutTime);
}

void HintLine::Update(float dt) {
    mFirstFade.Update(dt);
    mSecondFade.Update(dt);
    // Read before the timer is stepped, so only a timer that was really running can hide the line;
    // one set to 0 for an unlimited text cannot.
    const bool timed = mDisplayTimer.IsRunning();
    if (mDisplayTimer.Update(dt) && timed && mShowing) Hide();
    if (mState == kHidden && mFirstFade.IsFinished()) {
        // Faded in: the line takes texts now; a hide asked for meanwhile is honoured.
        mState = kReady;
        mShowing = !mTermName.empty() && !mPendingHide;
        mPendingHide = 0;
    } else if (mState == kHiding && mFirstFade.IsFinished()) {
        mState = kReady;
        mShowing = 0;
    }
}
