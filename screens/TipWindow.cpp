/*
 * Shows, places, fades and closes tip bubbles. ShowTip checks the profile's seen flags and that no
 * bubble is open, then builds a TipWindow, positions it and pushes it. A tip is marked as seen
 * when it is closed by button or by CloseTipWindow, not when it opens. StartClosing and Keep turn
 * the fade round, and Update reports the end of a closing fade.
 */
#include "screens/TipWindow.h"

#include <cmath>

#include "core/sound/SoundManager.h"
#include "render/Display.h"
#include "progress/UserInfo.h"
#include "ui/UIBaseBox.h"
#include "ui/SimpleTextImage.h"
#include "ui/WindowManager.h"

namespace {

void MarkTipShown(int tipId) {
    // The id indexes mTipShown, so one outside 0 to kTipCount - 1 is ignored.
    if (tipId < 0 || tipId >= kTipCount) return;
    GetUserInfo()->GetCurrentProgress().mTipShown[tipId] = true;
}

}  // namespace

TipWindow::TipWindow(const std::string& termKey, const char* layout) : TClassicWindow(layout, true) {
    mId = kTipWindowId;
    mText = FindChildByName("text");
    mOk = FindChildByName("ok");
    SetText(termKey);
    mArrow.Load("textures/gui/tip/arrow");
    SetButtonsListener(this);
}

void TipWindow::SetText(const std::string& termKey) {
    // If the layout has no "text" child, or it is of another type, the cast gives null and the
    // text is left alone.
    if (auto* label = dynamic_cast<TSimpleTextImage*>(mText)) label->SetTerm(termKey);
}

void TipWindow::OnButtonClick(int, TMyWindow*, int buttonId, TMyButton*) {
    if (buttonId == -1) return;
    MarkTipShown(mTipId);
    Close(0);
}

bool TipWindow::Update(float dt) {
    const bool finished = TClassicWindow::Update(dt);
    mTipShownTime += dt;
    if (mClosing && mFade.IsFinished()) {
        // Cleared so that the end of the fade is reported just once.
        mClosing = false;
        return true;
    }
    return finished;
}

void TipWindow::OnShow() {
    mClosing = false;
    TClassicWindow::OnShow();
}

void TipWindow::StartClosing() {
    if (mClosing) return;
    mClosing = true;
    const float time = GetWindowInfo() ? std::fabs(GetWindowInfo()->mAlphaTime) : 0.0f;
    // The time shrinks with the remaining alpha to keep the fading speed constant: at alpha 0.5, a
    // full fade of 0.4 takes 0.2. With no time, or nothing visible, the fade jumps straight to its
    // end.
    if (time > 0.0f && mAlpha > 0.0f)
        mFade.Start(mAlpha, 0.0f, time * mAlpha);
    else
        mFade.Set(0.0f);
}

void TipWindow::Keep() {
    if (!mClosing) return;
    mClosing = false;
    const float time = GetWindowInfo() ? std::fabs(GetWindowInfo()->mAlphaTime) : 0.0f;
    // Mirrors StartClosing: from alpha 0.25, a full fade of 0.4 takes 0.3 to get back to 1.
    if (time > 0.0f)
        mFade.Start(mAlpha, 1.0f, time * (1.0f - mAlpha));
    else
        mFade.Set(1.0f);
    mAlpha = mFade.GetValue();
}

void TipWindow::DrawSelf() {
    if (mWithArrow) {
        mArrow.SetPosition(mArrowTransform.m[2][0], mArrowTransform.m[2][1], false);
        int32_t& flags = mArrow.mDrawParams.flags;
        // Clears both old flip bits first, so a direction from an earlier placement doesn't
        // linger.
        flags = (flags & ~(kDrawFlipX | kDrawFlipY)) | (mFlipX ? kDrawFlipX : 0) | (mFlipY ? kDrawFlipY : 0);
        mArrow.Draw(1.0f);
    }
    mBackground.Draw(mFade.GetValue());
}

// The right and bottom edges lie outside: with mX 100 and mW 50, x 149 hits and 150 misses.
bool TipWindow::ContainsPoint(int x, int y) const {
    return mHitEnabled && x >= mX && y >= mY && x < mX + mW && y < mY + mH;
}

void TipWindow::PlaceNear(int x, int y) {
    const int w = mW, h = mH;
    const int aw = static_cast<int>(mArrow.GetWidth());
    const int ah = static_cast<int>(mArrow.GetHeight());
    const int m = mMargin;
    mArrowTransform.SetIdentity();
    mFlipX = mFlipY = false;
    if (!mWithArrow) {
        PlaceAt(x, y);
    } else {
        // True when the point is nearer the right edge. With canvas width 1024, x 1000, w 300, m
        // 20 and an arrow 40 wide, left is 720 and mArrowX 240, so the arrow spans 960 to 1000 and
        // ends at the point.
        const bool right = x > gVirtualWidth - x;
        const bool bottom = y > gVirtualHeight - y;
        int left, top;
        if (right) {
            left = x + m - w;
            mArrowX = w - m - aw;
            mFlipX = true;
            mArrowTransform.SetMirrorX();
        } else {
            left = x - m;
            mArrowX = m;
        }
        if (bottom) {
            top = y - h - ah;
            mArrowY = right ? h - 60 : h - 56;
        } else {
            top = right ? y + ah / 2 : y;
            mArrowY = -10;
            mFlipY = true;
            mArrowTransform.SetMirrorY();
        }
        PlaceAt(left + w / 2, top + h / 2);
        mArrowTransform.SetTranslation(static_cast<float>(mArrowX), static_cast<float>(mArrowY));
    }
    // Turns the arrow's offset within the bubble into a canvas position for DrawSelf. It relies on
    // PlaceAt having set mX and mY, and on the reset to identity above, or repeated calls would
    // add up.
    mArrowTransform.m[2][0] += static_cast<float>(mX);
    mArrowTransform.m[2][1] += static_cast<float>(mY);
    if (mPlaySound) PlaySoundByName("tipwindow");
}

std::string TipTermName(int tipId) {
    switch (tipId) {
        case 0: return "TipGameTypeTumb";
        case 9: return "TipHint";
        case 10: return "TipMapClickToPlay";
        case 11: return "TipMapClickToNextStage";
        case 12: return "TipMapLockedCities";
        default: return std::string();
    }
}

void ShowTip(int tipId, int x, int y, bool force, bool withArrow) {
    if (tipId < 0 || tipId >= kTipCount) return;
    if (!force && GetUserInfo()->GetCurrentProgress().mTipShown[tipId]) return;
    TMyWindowManager* manager = GetWindowManager();
    // One bubble at a time, even with force.
    if (manager->FindWindow(kTipWindowId)) return;
    auto* tip = new TipWindow(TipTermName(tipId));
    // Set before PlaceNear, which lays the bubble out differently with and without an arrow.
    tip->mWithArrow = withArrow;
    tip->mTipId = tipId;
    tip->PlaceNear(x, y);
    manager->PushWindow(tip, false, 0);
}

void CloseTipWindow(bool onlyAfterFiveSeconds) {
    TMyWindowManager* manager = FindWindowManager();
    if (!manager) return;
    auto* tip = dynamic_cast<TipWindow*>(manager->FindWindow(kTipWindowId));
    if (!tip) return;
    if (onlyAfterFiveSeconds && tip->mTipShownTime <= 5.0f) return;
    // Reads the tip's id before the next line destroys the window.
    MarkTipShown(tip->mTipId);
    delete manager->CloseWindow(kTipWindowId);
}
