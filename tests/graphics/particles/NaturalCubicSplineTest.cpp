/*
 * Checks a cubic spline through integer control points, open with natural ends or closed and
 * periodic. Each axis has its own cubic segments; these are sampled into a polyline, which gives
 * the lengths and serves the lookups by distance and the hit tests. The tests call no separate
 * build step: after points or the step count change, the getters already answer for the new curve.
 * Bad indexes and empty splines are expected to give neutral results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphics/particles/NaturalCubicSpline.h"

namespace {

NaturalCubicSpline MakeSpline(std::initializer_list<IntPoint> points, bool closed) {
    NaturalCubicSpline spline;
    spline.SetClosed(closed);
    for (const IntPoint& p : points) spline.AddPoint(p.x, p.y);
    return spline;
}

// Second derivative of a + b*u + c*u^2 + d*u^3, where u runs from 0 to 1 within one segment.
float SecondDerivative(const CubicSegment& s, float u) { return 2.0f * s.c + 6.0f * s.d * u; }

}  // namespace

TEST(NaturalCubicSpline, TwoPointsHaveNoSegment) {
    for (bool closed : {false, true}) {
        // A curve needs three points, closed or not. Below that the last point answers for any
        // distance tried, even a negative one, and the tangent is zero.
        NaturalCubicSpline spline = MakeSpline({{10, 20}, {50, 60}}, closed);
        EXPECT_EQ(spline.GetSegmentCount(), 0);
        EXPECT_TRUE(spline.GetPolyline().empty());
        EXPECT_EQ(spline.GetLength(), 0.0f);
        for (float s : {-5.0f, 0.0f, 30.0f}) {
            IntPoint p = spline.PointAt(s);
            EXPECT_EQ(p.x, 50);
            EXPECT_EQ(p.y, 60);
            FloatPair t = spline.TangentAt(s);
            EXPECT_EQ(t.x, 0.0f);
            EXPECT_EQ(t.y, 0.0f);
        }
    }
    NaturalCubicSpline empty;
    EXPECT_EQ(empty.PointAt(3.0f).x, 0);
    EXPECT_EQ(empty.PointAt(3.0f).y, 0);
}

TEST(NaturalCubicSpline, CollinearOpenCurveFollowsTheLine) {
    NaturalCubicSpline spline = MakeSpline({{0, 100}, {100, 100}, {200, 100}}, false);
    ASSERT_EQ(spline.GetSegmentCount(), 2);
    // Neighbouring segments share their knot, which is stored once: 24 new points per segment plus
    // the very first one.
    ASSERT_EQ(spline.GetPolyline().size(), 1u + 2u * 24u);
    for (const FloatPair& p : spline.GetPolyline()) EXPECT_NEAR(p.y, 100.0f, 1e-3f);
    EXPECT_NEAR(spline.GetLength(), 200.0f, 0.01f);
    IntPoint mid = spline.PointAt(spline.GetLength() / 2);
    EXPECT_LE(std::abs(mid.x - 100), 1);
    EXPECT_EQ(mid.y, 100);
    FloatPair tangent = spline.TangentAt(50.0f);
    // The tangent has unit length, although x grows by about 100 per unit of u.
    EXPECT_NEAR(tangent.x, 1.0f, 1e-5f);
    EXPECT_NEAR(tangent.y, 0.0f, 1e-5f);
}

TEST(NaturalCubicSpline, OpenCurveIsSmoothWithFreeEnds) {
    NaturalCubicSpline spline = MakeSpline({{0, 0}, {40, 90}, {130, 20}, {170, 140}, {260, 60}}, false);
    for (const auto* segs : {&spline.GetXSegments(), &spline.GetYSegments()}) {
        ASSERT_EQ(segs->size(), 4u);
        for (size_t i = 0; i + 1 < segs->size(); ++i) {
            const CubicSegment& a = (*segs)[i];
            const CubicSegment& b = (*segs)[i + 1];
            EXPECT_NEAR(a.Eval(1.0f), b.Eval(0.0f), 1e-3f);
            EXPECT_NEAR(a.Derivative(1.0f), b.Derivative(0.0f), 1e-3f);
            EXPECT_NEAR(SecondDerivative(a, 1.0f), SecondDerivative(b, 0.0f), 1e-2f);
        }
        // Natural end conditions: no curvature at either end.
        EXPECT_NEAR(SecondDerivative(segs->front(), 0.0f), 0.0f, 1e-2f);
        EXPECT_NEAR(SecondDerivative(segs->back(), 1.0f), 0.0f, 1e-2f);
    }
}

TEST(NaturalCubicSpline, ClosedCurveIsPeriodicAndSmoothAtEveryKnot) {
    NaturalCubicSpline spline = MakeSpline({{100, 100}, {300, 100}, {300, 300}, {100, 300}}, true);
    ASSERT_EQ(spline.GetSegmentCount(), 4);
    EXPECT_EQ(spline.GetPolyline().size(), 97u);
    for (const auto* segs : {&spline.GetXSegments(), &spline.GetYSegments()}) {
        for (size_t i = 0; i < segs->size(); ++i) {
            const CubicSegment& a = (*segs)[i];
            // The modulo pairs the last segment with the first, so the joint where the curve
            // closes is checked too.
            const CubicSegment& b = (*segs)[(i + 1) % segs->size()];
            EXPECT_NEAR(a.Eval(1.0f), b.Eval(0.0f), 1e-3f);
            EXPECT_NEAR(a.Derivative(1.0f), b.Derivative(0.0f), 1e-3f);
            EXPECT_NEAR(SecondDerivative(a, 1.0f), SecondDerivative(b, 0.0f), 1e-2f);
        }
    }
    // A square is symmetric: every segment is as long as the others.
    const std::vector<float>& lengths = spline.GetSegmentLengths();
    for (float l : lengths) EXPECT_NEAR(l, lengths[0], 0.01f);
    // Past the end gives the last control point, not the first where the curve ends.
    IntPoint past = spline.PointAt(spline.GetLength() + 0.01f);
    EXPECT_EQ(past.x, 100);
    EXPECT_EQ(past.y, 300);
    IntPoint before = spline.PointAt(-1.0f);
    EXPECT_EQ(before.x, 100);
    EXPECT_EQ(before.y, 100);
}

TEST(NaturalCubicSpline, PointAtTruncatesTowardZero) {
    // A straight run from 0 to -40: x at distance s is exactly -s.
    NaturalCubicSpline spline = MakeSpline({{0, 0}, {-20, 0}, {-40, 0}}, false);
    // -10.9 is cut to -10; rounding down would give -11.
    EXPECT_EQ(spline.PointAt(10.9f).x, -10);
    EXPECT_EQ(spline.PointAt(0.5f).x, 0);
    EXPECT_EQ(TruncToInt32(10.9f), 10);
    EXPECT_EQ(TruncToInt32(-0.5f), 0);
    EXPECT_EQ(TruncToInt32(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(TruncToInt32(1e20f), std::numeric_limits<int32_t>::max());
}

TEST(NaturalCubicSpline, HitTestsAnswerStrictlyWithinTwentyPixels) {
    NaturalCubicSpline one = MakeSpline({{0, 0}}, false);
    EXPECT_EQ(one.HitPoint(20, 0), -1);
    EXPECT_EQ(one.HitPoint(12, 16), -1);  // exactly 20
    EXPECT_EQ(one.HitPoint(14, 14), 0);   // 19.8
    EXPECT_EQ(NaturalCubicSpline().HitPoint(0, 0), -1);

    NaturalCubicSpline spline = MakeSpline({{0, 0}, {100, 0}, {200, 0}}, false);
    const FloatPair& last = spline.GetPolyline().back();
    // The curve's end belongs to no segment: the answer is the segment count, 2, one past the last
    // valid index. Callers have to allow for it before using the result as an index.
    EXPECT_EQ(spline.HitCurve(static_cast<int32_t>(last.x), static_cast<int32_t>(last.y)),
              spline.GetSegmentCount());
    EXPECT_EQ(spline.HitCurve(30, 5), 0);
    // The shared end of segment 0 is the start of segment 1.
    EXPECT_EQ(spline.HitCurve(100, 0), 1);
    EXPECT_EQ(spline.HitCurve(100, 40), -1);
}

TEST(NaturalCubicSpline, InsertAndRemovePoints) {
    NaturalCubicSpline spline = MakeSpline({{0, 0}, {100, 80}, {200, 0}}, false);
    // Copies, not references, because InsertPoint computes the segments anew.
    const CubicSegment x0 = spline.GetXSegments()[0];
    const CubicSegment y0 = spline.GetYSegments()[0];
    spline.InsertPoint(0);
    ASSERT_EQ(spline.GetPointCount(), 4);
    // The new point is the old segment at u = 0.5, cut to integers. Here y follows 120u - 40u^3,
    // so it lies at about 60 - 5 = 55.
    EXPECT_EQ(spline.GetPoint(1).x, TruncToInt32(x0.Eval(0.5f)));
    EXPECT_EQ(spline.GetPoint(1).y, TruncToInt32(y0.Eval(0.5f)));
    EXPECT_EQ(spline.GetPoint(2).x, 100);
    EXPECT_EQ(spline.GetPoint(3).x, 200);
    EXPECT_EQ(spline.GetSegmentCount(), 3);

    spline.InsertPoint(3);  // no such segment
    spline.RemovePoint(4);
    spline.RemovePoint(-1);
    EXPECT_EQ(spline.GetPointCount(), 4);

    spline.RemovePoint(1);
    ASSERT_EQ(spline.GetPointCount(), 3);
    EXPECT_EQ(spline.GetPoint(1).x, 100);
    EXPECT_EQ(spline.GetPoint(1).y, 80);
    // Reading past the end gives a zero point instead of failing.
    EXPECT_EQ(spline.GetPoint(7).x, 0);

    // The closing segment of a closed curve puts the new point last.
    NaturalCubicSpline closed = MakeSpline({{0, 0}, {100, 0}, {100, 100}}, true);
    closed.InsertPoint(2);
    ASSERT_EQ(closed.GetPointCount(), 4);
    // The new point goes to index 2 + 1 = 3, so no existing point shifts.
    EXPECT_EQ(closed.GetPoint(2).x, 100);
    EXPECT_EQ(closed.GetPoint(2).y, 100);

    closed.Clear();
    EXPECT_EQ(closed.GetPointCount(), 0);
    EXPECT_EQ(closed.GetLength(), 0.0f);
    EXPECT_TRUE(closed.GetPolyline().empty());
}

TEST(NaturalCubicSpline, DistanceOfPointAlongTheCurve) {
    // Straight along x with 2-pixel pieces: polyline point j lies at x = 2j.
    NaturalCubicSpline spline = MakeSpline({{0, 0}, {48, 0}, {96, 0}}, false);
    ASSERT_EQ(spline.GetSteps(), 24);
    // The last polyline point of segment 0 (index 24) and the one before it.
    float atEnd = spline.DistanceOfPoint(48, 0);
    float before = spline.DistanceOfPoint(46, 0);
    EXPECT_NEAR(atEnd, 48.0f, 1e-3f);
    EXPECT_NEAR(before, 46.0f, 1e-3f);
    EXPECT_GE(atEnd, before);
    // The nearest polyline points lie at 70 and 72, so 71 shows that the place is projected onto
    // the piece between them.
    EXPECT_NEAR(spline.DistanceOfPoint(71, 3), 71.0f, 1e-3f);
    // A miss also gives 0, the same value as the start of the curve, so the result alone can't
    // tell them apart.
    EXPECT_EQ(spline.DistanceOfPoint(50, 40), 0.0f);
    EXPECT_EQ(NaturalCubicSpline().DistanceOfPoint(0, 0), 0.0f);
}

TEST(NaturalCubicSpline, StepsBelowOneAreClamped) {
    NaturalCubicSpline spline = MakeSpline({{0, 0}, {50, 0}, {100, 0}}, false);
    // At least one step has to remain, or the segments would have no pieces. With one, each
    // segment is a single 50-pixel chord, and 40 still comes out by projection.
    spline.SetSteps(0);
    EXPECT_EQ(spline.GetSteps(), 1);
    EXPECT_EQ(spline.GetPolyline().size(), 3u);
    EXPECT_EQ(spline.HitCurve(100, 0), 2);
    EXPECT_NEAR(spline.DistanceOfPoint(40, 0), 40.0f, 1e-3f);
}
