/*
 * Fills the controls from the settings, the cursor object and the profile when the window is
 * built, then carries changes straight back to them. CanClick can refuse the full screen box;
 * OnButtonClick closes the window or switches the display or cursor; OnSliderChanging writes a
 * volume to both the profile and the sound manager. Controls are found by name or id and may be
 * absent, so they are tested for null before use.
 */
#include "screens/OptionsWindow.h"

#include "core/AppState.h"
#include "core/Settings.h"
#include "core/sound/SoundManager.h"
#include "render/Display.h"
#include "graphics/GameCursors.h"
#include "progress/UserInfo.h"
#include "ui/Button.h"
#include "ui/MessageBox.h"
#include "ui/Slider.h"
#include "ui/WindowManager.h"

namespace {

constexpr int kFullscreenBoxId = 2;
constexpr int kMusicSliderId = 5;
constexpr int kSoundSliderId = 6;
constexpr int kVoiceSliderId = 9;
constexpr int kExtraSliderId = 10;

TMyButton* ButtonNamed(TMyWindow* window, const char* name) {
    return dynamic_cast<TMyButton*>(window->FindChildByName(name));
}

// Looks at direct children only. A child with the id that is not a slider is passed over and the
// search goes on.
TBaseSlider* SliderWithId(TMyWindow* window, int id) {
    for (TMyWindow* child : window->mChildren)
        if (child->mId == id)
            if (auto* slider = dynamic_cast<TBaseSlider*>(child)) return slider;
    return nullptr;
}

}  // namespace

TOptionsWindow::TOptionsWindow(const std::string& path, TFlyWindowListener* listener)
    : TFlyWindow(listener, true, path) {
    mId = kOptionsWindowId;
    mFullscreenBox = ButtonNamed(this, "fullscreen");
    mWidescreenBox = ButtonNamed(this, "widescreen");
    mCursorBox = ButtonNamed(this, "customcursor");
    mMenuButton = ButtonNamed(this, "menu");
    mOkButton = ButtonNamed(this, "ok");
    mDifficultyButton = ButtonNamed(this, "difficulty");
    mMusicSlider = SliderWithId(this, kMusicSliderId);
    mSoundSlider = SliderWithId(this, kSoundSliderId);
    mVoiceSlider = SliderWithId(this, kVoiceSliderId);
    mExtraSlider = SliderWithId(this, kExtraSliderId);

    const TSettings* settings = gAppState.mSettings;
    if (mFullscreenBox && settings) mFullscreenBox->mChecked = settings->IsFullscreen();
    if (mWidescreenBox && settings) mWidescreenBox->mChecked = !settings->IsWindowResetPending();
    if (mCursorBox) mCursorBox->mChecked = GetGameCursors()->IsCustom();
    const TUserInfo* profile = GetUserInfo();
    if (mSoundSlider) mSoundSlider->SetValue(profile->mSoundVolume);
    if (mMusicSlider) mMusicSlider->SetValue(profile->mMusicVolume);
    if (mVoiceSlider) mVoiceSlider->SetValue(profile->mVoiceVolume);
    if (mExtraSlider) mExtraSlider->SetValue(profile->mExtraVolume);
}

TOptionsWindow::~TOptionsWindow() {
    // Music that was already playing when the slider moved leaves the flag false and is not
    // stopped here.
    if (mStartedMusic) GetSoundManager()->StopAllMusic();
}

bool TOptionsWindow::MayLeaveFullscreen(int desktopHeight) { return desktopHeight > 600; }

void TOptionsWindow::CanClick(int, TMyWindow*, int buttonId, TMyButton*, bool& allow) {
    // Recorded before the check, so mResult holds the button id even when the click is refused.
    mResult = buttonId;
    allow = true;
    if (buttonId != kFullscreenBoxId) return;
    const TSettings* settings = gAppState.mSettings;
    if (settings && settings->IsFullscreen() && !MayLeaveFullscreen(mHeightBeforeStart)) {
        allow = false;
        GetWindowManager()->ShowPopup(new TMessageBoxOkWindow(nullptr, "", "wrongresolution", -1));
    }
}

void TOptionsWindow::OnButtonClick(int, TMyWindow*, int buttonId, TMyButton* button) {
    mResult = buttonId;
    // A description without "menu" or "ok" leaves that pointer null; testing button first keeps a
    // null button from matching it and closing the window.
    if (button && (button == mMenuButton || button == mOkButton)) {
        TFlyWindow::Close(buttonId);
        return;
    }
    if (button && button == mFullscreenBox) {
        if (gAppState.mSettings) gAppState.mSettings->ToggleFullscreen();
        ApplyWindowAttributes();
        return;
    }
    if (button && button == mCursorBox) {
        // The mark is taken as it stands; nothing here flips it. Without settings the cursor still
        // changes, but the choice is not stored.
        GetGameCursors()->SetCustom(mCursorBox->mChecked);
        if (gAppState.mSettings) gAppState.mSettings->SetCustomCursor(mCursorBox->mChecked);
    }
}

void TOptionsWindow::OnSliderChanging(int id, float value, TBaseSlider*) {
    TUserInfo* profile = GetUserInfo();
    TSoundManager* sound = GetSoundManager();
    switch (id) {
        case kMusicSliderId:
            // Let the player hear the music that the slider sets.
            if (!sound->IsAnyMusicPlaying()) {
                // Reached only while no music plays, so a drag does not restart a running track;
                // the flag tells the destructor to stop this one.
                mStartedMusic = true;
                sound->PlayMusic("mainmenu");
            }
            profile->mMusicVolume = value;
            sound->SetMusicVolume(value);
            break;
        case kSoundSliderId:
            profile->mSoundVolume = value;
            // The second argument selects the volume group: 0 for sounds, 1 for voices, 2 for
            // extra.
            sound->SetSoundVolume(value, 0);
            break;
        case kVoiceSliderId:
            profile->mVoiceVolume = value;
            sound->SetSoundVolume(value, 1);
            break;
        case kExtraSliderId:
            profile->mExtraVolume = value;
            sound->SetSoundVolume(value, 2);
            break;
        default: break;
    }
}

bool TOptionsWindow::Update(float dt) {
    const bool finished = TFlyWindow::Update(dt);
    // Read again on each update, so the box shows the setting itself, whatever mark a click left
    // on it.
    if (mFullscreenBox && gAppState.mSettings) mFullscreenBox->mChecked = gAppState.mSettings->IsFullscreen();
    return finished;
}
