/*
 * Alternates between two sets of pictures by fading their alphas against each other. Start fills
 * the sets in turn, and a set mSwitchPending makes the next Update begin the cross-fade once a set
 * shows. Two clocks time the overlay and restart at each Start and switch.
 */
#include "board/BackgroundCrossfader.h"

#include <cmath>

BackgroundCrossfader::BackgroundCrossfader() { Reset(); }

// Pictures, alphas and the overlay's start and hold times stay as they are; the index of -1 makes
// the next Start set the alphas.
void BackgroundCrossfader::Reset() {
    mShowOverlays = true;
    mSwitchTime = 10.0f;
    mOverlayFadeTime = 10.0f;
    mElapsed = 0.0f;
    mOverlayElapsed = 0.0f;
    mName.clear();
    mLoadIndex = -1;
    mState = kNotStarted;
    mSwitchPending = false;
}

void BackgroundCrossfader::Start(const std::string& baseName, const std::string& overlayName) {
    if (mLoadIndex == -1) {
        mBaseA.SetAlpha(1.0f);
        mBaseB.SetAlpha(0.0f);
        mOverlayA.SetAlpha(0.0f);
        mOverlayB.SetAlpha(0.0f);
        // Pair B may still hold a picture of an earlier run; the board would cross-fade to
        // it after the first level's tiles appear.
        mBaseB.UnloadTexture();
        mBaseB.SetTexture(RefPtr<TTexture>());
        mOverlayB.SetTexture(RefPtr<TTexture>());
        mLoadIndex = 0;
    }
    AlphaStaticImage& base = mLoadIndex == 0 ? mBaseA : mBaseB;
    AlphaStaticImage& overlay = mLoadIndex == 0 ? mOverlayA : mOverlayB;
    base.Load(baseName);
    overlay.Load(overlayName);
    if (baseName.empty()) base.SetTexture(RefPtr<TTexture>());
    if (overlayName.empty()) overlay.SetTexture(RefPtr<TTexture>());
    // From the second Start on, a switch must come between calls, or the next one loads into the
    // pair on show.
    mLoadIndex = (mLoadIndex + 1) % 2;
    for (AlphaStaticImage* picture : {&mBaseA, &mBaseB, &mOverlayA, &mOverlayB}) picture->SetPosition(0.0f, 0.0f, false);
    if (mState == kNotStarted) mState = kShowingA;
    mElapsed = 0.0f;
    mOverlayElapsed = 0.0f;
}

void BackgroundCrossfader::UpdateShowingPair(AlphaStaticImage& overlay) {
    // With a start of 60 the window runs from 59.5 to 60.5; the alpha test keeps a risen overlay
    // from restarting inside it.
    if (mShowOverlays && std::fabs(mOverlayStart - mElapsed) <= 0.5f && overlay.GetAlpha() == 0.0f) {
        overlay.StartFade(0.0f, 1.0f, mOverlayFadeTime);
        mOverlayElapsed = 0.0f;
    }
    // The hold counts from the start of the fade-in: 90 with a 10 second fade leaves about 80 at
    // full alpha.
    if (overlay.GetAlpha() >= 1.0f && mOverlayElapsed >= mOverlayHold) overlay.StartFade(1.0f, 0.0f, mOverlayFadeTime);
}

void BackgroundCrossfader::Update(float dt) {
    mElapsed += dt;
    mOverlayElapsed += dt;
    if (mState == kShowingA) {
        UpdateShowingPair(mOverlayA);
        if (mSwitchPending) {
            mSwitchPending = false;
            mState = kShowingB;
            mBaseB.StartFade(0.0f, 1.0f, mSwitchTime);
            mBaseA.StartFade(1.0f, 0.0f, mSwitchTime);
            // The overlay's timing counts from the end of the cross-fade.
            mElapsed = mOverlayElapsed = -mSwitchTime;
        }
    } else if (mState == kShowingB) {
        UpdateShowingPair(mOverlayB);
        if (mSwitchPending) {
            mSwitchPending = false;
            mState = kShowingA;
            mBaseB.StartFade(1.0f, 0.0f, mSwitchTime);
            mBaseA.StartFade(0.0f, 1.0f, mSwitchTime);
            // With a 10 second switch and a start of 60, the overlay is due about 70 seconds from
            // here.
            mElapsed = mOverlayElapsed = -mSwitchTime;
        }
    }
    // All four are stepped in either state, since the pair being left is still fading out.
    for (AlphaStaticImage* picture : {&mBaseA, &mBaseB, &mOverlayA, &mOverlayB}) picture->Update(dt);
}

void BackgroundCrossfader::Draw() {
    mBaseA.Draw(1.0f);
    mBaseB.Draw(1.0f);
    if (mShowOverlays) {
        mOverlayA.Draw(1.0f);
        mOverlayB.Draw(1.0f);
    }
}
