/*
 * Pins down how sprite animations read their INI keys and step through frames, and how sprite
 * particles move, fade and draw. The animation tests write a small sprite file, load it, call
 * Restart and compare the frame index after each Tick, so time is counted in updates and not in
 * seconds. The particle tests set fields directly, and only the last one needs a canvas and an
 * image file.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "ImageFixtures.h"
#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "core/Random.h"
#include "graphics/AnimObject2.h"
#include "graphics/Particle.h"

using testsupport::Rgba;

namespace {

// Sprite files give angles in degrees, while the loaded angles are compared in radians.
constexpr float kDeg = 3.1415927f / 180.0f;

// Sprite files are INI files: lines end with CRLF.
std::string Sprite(std::initializer_list<const char*> keys) {
    std::string text = "[Main]\r\n";
    for (const char* key : keys) text += std::string(key) + "\r\n";
    return text;
}

// Each test gets its own fixture, and so its own work directory.
class AnimObject2Test : public ::testing::Test {
protected:
    // Loads a sprite file made of the given "Main" lines.
    void LoadSprite(AnimObject2& anim, std::initializer_list<const char*> keys) {
        // The file is written under assets but loaded by its bare name. A second call in the same
        // test overwrites it, so each animation has to load before the next sprite is written.
        dir.Write("assets/sprite.ini", Sprite(keys));
        anim.Load("sprite.ini");
    }
    // Samples after each tick, so the first entry is the frame after one tick and not the start
    // frame.
    static std::vector<int> Ticks(AnimObject2& anim, int n) {
        std::vector<int> frames;
        for (int i = 0; i < n; ++i) {
            anim.Tick();
            frames.push_back(anim.GetCurrentFrame());
        }
        return frames;
    }

    testsupport::ScopedWorkDir dir;
};

}  // namespace

TEST_F(AnimObject2Test, FramesAdvanceAfterTheirDelayInUpdates) {
    AnimObject2 anim;
    LoadSprite(anim, {"Frames=3,4,5", "FrameDelay=2"});
    anim.Restart();
    EXPECT_EQ(anim.GetCurrentFrame(), 0);
    std::vector<int> numbers;
    std::vector<int> indexes;
    for (int i = 0; i < 6; ++i) {
        anim.Tick();
        indexes.push_back(anim.GetCurrentFrame());
        numbers.push_back(anim.GetFrameNumber());
    }
    // With a delay of 2 the index changes on ticks 2, 4 and 6, and the last change wraps from 2 to
    // 0. The frame number is the entry at that index in Frames, so index 1 gives 4.
    EXPECT_EQ(indexes, std::vector<int>({0, 1, 1, 2, 2, 0}));
    EXPECT_EQ(numbers, std::vector<int>({3, 4, 4, 5, 5, 3}));
    EXPECT_TRUE(anim.IsPlaying());

    // Per-frame delays; extra values are ignored; a delay of 0 still shows the frame once.
    AnimObject2 delays;
    LoadSprite(delays, {"Frames=0,1", "FrameDelays=1,3,7,9"});
    EXPECT_EQ(delays.mDelays, std::vector<int32_t>({1, 3}));
    delays.Restart();
    // Frame 0 lasts one tick, so the first tick moves to frame 1. That stays for three ticks, and
    // the fourth returns to frame 0.
    EXPECT_EQ(Ticks(delays, 5), std::vector<int>({1, 1, 1, 0, 1}));
    AnimObject2 zero;
    LoadSprite(zero, {"Frames=0,1,2"});
    zero.Restart();
    EXPECT_EQ(Ticks(zero, 3), std::vector<int>({1, 2, 0}));
}

TEST_F(AnimObject2Test, EndOfListFinishesStaysOrLoops) {
    AnimObject2 finishing;
    LoadSprite(finishing, {"Frames=7,8", "FrameDelay=1", "NeverEnding=0", "StayOnLast=0"});
    finishing.Restart();
    // Tick 1 reaches the last frame and tick 2 runs off the list, which finishes the animation.
    // The index stays on 1, so the frame number remains readable as 8.
    EXPECT_EQ(Ticks(finishing, 3), std::vector<int>({1, 1, 1}));
    EXPECT_TRUE(finishing.IsFinished());
    EXPECT_FALSE(finishing.IsPlaying());
    EXPECT_EQ(finishing.GetFrameNumber(), 8);

    AnimObject2 staying;
    LoadSprite(staying, {"Frames=7,8", "FrameDelay=1", "StayOnLast=1"});
    staying.Restart();
    EXPECT_EQ(Ticks(staying, 4), std::vector<int>({1, 1, 1, 1}));
    // Holding the last frame is not finishing: HasStayed reports it, and IsFinished stays false
    // until Stop is called.
    EXPECT_FALSE(staying.IsFinished());
    EXPECT_TRUE(staying.HasStayed());

    // Stop finishes; Restart plays again from the start frame.
    staying.Stop();
    EXPECT_FALSE(staying.IsPlaying());
    staying.Restart();
    EXPECT_FALSE(staying.HasStayed());
    EXPECT_EQ(staying.GetCurrentFrame(), 0);
}

TEST_F(AnimObject2Test, NewOrEmptySpriteDoesNothing) {
    AnimObject2 anim;
    EXPECT_TRUE(anim.IsFinished());
    EXPECT_TRUE(anim.IsPaused());
    anim.Tick();
    anim.Restart();  // no frames: restarts but ticks change nothing
    EXPECT_TRUE(anim.IsPlaying());
    EXPECT_EQ(Ticks(anim, 3), std::vector<int>({0, 0, 0}));
    // Neither the tick before Restart nor the three after it count, because there are no frames to
    // play.
    EXPECT_EQ(anim.mTotalTicks, 0);
    EXPECT_EQ(anim.GetFrameNumber(), 0);
    // With no frames to look up, the getters fall back to number 0 and scale 1.
    EXPECT_EQ(anim.GetFrameScale(), 1.0f);

    anim.Load("missing.ini");
    EXPECT_EQ(anim.GetFrameCount(), 0);
}

// With three frames the valid indexes are 0 to 2, so 7 becomes 2 and -4 becomes 0. The ten ticks
// afterwards check that play from a clamped start also keeps within the list.
TEST_F(AnimObject2Test, StartFrameIsClampedIntoTheFrames) {
    struct Case {
        const char* key;
        int expected;
    };
    for (Case c : {Case{"StartFrame=1", 1}, Case{"StartFrame=7", 2}, Case{"StartFrame=-4", 0}}) {
        AnimObject2 anim;
        LoadSprite(anim, {"Frames=3,4,5", c.key});
        anim.Restart();
        EXPECT_EQ(anim.GetCurrentFrame(), c.expected) << c.key;
        Ticks(anim, 10);
        EXPECT_GE(anim.GetCurrentFrame(), 0);
        EXPECT_LE(anim.GetCurrentFrame(), 2);
    }
}

TEST_F(AnimObject2Test, ScaleListsTakeTheLongerOfPiecesAndFrames) {
    struct Case {
        const char* key;
        std::vector<float> expected;
    };
    // The sprite has two frames. Three listed scales are all kept, a single listed one is padded
    // with 1, and the Scale key fills both entries.
    const Case cases[] = {{"Scales=2,3,4", {2.0f, 3.0f, 4.0f}},
                          {"Scales=2", {2.0f, 1.0f}},
                          {"Scale=0.5", {0.5f, 0.5f}},
                          {"X=1", {1.0f, 1.0f}}};
    for (const Case& c : cases) {
        AnimObject2 anim;
        LoadSprite(anim, {"Frames=0,1", c.key});
        EXPECT_EQ(anim.mScales, c.expected) << c.key;
    }
}

TEST_F(AnimObject2Test, AnglesStepAroundTheTurnOrAreListedInDegrees) {
    struct Case {
        std::initializer_list<const char*> keys;
        std::vector<float> degrees;
    };
    // Four frames share a full turn, giving steps of 90 degrees, and the sign of UseDeltaAngle
    // sets the direction. Going up, 300 + 90 = 390 wraps to 30; going down, the values simply turn
    // negative, as 10 - 270 = -260. A listed third angle is kept although there are only two
    // frames.
    const Case cases[] = {
        {{"Frames=0,1,2,3", "UseDeltaAngle=1", "Angle=10"}, {10, 100, 190, 280}},
        {{"Frames=0,1,2,3", "UseDeltaAngle=-1", "Angle=10"}, {10, -80, -170, -260}},
        {{"Frames=0,1,2,3", "UseDeltaAngle=1", "Angle=300"}, {300, 30, 120, 210}},  // wraps past 360
        {{"Frames=0,1", "Angles=45,90,135"}, {45, 90, 135}},
        {{"Frames=0,1", "Angle=30"}, {30, 30}},
    };
    for (const Case& c : cases) {
        AnimObject2 anim;
        LoadSprite(anim, c.keys);
        // Must stop the test on a mismatch, because the loop below indexes both lists by the
        // expected size.
        ASSERT_EQ(anim.mAngles.size(), c.degrees.size());
        for (size_t i = 0; i < c.degrees.size(); ++i) EXPECT_NEAR(anim.mAngles[i], c.degrees[i] * kDeg, 1e-5f) << i;
    }
}

TEST_F(AnimObject2Test, ReadsColoursFlagsPositionAndRandomAngle) {
    AnimObject2 fade;
    LoadSprite(fade, {"Frames=0,1", "StartColor=#FF102030", "EndColor=#00FFFFFF", "ColorDelay=5", "DrawAdditive=1",
                      "X=12.5", "Y=-3"});
    // A start and end colour make three entries, start, end and start again, so the fade returns
    // to where it began.
    EXPECT_EQ(fade.mColors, std::vector<uint32_t>({0xFF102030u, 0x00FFFFFFu, 0xFF102030u}));
    EXPECT_EQ(fade.mColorDelay, 5);
    EXPECT_EQ(fade.mDrawAdditive, 1);
    EXPECT_EQ(fade.mPosX, 12.5f);
    EXPECT_EQ(fade.mPosY, -3.0f);
    EXPECT_EQ(fade.mRandomAngle, 0.0f);

    AnimObject2 single;
    LoadSprite(single, {"Frames=0,1,2", "Color=#FF00FF00"});
    // A single colour is repeated once per frame.
    EXPECT_EQ(single.mColors, std::vector<uint32_t>(3, 0xFF00FF00u));
    AnimObject2 listed;  // listed colours size the list but are not taken over
    LoadSprite(listed, {"Frames=0,1,2", "Colors=#FFFFFFFF,#FF000000", "Color=#FF00FF00"});
    // Even the Color key does not fill the entries here: once Colors is present they stay 0.
    EXPECT_EQ(listed.mColors, std::vector<uint32_t>(3, 0u));

    // "RandomAngle" draws one value of the shared generator whatever its own value.
    SRand(1);
    AnimObject2 turned;
    LoadSprite(turned, {"Frames=0", "RandomAngle=0"});
    // The value is drawn while loading, so the seed has to be set before LoadSprite for this
    // result, about 0.00257, to repeat.
    EXPECT_FLOAT_EQ(turned.mRandomAngle, 41.0f / 100000.0f * 6.28f);
}

TEST_F(AnimObject2Test, CopyFromTakesTheAnimationButNotItsCounters) {
    AnimObject2 source;
    LoadSprite(source, {"Frames=3,4,5", "FrameDelay=2", "StartFrame=1", "StayOnLast=1"});
    source.Restart();
    // From start frame 1 with a delay of 2, three ticks leave the source on frame 2, partway
    // through its delay. The copied position and tick counter therefore differ from those of a
    // fresh start.
    Ticks(source, 3);
    source.SetScale(2.0f);
    AnimObject2 copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.mFrames, source.mFrames);
    EXPECT_EQ(copy.GetCurrentFrame(), source.GetCurrentFrame());
    EXPECT_EQ(copy.mTickCounter, source.mTickCounter);
    EXPECT_EQ(copy.mStartFrame, 1);
    EXPECT_EQ(copy.mStayOnLast, 1);
    EXPECT_TRUE(copy.IsPlaying());
    // The tick counter within the frame is copied, but the running total and the scale set by
    // SetScale keep their initial values.
    EXPECT_EQ(copy.mTotalTicks, 0);
    EXPECT_EQ(copy.mSpriteScale, 1.0f);
}

// --- The sprite particle -------------------------------------------------------------

TEST(SpriteParticle, MovesAndFadesPerUpdateWhateverTheFrameTime) {
    Particle particle(10.0f, 20.0f, -2.0f, "none", 0, 0, 0, 0);
    particle.mSpeedX = 1.5f;
    int updates = 0;
    while (!particle.Update(updates % 2 ? 0.5f : 0.001f)) ++updates;
    // The loop does not count the update that returns true, hence the + 1.
    EXPECT_EQ(updates + 1, 10);  // the default step of 0.1 lives ten updates
    EXPECT_FLOAT_EQ(particle.mPosX, 10.0f + 10 * 1.5f);
    // The third constructor argument is the vertical speed: ten updates at -2 take y from 20 to 0.
    EXPECT_FLOAT_EQ(particle.mPosY, 20.0f - 10 * 2.0f);
    EXPECT_TRUE(particle.IsFinished());
    EXPECT_TRUE(particle.Update(0.016f));
    EXPECT_FLOAT_EQ(particle.mPosX, 25.0f);  // a finished particle stays put

    Particle quick(0, 0, 0, "none", 0, 0, 0, 0);
    quick.mAlphaStep = 0.25f;
    std::vector<bool> finished;
    for (int i = 0; i < 4; ++i) finished.push_back(quick.Update(0.016f));
    EXPECT_EQ(finished, std::vector<bool>({false, false, false, true}));
}

TEST(SpriteParticle, CyclesFramesEveryPeriod) {
    Particle particle(0, 0, 0, "none", 0, 0, 8, 8);
    // Fades slowly enough for the particle to outlive the six updates; at the default step it
    // would last only ten.
    particle.mAlphaStep = 0.01f;
    particle.mFrameCount = 3;
    particle.mFramePeriod = 2;
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i) {
        particle.Update(0.016f);
        frames.push_back(particle.mFrameIndex);
    }
    // A period of 2 changes the cell on updates 2, 4 and 6, then wraps after the third cell.
    EXPECT_EQ(frames, std::vector<int>({0, 1, 1, 2, 2, 0}));
}

TEST(SpriteParticle, DrawsItsFrameCellInItsColourAndAlpha) {
    testsupport::ScopedWorkDir dir;
    testsupport::SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.Ok());
    // Three white 8 x 8 cells in a row, from x 4 of a 32 x 8 sheet (the first 4 columns red).
    ASSERT_TRUE(testsupport::WriteImage(dir.Path() + "/assets/spark.png", 32, 8, [](int x, int) {
        return x < 4 ? Rgba{255, 0, 0, 255} : Rgba{255, 255, 255, 255};
    }));
    Particle particle(100.0f, 100.0f, 0.0f, "spark", 4, 0, 8, 8);
    particle.mFrameIndex = 1;
    particle.mColor = 0xFF00FF00u;  // green
    particle.mAdditive = 0;
    particle.mCentred = 1;
    particle.mParticleScale = 2.0f;
    particle.DrawSprite();
    int l, t, r, b;
    ASSERT_TRUE(canvas.Capture().Bounds(Rgba{0, 0, 0, 0}, l, t, r, b));
    // Bounds are inclusive: 8 pixels at scale 2 make 16, and centring on 100 spans 92 to 107.
    EXPECT_EQ(std::vector<int>({l, t, r, b}), std::vector<int>({92, 92, 107, 107}));  // 16 x 16 about (100, 100)
    // The sheet offset plus one cell width, 4 + 1 * 8 = 12.
    EXPECT_EQ(particle.mImage.mDrawParams.srcX, 12.0f);
    // White cells take on the particle's colour unchanged, so pure green also shows that no red
    // column was sampled.
    EXPECT_EQ(canvas.At(100, 100), (Rgba{0, 255, 0, 255}));

    // Half faded: half the green over an opaque black canvas.
    canvas.Clear(Rgba{0, 0, 0, 255});
    particle.mParticleAlpha = 0.5f;
    particle.DrawSprite();
    // Half of 255 is 127.5; the tolerance of 2 allows for rounding in the blend.
    EXPECT_TRUE(canvas.At(100, 100).Near(Rgba{0, 127, 0, 255}, 2)) << testsupport::ToString(canvas.At(100, 100));

    canvas.Clear(Rgba{0, 0, 0, 0});
    particle.mParticleAlpha = 0.0f;
    particle.DrawSprite();
    // At alpha 0 the draw must leave the transparent canvas untouched.
    EXPECT_EQ(canvas.Capture().CountDifferent(Rgba{0, 0, 0, 0}), 0);
}
