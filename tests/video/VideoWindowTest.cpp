#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include <vector>

#include "DrawingTest.h"
#include "OggWriter.h"
#include "TheoraWriter.h"
#include "core/Log.h"
#include "graphics/Texture.h"
#include "video/VideoWindow.h"

using namespace testsupport;

namespace {

struct LoopRecorder : TVideoWindowDataListener {
    void OnLoopDone(int32_t count) override { counts.push_back(count); }
    std::vector<int32_t> counts;
};

class VideoWindowTest : public DrawingTest {
protected:
    void TearDown() override { DestroyLog(); }

    // Writes the clip under assets/ and opens it in the player.
    float OpenClip(const std::string& bytes, const std::string& name = "clip.ogv") {
        EXPECT_TRUE(WriteFile(Asset(name), bytes));
        return player.Open(name);
    }
    // The texel the conversion wrote, read back unblended from the canvas.
    Rgba Texel(TTexture* texture, int x, int y) {
        canvas.Clear(kClear);
        DrawParams p;
        p.Init(PointF{0.0f, 0.0f}, 1.0f, 1.0f, 0);
        p.blend = kBlendNone;
        texture->Draw(p);
        return canvas.At(x, y);
    }
    // Plays as the video object does: one decode per frame interval, the clip time
    // restarting at each rewind. Returns the number of decodes per pass that left the
    // player ready.
    std::vector<int> PlayPasses(float interval, int maxDecodes = 1000) {
        std::vector<int> perPass(1, 0);
        float clipTime = 0.0f;
        for (int i = 0; i < maxDecodes && player.mReady; ++i) {
            clipTime += interval;
            if (!player.DecodeTo(clipTime)) break;
            if (player.mLooped) {
                player.mLooped = false;
                clipTime = 0.0f;
                perPass.push_back(0);
            }
            if (player.mReady) ++perPass.back();
        }
        return perPass;
    }

    TVideoWindow player;
};

TheoraClipParams ClipParams(int frames, int fps = 24) {
    TheoraClipParams s;
    s.frames = frames;
    s.fpsNum = fps;
    return s;
}

// Each frame a different grey, so that a decoded frame tells which one it is.
YCbCr GreyOfFrame(int frame, int, int) { return YCbCr{static_cast<uint8_t>(40 + frame * 8), 128, 128}; }

}  // namespace

TEST(VideoConversion, FixedPointTableHoldsTheSystemsConstants) {
    struct Case {
        int y, cb, cr;
        uint32_t argb;
    };
    const Case cases[] = {
        {128, 128, 128, 0xFF838383u},  // (113 * 9535) >> 13 = 131
        {15, 128, 128, 0xFF000000u},   // the luma offset is 15
        {0, 128, 128, 0xFF000000u},    // negative sums clamp to 0
        {255, 128, 128, 0xFFFFFFFFu},  // 279 clamps to 255
        {81, 90, 240, 0xFFFF0000u},    // red: R clamps from above, G and B from below
        {145, 54, 34, 0xFF01FF01u},    // green
        {41, 240, 110, 0xFF0101FFu},   // blue
        {200, 100, 160, 0xFFFFC89Eu},  // a warm light colour, no channel clamped but R
        {60, 170, 100, 0xFF073A89u},   // a dark blue, no channel clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.y << "," << c.cb << "," << c.cr);
        EXPECT_EQ(VideoYCbCrToArgb(c.y, c.cb, c.cr), c.argb);
    }
    EXPECT_EQ(VideoAlphaFromYCr(235, 128), 255);
    EXPECT_EQ(VideoAlphaFromYCr(16, 128), 1);
    EXPECT_EQ(VideoAlphaFromYCr(0, 128), 0);
}

TEST_F(VideoWindowTest, FlatFramesConvertExactlyIntoTheTexture) {
    struct Case {
        YCbCr colour;
        Rgba expected;
    };
    const Case cases[] = {
        {{128, 128, 128}, {131, 131, 131, 255}},
        {{16, 128, 128}, {1, 1, 1, 255}},
        {{240, 128, 128}, {255, 255, 255, 255}},
        {{200, 100, 160}, {255, 200, 158, 255}},
        {{60, 170, 100}, {7, 58, 137, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.expected));
        TVideoWindow clip;
        ASSERT_TRUE(WriteFile(Asset("flat.ogv"), MakeFlatTheora(ClipParams(2), c.colour)));
        EXPECT_FLOAT_EQ(clip.Open("flat.ogv"), 24.0f);
        EXPECT_EQ(clip.GetFrameWidth(), 32);
        EXPECT_EQ(clip.GetFrameHeight(), 32);
        RefPtr<TTexture> texture = CreateTexture(32, 32, kTextureStreaming);
        ASSERT_TRUE(texture.IsValid());
        ASSERT_TRUE(clip.DecodeTo(0.0f));
        clip.CopyFrame(texture.Get(), true);
        EXPECT_TRUE(clip.mFrameReady);
        for (int p : {0, 17, 31}) EXPECT_EQ(Texel(texture.Get(), p, 31 - p), c.expected) << p;
        EXPECT_EQ(clip.GetAlphaAt(5, 5), 255);
        EXPECT_EQ(clip.GetAlphaAt(31, 31), 255);
        EXPECT_EQ(clip.GetAlphaAt(32, 0), 0);
        EXPECT_EQ(clip.GetAlphaAt(0, -1), 0);
    }
}

TEST_F(VideoWindowTest, AlphaClipTakesItsTransparencyFromTheRightHalf) {
    // Left 16 columns of the picture opaque (white luma), the rest nearly clear (black luma).
    std::string bytes = MakeAlphaTheora(
        ClipParams(2), [](int, int, int) { return YCbCr{128, 128, 128}; },
        [](int, int x, int) { return static_cast<uint8_t>(x < 16 ? 235 : 16); });
    player.mAlphaClip = true;
    ASSERT_GT(OpenClip(bytes), 0.0f);
    EXPECT_EQ(player.GetFrameWidth(), 32);
    RefPtr<TTexture> texture = CreateTexture(32, 32, kTextureStreaming);
    ASSERT_TRUE(player.DecodeTo(0.0f));
    player.CopyFrameWithAlpha(texture.Get(), true);
    EXPECT_EQ(Texel(texture.Get(), 3, 3), (Rgba{131, 131, 131, 255}));
    EXPECT_EQ(Texel(texture.Get(), 28, 20), (Rgba{131, 131, 131, 1}));
    EXPECT_EQ(player.GetAlphaAt(3, 3), 255);
    EXPECT_EQ(player.GetAlphaAt(28, 20), 1);
    EXPECT_FALSE(player.mMaskHit);
    // A plain conversion of the same frame forgets the alpha clip.
    player.CopyFrame(texture.Get(), true);
    EXPECT_FALSE(player.mAlphaClip);
    EXPECT_EQ(player.GetAlphaAt(28, 20), 255);
    EXPECT_EQ(player.GetFrameWidth(), 64);
}

TEST_F(VideoWindowTest, MaskShowsTheClipOnlyWhereTheMaskIsClear) {
    std::string bytes = MakeAlphaTheora(
        ClipParams(1), [](int, int, int) { return YCbCr{128, 128, 128}; }, [](int, int, int) { return uint8_t{235}; });
    // An 80 x 40 mask: clear in its first 20 columns, solid beyond.
    ASSERT_TRUE(WriteImage(Asset("mask.png"), 80, 40,
                           [](int x, int) { return x < 20 ? Rgba{0, 0, 0, 0} : Rgba{0, 0, 0, 255}; }));
    RefPtr<TTexture> mask = LoadTexture("mask");
    ASSERT_TRUE(mask.IsValid());
    ASSERT_GT(OpenClip(bytes), 0.0f);
    RefPtr<TTexture> texture = CreateTexture(32, 32, kTextureStreaming);
    ASSERT_TRUE(player.DecodeTo(0.0f));
    player.mMask = mask;
    struct Case {
        int offsetX, offsetY;
        int column, row;
        int alpha;
    };
    const Case cases[] = {
        {0, 0, 5, 5, 255},     // over the clear half
        {0, 0, 25, 5, 0},      // over the solid half
        {10, 0, 5, 5, 255},    // mask column 15: clear
        {10, 0, 12, 5, 0},     // mask column 22: solid
        {-6, 0, 3, 3, 0},      // left of the mask
        {0, 20, 5, 25, 0},     // below the mask (row 45)
        {0, 8, 5, 31, 255},    // last mask row (39)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offsetX << "," << c.offsetY << " at " << c.column << "," << c.row);
        player.mMaskOffsetX = c.offsetX;
        player.mMaskOffsetY = c.offsetY;
        player.CopyFrameWithAlpha(texture.Get(), true);
        EXPECT_EQ(player.GetAlphaAt(c.column, c.row), c.alpha);
        EXPECT_TRUE(player.mMaskHit);
    }
    for (int offsetX : {30, 100}) {  // the whole clip over the solid part, or beside the mask
        player.mMaskOffsetX = offsetX;
        player.CopyFrameWithAlpha(texture.Get(), true);
        EXPECT_FALSE(player.mMaskHit) << offsetX;
        EXPECT_EQ(player.GetAlphaAt(5, 5), 0) << offsetX;
    }
}

TEST_F(VideoWindowTest, OpenFailuresReturnARateOfZero) {
    ASSERT_TRUE(WriteFile(Asset("tone.ogg"), MakeOggTone(0.2f)));
    ASSERT_TRUE(WriteFile(Asset("junk.ogv"), std::string(10000, 'x')));
    ASSERT_TRUE(WriteFile(Asset("empty.ogv"), std::string()));
    std::string clip = MakeFlatTheora(ClipParams(4), YCbCr{});
    ASSERT_TRUE(WriteFile(Asset("cut.ogv"), clip.substr(0, 60)));
    for (const char* name : {"missing.ogv", "tone.ogg", "junk.ogv", "empty.ogv", "cut.ogv"}) {
        SCOPED_TRACE(name);
        TVideoWindow p;
        // Exactly 0, never the NaN of 0 / 0: owners test the rate against 0.
        EXPECT_EQ(p.Open(name), 0.0f);
        EXPECT_FALSE(p.mReady);
        EXPECT_FALSE(p.DecodeTo(0.0f));
        RefPtr<TTexture> texture = CreateTexture(8, 8, kTextureStreaming);
        p.CopyFrame(texture.Get(), true);  // nothing to convert: no crash, no frame
        EXPECT_FALSE(p.mFrameReady);
    }
}

TEST_F(VideoWindowTest, ClipAboveTheSizeBoundIsRefusedWithALogLine) {
    UseGameIdentity();
    // A sparse file: no disk space, but its size is past the bound.
    ASSERT_TRUE(WriteFile(Asset("huge.ogv"), MakeFlatTheora(ClipParams(2), YCbCr{})));
    ASSERT_EQ(truncate(Asset("huge.ogv").c_str(), kMaxVideoClipBytes + 1), 0);
    EXPECT_EQ(player.Open("huge.ogv"), 0.0f);
    EXPECT_FALSE(player.DecodeTo(0.0f));
    DestroyLog();
    EXPECT_NE(ReadFile(UserFolder() + "/log.txt").find("Video huge.ogv is too large to play"), std::string::npos);
    // Within the bound the clip is read, and its headers are found despite the zero tail.
    ASSERT_EQ(truncate(Asset("huge.ogv").c_str(), 1 << 20), 0);
    TVideoWindow fits;
    EXPECT_FLOAT_EQ(fits.Open("huge.ogv"), 24.0f);
}

TEST_F(VideoWindowTest, HeaderAskingForHugeFramesIsRefused) {
    UseGameIdentity();
    std::string clip = MakeFlatTheora(ClipParams(2), YCbCr{});
    // The identification header sits alone on the first page: claim 8192 x 8192 pixels
    // (512 macroblocks each way) and seal the page again.
    const size_t headerLength = 27 + static_cast<unsigned char>(clip[26]);
    unsigned char* page = reinterpret_cast<unsigned char*>(&clip[0]);
    unsigned char* ident = page + headerLength;
    ASSERT_EQ(std::string(reinterpret_cast<char*>(ident) + 1, 6), "theora");
    const unsigned char sizes[] = {0x02, 0x00, 0x02, 0x00, 0x00, 0x20, 0x00, 0x00, 0x20, 0x00};
    std::copy(std::begin(sizes), std::end(sizes), ident + 10);
    ogg_page sealed;
    sealed.header = page;
    sealed.header_len = static_cast<long>(headerLength);
    sealed.body = ident;
    sealed.body_len = static_cast<long>(ident[-1]);
    ogg_page_checksum_set(&sealed);
    EXPECT_EQ(OpenClip(clip, "huge-frames.ogv"), 0.0f);
    EXPECT_FALSE(player.DecodeTo(0.0f));
    DestroyLog();
    EXPECT_NE(ReadFile(UserFolder() + "/log.txt").find("Video huge-frames.ogv has a frame of 8192x8192"),
              std::string::npos);
}

TEST_F(VideoWindowTest, DecodeToStopsAtTheFrameCoveringTheTime) {
    ASSERT_FLOAT_EQ(OpenClip(EncodeTheora(ClipParams(24), GreyOfFrame)), 24.0f);
    EXPECT_FLOAT_EQ(player.mFrameDuration, 1.0f / 24.0f);
    ASSERT_TRUE(player.DecodeTo(0.0f));
    EXPECT_EQ(player.mDecodedCount, 1);
    EXPECT_FLOAT_EQ(player.mFrameTime, 1.0f / 24.0f);
    // 0.5 s lies in the twelfth frame, which ends at 12 / 24.
    ASSERT_TRUE(player.DecodeTo(0.5f));
    EXPECT_EQ(player.mDecodedCount, 12);
    EXPECT_FLOAT_EQ(player.mFrameTime, 0.5f);
    ASSERT_TRUE(player.DecodeTo(0.51f));
    EXPECT_EQ(player.mDecodedCount, 13);
    // A time before the current frame still decodes the next one.
    ASSERT_TRUE(player.DecodeTo(0.1f));
    EXPECT_EQ(player.mDecodedCount, 14);
    EXPECT_FLOAT_EQ(player.mFrameTime, 14.0f / 24.0f);
    RefPtr<TTexture> texture = CreateTexture(32, 32, kTextureStreaming);
    player.CopyFrame(texture.Get(), false);
    const uint8_t grey = static_cast<uint8_t>((((40 + 13 * 8) - 15) * 9535) >> 13);
    EXPECT_TRUE(Texel(texture.Get(), 10, 10).Near(Rgba{grey, grey, grey, 255}, 2));
    // Past the end: the packets run out and a single pass ends the player.
    EXPECT_TRUE(player.DecodeTo(5.0f));
    EXPECT_FALSE(player.mReady);
    EXPECT_EQ(player.mDecodedCount, 24);
    EXPECT_FALSE(player.DecodeTo(5.0f));
}

TEST_F(VideoWindowTest, PostProcessingFollowsLagAndLead) {
    ASSERT_GT(OpenClip(EncodeTheora(ClipParams(24), GreyOfFrame)), 0.0f);
    EXPECT_EQ(player.mPpLevelMax, 7);
    EXPECT_EQ(player.mPpLevel, 7);
    // Exactly one frame ahead of the time asked for: the level stays.
    ASSERT_TRUE(player.DecodeTo(0.0f));
    EXPECT_EQ(player.mPpChange, 0);
    // Behind: every late frame lowers the level before the next packet, and landing
    // less than a frame ahead asks for one step lower still.
    ASSERT_TRUE(player.DecodeTo(5.0f / 24.0f));
    EXPECT_EQ(player.mLateCount, 3);
    EXPECT_EQ(player.mPpLevel, 4);
    EXPECT_EQ(player.mPpChange, -1);
    ASSERT_TRUE(player.DecodeTo(5.5f / 24.0f));
    EXPECT_EQ(player.mPpLevel, 3);
    EXPECT_EQ(player.mPpChange, -1);
    // Far ahead: the level climbs back one step per packet.
    ASSERT_TRUE(player.DecodeTo(0.0f));
    EXPECT_EQ(player.mPpLevel, 2);
    EXPECT_EQ(player.mPpChange, 1);
    ASSERT_TRUE(player.DecodeTo(0.0f));
    EXPECT_EQ(player.mPpLevel, 3);
    EXPECT_EQ(player.mLateCount, 3);
}

TEST_F(VideoWindowTest, TwoPassesReportEachPassAndShowTheSecond) {
    LoopRecorder recorder;
    player.mListener = &recorder;
    player.mLoops = 2;
    ASSERT_GT(OpenClip(EncodeTheora(ClipParams(12), GreyOfFrame)), 0.0f);
    // A step a little under a frame, so that rounding never skips one.
    std::vector<int> passes = PlayPasses(0.999f / 24.0f);
    EXPECT_EQ(recorder.counts, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(player.mLoopCount, 2);
    EXPECT_FALSE(player.mReady);
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0], 12);
    // The second pass shows its frames one decode at a time instead of swallowing them.
    EXPECT_EQ(passes[1], 12);
}

TEST_F(VideoWindowTest, EndlessLoopKeepsPlaying) {
    LoopRecorder recorder;
    player.mListener = &recorder;
    player.mLoops = -1;
    ASSERT_GT(OpenClip(EncodeTheora(ClipParams(6), GreyOfFrame)), 0.0f);
    std::vector<int> passes = PlayPasses(1.0f / 24.0f, 60);
    EXPECT_TRUE(player.mReady);
    EXPECT_GE(passes.size(), 8u);
    EXPECT_EQ(recorder.counts.size() + 1, passes.size());
}

TEST_F(VideoWindowTest, HeadersOnlyClipEndsEvenWhenLoopingForEver) {
    UseGameIdentity();
    DestroyLog();
    TheoraClipParams clip = ClipParams(0);
    clip.headersOnly = true;
    LoopRecorder recorder;
    player.mListener = &recorder;
    player.mLoops = -1;
    ASSERT_FLOAT_EQ(OpenClip(MakeFlatTheora(clip, YCbCr{})), 24.0f);
    EXPECT_TRUE(player.mReady);
    // Should the player rewind for ever again, the decode never returns: try it first in a
    // child process that an alarm ends, so that the test fails instead of hanging.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EXIT(
        {
            alarm(30);
            player.DecodeTo(0.0f);
            std::_Exit(player.mReady ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    player.DecodeTo(0.0f);
    EXPECT_FALSE(player.mReady);
    EXPECT_EQ(recorder.counts, (std::vector<int32_t>{1}));
    EXPECT_FALSE(player.DecodeTo(1.0f));
    // The level designer learns why the clip shows nothing, once.
    DestroyLog();
    const std::string log = ReadFile(UserFolder() + "/log.txt");
    const std::string line = "Video clip.ogv has no playable frame\n";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << log;
}

TEST_F(VideoWindowTest, TrailingUnchangedFramesKeepTheClipRunning) {
    // Four pictures, then four unchanged frames written as empty packets: 1 s at 8 fps.
    TheoraClipParams clip = ClipParams(4, 8);
    clip.trailingDuplicates = 4;
    ASSERT_FLOAT_EQ(OpenClip(EncodeTheora(clip, GreyOfFrame)), 8.0f);
    ASSERT_TRUE(player.DecodeTo(0.9f));
    EXPECT_TRUE(player.mReady);
    EXPECT_FLOAT_EQ(player.mFrameTime, 1.0f);
    // The picture is still the last coded one.
    RefPtr<TTexture> texture = CreateTexture(32, 32, kTextureStreaming);
    player.CopyFrame(texture.Get(), false);
    const uint8_t grey = static_cast<uint8_t>((((40 + 3 * 8) - 15) * 9535) >> 13);
    EXPECT_TRUE(Texel(texture.Get(), 10, 10).Near(Rgba{grey, grey, grey, 255}, 2));
    EXPECT_TRUE(player.DecodeTo(1.1f));
    EXPECT_FALSE(player.mReady);
    DestroyLog();
    EXPECT_EQ(ReadFile(UserFolder() + "/log.txt").find("no playable frame"), std::string::npos);
}
