// The keeper of SDL's large freed blocks: a picture decoded after another of its size
// reuses the pages the first one's passing blocks touched (the decoded pixels, the
// converted copy, its released texture) instead of having fresh ones faulted in.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/resource.h>

#include "DrawingTest.h"
#include "graphics/PictureMemory.h"
#include "graphics/Texture.h"

using namespace testsupport;

namespace {

// Installed before the drawing fixture's canvas makes SDL hold any memory.
struct KeeperFirst {
    KeeperFirst() : installed(KeepFreedPictureMemory()) {}
    bool installed;
};

class PictureMemoryTest : public KeeperFirst, public DrawingTest {
protected:
    static long MinorFaults() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_minflt;
    }
    static void DrawWhole(const RefPtr<TTexture>& t) {
        DrawParams at;
        at.Init(PointF{0, 0}, 1.0f, 1.0f, 0);
        t->Draw(at);
    }
};

}  // namespace

TEST_F(PictureMemoryTest, APicturesPassingBlocksServeTheNextPicture) {
    if (!installed) GTEST_SKIP() << "SDL held memory before this test began: run it in a process of its own";
    constexpr int kWidth = 1360, kHeight = 768;
    // A JPEG decodes to 3-byte pixels that are converted for its texture: three blocks of
    // 3 to 4 MiB for one picture, two of them freed once it is a texture.
    const auto gradient = [](int x, int y) { return Rgba{uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255}; };
    ASSERT_TRUE(WriteImage(Asset("first.jpg"), kWidth, kHeight, gradient));
    ASSERT_TRUE(WriteImage(Asset("second.jpg"), kWidth, kHeight, gradient));
    {
        RefPtr<TTexture> first = LoadTexture("first");
        ASSERT_TRUE(first.IsValid());
        DrawWhole(first);
        ASSERT_TRUE(first->IsDecoded());
    }
    EXPECT_GT(KeptPictureMemory(), size_t{2} * kWidth * kHeight * 3);

    const long before = MinorFaults();
    RefPtr<TTexture> second = LoadTexture("second");
    ASSERT_TRUE(second.IsValid());
    DrawWhole(second);
    ASSERT_TRUE(second->IsDecoded());
    const long fresh = MinorFaults() - before;
    // Without the keeper every one of its blocks is fresh: about 2,800 pages.
    const long texturePages = long{kWidth} * kHeight * 4 / 4096;
    EXPECT_LT(fresh, texturePages / 2) << "pages faulted in for the second picture";
    EXPECT_TRUE(canvas.At(100, 50).Near(gradient(100, 50), 12));
}

// What the keeper holds stays within its bounds, however large the blocks freed.
TEST_F(PictureMemoryTest, KeptBlocksStayWithinTheirBounds) {
    if (!installed) GTEST_SKIP() << "SDL held memory before this test began: run it in a process of its own";
    void* blocks[8];
    for (void*& block : blocks) block = SDL_malloc(kMostKeptBytes / 3);
    void* huge = SDL_malloc(kMostKeptBytes + 1);
    ASSERT_NE(huge, nullptr);
    SDL_free(huge);
    EXPECT_EQ(KeptPictureMemory(), 0u) << "a block larger than all the keeper may hold is freed";
    for (void* block : blocks) SDL_free(block);
    EXPECT_GT(KeptPictureMemory(), 0u);
    EXPECT_LE(KeptPictureMemory(), kMostKeptBytes);
    // A request much smaller than every kept block gets a block of its own.
    const size_t kept = KeptPictureMemory();
    void* small = SDL_malloc(kSmallestKeptBlock);
    EXPECT_EQ(KeptPictureMemory(), kept);
    SDL_free(small);
    // One that fits takes a kept block, zeroed when asked for.
    const size_t before = KeptPictureMemory();
    auto* zeroed = static_cast<unsigned char*>(SDL_calloc(1, kMostKeptBytes / 3));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_LT(KeptPictureMemory(), before);
    size_t nonZero = 0;
    for (size_t i = 0; i < kMostKeptBytes / 3; i += 4096) nonZero += zeroed[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    SDL_free(zeroed);
}
