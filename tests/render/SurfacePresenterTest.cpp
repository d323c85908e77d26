// The software renderer's window surface filled from the canvas area by area: a window
// brought up to date from the changed areas alone must hold exactly what a whole present
// of the same canvas gives, at the window's own size and scaled either way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/SurfacePresenter.h"

namespace {

TEST(ScaleAxis, ReachHoldsEveryWindowPixelThatReadsASpan) {
    const struct {
        int from, to;
    } sizes[] = {{1024, 800}, {768, 600}, {1360, 1920}, {10, 10}, {3, 17}, {17, 3}, {1, 5}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.from) + " to " + std::to_string(size.to));
        TScaleAxis axis;
        axis.Make(size.from, size.to);
        ASSERT_EQ(static_cast<int>(axis.index.size()), size.to);
        for (int i = 0; i < size.to; ++i) {
            ASSERT_GE(axis.index[i], 0);
            ASSERT_LT(axis.index[i], size.from);
            ASSERT_LE(axis.weight[i], 255);
            if (axis.index[i] == size.from - 1) {
                ASSERT_EQ(axis.weight[i], 0);
            }
        }
        for (int begin = 0; begin < size.from; begin += std::max(1, size.from / 7)) {
            for (int end = begin + 1; end <= size.from; end += std::max(1, size.from / 5)) {
                int first = 0, last = 0;
                axis.Reach(begin, end, first, last);
                for (int i = 0; i < size.to; ++i) {
                    const int lo = axis.index[i], hi = axis.index[i] + (axis.weight[i] ? 1 : 0);
                    const bool reads = hi >= begin && lo < end;
                    EXPECT_EQ(reads, i >= first && i < last) << "window " << i << ", span " << begin << ".." << end;
                }
            }
        }
    }
}

// A scaled window pixel is the bilinear blend of the four canvas pixels around its centre.
TEST(ScaleAxis, ScaledPixelsBlendTheirNeighbours) {
    constexpr int kW = 7, kH = 5, kOutW = 11, kOutH = 3;
    std::vector<uint32_t> canvas(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            canvas[y * kW + x] = 0xFF000000u | static_cast<uint32_t>(x * 40) << 16 | static_cast<uint32_t>(y * 60) << 8 |
                                 static_cast<uint32_t>((x * y * 7) & 0xFF);
    TScaleAxis columns, rows;
    columns.Make(kW, kOutW);
    rows.Make(kH, kOutH);
    std::vector<uint32_t> out(kOutW * kOutH, 0);
    ScaleArea(canvas.data(), kW, columns, rows, out.data(), kOutW, SDL_Rect{0, 0, kOutW, kOutH});
    // Exactly: across first, then down, each byte (a * (256 - w) + b * w) >> 8, the weights
    // being the axes' own (whichever way the blend is vectorised).
    const auto mix = [](uint32_t a, uint32_t b, uint32_t w) {
        uint32_t out = 0;
        for (int shift : {0, 8, 16, 24})
            out |= (((a >> shift & 0xFF) * (256 - w) + (b >> shift & 0xFF) * w) >> 8) << shift;
        return out;
    };
    for (int y = 0; y < kOutH; ++y) {
        for (int x = 0; x < kOutW; ++x) {
            const int c0 = columns.index[x], c1 = std::min(c0 + 1, kW - 1), r0 = rows.index[y], r1 = std::min(r0 + 1, kH - 1);
            const uint32_t top = mix(canvas[r0 * kW + c0], canvas[r0 * kW + c1], columns.weight[x]);
            const uint32_t bottom = mix(canvas[r1 * kW + c0], canvas[r1 * kW + c1], columns.weight[x]);
            EXPECT_EQ(out[y * kOutW + x], mix(top, bottom, rows.weight[y])) << "at " << x << "," << y;
        }
    }
    for (int y = 0; y < kOutH; ++y) {
        for (int x = 0; x < kOutW; ++x) {
            const double sx = std::clamp((x + 0.5) * kW / kOutW - 0.5, 0.0, kW - 1.0);
            const double sy = std::clamp((y + 0.5) * kH / kOutH - 0.5, 0.0, kH - 1.0);
            const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
            const int x1 = std::min(x0 + 1, kW - 1), y1 = std::min(y0 + 1, kH - 1);
            for (int shift : {0, 8, 16, 24}) {
                const auto at = [&](int cx, int cy) { return static_cast<double>(canvas[cy * kW + cx] >> shift & 0xFF); };
                const double fx = sx - x0, fy = sy - y0;
                const double want = (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
                                    (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
                EXPECT_NEAR(static_cast<double>(out[y * kOutW + x] >> shift & 0xFF), want, 2.0)
                    << "at " << x << "," << y << " byte " << shift / 8;
            }
        }
    }
}

class SurfacePresenterTest : public ::testing::TestWithParam<SDL_Point> {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        const SDL_Point window = GetParam();
        mWindow = SDL_CreateWindow("presented", 0, 0, window.x, window.y, SDL_WINDOW_HIDDEN);
        ASSERT_NE(mWindow, nullptr);
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        ASSERT_NE(mRenderer, nullptr);
        ASSERT_TRUE(TSurfacePresenter::Suits(mRenderer));
        mCanvas = SDL_CreateTexture(mRenderer, SDL_GetWindowPixelFormat(mWindow), SDL_TEXTUREACCESS_TARGET, kCanvasW,
                                    kCanvasH);
        ASSERT_NE(mCanvas, nullptr);
        ASSERT_EQ(SDL_SetRenderTarget(mRenderer, mCanvas), 0);
    }
    void TearDown() override {
        if (mCanvas) SDL_DestroyTexture(mCanvas);
        if (mRenderer) SDL_DestroyRenderer(mRenderer);
        if (mWindow) SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Fill(const SDL_Rect& r, Uint8 red, Uint8 green, Uint8 blue) {
        SDL_SetRenderDrawColor(mRenderer, red, green, blue, 255);
        SDL_RenderFillRect(mRenderer, &r);
    }
    std::vector<uint32_t> Window() {
        SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
            pixels.insert(pixels.end(), row, row + surface->w);
        }
        return pixels;
    }

    static constexpr int kCanvasW = 136, kCanvasH = 77;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mCanvas = nullptr;
};

// What the window must show: the whole canvas read back and scaled in one piece.
std::vector<uint32_t> PlainlyScaled(SDL_Renderer* renderer, SDL_Window* window, int canvasW, int canvasH) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    std::vector<uint32_t> canvas(static_cast<size_t>(canvasW * canvasH));
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, surface->format->format, canvas.data(), canvasW * 4), 0);
    if (surface->w == canvasW && surface->h == canvasH) return canvas;
    TScaleAxis columns, rows;
    columns.Make(canvasW, surface->w);
    rows.Make(canvasH, surface->h);
    std::vector<uint32_t> out(static_cast<size_t>(surface->w * surface->h));
    ScaleArea(canvas.data(), canvasW, columns, rows, out.data(), surface->w, SDL_Rect{0, 0, surface->w, surface->h});
    return out;
}

TEST_P(SurfacePresenterTest, ChangedAreasBringTheWindowToAWholePresent) {
    // Scaled presents read the canvas band by band: bands of the fewest rows, of a few, and
    // of the usual height (the whole of this canvas in two bands).
    for (int bandRows : {2, 5, TSurfacePresenter::kBandRows}) {
        SCOPED_TRACE("bands of " + std::to_string(bandRows) + " rows");
        TSurfacePresenter presenter(bandRows);
        SDL_FillRect(SDL_GetWindowSurface(mWindow), nullptr, 0);
        // A first picture: stripes both ways, so that scaling blends neighbours that differ.
        Fill(SDL_Rect{0, 0, kCanvasW, kCanvasH}, 10, 90, 30);
        for (int x = 0; x < kCanvasW; x += 2) Fill(SDL_Rect{x, 0, 1, kCanvasH}, static_cast<Uint8>(x * 3), 40, 200);
        for (int y = 0; y < kCanvasH; y += 3) Fill(SDL_Rect{0, y, kCanvasW, 1}, 200, static_cast<Uint8>(y * 3), 0);
        ASSERT_TRUE(presenter.Present(mRenderer, true, {}));
        EXPECT_EQ(Window(), PlainlyScaled(mRenderer, mWindow, kCanvasW, kCanvasH));
        // Changes in a few places, one at the edge, one tall across bands, two overlapping;
        // only those areas are given.
        const std::vector<SDL_Rect> areas{{5, 6, 9, 4}, {60, 30, 6, 5}, {kCanvasW - 4, kCanvasH - 3, 4, 3},
                                          {30, 1, 3, kCanvasH - 2}, {62, 32, 10, 20}};
        for (const SDL_Rect& area : areas) Fill(area, 250, 10, static_cast<Uint8>(area.x + area.y));
        ASSERT_TRUE(presenter.Present(mRenderer, false, areas));
        const std::vector<uint32_t> partial = Window();
        const std::vector<uint32_t> whole = PlainlyScaled(mRenderer, mWindow, kCanvasW, kCanvasH);
        ASSERT_EQ(partial.size(), whole.size());
        int differing = 0;
        for (size_t i = 0; i < whole.size(); ++i) differing += partial[i] != whole[i];
        EXPECT_EQ(differing, 0);
        // And the change did reach the window.
        SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
        const int wx = 63 * surface->w / kCanvasW, wy = 32 * surface->h / kCanvasH;
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(partial[static_cast<size_t>(wy * surface->w + wx)], surface->format, &r, &g, &b);
        EXPECT_GT(r, 100) << "window " << wx << "," << wy;
        // A presenter that has shown nothing yet presents whole whatever it is given.
        SDL_FillRect(surface, nullptr, 0);
        TSurfacePresenter fresh(bandRows);
        ASSERT_TRUE(fresh.Present(mRenderer, false, areas));
        EXPECT_EQ(Window(), whole);
    }
}

// The first picture's present in two steps: filled while the window is hidden, sent once it
// is shown. What was filled is what is sent; a window that took another size in between
// (full screen is given at the show) gets the canvas filled again, whole, at its new size.
TEST_P(SurfacePresenterTest, APictureFilledBeforeTheShowIsSentAsFilledOrFilledAgainAtANewSize) {
    TSurfacePresenter presenter;
    Fill(SDL_Rect{0, 0, kCanvasW, kCanvasH}, 10, 90, 30);
    for (int x = 0; x < kCanvasW; x += 3) Fill(SDL_Rect{x, 0, 1, kCanvasH}, static_cast<Uint8>(x * 2), 40, 200);
    ASSERT_TRUE(presenter.Fill(mRenderer, true, {}));
    const std::vector<uint32_t> filled = PlainlyScaled(mRenderer, mWindow, kCanvasW, kCanvasH);
    // Drawn over after the fill: the send does not read the canvas again.
    Fill(SDL_Rect{0, 0, kCanvasW, kCanvasH}, 200, 0, 0);
    ASSERT_TRUE(presenter.Send(mRenderer));
    EXPECT_EQ(Window(), filled);
    EXPECT_FALSE(presenter.Send(mRenderer));  // nothing filled since

    ASSERT_TRUE(presenter.Fill(mRenderer, true, {}));
    const SDL_Point size = GetParam();
    SDL_SetWindowSize(mWindow, size.x + 37, size.y + 11);
    ASSERT_EQ(SDL_GetWindowSurface(mWindow)->w, size.x + 37);
    ASSERT_TRUE(presenter.Send(mRenderer));
    EXPECT_EQ(Window(), PlainlyScaled(mRenderer, mWindow, kCanvasW, kCanvasH));
}

// A window shown at another size than it has while hidden (full screen) gets its first
// picture made ahead at that size, without touching the hidden window's surface; the send
// copies that picture into the surface the show made, without reading the canvas again.
// Shown at yet another size, the canvas fills the new surface whole.
TEST_P(SurfacePresenterTest, APictureFilledAheadAtTheSizeShownIsCopiedIntoTheWindowShownAtIt) {
    const SDL_Point size = GetParam();
    for (const int off : {0, 5}) {
        TSurfacePresenter presenter;
        SDL_SetWindowSize(mWindow, size.x, size.y);
        SDL_FillRect(SDL_GetWindowSurface(mWindow), nullptr, 0);
        const std::vector<uint32_t> hidden = Window();
        Fill(SDL_Rect{0, 0, kCanvasW, kCanvasH}, 10, 90, 30);
        for (int x = 0; x < kCanvasW; x += 3) Fill(SDL_Rect{x, 0, 1, kCanvasH}, static_cast<Uint8>(x * 2), 40, 200);
        const int shownW = size.x + 37, shownH = size.y + 11;
        presenter.FillAheadAt(shownW, shownH);
        EXPECT_EQ(presenter.AheadPicture(), nullptr);
        ASSERT_TRUE(presenter.Fill(mRenderer, true, {}));
        const SDL_Surface* ahead = presenter.AheadPicture();
        ASSERT_NE(ahead, nullptr);
        EXPECT_EQ(ahead->w, shownW);
        EXPECT_EQ(ahead->h, shownH);
        EXPECT_EQ(Window(), hidden);
        SDL_SetWindowSize(mWindow, shownW + off, shownH + off);  // the show
        const std::vector<uint32_t> filled = PlainlyScaled(mRenderer, mWindow, kCanvasW, kCanvasH);
        Fill(SDL_Rect{0, 0, kCanvasW, kCanvasH}, 200, 0, 0);  // drawn over after the fill
        ASSERT_TRUE(presenter.Send(mRenderer));
        EXPECT_EQ(presenter.AheadPicture(), nullptr);
        EXPECT_EQ(Window(), off ? PlainlyScaled(mRenderer, mWindow, kCanvasW, kCanvasH) : filled) << "off " << off;
    }
}

// A picture made ahead that the window system shows from the window's map (its background)
// is the window's first picture: shown at the picture's size, the send sends nothing and
// leaves the window surface as it was, and the next present fills it whole, whatever areas
// it is given. Shown at another size, the window gets the canvas as before.
TEST_P(SurfacePresenterTest, APictureTheWindowSystemShowsFromTheMapIsNotSentAndThenPresentedWhole) {
    const SDL_Point size = GetParam();
    for (const int off : {0, 5}) {
        SCOPED_TRACE("shown " + std::to_string(off) + " pixels larger than foreseen");
        TSurfacePresenter presenter;
        SDL_SetWindowSize(mWindow, size.x, size.y);
        Fill(SDL_Rect{0, 0, kCanvasW, kCanvasH}, 10, 90, 30);
        for (int x = 0; x < kCanvasW; x += 3) Fill(SDL_Rect{x, 0, 1, kCanvasH}, static_cast<Uint8>(x * 2), 40, 200);
        const int shownW = size.x + 37, shownH = size.y + 11;
        presenter.FillAheadAt(shownW, shownH);
        ASSERT_TRUE(presenter.Fill(mRenderer, true, {}));
        ASSERT_NE(presenter.AheadPicture(), nullptr);
        presenter.AheadShownOnMap();
        SDL_SetWindowSize(mWindow, shownW + off, shownH + off);  // the show
        SDL_FillRect(SDL_GetWindowSurface(mWindow), nullptr, 0);
        const std::vector<uint32_t> untouched = Window();
        ASSERT_TRUE(presenter.Send(mRenderer));
        EXPECT_EQ(presenter.AheadPicture(), nullptr);
        if (off == 0) {
            EXPECT_TRUE(presenter.SentNothing());
            EXPECT_TRUE(presenter.Sent().empty());
            EXPECT_EQ(Window(), untouched);
        } else {
            EXPECT_FALSE(presenter.SentNothing());
            EXPECT_EQ(Window(), PlainlyScaled(mRenderer, mWindow, kCanvasW, kCanvasH));
        }
        // A small change, given alone: the window gets the whole canvas all the same.
        const SDL_Rect change{3, 4, 5, 6};
        Fill(change, 250, 10, 10);
        ASSERT_TRUE(presenter.Present(mRenderer, false, {change}));
        EXPECT_FALSE(presenter.SentNothing());
        EXPECT_EQ(Window(), PlainlyScaled(mRenderer, mWindow, kCanvasW, kCanvasH));
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, SurfacePresenterTest,
                         ::testing::Values(SDL_Point{136, 77}, SDL_Point{80, 60}, SDL_Point{300, 170}),
                         [](const ::testing::TestParamInfo<SDL_Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
