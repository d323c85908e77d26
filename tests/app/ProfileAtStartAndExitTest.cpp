// The current player's profile through the game's own start-up and exit (InitApplication,
// DestroyApplication) on the shipped demo assets: read once at the start, so that a damaged
// one is kept aside once, logged once and told in one "Save file damaged" box; and written
// at a normal exit only when it changed since it was read or saved.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "ShippedGameFixture.h"
#include "TestSupport.h"
#include "app/GameApp.h"
#include "app/UserFolderNotices.h"
#include "core/AppState.h"
#include "core/DamagedFiles.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/Termins.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"
#include "render/Display.h"
#include "screens/MainMenu.h"

using namespace testsupport;

namespace {

std::string Fixture(const std::string& name) {
    return ReadFile(SourceDir() + "/tests/progress/fixtures/profile-two-changed-bytes/" + name);
}

std::string UserFile(const std::string& name) { return UserFolder() + "/" + name; }

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

constexpr const char* kMark = "profile test: the folder is ready";

// Ada's folder as the game saved it (one player, her profile beside the list), her profile
// as the test gives it.
class ProfileAtStartTest : public ShippedGameTest {
protected:
    virtual std::string Profile() { return Fixture("user1-original"); }
    void PrepareUserFolder() override {
        // As a new process has them: a start before in this process left its stage list.
        ResetDamagedFiles();
        ResetProfile();
        gStageCatalog.Clear();
        for (const char* name : {"settings.dat", "settings.dat.good"}) ASSERT_TRUE(WriteFile(UserFile(name), Fixture(name)));
        ASSERT_TRUE(WriteFile(UserFile("user1"), Profile()));
        InstallDamagedFileNotice();
        GetLog()->Write("%s", kMark);
    }
    // This run's log up to now (the log is started again with the next line written).
    static std::string RunLog() {
        DestroyLog();
        const std::string log = ReadFile(UserFile("log.txt"));
        const size_t mark = log.rfind(kMark);
        return mark == std::string::npos ? log : log.substr(mark);
    }
    static int DamagedFileBoxes() {
        int boxes = 0;
        for (const auto* list : {&Manager()->Popups(), &Manager()->DelayedPopups()})
            for (const TMyWindow* window : *list) boxes += window->mId == kDamagedFileNoticeId ? 1 : 0;
        return boxes;
    }
};

// Cut short, with no copy beside it (an older build's folder).
class DamagedProfileAtStartTest : public ProfileAtStartTest {
protected:
    std::string Profile() override { return Fixture("user1-original").substr(0, 200); }
};

}  // namespace

TEST_F(DamagedProfileAtStartTest, IsKeptAsideLoggedAndToldOnce) {
    ASSERT_TRUE(RunUntil([] { return DamagedFileBoxes() > 0; }));
    Run(1.0f);
    EXPECT_EQ(DamagedFileBoxes(), 1);
    EXPECT_EQ(ReadFile(UserFile("user1.damaged")), Profile());
    EXPECT_FALSE(PathExists(UserFile("user1.damaged-2")));
    EXPECT_FALSE(PathExists(UserFile("user1")));
    const std::string log = RunLog();
    EXPECT_EQ(Count(log, "damaged profile file " + UserFile("user1") + " kept aside as"), 1u) << log;
    EXPECT_EQ(Count(log, "damaged file notice: kept as " + UserFile("user1.damaged")), 1u) << log;
    EXPECT_EQ(Count(log, "is not there: read back from"), 0u) << log;
    // Ada plays on from the start.
    EXPECT_EQ(gAppState.mSettings->GetProfileName(), "Ada");
    EXPECT_EQ(GetUserInfo()->GetCurrentProgress().mScore, 0);
}

// The exit leaves an unchanged profile's file as it is (the same inode and times); a change
// made in the run is written. What is read at the next start is what was held at the exit.
TEST_F(ProfileAtStartTest, IsWrittenAtExitOnlyWhenItChanged) {
    ASSERT_TRUE(Reached<TMainMenu>());
    EXPECT_EQ(GetUserInfo()->GetCurrentProgress().mScore, 510);
    struct stat before {}, after {};
    ASSERT_EQ(stat(UserFile("user1").c_str(), &before), 0);
    // A normal exit (whose log is kept: the next start empties the file) and a new start.
    std::string exitLog;
    const auto restart = [&exitLog] {
        ExitAndStartAgain(&exitLog);
        ASSERT_TRUE(Reached<TMainMenu>());
    };
    restart();
    ASSERT_EQ(stat(UserFile("user1").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the unchanged profile was written at the exit";
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(ReadFile(UserFile("user1")), Profile());
    EXPECT_NE(exitLog.find("profile " + UserFile("user1") + " unchanged since it was last read or saved"),
              std::string::npos)
        << exitLog;

    GetUserInfo()->mMusicVolume = 0.65f;
    restart();
    ASSERT_EQ(stat(UserFile("user1").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "the changed profile was not written at the exit";
    EXPECT_FLOAT_EQ(GetUserInfo()->mMusicVolume, 0.65f);
    EXPECT_EQ(GetUserInfo()->GetCurrentProgress().mScore, 510);
    EXPECT_EQ(ReadFile(UserFile("user1.good")), ReadFile(UserFile("user1")));
}

// Nothing is written at the exit that would keep its bytes: the list, the profile and
// their copies stay the files they were (the same inodes). A copy that differs from its
// file (a save stopped between the two) is brought in step at the exit all the same, its
// file left as it is.
TEST_F(ProfileAtStartTest, TheExitWritesOnlyWhatChanges) {
    ASSERT_TRUE(Reached<TMainMenu>());
    const std::vector<std::string> files = {"settings.dat", "settings.dat.good", "user1", "user1.good"};
    const auto inodes = [&files] {
        std::vector<ino_t> found;
        for (const std::string& name : files) {
            struct stat info {};
            found.push_back(stat(UserFile(name).c_str(), &info) == 0 ? info.st_ino : 0);
        }
        return found;
    };
    const std::vector<ino_t> before = inodes();
    for (size_t i = 0; i < files.size(); ++i) ASSERT_NE(before[i], 0u) << files[i];
    std::vector<ino_t> atExit;
    std::string exitLog;
    ExitAndStartAgain(&exitLog, [&] { atExit = inodes(); });
    ASSERT_TRUE(Reached<TMainMenu>());
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(atExit[i], before[i]) << files[i] << " written at the exit";
    EXPECT_NE(exitLog.find("settings " + UserFile("settings.dat") + " unchanged: not written again"),
              std::string::npos)
        << exitLog;

    // Each copy a change behind its file, as a stop between the two writes leaves it.
    const std::string list = ReadFile(UserFile("settings.dat")), profile = ReadFile(UserFile("user1"));
    ASSERT_TRUE(WriteFile(UserFile("settings.dat.good"), Fixture("settings.dat.good") + "behind"));
    ASSERT_TRUE(WriteFile(UserFile("user1.good"), Fixture("user1-original") + "behind"));
    const std::vector<ino_t> unchanged = inodes();
    std::string settingsCopy, profileCopy;
    ExitAndStartAgain(nullptr, [&] {
        atExit = inodes();
        settingsCopy = ReadFile(UserFile("settings.dat.good"));
        profileCopy = ReadFile(UserFile("user1.good"));
    });
    EXPECT_EQ(atExit[0], unchanged[0]);
    EXPECT_EQ(atExit[2], unchanged[2]);
    EXPECT_TRUE(settingsCopy == list) << "the settings copy was not brought in step at the exit";
    EXPECT_TRUE(profileCopy == profile) << "the profile copy was not brought in step at the exit";
}
