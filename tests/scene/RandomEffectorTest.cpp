/*
 * Checks how the random effectors turn their XML settings into key tracks and how those tracks
 * drive a target. Load reads the settings, SetTarget takes the start value from the object, or
 * draws it in the own-start variant, and lays out the keys. Update plays the track and draws it
 * anew when the regeneration timer runs out. After one start key, each change adds two more: the
 * arrival and the end of the hold. The generator is global, so a seed set with SRand fixes the
 * draws that follow.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "XmlFixture.h"
#include "core/Random.h"
#include "scene/Object.h"
#include "scene/RandomEffector.h"

using testsupport::XmlElement;

namespace {

template <typename T>
std::unique_ptr<T> Load(const char* xml) {
    // The element is gone when this returns, so an effector has to take all it needs out of it
    // during Load.
    XmlElement element(xml);
    std::unique_ptr<T> effector(new T());
    effector->Load(element.get());
    return effector;
}

const KeyTrack& XTrack(const TEffector& effector) { return effector.mChannels[TEffector::kX].mTrack; }

}  // namespace

TEST(RandomEffector, KeyTimesAndValuesFollowTheSettings) {
    const struct {
        const char* extra;
        std::vector<float> times;
        bool lastIsStart;
        float total;
    } cases[] = {
        {"", {0, 1, 1.5f, 2.5f, 3}, false, 3},
        {R"(rts="1")", {0, 1, 1.5f, 2.5f, 3}, true, 3},
        {R"(rst="1")", {0.5f, 1.5f, 2, 3, 3.5f}, false, 3.5f},
    };
    // Two changes give keys at 0, 0 + 1, 1 + 0.5, 1.5 + 1 and 2.5 + 0.5. With rst the first key
    // moves to 0.5 and the rest follow, so the total grows to 3.5; with rts the last move and its
    // hold go back to the start value 40.
    for (const auto& c : cases) {
        SRand(7);
        const std::string xml = std::string(R"(<effector tracks="x , q" minmax="100,200" changes="2" dt="1" tbc="0.5" )") +
                                c.extra + "/>";
        auto effector = Load<TRandomEffector>(xml.c_str());
        ASSERT_EQ(effector->mTracks, (std::vector<int32_t>{TEffector::kX})) << c.extra;  // "q" is dropped
        TObject object;
        object.SetPosition(40, 0, true);
        effector->SetTarget(&object);
        const KeyTrack& track = XTrack(*effector);
        EXPECT_EQ(track.mTimes, c.times) << c.extra;
        ASSERT_EQ(track.mValues.size(), 5u);
        EXPECT_EQ(track.mValues[0], 40.0f);
        EXPECT_EQ(track.mValues[1], track.mValues[2]);
        EXPECT_EQ(track.mValues[3], track.mValues[4]);
        for (int i = 1; i < 5; ++i) {
            if (c.lastIsStart && i >= 3) {
                EXPECT_EQ(track.mValues[i], 40.0f) << c.extra;
            } else {
                // Every drawn fraction is at most 0.32767.
                EXPECT_GE(track.mValues[i], 100.0f) << c.extra;
                EXPECT_LE(track.mValues[i], 132.767f) << c.extra;
            }
        }
        EXPECT_FLOAT_EQ(effector->mTotalTime, c.total) << c.extra;
        EXPECT_TRUE(effector->mRegenTimer.mActive);
        EXPECT_FLOAT_EQ(effector->mRegenTimer.mInterval, c.total);
    }
}

TEST(RandomEffector, RandomTimesStayWithinTheGeneratorsRange) {
    SRand(3);
    for (int run = 0; run < 20; ++run) {
        auto effector = Load<TRandomEffector>(
            R"(<effector tracks="y" minmax="0,1" changes="3" dt="1" dtd="10" tbc="2" tbcd="10" tbr="5" tbrd="100"/>)");
        TObject object;
        effector->SetTarget(&object);
        const std::vector<float>& t = effector->mChannels[TEffector::kY].mTrack.mTimes;
        ASSERT_EQ(t.size(), 7u);
        // Odd indexes are arrivals, the even ones after them the ends of holds. A deviation of 10
        // adds at most 10 * 0.32767 = 3.2767, and 100 adds 32.767. Times are running sums, so
        // their differences lose some float precision, which the small margins allow for.
        const float hold = t[2] - t[1];
        EXPECT_GE(hold, 2.0f - 1e-4f);
        EXPECT_LE(hold, 2.0f + 3.2767f + 1e-4f);
        EXPECT_FLOAT_EQ(t[4] - t[3], hold);  // one change hold serves the whole sequence
        const float endHold = t[6] - t[5];
        EXPECT_GE(endHold, 5.0f - 1e-4f);
        EXPECT_LE(endHold, 5.0f + 32.767f + 1e-3f);
        for (int move : {1, 3, 5}) {
            const float moveTime = t[move] - t[move - 1];
            EXPECT_GE(moveTime, 1.0f - 1e-4f);
            EXPECT_LE(moveTime, 1.0f + 3.2767f + 1e-4f);
        }
    }
}

TEST(RandomEffector, RelativeRangesFollowTheValueOfTheMoment) {
    auto effector = Load<TRandomEffector>(R"(<effector tracks="x" minmax="0,10" changes="1" dt="1" relative="1"/>)");
    TObject object;
    object.SetPosition(1000, 0, true);
    effector->SetTarget(&object);
    const KeyTrack& track = XTrack(*effector);
    ASSERT_EQ(track.mValues.size(), 3u);
    EXPECT_GE(track.mValues[1], 1000.0f);
    // The range is added to the current x: 1000 + 10 * 0.32767 = 1003.2767.
    EXPECT_LE(track.mValues[1], 1003.2767f);
}

TEST(RandomEffector, NoChangesGiveOneKeyAndNeverRegenerate) {
    auto effector = Load<TRandomEffector>(R"(<effector tracks="o" minmax="0,1"/>)");
    TObject object;
    object.mAlpha = 0.75f;
    effector->SetTarget(&object);
    const KeyTrack& track = effector->mChannels[TEffector::kAlpha].mTrack;
    EXPECT_EQ(track.mValues, (std::vector<float>{0.75f}));
    EXPECT_EQ(effector->mTotalTime, 0.0f);
    EXPECT_FALSE(effector->mRegenTimer.mActive);
}

TEST(RandomEffector, RegeneratesAfterTheTotalTimeAndMovesTheTarget) {
    SRand(11);
    auto effector = Load<TRandomEffector>(R"(<effector tracks="x" minmax="100,200" changes="1" dt="1" tbc="1"/>)");
    TObject object;
    effector->SetTarget(&object);
    // A copy, because regeneration rewrites the track that XTrack refers to.
    const std::vector<float> first = XTrack(*effector).mValues;
    ASSERT_EQ(first.size(), 3u);
    // The x channel lags one update; after 1.25 s the target stands on the first target.
    for (int i = 0; i < 6; ++i) effector->Update(0.25f);
    // Time 1.25 lies in the hold from 1 to 2, so the position is exactly the key's value.
    EXPECT_FLOAT_EQ(object.mX, first[1]);
    // Eight steps of 0.25 sum to exactly 2 in float, so the timer runs out on the last one.
    for (int i = 0; i < 2; ++i) effector->Update(0.25f);  // total time 2 s reached
    const std::vector<float>& second = XTrack(*effector).mValues;
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0], 0.0f);  // the first start value is kept
    EXPECT_NE(second[1], first[1]);
    EXPECT_TRUE(effector->mRegenTimer.mActive);
    EXPECT_EQ(effector->mRegenTimer.mElapsed, 0.0f);
}

TEST(RandomEffector, OwnStartValuesAreDrawnAtBindingAndEveryRegeneration) {
    SRand(5);
    auto effector = Load<TRandomEffectorOwnSV>(R"(<effector tracks="s" minmax="1,2" sminmax="0,1" dt="0.5" tbc="0.5"/>)");
    EXPECT_EQ(effector->mChanges, 1);
    TObject object;
    effector->SetTarget(&object);
    std::vector<float> starts;
    for (int cycle = 0; cycle < 5; ++cycle) {
        const KeyTrack& track = effector->mChannels[TEffector::kScale].mTrack;
        ASSERT_EQ(track.mValues.size(), 3u);
        EXPECT_GE(track.mValues[0], 0.0f);
        EXPECT_LE(track.mValues[0], 0.32767f);
        starts.push_back(track.mValues[0]);
        // Four steps make 1 s, the 0.5 move plus the 0.5 hold, so each pass ends on a regeneration
        // and the next one sees a new start value.
        for (int i = 0; i < 4; ++i) effector->Update(0.25f);
    }
    EXPECT_NE(starts[0], starts[1]);
    // The caller owns the clone. The cast shows that it keeps its own class, and the checks after
    // it that the start ranges and current start values are carried over.
    std::unique_ptr<TEffector> copy(effector->Clone());
    auto* sv = dynamic_cast<TRandomEffectorOwnSV*>(copy.get());
    ASSERT_TRUE(sv);
    EXPECT_EQ(sv->mStartRanges.size(), 1u);
    EXPECT_EQ(sv->mStartValues, effector->mStartValues);
}
