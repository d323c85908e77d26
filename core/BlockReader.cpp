/*
 * Serves bytes from a window between mAt and mEnd, which over memory is the whole input and over a
 * file the unread part of one block. Reads take from the window and call Fill when it runs short;
 * over memory Fill adds nothing, so the window's end is the input's. Over a file, the file's own
 * position stays at the byte after mEnd, which Skip and Fill rely on.
 */
#include "core/BlockReader.h"

#include <cstring>

BlockReader::BlockReader(const uint8_t* bytes, size_t size) : mBytes(bytes), mAt(bytes), mEnd(bytes + size) {}

BlockReader::BlockReader(std::FILE* file) : mFile(file), mBlock(new uint8_t[kBlockBytes]) {
    mStart = ftello(file);
    if (mStart < 0) mStart = 0;
    mBytes = mAt = mEnd = mBlock.get();
}

// Moves the unread bytes to the block's front, so a pointer Peek gave earlier no longer holds its
// bytes.
bool BlockReader::Fill(size_t count) {
    if (!mFile) return false;
    const size_t kept = Available();
    uint8_t* block = mBlock.get();
    std::memmove(block, mAt, kept);
    mAt = block;
    mEnd = block + kept;
    bool added = false;
    while (Available() < count && mEnd < block + kBlockBytes) {
        // A header's few bytes cost one small read, not a block's.
        const size_t want = count - Available() > kReadBytes ? count - Available() : kReadBytes;
        const size_t room = kBlockBytes - Available();
        const size_t got = std::fread(block + Available(), 1, want < room ? want : room, mFile);
        if (got == 0) break;
        mEnd += got;
        added = true;
    }
    return added;
}

size_t BlockReader::Peek(const uint8_t*& bytes, size_t count) {
    if (Available() < count) Fill(count);
    bytes = mAt;
    return Available() < count ? Available() : count;
}

size_t BlockReader::ReadSome(uint8_t* out, size_t count) {
    size_t copied = 0;
    while (copied < count) {
        if (Available() == 0 && !Fill(1)) break;
        const size_t part = Available() < count - copied ? Available() : count - copied;
        std::memcpy(out + copied, mAt, part);
        mAt += part;
        copied += part;
    }
    return copied;
}

bool BlockReader::Read(uint8_t* out, size_t count) { return ReadSome(out, count) == count; }

int BlockReader::Next() {
    if (mAt == mEnd && !Fill(1)) return -1;
    return *mAt++;
}

void BlockReader::ToEnd() {
    mAt = mEnd;
    // Without the seek, a later Fill would go on reading from the old file position.
    if (mFile) fseeko(mFile, 0, SEEK_END);
}

bool BlockReader::Skip(uint64_t count) {
    if (count <= Available()) {
        mAt += count;
        return true;
    }
    // At least 1 is left here, so count - 1 cannot wrap. With 10 bytes held, Skip(100) leaves 90,
    // seeks 89 on and Next reads the last.
    count -= Available();
    mAt = mEnd;
    if (!mFile) return false;
    // A seek past the end succeeds: whether the bytes were there is told by reading the last
    // of them. A count no file holds (over 2^62) is the end at once.
    if (count > (uint64_t{1} << 62) || fseeko(mFile, static_cast<off_t>(count - 1), SEEK_CUR) != 0) {
        ToEnd();
        return false;
    }
    return Next() >= 0;
}

bool BlockReader::SkipPastNextFF() {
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

bool BlockReader::Rewind() {
    if (!mFile) {
        mAt = mBytes;
        return true;
    }
    if (fseeko(mFile, mStart, SEEK_SET) != 0) return false;
    // Empties the window, so the next read fills from mStart instead of serving old bytes.
    mAt = mEnd = mBlock.get();
    return true;
}

bool BlockReader::ReadFailed() const { return mFile && std::ferror(mFile); }
