/*
 * Runs a window through its states: set up, flying in, shown, flying out, closed. LoadDescription
 * reads the fly parameters, starts the two tweens and picks the first state; Update then moves the
 * state on, and StartFlyOut, reached from Close or from the stay time, aims the tweens at the end
 * point. The tweens hold the position, and PlaceOnTween copies it to the window and its background
 * on each update, so a position set by other means does not last. At most steps the subclass hook
 * is called first and the listener after it.
 */
#include "ui/FlyWindow.h"

#include <cmath>

#include "core/ValueTypes.h"
#include "core/sound/SoundManager.h"
#include "render/Display.h"
#include "ui/UIBaseBox.h"
#include "ui/UIInfoHolder.h"
#include "ui/WindowManager.h"

namespace {

void PlayIfNamed(const std::string& name) {
    if (!name.empty()) GetSoundManager()->PlaySound(name);
}

// Times come from the description: an infinite one would never arrive and a NaN one would
// make the tweens' positions NaN, so both count as 0 (no flight, no fade).
float FiniteOrZero(float seconds) { return std::isfinite(seconds) ? seconds : 0.0f; }

// Each of the two flights (in, out) takes half the window's time.
float FlightSeconds(const TUIFlyWindow& info) { return std::fabs(FiniteOrZero(info.mTime) * 0.5f); }

}  // namespace

TFlyWindowListener::~TFlyWindowListener() {
    if (TMyWindowManager* manager = FindWindowManager()) manager->DropFlyWindowsOf(this);
}

TFlyWindow::TFlyWindow(TFlyWindowListener* listener, bool loadNow, const std::string& path)
    : TClassicWindow(path, loadNow), mFlyListener(listener) {
    mAutoDelete = true;
    mFinished = false;
    mId = 0;
    // The base constructor has already loaded the file, hence false. During construction virtual
    // calls stop at this class, so a subclass's OnFlyInStart is not reached, and the listener gets
    // id 0.
    if (loadNow) LoadDescription(path, false);
}

void TFlyWindow::LoadDescription(const std::string& path, bool loadBase) {
    if (loadBase) TClassicWindow::LoadDescription(path, loadBase);
    mFlyInfo = mInfoHolder ? dynamic_cast<TUIFlyWindow*>(mInfoHolder->FindInfo("window")) : nullptr;
    if (mFlyInfo) {
        // A place of -1 means the middle of the virtual screen on that axis: a width of 1024 gives
        // 512.
        const float targetX = mFlyInfo->mFlyX == -1 ? gVirtualWidth * 0.5f : static_cast<float>(mFlyInfo->mFlyX);
        const float targetY = mFlyInfo->mFlyY == -1 ? gVirtualHeight * 0.5f : static_cast<float>(mFlyInfo->mFlyY);
        const float flight = FlightSeconds(*mFlyInfo);
        mTweenX.Start(static_cast<float>(mFlyInfo->mX1), targetX, flight);
        mTweenY.Start(static_cast<float>(mFlyInfo->mY1), targetY, flight);
        mBackground.SetPosition(static_cast<float>(mFlyInfo->mX1), static_cast<float>(mFlyInfo->mY1), true);
        mFlyInSound = mFlyInfo->mFlyInSound;
        mFlyOutSound = mFlyInfo->mFlyOutSound;
    }
    mShownTime = 0.0f;
    OnFlyInStart(this, mId);
    PlayIfNamed(mFlyInSound);
    if (mFlyListener) mFlyListener->OnFlyInStart(this, mId);
    mResult = 0;
    FitToInfo(mFlyInfo);
    // Decided here rather than only at construction, so that a window whose owner loads
    // the file later (to give it a holder of its own) flies in as well.
    mState = mFlyInfo && FiniteOrZero(mFlyInfo->mTime) > 0.0f ? kSetUp : kShown;
}

TUIInfoHolder* TFlyWindow::CreateInfoHolder() {
    // Until LoadDescription looks the description up again, the window counts as having no fly
    // parameters.
    mFlyInfo = nullptr;
    return TClassicWindow::CreateInfoHolder();
}

bool TFlyWindow::FadesOut() const { return mFlyInfo && mFlyInfo->mFade; }

bool TFlyWindow::AdvanceTweens(float dt) {
    mTweenX.Update(dt);
    // Tested after the x step, so on the update in which x arrives, y already advances by the same
    // dt.
    if (mTweenX.IsFinished()) mTweenY.Update(dt);
    return mTweenX.IsFinished() && mTweenY.IsFinished();
}

bool TFlyWindow::Update(float dt) {
    TClassicWindow::Update(dt);
    switch (mState) {
        // The first update only leaves set-up, so its dt, which may include loading time, is not
        // taken from the flight.
        case kSetUp: mState = kFlyingIn; break;
        case kFlyingIn:
            if (AdvanceTweens(dt)) {
                mState = kShown;
                // Placed before the calls, so that the hook and the listener find the window at
                // its final point.
                PlaceOnTween();
                OnFlyInEnd(this, mId);
                if (mFlyListener) mFlyListener->OnFlyInEnd(this, mId);
            }
            break;
        case kShown:
            mShownTime += dt;
            // A stay of exactly -1 keeps the window until it is closed. Leaving by time does not
            // set mResult, which stays 0 from loading unless something changed it.
            if (mFlyInfo && mFlyInfo->mStay != -1.0f && mShownTime >= mFlyInfo->mStay) StartFlyOut();
            break;
        case kFlyingOut: {
            bool done = AdvanceTweens(dt);
            // With a fade, arriving is not enough: the window closes only when its alpha is
            // exactly 0 too.
            if (FadesOut()) done = done && mAlpha == 0.0f;
            mFinished = done;
            if (done) {
                mState = kClosed;
                OnFlyClosed(this, mId, mResult);
                // The listener must not delete the window in this call, because Update still uses
                // it afterwards.
                if (mFlyListener) mFlyListener->OnFlyWindowClosed(this, mId, mResult);
            }
            break;
        }
        default: break;
    }
    PlaceOnTween();
    return mFinished && (!FadesOut() || mAlpha == 0.0f);
}

void TFlyWindow::StartFlyOut() {
    mState = kFlyingOut;
    if (mFlyInfo) {
        PlayIfNamed(mFlyOutSound);
        const float flight = FlightSeconds(*mFlyInfo);
        mTweenX.Start(mTweenX.GetValue(), static_cast<float>(mFlyInfo->mX2), flight);
        mTweenY.Start(mTweenY.GetValue(), static_cast<float>(mFlyInfo->mY2), flight);
        // The fade time shrinks with the alpha that is left: 2 seconds at alpha 0.5 gives a fade
        // of 1 second.
        if (mFlyInfo->mFade) mFade.Start(mAlpha, 0.0f, std::fabs(FiniteOrZero(mFlyInfo->mAlphaTime) * mAlpha));
    } else {
        // No end point to fly to: stand still, so the next update closes the window.
        mTweenX.Set(mTweenX.GetValue());
        // Without a fly description FadesOut is false, so two finished tweens are enough to close.
        mTweenY.Set(mTweenY.GetValue());
    }
    OnFlyOutStart(this, mId);
    if (mFlyListener) mFlyListener->OnFlyOutStart(this, mId);
}

void TFlyWindow::PlaceOnTween() {
    const float x = mTweenX.GetValue(), y = mTweenY.GetValue();
    // The background takes the tween point itself, the window its top left corner: x 100.7 with a
    // width of 51 gives 100 - 25 = 75.
    mBackground.SetPosition(x, y, true);
    // Saturating: the end points come from the description and may lie at the int limits.
    SetPosition(TruncToInt32(std::trunc(static_cast<double>(x)) - mW / 2),
                TruncToInt32(std::trunc(static_cast<double>(y)) - mH / 2));
}

bool TFlyWindow::IsInteractive() const { return mVisible && mAlpha > 0.0f && mState == kShown; }

void TFlyWindow::Close(int result) {
    mResult = result;
    StartFlyOut();
}

void TFlyWindow::OnButtonClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) {
    OnFlyButtonClick(parentId, parent, buttonId, button);
    if (mFlyListener) mFlyListener->OnFlyButtonClick(parentId, parent, buttonId, button);
    // Comes last, so the button's id replaces any result the hook or the listener gave to Close
    // during the click.
    Close(buttonId);
}

void TFlyWindow::OnShow() {
    TClassicWindow::OnShow();
    if (mFlyListener) mFlyListener->OnFlyWindowShow(this, mId);
}

void TFlyWindow::OnHide() {
    TClassicWindow::OnHide();
    if (mFlyListener) mFlyListener->OnFlyWindowHide(this, mId);
}
