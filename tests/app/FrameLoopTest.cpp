#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <memory>

#include "ImageFixtures.h"
#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "app/GameApp.h"
#include "core/AppState.h"
#include "core/Log.h"
#include "core/Platform.h"
#include "core/Settings.h"
#include "core/Ticks.h"
#include "render/Display.h"
#include "graphics/GameCursors.h"
#include "screens/Screens.h"
#include "ui/Window.h"
#include "ui/WindowManager.h"

using namespace testsupport;

namespace {

uint32_t gNow = 0;

struct CountingWindow : TMyWindow {
    void Draw() override { ++draws; }
    int draws = 0;
};

struct RecordingWindow : TMyWindow {
    bool Update(float dt) override {
        dts.push_back(dt);
        return false;
    }
    std::vector<float> dts;
};

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseGameIdentity();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
        gNow = 0;
        SetTickSource([] { return gNow; });
    }
    void TearDown() override {
        CloseWindow();
        SetTickSource(nullptr);
        DestroyWindowManagerAndTestWindows();
        delete gGameApp;
        gGameApp = nullptr;
        gAppState.mQuit = false;
        DestroyLog();
        SDL_Quit();
    }
    // A hidden window on the software renderer, the game's globals pointing at it, a
    // counting screen on the window manager and the application object.
    CountingWindow* OpenHiddenWindowWithAScreen(const char* title, int width, int height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
        mWindow = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_HIDDEN);
        if (mWindow == nullptr) return nullptr;
        mRenderer = std::make_unique<TRenderer>(SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE));
        if (mRenderer->GetRenderer() == nullptr) return nullptr;
        gRenderer = mRenderer.get();
        gAppState.mWindow = mWindow;
        auto* screen = new CountingWindow();
        GetWindowManager()->PushWindow(screen, false, 0);
        gGameApp = new TGameApp();
        return screen;
    }
    void CloseWindow() {
        gRenderer = nullptr;
        mRenderer.reset();
        gAppState.mWindow = nullptr;
        if (mWindow != nullptr) SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
    }
    SDL_Window* mWindow = nullptr;
    std::unique_ptr<TRenderer> mRenderer;

    static void Push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }
};

}  // namespace

TEST_F(FrameLoopTest, FixedStepUpdatesTheWindowManagerAtMostEvery16ms) {
    auto* window = new RecordingWindow();
    GetWindowManager()->PushWindow(window, false, 0);
    TGameApp app;
    gNow = 500;
    app.Tick(0);  // creates the task, due at 516
    EXPECT_TRUE(window->dts.empty());
    gNow = 516;
    app.Tick(0);
    ASSERT_EQ(window->dts.size(), 1u);
    EXPECT_FLOAT_EQ(window->dts[0], 0.516f);  // the first run measures from tick 0
    gNow = 520;
    app.Tick(0);
    EXPECT_EQ(window->dts.size(), 1u);
    gNow = 600;
    app.Tick(0);
    ASSERT_EQ(window->dts.size(), 2u);
    EXPECT_FLOAT_EQ(window->dts[1], 0.084f);
    EXPECT_EQ(app.GetTask()->mDue, 616u);
}

// Two losses before a gain (a minimise after a switch to another window) give one cover,
// which the gain takes away: nothing is left over the game.
TEST_F(FrameLoopTest, FocusLossShowsOnePauseCoverAndGainRemovesIt) {
    auto* screen = new RecordingWindow();
    GetWindowManager()->PushWindow(screen, false, 0);
    InputEvent lost{kEventFocus, 0, 0, 0, 0};
    EXPECT_TRUE(lost.Dispatch());
    EXPECT_TRUE(screen->IsPaused());
    EXPECT_TRUE(lost.Dispatch());
    EXPECT_FALSE(gAppActive);
    const auto& popups = GetWindowManager()->Popups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->mId, kPauseWindowId);
    EXPECT_TRUE(popups[0]->mVisible);
    EXPECT_FALSE(popups[0]->IsPaused());  // shown after the pause: it keeps running
    EXPECT_EQ(GetWindowManager()->GetTopPopup(), popups[0]);
    GetWindowManager()->Update(0.016f);
    EXPECT_TRUE(screen->dts.empty());
    InputEvent gained{kEventFocus, 1, 0, 0, 0};
    EXPECT_TRUE(gained.Dispatch());
    EXPECT_TRUE(gAppActive);
    EXPECT_FALSE(screen->IsPaused());
    EXPECT_TRUE(GetWindowManager()->Popups().empty());
    GetWindowManager()->Update(0.016f);
    EXPECT_EQ(screen->dts.size(), 1u);
    DestroyLog();
    std::string log = ReadFile(UserFolder() + "/log.txt");
    EXPECT_NE(log.find("Lost Focus\nLost Focus\nGot Focus\n"), std::string::npos);
}

TEST_F(FrameLoopTest, QuitRequestPushesSdlQuitAndStopsTheFrame) {
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);  // stays queued
    RunFrame();
    EXPECT_TRUE(gAppState.mQuit);
    SDL_Event e;
    std::vector<Uint32> left;
    // SDL stops a polling pass at its sentinel, so drain in two passes.
    for (int pass = 0; pass < 2; ++pass)
        while (SDL_PollEvent(&e)) left.push_back(e.type);
    EXPECT_EQ(left, (std::vector<Uint32>{SDL_WINDOWEVENT, SDL_QUIT}));
    EXPECT_TRUE(gAppActive);
}

TEST_F(FrameLoopTest, SdlQuitStillDispatchesTheRestButSkipsUpdateAndDraw) {
    auto* window = new RecordingWindow();
    GetWindowManager()->PushWindow(window, false, 0);
    gGameApp = new TGameApp();
    Push(SDL_QUIT);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    gNow = 5000;
    RunFrame();
    EXPECT_TRUE(gAppState.mQuit);
    EXPECT_FALSE(gAppActive);  // the event after SDL_QUIT was dispatched
    EXPECT_EQ(gGameApp->GetTask(), nullptr);  // no update ran
    InputEvent gained{kEventFocus, 1, 0, 0, 0};
    gained.Dispatch();
}

TEST_F(FrameLoopTest, FrameTimeComesFromTheTickSource) {
    gGameApp = new TGameApp();
    gNow = 700;
    gAppState.mLastTicks = 700;
    RunFrame();  // no tick has passed: no update
    EXPECT_EQ(gGameApp->GetTask(), nullptr);
    gNow = 720;
    RunFrame();
    EXPECT_NE(gGameApp->GetTask(), nullptr);
    EXPECT_EQ(gAppState.mLastTicks, 720u);
}

TEST_F(FrameLoopTest, KeepAwakeFollowsFullscreenAndFocus) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    TMySettings settings;  // fullscreen by default
    gAppState.mSettings = &settings;
    UpdateKeepAwake();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    // Released elsewhere (shutdown does so): the next update takes it again.
    SDL_EnableScreenSaver();
    UpdateKeepAwake();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    gAppActive = false;
    UpdateKeepAwake();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    gAppActive = true;
    gAppState.mSettings = nullptr;
}

TEST_F(FrameLoopTest, CursorRestsWhileThePointerIsOutsideTheWindow) {
    SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.Ok());
    ScopedWorkDir dir;
    ASSERT_TRUE(WriteSolidImage(dir.Path() + "/assets/strip.png", 32, 16, Rgba{255, 0, 0, 255}));
    dir.Write("assets/cursors.xml",
              "<root><cursors><cursor name=\"default\" filename=\"strip\" rect=\"0,0,16,16\" frames=\"2\"/>"
              "</cursors></root>");
    LoadCursors("cursors.xml");
    TGameCursors* cursors = GetGameCursors();
    ASSERT_TRUE(cursors->HasCurrent());
    gScaleX = gScaleY = 1.0f;

    InputEvent{kEventLeave, 0, 0, 0, 0}.Dispatch();
    EXPECT_FALSE(cursors->mPointerInside);
    UpdateFrame(0.1f);
    EXPECT_EQ(cursors->GetCurrent()->mFrame, 0);
    canvas.Clear(Rgba{0, 0, 0, 0});
    DrawFrame();
    EXPECT_EQ(canvas.Capture().CountDifferent(Rgba{0, 0, 0, 0}), 0);

    InputEvent{kEventMove, 0, 200, 100, 0}.Dispatch();
    EXPECT_TRUE(cursors->mPointerInside);
    UpdateFrame(0.1f);
    EXPECT_EQ(cursors->GetCurrent()->mFrame, 1);
    DrawFrame();
    EXPECT_EQ(canvas.At(200, 100), (Rgba{255, 0, 0, 255}));
    DestroyGameCursors();
}

TEST_F(FrameLoopTest, HiddenWindowIsNotDrawnAndShownFramesArePaced) {
    CountingWindow* screen = OpenHiddenWindowWithAScreen("paced", 320, 240);
    ASSERT_NE(screen, nullptr);
    SDL_Window* window = mWindow;

    gNow = 100;
    RunFrame();  // hidden: waits for an event (or a short while), updates, draws nothing
    RunFrame();
    EXPECT_EQ(screen->draws, 0);
    EXPECT_NE(gGameApp->GetTask(), nullptr);  // time still moves on

    SDL_ShowWindow(window);
    RunFrame();
    const auto firstEnd = std::chrono::steady_clock::now();
    RunFrame();
    const auto secondEnd = std::chrono::steady_clock::now();
    EXPECT_EQ(screen->draws, 2);
    // The software renderer presents at once; the frame loop waits out the rest of a
    // 60 Hz frame (the dummy display reports no refresh rate).
    EXPECT_GE(std::chrono::duration_cast<std::chrono::microseconds>(secondEnd - firstEnd).count(), 15000);

    SDL_MinimizeWindow(window);
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) {
        RunFrame();
        EXPECT_EQ(screen->draws, 2);
    }
    CloseWindow();
}

TEST_F(FrameLoopTest, TheWindowMadeHiddenAtStartUpIsShownByTheFirstFrameAtTheScaleItIsShownAt) {
    gVirtualWidth = 1360;
    gVirtualHeight = 768;
    CountingWindow* screen = OpenHiddenWindowWithAScreen("first", 800, 600);
    ASSERT_NE(screen, nullptr);
    SDL_Window* window = mWindow;
    // Scales left from before the window took its size, as start-up may leave them.
    SetCanvasScale(1360, 768, false);
    gWindowAwaitsFirstPicture = true;

    gNow = 100;
    RunFrame();
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
    EXPECT_FALSE(gWindowAwaitsFirstPicture);
    EXPECT_EQ(screen->draws, 1);  // drawn by the frame that showed it
    EXPECT_FLOAT_EQ(gScaleY, 600.0f / 768.0f);  // at the scale of the size it is shown at
    EXPECT_EQ(gCanvasOffsetX, -168);

    CloseWindow();
}

TEST_F(FrameLoopTest, AResizedWindowGetsTheScalesOfItsNewSize) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    gVirtualWidth = 1360;
    gVirtualHeight = 768;
    SDL_Window* window = SDL_CreateWindow("resized", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    gAppState.mWindow = window;
    SetCanvasScale(800, 600, false);
    EXPECT_EQ(gCanvasOffsetX, -168);
    SDL_SetWindowSize(window, 1360, 768);  // reported as a size change event
    RunFrame();
    EXPECT_FLOAT_EQ(gScaleX, 1.0f);
    EXPECT_FLOAT_EQ(gScaleY, 1.0f);
    EXPECT_EQ(gCanvasOffsetX, 0);
    gAppState.mWindow = nullptr;
    SDL_DestroyWindow(window);
}
