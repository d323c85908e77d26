/*
 * Lets the player choose one of three fixed difficulty modes or a custom one with its own aids.
 * The constructor finds the controls by name, gives the sliders their ranges and fills the custom
 * controls, and ShowMode then switches between the preset texts and those controls. Clicks and
 * slider moves change only the window; the profile is written and saved when the choice is
 * confirmed. Controls absent from the layout are held as null or left out of the lists, and the
 * methods check for that.
 */
#include "screens/DifficultyWindow.h"

#include <cmath>

#include "core/AppState.h"
#include "core/Settings.h"
#include "core/TextUtils.h"
#include "screens/MenuHooks.h"
#include "progress/UserInfo.h"
#include "ui/Button.h"
#include "ui/SimpleTextImage.h"
#include "ui/Slider.h"

namespace {

// In mode order: the box at index n stands for mode n and is expected to have the id n + 1. The
// custom mode has no text prefix, so the second table is one shorter.
const char* const kModeBoxNames[4] = {"casualcb", "normalcb", "expertcb", "customcb"};
const char* const kModeTextPrefixes[3] = {"dif_casual", "dif_normal", "dif_expert"};

template <class T>
T* Child(TMyWindow* window, const std::string& name) {
    // Null both when no child has the name and when the child is of another type.
    return dynamic_cast<T*>(window->FindChildByName(name));
}

// The slider's place for a value of its range. An empty range (no "settings.xml") has no
// place to map to: the thumb rests at the start.
float PositionOf(const TBaseSlider& slider, int32_t seconds) {
    const float span = slider.mMaximum - slider.mMinimum;
    if (!(span > 0.0f)) return 0.0f;
    // Linear: in a range of 10 to 60, 35 seconds lies at 0.5. Values outside the range are not
    // clamped here.
    return (static_cast<float>(seconds) - slider.mMinimum) / span;
}

int32_t WholeSeconds(float value) {
    // Rounding a value that is not finite has no defined result, so it counts as 0, which the
    // labels show as off.
    if (!std::isfinite(value)) return 0;
    return static_cast<int32_t>(std::lround(value));
}

void SetVisible(TMyWindow* window, bool visible) {
    if (!window) return;
    window->mVisible = visible;
    // A hidden control must not keep its hover mark, or it could come back looking hovered.
    if (!visible) window->mHovered = false;
}

}  // namespace

void ShowRechargeLabel(TSimpleTextImage* label, int32_t seconds) {
    if (!label) return;
    if (seconds == 0)
        label->SetTerm("off_txt");
    else {
        // The key is dropped first, so a label that showed the off text is no longer tied to that
        // term while it shows a number.
        label->mTermKey.clear();
        label->SetText(FormatString("%d", seconds));
    }
}

TSelectDifficultyModeWindow::TSelectDifficultyModeWindow(TFlyWindowListener* listener)
    : TFlyWindow(listener, true, "ui/selectdifficultymode.xml") {
    mId = kDifficultyWindowId;
    TUserInfo* profile = GetUserInfo();
    mSettings = profile->GetMahjongSettings();
    mMode = profile->mDifficultyMode;

    for (const char* name : kModeBoxNames) mModeBoxes.push_back(Child<TMyButton>(this, name));
    // Numbering starts at 1 and stops at the first gap: with usual1, usual2 and usual4, only two
    // texts are taken. The list therefore holds no null entries, which ShowMode relies on.
    for (int n = 1;; ++n) {
        auto* text = Child<TSimpleTextImage>(this, FormatString("usual%d", n));
        if (!text) break;
        mUsualTexts.push_back(text);
    }
    mFreeTilesToggle = Child<TMyButton>(this, "freetilesbtn");
    mUseTimerToggle = Child<TMyButton>(this, "usetimerbtn");
    mShowBonusTimeToggle = Child<TMyButton>(this, "showbonustimebtn");
    mUsualCaption = FindChildByName("usualcaption");
    mGlitterToggle = Child<TMyButton>(this, "glitterbtn");
    mGlitterLabel = Child<TSimpleTextImage>(this, "glitterlbl");
    mGlitterSlider = Child<TBaseSlider>(this, "glittersld");
    mHintToggle = Child<TMyButton>(this, "hintbtn");
    mHintLabel = Child<TSimpleTextImage>(this, "hintlbl");
    mHintSlider = Child<TBaseSlider>(this, "hintsld");
    mShuffleToggle = Child<TMyButton>(this, "shufflebtn");
    mShuffleLabel = Child<TSimpleTextImage>(this, "shufflelbl");
    mShuffleSlider = Child<TBaseSlider>(this, "shufflesld");
    for (TMyWindow* control : std::initializer_list<TMyWindow*>{mHintToggle, mShuffleToggle, mHintLabel, mShuffleLabel,
                                                                mHintSlider, mShuffleSlider, mFreeTilesToggle,
                                                                mUseTimerToggle, mShowBonusTimeToggle})
        if (control) mCustomControls.push_back(control);

    // The ranges must be set before FillCustom below, because a slider position is computed from
    // its minimum and maximum.
    const MahjongSettingsTable* table = GetMahjongSettingsTable();
    const auto setRange = [](TBaseSlider* slider, int32_t low, int32_t high) {
        if (!slider) return;
        slider->mMinimum = static_cast<float>(low);
        slider->mMaximum = static_cast<float>(high);
    };
    setRange(mGlitterSlider, table->mGlitterMin, table->mGlitterMax);
    setRange(mHintSlider, table->mHintMin, table->mHintMax);
    setRange(mShuffleSlider, table->mShuffleMin, table->mShuffleMax);

    // Without an earlier choice the window opens on casual, with the custom controls holding the
    // table's custom preset. Otherwise they hold the profile's current settings, so switching to
    // custom starts from what the player has now, even if that came from a preset.
    if (mMode == kNoDifficultyChosen) {
        mMode = kCasual;
        // The table answers a missing fourth preset with a default one.
        FillCustom(table->GetPreset(kCustom));
    } else {
        FillCustom(mSettings);
    }
    ShowMode(mMode);
}

void TSelectDifficultyModeWindow::FillAid(TBaseSlider* slider, TSimpleTextImage* label, int32_t seconds,
                                          FilledValue& filled) {
    // Keeps the seconds along with the position the slider reports after being set. ReadAid
    // compares against that reported position, so it must be read back and not taken from
    // PositionOf.
    filled.value = seconds;
    if (slider) {
        slider->SetValue(PositionOf(*slider, seconds));
        filled.position = slider->GetPosition();
    }
    ShowRechargeLabel(label, seconds);
}

void TSelectDifficultyModeWindow::FillCustom(const TBaseMahjongSettings& preset) {
    FillAid(mHintSlider, mHintLabel, preset.mHintRecharge, mHintFilled);
    FillAid(mShuffleSlider, mShuffleLabel, preset.mShuffleRecharge, mShuffleFilled);
    // A recharge time of 0 means the aid is off, so the toggles follow from the times and have no
    // setting of their own.
    if (mHintToggle) mHintToggle->mChecked = preset.mHintRecharge > 0;
    if (mShuffleToggle) mShuffleToggle->mChecked = preset.mShuffleRecharge > 0;
    if (mFreeTilesToggle) mFreeTilesToggle->mChecked = preset.mShowFreeTiles;
    if (mUseTimerToggle) mUseTimerToggle->mChecked = preset.mUseTimer;
    if (mShowBonusTimeToggle) mShowBonusTimeToggle->mChecked = preset.mShowBonusTime;
}

int32_t TSelectDifficultyModeWindow::ReadAid(const TMyButton* toggle, const TBaseSlider* slider,
                                             const FilledValue& filled) const {
    if (!toggle || !toggle->mChecked) return 0;
    if (!slider) return filled.value;
    // An untouched slider gives back exactly what it was filled with; a moved one the
    // nearest whole second (a truncation would turn 29.9999 into 29).
    if (slider->GetPosition() == filled.position && filled.value > 0) return filled.value;
    return WholeSeconds(slider->GetValue());
}

// Writes straight into the given settings. A missing toggle for free tiles, timer or bonus time
// leaves its field as it was, while a missing hint or shuffle toggle writes 0.
void TSelectDifficultyModeWindow::ReadCustom(TBaseMahjongSettings& preset) const {
    preset.mHintRecharge = ReadAid(mHintToggle, mHintSlider, mHintFilled);
    preset.mShuffleRecharge = ReadAid(mShuffleToggle, mShuffleSlider, mShuffleFilled);
    if (mFreeTilesToggle) preset.mShowFreeTiles = mFreeTilesToggle->mChecked;
    if (mUseTimerToggle) preset.mUseTimer = mUseTimerToggle->mChecked;
    if (mShowBonusTimeToggle) preset.mShowBonusTime = mShowBonusTimeToggle->mChecked;
}

void TSelectDifficultyModeWindow::ShowMode(int mode) {
    // Makes the boxes exclusive: mode 1 checks the box with id 2 and unchecks the others,
    // whichever was clicked.
    for (TMyButton* box : mModeBoxes)
        if (box) box->mChecked = box->mId == mode + 1;
    for (TMyWindow* control : mCustomControls) SetVisible(control, mode == kCustom);
    for (TSimpleTextImage* text : mUsualTexts) SetVisible(text, mode != kCustom);
    SetVisible(mUsualCaption, mode != kCustom);
    // Only the three fixed modes have texts, and this check keeps the prefix table from being read
    // past its end. Normal mode gives the terms "dif_normal1", "dif_normal2" and so on.
    if (mode >= kCasual && mode <= kExpert) {
        for (size_t i = 0; i < mUsualTexts.size(); ++i)
            mUsualTexts[i]->SetTerm(FormatString("%s%d", kModeTextPrefixes[mode], static_cast<int>(i + 1)));
    }
}

// The slider is hidden but not reset, so an aid switched off at 30 seconds and on again shows 30.
void TSelectDifficultyModeWindow::OnAidToggled(TMyButton* toggle, TBaseSlider* slider, TSimpleTextImage* label) {
    const bool on = toggle && toggle->mChecked;
    SetVisible(slider, on);
    ShowRechargeLabel(label, on && slider ? WholeSeconds(slider->GetValue()) : 0);
}

void TSelectDifficultyModeWindow::OnButtonClick(int, TMyWindow*, int buttonId, TMyButton*) {
    if (mState != kShown) return;  // flying: the choice is already made
    switch (buttonId) {
        case 1:
        case 2:
        case 3:
        case 4:
            mMode = buttonId - 1;
            ShowMode(mMode);
            break;
        case kHintToggleId: OnAidToggled(mHintToggle, mHintSlider, mHintLabel); break;
        case kShuffleToggleId: OnAidToggled(mShuffleToggle, mShuffleSlider, mShuffleLabel); break;
        case kCancelId: Close(kCancelId); break;
        case kConfirmId: {
            // The controls and mMode are still read after this call, so Close must leave the
            // window alive until the handler returns.
            Close(kConfirmId);
            TUserInfo* profile = GetUserInfo();
            if (mMode == kCustom) {
                // ReadCustom changes the profile's settings in place, without going through
                // SetMahjongSettings, so the listener has to be told here.
                ReadCustom(profile->GetMahjongSettings());
                if (profile->mListener) profile->mListener->OnMahjongSettingsChanged();
            } else {
                profile->SetMahjongSettings(GetMahjongSettingsTable()->GetPreset(mMode));
            }
            // Mode and settings must both be in the profile before SaveProfile runs, or the saved
            // pair would not match.
            profile->mDifficultyMode = static_cast<uint8_t>(mMode);
            if (gAppState.mSettings) gAppState.mSettings->SaveProfile();
            break;
        }
        default: break;
    }
}

void TSelectDifficultyModeWindow::OnSliderChanging(int, float value, TBaseSlider* slider) {
    // A slider that is none of the three gives a null label, which ShowRechargeLabel ignores. The
    // value is rounded as in ReadAid, so the number shown for a moved slider is the one that gets
    // stored.
    TSimpleTextImage* label = slider == mGlitterSlider ? mGlitterLabel
                              : slider == mHintSlider  ? mHintLabel
                              : slider == mShuffleSlider ? mShuffleLabel
                                                         : nullptr;
    ShowRechargeLabel(label, WholeSeconds(value));
}

// Fills the hook through which other code creates this window without knowing its class; it has to
// run before the hook is first used.
void InstallDifficultyWindowMaker() {
    gMakeDifficultyWindow = [](TFlyWindowListener* listener) -> TMyWindow* {
        return new TSelectDifficultyModeWindow(listener);
    };
}
