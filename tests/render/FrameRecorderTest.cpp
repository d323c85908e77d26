// The frame recorder on a software canvas: a frame made of the same calls as the last one
// drawn is left undrawn (a pixel painted behind its back survives), any difference that can
// change a pixel draws it, and texture writes or state changes it cannot replay make it
// draw exactly as drawing straight away would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "SoftwareCanvas.h"
#include "render/FrameRecorder.h"

using namespace testsupport;

namespace {

class FrameRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(canvas.Ok());
        red = Solid(255, 0, 0);
    }
    void TearDown() override {
        for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    }
    SDL_Texture* Solid(Uint8 r, Uint8 g, Uint8 b) {
        SDL_Texture* t = SDL_CreateTexture(canvas.Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 8, 8);
        Fill(t, r, g, b);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        textures.push_back(t);
        return t;
    }
    void Fill(SDL_Texture* t, Uint8 r, Uint8 g, Uint8 b) {
        Uint32 pixels[64];
        for (Uint32& p : pixels) p = 0xFF000000u | Uint32{r} << 16 | Uint32{g} << 8 | b;
        SDL_UpdateTexture(t, nullptr, pixels, 8 * 4);
    }
    // One frame: the calls, then its end; whether it drew.
    bool Frame(const std::function<void()>& calls) {
        recorder.Begin(canvas.Renderer());
        calls();
        return recorder.End(false);
    }
    void Copy(SDL_Texture* t, float x, float y) {
        recorder.Copy(canvas.Renderer(), t, SDL_Rect{0, 0, 8, 8}, SDL_FRect{x, y, 8, 8});
    }
    // A pixel painted straight into the target, which only a drawn frame paints over.
    void Poke(int x, int y) {
        SDL_SetRenderDrawColor(canvas.Renderer(), 0, 255, 0, 255);
        SDL_Rect r{x, y, 1, 1};
        SDL_RenderFillRect(canvas.Renderer(), &r);
    }

    SoftwareCanvas canvas{64, 32};
    TFrameRecorder recorder;
    SDL_Texture* red = nullptr;
    std::vector<SDL_Texture*> textures;
};

TEST_F(FrameRecorderTest, OnlyAFrameThatDiffersIsDrawn) {
    const auto base = [&] { Copy(red, 10, 10); };
    struct Case {
        const char* what;
        std::function<void()> calls;
        bool drawn;
    } cases[] = {
        {"the same calls", base, false},
        // The software renderer cuts places to whole pixels: these land where the base does.
        {"moved by a fraction of a pixel", [&] { Copy(red, 10.75f, 10.5f); }, false},
        {"stretched by a fraction of a pixel",
         [&] { recorder.Copy(canvas.Renderer(), red, SDL_Rect{0, 0, 8, 8}, SDL_FRect{10, 10, 8.5f, 8.9f}); }, false},
        {"moved onto the next pixel", [&] { Copy(red, 11, 10); }, true},
        {"stretched onto one more pixel",
         [&] { recorder.Copy(canvas.Renderer(), red, SDL_Rect{0, 0, 8, 8}, SDL_FRect{10, 10, 9, 8}); }, true},
        {"another alpha", [&] { SDL_SetTextureAlphaMod(red, 128); base(); SDL_SetTextureAlphaMod(red, 255); }, true},
        {"another colour", [&] { SDL_SetTextureColorMod(red, 0, 0, 0); base(); SDL_SetTextureColorMod(red, 255, 255, 255); }, true},
        {"another blend", [&] { SDL_SetTextureBlendMode(red, SDL_BLENDMODE_ADD); base(); SDL_SetTextureBlendMode(red, SDL_BLENDMODE_BLEND); }, true},
        {"a clip", [&] { SDL_Rect c{0, 0, 12, 12}; recorder.SetClipRect(canvas.Renderer(), &c); base(); }, true},
        {"a scale", [&] { recorder.SetScale(canvas.Renderer(), 2, 2); base(); }, true},
        {"one more fill", [&] { base(); SDL_SetRenderDrawColor(canvas.Renderer(), 255, 255, 255, 255); SDL_Rect r{11, 11, 2, 2}; recorder.FillRect(canvas.Renderer(), r); }, true},
        {"nothing at all", [] {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.Invalidate();
        ASSERT_TRUE(Frame(base));
        Poke(12, 12);
        EXPECT_EQ(Frame(c.calls), c.drawn);
        EXPECT_EQ(canvas.At(12, 12) == kGreen, !c.drawn) << ToString(canvas.At(12, 12));
        // Replaying a draw leaves the texture as the game last set it.
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetTextureColorMod(red, &r, &g, &b);
        SDL_GetTextureAlphaMod(red, &a);
        EXPECT_EQ((Rgba{r, g, b, a}), (Rgba{255, 255, 255, 255}));
    }
    // What a drawn frame shows is its own calls on black.
    ASSERT_TRUE(Frame([&] { Copy(red, 20, 4); }));
    EXPECT_EQ(canvas.At(21, 5), kRed);
    EXPECT_EQ(canvas.At(12, 12), (Rgba{0, 0, 0, 255}));
}

// A picture drifting by fractions of a pixel (as a room's clouds do) draws a frame only when
// it lands on other pixels, and each frame shows what SDL draws for its own places, under a
// scale or a moved viewport too (where the places are kept as they came).
TEST_F(FrameRecorderTest, APictureDriftingWithinItsPixelsIsDrawnOnlyWhenItLandsElsewhere) {
    SDL_Renderer* renderer = canvas.Renderer();
    SDL_Texture* stripes = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 8, 8);
    textures.push_back(stripes);
    Uint32 pixels[64];
    for (int i = 0; i < 64; ++i) pixels[i] = (i % 3 ? 0xC0000000u : 0xFF000000u) | static_cast<Uint32>(i * 4) << 8 | 0xFF;
    SDL_UpdateTexture(stripes, nullptr, pixels, 8 * 4);
    SDL_SetTextureBlendMode(stripes, SDL_BLENDMODE_BLEND);
    const SDL_Rect viewport{3, 2, 50, 25};
    const struct {
        const char* what;
        float scale;
        const SDL_Rect* viewport;
    } settings[] = {{"at scale 1", 1.0f, nullptr}, {"under a scale", 1.5f, nullptr}, {"in a moved viewport", 1.0f, &viewport}};
    const struct {
        float x, y, w;
        bool lands;  // on other pixels than the frame before, at scale 1
    } places[] = {{10, 5, 8, true},       {10.3f, 5.6f, 8, false},      {10.9f, 5.2f, 8.7f, false},
                  {11, 5, 8, true},       {11.5f, 5, 12.2f, true},      {11.1f, 5.9f, 12.9f, false},
                  {-0.5f, -0.75f, 8, true}, {0.25f, 0.5f, 8, false},    {-3.7f, 4, 8, true},
                  {-3.2f, 4, 8, false}};
    for (const auto& setting : settings) {
        SCOPED_TRACE(setting.what);
        const bool plain = setting.scale == 1.0f && !setting.viewport;
        recorder.Invalidate();
        bool first = true;
        for (const auto& p : places) {
            SCOPED_TRACE("picture at " + std::to_string(p.x) + "," + std::to_string(p.y) + " width " + std::to_string(p.w));
            const SDL_FRect at{40, 20, 8, 8}, place{p.x, p.y, p.w, 8};
            const bool drew = Frame([&] {
                if (setting.scale != 1.0f) recorder.SetScale(renderer, setting.scale, setting.scale);
                if (setting.viewport) recorder.SetViewport(renderer, setting.viewport);
                recorder.Copy(renderer, red, SDL_Rect{0, 0, 8, 8}, at);
                recorder.Copy(renderer, stripes, SDL_Rect{0, 0, 8, 8}, place);
            });
            if (plain && !first) {
                EXPECT_EQ(drew, p.lands);
            }
            first = false;
            // What the recorder left on the canvas is what SDL draws for the same calls.
            const CanvasImage drawn = canvas.Capture();
            SDL_Texture* own = SDL_GetRenderTarget(renderer);
            SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 64, 32);
            SDL_SetRenderTarget(renderer, target);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderSetScale(renderer, setting.scale, setting.scale);
            SDL_RenderSetViewport(renderer, setting.viewport);
            SDL_RenderCopyF(renderer, red, nullptr, &at);
            SDL_RenderCopyF(renderer, stripes, nullptr, &place);
            SDL_RenderSetScale(renderer, 1, 1);
            SDL_RenderSetViewport(renderer, nullptr);
            const CanvasImage sdl = canvas.Capture();
            SDL_SetRenderTarget(renderer, own);
            SDL_DestroyTexture(target);
            EXPECT_TRUE(drawn == sdl);
        }
    }
}

TEST_F(FrameRecorderTest, TextureWritesAreDrawn) {
    const auto frame = [&] { Copy(red, 10, 10); };
    ASSERT_TRUE(Frame(frame));
    // Between frames: the same calls draw the new pixels.
    recorder.TextureChanging(red);
    Fill(red, 0, 0, 255);
    EXPECT_TRUE(Frame(frame));
    EXPECT_EQ(canvas.At(12, 12), kBlue);
    EXPECT_FALSE(Frame(frame));
    // Within a frame, after a draw of it: that draw keeps the old pixels.
    EXPECT_TRUE(Frame([&] {
        Copy(red, 10, 10);
        recorder.TextureChanging(red);
        Fill(red, 255, 0, 0);
        Copy(red, 30, 10);
    }));
    EXPECT_EQ(canvas.At(12, 12), kBlue);
    EXPECT_EQ(canvas.At(32, 12), kRed);
}

TEST_F(FrameRecorderTest, StateChangedBehindItsBackIsDrawnAsItComes) {
    const auto frame = [&] {
        Copy(red, 0, 0);
        SDL_Rect clip{10, 10, 4, 4};
        SDL_RenderSetClipRect(canvas.Renderer(), &clip);
        Copy(red, 8, 8);
        SDL_RenderSetClipRect(canvas.Renderer(), nullptr);
    };
    EXPECT_TRUE(Frame(frame));
    EXPECT_EQ(canvas.At(1, 1), kRed);
    EXPECT_EQ(canvas.At(11, 11), kRed);
    EXPECT_EQ(canvas.At(9, 9), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(canvas.At(14, 14), (Rgba{0, 0, 0, 255}));
    // It cannot vouch for such a frame, so it is drawn again.
    Poke(11, 11);
    EXPECT_TRUE(Frame(frame));
    EXPECT_EQ(canvas.At(11, 11), kRed);
}

}  // namespace

namespace {

TEST_F(FrameRecorderTest, OnlyWhereAFrameChangedIsDrawnAgain) {
    const auto frame = [&](float x) {
        return Frame([&] {
            SDL_SetRenderDrawColor(canvas.Renderer(), 255, 255, 255, 255);
            SDL_SetRenderDrawBlendMode(canvas.Renderer(), SDL_BLENDMODE_NONE);
            recorder.FillRect(canvas.Renderer(), SDL_Rect{0, 0, 64, 32});
            Copy(red, x, 4);
        });
    };
    ASSERT_TRUE(frame(4));
    EXPECT_EQ(canvas.At(5, 5), kRed);
    Poke(50, 24);
    ASSERT_TRUE(frame(12));
    // Where the picture was and where it is now, drawn again as a whole frame would be ...
    EXPECT_EQ(canvas.At(5, 5), kWhite);
    EXPECT_EQ(canvas.At(13, 5), kRed);
    EXPECT_EQ(canvas.At(19, 11), kRed);
    EXPECT_EQ(canvas.At(21, 5), kWhite);
    // ... and nowhere else.
    EXPECT_EQ(canvas.At(50, 24), kGreen);

    // A draw made in one frame only (a blinking caret) is drawn, and later wiped, where it is.
    SDL_Texture* blue = Solid(0, 0, 255);
    ASSERT_TRUE(Frame([&] {
        SDL_SetRenderDrawColor(canvas.Renderer(), 255, 255, 255, 255);
        SDL_SetRenderDrawBlendMode(canvas.Renderer(), SDL_BLENDMODE_NONE);
        recorder.FillRect(canvas.Renderer(), SDL_Rect{0, 0, 64, 32});
        Copy(blue, 38, 20);
        Copy(red, 12, 4);
    }));
    EXPECT_EQ(canvas.At(39, 21), kBlue);
    EXPECT_EQ(canvas.At(13, 5), kRed);
    EXPECT_EQ(canvas.At(50, 24), kGreen);
    ASSERT_TRUE(frame(12));
    EXPECT_EQ(canvas.At(39, 21), kWhite);
    EXPECT_EQ(canvas.At(13, 5), kRed);
    EXPECT_EQ(canvas.At(50, 24), kGreen);
}

// A frame drawn under a scale other than 1 places its pixels elsewhere than its calls say:
// where the sprite moved under it, the frame is drawn whole, at that scale.
TEST_F(FrameRecorderTest, ASpriteMovingUnderAScaleIsDrawnWhereTheScalePutsIt) {
    recorder.Check().SetOn(true);
    const auto frame = [&](float x) {
        return Frame([&] {
            SDL_SetRenderDrawColor(canvas.Renderer(), 255, 255, 255, 255);
            SDL_SetRenderDrawBlendMode(canvas.Renderer(), SDL_BLENDMODE_NONE);
            recorder.FillRect(canvas.Renderer(), SDL_Rect{0, 0, 64, 32});
            recorder.SetScale(canvas.Renderer(), 2, 2);
            Copy(red, x, 2);
            recorder.SetScale(canvas.Renderer(), 1, 1);
        });
    };
    ASSERT_TRUE(frame(4));
    EXPECT_EQ(canvas.At(10, 6), kRed);
    ASSERT_TRUE(frame(12));
    EXPECT_EQ(canvas.At(10, 6), kWhite);
    EXPECT_EQ(canvas.At(16, 8), kWhite);
    EXPECT_EQ(canvas.At(30, 10), kRed);
    EXPECT_EQ(recorder.Check().FramesDiffering(), 0u);
}

}  // namespace

namespace {

// What lies under a later unblended cover is not drawn (it would be painted over); a cover
// cut by a clip, moved, scaled or blended hides nothing, whole frame or changed area alike.
TEST_F(FrameRecorderTest, OnlyAWholeUnblendedCoverHidesWhatLiesBelow) {
    const SDL_Rect all{0, 0, 64, 32};
    const auto fill = [&](Uint8 r, Uint8 g, Uint8 b, SDL_BlendMode mode, const SDL_Rect& rect) {
        SDL_SetRenderDrawColor(canvas.Renderer(), r, g, b, mode == SDL_BLENDMODE_NONE ? 255 : 128);
        SDL_SetRenderDrawBlendMode(canvas.Renderer(), mode);
        recorder.FillRect(canvas.Renderer(), rect);
    };
    struct Case {
        const char* what;
        std::function<void()> cover;
        Rgba left, right;  // what the cover leaves at (5, 5) and (50, 5) over red
    } cases[] = {
        {"a whole cover", [&] { fill(255, 255, 255, SDL_BLENDMODE_NONE, all); }, kWhite, kWhite},
        {"a cover cut by a clip", [&] {
             SDL_Rect left{0, 0, 32, 32};
             recorder.SetClipRect(canvas.Renderer(), &left);
             fill(255, 255, 255, SDL_BLENDMODE_NONE, all);
             recorder.SetClipRect(canvas.Renderer(), nullptr);
         }, kWhite, kRed},
        {"a cover short of the edge", [&] { fill(255, 255, 255, SDL_BLENDMODE_NONE, SDL_Rect{0, 0, 40, 32}); }, kWhite, kRed},
        {"a blended cover", [&] { fill(0, 0, 255, SDL_BLENDMODE_BLEND, all); }, Rgba{127, 0, 128, 255}, Rgba{127, 0, 128, 255}},
        {"a scaled cover", [&] {
             recorder.SetScale(canvas.Renderer(), 0.5f, 1.0f);
             fill(255, 255, 255, SDL_BLENDMODE_NONE, all);
             recorder.SetScale(canvas.Renderer(), 1.0f, 1.0f);
         }, kWhite, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (float x : {4.0f, 6.0f}) {  // drawn whole, then again where the sprite moved
            if (x == 4.0f) recorder.Invalidate();
            ASSERT_TRUE(Frame([&] {
                fill(255, 0, 0, SDL_BLENDMODE_NONE, all);
                c.cover();
                Copy(red, x, 20);
            }));
            EXPECT_TRUE(canvas.At(5, 5).Near(c.left, 1)) << ToString(canvas.At(5, 5));
            EXPECT_TRUE(canvas.At(50, 5).Near(c.right, 1)) << ToString(canvas.At(50, 5));
            // Beside the sprite, within the area drawn again when it moved.
            EXPECT_TRUE(canvas.At(4, 25).Near(x == 4.0f ? kRed : c.left, 1)) << ToString(canvas.At(4, 25));
        }
    }
}

}  // namespace

namespace {

// Frames opening with many unchanged calls draw them once into a snapshot; what comes out
// stays what drawing the calls gives, when the opening stays, when one of its calls moves,
// and when one of its textures is written to.
TEST_F(FrameRecorderTest, UnchangedOpeningCallsComeFromASnapshotThatFollowsThem) {
    SDL_Texture* blue = Solid(0, 0, 255);
    SDL_Texture* green = Solid(0, 255, 0);
    float moved = 0;  // where the opening's last call lies
    const auto calls = [&](float sprite) {
        SDL_SetRenderDrawColor(canvas.Renderer(), 40, 40, 40, 255);
        SDL_SetRenderDrawBlendMode(canvas.Renderer(), SDL_BLENDMODE_NONE);
        recorder.FillRect(canvas.Renderer(), SDL_Rect{0, 0, 64, 32});
        for (int i = 0; i < 40; ++i) Copy(i % 2 ? red : blue, static_cast<float>(i % 8) * 8, static_cast<float>(i / 8) * 6);
        Copy(blue, 56, 24 - moved);
        Copy(green, sprite, 26);
    };
    const auto snapshotFrame = [&](float sprite) {
        recorder.Begin(canvas.Renderer());
        recorder.AllowSnapshot();
        calls(sprite);
        return recorder.End(false);
    };
    // The same frame drawn straight (the recorder draws at once between frames).
    const auto reference = [&](float sprite) {
        canvas.Clear(Rgba{0, 0, 0, 255});
        calls(sprite);
        return canvas.Capture();
    };
    const auto expectSame = [&](float sprite, const char* what) {
        SCOPED_TRACE(what);
        const CanvasImage drawn = canvas.Capture();
        const CanvasImage want = reference(sprite);
        int differing = 0;
        for (int y = 0; y < want.Height(); ++y)
            for (int x = 0; x < want.Width(); ++x) differing += drawn.At(x, y) != want.At(x, y);
        EXPECT_EQ(differing, 0);
    };
    float sprite = 0;
    for (int frame = 0; frame < 6; ++frame, sprite += 3) ASSERT_TRUE(snapshotFrame(sprite));
    expectSame(sprite - 3, "opening unchanged");

    moved = 4;
    ASSERT_TRUE(snapshotFrame(sprite));
    expectSame(sprite, "a call of the opening moved");
    for (int frame = 0; frame < 4; ++frame) ASSERT_TRUE(snapshotFrame(sprite += 3));

    recorder.TextureChanging(red);
    Fill(red, 255, 255, 0);
    ASSERT_TRUE(snapshotFrame(sprite += 3));
    expectSame(sprite, "a texture of the opening written to");
    EXPECT_EQ(canvas.At(9, 1), (Rgba{255, 255, 0, 255}));
    recorder.ReleaseSnapshot();
}

}  // namespace

namespace {

// Places that are not numbers or lie beyond the ints, in each kind of draw, appear, move
// and vanish beside pictures that stay. Every frame the recorder leaves (drawn only where
// it changed) is what the same calls draw straight through SDL; a copy there shows nothing,
// as SDL leaves it out, and so does a picture turned by an angle, or about a centre, that
// SDL would crash on. Under the sanitizers no such place overflows a conversion.
TEST_F(FrameRecorderTest, PlacesThatAreNoNumbersOrFarAwayDrawAsSdlDoes) {
    SDL_Renderer* renderer = canvas.Renderer();
    SDL_Texture* blue = Solid(0, 0, 255);
    const float inf = std::numeric_limits<float>::infinity();
    const float places[] = {std::nanf(""), inf, -inf, 3e9f, -3e9f, 2147483520.0f, -2147483648.0f};
    const auto turned = [&](float x, float y, double angle, SDL_FPoint centre) {
        recorder.CopyEx(renderer, blue, SDL_Rect{0, 0, 8, 8}, SDL_FRect{x, y, 8, 8}, angle, centre, SDL_FLIP_NONE);
    };
    const struct {
        const char* what;
        std::function<void(float)> draw;
        bool showsNothing;  // SDL leaves it out, or the recorder does what SDL cannot take
    } kinds[] = {
        {"a copy's x", [&](float v) { Copy(blue, v, 4); }, true},
        {"a copy's y", [&](float v) { Copy(blue, 30, v); }, true},
        {"a stretched copy's width",
         [&](float v) { recorder.Copy(renderer, blue, SDL_Rect{0, 0, 8, 8}, SDL_FRect{30, 4, v, 8}); }, true},
        {"a turned copy's place", [&](float v) { turned(v, v, 30, SDL_FPoint{4, 4}); }, true},
        {"a turned copy's centre", [&](float v) { turned(30, 4, 30, SDL_FPoint{v, 4}); }, true},
        {"a turned copy's angle", [&](float v) { turned(30, 4, v, SDL_FPoint{4, 4}); }, false},
        {"a corner of a quad", [&](float v) {
             const SDL_Color white{255, 255, 255, 255};
             const SDL_Vertex quad[4] = {{{v, 2}, white, {0, 0}}, {{40, 2}, white, {1, 0}},
                                         {{40, 20}, white, {1, 1}}, {{22, 20}, white, {0, 1}}};
             recorder.Geometry(renderer, blue, quad, {0, 1, 2, 0, 2, 3});
         }, false},
    };
    const auto base = [&](float x) {
        Copy(red, x, 10);
        Copy(red, 50, 20);
    };
    // The same calls made straight through SDL (the recorder makes them at once between
    // frames), into a target of their own.
    const auto straight = [&](const std::function<void()>& calls) {
        SDL_Texture* own = SDL_GetRenderTarget(renderer);
        SDL_Texture* plain = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 64, 32);
        SDL_SetRenderTarget(renderer, plain);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        calls();
        const CanvasImage image = canvas.Capture();
        SDL_SetRenderTarget(renderer, own);
        SDL_DestroyTexture(plain);
        return image;
    };
    for (const auto& kind : kinds) {
        for (const float place : places) {
            SCOPED_TRACE(std::string(kind.what) + " at " + std::to_string(place));
            recorder.Invalidate();
            const struct {
                float x;
                bool odd;
            } frames[] = {{10, false}, {10, true}, {11.5f, true}, {13, false}, {13, true}};
            for (const auto& f : frames) {
                const auto calls = [&] {
                    base(f.x);
                    if (f.odd) kind.draw(place);
                };
                Frame(calls);
                const CanvasImage drawn = canvas.Capture();
                EXPECT_TRUE(drawn == straight(calls)) << "frame with the picture at " << f.x;
                if (f.odd && kind.showsNothing) {
                    EXPECT_TRUE(drawn == straight([&] { base(f.x); }));
                }
            }
        }
    }
}

}  // namespace

// What a frame drawn in part tells of its change, for pacing: how far its pictures and
// fills moved and faded, and whether anything changed in another way.
TEST_F(FrameRecorderTest, AFrameDrawnInPartTellsHowFarItsPicturesMovedAndFaded) {
    SDL_Texture* blue = Solid(0, 0, 255);
    SDL_Renderer* renderer = canvas.Renderer();
    const auto frame = [&](const std::function<void()>& moving) {
        return Frame([&] {
            SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            recorder.FillRect(renderer, SDL_Rect{0, 0, 64, 32});
            moving();
            Copy(blue, 40, 4);
        });
    };
    const auto fill = [&](int x, Uint8 a) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, a);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        recorder.FillRect(renderer, SDL_Rect{x, 20, 6, 6});
    };
    const auto faded = [&](SDL_Texture* t, Uint8 a, float x) {
        SDL_SetTextureAlphaMod(t, a);
        Copy(t, x, 10);
        SDL_SetTextureAlphaMod(t, 255);
    };
    struct Case {
        const char* what;
        std::function<void()> before, now;
        bool otherwise;
        int move, fade;
    } cases[] = {
        {"moved a pixel", [&] { Copy(red, 10, 10); }, [&] { Copy(red, 11, 10); }, false, 1, 0},
        {"moved three pixels down", [&] { Copy(red, 10, 10); }, [&] { Copy(red, 10, 13); }, false, 3, 0},
        {"faded two steps", [&] { faded(red, 200, 10); }, [&] { faded(red, 202, 10); }, false, 0, 2},
        // The canvas edge cuts the source: the picture's corner moved one pixel.
        {"cut by the edge, moved a pixel",
         [&] { recorder.Copy(renderer, red, SDL_Rect{2, 0, 6, 8}, SDL_FRect{0, 10, 6, 8}); },
         [&] { recorder.Copy(renderer, red, SDL_Rect{3, 0, 5, 8}, SDL_FRect{0, 10, 5, 8}); }, false, 1, 0},
        {"another picture in its place", [&] { Copy(red, 10, 10); }, [&] { Copy(blue, 10, 10); }, false, 0, 0},
        {"another cell of its sheet in its place",
         [&] { recorder.Copy(renderer, red, SDL_Rect{0, 0, 4, 8}, SDL_FRect{10, 10, 4, 8}); },
         [&] { recorder.Copy(renderer, red, SDL_Rect{4, 0, 4, 8}, SDL_FRect{10, 10, 4, 8}); }, false, 0, 0},
        {"a caret come", [] {}, [&] { Copy(red, 10, 10); }, true, 0, 0},
        {"a fill moved and faded", [&] { fill(10, 100); }, [&] { fill(11, 103); }, false, 1, 3},
        {"stretched", [&] { Copy(red, 10, 10); },
         [&] { recorder.Copy(renderer, red, SDL_Rect{0, 0, 8, 8}, SDL_FRect{10, 10, 9, 8}); }, true, 0, 0},
        {"recoloured", [&] { Copy(red, 10, 10); },
         [&] { SDL_SetTextureColorMod(red, 0, 255, 0); Copy(red, 10, 10); SDL_SetTextureColorMod(red, 255, 255, 255); },
         true, 0, 0},
        {"another picture elsewhere", [&] { Copy(red, 10, 10); }, [&] { Copy(blue, 14, 10); }, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.Invalidate();
        ASSERT_TRUE(frame(c.before));
        EXPECT_FALSE(recorder.LastChange().measured);  // drawn whole
        ASSERT_TRUE(frame(c.now));
        ASSERT_FALSE(recorder.LastDrawnWhole());
        const TFrameRecorder::Change& change = recorder.LastChange();
        EXPECT_TRUE(change.measured);
        EXPECT_EQ(change.otherwise, c.otherwise);
        if (!c.otherwise) {
            EXPECT_EQ(change.largestMove, c.move);
            EXPECT_EQ(change.largestFade, c.fade);
        }
    }
    // A frame left undrawn has no change to tell.
    ASSERT_FALSE(frame([&] { Copy(blue, 14, 10); }));
    EXPECT_FALSE(recorder.LastChange().measured);
}
