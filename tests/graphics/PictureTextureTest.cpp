// A decoded picture becomes its texture without a copy in between: on the software
// renderer it is converted straight into the texture's own pixels, and the texture draws
// exactly as the one SDL makes of the same picture would, in every way the game draws.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib>

#include "DrawingTest.h"
#include "graphics/Texture.h"

using namespace testsupport;

namespace {

// SDL's blocks of a megabyte or more, counted while a test runs. The counting allocator is
// put in before SDL holds any memory (before the drawing fixture's canvas is made).
std::atomic<int> gLargeBlocks{0};
constexpr size_t kLarge = 1024 * 1024;

void* CountingMalloc(size_t size) {
    if (size >= kLarge) ++gLargeBlocks;
    return std::malloc(size);
}
void* CountingCalloc(size_t count, size_t size) {
    if (size != 0 && count * size / size == count && count * size >= kLarge) ++gLargeBlocks;
    return std::calloc(count, size);
}
void* CountingRealloc(void* block, size_t size) {
    if (size >= kLarge) ++gLargeBlocks;
    return std::realloc(block, size);
}

struct CountingFirst {
    CountingFirst() {
        counting = SDL_GetNumAllocations() == 0 &&
                   SDL_SetMemoryFunctions(CountingMalloc, CountingCalloc, CountingRealloc, std::free) == 0;
    }
    bool counting;
};

class PictureTextureTest : public CountingFirst, public DrawingTest {
protected:
    // The texture SDL itself makes of the file's picture.
    RefPtr<TTexture> SdlsOwnTexture(const std::string& file) {
        SDL_Surface* surface = ReadImage(Asset(file));
        if (!surface) return RefPtr<TTexture>();
        SDL_Texture* sdl = SDL_CreateTextureFromSurface(canvas.Renderer(), surface);
        SDL_FreeSurface(surface);
        RefPtr<TTexture> texture(new TTexture());
        if (!sdl || !texture->Adopt(sdl)) return RefPtr<TTexture>();
        return texture;
    }
};

struct DrawCase {
    const char* what;
    float alpha, scale, angle;
    int32_t flags;
    int32_t blend;
    float r, g, b;
    float x;
};

// Every way the game draws a picture: copies at full and partial alpha, the blend modes,
// colour modulation, stretching, turning, mirroring, places between pixels, quads.
const DrawCase kDraws[] = {
    {"copy", 1.0f, 1.0f, 0.0f, 0, kBlendAlpha, 1, 1, 1, 12},
    {"faded", 0.45f, 1.0f, 0.0f, 0, kBlendAlpha, 1, 1, 1, 12},
    {"tinted", 0.8f, 1.0f, 0.0f, 0, kBlendAlpha, 0.5f, 0.8f, 0.2f, 12},
    {"added", 0.7f, 1.0f, 0.0f, 0, kBlendAdd, 1, 1, 1, 12},
    {"modulated", 1.0f, 1.0f, 0.0f, 0, kBlendModulate, 1, 1, 1, 12},
    {"unblended", 0.6f, 1.0f, 0.0f, 0, kBlendNone, 1, 1, 1, 12},
    {"stretched", 0.9f, 1.7f, 0.0f, 0, kBlendAlpha, 1, 1, 1, 12},
    {"shrunk", 1.0f, 0.4f, 0.0f, 0, kBlendAlpha, 1, 1, 1, 12},
    {"turned", 0.8f, 1.0f, 0.5f, 0, kBlendAlpha, 1, 1, 1, 40},
    {"mirrored", 1.0f, 1.0f, 0.0f, kDrawFlipX | kDrawFlipY, kBlendAlpha, 1, 1, 1, 12},
    {"between pixels", 0.7f, 1.0f, 0.0f, 0, kBlendAlpha, 1, 1, 1, 12.5f},
    {"quad", 0.7f, 1.2f, 0.0f, kDrawAsQuad, kBlendAlpha, 1, 1, 1, 12},
};

}  // namespace

TEST_F(PictureTextureTest, PicturesDrawExactlyAsSdlsOwnTexturesOfThem) {
    const auto pattern = [](int x, int y) {
        return Rgba{uint8_t(x * 7), uint8_t(y * 11), uint8_t((x ^ y) * 5), uint8_t(x < 3 ? 255 : 40 + y * 9)};
    };
    // A JPEG decodes to three bytes a pixel and is converted for its texture; a PNG with an
    // alpha channel keeps its format; one without is converted.
    ASSERT_TRUE(WriteImage(Asset("photo.jpg"), 31, 19, pattern));
    ASSERT_TRUE(WriteImage(Asset("clear.png"), 31, 19, pattern));
    ASSERT_TRUE(WriteImage(Asset("opaque.png"), 31, 19, pattern, PngKind::Rgb));
    for (const char* file : {"photo.jpg", "clear.png", "opaque.png"}) {
        SCOPED_TRACE(file);
        RefPtr<TTexture> ours = LoadTexture(file), sdls = SdlsOwnTexture(file);
        ASSERT_TRUE(ours.IsValid());
        ASSERT_TRUE(sdls.IsValid());
        for (const DrawCase& c : kDraws) {
            SCOPED_TRACE(c.what);
            const auto draw = [&](const RefPtr<TTexture>& t) {
                canvas.Clear(Rgba{90, 140, 60, 255});
                DrawParams p;
                p.Init(PointF{c.x, 9.0f}, c.alpha, c.scale, c.flags);
                p.angle = c.angle;
                p.blend = c.blend;
                p.colorR = c.r;
                p.colorG = c.g;
                p.colorB = c.b;
                t->Draw(p);
                return canvas.Capture();
            };
            const CanvasImage drawn = draw(ours);
            EXPECT_NE(drawn.CountDifferent(Rgba{90, 140, 60, 255}), 0);
            EXPECT_TRUE(drawn == draw(sdls));
        }
    }
}

// A JPEG of the canvas's size: SDL's blocks for it are its decoded pixels and its
// texture's, where SDL's own texture would take a third for a converted copy.
TEST_F(PictureTextureTest, AJpegIsWrittenIntoItsTextureWithoutACopyBetween) {
    if (!counting) GTEST_SKIP() << "SDL held memory before this test began: run it in a process of its own";
    ASSERT_TRUE(WriteImage(Asset("wide.jpg"), 1360, 768, [](int x, int y) {
        return Rgba{uint8_t(x), uint8_t(y), uint8_t(x + y), 255};
    }));
    RefPtr<TTexture> wide = LoadTexture("wide");
    ASSERT_TRUE(wide.IsValid());
    const int before = gLargeBlocks;
    DrawParams at;
    at.Init(PointF{0, 0}, 1.0f, 1.0f, 0);
    wide->Draw(at);
    ASSERT_TRUE(wide->IsDecoded());
    EXPECT_EQ(gLargeBlocks - before, 2);
    EXPECT_TRUE(canvas.At(100, 50).Near(Rgba{100, 50, 150, 255}, 12));
}
