// The size a picture's header declares, read before it is decoded, and what the texture
// loader does with pictures that cannot be shown: refused, and named in the log once.
#include <gtest/gtest.h>

#include <string>

#include "DrawingTest.h"
#include "core/Log.h"
#include "graphics/PictureSize.h"
#include "graphics/Texture.h"

using namespace testsupport;

namespace {

// Taking ints lets a list mix character literals with values above 0x7F, such as 0x89, which could
// not be listed as signed chars without a narrowing error. Zero bytes are kept, where building a
// string from a literal would stop at the first one.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes.push_back(static_cast<char>(v));
    return bytes;
}

// A PNG signature and image header chunk declaring the size; no pixels follow.
std::string PngHeader(uint32_t width, uint32_t height) {
    // The eight signature bytes, then the chunk's length (13) and its type. The width therefore
    // starts at byte 16 and the height at byte 20, which the cuts made by the tests rely on: 20
    // bytes keep the width alone, 18 only half of it.
    std::string bytes = Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'});
    // PNG stores both numbers with the highest byte first: 640 becomes 0, 0, 2, 0x80.
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
    // Bit depth 8, colour type 6 (RGBA) and three zero method bytes complete the 13; the last four
    // stand where the checksum goes and are not computed, so a kSize result cannot depend on a
    // checksum test.
    return bytes + Bytes({8, 6, 0, 0, 0, 0, 0, 0, 0});
}

// A JPEG start, an application segment, fill bytes, then a baseline frame header.
std::string JpegHeader(uint32_t width, uint32_t height) {
    // Segment lengths count their own two bytes: 6 is 2 + "JFIF", and 17 is 2 + 1 (precision) + 4
    // (sides) + 1 (component count) + 9 for three components. The height comes before the width,
    // in 16 bits each, so neither may exceed 65535. The first 12 bytes end after the fill, just
    // before the 0xC0 that names the frame.
    return Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 6, 'J', 'F', 'I', 'F', 0xFF, 0xFF, 0xC0, 0, 17, 8,
                  int(height >> 8), int(height & 0xFF), int(width >> 8), int(width & 0xFF), 3}) +
           std::string(9, '\0');
}

class PictureSizeTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // The log starts afresh in this process's user folder.
        UseGameIdentity();
        // The tests expect exact counts, and two of them log the same line about cut.png, so lines
        // left by an earlier test would spoil the later one.
        DestroyLog();
    }
    static std::string LogText() { return ReadFile(UserFolder() + "/log.txt"); }
    // Searching on from one character past each hit counts overlapping matches too: "aa" is found
    // twice in "aaa". An empty part would match at every position.
    static size_t Count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

}  // namespace

TEST(PictureSize, HeadersDeclareTheirSize) {
    // Reading a size does not judge it: 0 x 0 and 4294967295 x 3 are both kSize, the latter
    // needing more than 32 signed bits. Data cut after its format is recognised is kDamaged; data
    // too short to be recognised is kUnknownFormat.
    const struct {
        const char* name;
        std::string bytes;
        PictureHeader result;
        int64_t width, height;
    } cases[] = {
        {"png", PngHeader(640, 480), PictureHeader::kSize, 640, 480},
        {"png of 0 x 0", PngHeader(0, 0), PictureHeader::kSize, 0, 0},
        {"png past 2^31", PngHeader(0xFFFFFFFFu, 3), PictureHeader::kSize, 0xFFFFFFFFll, 3},
        {"png cut in its header", PngHeader(640, 480).substr(0, 20), PictureHeader::kDamaged, 0, 0},
        {"png whose first chunk is not the header", PngHeader(1, 1).replace(12, 4, "IDAT"), PictureHeader::kDamaged, 0, 0},
        {"jpeg", JpegHeader(20000, 300), PictureHeader::kSize, 20000, 300},
        {"jpeg cut before its frame", JpegHeader(8, 8).substr(0, 12), PictureHeader::kDamaged, 0, 0},
        {"jpeg scan before any frame", Bytes({0xFF, 0xD8, 0xFF, 0xDA, 0, 2}), PictureHeader::kDamaged, 0, 0},
        {"jpeg segment too short", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 1}), PictureHeader::kDamaged, 0, 0},
        {"text", "hello, world", PictureHeader::kUnknownFormat, 0, 0},
        {"empty", "", PictureHeader::kUnknownFormat, 0, 0},
        {"one byte of a png", "\x89", PictureHeader::kUnknownFormat, 0, 0},
    };
    ScopedWorkDir dir;
    for (const auto& c : cases) {
        // Starting from -1 shows that a failed read sets both sides to 0 instead of leaving them
        // untouched.
        int64_t w = -1, h = -1;
        EXPECT_EQ(ReadPictureSize(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), w, h), c.result)
            << c.name;
        EXPECT_EQ(w, c.width) << c.name;
        EXPECT_EQ(h, c.height) << c.name;
        // The name has no extension, so the format must be told from the bytes, and the file must
        // give the same answer as the memory did.
        ASSERT_TRUE(WriteFile(dir.Path() + "/p", c.bytes));
        EXPECT_EQ(ReadPictureSize(dir.Path() + "/p", w, h), c.result) << c.name;
        EXPECT_EQ(w, c.width) << c.name;
        EXPECT_EQ(h, c.height) << c.name;
    }
    int64_t w = 0, h = 0;
    EXPECT_EQ(ReadPictureSize(dir.Path() + "/missing.png", w, h), PictureHeader::kUnknownFormat);
}

// Files from real encoders, with unequal sides so that a swapped width and height would show.
TEST_F(PictureSizeTest, SavedPicturesReadTheirOwnSize) {
    Solid("a.png", 7, 5, kRed);
    Solid("b.jpg", 9, 3, kBlue);
    int64_t w = 0, h = 0;
    EXPECT_EQ(ReadPictureSize(Asset("a.png"), w, h), PictureHeader::kSize);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(ReadPictureSize(Asset("b.jpg"), w, h), PictureHeader::kSize);
    EXPECT_EQ(w, 9);
    EXPECT_EQ(h, 3);
}

TEST_F(PictureSizeTest, PicturesThatCannotBeShownAreNamedInTheLogOnce) {
    ASSERT_TRUE(WriteFile(Asset("huge.png"), PngHeader(20000, 20000)));
    // One pixel past the 16384 limit, and in one direction only: either side alone is enough for a
    // refusal.
    ASSERT_TRUE(WriteFile(Asset("huge2.jpg"), JpegHeader(16385, 10)));
    ASSERT_TRUE(WriteFile(Asset("nopixels.png"), PngHeader(0, 0)));
    ASSERT_TRUE(WriteFile(Asset("cut.png"), PngHeader(4, 4).substr(0, 18)));
    ASSERT_TRUE(WriteFile(Asset("garbage.png"), "not a picture at all"));
    Solid("fine.png", 4, 4, kRed);
    // The garbage entry ends at the colon, leaving the reason that follows it unchecked.
    const struct {
        const char* name;
        std::string logged;
    } cases[] = {
        {"huge", "picture huge cannot be loaded: assets/huge.png is 20000 x 20000, larger than the renderer's "
                 "largest texture (16384 x 16384)"},
        {"huge2.jpg", "picture huge2.jpg cannot be loaded: assets/huge2.jpg is 16385 x 10, larger than the "
                      "renderer's largest texture (16384 x 16384)"},
        {"nopixels", "picture nopixels cannot be loaded: assets/nopixels.png is 0 x 0, it holds no pixels"},
        {"cut", "picture cut cannot be loaded: assets/cut.png has a broken header"},
        {"garbage", "picture garbage cannot be loaded: assets/garbage.png: "},
        {"nowhere", "picture nowhere cannot be loaded: no file assets/nowhere.png nor assets/nowhere.jpg"},
        {"nowhere.png", "picture nowhere.png cannot be loaded: no file assets/nowhere.png"},
    };
    for (const auto& c : cases) {
        for (int again = 0; again < 3; ++again) EXPECT_FALSE(LoadTexture(c.name).IsValid()) << c.name;
        EXPECT_EQ(Count(LogText(), c.logged), 1u) << c.name << "\n" << LogText();
    }
    EXPECT_TRUE(LoadTexture("fine").IsValid());
    EXPECT_FALSE(LoadTexture("").IsValid());
    EXPECT_EQ(Count(LogText(), "picture fine"), 0u);
    // Two spaces, because an empty name would leave nothing between them: loading "" fails without
    // a line in the log.
    EXPECT_EQ(Count(LogText(), "picture  cannot"), 0u);
}

TEST_F(PictureSizeTest, PicturesDecodedWhenFirstDrawnKeepTheirSizeUntilThenAndAreLoggedThenWhenBroken) {
    ASSERT_TRUE(WriteImage(Asset("halves.png"), 8, 4, [](int x, int) { return x < 4 ? kRed : kBlue; }));
    Solid("sheet.png", 6, 6, kBlue);
    // A sound header before pixels that are not there: known only once decoded.
    ASSERT_TRUE(WriteFile(Asset("nopixels.png"), PngHeader(4, 4) + "not a chunk of pixels"));
    ASSERT_TRUE(WriteFile(Asset("cut.png"), PngHeader(4, 4).substr(0, 18)));
    // The flag is set only around the loads, so the later draws must decode by what each texture
    // remembers. No ASSERT stands between setting and clearing it, so a failure cannot leave it on
    // for other tests.
    DecodeWhenFirstDrawn = true;
    RefPtr<TTexture> halves = LoadTexture("halves"), sheet = LoadTexture("sheet"), broken = LoadTexture("nopixels");
    RefPtr<TTexture> cut = LoadTexture("cut");
    DecodeWhenFirstDrawn = false;
    // Before any draw: the sizes from the headers, no pixels read, nothing logged but the
    // header that could not be read, which is refused at its load as ever.
    for (const RefPtr<TTexture>& t : {halves, sheet, broken}) {
        ASSERT_TRUE(t.IsValid());
        EXPECT_FALSE(t->IsDecoded());
        EXPECT_EQ(t->GetSdlTexture(), nullptr);
    }
    EXPECT_EQ(halves->GetWidth(), 8);
    EXPECT_EQ(halves->GetHeight(), 4);
    EXPECT_EQ(broken->GetWidth(), 4);
    EXPECT_FALSE(cut.IsValid());
    EXPECT_EQ(Count(LogText(), "picture cut cannot be loaded: assets/cut.png has a broken header"), 1u);
    EXPECT_EQ(Count(LogText(), "picture nopixels"), 0u);

    DrawParams at;
    at.Init(PointF{10, 10}, 1.0f, 1.0f, 0);
    halves->Draw(at);
    EXPECT_TRUE(halves->IsDecoded());
    EXPECT_NE(halves->GetSdlTexture(), nullptr);
    // At (10, 10) the 8 x 4 picture covers columns 10 to 17 and rows 10 to 13, so these two points
    // are its opposite corners.
    EXPECT_EQ(canvas.At(10, 10), kRed);
    EXPECT_EQ(canvas.At(17, 13), kBlue);
    at.Init(PointF{30, 10}, 1.0f, 1.0f, 0);
    sheet->Draw(at);  // one colour: drawn as a fill, still without a texture
    EXPECT_TRUE(sheet->IsDecoded());
    EXPECT_EQ(sheet->GetSdlTexture(), nullptr);
    EXPECT_EQ(canvas.At(35, 15), kBlue);

    // Wipes the two sound pictures, so that the check below sees only what the broken one draws.
    canvas.Clear(Rgba{});
    // A failed decode must be remembered: three draws may leave only one line.
    for (int again = 0; again < 3; ++again) {
        at.Init(PointF{50, 10}, 1.0f, 1.0f, 0);
        broken->Draw(at);
    }
    ExpectNothingDrawn();
    EXPECT_EQ(Count(LogText(), "picture nopixels cannot be loaded: assets/nopixels.png: "), 1u) << LogText();
}

TEST_F(PictureSizeTest, APairWithoutTheColourPictureItRequiresReadsNoPicture) {
    // Too large to show: any attempt to read it is logged, so the log shows who tried.
    ASSERT_TRUE(WriteFile(Asset("lone.png"), PngHeader(20000, 20000)));
    // Only lone.png exists, which can serve as the mask; the required colour picture is absent, so
    // the load must give up before opening the mask.
    EXPECT_FALSE(LoadTextureWithMask("lone", "lone", true).IsValid());
    EXPECT_EQ(Count(LogText(), "picture lone"), 0u) << LogText();
    EXPECT_FALSE(LoadTexture("lone").IsValid());  // as a single picture it is read, and refused
    // Proves the zero count above means something: reading this file does leave a line.
    EXPECT_EQ(Count(LogText(), "picture lone cannot be loaded"), 1u) << LogText();
}
