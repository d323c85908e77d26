/*
 * Checks the spline maths, the path set's ownership and loading, and the bounds-checked float
 * array. The geometry tests build paths in memory and compare points and lengths worked out by
 * hand. The file tests send bytes from PathSetWriter through a scratch directory into
 * SplinePathSet::Load, then compare the paths or, for damaged bytes, the log text. Tests that read
 * the log use the fixture, and do so after the calls whose messages they look for, because reading
 * closes the log.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TestSupport.h"
#include "core/Log.h"
#include "graphics/particles/SplinePath.h"

using namespace testsupport;

namespace {

// Compared character for character with the log, so the space before the closing quote counts: the
// newline follows it.
const char* const kBanner =
    "------------------------------------------ ARRAY ERROR -------------------------------------------------- ";

// Builds path-set file bytes the way the format lays them out.
class PathSetWriter {
public:
    explicit PathSetWriter(int32_t pathCount) { Int(pathCount); }
    // The name field is a fixed 20 bytes, zero-filled, and a name of exactly 20 leaves no
    // terminator. nameBytes must not exceed 20 or the copy overruns the field. The caller adds
    // pointCount points itself; nothing here checks that the two agree.
    PathSetWriter& Path(int32_t pointCount, const char* name, size_t nameBytes) {
        Int(pointCount);
        char field[20] = {};
        std::memcpy(field, name, nameBytes);
        mBytes.append(field, 20);
        return *this;
    }
    // Appends the struct's memory as it stands, so the file's point record and SplinePoint must
    // keep the same layout, 28 bytes as the damage cases count it.
    PathSetWriter& Point(const SplinePoint& p) {
        mBytes.append(reinterpret_cast<const char*>(&p), sizeof(p));
        return *this;
    }
    const std::string& Bytes() const { return mBytes; }

private:
    void Int(int32_t v) { mBytes.append(reinterpret_cast<const char*>(&v), 4); }
    std::string mBytes;
};

SplinePoint MakePoint(int32_t x, int32_t y, float scale, float length) {
    SplinePoint p;
    p.x = x;
    p.y = y;
    p.scale = scale;
    p.angle = 0.5f;
    p.angleFactor = 1.0f;
    p.scaleFactor = 1.0f;
    p.segmentLength = length;
    return p;
}

// The bytes come to 164: 4 for the path count, 24 + 3 * 28 for the first path and 24 + 28 for the
// second. The damage cases cut and patch at offsets taken from this layout, so a change here moves
// them.
std::string SampleFile() {
    PathSetWriter w(2);
    w.Path(3, "swoop", 6)
        .Point(MakePoint(0, 0, 1.0f, 120.0f))
        .Point(MakePoint(100, 50, 2.0f, 80.0f))
        .Point(MakePoint(200, 0, 1.0f, 999.0f));  // the last length is never counted
    w.Path(1, "twentycharacternames", 20).Point(MakePoint(7, 8, 1.0f, 5.0f));
    return w.Bytes();
}

class SplinePathFiles : public ::testing::Test {
protected:
    void SetUp() override { UseGameIdentity(); }
    void TearDown() override { DestroyLog(); }
    // Closes the log before reading it back, so that lines still buffered reach the file.
    static std::string LogText() {
        GetLog()->Close();
        return ReadFile(UserFolder() + "/log.txt");
    }
    ScopedWorkDir mDir;
};

}  // namespace

TEST(SplinePath, TwoPointsMakeAStraightSegment) {
    // The first argument counts segments, so it needs one value more than that. Here 10 + 60t runs
    // from 10 at t = 0 to 70 at t = 1.
    std::vector<CubicSegment> s = NaturalCubicCoefficients(1, {10, 70});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_FLOAT_EQ(s[0].a, 10.0f);
    EXPECT_NEAR(s[0].b, 60.0f, 1e-4f);
    EXPECT_NEAR(s[0].c, 0.0f, 1e-4f);
    EXPECT_NEAR(s[0].d, 0.0f, 1e-4f);
    EXPECT_TRUE(NaturalCubicCoefficients(0, {10}).empty());
    EXPECT_TRUE(NaturalCubicCoefficients(3, {1, 2}).empty());  // fewer values than promised
    // Extreme coordinates neither overflow nor lose their ends.
    std::vector<CubicSegment> far = NaturalCubicCoefficients(2, {INT32_MIN, INT32_MAX, INT32_MIN});
    ASSERT_EQ(far.size(), 2u);
    // The step between these ends is 4294967295, too large for int32_t. Floats near 2^31 lie 128
    // or more apart, hence the wide tolerance.
    EXPECT_NEAR(far[0].Eval(1.0f), static_cast<float>(INT32_MAX), 1e5f);
}

TEST(SplinePath, ArcBulgesToTheLeftOfTheChord) {
    const struct {
        float bulge;
        int midY;
    } cases[] = {{20.0f, 20}, {-20.0f, -20}, {0.0f, 0}};
    for (const auto& c : cases) {
        std::unique_ptr<SplinePath> arc = SplinePath::CreateArc(0, 0, 100, 0, c.bulge);
        ASSERT_EQ(arc->mCount, 3);
        EXPECT_EQ(arc->mPoints[1].x, 50);
        EXPECT_EQ(arc->mPoints[1].y, c.midY);
        EXPECT_EQ(arc->mPoints[1].scale, 0.0f);
        EXPECT_TRUE(arc->mName.empty());
        // Three points bound two segments, so the last point's own length stays out of the sum.
        EXPECT_FLOAT_EQ(arc->mLength, arc->mPoints[0].segmentLength + arc->mPoints[1].segmentLength);
        // With a bulge of 20 the two straight halves alone measure 2 * sqrt(50² + 20²), about
        // 107.7, and a curve through the same points cannot be shorter.
        if (c.bulge == 0.0f)
            EXPECT_NEAR(arc->mLength, 100.0f, 0.01f);
        else
            EXPECT_GT(arc->mLength, 105.0f);
    }
    // A chord of length 0 has no normal: every point is the same.
    std::unique_ptr<SplinePath> dot = SplinePath::CreateArc(5, 5, 5, 5, 30.0f);
    EXPECT_EQ(dot->mPoints[1].x, 5);
    EXPECT_EQ(dot->mPoints[1].y, 5);
    EXPECT_EQ(dot->mLength, 0.0f);
}

TEST(SplinePath, NormalizeMovesTheSmallestCornerAndLoopClosesOnItsStart) {
    SplinePath path;
    path.AddPoint(200, 80);
    path.AddPoint(300, 50);
    path.AddPoint(250, 65);
    // The smallest x (200) and the smallest y (50) come from different points. The shift is
    // therefore -190 and -40, and no point need land on (10, 10) itself.
    path.Normalize(10, 10);
    EXPECT_EQ(path.mPoints[0].x, 10);
    EXPECT_EQ(path.mPoints[0].y, 40);
    EXPECT_EQ(path.mPoints[1].x, 110);
    EXPECT_EQ(path.mPoints[1].y, 10);
    SplinePath empty;
    empty.Normalize(3, 3);
    EXPECT_EQ(empty.ComputeLength(), 0.0f);

    SplinePathSet set;
    SplinePath* loop = set.CreateLoop(0, 0, 100, 0, 30.0f);
    ASSERT_EQ(set.GetCount(), 1);
    EXPECT_EQ(set.GetPath(0), loop);
    EXPECT_EQ(set.GetPath(1), nullptr);
    // The five points are start, one side, far end, other side and start again, so the length
    // exceeds twice the chord of 100.
    ASSERT_EQ(loop->mCount, 5);
    EXPECT_EQ(loop->mPoints[1].y, 30);
    EXPECT_EQ(loop->mPoints[3].y, -30);
    EXPECT_EQ(loop->mPoints[4].x, 0);
    EXPECT_EQ(loop->mPoints[4].y, 0);
    EXPECT_GT(loop->mLength, 200.0f);
    set.CreateLoop(0, 0, 10, 10, 5.0f);
    EXPECT_EQ(set.GetCount(), 2);
    set.Clear();
    EXPECT_EQ(set.GetCount(), 0);
}

TEST_F(SplinePathFiles, FloatArrayReportsBadSizesAndIndexes) {
    FloatArray none(0);
    EXPECT_EQ(none.Size(), 0);
    none.At(0) = 3.0f;  // answered by a spare element, never out of bounds
    FloatArray five(5);
    five.At(0) = 1.5f;
    five.At(4) = 9.0f;
    // Element 4 holds 9.0, so reading 1.5 on both sides shows that a bad index falls back to
    // element 0 and is not clamped to the nearest end.
    EXPECT_EQ(five.At(5), 1.5f);
    EXPECT_EQ(five.At(-1), 1.5f);
    std::string log = LogText();
    EXPECT_NE(log.find(std::string(kBanner) + "\nArray size error!\n"), std::string::npos) << log;
    EXPECT_NE(log.find(std::string(kBanner) + "\nBounds error!\n"), std::string::npos) << log;
}

TEST_F(SplinePathFiles, WrittenPathSetReadsBack) {
    mDir.Write("assets/paths/sample.bin", SampleFile());
    SplinePathSet set;
    ASSERT_TRUE(set.Load("paths/sample.bin"));
    ASSERT_EQ(set.GetCount(), 2);
    const SplinePath* a = set.GetPath(0);
    EXPECT_EQ(a->mName, "swoop");
    ASSERT_EQ(a->mCount, 3);
    EXPECT_EQ(a->mPoints[1].x, 100);
    EXPECT_EQ(a->mPoints[1].y, 50);
    EXPECT_EQ(a->mPoints[1].scale, 2.0f);
    EXPECT_EQ(a->mPoints[1].angle, 0.5f);
    EXPECT_EQ(a->mPoints[2].segmentLength, 999.0f);
    // 120 + 80; the 999 is read back above but not added.
    EXPECT_EQ(a->mLength, 200.0f);
    const SplinePath* b = set.GetPath(1);
    EXPECT_EQ(b->mName, "twentycharacternames");
    EXPECT_EQ(b->mCount, 1);
    EXPECT_EQ(b->mLength, 0.0f);
    EXPECT_EQ(LogText().find("Path set"), std::string::npos);

    // A failed load must leave the two paths already held.
    EXPECT_FALSE(set.Load("paths/missing.bin"));
    EXPECT_EQ(set.GetCount(), 2);
}

TEST_F(SplinePathFiles, DamagedPathSetFailsTheLoadWithoutHarm) {
    const std::string good = SampleFile();
    // Patches a fresh copy each time: offset 0 holds the path count, offset 4 the first path's
    // point count.
    auto withInt = [&good](size_t offset, int32_t v) {
        std::string bytes = good;
        std::memcpy(&bytes[offset], &v, 4);
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"two bytes", good.substr(0, 2)},
        {"cut in a header", good.substr(0, 10)},
        {"cut in the points", good.substr(0, 4 + 24 + 28 + 5)},
        {"last point missing", good.substr(0, good.size() - 28)},
        {"negative path count", withInt(0, -1)},
        {"huge path count", withInt(0, INT32_MAX)},
        {"more paths than bytes", withInt(0, 3)},
        {"negative point count", withInt(4, -5)},
        {"huge point count", withInt(4, INT32_MAX)},
        {"point count past the end", withInt(4, 4)},
    };
    for (const auto& c : cases) {
        mDir.Write("assets/paths/bad.bin", c.bytes);
        SplinePathSet set;
        // One path is put in beforehand, so a load that emptied the set before failing would show
        // up as a count of 0.
        set.CreateLoop(0, 0, 50, 0, 10.0f);
        EXPECT_FALSE(set.Load("paths/bad.bin")) << c.what;
        EXPECT_EQ(set.GetCount(), 1) << c.what;  // unchanged
    }
    std::string log = LogText();
    EXPECT_NE(log.find("Path set paths/bad.bin has a bad path count -1"), std::string::npos) << log;
    EXPECT_NE(log.find("Path set paths/bad.bin: path 0 has a bad point count 2147483647"), std::string::npos) << log;
    EXPECT_NE(log.find("Path set paths/bad.bin is shorter than its counts"), std::string::npos) << log;
}
