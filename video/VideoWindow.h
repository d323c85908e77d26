// video/: the Ogg Theora player. It may use graphics/, core/ and the bottom floor, and must
// not know scenes, windows or the game: the video scene object above it drives it.
//
// The Ogg Theora player: holds one clip in memory, decodes frames up to a requested clip
// time on the main thread and converts the current frame into a streaming texture. It
// knows nothing of scenes; its owner (the video scene object) paces it and listens to it.
#pragma once

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/File.h"
#include "core/RefPtr.h"

class TTexture;
struct TTheoraLibrary;

// Clips are read whole into memory; anything larger than this is refused.
constexpr int64_t kMaxVideoClipBytes = int64_t{256} << 20;
// The decoder allocates its frames from the header's sizes; larger coded frames are refused.
constexpr uint32_t kMaxVideoFrameSide = 4096;

// The player's own Y'CbCr -> ARGB conversion, 13-bit fixed point: an opaque texel.
uint32_t VideoYCbCrToArgb(int y, int cb, int cr);
// The transparency an alpha clip carries: the red value of its right half's pixel.
int32_t VideoAlphaFromYCr(int y, int cr);

class TVideoWindowDataListener {
public:
    virtual ~TVideoWindowDataListener() = default;
    // A pass through the clip has ended; count is the number of passes completed so far.
    virtual void OnLoopDone(int32_t count) {}
};

class TVideoWindow {
public:
    TVideoWindow();
    ~TVideoWindow();
    TVideoWindow(const TVideoWindow&) = delete;
    TVideoWindow& operator=(const TVideoWindow&) = delete;

    void Reset();
    // Reads the clip and its Theora headers; the stream's frames per second, or 0 when the
    // file is missing, too large or holds no playable Theora stream.
    float Open(const std::string& fileName);
    // Decodes up to the frame that covers clip time t. False when the player is not ready;
    // after a true result mReady tells whether the clip goes on.
    bool DecodeTo(float t);
    // Convert the current frame into a streaming texture of the frame size; keepTable keeps
    // the frame's alpha values for GetAlphaAt.
    void CopyFrame(TTexture* texture, bool keepTable);
    void CopyFrameWithAlpha(TTexture* texture, bool keepTable);
    // The kept alpha of a frame pixel; 0 outside the table.
    int32_t GetAlphaAt(int32_t column, int32_t row) const;
    void Close();

    // The picture width (halved for alpha clips) and height.
    int32_t GetFrameWidth() const;
    int32_t GetFrameHeight() const;

    // The owner reads and sets these directly.
    bool mReady = true;
    int32_t mLoops = 1;  // passes to play, -1 endless
    int32_t mLoopCount = 0;
    bool mLooped = false;  // the data was rewound for another pass; the owner clears it
    bool mAlphaClip = false;
    bool mMaskHit = false;
    int32_t mMaskOffsetX = 0;
    int32_t mMaskOffsetY = 0;
    RefPtr<TTexture> mMask;
    uint32_t mPlayTicks = 0;
    bool mFrameReady = false;
    TVideoWindowDataListener* mListener = nullptr;
    th_info mInfo;

    // Read-only state, public for the owner's statistics and for tests.
    float mFrameDuration = 0.0f;
    float mFrameTime = 0.0f;  // end time of the last decoded frame, -1 without a position
    float mTargetTime = 0.0f;
    int32_t mPpLevel = 0;
    int32_t mPpLevelMax = 0;
    int32_t mPpChange = 0;
    int32_t mDecodedCount = 0;
    int32_t mLateCount = 0;
    int32_t mHeaderCount = 0;

private:
    bool ReadChunk();
    bool ReadHeaders();
    bool NextPacket();
    bool NextPacketLooped();
    void Rewind();
    void ApplyPendingLevel();
    float FrameEndTime(ogg_int64_t granulePos) const;
    // The first call of a frame conversion; null when there is nothing to convert into.
    bool BeginCopy(TTexture* texture, th_ycbcr_buffer planes, uint32_t*& pixels, int32_t& pitch);
    void KeepTableSize(int32_t rows, int32_t columns);

    ogg_sync_state mSync;
    ogg_page mPage;
    ogg_packet mPacket;
    ogg_stream_state mStream;
    bool mStreamFound = false;
    th_comment mComment;
    th_dec_ctx* mDecoder = nullptr;
    th_setup_info* mSetup = nullptr;
    std::vector<unsigned char> mData;
    size_t mReadPos = 0;
    bool mOutOfPages = false;  // the data of this pass is used up and no page is left
    int32_t mPassFrames = 0;  // frames decoded since the last rewind
    bool mHasPicture = false;  // the decoder holds a decoded picture to convert
    bool mNoPictureTold = false;  // a pass without any picture was logged
    std::string mFileName;
    TFile mFile;
    const TTheoraLibrary* mTheora;  // null without the library: nothing plays
    std::vector<std::vector<int32_t>> mAlphaTable;
};
