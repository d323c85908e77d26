/*
 * Checks how a motion path turns text and a progress into a whole-pixel position. MakeLine creates
 * a kind by type number (0 curve, 1 ellipse, 2 rectangle, 3 polyline) and parses its text;
 * SetProgress then sets mX and mY, which start at -1. Other tests drag handles or remove points
 * and check the geometry worked out anew. Base pointers are downcast unchecked, so type number and
 * cast have to agree.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "graphics/particles/LineBase.h"

namespace {

// Returns null for a type that Create refuses; the tests dereference the result unchecked, so they
// pass only 0 to 3.
std::unique_ptr<LineBase> MakeLine(int type, const char* points) {
    std::unique_ptr<LineBase> line(LineBase::Create(type));
    if (line) line->Parse(points);
    return line;
}

void ExpectNear(const LineBase& line, int x, int y, int tolerance, const char* what) {
    EXPECT_LE(std::abs(line.mX - x), tolerance) << what << ": x " << line.mX << " vs " << x;
    EXPECT_LE(std::abs(line.mY - y), tolerance) << what << ": y " << line.mY << " vs " << y;
}

}  // namespace

TEST(MotionPath, KindsByTypeNumber) {
    for (int type = 0; type <= 3; ++type) {
        std::unique_ptr<LineBase> line(LineBase::Create(type));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetType(), type);
        EXPECT_EQ(line->mX, -1);
        EXPECT_EQ(line->mY, -1);
        EXPECT_EQ(line->mSpeed, 1.0f);
        EXPECT_EQ(line->mProgress, -1.0f);
    }
    EXPECT_EQ(LineBase::Create(-1), nullptr);
    EXPECT_EQ(LineBase::Create(7), nullptr);
}

TEST(MotionPath, ClosedCurveThroughFourPoints) {
    // The text holds speed, closed flag and x,y pairs. By symmetry the square's four segments are
    // equally long, so a quarter of the progress reaches the next corner.
    auto line = MakeLine(0, "1;1;100,100,300,100,300,300,100,300");
    auto* curve = static_cast<LineCurve*>(line.get());
    EXPECT_TRUE(curve->GetSpline().IsClosed());
    EXPECT_EQ(curve->GetHandleCount(), 4);
    EXPECT_EQ(curve->mParsedPairs, 4);
    curve->SetProgress(0.0f, true);
    ExpectNear(*curve, 100, 100, 0, "progress 0");
    curve->SetProgress(0.25f, true);
    ExpectNear(*curve, 300, 100, 2, "progress 0.25");
    curve->SetProgress(0.5f, true);
    ExpectNear(*curve, 300, 300, 2, "progress 0.5");
    curve->SetProgress(1.0f, true);
    ExpectNear(*curve, 100, 100, 0, "progress 1");
    EXPECT_EQ(curve->mProgress, 1.0f);

    // Parse adds to the points already there; a lone trailing number is dropped.
    curve->Parse("1;0;400,400,500");
    // Points add up, 4 + 1 pair = 5, but the closed flag is replaced: the 0 opens the curve.
    EXPECT_EQ(curve->GetHandleCount(), 5);
    EXPECT_FALSE(curve->GetSpline().IsClosed());
}

TEST(MotionPath, CurveWithoutSegmentsSitsOnItsLastPoint) {
    auto line = MakeLine(0, "1;0;10,20,30,40");
    // Two points are too few for a segment, so the result isn't the midpoint (20, 30) but the last
    // point.
    line->SetProgress(0.5f, true);
    EXPECT_EQ(line->mX, 30);
    EXPECT_EQ(line->mY, 40);
    auto empty = MakeLine(0, "");
    empty->SetProgress(0.5f, true);
    EXPECT_EQ(empty->mX, 0);
    EXPECT_EQ(empty->mY, 0);
}

TEST(MotionPath, DefaultEllipseRunsClockwiseFromTheLeft) {
    // Centred on (400, 300), 200 wide and 150 high: left, top, right, bottom is clockwise with y
    // growing downwards.
    LineEllipse ellipse;
    EXPECT_EQ(ellipse.GetSpline().GetPointCount(), 4);
    const struct {
        float progress;
        int x, y;
    } cases[] = {{0.0f, 300, 300}, {0.25f, 400, 225}, {0.5f, 500, 300}, {0.75f, 400, 375}, {1.0f, 300, 300}};
    for (const auto& c : cases) {
        ellipse.SetProgress(c.progress, false);
        ExpectNear(ellipse, c.x, c.y, 2, "ellipse");
    }
    auto parsed = MakeLine(1, "1,100,100,40,20");
    parsed->SetProgress(0.0f, false);
    ExpectNear(*parsed, 80, 100, 0, "parsed ellipse start");
}

TEST(MotionPath, RectangleTrack) {
    // Fields are speed, centre x, centre y, width, height. The distance is progress * speed *
    // perimeter, wrapped, and runs clockwise from the top left corner. With a perimeter of 600,
    // 0.4 gives 240: 200 along the top, then 40 down the right side to (500, 290).
    const struct {
        const char* text;
        float progress;
        int x, y;
    } cases[] = {
        {"2,400,300,200,100", 0.0f, 300, 250},
        {"2,400,300,200,100", 0.25f, 500, 350},  // half of the 600-pixel track at speed 2
        {"2,400,300,200,100", 0.5f, 300, 250},
        {"1,400,300,200,100", 0.1f, 360, 250},
        {"1,400,300,200,100", 0.4f, 500, 290},
        {"-1,400,300,200,100", 0.1f, 300, 310},  // backwards: on the left side
        {"1,10,10,5,5", 0.0f, 8, 8},             // odd widths: corners at 8 and 12
        {"1,10,10,5,5", 0.375f, 12, 10},         // 7.5 along a side pair counted 5 each
        {"0,400,300,200,100", 0.7f, 300, 250},   // speed 0 stays at the start
        {"1,400,300,0,0", 0.3f, 400, 300},       // a track of length 0
    };
    for (const auto& c : cases) {
        auto line = MakeLine(2, c.text);
        line->SetProgress(c.progress, false);
        EXPECT_EQ(line->mX, c.x) << c.text << " at " << c.progress;
        EXPECT_EQ(line->mY, c.y) << c.text << " at " << c.progress;
    }
    // release() makes the test the owner, hence the delete. The perimeter counts full widths, 2 *
    // (5 + 5) = 20, though the corners lie 4 apart.
    auto* rect = static_cast<LineRect*>(MakeLine(2, "1,10,10,5,5").release());
    EXPECT_EQ(rect->mHandles[4].x, 12);
    EXPECT_EQ(rect->mHandles[4].y, 12);
    EXPECT_EQ(rect->mPerimeter, 20);
    delete rect;
}

TEST(MotionPath, RectangleHandles) {
    LineRect rect;  // centre (400, 300), 200 x 150
    EXPECT_EQ(rect.HitTest(400, 230), 1);
    EXPECT_EQ(rect.HitTest(300, 225), -1);  // a corner is no handle
    // The top handle resizes around a fixed centre: 2 * (300 - 250) = 100.
    rect.Drag(1, 400, 250);
    EXPECT_EQ(rect.mHeight, 100);
    EXPECT_EQ(rect.HitTest(505, 300), 3);
    // The right handle moves the whole rectangle and keeps its size: from (500, 300) to (515, 310)
    // the centre shifts by (15, 10).
    rect.Drag(3, 515, 310);
    EXPECT_EQ(rect.mCenterX, 415);
    EXPECT_EQ(rect.mCenterY, 310);
    EXPECT_EQ(rect.mHandles[0].x, 315);
    EXPECT_EQ(rect.mHandles[0].y, 260);
}

TEST(MotionPath, PolylineTrack) {
    auto open = MakeLine(3, "1;0;0,0,100,0,100,100");
    open->SetProgress(0.75f, false);
    EXPECT_EQ(open->mX, 100);
    EXPECT_EQ(open->mY, 50);
    open->SetProgress(0.25f, false);
    EXPECT_EQ(open->mX, 50);
    EXPECT_EQ(open->mY, 0);

    // Closed: the closing piece runs back from (100, 100) to the start.
    auto closed = MakeLine(3, "1;1;0,0,100,0,100,100");
    auto* lines = static_cast<LineLines*>(closed.get());
    ASSERT_EQ(lines->mPieces.size(), 3u);
    EXPECT_NEAR(lines->mTotalLength, 200.0f + 141.42136f, 1e-3f);

    // One point: no piece, the position stays as it was.
    auto single = MakeLine(3, "1;0;5,5");
    single->SetProgress(0.5f, false);
    EXPECT_EQ(single->mX, -1);
    EXPECT_EQ(single->mY, -1);

    // Two points closed keep a closing piece of length 0.
    auto two = MakeLine(3, "1;1;0,0,10,0");
    EXPECT_EQ(static_cast<LineLines*>(two.get())->mPieces.size(), 2u);
    EXPECT_EQ(static_cast<LineLines*>(two.get())->mPieces[1], 0.0f);
}

TEST(MotionPath, PolylineStartHandleShiftsTheTrack) {
    auto line = MakeLine(3, "1;0;0,0,100,0,100,100");
    auto* lines = static_cast<LineLines*>(line.get());
    // Handle -2 is the start marker. Dropped beside the track it snaps onto it, at (30, 0), and
    // the offset becomes the track length up to there.
    lines->Drag(-2, 30, 5);
    EXPECT_EQ(lines->mStartX, 30);
    EXPECT_EQ(lines->mStartY, 0);
    EXPECT_NEAR(lines->mOffset, 30.0f, 1e-4f);
    lines->SetProgress(0.0f, true);
    EXPECT_EQ(lines->mX, 30);
    EXPECT_EQ(lines->mY, 0);
    // Here -2 is a hit on the start marker and -1 a miss, so a check for negative values would mix
    // them up.
    EXPECT_EQ(lines->HitTest(31, 3), -2);
    EXPECT_EQ(lines->HitTest(98, 97), 2);
    EXPECT_EQ(lines->HitTest(60, 60), -1);

    lines->Drag(2, 100, 50);
    EXPECT_NEAR(lines->mTotalLength, 100.0f + 50.0f, 1e-3f);
    lines->RemovePoint(9);
    lines->RemovePoint(-1);
    EXPECT_EQ(lines->GetHandleCount(), 3);
    lines->RemovePoint(0);
    EXPECT_EQ(lines->GetHandleCount(), 2);

    LineLines lonely;
    lonely.AddPoint(5, 5);
    lonely.Drag(-2, 5, 5);  // needs two points: ignored
    EXPECT_EQ(lonely.mStartX, -1);
}

TEST(MotionPath, ShortAndBadTextsReadAsZero) {
    // Missing fields overwrite the defaults with 0 instead of leaving them.
    auto rect = MakeLine(2, "1,50");
    auto* r = static_cast<LineRect*>(rect.get());
    EXPECT_EQ(r->mCenterX, 50);
    EXPECT_EQ(r->mWidth, 0);
    auto curve = MakeLine(0, "abc");
    EXPECT_EQ(curve->mSpeed, 0.0f);
    EXPECT_EQ(curve->GetHandleCount(), 0);
    auto huge = MakeLine(2, "1,99999999999,-99999999999,99999999999,99999999999");
    huge->SetProgress(0.3f, false);  // no overflow, a position on the clamped track
    EXPECT_NE(huge->mX, -1);
}
