// The frame check (KM_FRAME_CHECK) compares each frame the recorder leaves on its target
// with a plain redraw of the frame's calls: frames drawn whole, where they changed, or left
// undrawn pass; a pixel painted behind the recorder's back, which an unchanged frame keeps
// on the target, is found, and the first such frame is reported with both pictures. Then
// the window's picture is compared with the canvas plainly scaled, at 1:1 and at the
// window modes' scales: a window that lost its picture and was sent only the places drawn
// again is found. On OpenGL, a copy at a fractional place leaves the pixel its edge does
// not reach to what lies below.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>
// gcc says it builds with AddressSanitizer by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define KM_ADDRESS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KM_ADDRESS_CHECKED 1
#endif
#endif
#if defined(KM_ADDRESS_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "render/CanvasTarget.h"
#include "render/Display.h"
#include "render/FrameRecorder.h"

using namespace testsupport;

namespace {

TEST(FrameCheck, AFrameThatIsNotItsPlainRedrawIsReportedWithBothPictures) {
    SoftwareCanvas canvas(64, 32);
    ASSERT_TRUE(canvas.Ok());
    SDL_Renderer* renderer = canvas.Renderer();
    TempDir pictures;
    setenv("KM_FRAME_CHECK", pictures.Path().c_str(), 1);
    TFrameRecorder recorder;
    recorder.Check().SetOn(true);
    SDL_Texture* red = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 8, 8);
    Uint32 pixels[64];
    for (Uint32& p : pixels) p = 0xFFFF0000u;
    SDL_UpdateTexture(red, nullptr, pixels, 8 * 4);
    const auto frame = [&](float x) {
        recorder.Begin(renderer);
        recorder.Copy(renderer, red, SDL_Rect{0, 0, 8, 8}, SDL_FRect{x, 4, 8, 8});
        recorder.Copy(renderer, red, SDL_Rect{0, 0, 8, 8}, SDL_FRect{40, 20, 8, 8});
        return recorder.End(false);
    };
    EXPECT_TRUE(frame(4));       // whole
    EXPECT_TRUE(frame(6.5f));    // where it changed
    EXPECT_FALSE(frame(6.5f));   // unchanged, left as it is
    EXPECT_EQ(recorder.Check().FramesChecked(), 3u);
    EXPECT_EQ(recorder.Check().FramesDiffering(), 0u);

    SDL_SetRenderDrawColor(renderer, 0, 255, 0, 255);
    const SDL_Rect behind{30, 2, 2, 2};
    SDL_RenderFillRect(renderer, &behind);
    EXPECT_FALSE(frame(6.5f));
    EXPECT_FALSE(frame(6.5f));
    EXPECT_EQ(recorder.Check().FramesDiffering(), 2u);
    // Reported once, with the frame as drawn (the green pixels kept) and as redrawn.
    SDL_Surface* drawn = SDL_LoadBMP((pictures / "frame-check-drawn.bmp").c_str());
    SDL_Surface* redrawn = SDL_LoadBMP((pictures / "frame-check-redrawn.bmp").c_str());
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(redrawn, nullptr);
    const auto at = [](SDL_Surface* s, int x, int y) {
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(*reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4), s->format, &r, &g,
                   &b);
        return Rgba{r, g, b, 255};
    };
    EXPECT_EQ(at(drawn, 31, 3), kGreen);
    EXPECT_EQ(at(redrawn, 31, 3), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(at(drawn, 8, 6), kRed);
    EXPECT_EQ(at(redrawn, 8, 6), kRed);
    SDL_FreeSurface(drawn);
    SDL_FreeSurface(redrawn);
    unsetenv("KM_FRAME_CHECK");
    SDL_DestroyTexture(red);
}

// The game's way of a frame to the window on SDL's software renderer: drawn into the canvas
// target, presented into the window surface where it changed. The window check follows it.
class WindowCheckTest : public ::testing::TestWithParam<SDL_Point> {
protected:
    void SetUp() override {
        setenv("KM_FRAME_CHECK", mPictures.Path().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        const SDL_Point size = GetParam();
        gVirtualWidth = 1360;
        gVirtualHeight = 768;
        SetCanvasScale(size.x, size.y, false);
        mWindow = SDL_CreateWindow("checked", 0, 0, size.x, size.y, SDL_WINDOW_HIDDEN);
        ASSERT_NE(mWindow, nullptr);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        ASSERT_NE(mRenderer, nullptr);
        Uint32 pixels[32 * 32];
        for (int i = 0; i < 32 * 32; ++i)  // edges a scale blends: stripes of three colours
            pixels[i] = (i % 32) % 3 == 0 ? 0xFFFF0000u : (i / 32) % 4 == 0 ? 0xFF00FF00u : 0xFF2040C0u;
        mSprite = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 32, 32);
        ASSERT_NE(mSprite, nullptr);
        SDL_UpdateTexture(mSprite, nullptr, pixels, 32 * 4);
        SDL_SetTextureBlendMode(mSprite, SDL_BLENDMODE_BLEND);
        // A check of its own for each window size, as a run has.
        GetFrameRecorder().Check() = TFrameCheck();
        GetFrameRecorder().Check().SetOn(true);
        GetFrameRecorder().Invalidate();
    }
    void TearDown() override {
        GetCanvasTarget().Release();
        if (mSprite) SDL_DestroyTexture(mSprite);
        if (mRenderer) SDL_DestroyRenderer(mRenderer);
        if (mWindow) SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("KM_FRAME_CHECK");
        gCanvasOffsetX = 0;
        gScaleX = gScaleY = 1.0f;
    }
    // One frame of the game: a background and the sprite at (x, 300), drawn and presented.
    bool Frame(float x) {
        TCanvasTarget& canvas = GetCanvasTarget();
        if (!canvas.Begin(mRenderer)) return false;
        TFrameRecorder& recorder = GetFrameRecorder();
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(mRenderer, 90, 60, 30, 255);
        recorder.FillRect(mRenderer, SDL_Rect{0, 0, 1360, 768});
        recorder.Copy(mRenderer, mSprite, SDL_Rect{0, 0, 32, 32}, SDL_FRect{x, 300, 32, 32});
        canvas.Present(canvas.Finish());
        return true;
    }

    TempDir mPictures;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mSprite = nullptr;
};

// Drawn whole, drawn and presented where the sprite moved, presented whole after the window
// lost its picture, left as it was: each time the window is the canvas plainly scaled.
TEST_P(WindowCheckTest, TheWindowIsTheCanvasPlainlyScaled) {
    const TFrameCheck& check = GetFrameRecorder().Check();
    const uint64_t partialBefore = GetFrameRecorder().mPartialFrames;
    ASSERT_TRUE(Frame(100));
    ASSERT_TRUE(Frame(161.5f));
    GetCanvasTarget().NeedsPresent();  // exposed: the window system lost the picture
    ASSERT_TRUE(Frame(230));
    ASSERT_TRUE(Frame(230));
    EXPECT_EQ(GetFrameRecorder().mPartialFrames - partialBefore, 2u);
    EXPECT_EQ(check.FramesChecked(), 4u);
    EXPECT_EQ(check.WindowsChecked(), 4u);
    EXPECT_EQ(check.FramesDiffering(), 0u);
    EXPECT_EQ(check.WindowsDiffering(), 0u);
    EXPECT_TRUE(check.Passed());
}

// A window that lost its picture behind the canvas target's back (nothing told it to
// present whole) is sent only where the sprite moved: the rest is found, and reported with
// the window's picture and the scaled canvas.
TEST_P(WindowCheckTest, PlacesNotSentSinceTheWindowLostItsPictureAreFound) {
    TFrameCheck& check = GetFrameRecorder().Check();
    ASSERT_TRUE(Frame(100));
    check.WindowLost();
    ASSERT_TRUE(Frame(140));
    EXPECT_EQ(check.WindowsDiffering(), 1u);
    EXPECT_FALSE(check.Passed());
    SDL_Surface* shown = SDL_LoadBMP((mPictures / "frame-check-window.bmp").c_str());
    SDL_Surface* scaled = SDL_LoadBMP((mPictures / "frame-check-scaled.bmp").c_str());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(shown->w, GetParam().x);
    EXPECT_EQ(scaled->h, GetParam().y);
    SDL_FreeSurface(shown);
    SDL_FreeSurface(scaled);
}

// 1:1 full screen, the 800 x 600 window with the 4:3 crop, a wide window scaled down.
INSTANTIATE_TEST_SUITE_P(WindowModes, WindowCheckTest,
                         ::testing::Values(SDL_Point{1360, 768}, SDL_Point{800, 600}, SDL_Point{1280, 720}));

#if defined(KM_ADDRESS_CHECKED)
using LeaksOfTheDriverIgnored = __lsan::ScopedDisabler;
#else
struct LeaksOfTheDriverIgnored {};
#endif

// The recorder on OpenGL (SDL's offscreen driver, with Mesa's rasteriser where there is no
// GPU), run in a child process so that no OpenGL driver is loaded here. Exit code 0: the
// canvas is what a plain redraw gives; 3: no OpenGL renderer to be had (nothing checked).
[[noreturn]] void DrawACopyAtAFractionalPlaceOnOpenGl() {
    LeaksOfTheDriverIgnored ignored;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("SDL_RENDER_DRIVER");
    constexpr int kW = 64, kH = 32;
    SDL_Window* window = SDL_Init(SDL_INIT_VIDEO) == 0 ? SDL_CreateWindow("gl", 0, 0, kW, kH, SDL_WINDOW_HIDDEN) : nullptr;
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        std::fprintf(stderr, "no OpenGL renderer offscreen: %s\n", SDL_GetError());
        _exit(3);
    }
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
    SDL_Texture* red = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
    std::vector<Uint32> pixels(kW * kH, 0xFFFF0000u);
    SDL_UpdateTexture(red, nullptr, pixels.data(), kW * 4);
    SDL_SetTextureBlendMode(red, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer, target);
    // What the target held before: the frame must paint over it.
    SDL_SetRenderDrawColor(renderer, 0, 255, 0, 255);
    SDL_RenderClear(renderer);
    TFrameRecorder recorder;
    recorder.Check().SetOn(true);
    recorder.Begin(renderer);
    SDL_SetRenderDrawColor(renderer, 0, 0, 255, 255);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    recorder.FillRect(renderer, SDL_Rect{0, 0, kW, kH});
    // Its own size over the whole target, unblended, but 0.7 pixels to the right: the
    // first column's centre lies outside it, so that column stays blue.
    recorder.Copy(renderer, red, SDL_Rect{0, 0, kW, kH}, SDL_FRect{0.7f, 0.0f, kW, kH});
    recorder.End(false);
    Uint32 firstColumn = 0;
    const SDL_Rect pixel{0, 10, 1, 1};
    SDL_RenderReadPixels(renderer, &pixel, SDL_PIXELFORMAT_ARGB8888, &firstColumn, 4);
    const bool right = (firstColumn & 0xFFFFFFu) == 0x0000FFu && recorder.Check().FramesDiffering() == 0;
    std::fprintf(stderr, "first column #%06X, frames differing %llu\n", firstColumn & 0xFFFFFFu,
                 static_cast<unsigned long long>(recorder.Check().FramesDiffering()));
    _exit(right ? 0 : 1);
}

TEST(FrameCheckDeathTest, ACopyAtAFractionalPlaceHidesNothingOnOpenGl) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DrawACopyAtAFractionalPlaceOnOpenGl(),
                [](int status) { return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3); },
                "");
}

}  // namespace
