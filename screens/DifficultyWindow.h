// The difficulty popup ("ui/selectdifficultymode.xml"): casual, normal and expert take the
// rule presets 0..2 as they are; custom shows switches and sliders for the hint and
// shuffle recharge times and the free-tile, timer and bonus-time switches. Nothing reaches
// the profile before the confirming button (-1); the opener hears -1 or -2 (cancelled).
#pragma once

#include <cstdint>
#include <vector>

#include "mahjong/MahjongSettings.h"
#include "ui/FlyWindow.h"

class TBaseSlider;
class TMyButton;
class TSimpleTextImage;

constexpr int kDifficultyWindowId = 11;

class TSelectDifficultyModeWindow : public TFlyWindow {
public:
    enum Mode : int32_t { kCasual = 0, kNormal = 1, kExpert = 2, kCustom = 3 };
    enum ButtonId : int { kHintToggleId = 101, kShuffleToggleId = 102, kConfirmId = -1, kCancelId = -2 };

    explicit TSelectDifficultyModeWindow(TFlyWindowListener* listener);

    void OnButtonClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) override;
    void OnSliderChanging(int id, float value, TBaseSlider* slider) override;

    // Ticks the mode's box and shows the custom controls or the mode's texts.
    void ShowMode(int mode);
    // The custom controls from a preset.
    void FillCustom(const TBaseMahjongSettings& preset);
    // The preset from the custom controls; the glitter time and the pair times stay.
    void ReadCustom(TBaseMahjongSettings& preset) const;

    int32_t mMode = kCasual;
    std::vector<TMyButton*> mModeBoxes;
    std::vector<TSimpleTextImage*> mUsualTexts;
    std::vector<TMyWindow*> mCustomControls;
    TMyButton* mFreeTilesToggle = nullptr;
    TMyButton* mUseTimerToggle = nullptr;
    TMyButton* mShowBonusTimeToggle = nullptr;
    TMyWindow* mUsualCaption = nullptr;
    TMyButton* mGlitterToggle = nullptr;
    TSimpleTextImage* mGlitterLabel = nullptr;
    TBaseSlider* mGlitterSlider = nullptr;
    TMyButton* mHintToggle = nullptr;
    TSimpleTextImage* mHintLabel = nullptr;
    TBaseSlider* mHintSlider = nullptr;
    TMyButton* mShuffleToggle = nullptr;
    TSimpleTextImage* mShuffleLabel = nullptr;
    TBaseSlider* mShuffleSlider = nullptr;
    TBaseMahjongSettings mSettings;

private:
    // What one aid's slider was filled with: an untouched slider gives that value back.
    struct FilledValue {
        int32_t value = 0;
        float position = 0.0f;
    };
    void FillAid(TBaseSlider* slider, TSimpleTextImage* label, int32_t seconds, FilledValue& filled);
    int32_t ReadAid(const TMyButton* toggle, const TBaseSlider* slider, const FilledValue& filled) const;
    void OnAidToggled(TMyButton* toggle, TBaseSlider* slider, TSimpleTextImage* label);

    FilledValue mHintFilled;
    FilledValue mShuffleFilled;
};

// The recharge seconds an aid label shows: the number, or the term "off_txt" for 0.
void ShowRechargeLabel(TSimpleTextImage* label, int32_t seconds);

// Lets the game menu open this window (its maker hook).
void InstallDifficultyWindowMaker();
