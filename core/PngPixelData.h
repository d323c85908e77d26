// A PNG's pixel data, inflated once, here, on its way to the decoder. libpng inflates a
// picture's compressed pixel data to the end of its stream, also after its last row, up to
// a thousand bytes for each byte of the file (a 64 x 64 picture followed by 2 GiB of zeros
// in 2 MB held a start for seconds), and nothing outside it can see how far it has come.
// So the decoder's stream (core/PngStream) hands it, in place of the pixel data chunks,
// chunks holding the same inflated bytes stored uncompressed, made here as it reads them:
// the rows, no more. What the file holds after the rows is inflated only as far as it takes
// to know whether it ends within a little more; a picture whose pixel data goes on is
// decoded to its rows and then refused (Outcome::kSurplus). Where libpng refuses the
// original (the stream broken or ended before the rows are whole, a pixel data chunk's check
// value wrong) the made chunks stop without the stream's end, which libpng refuses alike.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>

class BlockReader;

class PngPixelData {
public:
    enum class Outcome {
        kPending,  // the rows are still being handed on
        kWhole,    // the rows were handed on, and the stream ended (or broke) within a
                   // little more
        kSurplus,  // the rows were handed on, and the stream goes on past a little more
        kDamaged,  // the made chunks stopped short of the stream's end: the decoder refuses
    };

    // How much more than its rows a PNG's pixel data may inflate to. An encoder ends the
    // stream with the last row; past that the decoder would inflate the rest for nothing.
    static constexpr uint64_t kMostSurplusBytes = 64 * 1024;

    // Reads from `reader`, whose position is the first pixel data chunk's length, for a
    // picture whose rows take `rowBytes` once inflated (core/PictureSize's rowBytes, above 0).
    // The reader is left at the first chunk after the ones read.
    PngPixelData(BlockReader& reader, uint64_t rowBytes);
    ~PngPixelData();
    PngPixelData(const PngPixelData&) = delete;
    PngPixelData& operator=(const PngPixelData&) = delete;

    // Makes the next chunk to hand the decoder (length, type, data and check value);
    // false when the last one was made, or when the pixel data is damaged.
    bool MakeChunk();
    const uint8_t* Chunk() const { return mChunk.get(); }
    size_t ChunkSize() const { return mChunkSize; }

    Outcome GetOutcome() const { return mOutcome; }
    // The bytes inflated here, rows and what follows them.
    uint64_t Inflated() const { return mInflated; }

private:
    // One inflate call on the pixel data at hand into out[0, room): the bytes it made, or
    // -1 when there are none to be had (the stream ended or broke, the chunks ended, a
    // check value was wrong: see the flags).
    long Inflate(uint8_t* out, size_t room);
    // Makes the current pixel data chunk's bytes readable, stepping to the next chunk
    // when one is read through; false when there are none.
    bool NextInput();
    // Reads the rest of the current pixel data chunk and its check value, as the decoder
    // finishes the chunk in which the stream ends.
    void FinishChunk();
    // After the rows: inflates on, thrown away, until the stream ends, breaks or goes past
    // kMostSurplusBytes, and settles the outcome.
    void ProbePastTheRows();
    // Where a stored block's bytes go in the chunk being made.
    size_t StoredBytesAt() const;
    // The chunk around the `size` bytes at StoredBytesAt(): the zlib header first, a stored
    // block (the last one, and the check value, when `last`).
    void MakeStoredChunk(size_t size, bool last);

    BlockReader& mReader;
    uint64_t mRowBytes;
    z_stream mStream{};
    bool mOpen = false;
    Outcome mOutcome = Outcome::kPending;
    bool mHeaderMade = false;
    uint64_t mGiven = 0;
    uint64_t mInflated = 0;
    // The check value of the bytes handed on: zlib's own running one, taken while the
    // stream is inflated no further than the rows.
    uLong mAdler = 1;
    // The pixel data chunk being read: its bytes still to be read, their check value so
    // far; whether one is open.
    bool mInChunk = false;
    uint64_t mChunkLeft = 0;
    // The bytes of libpng's current read of the chunk still to be inflated.
    uint64_t mReadPieceLeft = 0;
    uLong mChunkCrc = 0;
    // What ended the input.
    bool mStreamEnded = false;
    bool mStreamBroken = false;
    bool mChunksEnded = false;
    bool mBadCheck = false;
    std::unique_ptr<uint8_t[]> mChunk;
    size_t mChunkSize = 0;
};

// The bytes inflated from PNG pixel data in this run: what the decoder was handed and what
// was probed past its rows.
uint64_t PngPixelBytesInflated();
