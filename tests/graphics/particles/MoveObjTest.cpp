#include <gtest/gtest.h>

#include <cmath>

#include "graphics/particles/MoveObj.h"
#include "graphics/particles/SplinePath.h"

TEST(PathMover, ArrivesAfterLengthOverSpeed) {
    std::unique_ptr<SplinePath> arc = SplinePath::CreateArc(100, 200, 400, 200, 60.0f);
    MoveObj_t mover(arc->mLength / 2.0f, arc.get());
    // With no time elapsed it sits exactly on the first point.
    EXPECT_EQ(mover.GetX(), 100.0f);
    EXPECT_EQ(mover.GetY(), 200.0f);
    mover.Move(0.0f);
    EXPECT_FLOAT_EQ(mover.GetX(), 100.0f);
    EXPECT_FLOAT_EQ(mover.GetY(), 200.0f);

    EXPECT_FALSE(mover.Update(1.0f));
    EXPECT_TRUE(mover.IsMoving());
    // Half way along a symmetric arc: over the middle, on the bulge side.
    EXPECT_NEAR(mover.GetX(), 250.0f, 2.0f);
    EXPECT_NEAR(mover.GetY(), 260.0f, 2.0f);
    EXPECT_TRUE(mover.Update(1.0f));  // exactly the length: arrived
    EXPECT_TRUE(mover.IsArrived());
    EXPECT_NEAR(mover.GetX(), 400.0f, 0.5f);
    EXPECT_NEAR(mover.GetY(), 200.0f, 0.5f);
    EXPECT_TRUE(mover.Update(5.0f));
    EXPECT_NEAR(mover.GetX(), 400.0f, 0.5f);
    // Points built by the arc carry scale 0.
    EXPECT_EQ(mover.GetScaleX(), 0.0f);
    EXPECT_EQ(mover.mAngle, 0.0f);  // the angle is fixed unless asked

    mover.Restart();
    EXPECT_FALSE(mover.IsArrived());
    EXPECT_EQ(mover.mElapsed, 0.0f);
    EXPECT_EQ(mover.GetX(), 100.0f);
    EXPECT_EQ(mover.GetY(), 200.0f);
}

TEST(PathMover, TurnsAlongTheCurveAndScalesBetweenPoints) {
    SplinePath path;
    path.AddPoint(0, 0);
    path.AddPoint(100, 0);
    path.mPoints[0].scale = 1.0f;
    path.mPoints[1].scale = 3.0f;
    path.mPoints[0].scaleFactor = 1.0f;
    path.mPoints[0].angle = 0.25f;
    path.mPoints[1].angle = 0.75f;
    path.mPoints[0].angleFactor = 1.0f;
    path.Build();
    path.ComputeLength();
    EXPECT_NEAR(path.mLength, 100.0f, 0.01f);

    MoveObj_t mover(50.0f, &path);
    mover.mFixedAngle = 0;
    mover.Move(1.0f);
    EXPECT_NEAR(mover.GetX(), 50.0f, 0.01f);
    EXPECT_NEAR(mover.GetScaleX(), 2.0f, 1e-4f);
    EXPECT_EQ(mover.GetScaleX(), mover.GetScaleY());
    // Heading right: atan2(dx, dy) = pi/2, turned by pi, plus the points' angles half way.
    EXPECT_NEAR(mover.mAngle, 1.5707964f + 3.1415927f + 0.5f, 1e-4f);
}

TEST(PathMover, ShortPathsStayPut) {
    SplinePath one;
    one.AddPoint(30, 40);
    MoveObj_t mover(10.0f, &one);
    EXPECT_TRUE(mover.Update(1.0f));  // a length of 0 is passed at once
    EXPECT_EQ(mover.GetX(), 30.0f);
    EXPECT_EQ(mover.GetY(), 40.0f);

    SplinePath none;
    MoveObj_t nowhere(10.0f, &none);
    nowhere.Update(1.0f);
    EXPECT_EQ(nowhere.GetX(), 0.0f);
    MoveObj_t noPath(10.0f, nullptr);
    EXPECT_FALSE(noPath.Update(1.0f));

    // Lengths read from a file may be 0 on a real segment: no division by zero.
    SplinePath flat;
    flat.AddPoint(0, 0);
    flat.AddPoint(50, 0);
    MoveObj_t still(10.0f, &flat);
    still.Move(0.5f);
    EXPECT_TRUE(std::isfinite(still.GetX()));
    EXPECT_TRUE(still.IsArrived());
}
