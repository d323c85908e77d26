// The first failed save of a run opens the game's own message box with the folder's path,
// on top of the popups already open; later failures only log. The first damaged file kept
// aside opens the same box with the path it was kept under; what reading the player list
// met, and a damaged profile (started afresh, or read from its copy) or a kept one read back
// with its player's name, open it in their own words.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "DrawingTest.h"
#include "app/UserFolderNotices.h"
#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/SaveFailures.h"
#include "core/Settings.h"
#include "core/Termins.h"
#include "core/TextUtils.h"
#include "render/Display.h"
#include "ui/MessageBox.h"
#include "ui/SimpleTextImage.h"
#include "ui/WindowManager.h"

using namespace testsupport;

namespace {
class SaveFailureNoticeTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        gVirtualWidth = 1360;
        gVirtualHeight = 768;
        UseGameIdentity();
        dir.Write("assets/termins.xml", R"(<Workbook><Worksheet><Table>
            <Row><Cell><Data>CannotSave</Data></Cell><Cell><Data>Progress cannot be kept in</Data></Cell></Row>
            <Row><Cell><Data>DamagedFileKept</Data></Cell><Cell><Data>A damaged file was kept as</Data></Cell></Row>
            <Row><Cell><Data>DamagedFileTitle</Data></Cell><Cell><Data>Damaged</Data></Cell></Row>
            <Row><Cell><Data>PlayerListRestoredTitle</Data></Cell><Cell><Data>Restored</Data></Cell></Row>
            <Row><Cell><Data>PlayerListLostTitle</Data></Cell><Cell><Data>Lost</Data></Cell></Row>
            <Row><Cell><Data>PlayerListDamagedBackupRead</Data></Cell><Cell><Data>Damaged, backup read, may lack.</Data></Cell></Row>
            <Row><Cell><Data>PlayerListMissingBackupRead</Data></Cell><Cell><Data>Missing, backup read, may lack.</Data></Cell></Row>
            <Row><Cell><Data>PlayerListBackupDamaged</Data></Cell><Cell><Data>Backup damaged.</Data></Cell></Row>
            <Row><Cell><Data>PlayerListPartlyRestoredTitle</Data></Cell><Cell><Data>Partly restored</Data></Cell></Row>
            <Row><Cell><Data>PlayerListLost</Data></Cell><Cell><Data>Not read, may lack.</Data></Cell></Row>
            <Row><Cell><Data>PlayerListAndBackupMissing</Data></Cell><Cell><Data>Both missing, may lack.</Data></Cell></Row>
            <Row><Cell><Data>PlayerListMissingBackupDamaged</Data></Cell><Cell><Data>Missing, backup damaged, may lack.</Data></Cell></Row>
            <Row><Cell><Data>PlayerListMissingBackupUnreadable</Data></Cell><Cell><Data>Missing, backup unreadable, may lack.</Data></Cell></Row>
            <Row><Cell><Data>PlayerListMissingBackupPartlyRead</Data></Cell><Cell><Data>Missing, backup not read whole, options reset, may lack.</Data></Cell></Row>
            <Row><Cell><Data>FileUnreadable</Data></Cell><Cell><Data>{file}: {why}.</Data></Cell></Row>
            <Row><Cell><Data>FileWhyOwner</Data></Cell><Cell><Data>{owner} {mode}</Data></Cell></Row>
            <Row><Cell><Data>PlayerListPartlyRead</Data></Cell><Cell><Data>Not read whole, options reset, may lack.</Data></Cell></Row>
            <Row><Cell><Data>PlayerListOptionsReadBack</Data></Cell><Cell><Data>Not read whole, options back, may lack.</Data></Cell></Row>
            <Row><Cell><Data>PlayerListMissingBackupOptionsReadBack</Data></Cell><Cell><Data>Missing, backup not read whole, options back, may lack.</Data></Cell></Row>
            <Row><Cell><Data>PlayerListNamesReadBack</Data></Cell><Cell><Data>Back:</Data></Cell></Row>
            <Row><Cell><Data>PlayerListUnlistedOne</Data></Cell><Cell><Data>One unnamed.</Data></Cell></Row>
            <Row><Cell><Data>PlayerListUnlistedMany</Data></Cell><Cell><Data>{n} unnamed.</Data></Cell></Row>
            <Row><Cell><Data>PlayerListUnlistedGiveBack</Data></Cell><Cell><Data>How to give it back.</Data></Cell></Row>
            <Row><Cell><Data>PlayerListFilesIn</Data></Cell><Cell><Data>Kept in</Data></Cell></Row>
            <Row><Cell><Data>ProfileDamaged</Data></Cell><Cell><Data>{name} starts afresh; kept as</Data></Cell></Row>
            <Row><Cell><Data>ProfileRestored</Data></Cell><Cell><Data>{name} from the copy; kept as</Data></Cell></Row>
            <Row><Cell><Data>ProfileReadBackTitle</Data></Cell><Cell><Data>Read back</Data></Cell></Row>
            <Row><Cell><Data>ProfileReadBack</Data></Cell><Cell><Data>{name} read back from</Data></Cell></Row>
            <Row><Cell><Data>ProfileRestoredEarlier</Data></Cell><Cell><Data>{name} from a copy maybe earlier; kept as</Data></Cell></Row>
            <Row><Cell><Data>ProfileReadFromCopy</Data></Cell><Cell><Data>{name} read back from the copy</Data></Cell></Row>
            </Table></Worksheet></Workbook>)");
        ASSERT_TRUE(GetTermins()->LoadXml("termins.xml"));
        dir.Write("assets/ui/mbok.xml", R"(<ui><object name='window' type='flywindow' w='300' h='100' time='0' stay='-1'/>
            <object name='caption' type='imagetext' w='200' h='20'/><object name='mess' type='imagetext' w='200' h='60'/></ui>)");
        ResetSaveFailures();
    }
    void TearDown() override {
        RemoveSaveFailureNotice();
        RemoveDamagedFileNotice();
        DestroyWindowManagerAndTestWindows();
        DestroyTermins();
    }
    static bool FailASave() {
        TBufferBin buffer;
        buffer.WriteInt(1);
        return buffer.SaveToFile("user:missing/folder/user1", true, 0);
    }
    static int Notices(int id = kSaveFailureNoticeId) {
        int count = 0;
        for (TMyWindow* popup : GetWindowManager()->Popups())
            if (popup->mId == id && dynamic_cast<TMessageBoxOkWindow*>(popup)) ++count;
        return count;
    }
};
}  // namespace

TEST_F(SaveFailureNoticeTest, FirstFailedSaveShowsTheFolderOnTopOnce) {
    InstallSaveFailureNotice();
    TMyWindowManager* manager = GetWindowManager();
    ASSERT_FALSE(FailASave());
    // What the same click opens comes first; the notice follows at the next update, on top.
    auto* opened = new TMyWindow();
    manager->ShowPopup(opened);
    EXPECT_EQ(Notices(), 0);
    manager->Update(0.016f);
    ASSERT_EQ(Notices(), 1);
    EXPECT_EQ(manager->Popups().back()->mId, kSaveFailureNoticeId);
    auto* box = static_cast<TMessageBoxOkWindow*>(manager->Popups().back());
    ASSERT_NE(box->GetMessageLabel(), nullptr);
    EXPECT_EQ(WideToUtf8(box->GetMessageLabel()->mText), "Progress cannot be kept in " + UserFolder() + "/missing/folder");

    ASSERT_FALSE(FailASave());
    manager->Update(0.016f);
    EXPECT_EQ(Notices(), 1);

    // Once removed (as at shutdown), a failure tells nobody.
    RemoveSaveFailureNotice();
    ResetSaveFailures();
    ASSERT_FALSE(FailASave());
    manager->Update(0.016f);
    EXPECT_EQ(Notices(), 1);
}

// The first damaged file of a run opens the same box, naming where the file was kept;
// later ones are only logged.
TEST_F(SaveFailureNoticeTest, FirstDamagedFileShowsWhereItWasKeptOnce) {
    InstallDamagedFileNotice();
    ResetDamagedFiles();
    TMyWindowManager* manager = GetWindowManager();
    ASSERT_TRUE(WriteFile(UserFolder() + "/user7", "damaged"));
    ASSERT_TRUE(WriteFile(UserFolder() + "/user8", "damaged too"));
    EXPECT_EQ(KeepDamagedFileAside("user:user7", "profile"), UserFolder() + "/user7.damaged");
    manager->Update(0.016f);
    ASSERT_EQ(Notices(kDamagedFileNoticeId), 1);
    auto* box = static_cast<TMessageBoxOkWindow*>(manager->Popups().back());
    ASSERT_NE(box->GetMessageLabel(), nullptr);
    EXPECT_EQ(WideToUtf8(box->GetMessageLabel()->mText), "A damaged file was kept as " + UserFolder() + "/user7.damaged");

    KeepDamagedFileAside("user:user8", "profile");
    manager->Update(0.016f);
    EXPECT_EQ(Notices(kDamagedFileNoticeId), 1);
    EXPECT_EQ(ReadFile(UserFolder() + "/user8.damaged"), "damaged too");
    for (const char* f : {"/user7.damaged", "/user8.damaged"}) std::remove((UserFolder() + f).c_str());
}

// What reading the player list met is told in one box: what happened and what may be
// missing, the players read back, the count of players whose progress has no name and how
// it can be given back, and the folder where all of it lies, in every case. The title says
// what the text's first sentence says: restored from the copy, partly restored when players
// came back from a damaged file that was not read whole, lost when none did. A list that was
// not there is told as missing, with what became of its copy: missing too, damaged or
// unreadable.
TEST_F(SaveFailureNoticeTest, ThePlayerListIsToldInOneBox) {
    using Source = TPlayerListReport::Source;
    struct Case {
        Source from;
        bool ownMissing;
        std::vector<std::string> kept, back, unlisted;
        const char* title;
        std::string text;
        bool copyDamaged = false, copyUnreadable = false, optionsBack = false;
    };
    const std::string folder = UserFolder();
    const std::vector<Case> cases = {
        {Source::kOwnFile, false, {"k"}, {}, {}, "Damaged", "Backup damaged. Kept in " + folder},
        {Source::kLastGoodCopy, false, {"k"}, {}, {}, "Restored", "Damaged, backup read, may lack. Kept in " + folder},
        {Source::kLastGoodCopy, true, {}, {}, {}, "Restored", "Missing, backup read, may lack. Kept in " + folder},
        {Source::kLastGoodCopy, true, {}, {"Dan"}, {"user5"}, "Restored",
         "Missing, backup read, may lack. Back: Dan. One unnamed. How to give it back. Kept in " + folder},
        {Source::kLastGoodCopy, false, {"k"}, {"Dan"}, {}, "Restored",
         "Damaged, backup read, may lack. Back: Dan. Kept in " + folder},
        {Source::kNone, false, {"k", "k2"}, {}, {"user1", "user2"}, "Lost",
         "Not read, may lack. 2 unnamed. How to give it back. Kept in " + folder},
        {Source::kNone, true, {}, {}, {"user1"}, "Lost", "Both missing, may lack. One unnamed. How to give it back. Kept in " + folder},
        {Source::kNone, true, {"k"}, {}, {"user1"}, "Lost",
         "Missing, backup damaged, may lack. One unnamed. How to give it back. Kept in " + folder, true},
        {Source::kNone, true, {}, {}, {"user1"}, "Lost",
         "Missing, backup unreadable, may lack. settings.dat.good: root rw-------. One unnamed. How to give it back. Kept in " +
             folder,
         false, true},
        {Source::kNone, false, {}, {}, {"user1"}, "Lost",
         "Not read, may lack. One unnamed. How to give it back. Kept in " + folder, true},
        {Source::kNone, true, {"k"}, {"Anna", "Ben"}, {}, "Partly restored",
         "Missing, backup not read whole, options reset, may lack. Back: Anna, Ben. Kept in " + folder, true},
        {Source::kNone, false, {"k", "k2"}, {"Anna"}, {"user2"}, "Partly restored",
         "Not read whole, options reset, may lack. Back: Anna. One unnamed. How to give it back. Kept in " + folder},
        // The options read back from a damaged list whose bytes are as saved, with or
        // without players.
        {Source::kNone, false, {"k"}, {"Anna"}, {}, "Partly restored",
         "Not read whole, options back, may lack. Back: Anna. Kept in " + folder, false, false, true},
        {Source::kNone, false, {"k"}, {}, {"user1"}, "Partly restored",
         "Not read whole, options back, may lack. One unnamed. How to give it back. Kept in " + folder, false, false, true},
        {Source::kNone, true, {"k"}, {}, {"user1"}, "Partly restored",
         "Missing, backup not read whole, options back, may lack. One unnamed. How to give it back. Kept in " + folder, true,
         false, true},
    };
    InstallDamagedFileNotice();
    TMyWindowManager* manager = GetWindowManager();
    for (const Case& c : cases) {
        TPlayerListReport report;
        report.listFrom = c.from;
        report.ownFileMissing = c.ownMissing;
        report.copyDamaged = c.copyDamaged;
        if (c.copyUnreadable) {
            TUnreadableFile copy;
            copy.path = folder + "/settings.dat.good";
            copy.error = EACCES;
            copy.owner = "root";
            copy.ownedByPlayer = false;
            copy.permissions = "rw-------";
            report.unreadable = {copy};
        }
        report.kept = c.kept;
        report.namesReadBack = c.back;
        report.optionsReadBack = c.optionsBack;
        report.unlistedProfiles = c.unlisted;
        report.folder = folder;
        ReportPlayerList(report);
        manager->Update(0.016f);
        ASSERT_EQ(Notices(kDamagedFileNoticeId), 1) << c.text;
        auto* box = static_cast<TMessageBoxOkWindow*>(manager->Popups().back());
        ASSERT_NE(box->GetMessageLabel(), nullptr);
        EXPECT_EQ(WideToUtf8(box->GetMessageLabel()->mText), c.text);
        EXPECT_EQ(WideToUtf8(box->GetCaptionLabel()->mText), c.title) << c.text;
        delete manager->Remove(box);
    }
}

// A damaged profile met through the player list names its player, in the box of its own:
// started afresh where no copy lies beside it, read from its copy where one does (told as
// maybe an earlier save where nothing of the damaged file matches it); and so does a kept
// profile, or the copy, read back whole when nothing lay under its name.
TEST_F(SaveFailureNoticeTest, ADamagedProfileIsToldWithItsPlayersName) {
    InstallDamagedFileNotice();
    TMyWindowManager* manager = GetWindowManager();
    TMySettings settings;
    settings.AddProfile("Zoë");
    const int32_t id = settings.Profiles()[0].mId;
    const std::string file = UserFolder() + "/user" + std::to_string(id);
    const std::string saved = ReadFile(file);
    // Its last byte changed: the checksum it stores is the copy's.
    std::string changed = saved;
    changed.back() = static_cast<char>(changed.back() ^ 0xFF);
    const struct {
        const char* name;
        std::string damaged;  // empty: no file
        bool copy, readBack, loaded;
        std::string title, text;
    } cases[] = {
        {"no copy", "damaged", false, false, false, "Damaged", "Zoë starts afresh; kept as " + file + ".damaged"},
        {"copy whole", changed, true, false, true, "Damaged", "Zoë from the copy; kept as " + file + ".damaged"},
        {"copy whole, not matched", "damaged", true, false, true, "Damaged",
         "Zoë from a copy maybe earlier; kept as " + file + ".damaged"},
        {"kept file read back", "", false, true, true, "Read back", "Zoë read back from " + file + ".damaged"},
        {"file missing, copy whole", "", true, false, true, "Read back", "Zoë read back from the copy " + file + ".good"},
    };
    for (const auto& c : cases) {
        ResetDamagedFiles();
        for (const char* suffix : {"", ".good", ".damaged"}) std::remove((file + suffix).c_str());
        if (c.readBack) {
            ASSERT_TRUE(WriteFile(file + ".damaged", saved));
        }
        if (!c.damaged.empty()) {
            ASSERT_TRUE(WriteFile(file, c.damaged));
        }
        if (c.copy) {
            ASSERT_TRUE(WriteFile(file + ".good", saved));
        }
        EXPECT_EQ(settings.LoadProfile(), c.loaded) << c.name;
        manager->Update(0.016f);
        ASSERT_EQ(Notices(kDamagedFileNoticeId), 1) << c.name;
        auto* box = static_cast<TMessageBoxOkWindow*>(manager->Popups().back());
        EXPECT_EQ(WideToUtf8(box->GetMessageLabel()->mText), c.text) << c.name;
        EXPECT_EQ(WideToUtf8(box->GetCaptionLabel()->mText), c.title) << c.name;
        delete manager->Remove(box);
    }
    EmptyUserFolder();
}
