// The options popup on the shipped description: the controls start from the settings and
// the profile, the volume sliders act at once, the music slider starts the menu music only
// when none plays, and leaving full screen on a small desktop is refused.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "screens/OptionsWindow.h"
#include "progress/UserInfo.h"
#include "ui/Button.h"
#include "ui/MessageBox.h"
#include "ui/Slider.h"

namespace {

// Full screen as a flag only: the test checks the rule, not the display.
struct FakeSettings : TSettings {
    bool fullscreen = false;
    // Counts the calls, so a test can tell a refused click from one that switched there and back.
    int toggles = 0;
    bool custom = true;
    bool IsFullscreen() const override { return fullscreen; }
    bool ToggleFullscreen() override {
        ++toggles;
        fullscreen = !fullscreen;
        return true;
    }
    bool IsWindowResetPending() const override { return false; }
    bool IsCustomCursor() const override { return custom; }
    void SetCustomCursor(bool c) override { custom = c; }
};

class OptionsWindowTest : public testsupport::MenuScreenTest {
protected:
    void SetUp() override {
        // The base comes first: it sets the canvas size and loads the sounds before the
        // descriptions are copied and the settings hooked up.
        MenuScreenTest::SetUp();
        Ship("ui/options.xml");
        Ship("ui/mbok.xml");
        gAppState.mSettings = &settings;
        TUserInfo* profile = GetUserInfo();
        // Three different volumes, so a slider tied to the wrong field of the profile shows up.
        profile->mMusicVolume = 0.25f;
        profile->mSoundVolume = 0.75f;
        profile->mVoiceVolume = 0.5f;
    }
    void TearDown() override {
        // The base destroys the window manager, and the windows it still holds, while mSettings is
        // valid. Only then is the pointer cleared, since the fake dies with the fixture and the
        // global does not.
        MenuScreenTest::TearDown();
        gAppState.mSettings = nullptr;
    }
    FakeSettings settings;
};

TEST_F(OptionsWindowTest, ControlsStartFromTheSettingsAndTheProfile) {
    settings.fullscreen = true;
    TOptionsWindow options("ui/options.xml", nullptr);
    ASSERT_TRUE(options.mFullscreenBox && options.mCursorBox && options.mOkButton);
    ASSERT_TRUE(options.mMusicSlider && options.mSoundSlider && options.mVoiceSlider);
    EXPECT_TRUE(options.mFullscreenBox->mChecked);
    EXPECT_EQ(options.mFullscreenBox->mId, 2);
    // The tolerance of 0.01 is far below the 0.25 between the volumes, so mixed-up sliders still
    // fail.
    EXPECT_NEAR(options.mMusicSlider->GetValue(), 0.25f, 0.01f);
    EXPECT_NEAR(options.mSoundSlider->GetValue(), 0.75f, 0.01f);
    EXPECT_NEAR(options.mVoiceSlider->GetValue(), 0.5f, 0.01f);
}

TEST_F(OptionsWindowTest, SlidersSetTheVolumesAtOnce) {
    TOptionsWindow options("ui/options.xml", nullptr);
    // The handler is called directly with a null slider, so the id alone picks the volume: 5 is
    // music, 6 sound, 9 voice.
    options.OnSliderChanging(6, 0.2f, nullptr);
    options.OnSliderChanging(9, 0.3f, nullptr);
    EXPECT_FLOAT_EQ(GetUserInfo()->mSoundVolume, 0.2f);
    EXPECT_FLOAT_EQ(GetSoundManager()->GetSoundVolume(), 0.2f);
    EXPECT_FLOAT_EQ(GetUserInfo()->mVoiceVolume, 0.3f);
    EXPECT_FLOAT_EQ(GetSoundManager()->GetVoiceVolume(), 0.3f);
    options.OnSliderChanging(77, 0.9f, nullptr);  // not a slider of the options
    EXPECT_FLOAT_EQ(GetUserInfo()->mSoundVolume, 0.2f);
}

TEST_F(OptionsWindowTest, TheMusicSliderStartsTheMenuMusicOnlyWhenNonePlays) {
    {
        TOptionsWindow options("ui/options.xml", nullptr);
        options.OnSliderChanging(5, 0.6f, nullptr);
        EXPECT_TRUE(options.mStartedMusic);
        EXPECT_TRUE(GetSoundManager()->IsMusicPlaying("mainmenu"));
        EXPECT_FLOAT_EQ(GetUserInfo()->mMusicVolume, 0.6f);
        EXPECT_FLOAT_EQ(GetSoundManager()->GetMusicVolume(), 0.6f);
        // Music is already playing by now, so this change must not start it again; the count of
        // one play below proves it.
        options.OnSliderChanging(5, 0.7f, nullptr);
    }  // closing the options stops the music they started (it fades out)
    // Fifty steps of 0.1 make five seconds, time for the fade to end.
    for (int i = 0; i < 50; ++i) GetSoundManager()->Update(0.1f);
    EXPECT_FALSE(GetSoundManager()->IsAnyMusicPlaying());
    EXPECT_EQ(sound.PlaysOf("music/mainmenu.ogg").size(), 1u);

    // This time the test starts the music, so the options neither start it nor stop it on closing.
    GetSoundManager()->PlayMusic("mainmenu");
    {
        TOptionsWindow options("ui/options.xml", nullptr);
        options.OnSliderChanging(5, 0.4f, nullptr);
        EXPECT_FALSE(options.mStartedMusic);
    }
    for (int i = 0; i < 50; ++i) GetSoundManager()->Update(0.1f);
    EXPECT_TRUE(GetSoundManager()->IsMusicPlaying("mainmenu"));
    // The count runs over the whole test: one play from the slider, one from the direct call. A
    // third would mean the slider restarted the music.
    EXPECT_EQ(sound.PlaysOf("music/mainmenu.ogg").size(), 2u);
}

TEST_F(OptionsWindowTest, LeavingFullScreenIsRefusedOnASmallDesktop) {
    struct Case {
        bool fullscreen;
        int desktopHeight;
        bool allowed;
    };
    // The limit includes 600: at 600 leaving is refused, at 601 allowed. The last case enters full
    // screen, which the small desktop does not prevent.
    const Case cases[] = {{true, 600, false}, {true, 480, false}, {true, 601, true}, {false, 600, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fullscreen << " " << c.desktopHeight);
        settings.fullscreen = c.fullscreen;
        mHeightBeforeStart = c.desktopHeight;
        auto* options = new TOptionsWindow("ui/options.xml", nullptr);
        GetWindowManager()->ShowPopup(options);
        // Starts true, so only a veto from CanClick can make it false.
        bool allow = true;
        options->CanClick(options->mId, options, 2, options->mFullscreenBox, allow);
        EXPECT_EQ(allow, c.allowed);
        TMyWindow* message = nullptr;
        // The options window is among the popups too, so the cast picks out the message box.
        for (TMyWindow* popup : GetWindowManager()->Popups())
            if (dynamic_cast<TMessageBoxOkWindow*>(popup)) message = popup;
        EXPECT_EQ(message != nullptr, !c.allowed);
        if (allow) {
            options->OnButtonClick(options->mId, options, 2, options->mFullscreenBox);
            EXPECT_EQ(settings.fullscreen, !c.fullscreen);
        }
        // The box always shows the settings' state.
        GetWindowManager()->Update(0.016f);
        EXPECT_EQ(options->mFullscreenBox->mChecked, settings.fullscreen);
        // A fresh manager for each case; a message box left from a refused one would be found by
        // the next search.
        DestroyWindowManager();
    }
    // Only {true, 601} and {false, 600} reach the toggle; the two refused cases leave the count
    // alone.
    EXPECT_EQ(settings.toggles, 2);
}

TEST_F(OptionsWindowTest, TheCursorBoxSwitchesTheCursorAndTheSetting) {
    TOptionsWindow options("ui/options.xml", nullptr);
    // The setting starts as true, so false comes first to make both passes real changes.
    for (bool ticked : {false, true}) {
        options.mCursorBox->mChecked = ticked;  // as the box's click leaves it
        options.OnButtonClick(options.mId, &options, options.mCursorBox->mId, options.mCursorBox);
        EXPECT_EQ(settings.custom, ticked);
        EXPECT_EQ(GetGameCursors()->IsCustom(), ticked);
    }
}

TEST_F(OptionsWindowTest, OkClosesAndTellsTheListener) {
    struct Recorder : TFlyWindowListener {
        std::vector<std::pair<int, int>> closed;
        void OnFlyWindowClosed(TMyWindow*, int id, int result) override { closed.push_back({id, result}); }
    } recorder;
    auto* options = new TOptionsWindow("ui/options.xml", &recorder);
    GetWindowManager()->ShowPopup(options);
    // About 1.6 seconds of updates let the popup settle before OK is clicked.
    for (int i = 0; i < 100; ++i) GetWindowManager()->Update(0.016f);
    options->OnButtonClick(options->mId, options, options->mOkButton->mId, options->mOkButton);
    // The listener may hear of the closing some updates later, so this waits for the first report,
    // for 100 updates at most.
    for (int i = 0; i < 100 && recorder.closed.empty(); ++i) GetWindowManager()->Update(0.016f);
    // Stops the test here if no report came, before the list is indexed; two reports would fail as
    // well.
    ASSERT_EQ(recorder.closed.size(), 1u);
    EXPECT_EQ(recorder.closed[0].first, kOptionsWindowId);
    EXPECT_EQ(recorder.closed[0].second, 1);
}

}  // namespace
