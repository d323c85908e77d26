#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/BufferBin.h"
#include "graphics/StaticImage.h"
#include "scene/RotationEffect.h"

namespace {

struct DoneLog : TRotationEffectListener {
    void OnRotationDone(const std::string& name) override { mNames.push_back(name); }
    std::vector<std::string> mNames;
};

}  // namespace

TEST(RotationEffect, TurnsTheImageAndListsRemoveFinishedEffects) {
    StaticImage wheel, other;
    wheel.SetAngle(1.0f);
    DoneLog log;
    RotationEffectList list;
    list.Add(new TRotationEffect(3.0f, -2.0f, &wheel, "rotator", &log));  // |time|
    list.Add(new TRotationEffect(0.0f, 5.0f, &other, "still", &log));     // already there
    EXPECT_EQ(list.Find("rotator")->mName, "rotator");
    EXPECT_EQ(list.Find("Rotator"), nullptr);
    list.Update(1.0f);
    EXPECT_FLOAT_EQ(wheel.GetAngle(), 2.0f);
    EXPECT_EQ(log.mNames, (std::vector<std::string>{"still"}));
    EXPECT_EQ(list.Size(), 1u);
    list.Add(new TRotationEffect(0.0f, 1.0f, &other, "late", &log));
    list.Update(1.0f);  // both finish in the same update, each told once
    EXPECT_FLOAT_EQ(wheel.GetAngle(), 3.0f);
    EXPECT_EQ(log.mNames, (std::vector<std::string>{"still", "rotator", "late"}));
    EXPECT_EQ(list.Size(), 0u);
}

TEST(ArcMotion, MovesAlongTheEllipseInBothDirections) {
    ArcMotion arc;
    arc.Start(0, 0, 200, 100, 0, 90, 1.0f, true, true, 1);
    EXPECT_EQ(arc.mCentreX, 100);
    EXPECT_EQ(arc.mCentreY, 50);
    EXPECT_FLOAT_EQ(arc.RadiusAt(0), 100.0f);
    EXPECT_FLOAT_EQ(arc.RadiusAt(90), 50.0f);
    EXPECT_FALSE(arc.Update(0.5f));
    EXPECT_FLOAT_EQ(arc.mAngle, 45.0f);
    EXPECT_TRUE(arc.Update(0.5f));
    EXPECT_EQ(arc.mPosX, 100);  // top of the ellipse at 90 degrees
    EXPECT_EQ(arc.mPosY, 0);
    EXPECT_TRUE(arc.mDone);
    EXPECT_FALSE(arc.mRunning);

    // Counter-clockwise the difference wraps to 270: 0 -> 315 -> ... -> 90.
    arc.Start(0, 0, 200, 100, 0, 90, 1.0f, false, true, 1);
    arc.Update(1.0f / 6);
    EXPECT_NEAR(arc.mAngle, 315.0f, 0.01f);
    arc.Update(1.0f - 1.0f / 6);
    EXPECT_NEAR(arc.mAngle, 90.0f, 0.01f);

    // At angle 0 the point is the left end.
    arc.Start(0, 0, 200, 100, 0, 0, 1.0f, true, true, 1);
    arc.Update(0.5f);
    EXPECT_EQ(arc.mPosX, 0);
    EXPECT_EQ(arc.mPosY, 50);

    // A square gives a circle.
    arc.Start(0, 0, 80, 80, 0, 90, 1.0f, true, true, 1);
    for (float angle : {0.0f, 30.0f, 77.0f}) EXPECT_FLOAT_EQ(arc.RadiusAt(angle), 40.0f);
}

TEST(ArcMotion, PassesTimeZeroFlatRectanglesAndState) {
    ArcMotion arc;
    // A loop count of 3 plays two passes, the second going on from the first's end.
    arc.Start(0, 0, 200, 100, 0, 90, 1.0f, true, true, 3);
    EXPECT_TRUE(arc.Update(1.0f));
    EXPECT_TRUE(arc.mRunning);
    EXPECT_TRUE(arc.Update(1.0f));
    EXPECT_NEAR(arc.mAngle, 180.0f, 0.01f);
    EXPECT_FALSE(arc.mRunning);
    EXPECT_TRUE(arc.mDone);

    // Time 0 ends at the first update without moving.
    arc.Start(0, 0, 200, 100, 10, 90, 0.0f, true, true, 1);
    EXPECT_TRUE(arc.Update(0.1f));
    EXPECT_FLOAT_EQ(arc.mAngle, 10.0f);
    EXPECT_TRUE(arc.mDone);

    // A rectangle without height has no ellipse: the point stays on the centre.
    arc.Start(10, 10, 200, 0, 0, 90, 1.0f, true, true, 1);
    arc.Update(0.5f);
    EXPECT_EQ(arc.mPosX, 110);
    EXPECT_EQ(arc.mPosY, 10);

    // Angle and elapsed survive in thousandths, with the two flags.
    arc.Start(0, 0, 200, 100, 0, 90, 2.0f, true, true, 1);
    arc.Update(0.3f);
    TBaseBuffer stream;
    arc.Save(stream);
    ArcMotion loaded;
    loaded.Load(stream);
    EXPECT_NEAR(loaded.mAngle, arc.mAngle, 0.001f);
    EXPECT_NEAR(loaded.mElapsed, 0.3f, 0.001f);
    EXPECT_TRUE(loaded.mRunning);
    EXPECT_FALSE(loaded.mDone);
}
