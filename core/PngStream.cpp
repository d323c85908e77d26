#include "core/PngStream.h"

#include <SDL.h>

#include <sys/types.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "core/PictureSize.h"

namespace {

constexpr uint8_t kIend[4] = {'I', 'E', 'N', 'D'};
// The signature, given as it is before the first chunk.
constexpr uint64_t kSignatureBytes = 8;

// The file read a block at a time, and where the decoder is in the chunks.
struct PngStreamState {
    std::FILE* file = nullptr;
    off_t start = 0;
    uint8_t block[65536];
    size_t at = 0;
    size_t end = 0;
    // Bytes given to the decoder so far.
    uint64_t position = 0;
    // Bytes of the signature or of the chunk being given that are still to come; at 0 the
    // next chunk begins.
    uint64_t passing = kSignatureBytes;
    // After the end chunk, or a chunk header the file cuts short, the rest is given as it
    // is (and zeros past the end of the file).
    bool asItIs = false;

    size_t Available() const { return end - at; }
    // Keeps the unread bytes and reads behind them until `count` are there or the file
    // ends.
    void Fill(size_t count) {
        if (Available() >= count) return;
        std::memmove(block, block + at, Available());
        end = Available();
        at = 0;
        while (end < count) {
            const size_t got = std::fread(block + end, 1, sizeof(block) - end, file);
            if (got == 0) return;
            end += got;
        }
    }
    // Steps over `count` bytes of the file unread; past its end what follows is its end.
    void Skip(uint64_t count) {
        if (count <= Available()) {
            at += static_cast<size_t>(count);
            return;
        }
        count -= Available();
        at = end = 0;
        // A seek past the end succeeds and leaves reads there at the end; a count no file
        // holds (over 2^62) is read as the end at once.
        if (count > (uint64_t{1} << 62) || fseeko(file, static_cast<off_t>(count), SEEK_CUR) != 0)
            fseeko(file, 0, SEEK_END);
    }
    // Up to `count` bytes of the file into `out`; fewer only at its end.
    size_t Copy(uint8_t* out, size_t count) {
        size_t copied = 0;
        while (copied < count) {
            if (Available() == 0) Fill(1);
            if (Available() == 0) break;
            const size_t part = Available() < count - copied ? Available() : count - copied;
            std::memcpy(out + copied, block + at, part);
            at += part;
            copied += part;
        }
        return copied;
    }
    // Goes to the start of the next chunk that is given to the decoder, stepping over the
    // others.
    void NextChunk() {
        while (!asItIs && passing == 0) {
            Fill(8);
            if (Available() < 8) {
                asItIs = true;
                return;
            }
            const uint8_t* head = block + at;
            const uint64_t length = 8 + uint64_t{uint32_t(head[0]) << 24 | uint32_t(head[1]) << 16 |
                                                 uint32_t(head[2]) << 8 | uint32_t(head[3])} + 4;
            if (std::memcmp(head + 4, kIend, 4) == 0) {
                asItIs = true;
            } else if (IsPngChunkDecoded(head + 4)) {
                passing = length;
            } else {
                Skip(length);
            }
        }
    }
    // The next `count` bytes the decoder reads, zeros past the end of the file; how many
    // came from the file.
    size_t Read(uint8_t* out, size_t count) {
        size_t given = 0;
        while (given < count) {
            NextChunk();
            size_t part = count - given;
            if (!asItIs && passing < part) part = static_cast<size_t>(passing);
            const size_t got = Copy(out + given, part);
            given += got;
            if (!asItIs) passing -= got;
            if (got < part) break;
        }
        position += count;
        if (given < count) std::memset(out + given, 0, count - given);
        return given;
    }
    bool Rewind() {
        if (fseeko(file, start, SEEK_SET) != 0) return false;
        at = end = 0;
        position = 0;
        passing = kSignatureBytes;
        asItIs = false;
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

SDL_RWops* OpenPngStream(std::FILE* file) {
    const off_t start = ftello(file);
    if (start < 0) return nullptr;
    auto* state = new (std::nothrow) PngStreamState;
    SDL_RWops* stream = state ? SDL_AllocRW() : nullptr;
    if (!stream) {
        delete state;
        return nullptr;
    }
    state->file = file;
    state->start = start;
    stream->size = StreamSize;
    stream->seek = StreamSeek;
    stream->read = StreamRead;
    stream->write = StreamWrite;
    stream->close = StreamClose;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = state;
    return stream;
}
