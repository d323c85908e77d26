#include "core/PngStream.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "core/BlockReader.h"
#include "core/PictureSize.h"
#include "core/PngPixelData.h"

namespace {

constexpr uint8_t kIend[4] = {'I', 'E', 'N', 'D'};
constexpr uint8_t kIdat[4] = {'I', 'D', 'A', 'T'};
// The signature, given as it is before the first chunk.
constexpr uint64_t kSignatureBytes = 8;

// Where the decoder is in the file's chunks, read through the shared block reader.
struct PngStreamState {
    PngStreamState(std::FILE* file, uint64_t rows) : reader(file), rowBytes(rows) {}

    BlockReader reader;
    // The bytes the picture's rows take once inflated; 0 when its header gives none (the
    // decoder refuses the header before any pixel data).
    uint64_t rowBytes;
    // Bytes given to the decoder so far.
    uint64_t position = 0;
    // Bytes of the signature or of the chunk being given that are still to come; at 0 the
    // next chunk begins.
    uint64_t passing = kSignatureBytes;
    // After the end chunk, or a chunk header the file cuts short, the rest is given as it
    // is (and zeros past the end of the file).
    bool asItIs = false;
    // The pixel data, inflated here and given as stored chunks, from the first pixel data
    // chunk on; the made chunk being given and its bytes still to come.
    std::unique_ptr<PngPixelData> pixels;
    const uint8_t* made = nullptr;
    size_t madeLeft = 0;

    // Goes to the start of the next chunk that is given to the decoder, stepping over the
    // others.
    void NextChunk() {
        while (!asItIs && passing == 0 && madeLeft == 0) {
            if (pixels && pixels->MakeChunk()) {
                made = pixels->Chunk();
                madeLeft = pixels->ChunkSize();
                return;
            }
            const uint8_t* head = nullptr;
            if (reader.Peek(head, 8) < 8) {
                asItIs = true;
                return;
            }
            const uint64_t length = 8 + uint64_t{uint32_t(head[0]) << 24 | uint32_t(head[1]) << 16 |
                                                 uint32_t(head[2]) << 8 | uint32_t(head[3])} + 4;
            if (std::memcmp(head + 4, kIend, 4) == 0) {
                asItIs = true;
            } else if (std::memcmp(head + 4, kIdat, 4) == 0 && rowBytes > 0) {
                // The first pixel data chunk: from here the decoder is given the made ones.
                // Pixel data after those (past the end of the stream) it never reads.
                if (!pixels) pixels.reset(new (std::nothrow) PngPixelData(reader, rowBytes));
                if (!pixels) {
                    // No room to inflate it: the decoder gets the end of the file (zeros),
                    // never the compressed data to inflate at will.
                    reader.Skip(UINT64_MAX);
                    asItIs = true;
                } else if (pixels->GetOutcome() != PngPixelData::Outcome::kPending) {
                    reader.Skip(length);
                }
            } else if (IsPngChunkDecoded(head + 4)) {
                passing = length;
            } else {
                // Past the end of the file what follows is its end.
                reader.Skip(length);
            }
        }
    }
    // The next `count` bytes the decoder reads, zeros past the end of the file; how many
    // came from the file.
    size_t Read(uint8_t* out, size_t count) {
        size_t given = 0;
        while (given < count) {
            NextChunk();
            if (madeLeft > 0) {
                const size_t part = count - given < madeLeft ? count - given : madeLeft;
                std::memcpy(out + given, made, part);
                made += part;
                madeLeft -= part;
                given += part;
                continue;
            }
            size_t part = count - given;
            if (!asItIs && passing < part) part = static_cast<size_t>(passing);
            const size_t got = reader.ReadSome(out + given, part);
            given += got;
            if (!asItIs) passing -= got;
            if (got < part) break;
        }
        position += count;
        if (given < count) std::memset(out + given, 0, count - given);
        return given;
    }
    bool Rewind() {
        if (!reader.Rewind()) return false;
        position = 0;
        passing = kSignatureBytes;
        asItIs = false;
        pixels.reset();
        made = nullptr;
        madeLeft = 0;
        return true;
    }
};

PngStreamState* State(SDL_RWops* stream) { return static_cast<PngStreamState*>(stream->hidden.unknown.data1); }

Sint64 StreamSize(SDL_RWops*) { return -1; }
Sint64 StreamSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    PngStreamState* state = State(stream);
    if (whence == RW_SEEK_CUR && offset == 0) return static_cast<Sint64>(state->position);
    if (whence == RW_SEEK_SET && offset == 0 && state->Rewind()) return 0;
    return SDL_SetError("a picture's stream reads forward only");
}
size_t StreamRead(SDL_RWops* stream, void* out, size_t size, size_t count) {
    if (size == 0 || count == 0) return 0;
    if (count > SIZE_MAX / size) count = SIZE_MAX / size;
    return State(stream)->Read(static_cast<uint8_t*>(out), size * count) / size;
}
size_t StreamWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }
int StreamClose(SDL_RWops* stream) {
    delete State(stream);
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

SDL_RWops* OpenPngStream(std::FILE* file, uint64_t rowBytes) {
    if (ftello(file) < 0) return nullptr;
    auto* state = new (std::nothrow) PngStreamState(file, rowBytes);
    SDL_RWops* stream = state ? SDL_AllocRW() : nullptr;
    if (!stream) {
        delete state;
        return nullptr;
    }
    stream->size = StreamSize;
    stream->seek = StreamSeek;
    stream->read = StreamRead;
    stream->write = StreamWrite;
    stream->close = StreamClose;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = state;
    return stream;
}

PngStreamOutcome GetPngStreamOutcome(SDL_RWops* stream) {
    const PngPixelData* pixels = State(stream)->pixels.get();
    if (!pixels) return PngStreamOutcome::kNoPixelData;
    switch (pixels->GetOutcome()) {
        case PngPixelData::Outcome::kPending: return PngStreamOutcome::kPending;
        case PngPixelData::Outcome::kWhole: return PngStreamOutcome::kWhole;
        case PngPixelData::Outcome::kSurplus: return PngStreamOutcome::kSurplus;
        case PngPixelData::Outcome::kDamaged: break;
    }
    return PngStreamOutcome::kDamaged;
}
