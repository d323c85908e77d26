#include <gtest/gtest.h>

#include <vector>

#include "app/FramePacer.h"

namespace {

// A pacer on a hand-stepped clock: a sleep moves the clock on by exactly its length plus
// the overshoot a real sleep may have.
struct SteppedPacer {
    explicit SteppedPacer(uint64_t overshoot = 0)
        : pacer([this] { return now; },
                [this, overshoot](uint64_t us) {
                    sleeps.push_back(us);
                    now += us + overshoot;
                }) {
        pacer.SetPeriod(16000);
    }
    // A frame whose drawing and present took that long, then its end.
    void Frame(uint64_t work) {
        now += work;
        pacer.EndFrame();
    }
    uint64_t now = 1000000;
    std::vector<uint64_t> sleeps;
    TFramePacer pacer;
};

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
