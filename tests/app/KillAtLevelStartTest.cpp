// The profile saved when a level's tiles have appeared, as a start after a kill at that moment
// finds it: the game on the shipped demo assets plays a new player's first level up to the
// moment its layout has appeared, the user folder is taken as it lies then (no exit writes
// anything after it), and the game is started again on those files.
#include <gtest/gtest.h>

#include <dirent.h>

#include <map>
#include <string>

#include "ShippedGameFixture.h"
#include "TestSupport.h"
#include "app/GameApp.h"
#include "app/UserFolderNotices.h"
#include "board/BoardMahjong.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "mahjong/StageCatalog.h"
#include "progress/UserInfo.h"
#include "screens/DifficultyWindow.h"
#include "screens/MainMenu.h"
#include "screens/MapWindow.h"
#include "screens/ProfileWindows.h"
#include "screens/RoomWindow.h"

using namespace testsupport;

namespace {

// The user folder's files by name, the log and the lock left out.
std::map<std::string, std::string> FolderFiles() {
    std::map<std::string, std::string> files;
    if (DIR* dir = opendir(UserFolder().c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == ".." || name == "log.txt" || name == "lock") continue;
            files[name] = ReadFile(UserFolder() + "/" + name);
        }
        closedir(dir);
    }
    return files;
}

class KillAtLevelStartTest : public ShippedGameTest {
protected:
    // The folder as it lies now is what a kill leaves: the run ends without a word written
    // after this moment (its exit's saves are taken back), and the game starts on it again.
    void KillAndStartAgain() {
        const std::map<std::string, std::string> left = FolderFiles();
        ExitAndStartAgainOn(left);
    }
    static void ExitAndStartAgainOn(const std::map<std::string, std::string>& files) {
        RemoveSaveFailureNotice();
        DestroyApplication();
        EmptyUserFolder();
        for (const auto& [name, bytes] : files) ASSERT_TRUE(WriteFile(UserFolder() + "/" + name, bytes)) << name;
        ResetProfile();
        gStageCatalog.Clear();
        UseGameIdentity();
        StartGame();
    }
};

}  // namespace

// A new player chooses a difficulty (which is saved) and starts the first level; the game is
// killed the moment its tiles have appeared. The next start finds the game started, the level
// in progress and the game type's help page, opened then, seen: Play goes to the map.
TEST_F(KillAtLevelStartTest, FindsTheLevelStarted) {
    ASSERT_TRUE(Reached<TMainMenu>());
    ASSERT_TRUE(static_cast<TMySettings*>(gAppState.mSettings)->AddProfile("Anna"));
    TUserInfo* user = GetUserInfo();
    user->mDifficultyMode = 1;
    ASSERT_TRUE(gAppState.mSettings->SaveProfile());
    UserProgress& progress = user->GetCurrentProgress();
    ASSERT_FALSE(progress.mStarted);
    progress.mStage = 0;
    progress.mLevel = 0;
    RemovePopups();
    OpenBoardScreen();
    TBoardMahjong* board = GetBoardMahjong();
    ASSERT_TRUE(RunUntil([&] { return board->GetState() == kBoardPlaying; })) << "the tiles never appeared";
    const int page = HelpPageForGameType(board->GetGameType());
    ASSERT_NE(progress.HelpPageShown(page), nullptr);
    ASSERT_TRUE(*progress.HelpPageShown(page));

    KillAndStartAgain();
    ASSERT_TRUE(Reached<TMainMenu>());
    EXPECT_EQ(Manager()->FindWindow(kNamingWindowId), nullptr) << "the player was lost";
    ASSERT_EQ(gAppState.mSettings->GetProfileName(), "Anna");
    UserProgress& found = GetUserInfo()->GetCurrentProgress();
    EXPECT_TRUE(found.mStarted) << "the level's start was not saved";
    EXPECT_TRUE(found.mLevelInProgress);
    EXPECT_EQ(found.mStage, 0);
    EXPECT_EQ(found.mLevel, 0);
    EXPECT_EQ(GetUserInfo()->mDifficultyMode, 1);
    ASSERT_NE(found.HelpPageShown(page), nullptr);
    EXPECT_TRUE(*found.HelpPageShown(page)) << "the help page opened at the start would open again";

    ClickChild(Screen<TMainMenu>(), "main_play");
    EXPECT_TRUE(Reached<TMapWindow>()) << "Play started a new game";
    EXPECT_EQ(Manager()->FindWindow(kDifficultyWindowId), nullptr);
}
