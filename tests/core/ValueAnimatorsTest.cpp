/*
 * Steps the time-driven animators by hand and checks their values, their end and their saved form.
 * IncValue moves one number, IncPoint a pair of coordinates, SwingValue goes from a through a
 * centre to b and back in quarters, and GameTimer counts seconds up or down. The usual order is to
 * set the options, call Start(), then call Update(dt) until it reports the end. What the returned
 * bool means after the end differs between the types, so callers cannot swap one for another
 * blindly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/BufferBin.h"
#include "core/ValueAnimators.h"

namespace {

// A buffer holding a copy of another's bytes, read from the start, with some bytes changed.
TBaseBuffer Damaged(const TBaseBuffer& source, size_t at, uint8_t value) {
    TBaseBuffer out;
    std::vector<uint8_t> bytes = source.Bytes();
    // The index is not checked here, so it must be below the size of the source.
    bytes[at] = value;
    for (uint8_t b : bytes) out.PutByte(b);
    return out;
}

struct CountingListener : IncValueListener {
    int calls = 0;
    void OnIncValue(IncValue&) override { ++calls; }
};

struct PointListener : IncPointListener {
    int calls = 0;
    void OnIncPoint(IncPoint&) override { ++calls; }
};

}  // namespace

TEST(IncValue, MovesLinearlyAndFinishesOnceWithOneListenerCall) {
    IncValue v;
    CountingListener listener;
    v.mListener = &listener;
    v.Start(0.0f, 10.0f, 1.0f);
    EXPECT_TRUE(v.IsRunning());
    const float expected[] = {2.5f, 5.0f, 7.5f, 10.0f};
    for (int i = 0; i < 4; ++i) {
        bool finished = v.Update(0.25f);
        EXPECT_FLOAT_EQ(v.GetValue(), expected[i]);
        EXPECT_EQ(finished, i == 3);
    }
    EXPECT_EQ(listener.calls, 1);
    EXPECT_FALSE(v.IsRunning());
    // A finished value goes on returning true at every update. Only the listener's call marks the
    // moment of arrival.
    EXPECT_TRUE(v.Update(0.25f));
    EXPECT_FLOAT_EQ(v.GetValue(), 10.0f);
    EXPECT_EQ(listener.calls, 1);
}

TEST(IncValue, StartTable) {
    struct Case {
        const char* what;
        float from, to, seconds;
        bool finishWhenEqual;
        bool finishedAfterStart;
        float afterFirstStep;  // the value after one 0.25 s step
        bool finishedAfterStep;
    };
    const Case cases[] = {
        {"zero duration finishes on the first update", 3, 7, 0, true, false, 7, true},
        {"equal ends finish at once", 5, 5, 1, true, true, 5, true},
        {"equal ends run when the flag is clear", 5, 5, 1, false, false, 5, false},
        {"negative duration is its absolute value", 0, 1, -0.5f, true, false, 0.5f, false},
        {"moving down", 1, 0, 0.5f, true, false, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IncValue v;
        v.mFinishWhenEqual = c.finishWhenEqual ? 1 : 0;
        v.Start(c.from, c.to, c.seconds);
        // With the flag set, equal ends are finished by Start() itself, before any update. A zero
        // duration still needs one update, which jumps straight to the target.
        EXPECT_EQ(v.IsFinished(), c.finishedAfterStart);
        EXPECT_EQ(v.Update(0.25f), c.finishedAfterStep);
        EXPECT_FLOAT_EQ(v.GetValue(), c.afterFirstStep);
    }
}

TEST(IncValue, DelayHoldsThenTheEndingStepMovesByTheWholeDt) {
    IncValue v;
    v.mDelay = 0.1f;
    v.Start(0.0f, 1.0f, 1.0f);
    EXPECT_FALSE(v.Update(0.25f));
    // The delay had 0.1 s left, yet the whole 0.25 s counts as movement, not the remaining 0.15 s.
    EXPECT_FLOAT_EQ(v.mElapsed, 0.25f);
    EXPECT_FLOAT_EQ(v.mDelay, 0.0f);

    IncValue w;
    w.mDelay = 0.5f;
    w.Start(0.0f, 1.0f, 1.0f);
    EXPECT_FALSE(w.Update(0.25f));
    EXPECT_FLOAT_EQ(w.GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(w.mElapsed, 0.0f);
}

TEST(IncValue, StartWithoutRestartKeepsStateBytesAndPauseFreezes) {
    IncValue v;  // fresh: finished
    // The last argument leaves the finished and running state as it was. A fresh object is
    // finished, so the new ends are set but nothing moves.
    v.Start(0.0f, 1.0f, 1.0f, false);
    EXPECT_TRUE(v.IsFinished());
    EXPECT_TRUE(v.Update(0.5f));
    EXPECT_FLOAT_EQ(v.GetValue(), 0.0f);

    v.Start(0, 4, 1.0f);  // integer ends
    v.mPaused = 1;
    // Time that passes during a pause is lost: the next half second moves the value from 0 to 2,
    // as if the pause had not happened.
    EXPECT_FALSE(v.Update(0.5f));
    EXPECT_FLOAT_EQ(v.GetValue(), 0.0f);
    v.mPaused = 0;
    v.Update(0.5f);
    EXPECT_FLOAT_EQ(v.GetValue(), 2.0f);

    // Set() puts both ends on the value and finishes, but the duration of the earlier start
    // remains.
    v.Set(3.0f);
    EXPECT_TRUE(v.IsFinished());
    EXPECT_FALSE(v.IsRunning());
    EXPECT_FLOAT_EQ(v.mFrom, 3.0f);
    EXPECT_FLOAT_EQ(v.mTo, 3.0f);
    EXPECT_FLOAT_EQ(v.mDuration, 1.0f);

    v.StartUnit(-2.0f);
    EXPECT_FLOAT_EQ(v.mDuration, 2.0f);
    v.Update(1.0f);
    EXPECT_FLOAT_EQ(v.GetValue(), 0.5f);
}

TEST(IncValue, BinaryFormInThousandths) {
    IncValue v;
    v.Start(0.0f, 2.0f, 1.5f);
    v.Update(0.5f);
    TBaseBuffer s;
    v.Save(s);
    // Five little-endian integers of four bytes, then four single bytes, make 24. The current
    // value 666 is 0x29A, stored as 9A 02 00 00.
    ASSERT_EQ(s.Bytes().size(), 5u * 4u + 4u);
    // current 0.666.. -> 666, from 0, to 2000, duration 1500, elapsed 500, then the four bytes.
    const std::vector<uint8_t> expected = {0x9A, 0x02, 0, 0, 0, 0, 0, 0, 0xD0, 0x07, 0, 0, 0xDC, 0x05, 0, 0,
                                           0xF4, 0x01, 0, 0, 0, 1, 0, 1};
    EXPECT_EQ(s.Bytes(), expected);

    IncValue back;
    back.Load(s);
    EXPECT_FLOAT_EQ(back.GetValue(), 0.666f);
    EXPECT_FLOAT_EQ(back.mTo, 2.0f);
    EXPECT_FLOAT_EQ(back.mDuration, 1.5f);
    EXPECT_FLOAT_EQ(back.mElapsed, 0.5f);
    EXPECT_TRUE(back.IsRunning());
    EXPECT_FALSE(back.IsFinished());
    // Loading lost the digits after 0.666, but the elapsed time was saved too: 0.5 + 1.0 s reaches
    // the duration and the value lands exactly on 2.
    back.Update(1.0f);
    EXPECT_FLOAT_EQ(back.GetValue(), 2.0f);

    IncValue tiny;
    tiny.Set(0.0004f);
    TBaseBuffer t;
    tiny.Save(t);
    EXPECT_EQ(t.Bytes()[0], 0);
    tiny.Set(-1.9999f);  // truncation toward zero: -1999
    TBaseBuffer n;
    tiny.Save(n);
    EXPECT_EQ(n.ReadInt(), -1999);
}

TEST(IncPoint, MovesToTheTargetAndReportsArrival) {
    IncPoint p;
    PointListener listener;
    p.mListener = &listener;
    EXPECT_FALSE(p.Update(0.1f));  // not running
    p.Start(0, 0, 100, -50, 1.0f);
    EXPECT_FALSE(p.Update(0.5f));
    EXPECT_FLOAT_EQ(p.mCurrentX, 50.0f);
    EXPECT_FLOAT_EQ(p.mCurrentY, -25.0f);
    // The total of 1.1 s passes the duration, and the point stops at the target without
    // overshooting. True comes only from this update; a later one returns false, unlike IncValue.
    EXPECT_TRUE(p.Update(0.6f));
    EXPECT_FLOAT_EQ(p.mCurrentX, 100.0f);
    EXPECT_FLOAT_EQ(p.mCurrentY, -50.0f);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_FALSE(p.IsRunning());
    EXPECT_FALSE(p.Update(0.1f));  // arrived points are no longer running
    EXPECT_EQ(listener.calls, 1);

    // A placed point is neither running nor done, although the progress inside it is finished.
    // Waiting for IsDone() after this call would not end.
    p.SetPosition(7, 8);
    EXPECT_FALSE(p.IsDone());
    EXPECT_FALSE(p.IsRunning());
    EXPECT_FLOAT_EQ(p.mToX, 7.0f);
    EXPECT_TRUE(p.mProgress.IsFinished());
}

TEST(IncPoint, BinaryFormRoundTrip) {
    IncPoint p;
    p.Start(10.5f, 20.25f, 30.0f, 40.0f, 2.0f);
    p.Update(0.5f);
    TBaseBuffer s;
    p.Save(s);
    EXPECT_EQ(s.Bytes().size(), 24u + 4 + 4 + 1 + 1 + 5 * 4);
    IncPoint back;
    back.Load(s);
    EXPECT_FLOAT_EQ(back.mCurrentX, p.mCurrentX);
    EXPECT_FLOAT_EQ(back.mFromY, 20.25f);
    EXPECT_FLOAT_EQ(back.mToX, 30.0f);
    EXPECT_FLOAT_EQ(back.mDuration, 2.0f);
    EXPECT_TRUE(back.IsRunning());
    back.Update(1.5f);
    EXPECT_TRUE(back.IsDone());
    EXPECT_FLOAT_EQ(back.mCurrentY, 40.0f);
}

TEST(SwingValue, OneCycleRunsFourQuartersAndEndsAtA) {
    SwingValue s;
    EXPECT_TRUE(s.IsFinished());
    EXPECT_EQ(s.mState, SwingValue::kIdle);
    // The last argument is the time of one quarter, not of the cycle, so the full swing takes 4 s,
    // or eight steps of 0.5 s.
    s.Start(0.0f, 5.0f, 10.0f, 1.0f);
    // The value at the end of each 0.5 s step: a -> centre -> b -> centre -> a.
    const float expected[] = {2.5f, 5.0f, 7.5f, 10.0f, 7.5f, 5.0f, 2.5f, 0.0f};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        bool finished = s.Update(0.5f);
        EXPECT_FLOAT_EQ(s.GetValue(), expected[i]);
        EXPECT_EQ(finished, i == 7);
    }
    EXPECT_EQ(s.mCyclesDone, 1);
}

TEST(SwingValue, TwoCyclesPauseBetweenQuartersButNotAfterTheLast) {
    SwingValue s;
    s.mCycles = 2;
    s.mPause = 0.5f;
    s.Start(1.0f, 2.0f, 3.0f, 1.0f);
    float t = 0.0f;
    int steps = 0;
    const float dt = 0.25f;
    // The step limit keeps a swing that never finishes from hanging the test.
    while (!s.Update(dt) && steps < 1000) {
        t += dt;
        ++steps;
    }
    // The update that finishes the swing ends the loop before its time is added, so it is added
    // here: 45 counted steps and this one make 11.5 s.
    t += dt;
    // Eight 1 s quarters and seven 0.5 s pauses.
    EXPECT_FLOAT_EQ(t, 8.0f + 7 * 0.5f);
    EXPECT_FLOAT_EQ(s.GetValue(), 1.0f);
    EXPECT_EQ(s.mCyclesDone, 2);
}

TEST(SwingValue, PausingHoldsTheValue) {
    SwingValue s;
    s.mPause = 1.0f;
    s.Start(0.0f, 1.0f, 2.0f, 1.0f);
    s.Update(1.0f);
    EXPECT_EQ(s.mState, SwingValue::kPausing);
    s.Update(0.5f);
    EXPECT_FLOAT_EQ(s.GetValue(), 1.0f);
    // The step that uses up the pause does not move the value; movement begins with the next
    // update.
    s.Update(0.5f);
    EXPECT_EQ(s.mState, SwingValue::kMoving);
    s.Update(0.5f);
    EXPECT_FLOAT_EQ(s.GetValue(), 1.5f);
}

TEST(SwingValue, StopAtHalfEndsAtBAndEndlessNeverFinishes) {
    SwingValue half;
    half.mStopAtHalf = 1;
    half.Start(0.0f, 1.0f, 2.0f, 0.5f);
    EXPECT_FALSE(half.Update(0.5f));
    // Two quarters of 0.5 s reach b, and the swing ends there instead of returning to a.
    EXPECT_TRUE(half.Update(0.5f));
    EXPECT_FLOAT_EQ(half.GetValue(), 2.0f);

    SwingValue endless;
    endless.mCycles = -1;
    endless.Start(0.0f, 1.0f, 2.0f, 0.1f);
    // Each step completes one quarter, so 400 steps make 100 cycles. Cycles are still counted when
    // their number is unlimited.
    for (int i = 0; i < 400; ++i) ASSERT_FALSE(endless.Update(0.1f));
    EXPECT_EQ(endless.mCyclesDone, 100);
}

TEST(SwingValue, EqualEndsDoNotStickTheSwing) {
    SwingValue s;
    s.Start(1.0f, 1.0f, 1.0f, 1.0f);
    int steps = 0;
    while (!s.Update(0.1f) && steps < 10) ++steps;
    // At most 11 updates of 0.1 s were made, far less than four full quarters of 1 s, so quarters
    // with equal ends must finish early.
    EXPECT_TRUE(s.IsFinished());
}

TEST(SwingValue, BinaryFormRoundTripAndDamagedQuarterCount) {
    SwingValue s;
    s.mCycles = 3;
    s.mPause = 0.25f;
    s.Start(-1.0f, 0.0f, 1.0f, 0.5f);
    s.Update(0.5f);
    // This leaves the swing 0.1 s into its first pause, so the saved bytes must carry a half-used
    // pause as well as the quarter. After loading, 0.15 s ends the pause and 0.5 s completes the
    // second quarter.
    s.Update(0.1f);
    TBaseBuffer out;
    s.Save(out);
    EXPECT_EQ(out.Bytes().size(), 3u * 4 + 3 * 4 + 4 + 3 * 4 + 2 + 24 + 4 + 4 * 8);
    SwingValue back;
    back.Load(out);
    EXPECT_EQ(back.mQuarter, 1);
    EXPECT_EQ(back.mCycles, 3);
    EXPECT_EQ(back.mState, SwingValue::kPausing);
    EXPECT_FLOAT_EQ(back.mPauseElapsed, 0.1f);
    ASSERT_EQ(back.mQuarters.size(), 4u);
    EXPECT_FLOAT_EQ(back.mQuarters[1].end, 1.0f);
    EXPECT_FALSE(back.IsFinished());
    back.Update(0.15f);
    back.Update(0.5f);
    EXPECT_FLOAT_EQ(back.GetValue(), 1.0f);

    // A quarter count or index that no swing has is damage: the swing stops, nothing crashes.
    // The count's top byte sits just before the four quarters.
    TBaseBuffer bad = Damaged(out, out.Bytes().size() - 4 * 8 - 1, 0x7F);
    SwingValue damaged;
    // With 0x7F as its top byte the count of 4 reads as 0x7F000004. Loading must not build that
    // many quarters, and keeps none.
    damaged.Load(bad);
    EXPECT_TRUE(damaged.IsFinished());
    EXPECT_TRUE(damaged.mQuarters.empty());
    EXPECT_TRUE(damaged.Update(0.1f));

    TBaseBuffer badIndex = Damaged(out, 0, 9);
    SwingValue wrongIndex;
    wrongIndex.Load(badIndex);
    // Quarter 9 does not exist among four, so the first update already reports the end.
    EXPECT_TRUE(wrongIndex.Update(1.0f));
}

TEST(GameTimer, CountsAndSplitsIntoMinutesAndSeconds) {
    struct Case {
        float value;
        int minutes, seconds;
    };
    // Hours are dropped and fractions cut toward zero: 3725.9 s is 62 min 5 s, shown as 2 and 5.
    // Below zero both parts are negative.
    const Case cases[] = {{3725.9f, 2, 5}, {-1.5f, 0, -1}, {59.99f, 0, 59}, {60.0f, 1, 0}, {-125.0f, -2, -5}};
    for (const Case& c : cases) {
        GameTimer t;
        t.mValue = c.value;
        EXPECT_EQ(t.GetMinutes(), c.minutes) << c.value;
        EXPECT_EQ(t.GetSeconds(), c.seconds) << c.value;
    }

    struct StopAfterTwo : GameTimerListener {
        int calls = 0;
        // Returning false on the second call detaches the callback. The timer itself runs on, so
        // the third update still takes it from 8 to 7.
        bool OnGameTimer(GameTimer&) override { return ++calls < 2; }
    } callback;
    GameTimer t;
    t.mValue = 10.0f;
    t.mCountingDown = 1;
    t.mCallback = &callback;
    t.Update(1.0f);
    t.Update(1.0f);
    t.Update(1.0f);
    EXPECT_FLOAT_EQ(t.mValue, 7.0f);
    EXPECT_EQ(callback.calls, 2);
    EXPECT_EQ(t.mCallback, nullptr);
    t.mStopped = 1;
    t.Update(1.0f);
    EXPECT_FLOAT_EQ(t.mValue, 7.0f);
    t.mStopped = 0;
    t.mCountingDown = 0;
    t.Update(0.5f);
    EXPECT_FLOAT_EQ(t.mValue, 7.5f);
}
