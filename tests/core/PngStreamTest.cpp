// The stream the PNG decoder reads a picture through: its pixel data reaches the decoder
// inflated, once, as stored blocks of the rows and no more; the decoder's verdict on a file
// is the one it gave the file itself; pixel data that goes on past the rows is inflated no
// further than a little more.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PictureBytes.h"
#include "TestSupport.h"
#include "core/PictureFile.h"
#include "core/PictureSize.h"
#include "core/PngPixelData.h"
#include "core/PngStream.h"

using namespace testsupport;
using namespace picturebytes;

namespace {

const std::string kSignature = Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});

uint32_t ReadBigEndian32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}

// Rows of 8-bit RGBA of a pattern that deflates to more than a few bytes, each after its
// filter byte (none).
std::string PatternRows(uint32_t width, uint32_t height) {
    std::string rows;
    for (uint32_t y = 0; y < height; ++y) {
        rows.push_back('\0');
        for (uint32_t x = 0; x < width; ++x)
            rows += Bytes({int((x * 7 + y * 3) & 0xFF), int((x * y) & 0xFF), int((x ^ y) * 5 & 0xFF), 255});
    }
    return rows;
}

std::string RgbaHeader(uint32_t width, uint32_t height) {
    return kSignature + Chunk("IHDR", BigEndian32(width) + BigEndian32(height) + Bytes({8, 6, 0, 0, 0}));
}

// A PNG whose compressed pixel data is cut into chunks of `piece` bytes, `between` placed
// after the first chunk.
std::string PngInPieces(uint32_t width, uint32_t height, const std::string& stream, size_t piece,
                        const std::string& between = std::string()) {
    std::string png = RgbaHeader(width, height);
    for (size_t at = 0; at < stream.size(); at += piece) {
        png += Chunk("IDAT", stream.substr(at, piece));
        if (at == 0) png += between;
    }
    return png + Chunk("IEND", "");
}

struct Chunked {
    std::string type, data;
    bool checkOk;
};

// What the decoder reads through the stream, cut into its chunks, up to the end chunk.
struct StreamRead {
    std::vector<Chunked> chunks;
    PngStreamOutcome outcome = PngStreamOutcome::kNoPixelData;
    bool signature = false;
};

StreamRead ReadThroughStream(const std::string& path) {
    StreamRead read;
    PictureFacts facts;
    if (ReadPictureHeader(path, facts, true) != PictureHeader::kSize) return read;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return read;
    SDL_RWops* stream = OpenPngStream(file, facts.rowBytes);
    if (!stream) {
        std::fclose(file);
        return read;
    }
    const auto take = [stream](size_t count) {
        std::string bytes(count, '\0');
        bytes.resize(SDL_RWread(stream, bytes.data(), 1, count));
        return bytes;
    };
    read.signature = take(8) == kSignature;
    // A stream gives zeros past the end of its file: a few hundred chunks at most here.
    for (int i = 0; i < 1000; ++i) {
        const std::string head = take(8);
        const uint32_t length = ReadBigEndian32(head, 0);
        if (head.size() < 8 || length > (1u << 24)) break;
        Chunked chunk{head.substr(4), take(length), false};
        chunk.checkOk = ReadBigEndian32(take(4), 0) == ChunkCrc(chunk.type + chunk.data);
        read.chunks.push_back(chunk);
        if (chunk.type == "IEND") break;
    }
    read.outcome = GetPngStreamOutcome(stream);
    SDL_RWclose(stream);
    std::fclose(file);
    return read;
}

// The bytes a zlib stream of stored blocks alone holds, with `ok` false when it holds any
// other kind of block, or its last block or its check value is missing or wrong.
std::string StoredBytes(const std::string& stream, bool& ok) {
    ok = stream.size() >= 2 && uint8_t(stream[0]) == 0x78 && uint8_t(stream[1]) == 0x01;
    std::string bytes;
    size_t at = 2;
    bool last = false;
    while (ok && !last) {
        if (at + 5 > stream.size() || (uint8_t(stream[at]) & 0xFE) != 0) return ok = false, bytes;
        last = (stream[at] & 1) != 0;
        const size_t length = uint8_t(stream[at + 1]) | size_t(uint8_t(stream[at + 2])) << 8;
        const size_t complement = uint8_t(stream[at + 3]) | size_t(uint8_t(stream[at + 4])) << 8;
        if ((length ^ complement) != 0xFFFF || at + 5 + length > stream.size()) return ok = false, bytes;
        bytes += stream.substr(at + 5, length);
        at += 5 + length;
    }
    ok = ok && at + 4 == stream.size() &&
         ReadBigEndian32(stream, at) ==
             adler32(1, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    return bytes;
}

// The surface's pixels, row by row, without the padding at each row's end.
std::string Pixels(SDL_Surface* surface) {
    std::string pixels;
    if (!surface) return pixels;
    const auto* bytes = static_cast<const char*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y)
        pixels.append(bytes + y * surface->pitch, size_t(surface->w) * surface->format->BytesPerPixel);
    return pixels;
}

class PngStreamTest : public ::testing::Test {
protected:
    void SetUp() override { ForgetFailedPictureFiles(); }
    void TearDown() override { ForgetFailedPictureFiles(); }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = mDir.Path() + "/" + name + ".png";
        EXPECT_TRUE(WriteFile(path, bytes)) << name;
        return path;
    }
    TempDir mDir;
};

}  // namespace

// The decoder is handed its pixel data as stored blocks of exactly the rows (zlib's own
// check value after them, every chunk's check value right), whatever chunks the file cut
// its stream into and whatever it held past the rows: it has nothing left to inflate.
// Decoding a picture inflates its compressed pixel data once, here: the rows, and what
// follows them as far as its end; the check before the decoder inflates none of it.
TEST_F(PngStreamTest, ThePixelDataReachesTheDecoderInflatedOnceAsStoredBlocks) {
    const std::string wide = PatternRows(200, 100);  // three stored blocks
    const std::string red = Bytes({255, 0, 0, 255});
    std::string redRows;
    for (int y = 0; y < 64; ++y) {
        redRows.push_back('\0');
        for (int x = 0; x < 64; ++x) redRows += red;
    }
    const struct {
        const char* name;
        std::string bytes;
        std::string rows;
        uint64_t past;  // inflated bytes past the rows
    } cases[] = {
        {"one chunk", PngWithZerosAfterItsRows(64, 64, red, 0), redRows, 0},
        {"interlaced", PngOfInflated(7, 5, 8, 6, 1, std::string(151, '\x02')), std::string(151, '\x02'), 0},
        {"many chunks", PngInPieces(200, 100, Deflate(wide), 1000), wide, 0},
        {"text between its chunks", PngInPieces(40, 30, Deflate(PatternRows(40, 30)), 100, Chunk("tEXt", "a\0b")),
         PatternRows(40, 30), 0},
        {"a few kilobytes past its rows", PngWithZerosAfterItsRows(64, 64, red, 4096), redRows, 4096},
    };
    for (const auto& c : cases) {
        const std::string path = Write("p", c.bytes);
        const uint64_t before = PngPixelBytesInflated();
        const StreamRead read = ReadThroughStream(path);
        EXPECT_EQ(PngPixelBytesInflated() - before, c.rows.size() + c.past) << c.name;
        EXPECT_EQ(read.outcome, PngStreamOutcome::kWhole) << c.name;
        ASSERT_TRUE(read.signature) << c.name;
        ASSERT_GE(read.chunks.size(), 3u) << c.name;
        EXPECT_EQ(read.chunks.front().type, "IHDR") << c.name;
        EXPECT_EQ(read.chunks.back().type, "IEND") << c.name;
        std::string stream;
        for (const Chunked& chunk : read.chunks) {
            EXPECT_TRUE(chunk.checkOk) << c.name << " " << chunk.type;
            EXPECT_TRUE(chunk.type == "IHDR" || chunk.type == "IDAT" || chunk.type == "IEND") << c.name << chunk.type;
            if (chunk.type == "IDAT") stream += chunk.data;
        }
        bool stored = false;
        EXPECT_EQ(StoredBytes(stream, stored), c.rows) << c.name;
        EXPECT_TRUE(stored) << c.name;

        const uint64_t decoding = PngPixelBytesInflated();
        SDL_Surface* surface = DecodePictureFile(kNoTextureLimit, "", path);
        EXPECT_NE(surface, nullptr) << c.name;
        SDL_FreeSurface(surface);
        EXPECT_EQ(PngPixelBytesInflated() - decoding, c.rows.size() + c.past) << c.name;
    }
}

// Whatever the decoder decides of a file read whole by itself, it decides of the file read
// through the stream, and decodes the same pixels: the faults it refuses a picture for are
// handed on to it, the ones it lets be are let be, by where in its reads of the file they
// fall (libpng inflates a chunk in reads of 8192 bytes: a wrong check value of the stream
// in the read that makes the last row is refused, one in a read of its own is let be).
TEST_F(PngStreamTest, TheDecoderGivesTheFileTheVerdictItGaveItBefore) {
    const std::string rows = PatternRows(16, 12);
    const std::string whole = Deflate(rows);
    const std::string flushed = Bytes({0x78, 0xDA}) + DeflatePiece(rows);  // the rows, no end
    const std::string invalidBlock = Bytes({0xFF});  // the last block, of a type deflate has not
    std::string badCheck = PngInPieces(16, 12, whole, 1 << 20);
    badCheck[badCheck.size() - 12 - 1] ^= 0x01;  // the pixel data chunk's check value
    std::string firstBadCheck = PngInPieces(16, 12, whole, 40);
    firstBadCheck[33 + 8 + 40] ^= 0x01;  // after the signature and header, the first chunk's
    std::string wrongSum = whole;
    wrongSum[wrongSum.size() - 1] ^= 0x01;  // the stream's own check value
    // Five grey rows in one stored block: 1636 pixels wide, the stream's check value starts
    // 8192 bytes into its chunk, just past libpng's first read of it; a pixel narrower, it
    // lies within that read.
    const auto greyPng = [](uint32_t width, bool rightSum) {
        const std::string rows(5 * (1 + width), '\0');
        const uLong sum = adler32(1, reinterpret_cast<const Bytef*>(rows.data()), uInt(rows.size()));
        const size_t size = rows.size();
        const std::string stream = Bytes({0x78, 0x01, 0x01, int(size & 0xFF), int(size >> 8), int(~size & 0xFF),
                                          int((~size >> 8) & 0xFF)}) +
                                   rows + BigEndian32(uint32_t(rightSum ? sum : sum ^ 1));
        return kSignature + Chunk("IHDR", BigEndian32(width) + BigEndian32(5) + Bytes({8, 0, 0, 0, 0})) +
               Chunk("IDAT", stream) + Chunk("IEND", "");
    };
    const struct {
        const char* name;
        std::string bytes;
        bool decoded;
    } cases[] = {
        {"whole", PngInPieces(16, 12, whole, 1 << 20), true},
        {"in chunks of 7 bytes", PngInPieces(16, 12, whole, 7), true},
        {"no zlib stream", DamagedPng(16, 12), false},
        {"its stream ended before its rows", PngInPieces(16, 12, Deflate(rows.substr(0, rows.size() - 10)), 1 << 20),
         false},
        {"its stream broken amid its rows",
         PngInPieces(16, 12, Bytes({0x78, 0xDA}) + DeflatePiece(rows.substr(0, 300)) + invalidBlock, 1 << 20), false},
        {"its pixel data ended amid its rows", PngInPieces(16, 12, whole.substr(0, whole.size() / 2), 1 << 20), false},
        {"a pixel data chunk's check value wrong", badCheck, false},
        {"the first pixel data chunk's check value wrong", firstBadCheck, false},
        {"a critical chunk amid its pixel data", PngInPieces(16, 12, whole, 40, Chunk("ABCD", "")), false},
        {"its rows flushed, its stream never ended", PngInPieces(16, 12, flushed, 1 << 20), false},
        {"its rows flushed, then nothing flushed in a chunk of its own, its stream never ended",
         PngInPieces(16, 12, flushed + DeflatePiece(""), flushed.size()), true},
        {"its stream broken right after its rows", PngInPieces(16, 12, flushed + invalidBlock, 1 << 20), false},
        {"its stream broken past a few bytes after its rows",
         PngInPieces(16, 12, flushed + DeflatePiece(std::string(100, '\0')) + invalidBlock, 1 << 20), true},
        {"its stream's check value wrong", PngInPieces(16, 12, wrongSum, 1 << 20), false},
        {"its stream's wrong check value in a chunk of its own", PngInPieces(16, 12, wrongSum, wrongSum.size() - 4),
         true},
        {"grey, its stream's check value right", greyPng(1636, true), true},
        {"grey, its stream's wrong check value past libpng's first read", greyPng(1636, false), true},
        {"grey, its stream's wrong check value within libpng's first read", greyPng(1635, false), false},
        {"a few bytes past its rows", PngInPieces(16, 12, DeflateWithZerosAfter(rows, 100), 1 << 20), true},
    };
    for (const auto& c : cases) {
        SDL_Surface* itself = IMG_Load_RW(SDL_RWFromConstMem(c.bytes.data(), int(c.bytes.size())), 1);
        SDL_Surface* streamed = DecodePictureFile(kNoTextureLimit, "", Write("p", c.bytes));
        EXPECT_EQ(itself != nullptr, c.decoded) << c.name << ": read whole by itself";
        EXPECT_EQ(streamed != nullptr, c.decoded) << c.name << ": read through the stream";
        EXPECT_EQ(Pixels(streamed), Pixels(itself)) << c.name;
        SDL_FreeSurface(itself);
        SDL_FreeSurface(streamed);
    }
}

// Past its rows, pixel data is inflated until its stream ends, and no further than a little
// more: 2 GiB of zeros in 2 MB cost what 64 KiB does.
TEST_F(PngStreamTest, PixelDataPastItsRowsIsInflatedNoFurtherThanALittleMore) {
    const std::string red = Bytes({255, 0, 0, 255});
    const uint64_t rows = 64 * (1 + 64 * 4);
    const struct {
        uint64_t past;
        PngStreamOutcome outcome;
    } cases[] = {
        {PngPixelData::kMostSurplusBytes, PngStreamOutcome::kWhole},
        {PngPixelData::kMostSurplusBytes + 1, PngStreamOutcome::kSurplus},
        {uint64_t{2} << 30, PngStreamOutcome::kSurplus},
    };
    for (const auto& c : cases) {
        const uint64_t before = PngPixelBytesInflated();
        const StreamRead read = ReadThroughStream(Write("tail", PngWithZerosAfterItsRows(64, 64, red, c.past)));
        const uint64_t inflated = PngPixelBytesInflated() - before;
        EXPECT_EQ(read.outcome, c.outcome) << c.past;
        EXPECT_GE(inflated, rows + (c.past < PngPixelData::kMostSurplusBytes + 1 ? c.past : PngPixelData::kMostSurplusBytes + 1))
            << c.past;
        EXPECT_LE(inflated, rows + PngPixelData::kMostSurplusBytes + 32768) << c.past;
        // The decoder is given the rows alone, and the stream's end.
        std::string stream;
        for (const Chunked& chunk : read.chunks)
            if (chunk.type == "IDAT") stream += chunk.data;
        bool stored = false;
        EXPECT_EQ(StoredBytes(stream, stored).size(), rows) << c.past;
        EXPECT_TRUE(stored) << c.past;
    }
}
