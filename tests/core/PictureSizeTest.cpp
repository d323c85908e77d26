// What a picture file's header says, read before it is decoded: the format by its
// signature, the declared size, a progressive JPEG's scans, and for any other file what it
// looks like; read from memory and from a file alike.
#include <gtest/gtest.h>

#include <string>

#include "DrawingTest.h"
#include "PictureBytes.h"
#include "core/PictureSize.h"

using namespace testsupport;
using namespace picturebytes;

namespace {

// One file's bytes with every fact expected of them. Where no size can be read, width, height and
// scans are expected as 0; kind stays empty for PNG and JPEG, damaged ones included, and is filled
// only for files of other formats.
struct HeaderCase {
    const char* name;
    std::string bytes;
    PictureHeader result;
    PictureFormat format;
    // Wider than 32 bits because a PNG side is an unsigned 32-bit number: 4294967295 would turn
    // negative in an int.
    int64_t width, height;
    int scans;
    std::string kind;
};

// Runs each case through both overloads, the one for bytes in memory and the one for a path, and
// holds both to the same expected facts. The facts are new for each case, so nothing read from one
// file can pass for a fact of the next.
void ExpectReadAlike(const std::vector<HeaderCase>& cases) {
    ScopedWorkDir dir;
    for (const auto& c : cases) {
        PictureFacts fromMemory, fromFile;
        EXPECT_EQ(ReadPictureHeader(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), fromMemory),
                  c.result)
            << c.name;
        // A failed ASSERT leaves only this helper, skipping the remaining cases; the test that
        // called it goes on.
        ASSERT_TRUE(WriteFile(dir.Path() + "/p", c.bytes));
        EXPECT_EQ(ReadPictureHeader(dir.Path() + "/p", fromFile), c.result) << c.name;
        for (const PictureFacts& f : {fromMemory, fromFile}) {
            EXPECT_EQ(f.format, c.format) << c.name;
            EXPECT_EQ(f.width, c.width) << c.name;
            EXPECT_EQ(f.height, c.height) << c.name;
            EXPECT_EQ(f.scans, c.scans) << c.name;
            EXPECT_EQ(std::string(f.kind), c.kind) << c.name;
        }
    }
}

}  // namespace

// A damaged file keeps the format its signature gave, but declares no size and no scans. A size of
// 0 x 0 or of 4294967295 is still reported as read: judging whether it is usable is not the header
// reader's part.
TEST(PictureSize, HeadersDeclareTheirSize) {
    const auto png = PictureFormat::kPng, jpeg = PictureFormat::kJpeg;
    const auto size = PictureHeader::kSize, damaged = PictureHeader::kDamaged;
    // An application segment of 40 KB before the frame: read across the file's blocks.
    const std::string longSegment = Bytes({0xFF, 0xD8, 0xFF, 0xE1, 0x9C, 0x40}) + std::string(0x9C40 - 2, 'x');
    // The cuts are placed by the layout of the formats. A PNG has 8 bytes of signature, 4 of chunk
    // length and 4 of chunk type, so 20 bytes end after the width, before the height, and offset
    // 12 is the first chunk's type. A JPEG segment's length counts its own two bytes, so 0x9C40
    // (40000) is followed by 39998 bytes of data, and a length of 1 is impossible.
    ExpectReadAlike({
        {"png", PngHeader(640, 480), size, png, 640, 480, 1, ""},
        {"png of 0 x 0", PngHeader(0, 0), size, png, 0, 0, 1, ""},
        {"png past 2^31", PngHeader(0xFFFFFFFFu, 3), size, png, 0xFFFFFFFFll, 3, 1, ""},
        {"png cut in its header", PngHeader(640, 480).substr(0, 20), damaged, png, 0, 0, 0, ""},
        {"png whose first chunk is not the header", PngHeader(1, 1).replace(12, 4, "IDAT"), damaged, png, 0, 0, 0, ""},
        {"jpeg", JpegHeader(20000, 300), size, jpeg, 20000, 300, 1, ""},
        {"jpeg after a long segment", longSegment + JpegHeader(7, 9).substr(10), size, jpeg, 7, 9, 1, ""},
        {"jpeg cut in a long segment", longSegment.substr(0, 30000), damaged, jpeg, 0, 0, 0, ""},
        {"jpeg cut before its frame", JpegHeader(8, 8).substr(0, 12), damaged, jpeg, 0, 0, 0, ""},
        {"jpeg scan before any frame", Bytes({0xFF, 0xD8, 0xFF, 0xDA, 0, 2}), damaged, jpeg, 0, 0, 0, ""},
        {"jpeg segment too short", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 1}), damaged, jpeg, 0, 0, 0, ""},
        {"tiny jpeg", TinyJpeg(16384, 16384), size, jpeg, 16384, 16384, 1, ""},
    });
}

// Each scan of a progressive JPEG is a pass over all of its pixels: they are counted, past
// tables, entropy-coded data with stuffed bytes and restart markers, and stray bytes, as far
// as one past the most worth decoding.
TEST(PictureSize, ProgressiveJpegsCountTheirScans) {
    const auto jpeg = PictureFormat::kJpeg;
    const auto size = PictureHeader::kSize;
    // Shared by two cases: whole, and cut at the first scan marker found from byte 100 on, which
    // has to be the fifth one for four scans to remain.
    const std::string ten = ProgressiveJpeg(8, 8, 10);
    // Bytes that are no marker after a segment are skipped, as the decoder skips them.
    std::string stray = ProgressiveJpeg(8, 8, 2);
    // Offset 15 has to be the end of the frame segment. If ProgressiveJpeg writes anything else
    // ahead of its scans, this place moves and the bytes may land inside a segment instead of
    // between two.
    stray.insert(15, "junk");
    // A file that ends after some scans is no damaged one: its size is known and the scans present
    // are counted. Counting stops at kMostJpegScans + 1, so 5000 scans give the same answer as one
    // too many, which is enough to tell that the limit is passed.
    ExpectReadAlike({
        {"one scan", ProgressiveJpeg(8, 8, 1), size, jpeg, 8, 8, 1, ""},
        {"ten scans", ten, size, jpeg, 8, 8, 10, ""},
        {"cut after four scans", ten.substr(0, ten.find("\xFF\xDA", 100)), size, jpeg, 8, 8, 4, ""},
        {"stray bytes after the frame", stray, size, jpeg, 8, 8, 2, ""},
        {"as many as may be", ProgressiveJpeg(8, 8, kMostJpegScans), size, jpeg, 8, 8, kMostJpegScans, ""},
        {"thousands", ProgressiveJpeg(8, 8, 5000), size, jpeg, 8, 8, kMostJpegScans + 1, ""},
    });
}

// Followed to its end, a PNG tells whether one of its chunks runs past the end of the file.
TEST(PictureSize, PngChunksAreFollowedToTheirEndWhenAsked) {
    // Only a chunk that is begun and not finished counts as cut short; a missing end chunk does
    // not. "IDA" is three bytes where a four-byte length should stand. The 4 GiB chunk declares
    // 4294967295 bytes and has 30000, a length that would wrap if added to a position in 32 bits.
    const struct {
        const char* name;
        std::string bytes;
        bool cutShort;
    } cases[] = {
        {"header alone", PngHeader(4, 4), false},
        {"whole", DamagedPng(4, 4), false},
        {"chunks after the end", DamagedPng(4, 4) + Chunk("tEXt", "after"), false},
        {"no end", PngHeader(4, 4) + Chunk("tEXt", "text"), false},
        {"cut in its pixel data", TruncatedPng(4, 4, 60), true},
        {"cut in a chunk's length", PngHeader(4, 4) + "IDA", true},
        {"a chunk of 4 GiB", PngHeader(4, 4) + BigEndian32(0xFFFFFFFFu) + "IDAT" + std::string(30000, 'x'), true},
    };
    ScopedWorkDir dir;
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFile(dir.Path() + "/p", c.bytes));
        // Without following, even a cut file must report cutShort as false, since its chunks were
        // not looked at.
        for (bool follow : {false, true}) {
            PictureFacts memory, file;
            // The result is kSize for cut files too: the cut is told by cutShort alone, so a
            // caller that minds it must look at that field.
            EXPECT_EQ(ReadPictureHeader(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), memory, follow),
                      PictureHeader::kSize)
                << c.name;
            EXPECT_EQ(ReadPictureHeader(dir.Path() + "/p", file, follow), PictureHeader::kSize) << c.name;
            EXPECT_EQ(memory.cutShort, follow && c.cutShort) << c.name << (follow ? " followed" : "");
            EXPECT_EQ(file.cutShort, follow && c.cutShort) << c.name << (follow ? " followed" : "");
            EXPECT_EQ(memory.width, 4) << c.name;
        }
    }
}

// Followed, a PNG's chunks must be of types of four letters (libpng refuses a file with
// any other, critical or not); what its pixel data holds is the decoder's stream's to find.
TEST(PictureSize, PngChunkTypesAreCheckedWhenFollowed) {
    const std::string red = Bytes({255, 0, 0, 255});
    // Each bad type breaks the four-letter rule in another way. The byte 0xD8 is 'X' (0x58) with
    // its top bit set, so a check that drops that bit would let it pass. A bad type behind the end
    // chunk is not reported, because following stops there.
    const struct {
        const char* name;
        std::string bytes;
        bool badChunkType;
    } cases[] = {
        {"whole", PngWithZerosAfterItsRows(64, 64, red, 0), false},
        {"text and a private chunk", WithChunksAfterHeader(PngWithZerosAfterItsRows(4, 4, red, 0),
                                                           Chunk("tEXt", "a") + Chunk("prVt", "b")),
         false},
        {"an ancillary type of a digit", WithChunksAfterHeader(PngWithZerosAfterItsRows(4, 4, red, 0), Chunk("a1AT", "")),
         true},
        {"an ancillary type of a control byte",
         WithChunksAfterHeader(PngWithZerosAfterItsRows(4, 4, red, 0), Chunk(std::string("b\x01xY"), "")), true},
        {"a type of a letter with its top bit set",
         WithChunksAfterHeader(PngWithZerosAfterItsRows(4, 4, red, 0), Chunk("tE\xD8t", "")), true},
        {"a critical type of a space", WithChunksAfterHeader(PngWithZerosAfterItsRows(4, 4, red, 0), Chunk("ID T", "")),
         true},
        {"after the end", PngWithZerosAfterItsRows(4, 4, red, 0) + Chunk("a1AT", ""), false},
        {"2 GiB past its rows", PngWithZerosAfterItsRows(64, 64, red, uint64_t{2} << 30), false},
        {"pixel data that is no zlib stream", DamagedPng(4, 4), false},
    };
    ScopedWorkDir dir;
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFile(dir.Path() + "/p", c.bytes));
        for (bool follow : {false, true}) {
            PictureFacts memory, file;
            EXPECT_EQ(ReadPictureHeader(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), memory, follow),
                      PictureHeader::kSize)
                << c.name;
            EXPECT_EQ(ReadPictureHeader(dir.Path() + "/p", file, follow), PictureHeader::kSize) << c.name;
            for (const PictureFacts& f : {memory, file}) {
                EXPECT_EQ(f.badChunkType, follow && c.badChunkType) << c.name << (follow ? " followed" : "");
                // A chunk of a bad type is still whole, so the two facts must not be mixed up.
                EXPECT_FALSE(f.cutShort) << c.name;
            }
        }
    }
}

// The bytes a PNG's rows take once inflated: a filter byte and the pixels of each row, of
// each of the seven passes of an interlaced picture that has pixels in it.
TEST(PictureSize, PngRowBytesFollowTheHeader) {
    // Rows are rounded up to whole bytes: 9 pixels of 1 bit take 2 bytes, with the filter byte 3,
    // times 4 rows is 12. For 7 x 5 interlaced, the fourth pass has 2 rows of 2 pixels, 2 * (1 + 2
    // * 4) = 18, and the last has 2 rows of 7, 2 * (1 + 7 * 4) = 58. A depth and colour type that
    // do not go together give 0, and a total too large for 64 bits gives UINT64_MAX instead of
    // wrapping.
    const struct {
        const char* name;
        uint32_t width, height;
        int depth, colourType, interlace;
        uint64_t rowBytes;
    } cases[] = {
        {"RGBA", 64, 64, 8, 6, 0, 64 * (1 + 64 * 4)},
        {"16-bit RGB", 10, 3, 16, 2, 0, 3 * (1 + 10 * 6)},
        {"grey and alpha", 5, 2, 8, 4, 0, 2 * (1 + 5 * 2)},
        {"1-bit grey, a byte and a bit a row", 9, 4, 1, 0, 0, 4 * (1 + 2)},
        {"4-bit palette", 3, 1, 4, 3, 0, 1 + 2},
        {"interlaced RGBA 7 x 5", 7, 5, 8, 6, 1, 5 + 5 + 9 + 18 + 17 + 39 + 58},
        {"interlaced, one pixel: the first pass alone", 1, 1, 8, 6, 1, 1 + 4},
        {"a depth no PNG has", 4, 4, 7, 6, 0, 0},
        {"16-bit palette", 4, 4, 16, 3, 0, 0},
        {"a colour type no PNG has", 4, 4, 8, 5, 0, 0},
        {"the largest sides", 0xFFFFFFFF, 0xFFFFFFFF, 16, 6, 0, UINT64_MAX},
    };
    for (const auto& c : cases) {
        // The pixel data is left empty, so the expected count can come only from the header's
        // fields.
        const std::string png = PngOfInflated(c.width, c.height, c.depth, c.colourType, c.interlace, "");
        PictureFacts facts;
        EXPECT_EQ(ReadPictureHeader(reinterpret_cast<const uint8_t*>(png.data()), png.size(), facts, true),
                  PictureHeader::kSize)
            << c.name;
        EXPECT_EQ(facts.rowBytes, c.rowBytes) << c.name;
    }
}

TEST(PictureSize, OtherFilesAreToldForWhatTheyAre) {
    const auto other = PictureHeader::kUnknownFormat;
    const auto none = PictureFormat::kNone;
    // Each kind is worded to follow a file's name in a message, as in "assets/c/drawing.png is an
    // SVG drawing". Six of the eight signature bytes do not make a PNG, not even a damaged one,
    // and an empty file has words of its own.
    ExpectReadAlike({
        {"svg", Svg(), other, none, 0, 0, 0, "is an SVG drawing"},
        {"svg after a declaration", "<?xml version=\"1.0\"?>\n" + Svg(), other, none, 0, 0, 0, "is an SVG drawing"},
        {"bmp", BmpHeader(30000, 30000), other, none, 0, 0, 0, "is a BMP picture"},
        {"gif", Gif(65535, 65535), other, none, 0, 0, 0, "is a GIF picture"},
        {"tiff", Bytes({'I', 'I', '*', 0, 8, 0, 0, 0}), other, none, 0, 0, 0, "is a TIFF picture"},
        {"webp", "RIFF" + Bytes({0, 0, 0, 0}) + "WEBPVP8 ", other, none, 0, 0, 0, "is a WebP picture"},
        {"ico", Bytes({0, 0, 1, 0, 1, 0, 16, 16}), other, none, 0, 0, 0, "is an ICO icon"},
        {"pnm", "P6\n4 4\n255\n", other, none, 0, 0, 0, "is a PNM picture"},
        {"text", "hello, world", other, none, 0, 0, 0, "holds text"},
        {"one byte of a png", "\x89", other, none, 0, 0, 0, "is of no picture format known"},
        {"png signature cut short", PngHeader(4, 4).substr(0, 6), other, none, 0, 0, 0, "is of no picture format known"},
        {"empty", "", other, none, 0, 0, 0, "is empty"},
    });
    // A missing file has no bytes to read from memory, so it is checked apart from the table. It
    // is kUnreadable, while an empty file that can be opened is kUnknownFormat.
    PictureFacts facts;
    EXPECT_EQ(ReadPictureHeader("/nowhere/missing.png", facts), PictureHeader::kUnreadable);
}

// Checks the reader against pictures saved by the drawing fixture, where the other tests use
// headers put together by hand.
TEST_F(DrawingTest, SavedPicturesReadTheirOwnSize) {
    Solid("a.png", 7, 5, kRed);
    Solid("b.jpg", 9, 3, kBlue);
    // The same facts serve both reads, so the second must replace the format and sides left by the
    // first.
    PictureFacts facts;
    EXPECT_EQ(ReadPictureHeader(Asset("a.png"), facts), PictureHeader::kSize);
    EXPECT_EQ(facts.format, PictureFormat::kPng);
    EXPECT_EQ(facts.width, 7);
    EXPECT_EQ(facts.height, 5);
    EXPECT_EQ(ReadPictureHeader(Asset("b.jpg"), facts), PictureHeader::kSize);
    EXPECT_EQ(facts.format, PictureFormat::kJpeg);
    EXPECT_EQ(facts.width, 9);
    EXPECT_EQ(facts.height, 3);
    EXPECT_EQ(facts.scans, 1);
}
