// How textures read picture files: only PNG and JPEG, known by their signatures whatever
// their names; a picture's cost bounded from its header before a pixel is made; a file that
// failed tried once for the run, however many names and objects ask for it; the pixels
// decoded when a picture is first drawn; what cannot be shown named in the log once.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "DrawingTest.h"
#include "PeakMemory.h"
#include "PictureBytes.h"
#include "core/Log.h"
#include "core/PictureFile.h"
#include "core/PictureSize.h"
#include "core/TextUtils.h"
#include "graphics/Texture.h"

using namespace testsupport;
using namespace picturebytes;

namespace {

// The files under a folder, at any depth, whose names end so.
std::vector<std::string> FilesUnder(const std::string& folder, const std::string& ending) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        if (entry.is_regular_file() && path.size() > ending.size() &&
            path.compare(path.size() - ending.size(), ending.size(), ending) == 0)
            files.push_back(path);
    }
    return files;
}

class PictureFileTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // The log starts afresh in this process's user folder, without what a test before
        // this one in the process wrote.
        UseGameIdentity();
        DestroyLog();
        std::remove((UserFolder() + "/log.txt").c_str());
    }
    static std::string LogText() { return ReadFile(UserFolder() + "/log.txt"); }
    static size_t Count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    // Draws the picture at (x, y), unscaled.
    static void DrawAt(const RefPtr<TTexture>& t, float x, float y) {
        DrawParams at;
        at.Init(PointF{x, y}, 1.0f, 1.0f, 0);
        t->Draw(at);
    }
    // A whole BMP of 4 x 4 red pixels, as SDL writes it.
    bool WriteBmp(const std::string& path) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return false;
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        const bool ok = SDL_SaveBMP(s, path.c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }
};

}  // namespace

// The loader of one format is given only a file with that format's signature: nothing else
// is decoded, whatever it is called, and one line names the file and what it holds.
TEST_F(PictureFileTest, OnlyPngAndJpegAreDecodedWhateverTheirNames) {
    ASSERT_TRUE(WriteFile(Asset("lantern.png"), Svg()));
    ASSERT_TRUE(WriteBmp(Asset("bitmap.png")));
    ASSERT_TRUE(WriteFile(Asset("dot.png"), OnePixelGif()));
    ASSERT_TRUE(WriteFile(Asset("hugebmp.png"), BmpHeader(30000, 30000)));
    ASSERT_TRUE(WriteFile(Asset("hugegif.jpg"), Gif(65535, 65535)));
    ASSERT_TRUE(WriteFile(Asset("notes.png"), "a picture of the moon"));
    ASSERT_TRUE(WriteFile(Asset("blank.png"), ""));
    const struct {
        const char* name;
        const char* logged;
    } refused[] = {
        {"lantern", "picture lantern cannot be loaded: assets/lantern.png is an SVG drawing, not a PNG or JPEG picture"},
        {"bitmap", "picture bitmap cannot be loaded: assets/bitmap.png is a BMP picture, not a PNG or JPEG picture"},
        {"dot", "picture dot cannot be loaded: assets/dot.png is a GIF picture, not a PNG or JPEG picture"},
        {"hugebmp", "picture hugebmp cannot be loaded: assets/hugebmp.png is a BMP picture, not a PNG or JPEG picture"},
        {"hugegif", "picture hugegif cannot be loaded: assets/hugegif.jpg is a GIF picture, not a PNG or JPEG picture"},
        {"notes", "picture notes cannot be loaded: assets/notes.png holds text, not a PNG or JPEG picture"},
        {"blank", "picture blank cannot be loaded: assets/blank.png is empty, not a PNG or JPEG picture"},
    };
    for (const auto& c : refused) {
        for (int again = 0; again < 3; ++again) EXPECT_FALSE(LoadTexture(c.name).IsValid()) << c.name;
        EXPECT_EQ(Count(LogText(), c.logged), 1u) << c.name << "\n" << LogText();
    }
    EXPECT_EQ(Count(LogText(), "cannot be loaded"), std::size(refused)) << LogText();

    // A PNG or a JPEG under the other's name is what its bytes say.
    ASSERT_TRUE(WriteImage(Asset("photo.jpg"), 4, 4, [](int, int) { return kBlue; }));
    ASSERT_TRUE(WriteImage(Asset("shot.png"), 4, 4, [](int x, int) { return x < 2 ? kRed : kGreen; }));
    ASSERT_TRUE(std::rename(Asset("photo.jpg").c_str(), Asset("photo.png").c_str()) == 0);
    ASSERT_TRUE(std::rename(Asset("shot.png").c_str(), Asset("shot.jpg").c_str()) == 0);
    RefPtr<TTexture> photo = LoadTexture("photo"), shot = LoadTexture("shot.jpg");
    ASSERT_TRUE(photo.IsValid());
    ASSERT_TRUE(shot.IsValid());
    DrawAt(photo, 10, 10);
    DrawAt(shot, 20, 10);
    EXPECT_TRUE(canvas.At(11, 11).Near(kBlue, 8));
    EXPECT_EQ(canvas.At(20, 10), kRed);
    EXPECT_EQ(canvas.At(23, 10), kGreen);
}

// A picture may not have more pixels than eight canvases: its header says so before any
// pixel is decoded, so a few bytes can no longer make the game allocate a gigabyte.
TEST_F(PictureFileTest, PicturesCostingMoreThanAnyPictureMayAreRefusedFromTheirHeaders) {
    ASSERT_TRUE(WriteFile(Asset("cutpng.png"), TruncatedPng(16384, 16384, 4132)));
    ASSERT_TRUE(WriteFile(Asset("tinyjpeg.png"), TinyJpeg(16384, 16384)));
    ASSERT_TRUE(WriteFile(Asset("strip.png"), PngHeader(16384, 511)));
    ASSERT_TRUE(WriteFile(Asset("widest.png"), PngHeader(16384, 510)));
    ASSERT_TRUE(WriteFile(Asset("scans.jpg"), ProgressiveJpeg(16, 16, kMostJpegScans + 1)));
    ASSERT_TRUE(WriteFile(Asset("fewscans.jpg"), ProgressiveJpeg(16, 16, kMostJpegScans)));
    ASSERT_EQ(kMostPicturePixels, 16384 * 510);
    const struct {
        const char* name;
        const char* logged;
    } refused[] = {
        {"cutpng", "picture cutpng cannot be loaded: assets/cutpng.png is 16384 x 16384, more than the 8355840 "
                   "pixels a picture may have"},
        {"tinyjpeg", "picture tinyjpeg cannot be loaded: assets/tinyjpeg.png is 16384 x 16384, more than the 8355840 "
                     "pixels a picture may have"},
        {"strip", "picture strip cannot be loaded: assets/strip.png is 16384 x 511, more than the 8355840 pixels a "
                  "picture may have"},
        {"scans", "picture scans cannot be loaded: assets/scans.jpg is a progressive JPEG of more than 64 scans"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(LoadTexture(c.name).IsValid()) << c.name;
        EXPECT_EQ(Count(LogText(), c.logged), 1u) << c.name << "\n" << LogText();
    }
    // At the bounds: loaded, their headers read (their pixels would be decoded when drawn).
    for (const char* name : {"widest", "fewscans"}) {
        RefPtr<TTexture> t = LoadTexture(name);
        ASSERT_TRUE(t.IsValid()) << name;
        EXPECT_FALSE(t->IsDecoded()) << name;
    }
    EXPECT_EQ(Count(LogText(), "picture widest"), 0u);
    EXPECT_EQ(Count(LogText(), "picture fewscans"), 0u);
}

TEST_F(PictureFileTest, PicturesThatCannotBeShownAreNamedInTheLogOnce) {
    ASSERT_TRUE(WriteFile(Asset("huge.png"), PngHeader(20000, 20000)));
    ASSERT_TRUE(WriteFile(Asset("huge2.jpg"), JpegHeader(16385, 10)));
    ASSERT_TRUE(WriteFile(Asset("nopixels.png"), PngHeader(0, 0)));
    ASSERT_TRUE(WriteFile(Asset("cut.png"), PngHeader(4, 4).substr(0, 18)));
    Solid("fine.png", 4, 4, kRed);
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
    EXPECT_EQ(Count(LogText(), "picture  cannot"), 0u);
}

// One bad file costs one attempt and one log line for the run, under any name, through any
// number of objects; the same path holding a new file is read again.
TEST_F(PictureFileTest, AFileThatFailedIsTriedOnce) {
    // A sound header before pixels that are not pixels: found out only when decoded.
    ASSERT_TRUE(WriteFile(Asset("broken.png"), DamagedPng(4, 4)));
    ASSERT_TRUE(WriteFile(Asset("drawing.png"), Svg()));
    const uint64_t before = PictureFileReads();
    {
        RefPtr<TTexture> first = LoadTexture("broken");
        ASSERT_TRUE(first.IsValid());  // its header is sound
        for (int again = 0; again < 3; ++again) DrawAt(first, 10, 10);
    }
    EXPECT_EQ(PictureFileReads() - before, 2u) << "its header at the load, its pixels at the first draw";
    for (int object = 0; object < 5; ++object) {
        EXPECT_FALSE(LoadTexture("broken").IsValid());
        EXPECT_FALSE(LoadTexture("broken.png").IsValid());
        EXPECT_FALSE(LoadTextureWithMask("broken", "broken", false).IsValid());
        EXPECT_FALSE(LoadTexture("drawing").IsValid());
        EXPECT_FALSE(LoadTexture("drawing.png").IsValid());
    }
    EXPECT_EQ(PictureFileReads() - before, 3u) << "and the drawing's header once";
    ExpectNothingDrawn();
    EXPECT_EQ(Count(LogText(), "assets/broken.png"), 1u) << LogText();
    EXPECT_EQ(Count(LogText(), "assets/drawing.png"), 1u) << LogText();

    // Mended (a new file where the broken one was): read and drawn.
    ASSERT_TRUE(std::remove(Asset("broken.png").c_str()) == 0);
    Solid("broken.png", 4, 4, kGreen);
    RefPtr<TTexture> mended = LoadTexture("broken");
    ASSERT_TRUE(mended.IsValid());
    DrawAt(mended, 30, 30);
    EXPECT_EQ(canvas.At(31, 31), kGreen);
}

// Pictures and pairs alike have only their headers read when loaded: their sizes are known
// before any pixel is, and nothing is decoded until they are drawn. A picture whose header
// is sound but whose pixels are not is found out, and logged, at its first draw.
TEST_F(PictureFileTest, EveryPictureIsDecodedWhenFirstDrawn) {
    ASSERT_TRUE(WriteImage(Asset("halves.png"), 8, 4, [](int x, int) { return x < 4 ? kRed : kBlue; }));
    Solid("sheet.png", 6, 6, kBlue);
    ASSERT_TRUE(WriteFile(Asset("badpixels.png"), DamagedPng(4, 4)));
    ASSERT_TRUE(WriteFile(Asset("cutheader.png"), PngHeader(4, 4).substr(0, 18)));
    // A pair: green, shown where the mask's red channel is (its left half), its own alpha
    // channel (the top half opaque) what hit tests read.
    ASSERT_TRUE(WriteImage(Asset("duo.jpg"), 4, 4, [](int, int) { return kGreen; }));
    ASSERT_TRUE(WriteImage(Asset("duo.png"), 4, 4, [](int x, int y) {
        return Rgba{uint8_t(x < 2 ? 255 : 0), 0, 0, uint8_t(y < 2 ? 255 : 0)};
    }));
    RefPtr<TTexture> halves = LoadTexture("halves"), sheet = LoadTexture("sheet"), broken = LoadTexture("badpixels");
    RefPtr<TTexture> cut = LoadTexture("cutheader"), duo = LoadTextureWithMask("duo", "duo", true);
    for (const RefPtr<TTexture>& t : {halves, sheet, broken, duo}) {
        ASSERT_TRUE(t.IsValid());
        EXPECT_FALSE(t->IsDecoded()) << t->GetName();
        EXPECT_EQ(t->GetSdlTexture(), nullptr) << t->GetName();
    }
    EXPECT_EQ(halves->GetWidth(), 8);
    EXPECT_EQ(halves->GetHeight(), 4);
    EXPECT_EQ(broken->GetWidth(), 4);
    EXPECT_EQ(duo->GetWidth(), 4);
    // A header that cannot be read is refused at its load, as ever.
    EXPECT_FALSE(cut.IsValid());
    EXPECT_EQ(Count(LogText(), "picture cutheader cannot be loaded: assets/cutheader.png has a broken header"), 1u);
    EXPECT_EQ(Count(LogText(), "picture badpixels"), 0u);
    // The pair's hit map is its mask's alpha, read without decoding the pair for drawing.
    EXPECT_EQ(duo->GetAlphaAt(3, 0), 255);
    EXPECT_EQ(duo->GetAlphaAt(0, 3), 0);
    EXPECT_FALSE(duo->IsDecoded());

    DrawAt(halves, 10, 10);
    EXPECT_TRUE(halves->IsDecoded());
    EXPECT_NE(halves->GetSdlTexture(), nullptr);
    EXPECT_EQ(canvas.At(10, 10), kRed);
    EXPECT_EQ(canvas.At(17, 13), kBlue);
    DrawAt(sheet, 30, 10);  // one colour: drawn as a fill, still without a texture
    EXPECT_TRUE(sheet->IsDecoded());
    EXPECT_EQ(sheet->GetSdlTexture(), nullptr);
    EXPECT_EQ(canvas.At(35, 15), kBlue);
    DrawAt(duo, 50, 10);
    EXPECT_TRUE(duo->IsDecoded());
    EXPECT_TRUE(canvas.At(50, 13).Near(kGreen, 8));
    EXPECT_EQ(canvas.At(53, 13), kClear);

    canvas.Clear(Rgba{});
    for (int again = 0; again < 3; ++again) DrawAt(broken, 70, 10);
    ExpectNothingDrawn();
    EXPECT_EQ(Count(LogText(), "picture badpixels cannot be loaded: assets/badpixels.png: "), 1u) << LogText();
}

// Pixels that cannot be decoded, whatever is wrong with them, are found out at the first
// draw, named in the log once, and draw nothing; no decoder reads past the end of the file
// (libpng, told by SDL_image of no short read, would go on for ever with the last chunk
// it read).
TEST_F(PictureFileTest, DamagedPixelsAreFoundOutAtTheFirstDraw) {
    const struct {
        const char* name;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"garbled", DamagedPng(4, 4), "assets/garbled.png: "},
        {"cutdata", TruncatedPng(4, 4, 60), "assets/cutdata.png is cut short: a chunk runs past its end"},
        {"cutchunk", PngHeader(4, 4) + "IDA", "assets/cutchunk.png is cut short: a chunk runs past its end"},
        {"noimage", PngHeader(4, 4) + Chunk("tEXt", std::string("Title\0moon", 10)), "assets/noimage.png: "},
        {"cutjpeg", TinyJpeg(8, 8).substr(0, 90),
         "assets/cutjpeg.png is cut short: its data ends before its end-of-image marker"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFile(Asset(std::string(c.name) + ".png"), c.bytes));
        RefPtr<TTexture> t = LoadTexture(c.name);
        ASSERT_TRUE(t.IsValid()) << c.name;
        EXPECT_EQ(Count(LogText(), std::string("picture ") + c.name), 0u) << c.name;
        for (int again = 0; again < 3; ++again) DrawAt(t, 10, 10);
        EXPECT_EQ(Count(LogText(), std::string("picture ") + c.name + " cannot be loaded: " + c.logged), 1u)
            << c.name << "\n" << LogText();
    }
    ExpectNothingDrawn();
}

TEST_F(PictureFileTest, APairWithoutTheColourPictureItRequiresReadsNoPicture) {
    // Too large to show: any attempt to read it is logged, so the log shows who tried.
    ASSERT_TRUE(WriteFile(Asset("lone.png"), PngHeader(20000, 20000)));
    EXPECT_FALSE(LoadTextureWithMask("lone", "lone", true).IsValid());
    EXPECT_EQ(Count(LogText(), "picture lone"), 0u) << LogText();
    EXPECT_FALSE(LoadTexture("lone").IsValid());  // as a single picture it is read, and refused
    EXPECT_EQ(Count(LogText(), "picture lone cannot be loaded"), 1u) << LogText();
}

// A PNG may carry text, compressed text, colour profiles and other chunks that make no
// pixel; libpng would inflate and keep each one it read (eight megabytes from a few
// kilobytes of compressed text). They never reach it: the picture draws as ever, without
// the memory, and one that carries megabytes of them is named in the log once.
TEST_F(PictureFileTest, ChunksThatMakeNoPixelNeverReachTheDecoder) {
    ASSERT_TRUE(WriteImage(Asset("plain.png"), 4, 4, [](int x, int) { return x < 2 ? kRed : kGreen; }));
    const std::string plain = ReadFile(Asset("plain.png"));
    const std::string inflating = Chunk("zTXt", CompressedText(7800000));  // 8 KB
    std::string compressed;  // libpng would hold 156 MB
    for (int i = 0; i < 20; ++i) compressed += inflating;
    // libpng would hold twice its size.
    const std::string longText = Chunk("tEXt", std::string("Comment\0", 8) + std::string(24 << 20, 'a'));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"compressed", WithChunksAfterHeader(plain, compressed)},
        {"longtext", WithChunksAfterHeader(plain, longText)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFile(Asset(std::string(c.name) + ".png"), c.bytes));
        RefPtr<TTexture> t = LoadTexture(c.name);
        ASSERT_TRUE(t.IsValid()) << c.name;
        canvas.Clear(Rgba{});
        PeakMemoryGrowth memory;
        ASSERT_TRUE(memory.Ok());
        DrawAt(t, 10, 10);
        EXPECT_EQ(t->GetAlphaAt(0, 0), 255) << c.name;  // the hit map decodes the file again
        EXPECT_LT(memory.KiB(), 16 * 1024) << c.name;
        EXPECT_EQ(canvas.At(10, 10), kRed) << c.name;
        EXPECT_EQ(canvas.At(13, 13), kGreen) << c.name;
        const std::string line = "picture " + std::string(c.name) + ": assets/" + c.name + ".png holds " +
                                 std::to_string(c.bytes.size() - plain.size()) +
                                 " bytes of text and other chunks that make no pixel; they were skipped";
        EXPECT_EQ(Count(LogText(), line), 1u) << c.name << "\n" << LogText();
    }

    // The transparency of a palette's colours is a chunk of its own, and reaches the
    // decoder; a few hundred bytes of other chunks, as editors write them, are no news.
    const std::string few = Chunk("tEXt", std::string("Software\0paint", 14)) + Chunk("zTXt", CompressedText(1000)) +
                            Chunk("gAMA", BigEndian32(45455)) + Chunk("unKn", "private");
    const std::string palette = Bytes({255, 0, 0, 0, 0, 255});  // red, blue
    ASSERT_TRUE(WriteFile(Asset("clearblue.png"), PalettePng(Bytes({0, 1, 0, 1}), palette, Bytes({255, 0}), few)));
    RefPtr<TTexture> clear = LoadTexture("clearblue");
    ASSERT_TRUE(clear.IsValid());
    canvas.Clear(Rgba{});
    DrawAt(clear, 10, 10);
    EXPECT_EQ(canvas.At(10, 10), kRed);
    EXPECT_EQ(canvas.At(11, 10), kClear);
    EXPECT_EQ(canvas.At(12, 10), kRed);
    EXPECT_EQ(Count(LogText(), "clearblue"), 0u) << LogText();
}

// libpng inflates a PNG's compressed pixel data to its end, also after its last row: 2 GiB
// of zeros there, 2 MB in the file, held the decoder for seconds. A PNG whose pixel data
// inflates to more than its rows take and 64 KiB more is refused once its rows are
// decoded, the rest never inflated; one with a chunk type that is not four letters (which
// libpng refuses, but which was skipped when ancillary) before a decoder is given it; up
// to 64 KiB past the rows are let be, and an interlaced picture's rows are counted by its
// passes.
TEST_F(PictureFileTest, PngsWhosePixelDataOrChunksAreMoreThanTheirPicturesAreRefused) {
    const std::string red = Bytes({255, 0, 0, 255});
    const struct {
        const char* name;
        std::string bytes;
        const char* logged;  // null: drawn
    } cases[] = {
        {"tail", PngWithZerosAfterItsRows(64, 64, red, uint64_t{2} << 30),
         "assets/tail.png holds more compressed pixel data than its 64 x 64 pixels take (16448 bytes once "
         "inflated); the rest would be inflated for nothing"},
        {"digit", WithChunksAfterHeader(PngWithZerosAfterItsRows(4, 4, red, 0), Chunk("a1AT", "private")),
         "assets/digit.png is damaged: a chunk's type is not four letters"},
        {"pastthebound", PngWithZerosAfterItsRows(64, 64, red, 65537),
         "assets/pastthebound.png holds more compressed pixel data than its 64 x 64 pixels take (16448 bytes once "
         "inflated); the rest would be inflated for nothing"},
        {"shorttail", PngWithZerosAfterItsRows(64, 64, red, 4096), nullptr},
        {"tailatthebound", PngWithZerosAfterItsRows(64, 64, red, 65536), nullptr},
        // Every pixel of each pass made of zeros: clear; libpng refuses fewer bytes.
        {"interlaced", PngOfInflated(7, 5, 8, 6, 1, std::string(151, '\0')), nullptr},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFile(Asset(std::string(c.name) + ".png"), c.bytes));
        RefPtr<TTexture> t = LoadTexture(c.name);
        ASSERT_TRUE(t.IsValid()) << c.name;
        canvas.Clear(Rgba{});
        for (int again = 0; again < 3; ++again) DrawAt(t, 10, 10);
        const std::string named = "picture " + std::string(c.name);
        if (c.logged) {
            EXPECT_EQ(Count(LogText(), named + " cannot be loaded: " + c.logged), 1u) << c.name << "\n" << LogText();
            EXPECT_EQ(Count(LogText(), named), 1u) << c.name << "\n" << LogText();
            ExpectNothingDrawn();
        } else {
            // Decoded whole: libpng names nothing that is wrong.
            EXPECT_EQ(Count(LogText(), named), 0u) << c.name << "\n" << LogText();
            EXPECT_EQ(canvas.At(12, 12), c.name == std::string("interlaced") ? kClear : kRed) << c.name;
        }
    }
}

// A JPEG is decoded to the pixels SDL_image's loader makes of it, of every kind an encoder
// writes and every one the game ships.
TEST_F(PictureFileTest, JpegsDecodeToThePixelsSdlImageMakesOfThem) {
    const auto pattern = [](int x, int y) {
        return Rgba{uint8_t(x * 7 + y), uint8_t(y * 5), uint8_t((x ^ y) * 9), 255};
    };
    ASSERT_TRUE(WriteJpeg(Asset("colour.jpg"), 67, 45, pattern, JpegKind::Colour));
    ASSERT_TRUE(WriteJpeg(Asset("progressive.jpg"), 67, 45, pattern, JpegKind::Progressive));
    ASSERT_TRUE(WriteJpeg(Asset("grey.jpg"), 67, 45, pattern, JpegKind::Grey));
    ASSERT_TRUE(WriteImage(Asset("saved.jpg"), 40, 30, pattern));
    std::vector<std::string> files = {Asset("colour.jpg"), Asset("progressive.jpg"), Asset("grey.jpg"),
                                      Asset("saved.jpg")};
    for (const std::string& shipped : FilesUnder(BuildDir() + "/assets", ".jpg")) files.push_back(shipped);
    ASSERT_GT(files.size(), 8u) << "the shipped JPEGs are missing";
    for (const std::string& file : files) {
        SDL_Surface* ours = DecodePictureFile(kNoTextureLimit, "jpeg", file);
        SDL_Surface* theirs = ReadImage(file);
        ASSERT_NE(ours, nullptr) << file << "\n" << LogText();
        ASSERT_NE(theirs, nullptr) << file;
        EXPECT_EQ(ours->format->format, theirs->format->format) << file;
        ASSERT_EQ(ours->w, theirs->w) << file;
        ASSERT_EQ(ours->h, theirs->h) << file;
        int rowsDiffering = 0;
        for (int y = 0; y < ours->h; ++y)
            rowsDiffering += std::memcmp(static_cast<uint8_t*>(ours->pixels) + y * ours->pitch,
                                         static_cast<uint8_t*>(theirs->pixels) + y * theirs->pitch,
                                         static_cast<size_t>(ours->w) * 3) != 0;
        EXPECT_EQ(rowsDiffering, 0) << file;
        SDL_FreeSurface(ours);
        SDL_FreeSurface(theirs);
    }
    EXPECT_EQ(Count(LogText(), "cannot be loaded"), 0u) << LogText();
}

// A JPEG that does not decode whole (cut short, or with damaged scan data, which libjpeg
// fills in with grey below the damage) is refused at its first draw like a PNG cut at the
// same place: named in the log once, and drawn as nothing. One in CMYK, which would decode
// into an invisible picture, is refused from its header.
TEST_F(PictureFileTest, JpegsThatDoNotDecodeWholeAreRefused) {
    const auto pattern = [](int x, int y) { return Rgba{uint8_t(x * 4), uint8_t(y * 4), uint8_t(x + y), 255}; };
    ASSERT_TRUE(WriteJpeg(Asset("whole.jpg"), 64, 64, pattern, JpegKind::Colour));
    ASSERT_TRUE(WriteJpeg(Asset("wholeprogressive.jpg"), 64, 64, pattern, JpegKind::Progressive));
    const std::string whole = ReadFile(Asset("whole.jpg")), progressive = ReadFile(Asset("wholeprogressive.jpg"));
    // The scan's entropy-coded data: after its header, up to the end-of-image marker.
    const size_t scan = whole.find("\xFF\xDA"), data = scan + 2 + ((uint8_t(whole[scan + 2]) << 8) | uint8_t(whole[scan + 3]));
    ASSERT_NE(scan, std::string::npos);
    const size_t middle = data + (whole.size() - 2 - data) / 2;
    const std::string marker = whole.substr(0, middle) + Bytes({0xFF, 0xD9}) + whole.substr(middle + 2);
    const std::string sector = whole.substr(0, middle) + std::string(64, '\0') + whole.substr(middle + 64);
    const std::string cut = "is cut short: its data ends before its end-of-image marker";
    const struct {
        const char* name;
        std::string bytes;
        std::string logged;
    } cases[] = {
        {"half", whole.substr(0, whole.size() / 2), cut},
        {"noend", whole.substr(0, whole.size() - 2), cut},
        {"halfprogressive", progressive.substr(0, progressive.size() * 2 / 3), cut},
        {"marker", marker, "is damaged: Corrupt JPEG data: premature end of data segment"},
        {"sector", sector, "is damaged: Corrupt JPEG data: "},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFile(Asset(std::string(c.name) + ".jpg"), c.bytes));
        RefPtr<TTexture> t = LoadTexture(c.name);
        ASSERT_TRUE(t.IsValid()) << c.name;  // its header is sound
        for (int again = 0; again < 3; ++again) DrawAt(t, 10, 10);
        EXPECT_EQ(t->GetAlphaAt(5, 5), 0) << c.name;
        EXPECT_EQ(Count(LogText(), "picture " + std::string(c.name) + " cannot be loaded: assets/" + c.name + ".jpg " +
                                       c.logged),
                  1u)
            << c.name << "\n" << LogText();
        EXPECT_EQ(Count(LogText(), "picture " + std::string(c.name) + " "), 1u) << c.name << "\n" << LogText();
    }
    ExpectNothingDrawn();

    ASSERT_TRUE(WriteJpeg(Asset("inks.jpg"), 16, 16, pattern, JpegKind::Cmyk));
    for (int again = 0; again < 3; ++again) EXPECT_FALSE(LoadTexture("inks").IsValid());
    EXPECT_EQ(Count(LogText(), "picture inks cannot be loaded: assets/inks.jpg is a CMYK JPEG: only grey and colour "
                               "ones are shown"),
              1u)
        << LogText();

    // The whole ones draw.
    RefPtr<TTexture> fine = LoadTexture("whole"), fineProgressive = LoadTexture("wholeprogressive");
    DrawAt(fine, 10, 10);
    DrawAt(fineProgressive, 100, 10);
    EXPECT_TRUE(canvas.At(10 + 40, 10 + 20).Near(pattern(40, 20), 12));
    EXPECT_TRUE(canvas.At(100 + 40, 10 + 20).Near(pattern(40, 20), 12));
}

// Each picture is bounded from its header, and all decoded pictures together by their
// budget: a picture that would take them past it draws as missing, named in the log once,
// and one let go makes room again. One file reached by several names is one picture, held
// once.
TEST_F(PictureFileTest, DecodedPicturesAreBoundedTogether) {
    constexpr int kSide = 2048;  // a texture of 16 MiB
    const int64_t fit = kPictureBudgetBytes / (int64_t{kSide} * kSide * 4);
    ASSERT_GE(fit, 2);
    const auto pattern = [](int x, int y) { return Rgba{uint8_t(x), uint8_t(y), uint8_t(x >> 8), 255}; };
    ASSERT_TRUE(WriteImage(Asset("big0.png"), kSide, kSide, pattern));
    const std::string bytes = ReadFile(Asset("big0.png"));
    // Files of their own (each its own inode), the same pixels.
    for (int64_t i = 1; i <= fit; ++i) ASSERT_TRUE(WriteFile(Asset("big" + std::to_string(i) + ".png"), bytes));
    const auto drawn = [&](const RefPtr<TTexture>& t) {
        canvas.Clear(Rgba{});
        DrawAt(t, 0, 0);
        return canvas.At(300, 200) == pattern(300, 200);
    };
    std::vector<RefPtr<TTexture>> held;
    for (int64_t i = 0; i < fit; ++i) {
        held.push_back(LoadTexture("big" + std::to_string(i)));
        ASSERT_TRUE(held.back().IsValid());
        EXPECT_TRUE(drawn(held.back())) << i;
    }
    const std::string last = "big" + std::to_string(fit);
    RefPtr<TTexture> over = LoadTexture(last);
    ASSERT_TRUE(over.IsValid());  // its header is sound
    for (int again = 0; again < 3; ++again) EXPECT_FALSE(drawn(over));
    const std::string line = FormatString(
        "picture %s cannot be loaded: assets/%s.png is 2048 x 2048: its texture of 16.0 MiB would take the decoded "
        "pictures past the %.0f MiB they may hold together (%.1f MiB held)",
        last.c_str(), last.c_str(), static_cast<double>(kPictureBudgetBytes >> 20),
        static_cast<double>(fit * 16));
    EXPECT_EQ(Count(LogText(), line), 1u) << LogText();
    EXPECT_EQ(Count(LogText(), "cannot be loaded"), 1u) << LogText();

    // The first picture's file under another name, with its extension and through a link is
    // the picture held: it draws, and holds nothing more.
    ASSERT_EQ(link(Asset("big0.png").c_str(), Asset("alias.png").c_str()), 0);
    ASSERT_EQ(symlink(Asset("big0.png").c_str(), Asset("pointer.png").c_str()), 0);
    for (const char* name : {"big0.png", "alias", "pointer.png"}) {
        RefPtr<TTexture> same = LoadTexture(name);
        EXPECT_EQ(same.Get(), held[0].Get()) << name;
        EXPECT_TRUE(drawn(same)) << name;
    }

    // Let go, a picture makes room: the one refused is decoded when it is next loaded.
    over.Reset();
    held.pop_back();
    RefPtr<TTexture> again = LoadTexture(last);
    ASSERT_TRUE(again.IsValid());
    EXPECT_TRUE(drawn(again));
}
