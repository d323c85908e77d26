// The frame check (KM_FRAME_CHECK) compares each frame the recorder leaves on its target
// with a plain redraw of the frame's calls: frames drawn whole, where they changed, or left
// undrawn pass; a pixel painted behind the recorder's back, which an unchanged frame keeps
// on the target, is found, and the first such frame is reported with both pictures.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "SoftwareCanvas.h"
#include "TestSupport.h"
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

}  // namespace
