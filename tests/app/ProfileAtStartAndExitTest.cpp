// The current player's profile through the game's own start-up and exit (InitApplication,
// DestroyApplication) on the shipped demo assets: read once at the start, so that a damaged
// one is kept aside once, logged once and told in one "Save file damaged" box; and written
// at a normal exit only when it changed since it was read or saved. The notices of one start
// (a damaged list and a damaged profile, a folder without a lock, a failed save), and those
// of a delete that cannot be saved, come one after another, each once the one before is
// closed. Progress whose name the list lost is given back as the notice says.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../progress/ProfileBytes.h"
#include "ShippedGameFixture.h"
#include "TestSupport.h"
#include "app/GameApp.h"
#include "app/UserFolderNotices.h"
#include "core/AppState.h"
#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/File.h"
#include "core/Log.h"
#include "core/SaveFailures.h"
#include "core/Settings.h"
#include "core/Termins.h"
#include "core/TextUtils.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"
#include "render/Display.h"
#include "screens/MainMenu.h"
#include "screens/ProfileWindows.h"
#include "ui/MessageBox.h"
#include "ui/SimpleTextImage.h"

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
    // The last notice shown (about the folder, or about a change of players), once every
    // window rests; null when none comes in 15 s of play.
    static TMessageBoxWindow* NoticeAtRest() {
        TMessageBoxWindow* notice = nullptr;
        RunUntil([&notice] {
            notice = nullptr;
            for (TMyWindow* popup : Manager()->Popups())
                if (IsNotice(popup)) notice = dynamic_cast<TMessageBoxWindow*>(popup);
            return notice && AtRest();
        });
        return notice;
    }
    static bool IsNotice(const TMyWindow* window) {
        for (const int id : {kDamagedFileNoticeId, kFolderLockNoticeId, kSaveFailureNoticeId, kPlayerListNoticeId})
            if (window->mId == id) return true;
        return false;
    }
    // The screens and popups with that notice alone of the notices.
    CanvasImage WithOnlyTheNotice(TMyWindow* notice) {
        canvas.Clear(Rgba{0, 0, 0, 255});
        for (TMyWindow* screen : Manager()->Stack()) screen->Draw();
        for (TMyWindow* popup : Manager()->Popups())
            if (popup == notice || !IsNotice(popup)) popup->Draw();
        return canvas.Capture();
    }
    // The notices due come one after another with those titles: each the only notice drawn,
    // its title drawn, and its OK bringing the next one.
    void ExpectNoticesInTurn(std::initializer_list<const char*> titles) {
        for (const char* title : titles) {
            SCOPED_TRACE(title);
            TMessageBoxWindow* notice = NoticeAtRest();
            ASSERT_NE(notice, nullptr);
            ASSERT_NE(notice->GetCaptionLabel(), nullptr);
            EXPECT_EQ(WideToUtf8(notice->GetCaptionLabel()->mText), GetTermins()->GetTerm(title));
            Run(0.5f);
            const CanvasImage shown = DrawAt(0);
            EXPECT_TRUE(shown == WithOnlyTheNotice(notice)) << "another notice shows with it";
            // Its title is drawn: the picture changes without it.
            notice->GetCaptionLabel()->mAlpha = 0.0f;
            EXPECT_FALSE(shown == DrawAt(0)) << "the title is not drawn";
            notice->GetCaptionLabel()->mAlpha = 1.0f;
            ClickChild(notice, "ok");
        }
        // None is left, and none comes in the 15 s of play that NoticeAtRest waits.
        EXPECT_EQ(NoticeAtRest(), nullptr);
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

// Ada's profile as a game with one reward more than this one's list saved it, that reward
// got, and its copy beside it.
class OneMoreRewardAtStartTest : public ProfileAtStartTest {
protected:
    std::string Profile() override {
        // The shipped layout: the first seven game types' pair times, no help-page record.
        return profilebytes::WithChecksum(profilebytes::WithMoreRewardFlags(
            Fixture("user1-original").substr(4), std::string(1, '\x01'), kPairTimesWithoutRecord));
    }
    void PrepareUserFolder() override {
        ProfileAtStartTest::PrepareUserFolder();
        ASSERT_TRUE(WriteFile(UserFile("user1.good"), Profile()));
    }
};

// The list damaged too (one byte changed, its copy whole beside it): the start has two
// notices to give.
class DamagedListAndProfileAtStartTest : public DamagedProfileAtStartTest {
protected:
    void PrepareUserFolder() override {
        DamagedProfileAtStartTest::PrepareUserFolder();
        std::string list = Fixture("settings.dat");
        list[6] = static_cast<char>(list[6] ^ 0x5A);
        ASSERT_TRUE(WriteFile(UserFile("settings.dat"), list));
    }
};

// The list lost (its file damaged beyond reading, no copy beside it): Ada's progress lies
// in user1 without a name.
class LostListAtStartTest : public ProfileAtStartTest {
protected:
    void PrepareUserFolder() override {
        ProfileAtStartTest::PrepareUserFolder();
        ASSERT_TRUE(WriteFile(UserFile("settings.dat"), "not a player list"));
        std::remove(UserFile("settings.dat.good").c_str());
    }
    // The user<id> file (not a copy) written last.
    static std::string NewestProfileFile() {
        std::string newest;
        struct timespec newestTime {};
        for (const auto& entry : std::filesystem::directory_iterator(UserFolder())) {
            const std::string name = entry.path().filename().string();
            struct stat info {};
            if (name.compare(0, 4, "user") != 0 || name.find('.') != std::string::npos ||
                stat(entry.path().c_str(), &info) != 0)
                continue;
            const timespec& t = info.st_mtim;
            if (newest.empty() || t.tv_sec > newestTime.tv_sec ||
                (t.tv_sec == newestTime.tv_sec && t.tv_nsec > newestTime.tv_nsec)) {
                newest = name;
                newestTime = t;
            }
        }
        return newest;
    }
};

}  // namespace

// The notice of the lost list says that the progress without a name is kept and how it is
// given back; done as the notice and the README say (the player added, the game closed, the
// file copied over the newest one), the player plays on with that progress.
TEST_F(LostListAtStartTest, TheNoticeTellsHowNamelessProgressIsGivenBackAndThatGivesItBack) {
    ASSERT_TRUE(RunUntil([] { return Manager()->FindWindow(kDamagedFileNoticeId) != nullptr; }));
    auto* notice = dynamic_cast<TMessageBoxWindow*>(Manager()->FindWindow(kDamagedFileNoticeId));
    ASSERT_TRUE(notice && notice->GetMessageLabel());
    const std::string text = WideToUtf8(notice->GetMessageLabel()->mText);
    for (const char* key : {"PlayerListUnlistedOne", "PlayerListUnlistedGiveBack"}) {
        const std::string sentence = GetTermins()->GetTerm(key);
        ASSERT_FALSE(sentence.empty() || sentence == key) << key << " is not in the table";
        EXPECT_NE(text.find(sentence), std::string::npos) << key << " is not told: " << text;
    }
    ClickChild(notice, "ok");

    ASSERT_TRUE(gAppState.mSettings->AddProfile("Ada"));
    const std::string added = NewestProfileFile();
    ASSERT_NE(added, "user1");
    ExitAndStartAgain(nullptr, [&added] { ASSERT_TRUE(WriteFile(UserFile(added), ReadFile(UserFile("user1")))); });
    EXPECT_EQ(gAppState.mSettings->GetProfileName(), "Ada");
    EXPECT_EQ(GetUserInfo()->GetCurrentProgress().mScore, 510);
    EXPECT_EQ(ReadFile(UserFile("user1")), Profile());
    EXPECT_EQ(ReadFile(UserFile(added + ".good")), Profile());
}

// Each notice the start has to give is the only box on the screen, its title drawn and no
// other box's title, lines or button showing through it; its OK brings the next one, in the
// order they were told: the list, the profile, the folder's lock, the failed save.
TEST_F(DamagedListAndProfileAtStartTest, TheStartsNoticesComeOneAfterAnother) {
    TellNoFolderLock(UserFolder());
    ResetSaveFailures();
    InstallSaveFailureNotice();
    TBufferBin buffer;
    buffer.WriteInt(1);
    ASSERT_FALSE(buffer.SaveToFile("user:a-folder-that-is-not-there/user1", true, 0));
    ExpectNoticesInTurn({"PlayerListRestoredTitle", "DamagedFileTitle", "NoFolderLockTitle", "CannotSaveTitle"});
}

// A player deleted while the list cannot be saved, the run's first failed save: the notice
// that progress cannot be kept and the one that the player was not deleted come one after
// the other over the players window.
TEST_F(ProfileAtStartTest, ADeleteThatCannotBeSavedTellsItsNoticesOneAfterTheOther) {
    ASSERT_TRUE(Reached<TMainMenu>());
    ResetSaveFailures();
    InstallSaveFailureNotice();
    const std::string blocked = UserFile("settings.dat.tmp");
    InjectFileFailure(blocked, ENOSPC);
    struct RoomAfter {
        std::string path;
        ~RoomAfter() { InjectFileFailure(path, 0); }
    } room{blocked};
    auto* players = new TSelectUserWindow(Screen<TMainMenu>());
    Manager()->ShowPopup(players);
    ASSERT_TRUE(RunUntil([] { return AtRest(); }));
    players->OnFlyWindowClosed(nullptr, TSelectUserWindow::kDeleteBoxId, 1);  // Ada's delete confirmed
    EXPECT_EQ(gAppState.mSettings->GetProfileCount(), 1);
    ExpectNoticesInTurn({"CannotSaveTitle", "PlayerNotDeletedTitle"});
}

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

// The flag of a reward this game does not list is kept as the game that saved it left it: a
// plain start and exit leave the profile and its copy as they were, and a change made in
// the run is saved with the flag.
TEST_F(OneMoreRewardAtStartTest, KeepsTheFlagInTheFileAndItsCopy) {
    ASSERT_TRUE(Reached<TMainMenu>());
    EXPECT_EQ(GetUserInfo()->GetCurrentProgress().mScore, 510);
    EXPECT_EQ(GetUserInfo()->mLaterRewardFlags, std::vector<uint8_t>{1});
    ExitAndStartAgain();
    ASSERT_TRUE(Reached<TMainMenu>());
    EXPECT_TRUE(ReadFile(UserFile("user1")) == Profile()) << "the profile was written without the flag";
    EXPECT_TRUE(ReadFile(UserFile("user1.good")) == Profile()) << "the copy was written without the flag";

    GetUserInfo()->mMusicVolume = 0.65f;
    ExitAndStartAgain();
    ASSERT_TRUE(Reached<TMainMenu>());
    EXPECT_FLOAT_EQ(GetUserInfo()->mMusicVolume, 0.65f);
    EXPECT_EQ(GetUserInfo()->mLaterRewardFlags, std::vector<uint8_t>{1});
    EXPECT_EQ(ReadFile(UserFile("user1")).size(), Profile().size());
    EXPECT_TRUE(ReadFile(UserFile("user1.good")) == ReadFile(UserFile("user1")));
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
