// Bytes read front to back, from memory or from an open file a block at a time: what the
// picture header reader (core/PictureSize) and the PNG decoder's stream (core/PngStream)
// both walk a file's chunks with. A file is read from its position when the reader is made
// (its start); bytes are stepped over by seeking, never read.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

class BlockReader {
public:
    BlockReader(const uint8_t* bytes, size_t size);
    // Over the open file from its current position; the reader never closes it.
    explicit BlockReader(std::FILE* file);
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    // Up to `count` bytes (at most a block) from the read position without consuming them;
    // fewer only at the end.
    size_t Peek(const uint8_t*& bytes, size_t count);
    // Exactly `count` bytes into `out`; false when the end comes first.
    bool Read(uint8_t* out, size_t count);
    // Up to `count` bytes into `out`; fewer only at the end.
    size_t ReadSome(uint8_t* out, size_t count);
    // The next byte, or -1 at the end.
    int Next();
    // Steps over `count` bytes unread; false when the end comes first (the position is then
    // the end).
    bool Skip(uint64_t count);
    // Moves past the next byte 0xFF, as a JPEG's entropy-coded segment is crossed; false at
    // the end.
    bool SkipPastNextFF();
    // Back to the start; false when the file cannot seek there.
    bool Rewind();
    // A read of the file failed (not its end).
    bool ReadFailed() const;

private:
    size_t Available() const { return static_cast<size_t>(mEnd - mAt); }
    // Keeps the unread bytes and reads more behind them, until `count` are there or the
    // file ends; false when none could be added.
    bool Fill(size_t count);
    void ToEnd();

    static constexpr size_t kBlockBytes = 65536;
    // The least a read of the file asks for.
    static constexpr size_t kReadBytes = 16384;

    std::FILE* mFile = nullptr;
    off_t mStart = 0;
    // Over memory: the bytes; over a file: its block.
    const uint8_t* mBytes = nullptr;
    std::unique_ptr<uint8_t[]> mBlock;
    const uint8_t* mAt = nullptr;
    const uint8_t* mEnd = nullptr;
};
