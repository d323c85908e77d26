// Every screen and popup a player meets, drawn on the shipped demo assets once full screen
// and once in window mode (the 4:3 crop, canvas offset -168): the window-mode canvas must be
// the full-screen canvas's columns 168 to 1191, pixel for pixel, before the window's scale,
// and every text on it must read whole where it stands (TextFit.h: in its window and the
// crop, clear of the buttons and of the other texts).
// A widget that draws past the offset, or leaves it out, shows up here whatever screen it
// is on. The game is started as the application starts it, on a software canvas, and led
// from the first start's questions through the map and a board to its popups.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ShippedGameFixture.h"
#include "ShippedScreens.h"
#include "TestSupport.h"
#include "TextFit.h"
#include "app/UserFolderNotices.h"
#include "board/BoardMahjong.h"
#include "board/BoardWindows.h"
#include "core/BufferBin.h"
#include "core/SaveFailures.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"
#include "screens/DifficultyWindow.h"
#include "screens/LevelNameWindow.h"
#include "screens/MainMenu.h"
#include "screens/MapWindow.h"
#include "screens/PauseWindow.h"
#include "screens/ProfileWindows.h"
#include "screens/RoomWindow.h"
#include "screens/TipWindow.h"
#include "ui/EditBox.h"
#include "ui/FlyWindow.h"
#include "ui/ClassicWindow.h"
#include "ui/WindowManager.h"

using namespace testsupport;

namespace {

constexpr int kCropLeft = 168;
constexpr int kCropWidth = 1024;

class WindowModeCropTest : public ShippedGameTest {
protected:
    // The screen as it stands, drawn both ways and compared; both pictures are kept in the
    // build folder's "screenshots/crop/" when they differ.
    void ExpectCropMatches(const std::string& screen) {
        NoteShownDescriptions();
        ExpectTextsFit(screen);
        const CanvasImage full = DrawAt(0);
        const CanvasImage window = DrawAt(-kCropLeft);
        int wrong = 0, left = kCropWidth, top = full.Height(), right = -1, bottom = -1;
        for (int y = 0; y < full.Height(); ++y)
            for (int x = 0; x < kCropWidth; ++x) {
                if (window.At(x, y) == full.At(x + kCropLeft, y)) continue;
                ++wrong;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        EXPECT_EQ(wrong, 0) << screen << ": " << wrong << " pixels differ, window columns " << left << "-" << right
                            << ", rows " << top << "-" << bottom << " (pictures in " << Shots() << ")";
        EXPECT_GT(full.CountDifferent(Rgba{0, 0, 0, 255}), 10000) << screen << ": hardly anything drawn";
        if (wrong) {
            MakeDirs(Shots());
            full.SavePng(Shots() + "/" + screen + "-full.png");
            window.SavePng(Shots() + "/" + screen + "-window.png");
        }
    }
    static std::string Shots() { return BuildDir() + "/screenshots/crop"; }

    // Every text of every screen and popup up now reads whole where it stands (TextFit.h).
    void ExpectTextsFit(const std::string& screen) {
        std::vector<TMyWindow*> windows(Manager()->Stack().begin(), Manager()->Stack().end());
        windows.insert(windows.end(), Manager()->Popups().begin(), Manager()->Popups().end());
        for (TMyWindow* window : windows) {
            if (!window->mVisible) continue;
            const std::string fault = FirstTextFault(window);
            EXPECT_TRUE(fault.empty()) << screen << ", window " << window->mId << ": " << fault;
        }
    }

    // The description files of the screens and popups up now. The board's heads-up display
    // is made of objects of the global description, "ui/interface.xml".
    void NoteShownDescriptions() {
        std::vector<const TMyWindow*> windows(Manager()->Stack().begin(), Manager()->Stack().end());
        windows.insert(windows.end(), Manager()->Popups().begin(), Manager()->Popups().end());
        for (size_t i = 0; i < windows.size(); ++i) {
            if (auto* described = dynamic_cast<const TClassicWindow*>(windows[i]))
                if (!described->GetDescriptionPath().empty()) mShown.insert(described->GetDescriptionPath());
            windows.insert(windows.end(), windows[i]->mChildren.begin(), windows[i]->mChildren.end());
        }
        if (Manager()->FindWindow(kBoardHostWindowId)) mShown.insert("ui/interface.xml");
    }
    std::set<std::string> mShown;
};

}  // namespace

TEST_F(WindowModeCropTest, EveryScreenAndPopupShowsTheMiddleColumnsInWindowMode) {
    // The first start: the main menu asks for a name.
    ASSERT_TRUE(RunUntil([] { return Manager()->FindWindow(kNamingWindowId) != nullptr; }));
    Settle();
    ExpectCropMatches("name-entry");
    auto* naming = dynamic_cast<TUserNameWindow*>(Manager()->FindWindow(kNamingWindowId));
    ASSERT_NE(naming, nullptr);
    // A name at its longest, the line under the field saying so.
    naming->mEdit->SetText(u"WWWWWWWWWW", true);
    Run(0.1f);
    ASSERT_TRUE(naming->mNote && naming->mNote->mVisible);
    ExpectCropMatches("name-entry-longest");
    naming->mEdit->SetText(u"Anna", true);
    Run(0.1f);
    ExpectCropMatches("name-entry-typed");
    ClickChild(naming, "ok");

    // Then the difficulty; a player who has played no level yet is not told when it applies.
    ASSERT_TRUE(RunUntil([] { return Manager()->FindWindow(kDifficultyWindowId) != nullptr; }));
    Settle();
    ExpectCropMatches("difficulty");
    TMyWindow* difficulty = Manager()->FindWindow(kDifficultyWindowId);
    for (TMyWindow* child : difficulty->mChildren)
        if (child->mId == TSelectDifficultyModeWindow::kConfirmId && child->mVisible) {
            Click(child);
            break;
        }

    // The map, with its first tip, a reward's tip and a reward on its way to its place.
    ASSERT_TRUE(RunUntil([] { return Manager()->FindWindow(kTipWindowId) != nullptr; }));
    Settle();
    ExpectCropMatches("map-tip");
    ClickChild(Manager()->FindWindow(kTipWindowId), "ok");
    Run(0.2f);
    ExpectCropMatches("map");
    auto* map = dynamic_cast<TMapWindow*>(Manager()->Stack().back());
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(gRewardList.empty());
    const TReward& first = *gRewardList.front();
    MoveTo(first.mX + 10, first.mY + 10);
    Run(0.5f);
    ASSERT_NE(Manager()->FindWindow(kMapRewardTipId), nullptr);
    ExpectCropMatches("map-reward-tip");
    MoveTo(700, 20);
    Run(0.5f);
    ClickChild(map, "nextcity");  // the first stage is not finished: the locked-cities tip
    Settle();
    ExpectCropMatches("map-locked-tip");
    ClickChild(Manager()->FindWindow(kTipWindowId), "ok");
    Run(0.2f);
    // Five levels of the first stage done: the tip at the next-stage button.
    for (int i = 0; i < 5; ++i) GetUserInfo()->GetLevelResult(i)->mBestScore = 500;
    ASSERT_TRUE(GoToMapScreen());
    ASSERT_TRUE(RunUntil([] { return Manager()->FindWindow(kTipWindowId) != nullptr; }));
    Settle();
    ExpectCropMatches("map-next-stage-tip");
    ClickChild(Manager()->FindWindow(kTipWindowId), "ok");
    Run(0.2f);
    // Every reward got, the first one just now: it flies to its place, the others are there.
    for (TReward* reward : gRewardList) reward->mGot = true;
    gRewardList.front()->mNew = true;
    ASSERT_TRUE(GoToMapScreen());
    ASSERT_TRUE(RunUntil([] { return AtRest(); }));
    Run(0.4f);
    ExpectCropMatches("map-reward-flying");
    Run(1.0f);
    ExpectCropMatches("map-rewards");

    // A level: its name, then the board with its heads-up display.
    UserProgress& progress = GetUserInfo()->GetCurrentProgress();
    progress.mStage = 0;
    progress.mLevel = 0;
    OpenBoardScreen();
    ASSERT_TRUE(RunUntil([] { return Manager()->FindWindow(kLevelNameWindowId) != nullptr; }));
    Run(0.6f);
    ExpectCropMatches("level-name");
    TBoardMahjong* board = GetBoardMahjong();
    ASSERT_TRUE(RunUntil([&] {
        return board->GetState() == kBoardPlaying && !Manager()->FindWindow(kLevelNameWindowId) && AtRest();
    }));
    ExpectCropMatches("board");
    // The first level of a game type explains it on a page of the help.
    ASSERT_TRUE(RunUntil([] { return Manager()->FindWindow(kHelpWindowId) != nullptr; }));
    Settle();
    ExpectCropMatches("board-game-type-help");
    ClickChild(TopPopup(), "help_close");
    Settle();
    TMyWindow* host = Manager()->FindWindow(kBoardHostWindowId);
    ASSERT_NE(host, nullptr);
    int x = 0, y = 0;
    Centre(host->FindChildByName("hintbtn"), x, y);
    MoveTo(x, y);
    Run(0.1f);
    ExpectCropMatches("board-hint-caption");
    ClickAt(x, y);
    Run(0.4f);
    ExpectCropMatches("board-hint-marks");

    // The game menu and what it opens.
    ClickChild(host, "menubtn");
    Settle();
    ExpectCropMatches("game-menu");
    ClickChild(TopPopup(), "gamemenu_options");
    Settle();
    ExpectCropMatches("options");
    ClickChild(TopPopup(), "ok");
    Settle();
    ClickChild(TopPopup(), "gamemenu_help");
    Settle();
    ExpectCropMatches("help");
    ClickChild(TopPopup(), "help_next");
    Run(0.1f);
    ExpectCropMatches("help-logical-pairs");
    ClickChild(TopPopup(), "help_close");
    Settle();
    ClickChild(TopPopup(), "gamemenu_quit");
    Settle();
    ExpectCropMatches("quit-question");
    ClickChild(TopPopup(), "no");
    Settle();
    ClickChild(TopPopup(), "gamemenu_continue");
    Settle();

    // The no-moves notice and the level's end, by the developer keys.
    Key(SDLK_BACKQUOTE);
    Key(SDLK_F6);
    Settle();
    ExpectCropMatches("no-moves");
    ClickChild(TopPopup(), "ok");
    Settle();
    Key(SDLK_DELETE);
    ASSERT_TRUE(RunUntil([] { return Manager()->FindWindow(kLevelCompleteWindowId) != nullptr; }));
    Settle();
    Run(3.0f);
    ExpectCropMatches("level-complete");

    // The pause cover and the notice that progress cannot be kept.
    Manager()->ShowPopup(new TPauseWindow());
    Settle();
    ExpectCropMatches("pause");
    delete Manager()->CloseWindow(kPauseWindowId);
    InstallSaveFailureNotice();
    ResetSaveFailures();
    TBufferBin buffer;
    buffer.WriteInt(1);
    EXPECT_FALSE(buffer.SaveToFile("user:missing/folder/user1", true, 0));
    ASSERT_TRUE(RunUntil([] { return Manager()->FindWindow(kSaveFailureNoticeId) != nullptr; }));
    Settle();
    ExpectCropMatches("progress-not-kept");

    // The main menu's own popups.
    RemovePopups();
    ASSERT_TRUE(GoToMainMenuScreen());
    Settle();
    ExpectCropMatches("main-menu");
    auto* menu = dynamic_cast<TMainMenu*>(Manager()->FindWindow(kMainMenuId));
    ASSERT_NE(menu, nullptr);
    const std::pair<const char*, const char*> popups[] = {
        {"main_profiles", "players"}, {"main_options", "main-options"}, {"main_help", "main-help"}, {"main_exit", "exit"}};
    for (const auto& [button, screen] : popups) {
        ClickChild(menu, button);
        Settle();
        ExpectCropMatches(screen);
        // The players' window: the question before a player is deleted.
        if (std::string(screen) == "players") {
            ClickChild(TopPopup(), "delete");
            Settle();
            ExpectCropMatches("delete-player");
            ClickChild(TopPopup(), "cancel");
            Settle();
        }
        RemovePopups();
        Settle();
    }
    ClickChild(menu, "main_moregames");
    Settle();
    ExpectCropMatches("more-games");

    // Every screen description shipped was on one of the pictures above.
    for (const std::string& file : ShippedScreenFiles())
        EXPECT_EQ(mShown.count(file), 1u) << file << " was not shown: lead the game to it above";
}
