// The stream the PNG decoder reads a picture through (core/PngStream, core/PngPixelData):
// the input, a PNG as the decoder is given it, is read through it as the decoder reads it,
// chunk by chunk to its end chunk. Whatever the bytes, the pixel data it gives is stored blocks
// of at most the picture's rows, in chunks whose check values are right, ending with the
// stream's end and check value exactly when the rows were all there; and no more was
// inflated than the rows and a little more past them.
// fuzz-dict: picture.dict
#include <SDL.h>
#include <zlib.h>

#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "core/File.h"
#include "core/PictureSize.h"
#include "core/PngPixelData.h"
#include "core/PngStream.h"

namespace {

// Pictures whose rows take more are left to the picture harness: here every input's rows
// are inflated.
constexpr uint64_t kMostRowBytes = 4 << 20;

uint32_t BigEndian32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}

// The next bytes the decoder reads: zeros past the end of the file, as the stream gives
// them (it counts only what came from the file).
std::string Take(SDL_RWops* stream, size_t count) {
    std::string bytes(count, '\0');
    SDL_RWread(stream, bytes.data(), 1, count);
    return bytes;
}

// The pixel data the decoder read: stored blocks after a zlib header. The bytes they hold,
// and whether the last block and the check value of all of them close it.
std::string StoredBytes(const std::string& stream, bool& ended) {
    ended = false;
    if (stream.empty()) return std::string();
    if (stream.size() < 2 || uint8_t(stream[0]) != 0x78 || uint8_t(stream[1]) != 0x01) __builtin_trap();
    std::string bytes;
    size_t at = 2;
    while (at < stream.size() && !ended) {
        if (at + 5 > stream.size() || (uint8_t(stream[at]) & 0xFE) != 0) __builtin_trap();
        ended = (stream[at] & 1) != 0;
        const size_t length = uint8_t(stream[at + 1]) | size_t(uint8_t(stream[at + 2])) << 8;
        const size_t complement = uint8_t(stream[at + 3]) | size_t(uint8_t(stream[at + 4])) << 8;
        if ((length ^ complement) != 0xFFFF || at + 5 + length > stream.size()) __builtin_trap();
        bytes += stream.substr(at + 5, length);
        at += 5 + length;
    }
    if (ended && (at + 4 != stream.size() ||
                  BigEndian32(stream, at) !=
                      adler32(1, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()))))
        __builtin_trap();
    if (!ended && at != stream.size()) __builtin_trap();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    const std::string path = ResolvePath(input.Write("fuzz/picture.png"));
    PictureFacts facts;
    // As the decoder is given it: a PNG whose chunks lie within the file and are of types of
    // four letters.
    if (ReadPictureHeader(path, facts, true) != PictureHeader::kSize || facts.format != PictureFormat::kPng ||
        facts.cutShort || facts.badChunkType || facts.rowBytes == 0 || facts.rowBytes > kMostRowBytes)
        return 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 0;
    SDL_RWops* stream = OpenPngStream(file, facts.rowBytes);
    if (!stream) {
        std::fclose(file);
        return 0;
    }
    const uint64_t inflatedBefore = PngPixelBytesInflated();
    Take(stream, 8);
    std::string pixelData;
    // Past the end of the file the stream gives zeros: a chunk of length 0 and no type,
    // which ends the walk like the end chunk does.
    for (;;) {
        const std::string head = Take(stream, 8);
        const uint32_t length = BigEndian32(head, 0);
        const std::string type = head.substr(4);
        if (type == "IDAT") {
            // A chunk made by the stream: in memory, whole.
            if (length > (1u << 20)) __builtin_trap();
            const std::string body = Take(stream, length);
            if (BigEndian32(Take(stream, 4), 0) !=
                    crc32(crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4),
                          reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())))
                __builtin_trap();
            pixelData += body;
        } else if (type == "IEND" || type == std::string(4, '\0')) {
            break;
        } else {
            // A header, palette or transparency chunk as the file holds it, within the file:
            // the chunks given are whole chunks of the file, never a part of one.
            if (length > size) __builtin_trap();
            Take(stream, uint64_t{length} + 4);
        }
    }
    const PngStreamOutcome outcome = GetPngStreamOutcome(stream);
    SDL_RWclose(stream);
    std::fclose(file);

    bool ended = false;
    const std::string rows = StoredBytes(pixelData, ended);
    const uint64_t inflated = PngPixelBytesInflated() - inflatedBefore;
    if (rows.size() > facts.rowBytes || inflated < rows.size() ||
        inflated > facts.rowBytes + PngPixelData::kMostSurplusBytes + 32768)
        __builtin_trap();
    const bool rowsGiven = outcome == PngStreamOutcome::kWhole || outcome == PngStreamOutcome::kSurplus;
    if (ended != rowsGiven || (rowsGiven && rows.size() != facts.rowBytes) ||
        (outcome == PngStreamOutcome::kNoPixelData && !pixelData.empty()) || outcome == PngStreamOutcome::kPending)
        __builtin_trap();
    return 0;
}
