#include "graphics/PictureSize.h"

#include <cstdio>
#include <cstring>

namespace {

// Bytes read front to back, from a file or from memory; a read past the end fails.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual bool Read(uint8_t* out, size_t count) = 0;
    virtual bool Skip(size_t count) = 0;
};

class MemorySource : public ByteSource {
public:
    MemorySource(const uint8_t* bytes, size_t size) : mBytes(bytes), mSize(size) {}
    bool Read(uint8_t* out, size_t count) override {
        if (count > mSize - mPos) return false;
        std::memcpy(out, mBytes + mPos, count);
        mPos += count;
        return true;
    }
    bool Skip(size_t count) override {
        if (count > mSize - mPos) return false;
        mPos += count;
        return true;
    }

private:
    const uint8_t* mBytes;
    size_t mSize;
    size_t mPos = 0;
};

class FileSource : public ByteSource {
public:
    explicit FileSource(std::FILE* file) : mFile(file) {}
    bool Read(uint8_t* out, size_t count) override { return std::fread(out, 1, count, mFile) == count; }
    bool Skip(size_t count) override {
        // A seek past the end succeeds; the read after it fails.
        return std::fseek(mFile, static_cast<long>(count), SEEK_CUR) == 0;
    }

private:
    std::FILE* mFile;
};

uint32_t BigEndian32(const uint8_t* b) {
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}
uint32_t BigEndian16(const uint8_t* b) { return uint32_t(b[0]) << 8 | uint32_t(b[1]); }

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// After the signature: the first chunk must be the 13-byte image header.
PictureHeader ReadPng(ByteSource& source, int64_t& width, int64_t& height) {
    uint8_t chunk[16];
    if (!source.Read(chunk, sizeof(chunk))) return PictureHeader::kDamaged;
    if (BigEndian32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) return PictureHeader::kDamaged;
    width = BigEndian32(chunk + 8);
    height = BigEndian32(chunk + 12);
    return PictureHeader::kSize;
}

bool IsStartOfFrame(uint8_t marker) {
    // SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// After the start-of-image marker: segments up to the first frame header, which holds the
// size. The scan (or the end of the image) before any frame header is damage.
PictureHeader ReadJpeg(ByteSource& source, int64_t& width, int64_t& height) {
    // Every step reads at least one byte, so a file of any size ends the walk.
    for (;;) {
        uint8_t byte = 0;
        if (!source.Read(&byte, 1)) return PictureHeader::kDamaged;
        if (byte != 0xFF) return PictureHeader::kDamaged;
        uint8_t marker = 0xFF;
        while (marker == 0xFF)  // fill bytes
            if (!source.Read(&marker, 1)) return PictureHeader::kDamaged;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || marker == 0x00) return PictureHeader::kDamaged;
        uint8_t length[2];
        if (!source.Read(length, 2)) return PictureHeader::kDamaged;
        const uint32_t segment = BigEndian16(length);
        if (segment < 2) return PictureHeader::kDamaged;
        if (IsStartOfFrame(marker)) {
            uint8_t frame[5];  // precision, height, width
            if (segment < 2 + sizeof(frame) || !source.Read(frame, sizeof(frame))) return PictureHeader::kDamaged;
            height = BigEndian16(frame + 1);
            width = BigEndian16(frame + 3);
            return PictureHeader::kSize;
        }
        if (!source.Skip(segment - 2)) return PictureHeader::kDamaged;
    }
}

PictureHeader ReadFrom(ByteSource& source, int64_t& width, int64_t& height) {
    width = height = 0;
    uint8_t head[8];
    if (!source.Read(head, 2)) return PictureHeader::kUnknownFormat;
    if (head[0] == 0xFF && head[1] == 0xD8) return ReadJpeg(source, width, height);
    if (head[0] != kPngSignature[0] || head[1] != kPngSignature[1]) return PictureHeader::kUnknownFormat;
    if (!source.Read(head + 2, 6) || std::memcmp(head, kPngSignature, sizeof(kPngSignature)) != 0)
        return PictureHeader::kUnknownFormat;
    return ReadPng(source, width, height);
}

}  // namespace

PictureHeader ReadPictureSize(const std::string& path, int64_t& width, int64_t& height) {
    width = height = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return PictureHeader::kUnknownFormat;
    FileSource source(file);
    const PictureHeader result = ReadFrom(source, width, height);
    std::fclose(file);
    return result;
}

PictureHeader ReadPictureSize(const uint8_t* bytes, size_t size, int64_t& width, int64_t& height) {
    MemorySource source(bytes, size);
    return ReadFrom(source, width, height);
}
