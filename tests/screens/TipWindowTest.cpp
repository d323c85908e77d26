// Tip bubbles: placement by the quadrant of the point, once per player, one at a time,
// and the close that waits five seconds.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "screens/TipWindow.h"
#include "progress/UserInfo.h"

namespace {

class TipWindowTest : public testsupport::MenuScreenTest {
protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        // A 300 x 150 bubble and a 40 x 40 arrow.
        dir.Write("assets/ui/tip.xml",
                  "<tip><object name='window' type='window' image='bubble' x='680' y='384'/>"
                  "<object name='text' type='imagetext' x='10' y='10' w='280' h='80'/>"
                  "<object name='ok' type='button' x='100' y='100' w='100' h='40' id='1'/></tip>");
        Solid("bubble.png", 300, 150, testsupport::kGreen);
        Solid("textures/gui/tip/arrow.png", 40, 40, testsupport::kRed);
        for (bool& shown : GetUserInfo()->GetCurrentProgress().mTipShown) shown = false;
    }
    static TipWindow* OpenTip() { return dynamic_cast<TipWindow*>(GetWindowManager()->FindWindow(kTipWindowId)); }
};

TEST_F(TipWindowTest, PlacementFollowsTheQuadrantOfThePoint) {
    struct Case {
        int x, y;
        int left, top, arrowX, arrowY;
        bool flipX, flipY;
    };
    const Case cases[] = {
        {1000, 600, 720, 410, 240, 90, true, false},   // right, bottom
        {1000, 100, 720, 120, 240, -10, true, true},   // right, top: below by half the arrow
        {100, 600, 80, 410, 20, 94, false, false},     // left, bottom
        {100, 100, 80, 100, 20, -10, false, true},     // left, top
        {680, 384, 660, 384, 20, -10, false, true},    // the middle counts as left and top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        TipWindow tip("");
        tip.PlaceNear(c.x, c.y);
        EXPECT_EQ(tip.GetX(), c.left);
        EXPECT_EQ(tip.GetY(), c.top);
        EXPECT_EQ(tip.mArrowX, c.arrowX);
        EXPECT_EQ(tip.mArrowY, c.arrowY);
        EXPECT_EQ(tip.mFlipX, c.flipX);
        EXPECT_EQ(tip.mFlipY, c.flipY);
        // The arrow's translation is in canvas coordinates.
        EXPECT_EQ(tip.mArrowTransform.m[2][0], c.left + c.arrowX);
        EXPECT_EQ(tip.mArrowTransform.m[2][1], c.top + c.arrowY);
    }
    EXPECT_EQ(Plays("tipwindow"), std::size(cases));
}

TEST_F(TipWindowTest, WithoutArrowTheBubbleIsCentredAndDrawnAlone) {
    TipWindow tip("");
    tip.mWithArrow = false;
    tip.PlaceNear(400, 300);
    EXPECT_EQ(tip.GetX(), 250);
    EXPECT_EQ(tip.GetY(), 225);
    tip.Draw();
    ExpectBounds(250, 225, 549, 374);
}

TEST_F(TipWindowTest, TheArrowIsDrawnUnderTheBubbleAtItsPlace) {
    TipWindow tip("");
    tip.PlaceNear(100, 100);  // arrow at (100, 90), poking out above the bubble
    tip.Draw();
    ExpectBounds(80, 90, 379, 249);
    EXPECT_EQ(canvas.Capture().At(110, 95), testsupport::kRed);
    EXPECT_EQ(canvas.Capture().At(110, 105), testsupport::kGreen);
}

TEST_F(TipWindowTest, EachTipShowsOncePerPlayerAndOneAtATime) {
    ShowTip(10, 200, 200, false, true);
    TipWindow* tip = OpenTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->mTipId, 10);
    // A second request while one is open is dropped.
    ShowTip(9, 900, 600, true, true);
    EXPECT_EQ(OpenTip(), tip);
    // "ok" marks the tip and closes the bubble.
    tip->OnButtonClick(kTipWindowId, tip, 1, nullptr);
    GetWindowManager()->Update(0.016f);
    EXPECT_EQ(OpenTip(), nullptr);
    EXPECT_TRUE(GetUserInfo()->GetCurrentProgress().mTipShown[10]);
    ShowTip(10, 200, 200, false, true);
    EXPECT_EQ(OpenTip(), nullptr);
    // Force shows a seen tip again.
    ShowTip(10, 200, 200, true, false);
    ASSERT_NE(OpenTip(), nullptr);
    EXPECT_FALSE(OpenTip()->mWithArrow);
}

TEST_F(TipWindowTest, ButtonMinusOneKeepsTheBubble) {
    ShowTip(0, 200, 200, false, true);
    OpenTip()->OnButtonClick(kTipWindowId, OpenTip(), -1, nullptr);
    GetWindowManager()->Update(0.016f);
    ASSERT_NE(OpenTip(), nullptr);
    EXPECT_FALSE(GetUserInfo()->GetCurrentProgress().mTipShown[0]);
}

TEST_F(TipWindowTest, CloseAfterFiveSecondsWaitsForThem) {
    ShowTip(9, 200, 200, false, true);
    GetWindowManager()->Update(4.9f);
    CloseTipWindow(true);
    ASSERT_NE(OpenTip(), nullptr);
    EXPECT_FALSE(GetUserInfo()->GetCurrentProgress().mTipShown[9]);
    GetWindowManager()->Update(0.2f);
    CloseTipWindow(true);
    EXPECT_EQ(OpenTip(), nullptr);
    EXPECT_TRUE(GetUserInfo()->GetCurrentProgress().mTipShown[9]);
    // Without the wait a fresh bubble closes at once.
    ShowTip(0, 200, 200, false, true);
    CloseTipWindow(false);
    EXPECT_EQ(OpenTip(), nullptr);
    EXPECT_TRUE(GetUserInfo()->GetCurrentProgress().mTipShown[0]);
    CloseTipWindow(false);  // nothing open: nothing happens
}

TEST_F(TipWindowTest, TermKeysOfTheTipIds) {
    EXPECT_EQ(TipTermName(0), "TipGameTypeTumb");
    EXPECT_EQ(TipTermName(9), "TipHint");
    EXPECT_EQ(TipTermName(10), "TipMapClickToPlay");
    EXPECT_EQ(TipTermName(11), "TipMapClickToNextStage");
    EXPECT_EQ(TipTermName(12), "TipMapLockedCities");
    for (int id = 1; id <= 8; ++id) EXPECT_EQ(TipTermName(id), "");
    // An id outside the profile's flags opens nothing.
    ShowTip(13, 200, 200, true, true);
    ShowTip(-1, 200, 200, true, true);
    EXPECT_EQ(OpenTip(), nullptr);
}

}  // namespace
