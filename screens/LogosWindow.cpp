/*
 * Runs the splash pictures as a small state machine driven by Update. NextLogo loads a picture and
 * starts its fade-in; Update then moves the phase on through showing, fading out and pause, and
 * calls NextLogo again. A click only jumps to the fade-out, so the way to the next picture stays
 * the same. Once the pictures run out, mIndex becomes kFinished and the main menu is pushed.
 */
#include "screens/LogosWindow.h"

#include "core/File.h"
#include "core/Log.h"
#include "core/TextUtils.h"
#include "render/Display.h"
#include "screens/MainMenu.h"
#include "ui/WindowManager.h"

namespace {
constexpr float kFadeInSeconds = 1.0f;
constexpr float kFadeOutSeconds = 1.0f;
constexpr float kClickFadeSeconds = 0.5f;
constexpr float kPauseSeconds = 0.5f;
constexpr float kGrowTo = 1.1f;
}  // namespace

TLogosWindow::TLogosWindow() : TClassicWindow(std::string(), false) {
    GetLog()->Write("LogosWindow start constructor");
    SetRect(0, 0, gVirtualWidth, gVirtualHeight);
    mPhase = kLoadNext;
    mElapsed = 0.0f;
    mIndex = -1;
    CollectSplashes();
    mDrawn = false;
    mScale.Set(1.0f);
    GetLog()->Write("LogosWindow end constructor");
}

void TLogosWindow::CollectSplashes() {
    mSplashes.clear();
    for (int n = 1;; ++n) {
        // For each number the jpg wins over the png, and the first gap ends the list: with files
        // 1, 2 and 4 only 1 and 2 are shown.
        std::string name = FormatString("branding/splash%d.jpg", n);
        if (!FileExists(name)) {
            name = FormatString("branding/splash%d.png", n);
            if (!FileExists(name)) break;
        }
        mSplashes.push_back(SplashEntry{name, 2.0f});
    }
}

void TLogosWindow::DrawSelf() {
    mDrawn = true;
    mImage.Draw(1.0f);
}

void TLogosWindow::OnMouseDown(const MouseInfo& info) {
    TClassicWindow::OnMouseDown(info);
    // Relies on the order of the Phase values: only kFadingIn and kShowing lie below kFadingOut,
    // so a second click cannot restart the fade.
    if (mPhase < kFadingOut) {
        mImage.StartFade(1.0f, 0.0f, kClickFadeSeconds);
        mPhase = kFadingOut;
    }
}

void TLogosWindow::NextLogo() {
    // With no splash files the phase stays kLoadNext, so Update calls this every time; without
    // this check each call would push another main menu.
    if (mIndex == kFinished) return;
    GetLog()->Write("logos next %d", mIndex);
    ++mIndex;
    if (mIndex >= 0 && static_cast<size_t>(mIndex) < mSplashes.size()) {
        mImage.Load(mSplashes[static_cast<size_t>(mIndex)].mName);
        mImage.SetPosition(static_cast<float>(gVirtualWidth / 2), static_cast<float>(gVirtualHeight / 2), true);
        mImage.StartFade(0.0f, 1.0f, kFadeInSeconds);
        mScale.Set(1.0f);
        // Update has already applied the previous picture's scale in this pass, so the new one is
        // set back here.
        mImage.SetScale(1.0f);
        mPhase = kFadingIn;
        return;
    }
    mIndex = kFinished;
    mImage.UnloadTexture();
    GetLog()->Write("add mainmenu");
    GetWindowManager()->PushWindow(new TMainMenu(), true, 1);
}

bool TLogosWindow::Update(float dt) {
    TClassicWindow::Update(dt);
    mScale.Update(dt);
    mImage.SetScale(mScale.GetValue());
    // Nothing starts before the first draw, so loading time does not eat into the first fade-in.
    if (!mDrawn) return false;

    if (mPhase == kLoadNext) NextLogo();
    // Must come before mSplashes is indexed below, since kFinished is -2.
    if (mIndex == kFinished) return false;

    mImage.Update(dt);
    if (mImage.IsFinished()) {
        if (mPhase == kFadingIn) {
            mPhase = kShowing;
            mElapsed = 0.0f;
        } else if (mPhase == kFadingOut) {
            mPhase = kPause;
            mElapsed = 0.0f;
        }
    }
    const float time = mSplashes[static_cast<size_t>(mIndex)].mTime;
    if (mPhase == kShowing) {
        mElapsed += dt;
        // With a time of 2 the growth starts at 1 second and runs for 2, so it ends at 3, together
        // with the fade-out that starts at 2.
        if (mElapsed >= time * 0.5f && !mScale.IsRunning()) mScale.Start(1.0f, kGrowTo, time);
        if (mElapsed >= time) {
            mImage.StartFade(1.0f, 0.0f, kFadeOutSeconds);
            mPhase = kFadingOut;
        }
    } else if (mPhase == kPause) {
        mElapsed += dt;
        // After the last picture there is no pause; the menu follows at once.
        const bool last = static_cast<size_t>(mIndex) + 1 >= mSplashes.size();
        if (mElapsed >= kPauseSeconds || last) NextLogo();
    }
    return false;
}
