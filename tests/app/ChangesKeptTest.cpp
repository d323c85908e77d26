// What a player changed in a run of the game stays changed: a walk through the screens on
// the shipped demo assets (main menu, map, the map's tip closed with OK, main menu, map, the
// main menu's help, a level with its help page, the level's end and back), with a change
// held in memory in every field of the profile. After each step the profile is what it was
// (the level itself changes only what playing a level changes), and after a normal exit and
// a new start of the game the profile read back is the one held at the exit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "ShippedGameFixture.h"
#include "TestSupport.h"
#include "app/GameApp.h"
#include "app/UserFolderNotices.h"
#include "board/BoardMahjong.h"
#include "board/BoardWindows.h"
#include "core/AppState.h"
#include "core/BufferBin.h"
#include "core/Settings.h"
#include "core/Termins.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"
#include "render/Display.h"
#include "screens/HelpWindow.h"
#include "screens/MainMenu.h"
#include "screens/MapWindow.h"
#include "screens/OptionsWindow.h"
#include "screens/ProfileWindows.h"
#include "screens/TipWindow.h"
#include "ui/Slider.h"
#include "ui/WindowManager.h"

using namespace testsupport;

namespace {

// The profile as its file holds it, and the one volume the file does not hold.
struct ProfileBytes {
    std::vector<uint8_t> bytes;
    float extraVolume = 0.0f;
    bool operator==(const ProfileBytes& o) const { return bytes == o.bytes && extraVolume == o.extraVolume; }
};

ProfileBytes Snapshot() {
    TUserInfo* profile = GetUserInfo();
    TBufferBin buffer;
    buffer.WriteInt(kProfileFileHeader);
    profile->WriteFields(buffer);
    profile->WriteExtra(buffer);
    return {buffer.Bytes(), profile->mExtraVolume};
}

// A help page of the profile's own record (pages from kFirstPageOfHelpRecord on).
constexpr int kRecordHelpPage = kFirstPageOfHelpRecord + 2;

class ChangesKeptTest : public ShippedGameTest {
protected:
    TipWindow* OpenTip() { return dynamic_cast<TipWindow*>(Manager()->FindWindow(kTipWindowId)); }

    // A normal exit, then the game started again on the same user folder.
    void Restart() {
        ExitAndStartAgain();
        ASSERT_TRUE(Reached<TMainMenu>());
        EXPECT_EQ(Manager()->FindWindow(kNamingWindowId), nullptr) << "the player was lost";
    }

    // Every change the player made in this run that no level changes, still held.
    void ExpectChangesHeld(const std::string& step) {
        SCOPED_TRACE(step);
        TUserInfo* profile = GetUserInfo();
        const UserProgress& progress = profile->GetCurrentProgress();
        EXPECT_FLOAT_EQ(profile->mMusicVolume, 0.8f);
        EXPECT_FLOAT_EQ(profile->mSoundVolume, 0.2f);
        EXPECT_FLOAT_EQ(profile->mVoiceVolume, 0.3f);
        EXPECT_FLOAT_EQ(profile->mExtraVolume, 0.9f);
        EXPECT_TRUE(profile->HasPair("garden.gate", "open"));
        EXPECT_EQ(profile->mPoints, 42);
        EXPECT_EQ(profile->mFlagByte, 1);
        EXPECT_TRUE(profile->mSpareFlag);
        EXPECT_EQ(profile->mDifficultyMode, 2);
        EXPECT_TRUE(progress.mHideNoMovesBox);
        EXPECT_FALSE(progress.mShowFreeTiles);
        EXPECT_FALSE(profile->GetMahjongSettings().mShowFreeTiles);
        EXPECT_TRUE(progress.mSpare);
        EXPECT_EQ(progress.mReserved, 77);
        for (int tip : {kTipGameTypeLabel, kTipHintButton, kTipClickToPlay}) EXPECT_TRUE(progress.mTipShown[tip]) << tip;
        EXPECT_TRUE(*GetUserInfo()->GetCurrentProgress().HelpPageShown(kRecordHelpPage));
    }
};

}  // namespace

TEST_F(ChangesKeptTest, EveryChangeHoldsThroughTheScreensAndAfterARestart) {
    // A player saved by an earlier run: five levels of the first stage done, a reward got,
    // the first tips seen.
    auto* settings = static_cast<TMySettings*>(gAppState.mSettings);
    settings->AddProfile("Anna");
    TUserInfo* profile = GetUserInfo();
    UserProgress& saved = profile->GetCurrentProgress();
    profile->mDifficultyMode = 1;
    saved.mStarted = true;
    saved.mLevel = 4;
    for (int i = 0; i < 5; ++i) profile->GetLevelResult(i)->mBestScore = 500;
    for (int tip : {kTipGameTypeLabel, kTipHintButton, kTipClickToPlay}) saved.mTipShown[tip] = true;
    ASSERT_FALSE(gRewardList.empty());
    gRewardList.back()->mGot = true;
    gRewardConnector.mRemovedColls = 123;
    ASSERT_TRUE(settings->SaveProfile());
    Restart();

    // Read as saved, the rewards' flags and the statistics too.
    profile = GetUserInfo();
    EXPECT_TRUE(gRewardList.back()->mGot) << "a reward's flag was read from the wrong bytes";
    EXPECT_EQ(gRewardConnector.mRemovedColls, 123);
    EXPECT_EQ(profile->GetLevelResult(4)->mBestScore, 500);

    // Changes held in memory only, one in every field a player's run can change (and in
    // those nothing changes, so that every byte of the file is watched).
    UserProgress& progress = profile->GetCurrentProgress();
    profile->mMusicVolume = 0.8f;
    profile->mSoundVolume = 0.2f;
    profile->mVoiceVolume = 0.3f;
    profile->mExtraVolume = 0.9f;
    profile->AddValue("garden.gate", "open");
    profile->AddCounter(42);
    profile->SetFlagByte();
    profile->mSpareFlag = true;
    profile->mDifficultyMode = 2;
    progress.mHideNoMovesBox = true;
    progress.mShowFreeTiles = false;
    profile->GetMahjongSettings().mShowFreeTiles = false;
    progress.mSpare = true;
    progress.mReserved = 77;
    *progress.HelpPageShown(kRecordHelpPage) = true;
    ExpectChangesHeld("made");

    // The map: its tip at the next-stage button, closed with OK.
    ClickChild(Screen<TMainMenu>(), "main_play");
    ASSERT_TRUE(Reached<TMapWindow>());
    ASSERT_TRUE(RunUntil([this] { return OpenTip() != nullptr; })) << "no tip on the map";
    Settle();
    ASSERT_EQ(OpenTip()->mTipId, kTipNextStage);
    ClickChild(OpenTip(), "ok");
    ASSERT_TRUE(RunUntil([this] { return OpenTip() == nullptr; }));
    EXPECT_TRUE(progress.mTipShown[kTipNextStage]);
    ProfileBytes held = Snapshot();

    // Main menu, map: nothing of it is lost, and the tip stays closed.
    ClickChild(Screen<TMapWindow>(), "menu");
    ASSERT_TRUE(Reached<TMainMenu>());
    EXPECT_TRUE(Snapshot() == held) << "the main menu dropped a change";
    ExpectChangesHeld("main menu");
    EXPECT_TRUE(progress.mTipShown[kTipNextStage]) << "the tip closed with OK is open again";
    ClickChild(Screen<TMainMenu>(), "main_play");
    ASSERT_TRUE(Reached<TMapWindow>());
    Run(1.0f);
    EXPECT_EQ(OpenTip(), nullptr) << "the closed tip came back";
    EXPECT_TRUE(Snapshot() == held) << "the map dropped a change";

    // The main menu's help, paged and closed.
    ClickChild(Screen<TMapWindow>(), "menu");
    ASSERT_TRUE(Reached<TMainMenu>());
    ClickChild(Screen<TMainMenu>(), "main_help");
    Settle();
    ASSERT_NE(TopPopup(), nullptr);
    ClickChild(TopPopup(), "help_next");
    Run(0.1f);
    ClickChild(TopPopup(), "help_close");
    Settle();
    EXPECT_TRUE(Snapshot() == held) << "the help dropped a change";
    ExpectChangesHeld("help");

    // A level from the map: its help page the first time its game type is played, then
    // its end by the developer key, and back to the main menu.
    ClickChild(Screen<TMainMenu>(), "main_play");
    ASSERT_TRUE(Reached<TMapWindow>());
    TMapWindow* map = Screen<TMapWindow>();
    ASSERT_FALSE(map->mLevelButtons.empty());
    const MapLevelButton& first = *map->mLevelButtons.front();
    ClickAt(first.mX + first.mW / 2, first.mY + first.mH / 2);
    TBoardMahjong* board = GetBoardMahjong();
    ASSERT_TRUE(RunUntil([&] { return board->GetState() == kBoardPlaying && AtRest(); })) << "no level opened";
    const int page = HelpPageForGameType(board->GetGameType());
    if (RunUntil([] { return Manager()->FindWindow(kHelpWindowId) != nullptr; })) {
        Settle();
        ClickChild(TopPopup(), "help_close");
        Settle();
    }
    ASSERT_NE(progress.HelpPageShown(page), nullptr);
    EXPECT_TRUE(*progress.HelpPageShown(page));
    ExpectChangesHeld("board");
    Key(SDLK_BACKQUOTE);  // the developer keys on, then Delete completes the level
    Key(SDLK_DELETE);
    ASSERT_TRUE(RunUntil([] { return Manager()->FindWindow(kLevelCompleteWindowId) != nullptr; }));
    Settle();
    Run(3.0f);
    ExpectChangesHeld("level end");
    ClickChild(Manager()->FindWindow(kLevelCompleteWindowId), "mainmenu");
    ASSERT_TRUE(Reached<TMainMenu>());
    ExpectChangesHeld("back from the level");
    EXPECT_TRUE(*progress.HelpPageShown(page));
    EXPECT_TRUE(progress.mTipShown[kTipNextStage]);

    // A last change after the level's save: the volumes in the options.
    ClickChild(Screen<TMainMenu>(), "main_options");
    Settle();
    auto* options = dynamic_cast<TOptionsWindow*>(Manager()->FindWindow(kOptionsWindowId));
    ASSERT_TRUE(options && options->mMusicSlider);
    options->OnSliderChanging(options->mMusicSlider->mId, 0.65f, options->mMusicSlider);
    ClickChild(options, "ok");
    Settle();
    EXPECT_FLOAT_EQ(profile->mMusicVolume, 0.65f);
    profile->mMusicVolume = 0.8f;  // as the other steps expect it
    held = Snapshot();
    ClickChild(Screen<TMainMenu>(), "main_play");
    ASSERT_TRUE(Reached<TMapWindow>());
    Run(1.0f);
    EXPECT_EQ(OpenTip(), nullptr);
    EXPECT_TRUE(Snapshot() == held) << "the map dropped a change";
    profile->mMusicVolume = 0.65f;
    held = Snapshot();

    // A normal exit and a new start: the profile read back is the one held at the exit (the
    // extra volume, which the file does not keep, apart).
    Restart();
    ProfileBytes after = Snapshot();
    after.extraVolume = held.extraVolume;
    size_t at = 0;
    while (at < after.bytes.size() && at < held.bytes.size() && after.bytes[at] == held.bytes[at]) ++at;
    EXPECT_TRUE(after == held) << "the profile read after the restart is not the one held at the exit (from byte "
                               << at << " on)";
    EXPECT_FLOAT_EQ(GetUserInfo()->mMusicVolume, 0.65f);
    EXPECT_TRUE(GetUserInfo()->GetCurrentProgress().mTipShown[kTipNextStage]);
    EXPECT_TRUE(gRewardList.back()->mGot);
    ClickChild(Screen<TMainMenu>(), "main_play");
    ASSERT_TRUE(Reached<TMapWindow>());
    Run(1.0f);
    EXPECT_EQ(OpenTip(), nullptr) << "the closed tip came back after the restart";
}
