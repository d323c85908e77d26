// The software blender against SDL's software renderer: every draw it makes must leave the
// target byte for byte as SDL's own draw of the same copy does, and a draw it turns down
// must be one it cannot make that way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "render/SoftwareBlender.h"

namespace {

// Both targets, the window, and every buffer that Fill or Read passes to SDL have this size, with
// rows packed at kW * 4 bytes.
constexpr int kW = 96, kH = 64;

// Each test sets up a texture, then calls DrawBoth and ExpectSame in pairs: the first puts one
// draw into two targets with the same background, the second compares them. googletest builds a
// new fixture object for each test, so neither the textures nor what the blender has learned about
// them carries over from one test to the next.
class SoftwareBlenderTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this function. googletest then skips the test body but still
    // runs TearDown, which is why TearDown checks the renderer and window for null.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("blend", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        expected = Target();
        actual = Target();
    }
    void TearDown() override {
        // Textures go before the renderer, because SDL_DestroyRenderer frees the textures that
        // belong to it and their pointers would then dangle.
        for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Hands ownership to the fixture: a texture passed through here is destroyed in TearDown and
    // must not be destroyed by the test as well.
    SDL_Texture* Keep(SDL_Texture* t) {
        textures.push_back(t);
        return t;
    }
    std::vector<Uint32> Noise(int w, int h, bool clearRuns) {
        std::vector<Uint32> pixels(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < pixels.size(); ++i) {
            // The clear mask is applied before the opaque one, so opaque wins where the runs meet.
            // Pixels 0 to 4 are clear and 7 to 13 opaque; pixels 63 and 64 fall in both kinds of
            // run and end up opaque. A clear pixel keeps its random colour bits, so a blend that
            // lets them through shows up.
            Uint32 p = static_cast<Uint32>(random());
            // Runs of fully clear and fully opaque pixels, as pictures with edges have.
            if (clearRuns && (i / 5) % 3 == 0) p &= 0x00FFFFFF;
            if (clearRuns && (i / 7) % 4 == 1) p |= 0xFF000000;
            pixels[i] = p;
        }
        return pixels;
    }
    // An RGB888 target holding noise, its alpha byte included.
    SDL_Texture* Target() {
        // The texture is created without contents; DrawBoth fills it before each draw.
        SDL_Texture* t = Keep(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, kW, kH));
        return t;
    }
    // The null rectangle means the whole texture, so the vector must hold kW * kH pixels.
    void Fill(SDL_Texture* target, const std::vector<Uint32>& pixels) {
        SDL_UpdateTexture(target, nullptr, pixels.data(), kW * 4);
    }
    // The format must be a four-byte one with alpha in its top byte, as ARGB8888 and ABGR8888 are,
    // or the clear and opaque runs of Noise would land in another channel.
    SDL_Texture* Picture(Uint32 format, int w, int h, int access = SDL_TEXTUREACCESS_STATIC) {
        SDL_Texture* t = Keep(SDL_CreateTexture(renderer, format, access, w, h));
        const std::vector<Uint32> pixels = Noise(w, h, true);
        SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    }
    std::vector<Uint32> Read(SDL_Texture* target) {
        std::vector<Uint32> pixels(static_cast<size_t>(kW) * kH);
        // Leaves this target selected, so whoever draws next has to choose its own. The pixels are
        // asked for in the target's own format, which spares any channel conversion.
        SDL_SetRenderTarget(renderer, target);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), kW * 4);
        return pixels;
    }
    void Clip(const SDL_Rect* clip) { SDL_RenderSetClipRect(renderer, clip); }
    // SDL's draw into `expected`, the blender's into `actual`, from the same background;
    // whether the blender made its draw itself.
    bool DrawBoth(SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst, const SDL_Rect* clip,
                  const std::function<void()>& state = [] {}) {
        // One background serves both targets, since a blend depends on what lies beneath it; two
        // separate calls to Noise would give different pixels.
        const std::vector<Uint32> background = Noise(kW, kH, false);
        Fill(expected, background);
        Fill(actual, background);
        SDL_SetRenderTarget(renderer, expected);
        // Clip and state come after the target is chosen, and are applied again for the second
        // target, because switching render targets replaces the clip and scale in force.
        Clip(clip);
        state();
        SDL_RenderCopyF(renderer, t, &src, &dst);
        SDL_SetRenderTarget(renderer, actual);
        Clip(clip);
        state();
        const bool made = blender.Copy(renderer, t, src, dst);
        // When the blender declines, SDL makes the draw instead, so `actual` holds a finished
        // picture either way. ExpectSame then also shows that a declined Copy left no partial
        // drawing behind. Drawn is called only after SDL's draw, and is what lets a later Copy of
        // a static texture be accepted.
        if (!made) {
            SDL_RenderCopyF(renderer, t, &src, &dst);
            blender.Drawn(renderer, t);
        }
        // Queued draws read the texture's scale mode when they run: they run now.
        SDL_RenderFlush(renderer);
        return made;
    }
    void ExpectSame(const std::string& what) {
        const std::vector<Uint32> want = Read(expected), got = Read(actual);
        // Stops at the first difference, so one bad draw gives one message rather than thousands.
        // Index 200, for example, is reported as pixel (8, 2), as 200 = 2 * 96 + 8.
        for (size_t i = 0; i < want.size(); ++i) {
            if (want[i] != got[i]) {
                ADD_FAILURE() << what << ": pixel (" << i % kW << ", " << i / kW << ") is " << std::hex << got[i]
                              << ", SDL draws " << want[i];
                return;
            }
        }
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* expected = nullptr;
    SDL_Texture* actual = nullptr;
    std::vector<SDL_Texture*> textures;
    // Keeps state between draws. As a member it is destroyed after TearDown has run, when the
    // textures and the renderer are already gone.
    TSoftwareBlender blender;
};

TEST_F(SoftwareBlenderTest, DrawsStretchedModulatedAndAddedCopiesAsSdlDoes) {
    // A fixed seed gives the same noise on each run, so a reported pixel can be reproduced.
    srandom(7);
    const struct {
        Uint32 format;
        SDL_BlendMode blend;
        SDL_Color mod;
        SDL_Rect src;
        SDL_FRect dst;
    } cases[] = {
        // Stretched up and down, from all of a picture or part of it, at fractional places.
        {SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_ADD, {255, 255, 255, 255}, {0, 0, 16, 16}, {3.7f, 2.2f, 40.9f, 33.5f}},
        {SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_ADD, {255, 255, 255, 90}, {2, 3, 12, 9}, {10, 5, 70, 50}},
        {SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, {255, 255, 255, 200}, {0, 0, 16, 16}, {0, 0, 96, 64}},
        {SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, {255, 255, 255, 1}, {0, 0, 16, 16}, {20, 10, 7, 5}},
        {SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, {40, 255, 128, 255}, {1, 1, 15, 15}, {5, 6, 31, 17}},
        {SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_ADD, {0, 100, 255, 0}, {0, 0, 16, 16}, {1, 1, 33, 21}},
        {SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, {200, 17, 255, 130}, {0, 0, 16, 16}, {60, 40, 36, 24}},
        // At the picture's own size: blended where the clip lets it.
        {SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, {255, 255, 255, 77}, {0, 0, 16, 16}, {-5.5f, 50.2f, 16, 16}},
        {SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_ADD, {99, 255, 255, 255}, {4, 4, 9, 11}, {90, 3, 9, 11}},
    };
    // The whole target, an area larger than it, and one set in by a pixel or more on each side,
    // ending at x 95 and y 63.
    const SDL_Rect clips[] = {{0, 0, kW, kH}, {0, 0, 200, 200}, {2, 1, 93, 62}};
    for (const auto& c : cases) {
        SDL_Texture* t = Picture(c.format, 16, 16);
        SDL_SetTextureBlendMode(t, c.blend);
        SDL_SetTextureColorMod(t, c.mod.r, c.mod.g, c.mod.b);
        SDL_SetTextureAlphaMod(t, c.mod.a);
        DrawBoth(t, c.src, c.dst, nullptr);  // the first draw is SDL's: the pixels are read after it
        ExpectSame("the first draw");
        for (const SDL_Rect& clip : clips) {
            const std::string what = std::string(SDL_GetPixelFormatName(c.format)) + " mode " +
                                     std::to_string(c.blend) + " mod " + std::to_string(c.mod.r) + "," +
                                     std::to_string(c.mod.g) + "," + std::to_string(c.mod.b) + "," +
                                     std::to_string(c.mod.a) + " to " + std::to_string(c.dst.x) + "," +
                                     std::to_string(c.dst.y) + " clip " + std::to_string(clip.x);
            // SDL works out a stretch that the clip cuts in its own way: that one is left to it.
            const bool stretched = static_cast<int>(c.dst.w) != c.src.w || static_cast<int>(c.dst.h) != c.src.h;
            // Sizes are cut to whole pixels while places keep their fraction. The copy to {60, 40,
            // 36, 24} ends at x 96: inside the 200 wide clip, so the blender must draw it, but
            // past 95 for the inset clip, so it must decline. Stretched cases all lie within the
            // target, so testing against the clip is enough.
            const bool cut = c.dst.x < clip.x || c.dst.y < clip.y || c.dst.x + static_cast<int>(c.dst.w) > clip.x + clip.w ||
                             c.dst.y + static_cast<int>(c.dst.h) > clip.y + clip.h;
            EXPECT_EQ(DrawBoth(t, c.src, c.dst, &clip), !(stretched && cut)) << what;
            ExpectSame(what);
        }
    }
}

TEST_F(SoftwareBlenderTest, LeavesToSdlWhatItCannotDrawTheSameWay) {
    srandom(11);
    SDL_Texture* t = Picture(SDL_PIXELFORMAT_ABGR8888, 16, 16);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_ADD);
    const SDL_Rect src{0, 0, 16, 16};
    DrawBoth(t, src, SDL_FRect{4, 4, 30, 30}, nullptr);
    // Shows that the unchanged setup is accepted. Without this, the refusals below could come from
    // something other than the one condition each case alters.
    ASSERT_TRUE(DrawBoth(t, src, SDL_FRect{4, 4, 30, 30}, nullptr));

    const SDL_Rect cut{10, 10, 20, 20};
    // `set` runs once for each target, inside DrawBoth. The width 3e9 in the last case exceeds the
    // largest int, 2147483647, so it has no valid conversion to one.
    const struct {
        const char* what;
        std::function<void()> set;
        SDL_FRect dst;
        const SDL_Rect* clip;
    } cases[] = {
        {"a stretch the clip cuts", [] {}, {4, 4, 30, 30}, &cut},
        {"a stretch past the target's edge", [] {}, {80, 50, 30, 30}, nullptr},
        {"nearest sampling", [&] { SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest); }, {4, 4, 30, 30}, nullptr},
        {"plain blending, unmodulated", [&] { SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND); }, {4, 4, 30, 30},
         nullptr},
        {"a render scale", [&] { SDL_RenderSetScale(renderer, 2, 2); }, {4, 4, 30, 30}, nullptr},
        {"a place beyond any whole number", [] {}, {4, 4, 3e9f, 30}, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(DrawBoth(t, src, c.dst, c.clip, c.set)) << c.what;
        ExpectSame(c.what);
        // Puts back what a case may have changed on the texture, so the next starts from the
        // accepted setup. The render scale needs no such step, as it goes with the switch of
        // target.
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_ADD);
    }
}

TEST_F(SoftwareBlenderTest, PlainBlendsAsSdlDoes) {
    srandom(17);
    // Every alpha against every colour byte at its ends and middle, over a target of noise
    // (its fourth byte too), at the picture's own size, in both channel orders (SDL blends
    // each with another blitter).
    constexpr int kSide = 64;
    std::vector<Uint32> pixels(static_cast<size_t>(kSide) * kSide);
    const Uint32 bytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The 4096 pixels make 16 passes over the 256 alphas. Red stays fixed for a pass while
        // green steps with each pixel: pixel 259 has alpha 3, red 0x01 and green 0x7F. From one
        // pass to the next the green index for a given alpha moves by 257, which is 5 modulo 6, so
        // six passes bring each alpha together with all six values.
        const Uint32 alpha = static_cast<Uint32>(i % 256);
        const Uint32 r = bytes[i / 256 % 6], g = bytes[(i / 256 + i) % 6], b = static_cast<Uint32>(random() & 0xFF);
        pixels[i] = alpha << 24 | r << 16 | g << 8 | b;
    }
    // For the copy placed at {10, 0} this cuts rows at the top and bottom but no columns.
    const SDL_Rect clip{3, 2, 80, 50};
    const struct {
        SDL_Rect src;
        SDL_FRect dst;
        const SDL_Rect* clip;
    } cases[] = {
        {{0, 0, kSide, kSide}, {0, 0, kSide, kSide}, nullptr},
        {{0, 0, kSide, kSide}, {17.9f, 5.5f, kSide, kSide}, nullptr},  // past the target's edge
        {{5, 9, 33, 21}, {-4, 30, 33, 21}, nullptr},
        {{0, 0, kSide, kSide}, {10, 0, kSide, kSide}, &clip},
    };
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
        SDL_Texture* t = Keep(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, kSide, kSide));
        // Both formats get the same words, so the byte built as red above is read as blue in
        // ABGR8888.
        SDL_UpdateTexture(t, nullptr, pixels.data(), kSide * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        for (const auto& c : cases) {
            const std::string what = std::string(SDL_GetPixelFormatName(format)) + " from " +
                                     std::to_string(c.src.x) + "," + std::to_string(c.src.y) + " to " +
                                     std::to_string(c.dst.x) + "," + std::to_string(c.dst.y);
            // Accepted on the very first draw, with no earlier draw by SDL, unlike the static
            // textures in the tests above.
            EXPECT_TRUE(DrawBoth(t, c.src, c.dst, c.clip)) << what;
            ExpectSame(what);
        }
        // Every width from one pixel up, so that rows end within each of the loops that
        // take several pixels at a time.
        for (int width = 1; width <= 19; ++width) {
            const std::string what = std::string(SDL_GetPixelFormatName(format)) + " " + std::to_string(width) + " wide";
            // The source column moves with the width, so rows also start at different offsets:
            // width 19 reads columns 19 to 37.
            EXPECT_TRUE(DrawBoth(t, SDL_Rect{width, 7, width, 40}, SDL_FRect{30, 3, float(width), 40}, nullptr)) << what;
            ExpectSame(what);
        }
    }
}

TEST_F(SoftwareBlenderTest, PlainBlendsItCannotMakeAsSdlDoesAreLeftToIt) {
    srandom(19);
    // Both draws lie inside the target and are unclipped, leaving the texture's access or the
    // stretch as the only ground for refusal.
    const struct {
        const char* what;
        int access;
        SDL_FRect dst;
    } cases[] = {
        {"a picture that cannot be read in place", SDL_TEXTUREACCESS_STATIC, {4, 4, 16, 16}},
        {"a stretch", SDL_TEXTUREACCESS_STREAMING, {4, 4, 30, 20}},
    };
    for (const auto& c : cases) {
        SDL_Texture* t = Picture(SDL_PIXELFORMAT_ABGR8888, 16, 16, c.access);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        for (int draw = 0; draw < 2; ++draw) {  // nor is a copy of its pixels kept for next time
            EXPECT_FALSE(DrawBoth(t, SDL_Rect{0, 0, 16, 16}, c.dst, nullptr)) << c.what;
            ExpectSame(c.what);
        }
    }
}

TEST_F(SoftwareBlenderTest, AStreamingTextureIsReadInPlace) {
    srandom(23);
    SDL_Texture* t = Picture(SDL_PIXELFORMAT_ARGB8888, 16, 16, SDL_TEXTUREACCESS_STREAMING);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // The modulation matters: the same kind of stretch with plain, unmodulated blending is
    // declined.
    SDL_SetTextureAlphaMod(t, 150);
    const SDL_Rect src{0, 0, 16, 16};
    const SDL_FRect dst{8, 8, 48, 40};
    EXPECT_TRUE(DrawBoth(t, src, dst, nullptr));
    ExpectSame("the first draw");
    // Changed through its lock, as the game writes it: the next draw reads the new pixels.
    void* pixels = nullptr;
    int pitch = 0;
    ASSERT_EQ(SDL_LockTexture(t, nullptr, &pixels, &pitch), 0);
    const std::vector<Uint32> changed = Noise(16, 16, true);
    // Copied row by row because the pitch SDL returns is in bytes and may be wider than 16 * 4.
    // All rows are written, since locked pixels are write-only and their old contents cannot be
    // relied on.
    for (int y = 0; y < 16; ++y)
        std::memcpy(static_cast<Uint8*>(pixels) + y * pitch, changed.data() + y * 16, 16 * 4);
    SDL_UnlockTexture(t);
    // No Forget is needed between the change and this draw, in contrast to the static texture in
    // the next test.
    EXPECT_TRUE(DrawBoth(t, src, dst, nullptr));
    ExpectSame("the draw after the change");
}

TEST_F(SoftwareBlenderTest, ATextureThatChangesIsReadAgain) {
    srandom(13);
    SDL_Texture* t = Picture(SDL_PIXELFORMAT_ARGB8888, 16, 16);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(t, 150);
    const SDL_Rect src{0, 0, 16, 16};
    const SDL_FRect dst{8, 8, 48, 40};
    DrawBoth(t, src, dst, nullptr);
    ASSERT_TRUE(DrawBoth(t, src, dst, nullptr));

    const std::vector<Uint32> changed = Noise(16, 16, true);
    SDL_UpdateTexture(t, nullptr, changed.data(), 16 * 4);
    // Must follow the update and precede the next draw. It takes the texture back to its state
    // before any draw: the next Copy is declined, SDL draws and Drawn is called, and the Copy
    // after that is accepted with the new pixels.
    blender.Forget(t);
    EXPECT_FALSE(DrawBoth(t, src, dst, nullptr));
    ExpectSame("the first draw after the change");
    EXPECT_TRUE(DrawBoth(t, src, dst, nullptr));
    ExpectSame("the next draw");
}

}  // namespace
