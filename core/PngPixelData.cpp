#include "core/PngPixelData.h"

#include <cstring>

#include "core/BlockReader.h"
#include "core/PictureSize.h"

namespace {

// The inflated bytes one made chunk carries, as one stored block.
constexpr size_t kPieceBytes = 32768;
// A made chunk: length and type, the zlib header, a stored block's header and its bytes,
// the last (empty) stored block and the stream's check value, the chunk's check value.
constexpr size_t kChunkRoom = 8 + 2 + 5 + kPieceBytes + 5 + 4 + 4;
// The most of a pixel data chunk looked at at once (the block reader's block).
constexpr size_t kMostInputBytes = 65536;
// libpng reads a pixel data chunk in pieces of this many bytes from its start (its
// IDAT_read_size) and inflates each piece to its end before it reads the next: inflated in
// the same pieces here, the stream meets its end, a break or the end of the chunks in the
// same step as it did in libpng, and the decoder gets the same verdict.
constexpr size_t kReadPieceBytes = 8192;

constexpr uint8_t kIdat[4] = {'I', 'D', 'A', 'T'};

uint64_t gInflatedBytes = 0;

uint32_t BigEndian32(const uint8_t* b) {
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}
void PutBigEndian32(uint8_t* b, uint32_t v) {
    b[0] = uint8_t(v >> 24);
    b[1] = uint8_t(v >> 16);
    b[2] = uint8_t(v >> 8);
    b[3] = uint8_t(v);
}

}  // namespace

PngPixelData::PngPixelData(BlockReader& reader, uint64_t rowBytes)
    : mReader(reader), mRowBytes(rowBytes), mChunk(new uint8_t[kChunkRoom]) {
    // Window bits 0: the stream's own header gives its window, as libpng has it.
    mOpen = inflateInit2(&mStream, 0) == Z_OK;
}

PngPixelData::~PngPixelData() {
    if (mOpen) inflateEnd(&mStream);
}

bool PngPixelData::NextInput() {
    for (;;) {
        if (mInChunk && mChunkLeft > 0) {
            if (mReadPieceLeft == 0) mReadPieceLeft = mChunkLeft < kReadPieceBytes ? mChunkLeft : kReadPieceBytes;
            const uint8_t* bytes = nullptr;
            const size_t got = mReader.Peek(bytes, mReadPieceLeft);
            if (got == 0) {
                mChunksEnded = true;  // the file ends inside the chunk
                return false;
            }
            mStream.next_in = const_cast<Bytef*>(bytes);
            mStream.avail_in = static_cast<uInt>(got);
            return true;
        }
        if (mInChunk) {
            mInChunk = false;
            uint8_t check[4];
            if (!mReader.Read(check, sizeof(check))) {
                mChunksEnded = true;
                return false;
            }
            if (BigEndian32(check) != mChunkCrc) {
                mBadCheck = true;
                return false;
            }
        }
        const uint8_t* head = nullptr;
        if (mReader.Peek(head, 8) < 8) {
            mChunksEnded = true;
            return false;
        }
        const uint32_t length = BigEndian32(head);
        if (std::memcmp(head + 4, kIdat, 4) == 0) {
            // libpng refuses a length past 2^31 - 1.
            if (length > 0x7FFFFFFFu) {
                mChunksEnded = true;
                return false;
            }
            mReader.Skip(8);
            mInChunk = true;
            mChunkLeft = length;
            mReadPieceLeft = 0;
            mChunkCrc = crc32(0, kIdat, 4);
            continue;
        }
        // A chunk that makes no pixel, between two pixel data chunks, never reaches the
        // decoder; any other ends the pixel data.
        if (IsPngChunkDecoded(head + 4) || !mReader.Skip(uint64_t{8} + length + 4)) {
            mChunksEnded = true;
            return false;
        }
    }
}

long PngPixelData::Inflate(uint8_t* out, size_t room) {
    if (!mOpen || mStreamEnded || mStreamBroken || mChunksEnded || mBadCheck || !NextInput()) return -1;
    const uInt in = mStream.avail_in;
    mStream.next_out = out;
    mStream.avail_out = static_cast<uInt>(room);
    const int result = inflate(&mStream, Z_NO_FLUSH);
    const size_t used = in - mStream.avail_in;
    const size_t made = room - mStream.avail_out;
    mChunkCrc = crc32(mChunkCrc, mStream.next_in - used, static_cast<uInt>(used));
    mReader.Skip(used);
    mChunkLeft -= used;
    mReadPieceLeft -= used;
    // The reader's bytes are not kept past this call: the next one looks again.
    mStream.next_in = nullptr;
    mStream.avail_in = 0;
    mInflated += made;
    gInflatedBytes += made;
    if (result == Z_STREAM_END)
        mStreamEnded = true;
    else if (result != Z_OK)
        mStreamBroken = true;  // zlib says Z_BUF_ERROR only when it could make no step
    return static_cast<long>(made);
}

void PngPixelData::FinishChunk() {
    while (mInChunk && mChunkLeft > 0) {
        const uint8_t* bytes = nullptr;
        const size_t got = mReader.Peek(bytes, mChunkLeft < kMostInputBytes ? mChunkLeft : kMostInputBytes);
        if (got == 0) {
            mChunksEnded = true;
            return;
        }
        mChunkCrc = crc32(mChunkCrc, bytes, static_cast<uInt>(got));
        mReader.Skip(got);
        mChunkLeft -= got;
    }
    if (!mInChunk) return;
    mInChunk = false;
    uint8_t check[4];
    if (!mReader.Read(check, sizeof(check)))
        mChunksEnded = true;
    else if (BigEndian32(check) != mChunkCrc)
        mBadCheck = true;
}

void PngPixelData::ProbePastTheRows() {
    // The step that made the rows' last bytes went on through what follows them as far as it
    // could without making more: a break met there (a wrong check value of the stream among
    // them) libpng refuses.
    if (mStreamBroken) {
        mOutcome = Outcome::kDamaged;
        return;
    }
    const uint64_t most =
        mRowBytes > UINT64_MAX - kMostSurplusBytes ? UINT64_MAX : mRowBytes + kMostSurplusBytes;
    for (bool first = true;; first = false) {
        if (mInflated > most) {
            // The decoder reads nothing after the last chunk made; the reader is left past
            // the chunk it was in all the same.
            if (mInChunk) mReader.Skip(mChunkLeft + 4);
            mInChunk = false;
            mOutcome = Outcome::kSurplus;
            return;
        }
        if (mStreamEnded || mStreamBroken) break;
        const uint64_t before = mInflated;
        // The pixel data chunks ending, or one's check value wrong: libpng refuses.
        // Thrown away: the chunk's room holds it until the last chunk is made.
        if (Inflate(mChunk.get(), kPieceBytes) < 0) break;
        // libpng inflates on while its steps make bytes: a first step that makes none it
        // takes for the end.
        if (first && mInflated == before && !mStreamEnded && !mStreamBroken) break;
    }
    // libpng lets a stream that breaks past the rows be, and reads the chunk it stopped in
    // to its check value.
    if (!mChunksEnded && !mBadCheck) FinishChunk();
    mOutcome = mChunksEnded || mBadCheck ? Outcome::kDamaged : Outcome::kWhole;
}

bool PngPixelData::MakeChunk() {
    if (mOutcome != Outcome::kPending) return false;
    // The rows, a piece at a time, inflated straight into the chunk where its stored block's
    // bytes go, and never past them here: zlib's running check value is then the one of the
    // bytes handed on.
    uint8_t* rows = mChunk.get() + StoredBytesAt();
    size_t size = 0;
    while (mGiven + size < mRowBytes && size < kPieceBytes) {
        const uint64_t rowsLeft = mRowBytes - mGiven - size;
        const size_t room = rowsLeft < kPieceBytes - size ? static_cast<size_t>(rowsLeft) : kPieceBytes - size;
        const long made = Inflate(rows + size, room);
        if (made < 0) break;
        size += static_cast<size_t>(made);
    }
    if (size > 0) {
        mGiven += size;
        mAdler = mStream.adler;
        MakeStoredChunk(size, false);
        return true;
    }
    if (mGiven < mRowBytes) {
        mOutcome = Outcome::kDamaged;
    } else {
        ProbePastTheRows();
    }
    // Damaged: no more chunks, and no end of the stream, which libpng refuses once it asks for
    // more of it. The reader is left after the chunk it was in, at the next one.
    if (mOutcome == Outcome::kDamaged) {
        if (mInChunk) mReader.Skip(mChunkLeft + 4);
        mInChunk = false;
        return false;
    }
    MakeStoredChunk(0, true);
    return true;
}

size_t PngPixelData::StoredBytesAt() const { return 8 + (mHeaderMade ? 0 : 2) + 5; }

void PngPixelData::MakeStoredChunk(size_t size, bool last) {
    uint8_t* chunk = mChunk.get();
    size_t at = 8;
    if (!mHeaderMade) {
        // Deflate with a 32 KiB window, no dictionary; the two bytes a multiple of 31.
        chunk[at++] = 0x78;
        chunk[at++] = 0x01;
        mHeaderMade = true;
    }
    if (size > 0) {
        // A stored block that is not the last: its length and the length's complement, then
        // its bytes, in place already.
        chunk[at++] = 0x00;
        chunk[at++] = uint8_t(size);
        chunk[at++] = uint8_t(size >> 8);
        chunk[at++] = uint8_t(~size);
        chunk[at++] = uint8_t(~size >> 8);
        at += size;
    }
    if (last) {
        // The last stored block, empty, and the check value of all that was handed on.
        const uint8_t end[5] = {0x01, 0x00, 0x00, 0xFF, 0xFF};
        std::memcpy(chunk + at, end, sizeof(end));
        at += sizeof(end);
        PutBigEndian32(chunk + at, static_cast<uint32_t>(mAdler));
        at += 4;
    }
    PutBigEndian32(chunk, static_cast<uint32_t>(at - 8));
    std::memcpy(chunk + 4, kIdat, 4);
    PutBigEndian32(chunk + at, static_cast<uint32_t>(crc32(0, chunk + 4, static_cast<uInt>(at - 4))));
    mChunkSize = at + 4;
}

uint64_t PngPixelBytesInflated() { return gInflatedBytes; }
