#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "app/FramePacer.h"
#include "render/CanvasTarget.h"
#include "render/FrameRecorder.h"
#include "scene/Factories.h"
#include "scene/ToolList.h"
#include "screens/BackgroundRoom.h"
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

// A screen that shows a room: its update moves the room, its draw draws it.
struct RoomScreen : TMyWindow {
    bool Update(float dt) override {
        room.Update(dt);
        ++updates;
        return false;
    }
    void Draw() override {
        room.Draw();
        ++draws;
    }
    TBackgroundRoom room;
    int updates = 0;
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
        // The cursors a test before loaded (their pictures made on its renderer, the pointer
        // perhaps left outside) and its wait for a first picture are not this test's.
        DestroyGameCursors();
        gWindowAwaitsFirstPicture = false;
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
        DestroyGameCursors();
        gWindowAwaitsFirstPicture = false;
        DestroyLog();
        SDL_Quit();
    }
    // A hidden window on the software renderer, the game's globals pointing at it.
    bool OpenHiddenWindow(const char* title, int width, int height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        mWindow = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_HIDDEN);
        if (mWindow == nullptr) return false;
        mRenderer = std::make_unique<TRenderer>(SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE));
        if (mRenderer->GetRenderer() == nullptr) return false;
        gRenderer = mRenderer.get();
        gAppState.mWindow = mWindow;
        return true;
    }
    // That window, a screen on the window manager (a counting one unless asked) and the
    // application object.
    template <typename Screen = CountingWindow>
    Screen* OpenHiddenWindowWithAScreen(const char* title, int width, int height) {
        if (!OpenHiddenWindow(title, width, height)) return nullptr;
        auto* screen = new Screen();
        GetWindowManager()->PushWindow(screen, false, 0);
        gGameApp = new TGameApp();
        return screen;
    }
    void CloseWindow() {
        GetCanvasTarget().Release();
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

// The canvas's pixels as the last frame left them.
std::vector<uint32_t> ReadCanvas() {
    SDL_Renderer* renderer = gRenderer->GetRenderer();
    SDL_Texture* texture = GetCanvasTarget().GetTexture();
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_SetRenderTarget(renderer, texture);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    SDL_SetRenderTarget(renderer, nullptr);
    return pixels;
}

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

// A screen that notes, at each draw, whether the window was on the screen then.
struct WatchingWindow : TMyWindow {
    void Draw() override { shownAtDraw.push_back(!(SDL_GetWindowFlags(gAppState.mWindow) & SDL_WINDOW_HIDDEN)); }
    std::vector<bool> shownAtDraw;
};

// The window made hidden at start-up gets its first picture drawn while it is still hidden,
// and is shown by the same frame, before the picture is presented: it is never on the
// screen waiting for a picture that is still being drawn.
TEST_F(FrameLoopTest, TheWindowMadeHiddenAtStartUpIsShownAfterItsFirstPictureIsDrawn) {
    gVirtualWidth = 1360;
    gVirtualHeight = 768;
    auto* screen = OpenHiddenWindowWithAScreen<WatchingWindow>("first", 800, 600);
    ASSERT_NE(screen, nullptr);
    // The scales start-up left for the size the window is made at.
    SetCanvasScale(800, 600, false);
    gWindowAwaitsFirstPicture = true;

    gNow = 100;
    RunFrame();
    EXPECT_FALSE(SDL_GetWindowFlags(mWindow) & SDL_WINDOW_HIDDEN);
    EXPECT_FALSE(gWindowAwaitsFirstPicture);
    EXPECT_EQ(screen->shownAtDraw, std::vector<bool>{false});  // drawn once, while hidden
    EXPECT_FLOAT_EQ(gScaleY, 600.0f / 768.0f);
    EXPECT_EQ(gCanvasOffsetX, -168);
    CloseWindow();
}

// Whatever scales start-up left, the first picture is drawn once, while the window is
// hidden, at the scale of the size the window is shown at: nothing is drawn again once it
// is on the screen.
TEST_F(FrameLoopTest, TheFirstPictureIsDrawnOnceAtTheSizeTheWindowIsShownAt) {
    gVirtualWidth = 1360;
    gVirtualHeight = 768;
    auto* screen = OpenHiddenWindowWithAScreen<WatchingWindow>("first", 800, 600);
    ASSERT_NE(screen, nullptr);
    // Scales left from before the window took its size, as start-up may leave them.
    SetCanvasScale(1360, 768, false);
    gWindowAwaitsFirstPicture = true;

    gNow = 100;
    RunFrame();
    EXPECT_FALSE(SDL_GetWindowFlags(mWindow) & SDL_WINDOW_HIDDEN);
    EXPECT_EQ(screen->shownAtDraw, std::vector<bool>{false});
    EXPECT_FLOAT_EQ(gScaleY, 600.0f / 768.0f);  // at the scale of the size it is shown at
    EXPECT_EQ(gCanvasOffsetX, -168);
    int w = 0, h = 0;
    SDL_QueryTexture(GetCanvasTarget().GetTexture(), nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 1024);  // the canvas presented is the middle columns the window shows
    EXPECT_EQ(h, 768);
    CloseWindow();
}

// Full screen is given only at the show, in the display mode chosen for the window, whose
// size is known before: the first picture is drawn once, while hidden, for that size (here
// the 4:3 crop of a 1024 x 768 screen, which the window's own 1000 x 600 would not have),
// and that is what the window shows.
TEST_F(FrameLoopTest, AWindowShownFullScreenHasItsFirstPictureDrawnOnceForTheFullScreen) {
    gVirtualWidth = 1360;
    gVirtualHeight = 768;
    auto* screen = OpenHiddenWindowWithAScreen<WatchingWindow>("first", 1000, 600);
    ASSERT_NE(screen, nullptr);
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    ASSERT_EQ(desktop.w, 1024);  // the dummy display's
    ASSERT_EQ(desktop.h, 768);
    const int widthBefore = mWidthBeforeStart;
    mWidthBeforeStart = desktop.w;
    ASSERT_EQ(SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN), 0);
    ASSERT_TRUE(SDL_GetWindowFlags(mWindow) & SDL_WINDOW_HIDDEN);
    SetCanvasScale(1000, 600, true);  // as start-up leaves them for the hidden window
    ASSERT_EQ(gCanvasOffsetX, 0);
    gWindowAwaitsFirstPicture = true;

    gNow = 100;
    RunFrame();
    mWidthBeforeStart = widthBefore;
    EXPECT_FALSE(SDL_GetWindowFlags(mWindow) & SDL_WINDOW_HIDDEN);
    int shownW = 0, shownH = 0;
    SDL_GetWindowSize(mWindow, &shownW, &shownH);
    EXPECT_EQ(shownW, 1024);
    EXPECT_EQ(shownH, 768);
    EXPECT_EQ(screen->shownAtDraw, std::vector<bool>{false});  // drawn once, while hidden
    EXPECT_FLOAT_EQ(gScaleX, 1.0f);
    EXPECT_EQ(gCanvasOffsetX, -168);
    int w = 0, h = 0;
    SDL_QueryTexture(GetCanvasTarget().GetTexture(), nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    CloseWindow();
}

// A first picture the window system shows from the window's map (its background) is the
// window's picture until the game's own reaches it: that present sends nothing into the
// window surface, and the next frame presents whole, though it drew nothing new.
TEST_F(FrameLoopTest, AFirstPictureTheWindowSystemShowsIsPresentedByTheNextFrameWhole) {
    gVirtualWidth = 1360;
    gVirtualHeight = 768;
    ASSERT_TRUE(OpenHiddenWindow("first", 1360, 768));
    SetCanvasScale(1360, 768, true);
    SDL_Renderer* renderer = gRenderer->GetRenderer();
    TCanvasTarget& canvas = GetCanvasTarget();
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const auto drawRed = [&] {
        if (!canvas.Begin(renderer)) return false;
        gRenderer->FillRect(SDL_Rect{0, 0, 1360, 768}, red);
        return canvas.Finish();
    };
    const auto redPixels = [&] {
        SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
        int count = 0;
        for (int y = 0; y < surface->h; y += 16)
            for (int x = 0; x < surface->w; x += 16) {
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGB(static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x], surface->format, &r, &g,
                           &b);
                count += r == 255 && g == 0 && b == 0;
            }
        return count;
    };
    const bool drew = drawRed();
    ASSERT_TRUE(drew);
    canvas.ShowsFirstPictureAt(1360, 768);
    bool shown = false;
    ASSERT_TRUE(canvas.Present(drew, [&] {
        shown = canvas.FirstPicture() != nullptr;
        SDL_ShowWindow(mWindow);
        canvas.FirstPictureShownOnMap();
        return true;
    }));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(canvas.PresentOwed());
    EXPECT_EQ(redPixels(), 0) << "the picture shown from the map was sent again";

    EXPECT_FALSE(drawRed());  // the same frame: nothing drawn
    EXPECT_TRUE(canvas.Present(false));
    EXPECT_FALSE(canvas.PresentOwed());
    EXPECT_EQ(redPixels(), (1360 / 16) * (768 / 16));
    CloseWindow();
}

// Until the window is on the screen no pointer event has said where the pointer is over it:
// the first picture, and the frames after it, are drawn without the game's cursor (which
// would stand at a place the pointer never was, the canvas's corner), until the first
// pointer event places it.
TEST_F(FrameLoopTest, TheFirstPictureHasNoCursorUntilAPointerEventPlacesIt) {
    gVirtualWidth = 1360;
    gVirtualHeight = 768;
    ScopedWorkDir dir;
    ASSERT_TRUE(WriteSolidImage(dir.Path() + "/assets/arrow.png", 16, 16, Rgba{255, 0, 0, 255}));
    dir.Write("assets/cursors.xml",
              "<root><cursors><cursor name=\"default\" filename=\"arrow\" rect=\"0,0,16,16\" frames=\"1\"/>"
              "</cursors></root>");
    ASSERT_TRUE(OpenHiddenWindow("cursor", 1360, 768));
    gGameApp = new TGameApp();
    LoadCursors("cursors.xml");
    TGameCursors* cursors = GetGameCursors();
    ASSERT_TRUE(cursors->HasCurrent());
    ASSERT_TRUE(cursors->mPointerInside);  // as a start leaves it: no leave event came
    SetCanvasScale(1360, 768, true);
    gWindowAwaitsFirstPicture = true;
    const auto redAt = [](const std::vector<uint32_t>& pixels, int x, int y) {
        return (pixels[static_cast<size_t>(y) * 1360 + static_cast<size_t>(x)] & 0xFFFFFF) == 0xFF0000;
    };

    gNow = 100;
    RunFrame();
    std::vector<uint32_t> first = ReadCanvas();
    ASSERT_EQ(first.size(), 1360u * 768u);
    EXPECT_FALSE(redAt(first, cursors->mX + 4, cursors->mY + 4)) << "the cursor stands in the first picture";
    GetFramePacer().DrawNow();
    gNow = 150;
    RunFrame();
    EXPECT_FALSE(redAt(ReadCanvas(), cursors->mX + 4, cursors->mY + 4)) << "the cursor stands in the next frame";

    SDL_Event motion;
    SDL_zero(motion);
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(mWindow);
    motion.motion.x = 600;
    motion.motion.y = 300;
    SDL_PushEvent(&motion);
    gNow = 200;
    RunFrame();
    std::vector<uint32_t> next = ReadCanvas();
    EXPECT_TRUE(redAt(next, 604, 304)) << "no cursor at the pointer after its event";
    EXPECT_FALSE(redAt(next, 4, 4));
    DestroyGameCursors();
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


namespace {

// The loop's clock in microseconds for the pacer, in milliseconds for the game's ticks; the
// pacer's sleeps and waits move it on.
uint64_t gMicros = 0;

}  // namespace

// Frames of a room whose pictures move slowly are drawn every other frame, the frames
// between still updating, so each frame drawn shows exactly the picture it shows when every
// frame is drawn; a room whose picture moves quickly is drawn every frame.
TEST_F(FrameLoopTest, SlowMotionIsDrawnEveryOtherFrameAndEachFrameDrawnIsAsWhenAllAre) {
    gVirtualWidth = 1360;
    gVirtualHeight = 768;
    ASSERT_TRUE(OpenHiddenWindow("motion", 680, 384));
    SDL_ShowWindow(mWindow);
    gWindowAwaitsFirstPicture = false;
    ScopedWorkDir dir;
    ASSERT_TRUE(WriteSolidImage(dir.Path() + "/assets/textures/sky.png", 1360, 768, Rgba{20, 30, 90, 255}));
    ASSERT_TRUE(WriteSolidImage(dir.Path() + "/assets/textures/cloud.png", 40, 20, Rgba{240, 240, 250, 200}));
    CreateFactories();
    SetTickSource([] { return static_cast<uint32_t>(gMicros / 1000); });
    struct Run {
        std::vector<uint64_t> times;  // when each frame began
        std::vector<bool> drawn;
        std::vector<std::vector<uint32_t>> frames;
        int updates = 0;
    };
    // A cloud crossing a sky at that many pixels a second; the effector's x channel lags an
    // update behind, so an update left out would show. Paced as the game paces, or, given
    // the times of another run, at those times with every frame drawn.
    const auto run = [&](int pixelsPerSecond, const Run* timesOf) {
        dir.Write("assets/moving.xml",
                  "<room><Common name='moving'/><Objects><object id='sky' name='sky' x='0' y='0'/>"
                  "<object id='cloud' name='cloud' x='0' y='100' effector='drift'/></Objects>"
                  "<effector name='drift' play='1' loop='-1'><key id='x' time='0' value='0'/><key id='x' "
                  "time='40' value='" + std::to_string(pixelsPerSecond * 40) + "'/></effector></room>");
        gMicros = 1000000;
        gAppState.mLastTicks = static_cast<uint32_t>(gMicros / 1000);
        delete gGameApp;
        gGameApp = new TGameApp();
        auto* screen = new RoomScreen();
        screen->room.Load("moving.xml");
        screen->room.Show();
        GetWindowManager()->PushWindow(screen, false, 0);
        if (timesOf)
            GetFramePacer() = TFramePacer([] { return gMicros; }, [](uint64_t) {}, [](uint64_t) { return false; });
        else
            GetFramePacer() = TFramePacer([] { return gMicros; }, [](uint64_t us) { gMicros += us; },
                                          [](uint64_t us) {
                                              gMicros += us;
                                              return false;
                                          });
        GetFramePacer().SetPeriod(RefreshPeriodOf(mWindow));
        GetFrameRecorder().Invalidate();
        Run result;
        for (size_t frame = 0; frame < 60; ++frame) {
            if (timesOf) {
                gMicros = timesOf->times[frame];
                GetFramePacer().DrawNow();
            }
            result.times.push_back(gMicros);
            const int before = screen->draws;
            gMicros += 2000;  // the frame's own work
            RunFrame();
            result.drawn.push_back(screen->draws > before);
            result.frames.push_back(ReadCanvas());
        }
        result.updates = screen->updates;
        DestroyWindowManagerAndTestWindows();
        DestroyToolLists();
        return result;
    };
    const auto count = [](const std::vector<bool>& drawn) { return std::count(drawn.begin(), drawn.end(), true); };

    const Run slow = run(27, nullptr);  // 0.45 pixels a frame, the menu's slow cloud
    const Run every = run(27, &slow);
    EXPECT_EQ(count(every.drawn), 60);
    EXPECT_EQ(slow.updates, every.updates);  // the frames not drawn update all the same
    EXPECT_GE(slow.updates, 55);
    EXPECT_LE(count(slow.drawn), 36);
    for (size_t i = 0; i < slow.drawn.size(); ++i) {
        if (slow.drawn[i]) {
            EXPECT_TRUE(slow.frames[i] == every.frames[i]) << "frame " << i;
        }
    }
    EXPECT_FALSE(slow.frames.front() == slow.frames.back());  // the cloud did move

    const Run quick = run(180, nullptr);  // 3 pixels a frame
    EXPECT_EQ(count(quick.drawn), 60);

    GetFramePacer() = TFramePacer();
    DestroyFactories();
    CloseWindow();
}
