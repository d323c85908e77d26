#include "core/PictureSize.h"

#include <cstdio>
#include <cstring>

namespace {

// Bytes read front to back, from memory or from a file read a block at a time; a read past
// the end fails.
class ByteStream {
public:
    ByteStream(const uint8_t* bytes, size_t size) : mAt(bytes), mEnd(bytes + size) {}
    explicit ByteStream(std::FILE* file) : mFile(file), mAt(mBlock), mEnd(mBlock) {}

    // Up to `count` bytes from the read position without consuming them (fewer at the end).
    size_t Peek(const uint8_t*& bytes, size_t count) {
        if (Available() < count) Fill(count);
        bytes = mAt;
        return Available() < count ? Available() : count;
    }
    bool Read(uint8_t* out, size_t count) {
        while (count > 0) {
            if (Available() == 0 && !Fill(1)) return false;
            const size_t part = Available() < count ? Available() : count;
            std::memcpy(out, mAt, part);
            mAt += part;
            out += part;
            count -= part;
        }
        return true;
    }
    // The next byte, or -1 at the end.
    int Next() {
        if (mAt == mEnd && !Fill(1)) return -1;
        return *mAt++;
    }
    bool Skip(size_t count) {
        const size_t buffered = Available() < count ? Available() : count;
        mAt += buffered;
        count -= buffered;
        if (count == 0) return true;
        if (!mFile) return false;
        // A seek past the end succeeds: what follows is checked by reading one byte there.
        if (std::fseek(mFile, static_cast<long>(count - 1), SEEK_CUR) != 0) return false;
        return Next() >= 0;
    }
    // Moves up to the next byte 0xFF (consumed), as an entropy-coded segment is crossed;
    // false at the end.
    bool SkipPastNextFF() {
        for (;;) {
            const void* found = std::memchr(mAt, 0xFF, Available());
            if (found) {
                mAt = static_cast<const uint8_t*>(found) + 1;
                return true;
            }
            mAt = mEnd;
            if (!Fill(1)) return false;
        }
    }
    bool ReadFailed() const { return mFile && std::ferror(mFile); }

private:
    size_t Available() const { return static_cast<size_t>(mEnd - mAt); }
    // Keeps the unread bytes and reads more behind them, until `count` are there or the
    // file ends; false when none could be added.
    bool Fill(size_t count) {
        if (!mFile) return false;
        const size_t kept = Available();
        std::memmove(mBlock, mAt, kept);
        mAt = mBlock;
        mEnd = mBlock + kept;
        bool added = false;
        while (Available() < count && mEnd < mBlock + sizeof(mBlock)) {
            const size_t room = static_cast<size_t>(mBlock + sizeof(mBlock) - mEnd);
            const size_t got = std::fread(mBlock + (mEnd - mBlock), 1, room, mFile);
            if (got == 0) break;
            mEnd += got;
            added = true;
        }
        return added;
    }

    std::FILE* mFile = nullptr;
    uint8_t mBlock[16384];
    const uint8_t* mAt;
    const uint8_t* mEnd;
};

uint32_t BigEndian32(const uint8_t* b) {
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}
uint32_t BigEndian16(const uint8_t* b) { return uint32_t(b[0]) << 8 | uint32_t(b[1]); }

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// After the signature: the first chunk must be the 13-byte image header. The chunks after
// it, up to the image's end, must each lie within the file: only their lengths and types
// are read.
PictureHeader ReadPng(ByteStream& source, PictureFacts& facts, bool followChunks) {
    uint8_t chunk[16];
    if (!source.Read(chunk, sizeof(chunk))) return PictureHeader::kDamaged;
    if (BigEndian32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) return PictureHeader::kDamaged;
    facts.width = BigEndian32(chunk + 8);
    facts.height = BigEndian32(chunk + 12);
    facts.scans = 1;
    // The header's last 5 bytes and its check value, then length, type, data and check
    // value of each chunk; the file may end after any whole chunk.
    if (!followChunks) return PictureHeader::kSize;
    facts.cutShort = !source.Skip(5 + 4);
    while (!facts.cutShort) {
        const uint8_t* head = nullptr;
        const size_t got = source.Peek(head, 8);
        if (got == 0) break;
        if (got < 8) {
            facts.cutShort = true;
            break;
        }
        if (std::memcmp(head + 4, "IEND", 4) == 0) break;
        const uint64_t chunk = 8 + uint64_t{BigEndian32(head)} + 4;
        if (!IsPngChunkDecoded(head + 4)) facts.skippedChunkBytes += chunk;
        facts.cutShort = !source.Skip(static_cast<size_t>(chunk));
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
int ReadMarker(ByteStream& source) {
    int marker = 0xFF;
    while (marker == 0xFF) marker = source.Next();
    return marker;
}

// After a progressive frame's header: its scans up to the end of the image, counted up to
// one past the most worth decoding. The next marker is looked for as the decoder looks for
// it, past anything that is not one: a scan's entropy-coded data (which holds 0xFF only as
// 0xFF 0x00 or before a restart marker) and stray bytes alike. The file ending on the way
// is left to the decoder: the header was sound.
int CountScans(ByteStream& source) {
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
PictureHeader ReadJpeg(ByteStream& source, PictureFacts& facts) {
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

PictureHeader ReadFrom(ByteStream& source, PictureFacts& facts, bool followChunks) {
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

bool IsPngChunkDecoded(const uint8_t* type) {
    // Bit 5 of the first letter clear (upper case): critical.
    return (type[0] & 0x20) == 0 || std::memcmp(type, "tRNS", 4) == 0;
}

PictureHeader ReadPictureHeader(std::FILE* file, PictureFacts& facts, bool followChunks) {
    ByteStream source(file);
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
    ByteStream source(bytes, size);
    return ReadFrom(source, facts, followChunks);
}
