/*
 * Opens the difficulty window as a popup, clicks its named children and checks what reaches the
 * player's profile. The fixture adds one player and hooks a counting listener onto the profile,
 * while a second listener records the id and result the window reports on closing. A test prepares
 * the profile first and then calls Open, because the starting mode and slider values come from the
 * profile. Press and Confirm follow, and Confirm waits until the popup is gone. Results are read
 * from the live profile and, through Saved, from the profile file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WayInFixture.h"
#include "mahjong/MahjongSettings.h"
#include "screens/DifficultyWindow.h"
#include "progress/UserInfo.h"
#include "ui/Button.h"
#include "ui/SimpleTextImage.h"
#include "ui/Slider.h"
#include "ui/WindowManager.h"

using namespace testsupport;

namespace {

// Counts notifications, so a test can tell a confirm (one each) from a cancel (none).
class CountingListener : public TBaseUserInfoListener {
public:
    void OnMahjongSettingsChanged() override { ++changes; }
    int changes = 0;
};

// Holds the last close only, so a test that closes two windows must check the first result before
// the second close overwrites it.
class ResultListener : public TFlyWindowListener {
public:
    void OnFlyWindowClosed(TMyWindow*, int id, int result) override {
        lastId = id;
        lastResult = result;
    }
    int lastId = 0, lastResult = 0;
};

class DifficultyWindowTest : public WayInFixture {
protected:
    // The player is added before the listener is attached, since the listener belongs on that
    // player's profile.
    void SetUp() override {
        WayInFixture::SetUp();
        AddPlayers({"Anna"});
        GetUserInfo()->mListener = &listener;
    }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. A window that
    // never gets shown is therefore still returned, with the failure recorded.
    TSelectDifficultyModeWindow* Open() {
        auto* window = new TSelectDifficultyModeWindow(&closed);
        GetWindowManager()->ShowPopup(window);
        EXPECT_TRUE(WaitShown(window));
        return window;
    }
    // The lookup result goes on unchecked, so the name must be that of an existing child.
    void Press(TSelectDifficultyModeWindow* window, const char* child) { ClickWindow(window->FindChildByName(child)); }
    // Confirms and lets the window fly out.
    void Confirm(TSelectDifficultyModeWindow* window, const char* button = "ok") {
        // Also serves for "cancel". Once the wait below succeeds the popup is gone, so callers
        // must not use the window pointer again. A failed ASSERT here leaves only this helper, not
        // the calling test.
        Press(window, button);
        ASSERT_TRUE(RunUntil([&] { return !FindPopup(kDifficultyWindowId); }));
    }
    // The profile as the settings object saved it.
    std::unique_ptr<TUserInfo> Saved() {
        // Loads a fresh object from the first profile's file, so a value changed only in memory
        // does not pass.
        auto saved = std::make_unique<TUserInfo>();
        saved->Load(ProfileFileName(Settings().Profiles()[0].mId));
        return saved;
    }
    CountingListener listener;
    ResultListener closed;
};

TEST_F(DifficultyWindowTest, NewPlayerSeesCasualWithCustomControlsFilledFromTheFourthPreset) {
    const MahjongSettingsTable* table = GetMahjongSettingsTable();
    // Presets count from 0, so index 3 is the fourth, the same number as the custom mode.
    const TBaseMahjongSettings& custom = table->GetPreset(3);
    ASSERT_EQ(GetUserInfo()->mDifficultyMode, kNoDifficultyChosen);
    TSelectDifficultyModeWindow* window = Open();
    EXPECT_EQ(window->mMode, 0);
    ASSERT_EQ(window->mModeBoxes.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(window->mModeBoxes[i]->mChecked, i == 0);
    ASSERT_GE(window->mUsualTexts.size(), 3u);
    // Term keys count from 1: text 0 must carry "dif_casual1".
    for (size_t i = 0; i < window->mUsualTexts.size(); ++i) {
        EXPECT_TRUE(window->mUsualTexts[i]->mVisible);
        EXPECT_EQ(window->mUsualTexts[i]->mTermKey, "dif_casual" + std::to_string(i + 1));
    }
    ASSERT_EQ(window->mCustomControls.size(), 9u);
    for (TMyWindow* control : window->mCustomControls) EXPECT_FALSE(control->mVisible) << control->mName;
    // The position is the value's share of the range: 30 in 10..120 gives 20 / 110, about 0.18.
    EXPECT_FLOAT_EQ(window->mHintSlider->GetPosition(),
                    float(custom.mHintRecharge - table->mHintMin) / float(table->mHintMax - table->mHintMin));
    EXPECT_EQ(window->mHintLabel->mText, std::u16string(u"30"));

    // Choosing custom swaps the two groups: the nine controls appear and the descriptive texts go.
    Press(window, "customcb");
    EXPECT_EQ(window->mMode, 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(window->mModeBoxes[i]->mChecked, i == 3);
    for (TMyWindow* control : window->mCustomControls) EXPECT_TRUE(control->mVisible) << control->mName;
    for (TSimpleTextImage* text : window->mUsualTexts) EXPECT_FALSE(text->mVisible);
}

// Confirming custom without touching a slider stores the value it was filled with, also
// where the float position does not give the value back exactly (1..60: 32 comes back as
// 31.99999 and a truncation would store 31).
TEST_F(DifficultyWindowTest, UntouchedSlidersStoreTheirValuesAgain) {
    // Besides the rounding cases, 120 in 10..120 tests the upper end, where the position is
    // exactly 1.
    struct Case {
        int low, high, hint;
    } cases[] = {{10, 120, 30}, {10, 120, 120}, {1, 60, 32}, {1, 70, 16}, {1, 75, 4}};
    MahjongSettingsTable* table = GetMahjongSettingsTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hint << " in " << c.low << ".." << c.high);
        // The limits go straight into the shared table and must be set before Open, which fills
        // the slider from them.
        table->mHintMin = c.low;
        table->mHintMax = c.high;
        GetUserInfo()->mDifficultyMode = 3;
        GetUserInfo()->GetMahjongSettings().mHintRecharge = c.hint;
        // Shuffle's limits stay as they were, so 77 must survive each round whatever happens to
        // the hint range.
        GetUserInfo()->GetMahjongSettings().mShuffleRecharge = 77;
        TSelectDifficultyModeWindow* window = Open();
        ASSERT_EQ(window->mMode, 3);
        Confirm(window);
        EXPECT_EQ(GetUserInfo()->GetMahjongSettings().mHintRecharge, c.hint);
        EXPECT_EQ(GetUserInfo()->GetMahjongSettings().mShuffleRecharge, 77);
        EXPECT_EQ(Saved()->GetMahjongSettings().mHintRecharge, c.hint);
    }
    // One notification per confirm, five in all, although no confirm changed a value.
    EXPECT_EQ(listener.changes, 5);
}

TEST_F(DifficultyWindowTest, MovedSliderStoresTheNearestSecondAndAnAidSwitchedOffStoresZero) {
    GetUserInfo()->mDifficultyMode = 3;
    TSelectDifficultyModeWindow* window = Open();
    // 10..120: 0.2 gives 32 (31.999... truncated would give 31).
    window->mHintSlider->SetValue(0.2f);
    // The handler is called by hand with the slider's new value, as a drag would do, so that the
    // label follows: 10 + 0.2 * 110 = 32.
    window->OnSliderChanging(window->mHintSlider->mId, window->mHintSlider->GetValue(), window->mHintSlider);
    EXPECT_EQ(window->mHintLabel->mText, std::u16string(u"32"));

    // The aid must start switched on, or the press below would turn it on instead of off.
    ASSERT_TRUE(window->mShuffleToggle->mChecked);
    Press(window, "shufflebtn");
    EXPECT_FALSE(window->mShuffleToggle->mChecked);
    EXPECT_FALSE(window->mShuffleSlider->mVisible);
    EXPECT_EQ(window->mShuffleLabel->mTermKey, "off_txt");
    Press(window, "usetimerbtn");
    Confirm(window);
    const TBaseMahjongSettings& stored = GetUserInfo()->GetMahjongSettings();
    EXPECT_EQ(stored.mHintRecharge, 32);
    // Zero is how a switched-off aid is stored; the slider's own value is not kept.
    EXPECT_EQ(stored.mShuffleRecharge, 0);
    EXPECT_TRUE(stored.mUseTimer);
    EXPECT_EQ(GetUserInfo()->mDifficultyMode, 3);
}

TEST_F(DifficultyWindowTest, AnAidSwitchedOnShowsItsSliderValue) {
    GetUserInfo()->mDifficultyMode = 3;
    // A recharge of 0 opens the window with this aid switched off.
    GetUserInfo()->GetMahjongSettings().mHintRecharge = 0;
    TSelectDifficultyModeWindow* window = Open();
    EXPECT_FALSE(window->mHintToggle->mChecked);
    EXPECT_TRUE(window->mHintSlider->mVisible);  // custom shows every control
    EXPECT_EQ(window->mHintLabel->mTermKey, "off_txt");
    Press(window, "hintbtn");
    EXPECT_TRUE(window->mHintToggle->mChecked);
    // The stored 0 lies below the range 10..120, so the slider rests at its low end and switching
    // on yields 10, not 0.
    EXPECT_EQ(window->mHintLabel->mText, std::u16string(u"10"));
    Confirm(window);
    EXPECT_EQ(GetUserInfo()->GetMahjongSettings().mHintRecharge, 10);
}

// The custom rows show a recharge as a bare number of seconds: each row's caption names the
// unit, so that "30" beside the slider reads as seconds.
TEST_F(DifficultyWindowTest, TheRechargeRowsNameTheirUnit) {
    GetUserInfo()->mDifficultyMode = 3;
    TSelectDifficultyModeWindow* window = Open();
    for (const auto& [toggle, label] : {std::make_pair(window->mHintToggle, window->mHintLabel),
                                         std::make_pair(window->mShuffleToggle, window->mShuffleLabel)}) {
        ASSERT_TRUE(toggle && toggle->GetCaption() && label);
        SCOPED_TRACE(toggle->mName);
        // A switched-off aid shows a word instead of a number, so the digit check below needs the
        // toggle on.
        ASSERT_TRUE(toggle->mChecked);
        const std::u16string value = label->mText;
        ASSERT_FALSE(value.empty());
        EXPECT_EQ(value.find_first_not_of(u"0123456789"), std::u16string::npos) << "the value is not a bare number";
        std::u16string caption = toggle->GetCaption()->mText;
        // Lowers A to Z only, in the local copy, so the search for "seconds" ignores the caption's
        // capitals.
        for (char16_t& c : caption) c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
        EXPECT_NE(caption.find(u"seconds"), std::u16string::npos)
            << "the caption does not say that the value is in seconds";
    }
}

TEST_F(DifficultyWindowTest, CancelKeepsTheProfileAndConfirmingAPresetCopiesItWhole) {
    TUserInfo* profile = GetUserInfo();
    profile->mDifficultyMode = 3;
    profile->GetMahjongSettings().mHintRecharge = 55;
    TSelectDifficultyModeWindow* window = Open();
    // Two changes, an aid and the mode, give cancel something to discard.
    Press(window, "hintbtn");
    Press(window, "expertcb");
    Confirm(window, "cancel");
    EXPECT_EQ(closed.lastId, kDifficultyWindowId);
    EXPECT_EQ(closed.lastResult, TSelectDifficultyModeWindow::kCancelId);
    EXPECT_EQ(profile->mDifficultyMode, 3);
    EXPECT_EQ(profile->GetMahjongSettings().mHintRecharge, 55);
    EXPECT_EQ(listener.changes, 0);

    // The first window has gone, so the second round needs a new one.
    window = Open();
    Press(window, "normalcb");
    for (size_t i = 0; i < window->mUsualTexts.size(); ++i)
        EXPECT_EQ(window->mUsualTexts[i]->mTermKey, "dif_normal" + std::to_string(i + 1));
    Confirm(window);
    EXPECT_EQ(closed.lastResult, TSelectDifficultyModeWindow::kConfirmId);
    const TBaseMahjongSettings& normal = GetMahjongSettingsTable()->GetPreset(1);
    EXPECT_EQ(profile->mDifficultyMode, 1);
    EXPECT_EQ(profile->GetMahjongSettings().mHintRecharge, normal.mHintRecharge);
    EXPECT_EQ(profile->GetMahjongSettings().mShuffleRecharge, normal.mShuffleRecharge);
    // Pair times are kept per game type, so each code is compared to prove that the preset was
    // copied whole.
    for (int type : GameTypeCodes())
        EXPECT_EQ(profile->GetMahjongSettings().GetPairTime(type), normal.GetPairTime(type)) << type;
    // The cancelled round added nothing, so the count is that of the one confirm.
    EXPECT_EQ(listener.changes, 1);
    EXPECT_EQ(Saved()->mDifficultyMode, 1);
}

// Without "settings.xml" the slider ranges are empty: the window must still open and keep
// the player's values rather than divide by an empty range.
TEST_F(DifficultyWindowTest, EmptyRangesKeepTheValues) {
    DestroyMahjongSettingsTable();
    // Fetched again after the destruction: the new table has a hint maximum of 0, which makes the
    // range empty.
    ASSERT_EQ(GetMahjongSettingsTable()->mHintMax, 0);
    GetUserInfo()->mDifficultyMode = 3;
    GetUserInfo()->GetMahjongSettings().mHintRecharge = 40;
    TSelectDifficultyModeWindow* window = Open();
    // Position 0 says nothing about the 40 in the profile, so the confirm below must not compute
    // the stored value from the slider.
    EXPECT_EQ(window->mHintSlider->GetPosition(), 0.0f);
    Confirm(window);
    EXPECT_EQ(GetUserInfo()->GetMahjongSettings().mHintRecharge, 40);

    // A new player with no presets at all gets the default preset's values to start from.
    GetUserInfo()->mDifficultyMode = kNoDifficultyChosen;
    window = Open();
    EXPECT_EQ(window->mMode, 0);
    EXPECT_EQ(window->mHintLabel->mText, std::u16string(u"30"));
}

}  // namespace
