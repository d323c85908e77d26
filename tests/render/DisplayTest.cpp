/*
 * Checks how the game picks its screen and window sizes from the desktop and the listed modes, and
 * how those sizes become the scale and offset that place the canvas in the window. Sizes are
 * chosen first, scales and offsets follow from them, and WindowToCanvas turns pointer positions
 * back into canvas positions. Further tests draw into memory and read pixels back, or read the log
 * for the choices made. Results live in process-wide globals rather than return values, so a test
 * must set the globals it depends on and not count on what ran before it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "core/Log.h"
#include "core/Platform.h"
#include "core/Settings.h"
#include "render/Display.h"
#include "render/WindowDisplay.h"

using namespace testsupport;

namespace {

struct Size {
    uint32_t w, h;
};

// Runs the start-up choice and then a display mode change over a made-up desktop.
void ChooseFor(int desktopW, int desktopH, std::initializer_list<Size> modes, bool fullscreen) {
    // These inputs are written on every call, so a table row does not inherit them from the row
    // before.
    gVirtualWidth = 1360;
    gVirtualHeight = 768;
    mMaxResolutionWidth = 1280;
    mMaxResolutionHeight = 768;
    mWidthBeforeStart = desktopW;
    mHeightBeforeStart = desktopH;
    DisplayModeList list;
    for (const Size& m : modes) list.Add(m.w, m.h, SDL_PIXELFORMAT_RGB888);
    ChooseRealResolutionFrom(list);
    // Comes second because the scales are worked out from the real or windowed size that the
    // choice above has just stored.
    ComputeDisplayMode(fullscreen, true);
}

}  // namespace

// Every display global is put back as it was taken, each from its own value.
TEST(DisplayGlobals, RestoreSetsEveryGlobalAsTaken) {
    // Pointers let the same loops fill, spoil and check the globals. They receive 101 to 113, all
    // different, so two fields swapped in Take or Restore would show up.
    int* ints[] = {&gVirtualWidth,          &gVirtualHeight,          &mWidthBeforeStart,
                   &mHeightBeforeStart,     &mMaxResolutionWidth,     &mMaxResolutionHeight,
                   &mRealResolutionWidth,   &mRealResolutionHeight,   &mWindowedResolutionWidth,
                   &mWindowedResolutionHeight, &gCanvasOffsetX,       &gCanvasOffsetY,
                   &gPortraitMode};
    // Holds the values found on entry, so that the last line can hand them on to later tests
    // unchanged.
    const TDisplayGlobals before = TDisplayGlobals::Take();
    int value = 100;
    for (int* global : ints) *global = ++value;
    gScaleX = 0.25f, gScaleY = 0.75f, gAppActive = false;
    const TDisplayGlobals taken = TDisplayGlobals::Take();
    // -1 is none of the values taken, so a global that Restore forgets fails the check below.
    for (int* global : ints) *global = -1;
    gScaleX = gScaleY = 2.0f, gAppActive = true;
    taken.Restore();
    // Restarting the counter replays the same sequence. In a failure message, value - 100 is the
    // position in the list, with 1 for gVirtualWidth.
    value = 100;
    for (int* global : ints) EXPECT_EQ(*global, ++value) << "display global " << value - 100;
    EXPECT_EQ(gScaleX, 0.25f);
    EXPECT_EQ(gScaleY, 0.75f);
    EXPECT_FALSE(gAppActive);
    before.Restore();
}

TEST(DisplayModeList, OrdersByAreaAndDropsEqualAreas) {
    DisplayModeList list;
    EXPECT_TRUE(list.Add(800, 600, SDL_PIXELFORMAT_RGB888));
    EXPECT_TRUE(list.Add(1920, 1080, SDL_PIXELFORMAT_RGB888));
    EXPECT_FALSE(list.Add(1080, 1920, SDL_PIXELFORMAT_RGB888));  // same area as 1920 x 1080
    EXPECT_TRUE(list.Add(1024, 768, SDL_PIXELFORMAT_RGB888));
    std::vector<uint32_t> widths;
    // The areas are 2073600, 786432 and 480000, so iteration runs from the largest mode to the
    // smallest, whatever the order of adding.
    for (const DisplayMode* m : list.Modes()) widths.push_back(m->width);
    EXPECT_EQ(widths, (std::vector<uint32_t>{1920, 1024, 800}));
    // An aspect of about 1.78 shows that the first mode of that area stayed; the rejected portrait
    // one would give 0.5625.
    EXPECT_FLOAT_EQ((*list.Modes().begin())->aspect, 1920.0f / 1080.0f);
}

TEST(DisplayMode, DesktopAndFullscreenTable) {
    // When the 4:3 crop applies, 1024 of the 1360 canvas columns are visible and (1360 - 1024) / 2
    // = 168 are hidden on each side, hence the offset of -168 and a width scale divided by 1024.
    // Without the crop the divisor is 1360 and the offset 0. Fullscreen scales start from the real
    // size, windowed ones from the windowed size: 1280x960 gives 1280 / 1360 fullscreen, but 1024
    // / 1024 in a window.
    const struct {
        const char* name;
        int desktopW, desktopH;
        // The list only refers to its elements. They live as long as cases because each row is
        // brace-initialised in place; a constructor taking the list would leave it dangling.
        std::initializer_list<Size> modes;
        bool fullscreen;
        int realW, realH, windowedW, windowedH;
        float scaleX, scaleY;
        int offsetX;
    } cases[] = {
        {"1920x1080 windowed, 1360x768 listed", 1920, 1080, {{1920, 1080}, {1360, 768}, {1024, 768}}, false,
         1920, 1080, 1360, 768, 1.0f, 1.0f, 0},
        {"1920x1080 windowed, 4:3 fallback", 1920, 1080, {{1920, 1080}, {1280, 1024}, {1024, 768}, {800, 600}}, false,
         1920, 1080, 1024, 768, 1.0f, 1.0f, -168},
        {"1024x768 fullscreen crops", 1024, 768, {{1024, 768}, {800, 600}}, true,
         1024, 768, 800, 600, 1.0f, 1.0f, -168},
        {"1280x1024 fullscreen, no crop", 1280, 1024, {{1280, 1024}}, true,
         1280, 1024, 800, 600, 1280.0f / 1360.0f, 1024.0f / 768.0f, 0},
        {"1280x960 fullscreen, wider than 1024", 1280, 960, {{1280, 960}, {1024, 768}}, true,
         1280, 960, 1024, 768, 1280.0f / 1360.0f, 960.0f / 768.0f, 0},
        {"1280x960 windowed 4:3 crops", 1280, 960, {{1280, 960}, {1024, 768}}, false,
         1280, 960, 1024, 768, 1.0f, 1.0f, -168},
        {"small desktop windowed", 1024, 768, {{1024, 768}, {800, 600}}, false,
         800, 600, 800, 600, 800.0f / 1024.0f, 600.0f / 768.0f, -168},
        {"portrait fullscreen", 768, 1366, {{768, 1366}}, true,
         768, 1280, 800, 600, 768.0f / 1360.0f, 1280.0f / 768.0f, 0},
        {"portrait small windowed", 768, 1024, {}, false,
         600, 800, 800, 600, 800.0f / 1024.0f, 600.0f / 768.0f, -168},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChooseFor(c.desktopW, c.desktopH, c.modes, c.fullscreen);
        EXPECT_EQ(mRealResolutionWidth, c.realW);
        EXPECT_EQ(mRealResolutionHeight, c.realH);
        EXPECT_EQ(mWindowedResolutionWidth, c.windowedW);
        EXPECT_EQ(mWindowedResolutionHeight, c.windowedH);
        EXPECT_FLOAT_EQ(gScaleX, c.scaleX);
        EXPECT_FLOAT_EQ(gScaleY, c.scaleY);
        EXPECT_EQ(gCanvasOffsetX, c.offsetX);
    }
}

TEST(DisplayMode, NoModesKeepsTheDefaultMaximumAndLogsPortrait) {
    UseGameIdentity();
    DestroyLog();  // a log opened by an earlier test writes elsewhere
    gVirtualWidth = 1360;
    gVirtualHeight = 768;
    mMaxResolutionWidth = 1280;
    mMaxResolutionHeight = 768;
    mWidthBeforeStart = 1920;
    mHeightBeforeStart = 1080;
    // With no modes to pick from, the real size is the 1280 x 768 maximum, not the larger desktop,
    // and the window falls back to 800 x 600.
    DisplayModeList none;
    ChooseRealResolutionFrom(none);
    EXPECT_EQ(mRealResolutionWidth, 1280);
    EXPECT_EQ(mRealResolutionHeight, 768);
    EXPECT_EQ(mWindowedResolutionWidth, 800);
    EXPECT_EQ(mWindowedResolutionHeight, 600);

    // A desktop taller than wide turns the maximum round: 1280 x 768 becomes 768 x 1280, which
    // stays below the desktop height of 1366.
    mWidthBeforeStart = 768;
    mHeightBeforeStart = 1366;
    ChooseRealResolutionFrom(none);
    EXPECT_EQ(gPortraitMode, 1);
    EXPECT_EQ(mRealResolutionWidth, 768);
    EXPECT_EQ(mRealResolutionHeight, 1280);
    DestroyLog();
    EXPECT_NE(ReadFile(UserFolder() + "/log.txt").find("portrait mode\n"), std::string::npos);
}

TEST(DisplayMode, RectOutlineSkipsBandsOffTheLeftEdge) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    // Declared before wrapper, so it is destroyed after it. The renderer draws straight into this
    // surface's memory, which must therefore outlast it.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> keep(surface, SDL_FreeSurface);
    TRenderer wrapper(renderer);
    gRenderer = &wrapper;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const float white[4] = {1, 1, 1, 1};
    DrawRectOutline(-5, 2, 20, 10, white);
    // SDL may queue drawing commands; presenting flushes them, so the pixels are final before they
    // are read.
    SDL_RenderPresent(renderer);
    // RGBA32 stores red in the first of four bytes, so this returns the red component: 255 for the
    // white outline, 0 for the black ground. Rows are pitch bytes apart.
    auto pixel = [&](int x, int y) {
        return static_cast<uint8_t*>(surface->pixels)[y * surface->pitch + x * 4];
    };
    // The rectangle covers x from -5 to 14 and y from 2 to 11. The point (5, 2) lies on its top
    // edge and would be white if that band were clipped at x = 0 instead of skipped.
    EXPECT_EQ(pixel(14, 5), 255);  // right band at x = -5 + 20 - 1
    EXPECT_EQ(pixel(5, 2), 0);     // no top band: x < 0
    EXPECT_EQ(pixel(0, 5), 0);     // no left band
    gRenderer = nullptr;
}

TEST(DisplayMode, ScalesFollowTheSizeTheWindowReallyGot) {
    UseGameIdentity();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    gVirtualWidth = 1360;
    gVirtualHeight = 768;
    SDL_Window* window = SDL_CreateWindow("display", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    GetPlatform()->SetWindow(window);
    // The game believes in a 1360 x 768 desktop; the dummy display has only 1024 x 768, so
    // the fullscreen window gets that instead of the size asked for.
    mWidthBeforeStart = 1360;
    mHeightBeforeStart = 768;
    SetDisplayControl(&GetWindowDisplay());
    TMySettings settings;
    settings.SetDisplayMode(true, true);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // Guards the premise: had the window got the width asked for, the checks below could not tell
    // the real size from the requested one.
    ASSERT_NE(w, 1360);
    EXPECT_TRUE(GetWindowDisplay().IsWindowFullscreen());
    EXPECT_FLOAT_EQ(gScaleX, static_cast<float>(w) / 1360.0f);
    EXPECT_FLOAT_EQ(gScaleY, static_cast<float>(h) / 768.0f);
    EXPECT_EQ(gCanvasOffsetX, 0);  // 4:3, but fullscreen on a desktop wider than 1024
    // The pointer at the window's far corner is the canvas' far corner.
    int32_t x = 0, y = 0;
    // At a width of 1024, 1023 * 1360 / 1024 is 1358.67, so the result can land just short of
    // column 1359; the tolerance of 1 allows for that.
    WindowToCanvas(w - 1, h - 1, x, y);
    EXPECT_NEAR(x, 1359, 1);
    EXPECT_NEAR(y, 767, 1);

    // Windowed again at the 800 x 600 it asks for: the 4:3 crop.
    settings.SetDisplayMode(false, true);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_FLOAT_EQ(gScaleX, 800.0f / 1024.0f);
    EXPECT_EQ(gCanvasOffsetX, -168);
    EXPECT_FALSE(GetWindowDisplay().IsWindowFullscreen());
    // The display control and the platform let go of the window before it is destroyed.
    SetDisplayControl(nullptr);
    GetPlatform()->SetWindow(nullptr);
    SDL_DestroyWindow(window);
    SDL_Quit();
    DestroyLog();
}

TEST(DisplayMode, WindowPixelsBecomeCanvasPixels) {
    gScaleX = 800.0f / 1024.0f;
    gScaleY = 600.0f / 768.0f;
    gCanvasOffsetX = -168;
    gCanvasOffsetY = 0;
    int32_t x = 0, y = 0;
    // The mapping is position / scale - offset, so the window's left edge shows canvas column 168,
    // the first one the crop leaves visible.
    WindowToCanvas(0, 0, x, y);
    EXPECT_EQ(x, 168);
    EXPECT_EQ(y, 0);
    WindowToCanvas(799, 599, x, y);
    EXPECT_EQ(x, 1190);  // 799 * 1.28 + 168 = 1190.72, truncated
    EXPECT_EQ(y, 766);
    // Puts back an unscaled, uncropped canvas for the tests that follow.
    gScaleX = gScaleY = 1.0f;
    gCanvasOffsetX = 0;
}

// Fill colours come from description files: out-of-range and non-numeric components are
// clamped to 0..1 rather than overflowing or wrapping, and the draw colour is put back.
TEST(DisplayMode, FillRectClampsDescriptionColours) {
    SoftwareCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.Ok());
    canvas.Clear(kClear);
    // Blue differs from both the fill and the clear colour, so the last check can tell whether
    // FillRect put the draw colour back.
    SDL_SetRenderDrawColor(canvas.Renderer(), 0, 0, 255, 255);
    // Clamping gives 1, 0, 0 and 1, which is opaque red. The first value, multiplied by 255, would
    // not fit an int, and NaN must end up as 0.
    const float colour[4] = {2147483647.0f, -3.0f, std::nanf(""), 1.5f};
    gRenderer->FillRect(SDL_Rect{0, 0, 4, 4}, colour);
    EXPECT_EQ(canvas.At(1, 1), kRed) << ToString(canvas.At(1, 1));
    EXPECT_EQ(canvas.At(6, 6), kClear);
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(canvas.Renderer(), &r, &g, &b, &a);
    // Widened to int so that a failure prints numbers, not characters.
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{0, 0, 255, 255}));
}

// Every start logs what was asked, what was chosen and why. A name SDL does not know would
// have SDL pass over it and make OpenGL (on a machine without a GPU, on the software
// rasteriser): it is logged and the game's own choice taken.
TEST(DisplayMode, TheRendererChoiceIsLoggedAndAnUnknownNameLeftToTheGame) {
    const struct {
        const char* named;  // SDL_RENDER_DRIVER, null for none
        // Fragments that must all occur in the log. Those ending in "because " or "(" stop there,
        // leaving the rest of the line unchecked. The row with "Software" shows that a name
        // differing only in case counts as known.
        std::vector<std::string> lines;
    } cases[] = {
        {nullptr, {"renderer: SDL_RENDER_DRIVER not set; chosen: software, because "}},
        {"vulkan-of-the-future",
         {"SDL_RENDER_DRIVER=\"vulkan-of-the-future\" names no renderer SDL knows (",
          "renderer: SDL_RENDER_DRIVER=\"vulkan-of-the-future\" (unknown); chosen: software, because "}},
        {"Software", {"renderer: SDL_RENDER_DRIVER=\"Software\"; chosen: software, because SDL_RENDER_DRIVER names it"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named ? c.named : "(not set)");
        UseGameIdentity();
        DestroyLog();
        // Otherwise lines logged by an earlier case could satisfy this one's search.
        RemoveTree(UserFolder() + "/log.txt");
        // Both variables must be in place before SDL starts and the renderer is created, as that
        // is when they are read.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (c.named)
            setenv("SDL_RENDER_DRIVER", c.named, 1);
        else
            unsetenv("SDL_RENDER_DRIVER");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        SDL_Window* window = SDL_CreateWindow("renderer", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr);
        {
            // The inner block ends the renderer's life before its window is destroyed.
            TRenderer renderer(window);
            ASSERT_NE(renderer.GetRenderer(), nullptr);
            SDL_RendererInfo info;
            ASSERT_EQ(SDL_GetRendererInfo(renderer.GetRenderer(), &info), 0);
            EXPECT_STREQ(info.name, "software");
        }
        SDL_DestroyWindow(window);
        SDL_Quit();
        // Keeps the named driver from steering renderers created by later tests.
        unsetenv("SDL_RENDER_DRIVER");
        DestroyLog();
        const std::string log = ReadFile(UserFolder() + "/log.txt");
        for (const std::string& line : c.lines) EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
}
