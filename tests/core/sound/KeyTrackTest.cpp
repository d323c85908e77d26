#include <gtest/gtest.h>

#include <vector>

#include "core/BufferBin.h"
#include "core/sound/KeyTrack.h"

namespace {

KeyTrack Track(std::initializer_list<std::pair<float, float>> keys, bool skipWhenEqual = true) {
    KeyTrack track;
    track.mValue.mFinishWhenEqual = skipWhenEqual ? 1 : 0;
    for (auto [time, value] : keys) track.AddKey(time, value);
    return track;
}

// Updates until the track reports true (at most limit times); the values seen, in order.
std::vector<float> Advance(KeyTrack& track, float dt, int limit) {
    std::vector<float> seen;
    for (int i = 0; i < limit; ++i) {
        bool done = track.Update(dt);
        seen.push_back(track.GetValue());
        if (done) break;
    }
    return seen;
}

TEST(KeyTrack, StartsIdle) {
    KeyTrack track;
    EXPECT_TRUE(track.mFinished);
    EXPECT_EQ(track.mLoops, 1);
    EXPECT_EQ(track.mSegment, 0);
    EXPECT_FALSE(track.mValue.IsRunning());
    EXPECT_TRUE(track.mValue.IsFinished());
    EXPECT_EQ(track.mValue.mFinishWhenEqual, 1);
    EXPECT_TRUE(track.Update(0.1f));
    EXPECT_EQ(track.GetValue(), 0.0f);
}

TEST(KeyTrack, OnePassInterpolatesAndFinishesOnTheLastKey) {
    KeyTrack track = Track({{0, 0}, {1, 10}});
    track.Play(1);
    EXPECT_FALSE(track.mFinished);
    EXPECT_EQ(Advance(track, 0.25f, 10), (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f}));
    EXPECT_TRUE(track.mFinished);
    EXPECT_TRUE(track.Update(0.25f));
    EXPECT_EQ(track.GetValue(), 10.0f);
}

TEST(KeyTrack, EndlessTrackWrapsToTheFirstKeyAndNeverReportsTheLast) {
    KeyTrack track = Track({{0, 0}, {1, 10}});
    track.Play(-1);
    std::vector<float> seen = Advance(track, 0.25f, 40);
    ASSERT_EQ(seen.size(), 40u);
    EXPECT_EQ(seen[3], 0.0f);
    for (float v : seen) EXPECT_NE(v, 10.0f);
    EXPECT_FALSE(track.mFinished);
}

TEST(KeyTrack, LoopCountsGiveTheirNumberOfPasses) {
    struct Case {
        int32_t loops;
        size_t updates;
    } cases[] = {{2, 8}, {1, 4}, {0, 4}, {-5, 4}, {3, 12}};
    for (const Case& c : cases) {
        KeyTrack track = Track({{0, 0}, {1, 10}});
        track.Play(c.loops);
        EXPECT_EQ(Advance(track, 0.25f, 100).size(), c.updates) << c.loops;
        EXPECT_TRUE(track.mFinished) << c.loops;
    }
}

TEST(KeyTrack, EqualNeighboursHoldOrParkBySkipWhenEqual) {
    KeyTrack hold = Track({{0, 0}, {1, 5}, {2, 5}, {3, 0}}, false);
    hold.Play(1);
    std::vector<float> seen = Advance(hold, 0.5f, 20);
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 5.0f, 5.0f, 5.0f, 2.5f, 0.0f}));

    KeyTrack park = Track({{0, 0}, {1, 5}, {2, 5}, {3, 0}}, true);
    park.Play(1);
    EXPECT_EQ(Advance(park, 0.5f, 20), (std::vector<float>{2.5f, 5.0f, 5.0f}));
    // Parked: not finished, yet every update answers true without moving.
    EXPECT_FALSE(park.mFinished);
    EXPECT_TRUE(park.Update(1.0f));
    EXPECT_EQ(park.GetValue(), 5.0f);
}

TEST(KeyTrack, SegmentTimingDropsTheOvershootAndUsesDistances) {
    // 0.7 s on a 0.5 s segment ends only that segment; the next one starts on its first value.
    KeyTrack overshoot = Track({{0, 0}, {0.5f, 1}, {1.5f, 3}});
    overshoot.Play(1);
    EXPECT_FALSE(overshoot.Update(0.7f));
    EXPECT_EQ(overshoot.GetValue(), 1.0f);
    EXPECT_EQ(overshoot.mSegment, 1);
    overshoot.Update(0.5f);
    EXPECT_FLOAT_EQ(overshoot.GetValue(), 2.0f);

    // Times running backwards give the distance.
    KeyTrack backwards = Track({{2, 0}, {1, 4}});
    backwards.Play(1);
    EXPECT_EQ(Advance(backwards, 0.5f, 10), (std::vector<float>{2.0f, 4.0f}));

    // Two keys at one time end at the next update on the end value.
    KeyTrack instant = Track({{1, 0}, {1, 4}});
    instant.Play(1);
    EXPECT_EQ(Advance(instant, 0.01f, 10), (std::vector<float>{4.0f}));

    // One key: nothing to play.
    KeyTrack single = Track({{0, 7}});
    single.Play(1);
    EXPECT_TRUE(single.Update(0.1f));
    EXPECT_EQ(single.GetValue(), 0.0f);
    single.SetSegment(5);  // out of range: nothing changes
    single.SetSegment(-1);
    EXPECT_FALSE(single.mValue.IsRunning());
}

TEST(KeyTrack, ClearStopsOnTheCurrentValue) {
    KeyTrack track = Track({{0, 0}, {1, 10}});
    track.Play(1);
    track.Update(0.5f);
    track.Clear();
    EXPECT_TRUE(track.mValues.empty());
    EXPECT_TRUE(track.mTimes.empty());
    EXPECT_TRUE(track.mFinished);
    EXPECT_FALSE(track.mValue.IsRunning());
    EXPECT_EQ(track.GetValue(), 5.0f);
    EXPECT_EQ(track.mValue.mFrom, 5.0f);
    EXPECT_EQ(track.mValue.mTo, 5.0f);
    EXPECT_EQ(track.mValue.mElapsed, 0.0f);
    EXPECT_TRUE(track.Update(0.5f));
}

TEST(KeyTrack, StreamFormRoundTripsToThousandths) {
    KeyTrack track = Track({{0, 0.0004f}, {1.5f, 2.25f}, {2, -1}});
    track.Play(3);
    track.Update(0.6f);
    TBaseBuffer stream;
    track.Save(stream);
    // 3 values, 3 times, finished, segment, loops, then the animator (5 numbers, 4 flags).
    EXPECT_EQ(stream.Size(), 4u + 12 + 4 + 12 + 1 + 4 + 4 + 20 + 4);
    EXPECT_EQ(stream.Bytes()[0], 3);
    KeyTrack loaded;
    loaded.Load(stream);
    EXPECT_EQ(loaded.mValues, (std::vector<float>{0.0f, 2.25f, -1.0f}));
    EXPECT_EQ(loaded.mTimes, (std::vector<float>{0.0f, 1.5f, 2.0f}));
    EXPECT_FALSE(loaded.mFinished);
    EXPECT_EQ(loaded.mSegment, 0);
    EXPECT_EQ(loaded.mLoops, 3);
    EXPECT_NEAR(loaded.GetValue(), track.GetValue(), 0.001f);
    EXPECT_TRUE(loaded.mValue.IsRunning());
    // It plays on where the saved one stood.
    EXPECT_EQ(loaded.Update(0.9f), track.Update(0.9f));
    EXPECT_NEAR(loaded.GetValue(), track.GetValue(), 0.001f);
}

TEST(KeyTrack, DamagedStreamsFailTheLoadAndLeaveAnIdleTrack) {
    auto expectIdle = [](KeyTrack& track, const char* what) {
        EXPECT_TRUE(track.mValues.empty()) << what;
        EXPECT_TRUE(track.mTimes.empty()) << what;
        EXPECT_TRUE(track.mFinished) << what;
        EXPECT_FALSE(track.mValue.IsRunning()) << what;
        EXPECT_EQ(track.mSegment, 0) << what;
        EXPECT_TRUE(track.Update(0.5f)) << what;
    };

    // Value count far beyond what the stream holds.
    TBaseBuffer stream;
    stream.WriteInt(0x7FFFFFFF);
    stream.WriteFixed(1.0f);
    KeyTrack huge = Track({{0, 0}, {1, 1}});
    EXPECT_FALSE(huge.Load(stream));
    expectIdle(huge, "huge count");

    // Value and time lists of different lengths.
    TBaseBuffer uneven;
    KeyTrack source = Track({{0, 0}, {1, 1}, {2, 2}});
    source.mTimes.pop_back();
    source.Play(-1);
    source.Save(uneven);
    KeyTrack loaded;
    EXPECT_FALSE(loaded.Load(uneven));
    expectIdle(loaded, "uneven lists");

    // A segment index at the top of the integer range, saved mid-segment.
    TBaseBuffer farSegment;
    KeyTrack running = Track({{0, 0}, {1, 1}});
    running.Play(2);
    running.mSegment = 0x7FFFFFFF;
    running.Save(farSegment);
    KeyTrack resumed;
    EXPECT_FALSE(resumed.Load(farSegment));
    expectIdle(resumed, "far segment");

    // Every cut of a whole stream fails; the whole one loads. A finished track's segment
    // stands on its last key and is no damage.
    KeyTrack finished = Track({{0, 0}, {1, 1}, {2, 4}});
    finished.Play(1);
    while (!finished.Update(0.5f)) {
    }
    TBaseBuffer whole;
    finished.Save(whole);
    for (size_t cut = 0; cut < whole.Size(); ++cut) {
        TBaseBuffer part;
        for (size_t i = 0; i < cut; ++i) part.PutByte(whole.Bytes()[i]);
        KeyTrack track;
        EXPECT_FALSE(track.Load(part)) << cut;
    }
    KeyTrack copy;
    EXPECT_TRUE(copy.Load(whole));
    EXPECT_EQ(copy.mSegment, 2);
    EXPECT_TRUE(copy.mFinished);
    EXPECT_FLOAT_EQ(copy.GetValue(), 4.0f);
    // It plays again from its keys.
    copy.Play(1);
    EXPECT_FALSE(copy.Update(0.5f));
    EXPECT_FLOAT_EQ(copy.GetValue(), 0.0f + 0.5f);
}

}  // namespace
