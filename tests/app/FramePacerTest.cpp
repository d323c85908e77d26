#include <gtest/gtest.h>

#include <vector>

#include "app/FramePacer.h"

namespace {

// A pacer on a hand-stepped clock: a sleep moves the clock on by exactly its length plus
// the overshoot a real sleep may have; a wait for input ends at the input's time when one
// is due within it (input, when not 0), else after its whole length.
struct SteppedPacer {
    explicit SteppedPacer(uint64_t overshoot = 0)
        : pacer([this] { return now; },
                [this, overshoot](uint64_t us) {
                    sleeps.push_back(us);
                    now += us + overshoot;
                },
                [this](uint64_t us) {
                    waits.push_back(us);
                    if (input != 0 && input <= now + us) {
                        now = input;
                        input = 0;
                        return true;
                    }
                    now += us;
                    return false;
                }) {
        pacer.SetPeriod(16000);
    }
    // A frame that took that long and, when the pacer has it draw, presented (or not) with
    // that change, then its end; whether it drew.
    bool Frame(uint64_t work, bool presented, const TFrameRecorder::Change& change) {
        now += work;
        const bool draws = pacer.DrawsNextFrame();
        if (draws)
            pacer.EndFrame(presented, change);
        else
            pacer.EndUndrawnFrame();
        return draws;
    }
    // A frame whose drawing and present took that long, then its end.
    void Frame(uint64_t work) {
        now += work;
        pacer.EndFrame();
    }
    uint64_t now = 1000000;
    uint64_t input = 0;
    std::vector<uint64_t> sleeps;
    std::vector<uint64_t> waits;
    TFramePacer pacer;
};

TFrameRecorder::Change Moved(int pixels, int fade = 0) { return TFrameRecorder::Change{true, false, pixels, fade}; }

}  // namespace

TEST(FramePacer, FastFramesSleepTheRestOfTheirPeriod) {
    SteppedPacer p;
    p.Frame(3000);  // the first frame has nothing to wait for
    p.Frame(3000);
    p.Frame(10000);
    p.Frame(16000);  // a present that waited for the display itself: nothing left
    EXPECT_EQ(p.sleeps, (std::vector<uint64_t>{13000, 6000}));
    EXPECT_EQ(p.now, 1000000u + 3000 + 3 * 16000);
}

TEST(FramePacer, SleepOvershootDoesNotAddUp) {
    SteppedPacer p(700);  // every sleep ends 0.7 ms late
    p.Frame(1000);
    const uint64_t first = p.now;
    for (int i = 0; i < 10; ++i) p.Frame(1000);
    // Each frame ends on the grid plus one overshoot, never drifting further.
    EXPECT_EQ(p.now, first + 10 * 16000 + 700);
    EXPECT_EQ(p.sleeps.front(), 15000u);
    EXPECT_EQ(p.sleeps.back(), 14300u);
}

TEST(FramePacer, LateFramesKeepOrRestartTheGrid) {
    SteppedPacer p;
    p.Frame(1000);
    p.Frame(20000);  // 4 ms late: the grid stays, so the next frame gets the time back
    p.Frame(1000);
    EXPECT_EQ(p.sleeps, (std::vector<uint64_t>{11000}));
    p.sleeps.clear();
    p.Frame(50000);  // more than a whole period late: no burst of frames without a pause
    p.Frame(1000);
    EXPECT_EQ(p.sleeps, (std::vector<uint64_t>{15000}));
    p.sleeps.clear();
    p.pacer.Reset();  // drawing paused: the next frame does not wait for the old grid
    p.Frame(1000);
    EXPECT_TRUE(p.sleeps.empty());
}

// After a frame whose every change was a picture moving by at most a pixel (or fading by
// at most two steps of alpha) a frame, every other frame draws; anything quicker, or
// changed otherwise, has every frame drawn.
TEST(FramePacer, SlowChangesAreDrawnEveryOtherFrameQuickOnesEveryFrame) {
    struct Case {
        const char* what;
        TFrameRecorder::Change change;
        bool slow;
    } cases[] = {
        {"a pixel", Moved(1), true},
        {"a pixel and two steps of fade", Moved(1, 2), true},
        {"in place, two steps of fade", Moved(0, 2), true},
        {"two pixels: a popup flying in", Moved(2), false},
        {"three steps of fade", Moved(0, 3), false},
        {"turned or stretched", TFrameRecorder::Change{true, true, 0, 0}, false},
        {"drawn whole", TFrameRecorder::Change{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SteppedPacer p;
        ASSERT_TRUE(p.Frame(1000, true, TFrameRecorder::Change{}));
        ASSERT_TRUE(p.Frame(1000, true, c.change));
        EXPECT_EQ(p.pacer.DrawsNextFrame(), !c.slow);
        // Every frame still takes its period; the one after a frame left undrawn draws.
        const uint64_t before = p.now;
        EXPECT_EQ(p.Frame(1000, true, c.change), !c.slow);
        EXPECT_EQ(p.now, before + 16000);
        EXPECT_TRUE(p.pacer.DrawsNextFrame());
    }
}

// The change is told against the last frame shown: two pixels over two frames is slow.
TEST(FramePacer, MovesAreTakenPerFrameSinceTheLastFrameShown) {
    SteppedPacer p;
    ASSERT_TRUE(p.Frame(1000, true, TFrameRecorder::Change{}));
    ASSERT_TRUE(p.Frame(1000, true, Moved(1)));
    ASSERT_FALSE(p.Frame(1000, true, Moved(0)));
    ASSERT_TRUE(p.Frame(1000, true, Moved(2)));  // two frames after the last shown
    EXPECT_FALSE(p.pacer.DrawsNextFrame());
    ASSERT_FALSE(p.Frame(1000, true, Moved(0)));
    ASSERT_TRUE(p.Frame(1000, true, Moved(3)));
    EXPECT_TRUE(p.pacer.DrawsNextFrame());
    ASSERT_TRUE(p.Frame(1000, false, TFrameRecorder::Change{}));  // drawn, but the same as the last
    ASSERT_TRUE(p.Frame(1000, true, Moved(2)));                   // two frames after the last shown
    EXPECT_FALSE(p.pacer.DrawsNextFrame());
}

// After two frames in a row that changed nothing the loop waits for input, kIdleFrames
// periods at most, then draws again to see; input ends the wait at once, and the frame
// after it comes a period later.
TEST(FramePacer, TwoFramesWithoutAChangeWaitForInput) {
    SteppedPacer p;
    ASSERT_TRUE(p.Frame(1000, true, TFrameRecorder::Change{}));
    ASSERT_TRUE(p.Frame(1000, false, TFrameRecorder::Change{}));
    EXPECT_TRUE(p.waits.empty());
    const uint64_t grid = p.now;
    ASSERT_TRUE(p.Frame(1000, false, TFrameRecorder::Change{}));
    ASSERT_EQ(p.waits.size(), 1u);
    EXPECT_EQ(p.now, grid + TFramePacer::kIdleFrames * 16000);
    const uint64_t key = p.now + 20000;
    p.input = key;
    ASSERT_TRUE(p.Frame(1000, false, TFrameRecorder::Change{}));
    EXPECT_EQ(p.now, key);  // woken by the input
    p.pacer.DrawNow();
    ASSERT_TRUE(p.Frame(1000, true, TFrameRecorder::Change{true, true, 0, 0}));
    EXPECT_EQ(p.now, key + 16000);
    EXPECT_EQ(p.waits.size(), 2u);
}
