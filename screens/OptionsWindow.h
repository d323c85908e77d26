// The options popup: check boxes for full screen and the custom cursor and four volume
// sliders (music 5, sounds 6, voices 9, extra 10). Changes take effect at once; the volumes
// live in the profile and reach its file at its next save, the display and cursor options
// in the settings. "menu" and "ok" close it.
#pragma once

#include "ui/FlyWindow.h"

class TBaseSlider;

constexpr int kOptionsWindowId = 24;

class TOptionsWindow : public TFlyWindow {
public:
    TOptionsWindow(const std::string& path, TFlyWindowListener* listener);
    ~TOptionsWindow() override;

    void CanClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button, bool& allow) override;
    void OnButtonClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) override;
    void OnSliderChanging(int id, float value, TBaseSlider* slider) override;
    bool Update(float dt) override;

    // Leaving full screen is refused on a desktop of 600 pixels height or less: the window
    // that the game would fall back to does not fit there.
    static bool MayLeaveFullscreen(int desktopHeight);

    TMyButton* mFullscreenBox = nullptr;
    TMyButton* mWidescreenBox = nullptr;
    TMyButton* mCursorBox = nullptr;
    TMyButton* mMenuButton = nullptr;
    TMyButton* mOkButton = nullptr;
    TMyButton* mDifficultyButton = nullptr;
    TBaseSlider* mMusicSlider = nullptr;
    TBaseSlider* mSoundSlider = nullptr;
    TBaseSlider* mVoiceSlider = nullptr;
    TBaseSlider* mExtraSlider = nullptr;
    bool mStartedMusic = false;
};
