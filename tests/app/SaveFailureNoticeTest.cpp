// The first failed save of a run opens the game's own message box with the folder's path,
// on top of the popups already open; later failures only log.
#include <gtest/gtest.h>

#include <string>

#include "DrawingTest.h"
#include "app/UserFolderNotices.h"
#include "core/BufferBin.h"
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
            </Table></Worksheet></Workbook>)");
        ASSERT_TRUE(GetTermins()->LoadXml("termins.xml"));
        dir.Write("assets/ui/mbok.xml", R"(<ui><object name='window' type='flywindow' w='300' h='100' time='0' stay='-1'/>
            <object name='mess' type='imagetext' w='200' h='60'/></ui>)");
        ResetSaveFailures();
    }
    void TearDown() override {
        RemoveSaveFailureNotice();
        DestroyWindowManagerAndTestWindows();
        DestroyTermins();
    }
    static bool FailASave() {
        TBufferBin buffer;
        buffer.WriteInt(1);
        return buffer.SaveToFile("user:missing/folder/user1", true, 0);
    }
    static int Notices() {
        int count = 0;
        for (TMyWindow* popup : GetWindowManager()->Popups())
            if (popup->mId == kSaveFailureNoticeId && dynamic_cast<TMessageBoxOkWindow*>(popup)) ++count;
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
