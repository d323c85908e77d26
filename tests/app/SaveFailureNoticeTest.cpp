// The first failed save of a run opens the game's own message box with the folder's path,
// on top of the popups already open; later failures only log. The first damaged file kept
// aside opens the same box with the path it was kept under.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "DrawingTest.h"
#include "app/UserFolderNotices.h"
#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/SaveFailures.h"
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
            <Row><Cell><Data>DamagedSettingsCopyRead</Data></Cell><Cell><Data>Read from the good copy.</Data></Cell></Row>
            </Table></Worksheet></Workbook>)");
        ASSERT_TRUE(GetTermins()->LoadXml("termins.xml"));
        dir.Write("assets/ui/mbok.xml", R"(<ui><object name='window' type='flywindow' w='300' h='100' time='0' stay='-1'/>
            <object name='mess' type='imagetext' w='200' h='60'/></ui>)");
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
