// The bonus-time counter's timeline with the board's parameters: fly in, count while
// pairs keep coming, fly out, and the count it reports whenever it is deleted.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../screens/MenuFixture.h"
#include "board/EffectBonusTime.h"

namespace {

// Keeps each reported count in order, so a test can check how many reports came as well as their
// values.
struct BonusRecorder : EffectBonusTimeListener {
    std::vector<int> counts;
    int targets = 0;
    void OnBonusTime(int32_t count) override { counts.push_back(count); }
    void OnBonusTimeTarget(EffectBonusTime*) override { ++targets; }
};

class EffectBonusTimeTest : public testsupport::MenuScreenTest {
protected:
    // The base fixture is set up first because the files are written through it. The image names
    // match the items in combo.xml, and the two colours tell the rings apart in a drawn pixel.
    void SetUp() override {
        MenuScreenTest::SetUp();
        dir.Write("assets/ui/combo.xml", "<combo><item name='ring0'/><item name='ring1'/></combo>");
        Solid("ring0.png", 20, 20, testsupport::kRed);
        Solid("ring1.png", 20, 20, testsupport::kGreen);
    }
    // The flight covers 50 across and 110 down in half a second. Flying in, counting and flying
    // out take 0.5 + 5 + 0.5 = 6 s when no pair is added.
    static BonusTimeParams BoardParams() {
        BonusTimeParams p;
        p.mStartX = 178;
        p.mStartY = 20;
        p.mTargetX = 228;
        p.mTargetY = 130;
        p.mTextOffsetX = -26;
        p.mTextOffsetY = -22;
        p.mMoveTime = 0.5f;
        p.mDuration = 5.0f;
        return p;
    }
    // Steps of 16 ms until the counter finishes or the time runs out; the seconds it took.
    static float RunUntilFinished(EffectBonusTime& effect, float limit) {
        // Time is added before the update, so the step that finishes is included. A result at or
        // above the limit can mean that it never finished.
        float t = 0.0f;
        while (t < limit) {
            t += 0.016f;
            if (effect.Update(0.016f)) break;
        }
        return t;
    }
    // Rounds up to whole steps: 0.45 s becomes 29 steps, or 0.464 s. The result of Update is
    // ignored, so this does not stop when the counter finishes.
    static void Run(EffectBonusTime& effect, float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.016f) effect.Update(0.016f);
    }
    // Lives in the fixture so that it outlasts the counters local to a test, which report to it
    // when deleted.
    BonusRecorder recorder;
};

TEST_F(EffectBonusTimeTest, WithoutFurtherPairsItReportsTwoAfterAboutSixSeconds) {
    auto effect = std::make_unique<EffectBonusTime>(BoardParams(), &recorder);
    EXPECT_EQ(effect->GetCountText().mText, u"2");
    Run(*effect, 0.45f);
    EXPECT_EQ(effect->GetState(), EffectBonusTime::kFlyingIn);
    Run(*effect, 0.1f);
    EXPECT_EQ(effect->GetState(), EffectBonusTime::kCounting);
    EXPECT_FLOAT_EQ(effect->GetMotion().mCurrentX, 228.0f);
    EXPECT_FLOAT_EQ(effect->GetAlphaValue().GetValue(), 1.0f);
    const float rest = RunUntilFinished(*effect, 10.0f);
    // The two runs before really took 0.464 + 0.112 = 0.576 s; the tolerance absorbs the
    // difference.
    EXPECT_NEAR(rest + 0.55f, 6.0f, 0.1f);
    EXPECT_EQ(recorder.targets, 1);
    EXPECT_TRUE(recorder.counts.empty());  // reported on deletion, not on finishing
    effect.reset();
    EXPECT_EQ(recorder.counts, std::vector<int>{2});
}

TEST_F(EffectBonusTimeTest, APairEveryFourSecondsKeepsItCounting) {
    EffectBonusTime effect(BoardParams(), &recorder);
    Run(effect, 0.6f);
    for (int i = 0; i < 3; ++i) {
        // Two such waits exceed the 5 s duration, so the state check fails on the second pass
        // unless each pair refills the countdown.
        Run(effect, 4.0f);
        ASSERT_EQ(effect.GetState(), EffectBonusTime::kCounting);
        effect.AddPair();
        EXPECT_FLOAT_EQ(effect.GetCountdown().mValue, 5.0f);
    }
    EXPECT_EQ(effect.GetCount(), 5);
    EXPECT_EQ(effect.GetCountText().mText, u"5");
    EXPECT_EQ(Plays("newpair"), 3u);
    Run(effect, 4.9f);
    EXPECT_EQ(effect.GetState(), EffectBonusTime::kCounting);
    Run(effect, 0.2f);
    EXPECT_EQ(effect.GetState(), EffectBonusTime::kFlyingOut);
}

TEST_F(EffectBonusTimeTest, PairsDuringTheFlightsStillCount) {
    {
        EffectBonusTime effect(BoardParams(), &recorder);
        // Lands between the countdown's end near 5.5 s and the finish near 6 s.
        Run(effect, 5.6f);
        ASSERT_EQ(effect.GetState(), EffectBonusTime::kFlyingOut);
        effect.AddPair();
        EXPECT_EQ(effect.GetState(), EffectBonusTime::kFlyingOut);
        RunUntilFinished(effect, 2.0f);
    }
    {
        EffectBonusTime effect(BoardParams(), &recorder);
        Run(effect, 0.1f);
        effect.AddPair();
    }  // deleted while flying in
    EXPECT_EQ(recorder.counts, (std::vector<int>{3, 3}));
}

TEST_F(EffectBonusTimeTest, TheRingAndTheNumberFollowTheFlightAndFade) {
    EffectBonusTime effect(BoardParams(), nullptr);
    Run(effect, 0.1f);  // faded out still: nothing shows
    effect.DrawEffect();
    ExpectNothingDrawn();
    Run(effect, 0.6f);
    canvas.Clear(testsupport::Rgba{});
    effect.DrawEffect();
    // The ring's top-left corner sits at the counter's point.
    EXPECT_EQ(canvas.At(230, 132), testsupport::kRed);
    // The target plus the text offset: 228 - 26 = 202 across and 130 - 22 = 108 down.
    EXPECT_EQ(effect.GetCountText().GetX(), 202);
    EXPECT_EQ(effect.GetCountText().GetY(), 108);
}

}  // namespace
