/*
 * Runs two darkening layers as small state machines over an animated alpha. The fader goes through
 * fading in, fading out, holding and idle, while the shadow appears, disappears and is done.
 * Starting a fade only sets up mFade; Update then steps it, changes the phase and calls the
 * listener, and Draw applies the alpha last reached.
 */
#include "graphics/FaderShadow.h"

#include <cmath>

namespace {

// The sheet is drawn only while a fade or a shadow shows, and then as a fill of its one
// colour: like every picture, it is decoded at its first draw, not when the fader is made.
void LoadSheet(StaticImage& image) { image.Load(kShadowImageName); }

}  // namespace

TFaderShadow::TFaderShadow() {
    LoadSheet(mImage);
    mFade.Set(0.0f);
}

TFaderShadow::~TFaderShadow() { mImage.UnloadTexture(); }

void TFaderShadow::Start() {
    // Half of the time goes to each direction, so 1.0 gives 0.5 in and 0.5 out; a negative time
    // counts by its size.
    mFade.Start(0.0f, 1.0f, std::fabs(mFadeTime * 0.5f));
    mPhase = kFadingIn;
    mHoldCountdown = 0.0f;
    if (mListener) mListener->OnFaderStart(this);
}

void TFaderShadow::StartRange(float from, float to, float seconds) {
    mFade.Start(from, to, std::fabs(seconds));
    mPhase = kFadingIn;
    if (mListener) mListener->OnFaderStart(this);
}

void TFaderShadow::End() {
    // Idle is set before the listener is told, so a listener that starts the fader again from
    // OnFaderEnd keeps its new phase.
    mPhase = kIdle;
    if (mListener) mListener->OnFaderEnd(this);
}

void TFaderShadow::Update(float dt) {
    switch (mPhase) {
        case kFadingIn:
            // With mStay set the phase remains kFadingIn after arrival, so the sheet keeps its
            // final alpha.
            if (!mFade.Update(dt) || mStay) return;
            mPhase = kFadingOut;
            // Swapping the ends runs the same fade backwards, which also returns a StartRange fade
            // to the alpha it began from.
            mFade.Start(mFade.mTo, mFade.mFrom, mFade.mDuration);
            if (mListener) mListener->OnFaderMiddle(this);
            return;
        case kFadingOut:
            if (!mFade.Update(dt)) return;
            if (mHoldTime == 0.0f) {
                End();
            } else {
                mHoldCountdown = mHoldTime;
                mPhase = kHolding;
            }
            return;
        case kHolding:
            mHoldCountdown -= dt;
            if (mHoldCountdown <= 0.0f) {
                mHoldCountdown = 0.0f;
                End();
            }
            return;
        default: return;
    }
}

void TFaderShadow::Draw() {
    mImage.SetAlpha(mFade.GetValue());
    mImage.Draw(1.0f);
}

void TFaderShadow::Reload() {
    mImage.UnloadTexture();
    LoadSheet(mImage);
}

TShadow::TShadow() {
    LoadSheet(mImage);
    mFade.Set(0.0f);
}

TShadow::~TShadow() { mImage.UnloadTexture(); }

// The phase is left alone: arrival is reported only if it is still kAppearing.
void TShadow::FadeIn() { mFade.Start(0.0f, mTargetAlpha, std::fabs(mFadeTime)); }

void TShadow::FadeOut() {
    mPhase = kDisappearing;
    mFade.Start(mAlpha, 0.0f, std::fabs(mFadeTime));
}

bool TShadow::Update(float dt) {
    switch (mPhase) {
        case kAppearing:
            // Tested before stepping: the owner hears of arrival one update later.
            if (mTargetAlpha <= mAlpha) {
                mAlpha = mTargetAlpha;
                if (mListener) mListener->OnShadowShown();
                // Read after the notice, so a listener may still set mStay from OnShadowShown.
                if (mStay) {
                    mPhase = kDone;
                } else {
                    mPhase = kDisappearing;
                    mFade.Start(mAlpha, 0.0f, std::fabs(mFadeTime));
                }
                return false;
            }
            mFade.Update(dt);
            mAlpha = mFade.GetValue();
            return false;
        case kDisappearing:
            if (mAlpha <= 0.0f) {
                // Members are written after this call, so the listener must not destroy the shadow
                // here.
                if (mListener) mListener->OnShadowGone();
                mPhase = kDone;
                mGone = 1;
                mAlpha = 0.0f;
                return true;
            }
            mFade.Update(dt);
            mAlpha = mFade.GetValue();
            return false;
        default:
            // A finished shadow still follows mFade, which keeps a staying one at its target
            // alpha.
            mFade.Update(dt);
            mAlpha = mFade.GetValue();
            return false;
    }
}

void TShadow::Draw() { mImage.Draw(mAlpha); }
