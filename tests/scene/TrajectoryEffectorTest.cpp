/*
 * Exercises the trajectory effector from its XML description through to the position, angle and
 * visibility of the object it drives. The fixture writes a binary file with two straight paths
 * into a scoped work directory, and each test builds its effector through the factory from an
 * attribute string. The tests then attach a target, step time by hand with Update and compare the
 * target with positions worked out from path length and duration. They also read the effector's
 * mover directly, for its paths, durations and running state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "XmlFixture.h"
#include "core/Xml.h"
#include "scene/Factories.h"
#include "scene/Object.h"
#include "scene/TrajectoryEffector.h"

using testsupport::ScopedWorkDir;
using testsupport::XmlElement;

namespace {

// Path-set file bytes: each path a list of points with their stored segment lengths.
std::string PathSetBytes(const std::vector<std::vector<SplinePoint>>& paths) {
    // Writes an int32 path count, then for each path an int32 point count, 20 zero bytes and the
    // points. Numbers go out as raw memory, so they have the byte order of the machine running the
    // test.
    std::string bytes;
    auto putInt = [&bytes](int32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    putInt(static_cast<int32_t>(paths.size()));
    for (const auto& points : paths) {
        putInt(static_cast<int32_t>(points.size()));
        bytes.append(std::string(20, '\0'));
        // The points are copied as they lie in memory, so a change to the layout of SplinePoint
        // changes these file bytes too.
        for (const SplinePoint& p : points) bytes.append(reinterpret_cast<const char*>(&p), sizeof(p));
    }
    return bytes;
}

// The length belongs to the stretch from this point to the next, so the last point of a path
// carries 0. The first path in SetUp stores 100, 100 and 0, which add up to its 200 pixels.
SplinePoint Point(int32_t x, int32_t y, float length) {
    SplinePoint p;
    p.x = x;
    p.y = y;
    p.scale = 1.0f;
    p.segmentLength = length;
    return p;
}

class TrajectoryEffectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A straight line to the right, 200 pixels, and one downwards, 300 pixels.
        mDir.Write("assets/paths/lines.bin",
                   PathSetBytes({{Point(0, 0, 100), Point(100, 0, 100), Point(200, 0, 0)},
                                 {Point(0, 0, 150), Point(0, 150, 150), Point(0, 300, 0)}}));
    }

    // Builds the effector the way a description does: the type attribute picks the class, then
    // Load reads the remaining attributes. The caller owns the result.
    std::unique_ptr<TTrajectoryEffector> Load(const std::string& attributes) {
        XmlElement element(("<effector type=\"trajectory\" " + attributes + "/>").c_str());
        std::unique_ptr<TEffector> made(TEffectorsFactory::CreateEffector(GetXmlString(element.get(), "type")));
        auto* trajectory = dynamic_cast<TTrajectoryEffector*>(made.get());
        EXPECT_TRUE(trajectory);
        // Ownership passes from the base pointer to the derived one. Without the release both
        // smart pointers would delete the same object.
        made.release();
        std::unique_ptr<TTrajectoryEffector> effector(trajectory);
        // EXPECT_TRUE records a failure but does not leave the function, so a failed cast still
        // gets here and must not be dereferenced.
        if (effector) effector->Load(element.get());
        return effector;
    }

    ScopedWorkDir mDir;
};

}  // namespace

TEST_F(TrajectoryEffectorTest, OneShotRunFollowsThePathFileAndHidesAtArrival) {
    // The first path is 200 pixels long and takes 2 seconds, which is 100 pixels per second or 50
    // per update of 0.5 s. The fourth update reaches x = 200 and hides the target, which ends the
    // loop before its limit of 6.
    auto effector = Load(R"(trajfile="paths/lines.bin" loop="1" calc_angle="0" time="2; 4; 9; 9")");
    // Items beyond the two paths are ignored.
    EXPECT_EQ(effector->mMover.mDurations, (std::vector<float>{2, 4}));
    TObject object;
    // Starts away from 0, so that the check in the loop shows the effector wrote the angle.
    object.mAngle = 1.0f;
    effector->SetTarget(&object);
    std::vector<float> xs;
    for (int i = 0; i < 6 && object.IsVisible(); ++i) {
        effector->Update(0.5f);
        xs.push_back(object.mX);
        EXPECT_FLOAT_EQ(object.mY, 0.0f);
        EXPECT_EQ(object.mAngle, 0.0f);  // no turning: the angle is forced to 0
    }
    // The reads of xs below need these entries; stopping here avoids indexing a vector that is too
    // short.
    ASSERT_GE(xs.size(), 4u);
    EXPECT_NEAR(xs[0], 50.0f, 0.01f);
    EXPECT_NEAR(xs[1], 100.0f, 0.01f);
    EXPECT_NEAR(xs.back(), 200.0f, 0.01f);
    EXPECT_FALSE(object.IsVisible());
    EXPECT_FALSE(effector->mMover.IsRunning());
    // A restart shows the target again and begins at the first point.
    effector->Start();
    EXPECT_TRUE(object.IsVisible());
    effector->Update(0.5f);
    EXPECT_NEAR(object.mX, 50.0f, 0.01f);
}

// Counts the updates until the target disappears. With time="1", four updates of 0.25 s cover the
// whole path, and the hiding must come on the fourth itself, not on a fifth. Zero time and zero
// length both count as arrived on the first update.
TEST_F(TrajectoryEffectorTest, AOneShotRunHidesOnTheUpdateThatReachesTheEnd) {
    mDir.Write("assets/paths/dot.bin", PathSetBytes({{Point(40, 60, 0)}}));
    const struct {
        const char* attributes;
        int hiddenOn;  // updates of 0.25 s until the target is hidden
    } cases[] = {
        {R"(trajfile="paths/lines.bin" loop="1" time="1")", 4},
        {R"(trajfile="paths/lines.bin" loop="1" time="0")", 1},  // infinite speed
        {R"(trajfile="paths/dot.bin" loop="1" time="1")", 1},    // a path of length 0
    };
    for (const auto& c : cases) {
        auto effector = Load(c.attributes);
        TObject object;
        effector->SetTarget(&object);
        int updates = 0;
        // The limit of 10 ends the loop even if the target is never hidden; the count then fails
        // the comparison below.
        while (object.IsVisible() && updates < 10) {
            effector->Update(0.25f);
            ++updates;
        }
        EXPECT_EQ(updates, c.hiddenOn) << c.attributes;
        EXPECT_FALSE(effector->mMover.IsRunning()) << c.attributes;
    }
}

// Index 1 is the downward path of 300 pixels. With time="2" it runs at 150 pixels per second, so
// one second gives y = 150; with "2;3" the second duration applies and gives 100. An index outside
// the file, or a file that does not exist, leaves the target where it was and the mover stopped.
TEST_F(TrajectoryEffectorTest, IndexAndDurationsPickThePath) {
    const struct {
        const char* attributes;
        float x, y;  // after one second
        bool moves;
    } cases[] = {
        {R"(trajfile="paths/lines.bin" trajindex="1" time="2")", 0, 150, true},    // one time for every path
        {R"(trajfile="paths/lines.bin" trajindex="1" time="2;3")", 0, 100, true},
        {R"(trajfile="paths/lines.bin" trajindex="2" time="2")", 7, 7, false},     // no such path
        {R"(trajfile="paths/lines.bin" trajindex="-1" time="2")", 7, 7, false},
        {R"(trajfile="paths/missing.bin" time="2")", 7, 7, false},
    };
    for (const auto& c : cases) {
        auto effector = Load(c.attributes);
        TObject object;
        // Neither path passes through (7, 7), so a target still there was not moved at all.
        object.SetPosition(7, 7, true);
        effector->SetTarget(&object);
        effector->Update(0.5f);
        effector->Update(0.5f);
        EXPECT_NEAR(object.mX, c.x, 0.01f) << c.attributes;
        EXPECT_NEAR(object.mY, c.y, 0.01f) << c.attributes;
        EXPECT_EQ(effector->mMover.IsRunning(), c.moves) << c.attributes;
    }
}

// Without loop="1" the run repeats. The path takes 1 second for 300 pixels, so 0.5 s gives y =
// 150; after the wrap at 1 s, another 0.25 s gives 75 from the start again.
TEST_F(TrajectoryEffectorTest, EndlessRunRestartsAndTurnsAlongThePath) {
    auto effector = Load(R"(trajfile="paths/lines.bin" trajindex="1" time="1")");
    TObject object;
    effector->SetTarget(&object);
    effector->Update(0.5f);
    EXPECT_NEAR(object.mY, 150.0f, 0.01f);
    // Rules out zero first, since the next comparison would also hold if both angles had stayed 0.
    EXPECT_NE(object.mAngle, 0.0f);
    EXPECT_FLOAT_EQ(object.mAngle, -effector->mMover.mMotion->mAngle);
    effector->Update(0.5f);  // arrives on the update that reaches the end, and starts over
    EXPECT_TRUE(effector->mMover.IsRunning());
    EXPECT_TRUE(object.IsVisible());
    effector->Update(0.25f);
    EXPECT_NEAR(object.mY, 75.0f, 0.01f);
}

// The ellipse is generated from attributes instead of read from a file: five points from x = 100
// out to 100 + 200 = 300 and back to 100. Points 1 and 3 lie 50 above and below the line y = 100,
// so their y values add up to 200 whichever side comes first.
TEST_F(TrajectoryEffectorTest, EllipseLoopAndNormalizedClone) {
    auto effector = Load(
        R"(trajfile="ellipse" elipsex1="100" elipsey1="100" elipsew="200" elipseh="0" amplituda="50" time="4")");
    ASSERT_EQ(effector->mMover.mPaths.GetCount(), 1);
    const SplinePath* loop = effector->mMover.mPaths.GetPath(0);
    ASSERT_EQ(loop->mCount, 5);
    EXPECT_EQ(loop->mPoints[0].x, 100);
    EXPECT_EQ(loop->mPoints[2].x, 300);
    EXPECT_EQ(loop->mPoints[2].y, 100);
    EXPECT_EQ(loop->mPoints[4].x, 100);
    EXPECT_EQ(std::abs(loop->mPoints[1].y - 100), 50);
    EXPECT_EQ(loop->mPoints[1].y + loop->mPoints[3].y, 200);  // bulging to each side

    // The file's paths begin at (0, 0), so x="10" y="20" shifts them by that much: the end of the
    // second path goes from y = 300 to 320.
    auto moved = Load(R"(trajfile="paths/lines.bin" normalize="1" x="10" y="20" hide="0" time="2")");
    std::unique_ptr<TEffector> copy(moved->Clone());
    auto* clone = dynamic_cast<TTrajectoryEffector*>(copy.get());
    ASSERT_TRUE(clone);
    EXPECT_FALSE(clone->mHide);
    EXPECT_TRUE(clone->mMover.IsRunning());
    ASSERT_EQ(clone->mMover.mPaths.GetCount(), 2);
    EXPECT_EQ(clone->mMover.mPaths.GetPath(1)->mPoints[2].y, 320);
    EXPECT_EQ(clone->mMover.mDurations, moved->mMover.mDurations);
    // The copy owns its paths: the original may go first.
    moved.reset();
    TObject object;
    clone->SetTarget(&object);
    // Half of the 2 seconds covers 100 of the 200 pixels, so x is 10 + 100 while y keeps the
    // offset of 20.
    clone->Update(1.0f);
    EXPECT_NEAR(object.mX, 110.0f, 0.01f);
    EXPECT_NEAR(object.mY, 20.0f, 0.01f);
}
