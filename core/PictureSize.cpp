#include "core/PictureSize.h"

#include <cstdio>
#include <cstring>

#include "core/BlockReader.h"

namespace {

uint32_t BigEndian32(const uint8_t* b) {
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}
uint32_t BigEndian16(const uint8_t* b) { return uint32_t(b[0]) << 8 | uint32_t(b[1]); }

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The bytes a PNG's rows take once inflated, each with its filter byte, for the header's
// sides, bit depth, colour type and interlace method (Adam7 passes without a pixel take
// none); 0 when the depth and colour type are no PNG's (libpng refuses the header), and
// UINT64_MAX when the count does not fit.
uint64_t PngRowBytes(uint64_t width, uint64_t height, uint8_t depth, uint8_t colourType, uint8_t interlace) {
    const bool lowDepth = depth == 1 || depth == 2 || depth == 4;
    const bool wholeBytes = depth == 8 || depth == 16;
    uint64_t channels = 0;
    switch (colourType) {
        case 0: channels = lowDepth || wholeBytes ? 1 : 0; break;             // grey
        case 3: channels = lowDepth || depth == 8 ? 1 : 0; break;             // palette indices
        case 2: channels = wholeBytes ? 3 : 0; break;                         // colour
        case 4: channels = wholeBytes ? 2 : 0; break;                         // grey and alpha
        case 6: channels = wholeBytes ? 4 : 0; break;                         // colour and alpha
        default: break;
    }
    if (channels == 0) return 0;
    const uint64_t bitsPerPixel = channels * depth;
    // Column and row of each pass's first pixel, and its steps (one pass, every pixel, when
    // not interlaced).
    struct Pass {
        uint64_t x, y, dx, dy;
    };
    const Pass adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const Pass whole[] = {{0, 0, 1, 1}};
    const Pass* passes = interlace == 1 ? adam7 : whole;
    const size_t count = interlace == 1 ? 7 : 1;
    uint64_t total = 0;
    for (size_t i = 0; i < count; ++i) {
        const Pass& p = passes[i];
        if (width <= p.x || height <= p.y) continue;
        const uint64_t columns = (width - p.x + p.dx - 1) / p.dx;
        const uint64_t rows = (height - p.y + p.dy - 1) / p.dy;
        // Sides are below 2^32 and a pixel at most 64 bits: a row's bits fit in 64 bits.
        const uint64_t row = 1 + (columns * bitsPerPixel + 7) / 8;
        uint64_t pass = 0;
        if (__builtin_mul_overflow(row, rows, &pass) || __builtin_add_overflow(total, pass, &total)) return UINT64_MAX;
    }
    return total;
}

// After the signature: the first chunk must be the 13-byte image header. Followed, the
// chunks after it up to the image's end must each lie within the file, and be of a type of
// four letters; only their lengths and types are read.
PictureHeader ReadPng(BlockReader& source, PictureFacts& facts, bool followChunks) {
    uint8_t chunk[16];
    if (!source.Read(chunk, sizeof(chunk))) return PictureHeader::kDamaged;
    if (BigEndian32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) return PictureHeader::kDamaged;
    facts.width = BigEndian32(chunk + 8);
    facts.height = BigEndian32(chunk + 12);
    facts.scans = 1;
    if (!followChunks) return PictureHeader::kSize;
    // The header's last 5 bytes (depth, colour type, compression, filter and interlace
    // methods) and its check value, then length, type, data and check value of each
    // chunk; the file may end after any whole chunk.
    uint8_t rest[5];
    facts.cutShort = !source.Read(rest, sizeof(rest)) || !source.Skip(4);
    if (facts.cutShort) return PictureHeader::kSize;
    facts.rowBytes = PngRowBytes(uint64_t(facts.width), uint64_t(facts.height), rest[0], rest[1], rest[4]);
    while (!facts.cutShort) {
        const uint8_t* head = nullptr;
        const size_t got = source.Peek(head, 8);
        if (got == 0) break;
        if (got < 8) {
            facts.cutShort = true;
            break;
        }
        if (std::memcmp(head + 4, "IEND", 4) == 0) break;
        if (!IsPngChunkType(head + 4)) {
            facts.badChunkType = true;
            break;
        }
        const uint64_t length = BigEndian32(head);
        if (!IsPngChunkDecoded(head + 4)) facts.skippedChunkBytes += 8 + length + 4;
        facts.cutShort = !source.Skip(8 + length + 4);
    }
    return PictureHeader::kSize;
}

bool IsStartOfFrame(uint8_t marker) {
    // SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}
bool IsProgressive(uint8_t frameMarker) { return (frameMarker & 0x03) == 0x02; }  // SOF2, 6, 10, 14
bool HasNoLength(uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

// The marker after 0xFF and any fill bytes 0xFF; -1 at the end.
int ReadMarker(BlockReader& source) {
    int marker = 0xFF;
    while (marker == 0xFF) marker = source.Next();
    return marker;
}

// After a progressive frame's header: its scans up to the end of the image, counted up to
// one past the most worth decoding. The next marker is looked for as the decoder looks for
// it, past anything that is not one: a scan's entropy-coded data (which holds 0xFF only as
// 0xFF 0x00 or before a restart marker) and stray bytes alike. The file ending on the way
// is left to the decoder: the header was sound.
int CountScans(BlockReader& source) {
    int scans = 0;
    for (;;) {
        if (!source.SkipPastNextFF()) return scans;
        const int marker = ReadMarker(source);
        if (marker < 0 || marker == 0xD9) return scans;
        if (marker == 0x00 || HasNoLength(static_cast<uint8_t>(marker))) continue;
        uint8_t length[2];
        if (!source.Read(length, 2) || BigEndian16(length) < 2 || !source.Skip(BigEndian16(length) - 2)) return scans;
        if (marker == 0xDA && ++scans > kMostJpegScans) return scans;
    }
}

// After the start-of-image marker: segments up to the first frame header, which holds the
// size. The scan (or the end of the image) before any frame header is damage.
PictureHeader ReadJpeg(BlockReader& source, PictureFacts& facts) {
    // Every step reads at least one byte, so a file of any size ends the walk.
    for (;;) {
        if (source.Next() != 0xFF) return PictureHeader::kDamaged;
        const int marker = ReadMarker(source);
        if (marker < 0) return PictureHeader::kDamaged;
        if (HasNoLength(static_cast<uint8_t>(marker))) continue;
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || marker == 0x00) return PictureHeader::kDamaged;
        uint8_t length[2];
        if (!source.Read(length, 2)) return PictureHeader::kDamaged;
        const uint32_t segment = BigEndian16(length);
        if (segment < 2) return PictureHeader::kDamaged;
        if (IsStartOfFrame(static_cast<uint8_t>(marker))) {
            uint8_t frame[6];  // precision, height, width, channels
            if (segment < 2 + sizeof(frame) || !source.Read(frame, sizeof(frame))) return PictureHeader::kDamaged;
            facts.height = BigEndian16(frame + 1);
            facts.width = BigEndian16(frame + 3);
            facts.channels = frame[5];
            facts.scans = 1;
            if (IsProgressive(static_cast<uint8_t>(marker)) && source.Skip(segment - 2 - sizeof(frame)))
                facts.scans = CountScans(source);
            return PictureHeader::kSize;
        }
        if (!source.Skip(segment - 2)) return PictureHeader::kDamaged;
    }
}

bool StartsWith(const uint8_t* bytes, size_t size, const char* text, size_t length) {
    return size >= length && std::memcmp(bytes, text, length) == 0;
}
template <size_t N>
bool StartsWith(const uint8_t* bytes, size_t size, const char (&text)[N]) {
    return StartsWith(bytes, size, text, N - 1);
}

bool Contains(const uint8_t* bytes, size_t size, const char* text) {
    const size_t length = std::strlen(text);
    for (size_t at = 0; at + length <= size; ++at)
        if (std::memcmp(bytes + at, text, length) == 0) return true;
    return false;
}

// Printable ASCII, white space and whole UTF-8 sequences (one cut by the end of the bytes
// looked at counts).
bool IsText(const uint8_t* b, size_t size) {
    for (size_t i = 0; i < size;) {
        const uint8_t c = b[i++];
        if (c >= 0x20 && c < 0x7F) continue;
        if (c == '\n' || c == '\r' || c == '\t') continue;
        const size_t follow = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
        if (follow == 0) return false;
        for (size_t k = 0; k < follow && i < size; ++k)
            if ((b[i++] & 0xC0) != 0x80) return false;
    }
    return true;
}

// What a file that is no PNG or JPEG looks like, from its first bytes: the formats a
// picture library might take it for, then text, then anything else.
const char* DescribeOther(const uint8_t* b, size_t size) {
    if (size == 0) return "is empty";
    if (StartsWith(b, size, "GIF87a") || StartsWith(b, size, "GIF89a")) return "is a GIF picture";
    if (StartsWith(b, size, "BM")) return "is a BMP picture";
    if (StartsWith(b, size, "II*\0", 4) || StartsWith(b, size, "MM\0*", 4)) return "is a TIFF picture";
    if (StartsWith(b, size, "RIFF") && size >= 12 && std::memcmp(b + 8, "WEBP", 4) == 0) return "is a WebP picture";
    if (size >= 12 && std::memcmp(b + 4, "ftyp", 4) == 0) return "is an AVIF, HEIF or other ISO media file";
    if (StartsWith(b, size, "\xFF\x0A") || StartsWith(b, size, "\0\0\0\x0CJXL ", 8)) return "is a JPEG XL picture";
    if (StartsWith(b, size, "\0\0\1\0", 4)) return "is an ICO icon";
    if (StartsWith(b, size, "\0\0\2\0", 4)) return "is a CUR cursor";
    if (StartsWith(b, size, "gimp xcf")) return "is an XCF picture";
    if (StartsWith(b, size, "qoif")) return "is a QOI picture";
    if (StartsWith(b, size, "FORM")) return "is an IFF picture";
    if (StartsWith(b, size, "/* XPM */")) return "is an XPM picture";
    if (size >= 3 && b[0] == 'P' && b[1] >= '1' && b[1] <= '7' && (b[2] == ' ' || b[2] == '\n' || b[2] == '\r' || b[2] == '\t'))
        return "is a PNM picture";
    if (size >= 3 && b[0] == 0x0A && b[1] <= 5 && b[2] == 1) return "is a PCX picture";
    if (Contains(b, size, "<svg")) return "is an SVG drawing";
    return IsText(b, size) ? "holds text" : "is of no picture format known";
}

// How many of the first bytes the description of another file looks at.
constexpr size_t kDescribedBytes = 1024;

PictureHeader ReadFrom(BlockReader& source, PictureFacts& facts, bool followChunks) {
    facts = PictureFacts();
    const uint8_t* head = nullptr;
    const size_t size = source.Peek(head, kDescribedBytes);
    if (source.ReadFailed()) return PictureHeader::kUnreadable;
    if (size >= 2 && head[0] == 0xFF && head[1] == 0xD8) {
        facts.format = PictureFormat::kJpeg;
        source.Skip(2);
        return ReadJpeg(source, facts);
    }
    if (size >= sizeof(kPngSignature) && std::memcmp(head, kPngSignature, sizeof(kPngSignature)) == 0) {
        facts.format = PictureFormat::kPng;
        source.Skip(sizeof(kPngSignature));
        return ReadPng(source, facts, followChunks);
    }
    facts.kind = DescribeOther(head, size);
    return PictureHeader::kUnknownFormat;
}

}  // namespace

bool IsPngChunkType(const uint8_t* type) {
    for (int i = 0; i < 4; ++i)
        if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z'))) return false;
    return true;
}

bool IsPngChunkDecoded(const uint8_t* type) {
    // Bit 5 of the first letter clear (upper case): critical. A type that is not four
    // letters is given too: the decoder refuses the file, as it must.
    return (type[0] & 0x20) == 0 || std::memcmp(type, "tRNS", 4) == 0 || !IsPngChunkType(type);
}

PictureHeader ReadPictureHeader(std::FILE* file, PictureFacts& facts, bool followChunks) {
    BlockReader source(file);
    const PictureHeader result = ReadFrom(source, facts, followChunks);
    return source.ReadFailed() ? PictureHeader::kUnreadable : result;
}

PictureHeader ReadPictureHeader(const std::string& path, PictureFacts& facts, bool followChunks) {
    facts = PictureFacts();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return PictureHeader::kUnreadable;
    const PictureHeader result = ReadPictureHeader(file, facts, followChunks);
    std::fclose(file);
    return result;
}

PictureHeader ReadPictureHeader(const uint8_t* bytes, size_t size, PictureFacts& facts, bool followChunks) {
    BlockReader source(bytes, size);
    return ReadFrom(source, facts, followChunks);
}
