/*
 * Runs the splash window frame by frame on a software canvas, with pictures the tests write
 * themselves, and checks what it shows and when it gives way to the main menu. Pictures must be
 * written before the window is made, because its constructor looks for them. Each frame updates
 * first and draws afterwards, so the window notices its first draw only in the following update.
 * The menu counts as shown while it is still pending behind the fader.
 */
#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "render/Display.h"
#include "screens/LogosWindow.h"
#include "screens/MainMenu.h"
#include "graphics/FaderShadow.h"
#include "ui/WindowManager.h"

using namespace testsupport;

namespace {

// Splash pictures made by the test in a work folder of its own.
class LogosWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(canvas.Ok());
        UseGameIdentity();
        GetWindowManager()->AddFader(new TFaderShadow());
    }
    // Dropping the manager after each test takes its windows and fader along, so the next one
    // starts with an empty stack.
    void TearDown() override { DestroyWindowManager(); }
    void Splash(const std::string& name, const Rgba& colour) {
        ASSERT_TRUE(WriteSolidImage(dir.Path() + "/assets/branding/" + name, 200, 100, colour));
    }
    TLogosWindow* Open() {
        auto* logos = new TLogosWindow();
        GetWindowManager()->PushWindow(logos, false, 0);
        return logos;
    }
    // One frame: update, then draw (the window waits for its first draw).
    void Frame(float dt) {
        GetWindowManager()->Update(dt);
        GetWindowManager()->Draw();
    }
    // The menu is on its way in through the fader, or in.
    bool MenuShown() {
        const auto& stack = GetWindowManager()->Stack();
        return dynamic_cast<TMainMenu*>(GetWindowManager()->GetPending()) != nullptr ||
               (!stack.empty() && dynamic_cast<TMainMenu*>(stack.back()) != nullptr);
    }

    ScopedWorkDir dir;
    SoftwareCanvas canvas;
};

TEST_F(LogosWindowTest, SplashesAreFoundUpToTheFirstMissingNumber) {
    Splash("splash1.png", Rgba{200, 0, 0, 255});
    Splash("splash2.jpg", Rgba{0, 200, 0, 255});
    // Number 3 is missing, so the search stops there and this picture is not found. The first two
    // also show that both png and jpg names are tried.
    Splash("splash4.jpg", Rgba{0, 0, 200, 255});
    TLogosWindow logos;
    ASSERT_EQ(logos.mSplashes.size(), 2u);
    EXPECT_EQ(logos.mSplashes[0].mName, "branding/splash1.png");
    EXPECT_EQ(logos.mSplashes[1].mName, "branding/splash2.jpg");
    EXPECT_EQ(logos.GetWidth(), gVirtualWidth);
    EXPECT_EQ(logos.GetHeight(), gVirtualHeight);
}

TEST_F(LogosWindowTest, EachPictureFadesInRestsGrowsAndFadesOutThenTheMenuComes) {
    Splash("splash1.png", Rgba{200, 0, 0, 255});
    TLogosWindow* logos = Open();
    Frame(0.0f);  // the first draw
    // A step of zero lets the window react to the first draw without using up any of the fade.
    Frame(0.0f);
    ASSERT_EQ(logos->mPhase, TLogosWindow::kFadingIn);
    EXPECT_EQ(logos->mImage.GetTexture()->GetWidth(), 200);
    // Fade in 1 s, rest 2 s (growing from its middle), fade out 1 s; 50 ms frames.
    float t = 0.0f;
    float scaleAtRestEnd = 0.0f;
    while (!MenuShown() && t < 10.0f) {
        Frame(0.05f);
        t += 0.05f;
        // Overwritten in each frame of the rest, so the value left is that of its last frame.
        if (logos && logos->mPhase == TLogosWindow::kShowing) scaleAtRestEnd = logos->mScale.GetValue();
        if (MenuShown()) logos = nullptr;
    }
    ASSERT_TRUE(MenuShown());
    // 1 + 2 + 1 = 4 s and one frame more; the tolerance is about two frames of 50 ms.
    EXPECT_NEAR(t, 4.05f, 0.11f);
    EXPECT_NEAR(scaleAtRestEnd, 1.05f, 0.03f);  // half way from 1.0 to 1.1 when the rest ends
}

TEST_F(LogosWindowTest, AClickCutsTheFadeInShortButNotTheFadeOut) {
    Splash("splash1.png", Rgba{200, 0, 0, 255});
    Splash("splash2.png", Rgba{0, 200, 0, 255});
    TLogosWindow* logos = Open();
    Frame(0.0f);
    Frame(0.0f);
    Frame(0.4f);
    ASSERT_EQ(logos->mPhase, TLogosWindow::kFadingIn);
    GetWindowManager()->OnMouseDown(MouseInfo{680, 384, 1});
    EXPECT_EQ(logos->mPhase, TLogosWindow::kFadingOut);
    EXPECT_FLOAT_EQ(logos->mImage.GetAlpha(), 1.0f);
    Frame(0.25f);
    // Half gone after 0.25 s: the fade out after a click takes 0.5 s, not the 1 s of an
    // undisturbed picture.
    EXPECT_NEAR(logos->mImage.GetAlpha(), 0.5f, 0.01f);
    GetWindowManager()->OnMouseDown(MouseInfo{680, 384, 1});  // fading out: nothing
    // 0.25 + 0.3 = 0.55 s is past the end of that fade, so the second click neither restarted nor
    // delayed it.
    Frame(0.3f);
    EXPECT_EQ(logos->mPhase, TLogosWindow::kPause);
    GetWindowManager()->OnMouseDown(MouseInfo{680, 384, 1});
    EXPECT_EQ(logos->mPhase, TLogosWindow::kPause);
    Frame(0.5f);
    // The index counts from 0, so 1 is the second picture; it starts again at scale 1.
    EXPECT_EQ(logos->mIndex, 1);
    EXPECT_EQ(logos->mPhase, TLogosWindow::kFadingIn);
    EXPECT_FLOAT_EQ(logos->mScale.GetValue(), 1.0f);
}

TEST_F(LogosWindowTest, WithoutPicturesTheMenuComesAfterTheFirstDraw) {
    TLogosWindow* logos = Open();
    GetWindowManager()->Update(0.05f);
    EXPECT_EQ(logos->mIndex, -1);  // not drawn yet
    Frame(0.05f);
    // The frame before made the first draw; this update acts on it and, with no picture to show,
    // brings the menu.
    Frame(0.05f);
    EXPECT_TRUE(MenuShown());
}

}  // namespace
