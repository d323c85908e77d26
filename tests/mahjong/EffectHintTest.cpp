// The room hint sparkle: rings of dots released for 20 updates, their circling and fading,
// and their drawing.
#include <cmath>

#include "DrawingTest.h"
#include "mahjong/EffectHint.h"

using namespace testsupport;

namespace {

// Steps a hint and a single dot by hand with fixed time steps, so ring count, positions and fade
// can be worked out in advance. Each of a hint's first 20 updates adds six dots to its list; later
// updates only age them, and Update returns true once the list is empty. The last test draws the
// same dots to a canvas and reads pixels back.
class EffectHintTest : public DrawingTest {};

}  // namespace

TEST_F(EffectHintTest, TwentyRingsOfSixThenAllFadeAway) {
    EffectHint hint(200, 150, nullptr);
    EXPECT_TRUE(hint.mParticles.IsEmpty());
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(hint.Update(0.01f));
    EXPECT_EQ(hint.mParticles.GetCount(), 120u);
    EXPECT_EQ(hint.mSpawnLeft, 0);
    hint.Update(0.01f);
    EXPECT_EQ(hint.mParticles.GetCount(), 120u) << "no ring after the twentieth update";
    // The last ring was made at about 0.2 s; by 2.5 s the first ones are gone, not the last.
    for (int i = 0; i < 230; ++i) hint.Update(0.01f);
    EXPECT_GT(hint.mParticles.GetCount(), 0u);
    EXPECT_LT(hint.mParticles.GetCount(), 120u);
    bool finished = false;
    // At 2.51 s here; the last ring goes at about 2.7 s, so 100 steps leave a margin and still end
    // the loop if it never finishes.
    for (int i = 0; i < 100 && !finished; ++i) finished = hint.Update(0.01f);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(hint.mParticles.IsEmpty());
    EXPECT_TRUE(hint.IsFinished());
}

TEST_F(EffectHintTest, RingStartsOnFiveDistinctPlacesFirstAndLastCoincide) {
    EffectHint hint(100, 100, nullptr);
    // A zero step releases a ring without moving it, so the starting places can be checked
    // exactly.
    hint.Update(0.0f);
    ASSERT_EQ(hint.mParticles.GetCount(), 6u);
    auto dot = [&](size_t i) { return static_cast<RollingParticle*>(hint.mParticles.GetAt(i)); };
    // Angle 0: x = c + r, y = c + r.
    EXPECT_EQ(dot(0)->mPosX, 150);
    EXPECT_EQ(dot(0)->mPosY, 150);
    EXPECT_EQ(dot(0)->mPosX, dot(5)->mPosX);
    EXPECT_EQ(dot(0)->mPosY, dot(5)->mPosY);
    // Five steps of 72 degrees make a full turn; an angle slightly under it would leave about 6.28
    // here and fail.
    EXPECT_NEAR(std::fmod(dot(5)->mAngle, 2.0f * 3.14159265f), 0.0f, 1e-4f);
    for (size_t i = 0; i < 5; ++i)
        for (size_t j = i + 1; j < 5; ++j)
            EXPECT_FALSE(dot(i)->mPosX == dot(j)->mPosX && dot(i)->mPosY == dot(j)->mPosY) << i << " " << j;
}

TEST_F(EffectHintTest, DotCirclesAtRadiusTimesRootTwoAndFades) {
    RollingParticle dot(0, 0, 300, 200, 50, 0.0f);
    EXPECT_FLOAT_EQ(dot.mAlpha.GetValue(), 1.0f);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(dot.Update(0.1f));
    EXPECT_NEAR(dot.mAngle, 1.0f, 1e-5f);
    const float dx = static_cast<float>(dot.mPosX - 300), dy = static_cast<float>(dot.mPosY - 200);
    // The offset is r(sin + cos) by r(cos - sin), whose length is r times root two: about 70.7 for
    // 50.
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 50.0f * std::sqrt(2.0f), 1.5f);
    EXPECT_NEAR(dot.mAlpha.GetValue(), 0.6f, 1e-4f);
    for (int i = 0; i < 14; ++i) EXPECT_FALSE(dot.Update(0.1f));
    // Alpha drops 0.4 a second: 0.04 is left at 2.4 s, and this step would overshoot to -0.04, so
    // the exact zero below shows the clamp.
    EXPECT_TRUE(dot.Update(0.2f));
    EXPECT_EQ(dot.mAlpha.GetValue(), 0.0f);
}

TEST_F(EffectHintTest, HintDrawsItsDotsAroundTheCentre) {
    Solid("textures/effect/adot_alpha.png", 20, 20, Rgba{255, 255, 255, 255});
    EffectHint hint(400, 300, nullptr);
    hint.Draw(1.0f);
    ExpectNothingDrawn();
    hint.Update(0.0f);
    hint.Draw(1.0f);
    // Dots 6 px wide (20 x 0.3) centred at (450, 350), (400 + 50 (sin + cos) 72 deg, ...), ...
    CanvasImage shot = canvas.Capture();
    EXPECT_NE(shot.At(450, 350).r, 0);
    EXPECT_EQ(shot.At(400, 300).r, 0) << "nothing at the centre itself";
}
