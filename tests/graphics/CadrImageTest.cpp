#include <gtest/gtest.h>

#include <SDL.h>
#include <tinyxml.h>

#include <cstdint>
#include <vector>

#include "DrawingTest.h"
#include "ImageFixtures.h"
#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "core/BufferBin.h"
#include "graphics/CadrImage.h"
#include "graphics/ClippingImage.h"

using testsupport::Rgba;

namespace {

const Rgba kClear{0, 0, 0, 0};
// The cells of the 2 x 2 test sheet, frame by frame.
const Rgba kCells[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};

class CadrImageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(canvas.Ok()); }

    // A 64 x 64 sheet of four 32 x 32 cells, left to right, top to bottom.
    void WriteSheet(const std::string& name) {
        ASSERT_TRUE(testsupport::WriteImage(dir.Path() + "/assets/" + name + ".png", 64, 64,
                                            [](int x, int y) { return kCells[(y / 32) * 2 + x / 32]; }));
    }
    // Three frames of 32 x 32 with the given delay, on a sheet 64 wide given by the owner.
    static void MakeStrip(TCadrImage& strip, float delay = 0.1f) {
        strip.mSheetWidth = 64;
        strip.SetFrames(delay, 3, 32, 32);
    }
    static std::vector<int> Steps(TCadrImage& strip, int updates, float dt) {
        std::vector<int> frames;
        for (int i = 0; i < updates; ++i) {
            strip.Update(dt);
            frames.push_back(strip.GetFrame());
        }
        return frames;
    }

    testsupport::ScopedWorkDir dir;
    testsupport::SoftwareCanvas canvas;
};

}  // namespace

TEST_F(CadrImageTest, FrameCellsFollowTheGridOfTheTextureOrTheSheetWidth) {
    TCadrImage strip;
    strip.mSheetWidth = 256;  // 4 columns of 64
    strip.SetFrames(0.1f, 10, 64, 64);
    ASSERT_EQ(strip.GetFrameRects().size(), 10u);
    const RectI five = strip.GetFrameRects()[5];
    const RectI nine = strip.GetFrameRects()[9];
    EXPECT_EQ(std::vector<int>({five.x, five.y, five.w, five.h}), std::vector<int>({64, 64, 64, 64}));
    EXPECT_EQ(std::vector<int>({nine.x, nine.y, nine.w, nine.h}), std::vector<int>({64, 128, 64, 64}));

    // A loaded texture's width wins over the sheet width: 64 wide holds one column.
    WriteSheet("sheet");
    strip.mImage.Load("sheet");
    const RectI three = strip.GetFrameRect(3);
    EXPECT_EQ(std::vector<int>({three.x, three.y}), std::vector<int>({0, 192}));

    // Without a frame size every cell is the whole (unset) frame at the origin.
    TCadrImage unsized;
    const RectI none = unsized.GetFrameRect(7);
    EXPECT_EQ(std::vector<int>({none.x, none.y, none.w, none.h}), std::vector<int>({0, 0, 0, 0}));
}

TEST_F(CadrImageTest, ShowsTheCellOfTheCurrentFrame) {
    WriteSheet("sheet");
    TCadrImage strip;
    strip.mImage.Load("sheet");
    strip.SetFrames(0.1f, 4, 32, 32);
    strip.mImage.SetPosition(100, 100, false);
    strip.Play(-1);
    for (int frame = 0; frame < 4; ++frame) {
        canvas.Clear(kClear);
        strip.Draw(1.0f);
        EXPECT_EQ(canvas.At(116, 116), kCells[frame]) << "frame " << frame;
        EXPECT_EQ(canvas.At(132, 116), kClear);  // one cell wide only
        strip.Update(0.1f);
    }
}

TEST_F(CadrImageTest, LoopsThenStopsOnFirstOrLastFrame) {
    struct Case {
        bool stayOnLast;
        int stopFrame;
    };
    for (Case c : {Case{false, 0}, Case{true, 2}}) {
        TCadrImage strip;
        MakeStrip(strip);
        strip.mStayOnLast = c.stayOnLast ? 1 : 0;
        strip.Play(2);
        EXPECT_EQ(strip.GetFrame(), 0);
        std::vector<int> expected = {1, 2, 0, 1, 2, c.stopFrame};
        if (c.stayOnLast) expected = {1, 2, 2, 2, 2, 2};  // later passes show only the last frame
        EXPECT_EQ(Steps(strip, 6, 0.1f), expected) << "stay on last " << c.stayOnLast;
        EXPECT_FALSE(strip.IsPlaying());
        EXPECT_EQ(strip.GetFrame(), c.stopFrame);
        EXPECT_TRUE(strip.Update(0.1f));
        EXPECT_EQ(strip.GetFrame(), c.stopFrame);
    }
}

TEST_F(CadrImageTest, DelayCountsSecondsAndOneFrameAdvancesPerUpdate) {
    TCadrImage strip;
    MakeStrip(strip, 0.1f);
    strip.Play(-1);
    EXPECT_EQ(Steps(strip, 3, 0.04f), std::vector<int>({0, 0, 1}));
    // A long frame time still moves a single frame.
    EXPECT_EQ(Steps(strip, 1, 5.0f), std::vector<int>({2}));
}

TEST_F(CadrImageTest, EndlessStripNeverStopsAndStopOrPauseKeepTheFrame) {
    TCadrImage strip;
    MakeStrip(strip);
    strip.Play(-1);
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(strip.Update(0.1f));
    EXPECT_TRUE(strip.IsPlaying());
    EXPECT_EQ(strip.GetFrame(), 100 % 3);
    strip.Stop();
    EXPECT_TRUE(strip.Update(0.1f));
    EXPECT_EQ(strip.GetFrame(), 1);

    // Paused by the owner: the next Play continues with the same frame and loop counter.
    TCadrImage paused;
    MakeStrip(paused);
    paused.Play(3);
    Steps(paused, 4, 0.1f);  // 1, 2, 0 (first pass done), 1
    ASSERT_EQ(paused.GetLoopCounter(), 1);
    paused.Stop();
    paused.mPaused = 1;
    paused.Play(9);
    EXPECT_TRUE(paused.IsPlaying());
    EXPECT_EQ(paused.GetFrame(), 1);
    EXPECT_EQ(paused.GetLoopCounter(), 1);
    EXPECT_EQ(paused.mLoops, 3);

    TCadrImage empty;  // no frame cells: nothing to play
    empty.Play(1);
    EXPECT_FALSE(empty.IsPlaying());
}

TEST_F(CadrImageTest, SavedStateRoundTripsInThousandths) {
    TCadrImage strip;
    MakeStrip(strip);
    strip.Play(4);
    Steps(strip, 4, 0.1f);  // frame 1 of the second pass
    strip.Update(0.0456f);
    TBufferBin buffer;
    strip.SaveState(buffer);
    // playing, elapsed in thousandths, frame, loop counter, loops.
    const std::vector<uint8_t> expected = {1, 45, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0};
    EXPECT_EQ(buffer.Bytes(), expected);

    TCadrImage restored;
    MakeStrip(restored);
    restored.LoadState(buffer);
    EXPECT_TRUE(restored.IsPlaying());
    EXPECT_EQ(restored.GetFrame(), 1);
    EXPECT_EQ(restored.GetLoopCounter(), 1);
    EXPECT_EQ(restored.mLoops, 4);
    EXPECT_FLOAT_EQ(restored.GetElapsed(), 0.045f);
    EXPECT_EQ(restored.mImage.mDrawParams.srcX, 32.0f);  // frame 1's cell is on show
    EXPECT_TRUE(restored.mImage.mDrawParams.flags & kDrawSourceRect);
    // Both continue alike.
    EXPECT_EQ(Steps(restored, 5, 0.1f), Steps(strip, 5, 0.1f));
}

TEST_F(CadrImageTest, DamagedSavedStateIsClampedIntoTheStrip) {
    TBufferBin buffer;
    buffer.WriteBool(true);
    buffer.WriteInt(-5000);  // elapsed -5 s
    buffer.WriteInt(99);     // frame far past the three cells
    buffer.WriteInt(-7);     // loop counter
    buffer.WriteInt(2);
    TCadrImage strip;
    MakeStrip(strip);
    strip.LoadState(buffer);
    EXPECT_EQ(strip.GetFrame(), 2);
    EXPECT_EQ(strip.GetElapsed(), 0.0f);
    EXPECT_EQ(strip.GetLoopCounter(), 0);
    EXPECT_EQ(strip.mImage.mDrawParams.srcY, 32.0f);  // frame 2 is the first cell of row 2
    strip.Update(0.1f);                              // wraps into the next pass normally
    EXPECT_EQ(strip.GetFrame(), 0);

    // A cut-off record changes nothing.
    TCadrImage kept;
    MakeStrip(kept);
    kept.Play(3);
    kept.Update(0.1f);
    TBufferBin shortBuffer;
    shortBuffer.WriteBool(false);
    shortBuffer.WriteInt(0);
    kept.LoadState(shortBuffer);
    EXPECT_TRUE(kept.IsPlaying());
    EXPECT_EQ(kept.GetFrame(), 1);
    EXPECT_EQ(kept.mLoops, 3);
}

// Saved counters at the ends of the integer range: the strip still ends or loops as the
// count says, and counting on never overflows (the sanitizer build stops on that).
TEST_F(CadrImageTest, SavedLoopCountsAtTheIntegerEndsStillEndOrLoop) {
    const struct {
        int32_t loopCounter, loops;
        bool playsOn;  // after one more pass
    } cases[] = {
        {INT32_MAX, INT32_MAX, false}, {INT32_MAX, 2, false}, {INT32_MAX - 1, INT32_MAX, false},
        {0, INT32_MAX, true},          {INT32_MAX, -1, true}, {INT32_MAX, INT32_MIN, false},
    };
    for (const auto& c : cases) {
        TBufferBin buffer;
        buffer.WriteBool(true);
        buffer.WriteInt(0);
        buffer.WriteInt(2);  // the last frame: the next step wraps
        buffer.WriteInt(c.loopCounter);
        buffer.WriteInt(c.loops);
        TCadrImage strip;
        MakeStrip(strip);
        strip.LoadState(buffer);
        strip.Update(0.1f);
        EXPECT_EQ(strip.IsPlaying(), c.playsOn) << c.loopCounter << " of " << c.loops;
    }

    // A timed strip's loops left below -1 play on for ever instead of running down.
    TiXmlElement element("anim");
    element.SetAttribute("ctime", "0.1,0.1,0.1");
    for (int32_t loopsLeft : {INT32_MIN, -2}) {
        TBufferBin buffer;
        TCadrImage().SaveState(buffer);
        buffer.WriteInt(2);
        buffer.WriteInt(loopsLeft);
        buffer.WriteBool(true);
        buffer.WriteInt(2);
        TTimeCadrImage strip;
        MakeStrip(strip);
        strip.ReadTimes(&element);
        strip.LoadState(buffer);
        for (int i = 0; i < 10; ++i) strip.Update(0.1f);
        EXPECT_TRUE(strip.IsPlaying()) << loopsLeft;
        EXPECT_EQ(strip.mLoopsLeft, -1) << loopsLeft;
    }
}

TEST_F(CadrImageTest, SheetNarrowerThanAFrameDrawsNothing) {
    ASSERT_TRUE(testsupport::WriteSolidImage(dir.Path() + "/assets/narrow.png", 20, 64, kCells[0]));
    TCadrImage strip;
    strip.mImage.Load("narrow");
    strip.SetFrames(0.1f, 4, 32, 32);  // no whole column fits
    strip.mImage.SetPosition(10, 10, false);
    strip.Play(-1);
    for (int i = 0; i < 6; ++i) {
        strip.Update(0.1f);
        strip.Draw(1.0f);
    }
    EXPECT_EQ(canvas.Capture().CountDifferent(kClear), 0);

    TCadrImage unloaded;  // neither texture nor sheet width
    unloaded.SetFrames(0.1f, 3, 32, 32);
    EXPECT_EQ(unloaded.GetFrameRects().size(), 3u);
    EXPECT_EQ(unloaded.GetFrameRects()[2].w, 0);
}

TEST_F(CadrImageTest, CellsBeyondTheIntegerRangeAreEmpty) {
    // One column of very tall frames: the third cell starts past the 32-bit range.
    TCadrImage strip;
    strip.mSheetWidth = 64;
    strip.SetFrames(0.1f, 3, 64, 2000000000);
    const RectI second = strip.GetFrameRect(1);
    EXPECT_EQ(std::vector<int>({second.x, second.y, second.w, second.h}),
              std::vector<int>({0, 2000000000, 64, 2000000000}));
    EXPECT_EQ(strip.GetFrameRects()[2].w, 0);
    EXPECT_EQ(strip.GetFrameRects()[2].h, 0);
}

TEST_F(CadrImageTest, TimedStripReadsDurationsAndGivesZeroOneUpdate) {
    TiXmlElement element("anim");
    element.SetAttribute("ctime", "0.5,0,1");
    TTimeCadrImage strip;
    MakeStrip(strip);
    strip.ReadTimes(&element);
    ASSERT_EQ(strip.mDurations, std::vector<float>({0.5f, 0.0f, 1.0f}));

    strip.Play(2);
    ASSERT_TRUE(strip.IsPlaying());
    // Quarter-second updates: frame 0 for 0.5 s, frame 1 for one update, frame 2 for 1 s.
    std::vector<int> frames;
    bool finished = false;
    for (int i = 0; i < 20 && !finished; ++i) {
        finished = strip.Update(0.25f);
        frames.push_back(strip.GetFrameIndex());
    }
    EXPECT_EQ(frames, std::vector<int>({0, 1, 2, 2, 2, 2, 0, 0, 1, 2, 2, 2, 2, 2}));
    EXPECT_TRUE(finished);
    EXPECT_FALSE(strip.IsPlaying());
    EXPECT_EQ(strip.GetFrame(), 2);  // stops on the frame it showed

    // Text that is not a number is 0; no durations, no play.
    TiXmlElement odd("anim");
    odd.SetAttribute("ctime", "x,0.25");
    TTimeCadrImage other;
    MakeStrip(other);
    other.Play(1);
    EXPECT_FALSE(other.IsPlaying());
    other.ReadTimes(&odd);
    EXPECT_EQ(other.mDurations, std::vector<float>({0.0f, 0.25f}));
}

TEST_F(CadrImageTest, TimedStripStateRoundTripsAndRestartsTheFrameTime) {
    TiXmlElement element("anim");
    element.SetAttribute("ctime", "0.2,0.6,0.2");
    TTimeCadrImage strip;
    MakeStrip(strip);
    strip.ReadTimes(&element);
    strip.Play(-1);
    strip.Update(0.2f);  // frame 1, which lasts 0.6 s
    strip.Update(0.3f);
    TBufferBin buffer;
    strip.SaveState(buffer);
    EXPECT_EQ(buffer.Size(), 17u + 13u);

    TTimeCadrImage restored;
    MakeStrip(restored);
    restored.ReadTimes(&element);
    restored.LoadState(buffer);
    EXPECT_TRUE(restored.IsPlaying());
    EXPECT_EQ(restored.GetFrameIndex(), 1);
    EXPECT_EQ(restored.mCursor, 1);
    EXPECT_EQ(restored.mLoopsLeft, -1);
    // The frame starts its full 0.6 s again.
    restored.Update(0.5f);
    EXPECT_EQ(restored.GetFrameIndex(), 1);
    restored.Update(0.1f);
    EXPECT_EQ(restored.GetFrameIndex(), 2);

    // A cursor and frame index beyond the lists are clamped; without durations it stays stopped.
    TBufferBin damaged;
    TCadrImage().SaveState(damaged);
    damaged.WriteInt(50);
    damaged.WriteInt(-1);
    damaged.WriteBool(true);
    damaged.WriteInt(1000);
    TTimeCadrImage clamped;
    MakeStrip(clamped);
    clamped.ReadTimes(&element);
    clamped.LoadState(damaged);
    EXPECT_EQ(clamped.GetFrameIndex(), 2);
    EXPECT_EQ(clamped.mCursor, 2);
    EXPECT_FALSE(clamped.Update(0.1f));
    damaged = TBufferBin();
    TCadrImage().SaveState(damaged);
    damaged.WriteInt(0);
    damaged.WriteInt(-1);
    damaged.WriteBool(true);
    damaged.WriteInt(0);
    TTimeCadrImage timeless;
    MakeStrip(timeless);
    timeless.LoadState(damaged);
    EXPECT_FALSE(timeless.IsPlaying());
    EXPECT_TRUE(timeless.Update(0.1f));
}

TEST_F(CadrImageTest, ClippingImageDrawsInsideItsRectangleAndClearsTheClip) {
    ASSERT_TRUE(testsupport::WriteSolidImage(dir.Path() + "/assets/box.png", 100, 100, kCells[0]));
    TClippingImage open;
    open.Load("box");
    open.SetPosition(50, 50, false);
    open.DrawClipped();
    int l, t, r, b;
    ASSERT_TRUE(canvas.Capture().Bounds(kClear, l, t, r, b));
    EXPECT_EQ(std::vector<int>({l, t, r, b}), std::vector<int>({50, 50, 149, 149}));
    EXPECT_FALSE(SDL_RenderIsClipEnabled(canvas.Renderer()));

    canvas.Clear(kClear);
    TClippingImage clipped(RectI{60, 70, 20, 10});
    clipped.ShareTexture(open);
    clipped.SetPosition(50, 50, false);
    clipped.DrawClipped();
    ASSERT_TRUE(canvas.Capture().Bounds(kClear, l, t, r, b));
    EXPECT_EQ(std::vector<int>({l, t, r, b}), std::vector<int>({60, 70, 79, 79}));
    EXPECT_FALSE(SDL_RenderIsClipEnabled(canvas.Renderer()));

    // In the 4:3 crop the clip moves with the picture.
    TClippingImage middle(RectI{360, 70, 20, 10});
    middle.ShareTexture(open);
    middle.SetPosition(350, 50, false);
    testsupport::ExpectTheCropShowsTheMiddleColumns(canvas, [&] { middle.DrawClipped(); });
}

// Saved counters at the int limits: the loop counter is clamped below the loop count (one
// of INT32_MAX overflowed at the next wrap), and a timed strip's loops left below -1 plays
// endlessly, as it would have, without counting down past the int range.
TEST_F(CadrImageTest, SavedLoopCountersAtTheIntLimitsPlayOnSafely) {
    struct Case {
        int32_t counter, loops;
        int32_t loadedCounter;
        bool playingAfterWrap;
    };
    const Case cases[] = {
        {INT32_MAX, 2, 1, false},      // the last pass: the wrap ends it
        {INT32_MAX, -1, 0, true},      // endless
        {INT32_MAX, INT32_MIN, 0, false},
        {1, 3, 1, true},               // a counter that fits is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.counter << " of " << c.loops);
        TBufferBin buffer;
        buffer.WriteBool(true);
        buffer.WriteInt(0);
        buffer.WriteInt(2);  // the last frame: the next step wraps
        buffer.WriteInt(c.counter);
        buffer.WriteInt(c.loops);
        TCadrImage strip;
        MakeStrip(strip);
        strip.LoadState(buffer);
        EXPECT_EQ(strip.GetLoopCounter(), c.loadedCounter);
        strip.Update(0.1f);
        EXPECT_EQ(strip.IsPlaying(), c.playingAfterWrap);
    }

    TiXmlElement element("anim");
    element.SetAttribute("ctime", "0,0,0");
    TBufferBin timed;
    TCadrImage().SaveState(timed);
    timed.WriteInt(2);
    timed.WriteInt(INT32_MIN);  // loops left
    timed.WriteBool(true);
    timed.WriteInt(2);  // the last duration: the next update wraps
    TTimeCadrImage strip;
    MakeStrip(strip);
    strip.ReadTimes(&element);
    strip.LoadState(timed);
    EXPECT_EQ(strip.mLoopsLeft, -1);
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(strip.Update(0.1f));
    EXPECT_TRUE(strip.IsPlaying());
}
