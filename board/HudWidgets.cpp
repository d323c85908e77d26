/*
 * Fades the free-tiles caption in and out and builds HUD widgets from named descriptions. The
 * caption runs on two values: mState steers the fade and mHold counts down the seconds it stays
 * up, refilled by the pointer. The lookups tolerate a missing description, log it through one
 * shared set of names and carry on.
 */
#include "board/HudWidgets.h"

#include <cmath>
#include <set>

#include "core/Log.h"
#include "ui/Button.h"
#include "ui/SimpleTextImage.h"
#include "ui/UIBaseBox.h"
#include "ui/UIInfoHolder.h"
#include "ui/Window.h"

namespace {

// An edited "ui/interface.xml" may lack a HUD object: say so once per name, not every visit.
void ReportMissing(const std::string& name) {
    static std::set<std::string> reported;
    if (reported.insert(name).second) GetLog()->Write("missing HUD object %s in ui/interface.xml", name.c_str());
}

}  // namespace

// --- FreeTilesHint

FreeTilesHint::FreeTilesHint() {
    mCaption.Load("textures/loc/show_free_tiles");
    mAlpha.Set(0.0f);
}

void FreeTilesHint::Show() {
    const float current = mAlpha.GetValue();
    // The duration is the distance left, so the fade speed is constant: from 0.4 it takes 0.6
    // seconds. At exactly 1 no fade is started, as it would last 0 seconds.
    if (current != 1.0f) mAlpha.Start(current, 1.0f, std::fabs(1.0f - current));
    mState = kFadingIn;
}

void FreeTilesHint::Hide() {
    const float current = mAlpha.GetValue();
    if (current != 0.0f) mAlpha.Start(current, 0.0f, std::fabs(current));
    mState = kFadingOut;
}

void FreeTilesHint::Update(float dt) {
    if (mState == kFadingIn) {
        mAlpha.Update(dt);
        if (mAlpha.IsFinished()) {
            mHold = kHoldSeconds;
            mState = kSteady;
        }
    } else if (mState == kFadingOut) {
        mAlpha.Update(dt);
        if (mAlpha.IsFinished()) mState = kSteady;
    }
    // The hold starts to run in the update that set it: with dt 0.1 it is 4.9 afterwards. Clamping
    // it to 0 makes Hide run once per hold.
    if (mHold > 0.0f) {
        mHold -= dt;
        if (mHold <= 0.0f) {
            mHold = 0.0f;
            Hide();
        }
    }
}

void FreeTilesHint::Draw() {
    const float alpha = mAlpha.GetValue();
    mCaption.Draw(alpha);
    if (mLinkedBox) mLinkedBox->mAlpha = alpha;
}

void FreeTilesHint::OnMouseMove(int32_t x, int32_t y) {
    if (mState != kSteady || mHold <= 0.0f) return;  // only while it stands shown
    const float left = mCaption.GetX(), top = mCaption.GetY();
    // The right and bottom edges are outside: a caption 100 wide at 50 covers x 50 to 149.
    bool over = x >= left && x < left + mCaption.GetWidth() && y >= top && y < top + mCaption.GetHeight();
    if (mLinkedBox && mLinkedBox->ContainsPoint(x, y)) over = true;
    if (over && mHold < kHoldSeconds) mHold = kHoldSeconds;
}

// --- Lookups

TMyButton* CreateHudButton(TMyWindow* host, const std::string& name, int32_t id, TMyButtonListener* listener,
                           float minAlpha) {
    // The cast gives null both for an unknown name and for a description of another kind, so both
    // are reported as missing.
    auto* info = dynamic_cast<TUIMyButton*>(gUIInfoHolder.FindInfo(name));
    if (!info) ReportMissing(name);
    auto* button = new TMyButton(host);
    if (info) {
        // The button writes sizes back into the description it is given: use a copy.
        TUIMyButton copy = *info;
        button->ApplyInfo(&copy);
    }
    button->mId = id;
    button->SetButtonListener(listener);
    if (minAlpha > 0.0f) button->mMinAlpha = minAlpha;
    return button;
}

TSimpleTextImage* CreateHudLabel(TMyWindow* host, const std::string& name, const std::string& termKey) {
    auto* info = dynamic_cast<TUIText*>(gUIInfoHolder.FindInfo(name));
    if (!info) ReportMissing(name);
    // A missing description is passed on as null, and a null label goes back to the caller, who
    // has to check for it.
    TSimpleTextImage* label = TSimpleTextImage::CreateFromInfo(info, host);
    if (!label) return nullptr;
    if (!termKey.empty()) {
        label->mTermKey = termKey;
        label->RefreshText();
    }
    return label;
}

bool FindHudPlace(const std::string& name, int32_t& x, int32_t& y) {
    // On failure x and y stay untouched, so values the caller put there beforehand survive.
    const TUIBaseBox* info = gUIInfoHolder.FindInfo(name);
    if (!info) {
        ReportMissing(name);
        return false;
    }
    x = info->mX;
    y = info->mY;
    return true;
}
