/*
 * Plays a Theora clip held wholly in memory and writes its pictures into a texture as ARGB. Open
 * loads the file and reads the headers, which creates the decoder; DecodeTo then advances to a
 * given time, and CopyFrame or CopyFrameWithAlpha converts the current picture. Data runs from
 * mData through the Ogg sync layer (pages) and stream (packets) to the decoder (planes). Failures
 * while opening and the end of the last pass clear mReady, after which DecodeTo refuses to work.
 * The decoder and its setup are made only once the library is loaded, so a set mDecoder implies a
 * set mTheora.
 */
#include "video/VideoWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Log.h"
#include "graphics/Texture.h"
#include "video/TheoraLibrary.h"

namespace {

// Largest piece of the clip handed to the sync layer at a time.
constexpr size_t kChunkBytes = 4096;

int32_t Clamp255(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// The luma term shared by every channel. The offset is 15 rather than the usual 16.
inline int32_t LumaTerm(int y) { return (y - 15) * 9535; }

// Row y of a decoded picture: its luma, the chroma rows it shares with its neighbour (the
// chroma planes are half height), and the texture row it is written to.
struct FrameRow {
    const unsigned char* luma;
    const unsigned char* cb;
    const unsigned char* cr;
    uint32_t* out;
};

// Strides are in bytes, while pitch counts 32-bit pixels because it is added to a uint32_t
// pointer. Rows 6 and 7 both read chroma row 3.
FrameRow RowOf(const th_ycbcr_buffer planes, uint32_t* pixels, int32_t pitch, int32_t y) {
    return {planes[0].data + static_cast<ptrdiff_t>(y) * planes[0].stride,
            planes[1].data + static_cast<ptrdiff_t>(y / 2) * planes[1].stride,
            planes[2].data + static_cast<ptrdiff_t>(y / 2) * planes[2].stride,
            pixels + static_cast<ptrdiff_t>(y) * pitch};
}

}  // namespace

// Fixed point with 13 fraction bits: 9535 / 8192 is about 1.164 and 13074 / 8192 about 1.596. With
// cb and cr at 128, y 235 gives 220 * 9535 >> 13 = 256 in each channel, clamped to 255, and y 15
// gives 0. Clamping must come before packing, or a value outside 0 to 255 would spill into the
// neighbouring channels.
uint32_t VideoYCbCrToArgb(int y, int cb, int cr) {
    const int32_t c = LumaTerm(y);
    const int32_t r = Clamp255(((cr - 128) * 13074 + c) >> 13);
    const int32_t g = Clamp255((c - (cb - 128) * 3203 - (cr - 128) * 6660) >> 13);
    const int32_t b = Clamp255(((cb - 128) * 16531 + c) >> 13);
    return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

// The same sum as the red channel of VideoYCbCrToArgb: with cr at 128, y 15 is fully transparent
// and y 235 fully opaque.
int32_t VideoAlphaFromYCr(int y, int cr) { return Clamp255((LumaTerm(y) + (cr - 128) * 13074) >> 13); }

TVideoWindow::TVideoWindow() : mTheora(Theora()) {
    ogg_sync_init(&mSync);
    // The zeroed stream lets Close call ogg_stream_clear even when no clip was opened or no Theora
    // stream was found.
    std::memset(&mStream, 0, sizeof(mStream));
    std::memset(&mPage, 0, sizeof(mPage));
    std::memset(&mPacket, 0, sizeof(mPacket));
    std::memset(&mInfo, 0, sizeof(mInfo));
    std::memset(&mComment, 0, sizeof(mComment));
    if (mTheora) {
        mTheora->info_init(&mInfo);
        mTheora->comment_init(&mComment);
    }
    Reset();
}

TVideoWindow::~TVideoWindow() {
    Close();
    mAlphaTable.clear();
    mMask.Reset();
    mFile.Close();
}

// Returns the playback state to its start and frees a decoder or setup still held. It does not
// touch the Ogg state or the info and comment structures; those are cleared by Close and must be
// initialised again by the caller.
void TVideoWindow::Reset() {
    mReady = true;
    mReadPos = 0;
    mOutOfPages = false;
    mHeaderCount = 0;
    if (mDecoder) mTheora->decode_free(mDecoder);
    mDecoder = nullptr;
    if (mSetup) mTheora->setup_free(mSetup);
    mSetup = nullptr;
    mFrameDuration = 0.0f;
    mFrameTime = 0.0f;
    mPpChange = 0;
    mDecodedCount = 0;
    mLateCount = 0;
    mPassFrames = 0;
    mHasPicture = false;
    mNoPictureTold = false;
}

void TVideoWindow::Close() {
    if (mTheora) {
        mTheora->info_clear(&mInfo);
        mTheora->comment_clear(&mComment);
    }
    if (mDecoder) mTheora->decode_free(mDecoder);
    mDecoder = nullptr;
    if (mSetup) mTheora->setup_free(mSetup);
    mSetup = nullptr;
    ogg_stream_clear(&mStream);
    mStreamFound = false;
    ogg_sync_clear(&mSync);
    mData.clear();
    mData.shrink_to_fit();
    mReadPos = 0;
}

float TVideoWindow::Open(const std::string& fileName) {
    // A player opens one clip; a second Open starts again from an empty state.
    if (mStreamFound || mDecoder || !mData.empty()) {
        // Close clears the sync, info and comment structures, so they are initialised again before
        // anything reads into them. It also frees the decoder and nulls the pointer, so the Reset
        // below does not free it twice.
        Close();
        ogg_sync_init(&mSync);
        if (mTheora) {
            mTheora->info_init(&mInfo);
            mTheora->comment_init(&mComment);
        }
        Reset();
    }
    if (!mTheora) {
        GetLog()->Write("Video %s cannot be played without the Theora decoder", fileName.c_str());
        mReady = false;
        return 0.0f;
    }
    // The name comes from a room file: it goes through the engine's path rule.
    if (!mFile.Open(fileName, false)) {
        GetLog()->Write("Video file not found %s", fileName.c_str());
        mReady = false;
        return 0.0f;
    }
    mFileName = fileName;
    FILE* handle = mFile.GetHandle();
    // The size stays -1 when seeking to the end fails, and the range check below then refuses the
    // clip.
    int64_t size = -1;
    if (std::fseek(handle, 0, SEEK_END) == 0) size = ftello(handle);
    std::fseek(handle, 0, SEEK_SET);
    if (size < 0 || size > kMaxVideoClipBytes) {
        GetLog()->Write("Video %s is too large to play (%lld bytes, at most %lld)", fileName.c_str(),
                        static_cast<long long>(size), static_cast<long long>(kMaxVideoClipBytes));
        mFile.Close();
        mReady = false;
        return 0.0f;
    }
    mData.assign(static_cast<size_t>(size), 0);
    // An empty file skips the read and counts as read; ReadHeaders then finds no page and the clip
    // is refused there.
    bool readOk = size == 0 || mFile.Read(mData.data(), static_cast<int32_t>(size)) == 1;
    mFile.Close();
    if (!readOk) {
        GetLog()->Write("Video %s could not be read", fileName.c_str());
        mData.clear();
        mReady = false;
        return 0.0f;
    }
    mReadPos = 0;
    mOutOfPages = false;
    if (!ReadHeaders() || mInfo.fps_numerator == 0 || mInfo.fps_denominator == 0) {
        GetLog()->Write("Video %s holds no playable Theora stream", fileName.c_str());
        mReady = false;
        return 0.0f;
    }
    // The result is frames per second, 0 on failure: 30000 / 1001 gives about 29.97. The zero
    // checks above guard this division and the one in FrameEndTime.
    return static_cast<float>(static_cast<double>(mInfo.fps_numerator) / mInfo.fps_denominator);
}

// Leaves the next whole page in mPage. Pages already buffered are taken before more bytes are fed,
// since one piece may hold several pages and one page may span several pieces. A clip of 10000
// bytes goes in as 4096, 4096 and 1808. mOutOfPages is set only when the data is used up and no
// whole page remains buffered.
bool TVideoWindow::ReadChunk() {
    while (ogg_sync_pageout(&mSync, &mPage) != 1) {
        if (mReadPos >= mData.size()) {
            mOutOfPages = true;
            return false;
        }
        const size_t count = std::min(kChunkBytes, mData.size() - mReadPos);
        char* buffer = ogg_sync_buffer(&mSync, static_cast<long>(count));
        if (!buffer) return false;
        std::memcpy(buffer, mData.data() + mReadPos, count);
        ogg_sync_wrote(&mSync, static_cast<long>(count));
        mReadPos += count;
    }
    return true;
}

bool TVideoWindow::ReadHeaders() {
    // Beginning-of-stream pages: find the first logical stream whose first packet is a
    // Theora identification header.
    for (;;) {
        if (!ReadChunk()) {
            mReady = false;
            return false;
        }
        // The first page that does not begin a stream ends the search. It is already in mPage and
        // may hold the next header, so it is handed to the stream after the loop instead of being
        // lost.
        if (!ogg_page_bos(&mPage)) break;
        ogg_stream_state probe;
        ogg_stream_init(&probe, ogg_page_serialno(&mPage));
        ogg_stream_pagein(&probe, &mPage);
        ogg_packet packet;
        // Once a stream is found, the test stops at mStreamFound, so later streams cannot
        // overwrite mInfo or mSetup; their probes are just cleared.
        if (!mStreamFound && ogg_stream_packetout(&probe, &packet) == 1 &&
            mTheora->decode_headerin(&mInfo, &mComment, &mSetup, &packet) >= 0) {
            mStream = probe;  // the stream takes over the probe's buffers
            mStreamFound = true;
            mHeaderCount = 1;
        } else {
            ogg_stream_clear(&probe);
        }
    }
    if (!mStreamFound) {
        mReady = false;
        return false;
    }
    ogg_stream_pagein(&mStream, &mPage);

    // The identification header is already counted, so this loop reads the comment and setup
    // headers. A page is fetched only when the stream has no packet ready, and pages of other
    // streams, such as sound, are skipped by serial number.
    while (mHeaderCount < 3) {
        const int got = ogg_stream_packetout(&mStream, &mPacket);
        if (got < 0) {
            mReady = false;
            return false;
        }
        if (got > 0) {
            // 0 is a video packet where a header was expected; a negative result is a
            // damaged header, which would leave the decoder without its setup.
            if (mTheora->decode_headerin(&mInfo, &mComment, &mSetup, &mPacket) <= 0) {
                mReady = false;
                return false;
            }
            ++mHeaderCount;
            continue;
        }
        if (!ReadChunk()) {
            mReady = false;
            return false;
        }
        if (ogg_page_serialno(&mPage) == mStream.serialno) ogg_stream_pagein(&mStream, &mPage);
    }

    // The header alone decides how much the decoder allocates: a damaged one must not ask
    // for gigabytes.
    if (mInfo.frame_width > kMaxVideoFrameSide || mInfo.frame_height > kMaxVideoFrameSide) {
        GetLog()->Write("Video %s has a frame of %ux%u, larger than %ux%u", mFileName.c_str(),
                        static_cast<unsigned>(mInfo.frame_width), static_cast<unsigned>(mInfo.frame_height),
                        static_cast<unsigned>(kMaxVideoFrameSide), static_cast<unsigned>(kMaxVideoFrameSide));
        mTheora->setup_free(mSetup);
        mSetup = nullptr;
        mReady = false;
        return false;
    }
    mDecoder = mTheora->decode_alloc(&mInfo, mSetup);
    // The setup is needed only to create the decoder, so it is freed at once, whether or not the
    // allocation succeeded.
    mTheora->setup_free(mSetup);
    mSetup = nullptr;
    if (!mDecoder || mInfo.fps_numerator == 0) {
        mReady = false;
        return false;
    }
    mFrameDuration = static_cast<float>(static_cast<double>(mInfo.fps_denominator) / mInfo.fps_numerator);
    // Stays 0 if the query fails, which leaves post-processing off. Otherwise playback starts at
    // the highest level and DecodeTo lowers it when decoding falls behind.
    int maxLevel = 0;
    mTheora->decode_ctl(mDecoder, TH_DECCTL_GET_PPLEVEL_MAX, &maxLevel, sizeof(maxLevel));
    mPpLevelMax = maxLevel;
    mPpLevel = maxLevel;
    mTheora->decode_ctl(mDecoder, TH_DECCTL_SET_PPLEVEL, &mPpLevel, sizeof(mPpLevel));
    return mReady;
}

// Puts the next video packet in mPacket. A gap in the stream and the end of the data both return
// false and clear mReady; NextPacketLooped tells them apart by mOutOfPages and sets mReady again
// when it recovers.
bool TVideoWindow::NextPacket() {
    while (mStreamFound) {
        const int got = ogg_stream_packetout(&mStream, &mPacket);
        if (got == 1) return true;
        if (got < 0) break;
        if (!ReadChunk()) break;
        if (ogg_page_serialno(&mPage) == mStream.serialno) ogg_stream_pagein(&mStream, &mPage);
    }
    mReady = false;
    return false;
}

void TVideoWindow::Rewind() {
    mReadPos = 0;
    mOutOfPages = false;
    mFrameTime = 0.0f;
    mTargetTime = 0.0f;
    mLooped = true;
    mPassFrames = 0;
}

// Like NextPacket, but a failure counts as the end of a pass, and the listener hears of it before
// the decision to go on. With mLoops at 2, the first end rewinds and the second stops; -1 repeats
// without limit.
bool TVideoWindow::NextPacketLooped() {
    if (NextPacket()) return true;
    ++mLoopCount;
    if (mListener) mListener->OnLoopDone(mLoopCount);
    // A clip that came to its end without a picture shows nothing however often it loops.
    if (!mHasPicture && !mNoPictureTold) {
        mNoPictureTold = true;
        GetLog()->Write("Video %s has no playable frame", mFileName.c_str());
    }
    // A pass that showed nothing would show nothing again: end instead of rewinding for ever.
    if ((mLoops != -1 && mLoopCount >= mLoops) || mPassFrames == 0) {
        mReady = false;
        return false;
    }
    Rewind();
    // The old stream's page numbering makes the first pages after a rewind report a gap;
    // keep reading until a packet comes, but only while pages last.
    while (!mOutOfPages) {
        if (NextPacket()) {
            mReady = true;
            return true;
        }
    }
    mReady = false;
    return false;
}

// A change asked for by one decode takes effect before the next packet and is then used up, so the
// level moves at most one step per packet.
void TVideoWindow::ApplyPendingLevel() {
    if (mPpChange == 0) return;
    mPpLevel += mPpChange;
    if (mPpLevel >= 0 && mPpLevel <= mPpLevelMax)
        mTheora->decode_ctl(mDecoder, TH_DECCTL_SET_PPLEVEL, &mPpLevel, sizeof(mPpLevel));
    mPpChange = 0;
}

// The time at which the frame stops being current, hence the + 1: at 25 frames per second, frame 0
// ends at 0.04 s and frame 2 at 0.12 s. A negative position gives -1.
float TVideoWindow::FrameEndTime(ogg_int64_t granulePos) const {
    if (granulePos < 0) return -1.0f;
    const double frame = static_cast<double>(mTheora->granule_frame(mDecoder, granulePos)) + 1.0;
    return static_cast<float>(frame * mInfo.fps_denominator / mInfo.fps_numerator);
}

// Decodes packets until the current frame ends at or after t. At 25 frames per second with t =
// 0.1, the frames ending at 0.04 and 0.08 are late and the one ending at 0.12 is kept. Frames
// cannot be skipped, as later ones build on them. A clip that ends during the loop still returns
// true; the next call returns false because mReady is cleared.
bool TVideoWindow::DecodeTo(float t) {
    if (!mReady || !mDecoder) return false;
    mTargetTime = t;
    while (NextPacketLooped()) {
        ApplyPendingLevel();
        // Ogg gives a position only to the last packet completed on a page; the others carry -1
        // and the decoder counts on by itself. Passing the known ones on keeps frame times right
        // after a rewind, when the count would otherwise continue from the previous pass.
        if (mPacket.granulepos >= 0)
            mTheora->decode_ctl(mDecoder, TH_DECCTL_SET_GRANPOS, &mPacket.granulepos, sizeof(mPacket.granulepos));
        ogg_int64_t granulePos = -1;
        const int result = mTheora->decode_packetin(mDecoder, &mPacket, &granulePos);
        // An unchanged frame comes as an empty packet: no new picture, but its time counts.
        if (result != 0 && result != TH_DUPFRAME) continue;
        if (result == 0) mHasPicture = true;
        mFrameTime = FrameEndTime(granulePos);
        ++mDecodedCount;
        ++mPassFrames;
        // The target, not t: a rewind for another pass restarts it at 0.
        if (mTargetTime <= mFrameTime) break;
        ++mLateCount;
        mPpChange = mPpLevel > 0 ? -1 : 0;
    }
    // A lead of more than one frame leaves time for a higher post-processing level; a smaller one
    // asks for a lower level. In the example above, the lead of 0.02 is below the frame's 0.04, so
    // the level goes down by one unless it is already 0.
    const float ahead = mFrameTime - mTargetTime;
    if (ahead > mFrameDuration)
        mPpChange = mPpLevel < mPpLevelMax ? 1 : 0;
    else if (ahead < mFrameDuration)
        mPpChange = mPpLevel > 0 ? -1 : 0;
    return true;
}

// On success the texture is locked and the caller must unlock it. The planes point into the
// decoder's own memory, so they have to be copied before the next packet is decoded.
bool TVideoWindow::BeginCopy(TTexture* texture, th_ycbcr_buffer planes, uint32_t*& pixels, int32_t& pitch) {
    // Before its first picture the decoder has no planes to give: a clip cut short after
    // its headers must not be read from them.
    if (!texture || !mDecoder || !mHasPicture) return false;
    if (mTheora->decode_ycbcr_out(mDecoder, planes) != 0 || !planes[0].data) return false;
    return texture->Lock(pixels, pitch);
}

// The table is rebuilt, filled with 0, only when its size changes; otherwise the values of the
// last frame stay until overwritten. The rows > 0 test keeps an empty table from being indexed.
void TVideoWindow::KeepTableSize(int32_t rows, int32_t columns) {
    if (static_cast<int32_t>(mAlphaTable.size()) != rows ||
        (rows > 0 && static_cast<int32_t>(mAlphaTable[0].size()) != columns))
        mAlphaTable.assign(static_cast<size_t>(rows), std::vector<int32_t>(static_cast<size_t>(columns), 0));
}

// Every pixel is opaque here, so the kept alpha table is simply filled with 255. mFrameReady is
// set only after the texture has been written and unlocked; an early return leaves it as it was.
void TVideoWindow::CopyFrame(TTexture* texture, bool keepTable) {
    mAlphaClip = false;
    mMaskHit = false;
    th_ycbcr_buffer planes;
    uint32_t* pixels = nullptr;
    int32_t pitch = 0;
    if (!BeginCopy(texture, planes, pixels, pitch)) return;
    const int32_t w = static_cast<int32_t>(mInfo.pic_width), h = static_cast<int32_t>(mInfo.pic_height);
    if (keepTable) KeepTableSize(h, w);
    // Only what both the picture and the texture hold is written.
    const int32_t rows = std::min(h, texture->GetHeight()), columns = std::min(w, texture->GetWidth());
    for (int32_t y = 0; y < rows; ++y) {
        const FrameRow row = RowOf(planes, pixels, pitch, y);
        for (int32_t x = 0; x < columns; ++x)
            row.out[x] = VideoYCbCrToArgb(row.luma[x], row.cb[x / 2], row.cr[x / 2]);
        if (keepTable) std::fill(mAlphaTable[static_cast<size_t>(y)].begin(), mAlphaTable[static_cast<size_t>(y)].end(), 255);
    }
    texture->Unlock();
    mFrameReady = true;
}

// The picture holds two halves side by side: colour on the left, alpha as brightness on the right.
// The visible width is therefore half the picture's, and the alpha table has that width too.
void TVideoWindow::CopyFrameWithAlpha(TTexture* texture, bool keepTable) {
    mAlphaClip = true;
    mMaskHit = false;
    th_ycbcr_buffer planes;
    uint32_t* pixels = nullptr;
    int32_t pitch = 0;
    if (!BeginCopy(texture, planes, pixels, pitch)) return;
    const int32_t w = static_cast<int32_t>(mInfo.pic_width) / 2, h = static_cast<int32_t>(mInfo.pic_height);
    if (keepTable) KeepTableSize(h, w);
    TTexture* mask = mMask.Get();
    const int32_t maskW = mask ? mask->GetWidth() : 0, maskH = mask ? mask->GetHeight() : 0;
    const int32_t rows = std::min(h, texture->GetHeight()), columns = std::min(w, texture->GetWidth());
    for (int32_t y = 0; y < rows; ++y) {
        const FrameRow row = RowOf(planes, pixels, pitch, y);
        for (int32_t x = 0; x < columns; ++x) {
            const uint32_t colour = VideoYCbCrToArgb(row.luma[x], row.cb[x / 2], row.cr[x / 2]) & 0x00FFFFFFu;
            // In a picture 640 wide, w is 320: pixel 10 takes its colour from luma column 10 and
            // chroma column 5, and its alpha from luma column 330 and cr column 165.
            int32_t alpha = VideoAlphaFromYCr(row.luma[x + w], row.cr[x / 2 + w / 2]);
            if (mask) {
                // The offsets turn clip coordinates into mask coordinates. Pixels outside the mask
                // become transparent, so a mask smaller than the clip also crops it. Inside, an
                // alpha of 200 under a mask alpha of 51 becomes 200 * 204 / 255 = 160.
                const int32_t u = x + mMaskOffsetX, v = y + mMaskOffsetY;
                if (u < 0 || v < 0 || u > maskW - 1 || v > maskH - 1) {
                    alpha = 0;
                } else {
                    // The clip shows where the mask is transparent.
                    alpha = alpha * (255 - mask->GetAlphaAt(u, v)) / 255;
                    if (alpha != 0) mMaskHit = true;
                }
            }
            row.out[x] = static_cast<uint32_t>(alpha) << 24 | colour;
            if (keepTable) mAlphaTable[static_cast<size_t>(y)][static_cast<size_t>(x)] = alpha;
        }
    }
    texture->Unlock();
    mFrameReady = true;
}

// Reads the table of the last copy made with keepTable. Positions outside it, including all
// positions before such a copy, count as transparent.
int32_t TVideoWindow::GetAlphaAt(int32_t column, int32_t row) const {
    if (row < 0 || column < 0 || static_cast<size_t>(row) >= mAlphaTable.size()) return 0;
    const std::vector<int32_t>& line = mAlphaTable[static_cast<size_t>(row)];
    if (static_cast<size_t>(column) >= line.size()) return 0;
    return line[static_cast<size_t>(column)];
}

// The answer depends on which copy method was called last: a picture 640 wide gives 640 after
// CopyFrame and 320 after CopyFrameWithAlpha.
int32_t TVideoWindow::GetFrameWidth() const {
    const int32_t w = static_cast<int32_t>(mInfo.pic_width);
    return mAlphaClip ? w / 2 : w;
}

int32_t TVideoWindow::GetFrameHeight() const { return static_cast<int32_t>(mInfo.pic_height); }
