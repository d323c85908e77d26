// The platform's own pictures, the window icon and the colour (system) cursors, are read as
// every picture is: only PNG and JPEG, known by their signatures whatever their names, their
// cost bounded from their headers before a pixel is made, a failed file tried once and named
// in the log once; a picture that is refused changes neither the pointer nor the icon.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

#include "DrawingTest.h"
#include "PeakMemory.h"
#include "PictureBytes.h"
#include "core/Log.h"
#include "core/PictureFile.h"
#include "core/Platform.h"

using namespace testsupport;
using namespace picturebytes;

namespace {

// A refused picture decodes nothing: what the process holds may not grow by more than this.
constexpr long kMostGrowthKiB = 64 * 1024;

class PlatformPicturesTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // The log starts afresh in this process's user folder, without what a test before
        // this one in the process wrote.
        UseGameIdentity();
        DestroyLog();
        std::remove((UserFolder() + "/log.txt").c_str());
    }
    void TearDown() override { GetPlatform()->SetWindow(nullptr); }
    static std::string LogText() { return ReadFile(UserFolder() + "/log.txt"); }
    static size_t Count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    // Writes a new file (another inode) at the asset path.
    void Replace(const std::string& name, const std::string& bytes) {
        std::remove(Asset(name).c_str());
        ASSERT_TRUE(WriteFile(Asset(name), bytes));
    }
};

}  // namespace

// A cursor picture that is no PNG or JPEG, or one that would cost more than any picture may,
// is refused from its first bytes with one line naming the file and what it is, and makes
// no cursor: the pointer stays as it was. (SDL's dummy video driver makes no cursors at all,
// so the pointer a good picture makes is seen on a desktop: tests/e2e/system_cursor.sh.)
TEST_F(PlatformPicturesTest, ARefusedCursorPictureIsNamedOnceAndDecodesNothing) {
    TPlatform* platform = GetPlatform();
    SDL_Cursor* before = SDL_GetCursor();
    const struct {
        const char* name;
        std::string bytes;
        const char* logged;
    } refused[] = {
        {"c/drawing", Svg(), "assets/c/drawing.png is an SVG drawing, not a PNG or JPEG picture"},
        {"c/hugebmp", BmpHeader(30000, 30000), "assets/c/hugebmp.png is a BMP picture, not a PNG or JPEG picture"},
        {"c/hugegif", Gif(65535, 65535), "assets/c/hugegif.png is a GIF picture, not a PNG or JPEG picture"},
        {"c/icon", Ico(32, 32), "assets/c/icon.png is an ICO icon, not a PNG or JPEG picture"},
        // No renderer's limit applies to a cursor: the pixel budget refuses these.
        {"c/cutpng", TruncatedPng(16384, 16384, 4132),
         "assets/c/cutpng.png is 16384 x 16384, more than the 8355840 pixels a picture may have"},
        {"c/tiny.jpg", TinyJpeg(16384, 16384),
         "assets/c/tiny.jpg is 16384 x 16384, more than the 8355840 pixels a picture may have"},
        {"c/wide", PngHeader(30000, 300),
         "assets/c/wide.png is 30000 x 300, more than the 8355840 pixels a picture may have"},
        // The largest sides a PNG header can give: their product does not fit in 64 bits.
        {"c/widest", PngHeader(0xFFFFFFFF, 0xFFFFFFFF),
         "assets/c/widest.png is 4294967295 x 4294967295, more than the 8355840 pixels a picture may have"},
        {"c/inks.jpg", std::string(),
         "assets/c/inks.jpg is a CMYK JPEG: only grey and colour ones are shown"},
    };
    for (const auto& c : refused) {
        const std::string name = c.name;
        const std::string file = name.find('.') == std::string::npos ? name + ".png" : name;
        if (c.bytes.empty())
            ASSERT_TRUE(WriteJpeg(Asset(file), 16, 16, [](int, int) { return kBlue; }, JpegKind::Cmyk));
        else
            Replace(file, c.bytes);
        PeakMemoryGrowth memory;
        ASSERT_TRUE(memory.Ok());
        const uint64_t reads = PictureFileReads();
        for (int again = 0; again < 3; ++again) platform->SetColorCursor(name, 1, 1);
        EXPECT_EQ(SDL_GetCursor(), before) << name;
        EXPECT_EQ(PictureFileReads() - reads, 1u) << name << ": a failed file is tried once";
        EXPECT_LT(memory.KiB(), kMostGrowthKiB) << name;
        EXPECT_EQ(Count(LogText(), "picture " + name + " cannot be loaded: " + c.logged), 1u)
            << name << "\n" << LogText();
    }
    EXPECT_EQ(Count(LogText(), "cannot be loaded"), std::size(refused)) << LogText();

    // A PNG is read whatever its name, and is no fault.
    ASSERT_TRUE(WriteImage(Asset("c/other.png"), 4, 4, [](int, int) { return kBlue; }));
    ASSERT_EQ(std::rename(Asset("c/other.png").c_str(), Asset("c/other.cur").c_str()), 0);
    const uint64_t reads = PictureFileReads();
    platform->SetColorCursor("c/other.cur", 0, 0);
    EXPECT_EQ(PictureFileReads() - reads, 1u);
    EXPECT_EQ(Count(LogText(), "cannot be loaded"), std::size(refused)) << LogText();
}

// The window icon is read as every picture is: a PNG under the icon's name is taken, and an
// icon that is refused (an SVG, a BMP or ICO file, a picture beyond the budget) is named in
// the log, once a run, without a large allocation.
TEST_F(PlatformPicturesTest, TheWindowIconIsReadAsEveryPictureIs) {
    TPlatform* platform = GetPlatform();
    platform->SetWindow(SDL_RenderGetWindow(canvas.Renderer()));
    ASSERT_NE(platform->GetWindow(), nullptr);
    ASSERT_TRUE(WriteImage(Asset(kWindowIconFile), 16, 16, [](int, int) { return kGreen; }));
    uint64_t reads = PictureFileReads();
    platform->SetWindowIcon();
    EXPECT_EQ(PictureFileReads() - reads, 1u);
    EXPECT_EQ(Count(LogText(), "picture app.ico"), 0u) << LogText();

    const struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"an SVG drawing", Svg()},
        {"a BMP header of 30000 x 30000", BmpHeader(30000, 30000)},
        {"an icon file", Ico(64, 64)},
        {"a PNG of 16384 x 16384 cut short", TruncatedPng(16384, 16384, 4132)},
        {"a JPEG of 16384 x 16384", TinyJpeg(16384, 16384)},
        {"a PNG header of 4294967295 x 4294967295", PngHeader(0xFFFFFFFF, 0xFFFFFFFF)},
    };
    for (const auto& c : refused) {
        Replace(kWindowIconFile, c.bytes);
        PeakMemoryGrowth memory;
        ASSERT_TRUE(memory.Ok());
        reads = PictureFileReads();
        for (int again = 0; again < 3; ++again) platform->SetWindowIcon();
        EXPECT_EQ(PictureFileReads() - reads, 1u) << c.what << ": a failed file is tried once";
        EXPECT_LT(memory.KiB(), kMostGrowthKiB) << c.what;
    }
    // The first refusal names the icon and what it is; the name is not logged again.
    EXPECT_EQ(Count(LogText(), "picture app.ico cannot be loaded: assets/app.ico is an SVG drawing, not a PNG or "
                               "JPEG picture"),
              1u)
        << LogText();
    EXPECT_EQ(Count(LogText(), "picture app.ico"), 1u) << LogText();

    // The largest sides a header can give: the icon is refused by its own bound, before a
    // decoder is given it (the pixel bound's arithmetic at those sides is the cursors').
    ForgetFailedPictureFiles();
    DestroyLog();
    Replace(kWindowIconFile, PngHeader(0xFFFFFFFF, 0xFFFFFFFF));
    platform->SetWindowIcon();
    EXPECT_EQ(Count(LogText(), "picture app.ico cannot be loaded: assets/app.ico is 4294967295 x 4294967295, larger "
                               "than the largest window icon (256 x 256)"),
              1u)
        << LogText();

    // An icon wider or taller than desktops show is refused from its header (one of
    // 2048 x 2048 ended the start with an X error: it is more than the X server takes in
    // one request), and the largest taken is.
    for (const auto& side : {std::pair<uint32_t, uint32_t>{2048, 2048}, {kMostWindowIconSide + 1, 16},
                             {16, kMostWindowIconSide + 1}}) {
        ForgetFailedPictureFiles();
        DestroyLog();
        Replace(kWindowIconFile, PngWithZerosAfterItsRows(side.first, side.second, Bytes({0, 0, 255, 255}), 0));
        PeakMemoryGrowth memory;
        ASSERT_TRUE(memory.Ok());
        for (int again = 0; again < 3; ++again) platform->SetWindowIcon();
        EXPECT_LT(memory.KiB(), kMostGrowthKiB);
        const std::string line = "picture app.ico cannot be loaded: assets/app.ico is " + std::to_string(side.first) +
                                 " x " + std::to_string(side.second) + ", larger than the largest window icon (" +
                                 std::to_string(kMostWindowIconSide) + " x " + std::to_string(kMostWindowIconSide) +
                                 ")";
        EXPECT_EQ(Count(LogText(), line), 1u) << LogText();
        EXPECT_EQ(Count(LogText(), "picture app.ico"), 1u) << LogText();
    }
    Replace(kWindowIconFile,
            PngWithZerosAfterItsRows(kMostWindowIconSide, kMostWindowIconSide, Bytes({0, 0, 255, 255}), 0));
    const size_t named = Count(LogText(), "picture app.ico");
    reads = PictureFileReads();
    platform->SetWindowIcon();
    platform->SetWindowIcon();
    EXPECT_EQ(PictureFileReads() - reads, 2u) << "a taken icon is read each time it is set";
    EXPECT_EQ(Count(LogText(), "picture app.ico"), named) << LogText();

    // Without a window or without the file nothing is read.
    std::remove(Asset(kWindowIconFile).c_str());
    reads = PictureFileReads();
    platform->SetWindowIcon();
    platform->SetWindow(nullptr);
    Replace(kWindowIconFile, Svg() + " ");
    platform->SetWindowIcon();
    EXPECT_EQ(PictureFileReads(), reads);
}
