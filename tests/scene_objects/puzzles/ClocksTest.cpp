// Clock hands and clocks: the pointer angle in whole degrees, the 15-degree snap, a right
// angle given by a point above the pivot, the limited hand's bounds, the moving hand's
// ticks, and clocks that complete when their last hand is set, by click or by tool.
#include <gtest/gtest.h>

#include <cmath>

#include "SceneObjectFixture.h"
#include "core/BufferBin.h"
#include "scene/Tool.h"
#include "scene_objects/puzzles/Clocks.h"

using namespace testsupport;

namespace {

constexpr float kDeg = 0.017453292f;

float Degrees(float radians) { return radians * 57.2957763671875f; }

class ClockTest : public SceneObjectTest {
protected:
    void SetUp() override {
        SceneObjectTest::SetUp();
        Solid("rooms/test/hand.png", 60, 10, Rgba{240, 230, 200, 255});
    }
    // A hand with its pivot at (x, y) pointing right (its picture spans x..x+60, y..y+10).
    static std::string Hand(const std::string& id, int x, int y, const std::string& attributes,
                            const std::string& type = "clockarrow") {
        return "<object type=\"" + type + "\" id=\"" + id + "\" name=\"hand\" x=\"" + std::to_string(x) + "\" y=\"" +
               std::to_string(y) + "\" " + attributes + "/>";
    }
    // Turns the hand as if grabbed at (x, y) with the hand at deg degrees (half a degree up,
    // so that the whole-degree truncation lands on deg).
    static void Aim(TClockArrowObject* h, float deg, int x = 500, int y = 500) {
        h->mGrabAngle = (deg + 0.5f) * kDeg;
        h->mGrabX = x;
        h->mGrabY = y;
        h->FollowPointer(x, y);
    }
};

TEST_F(ClockTest, ThePointerTurnsTheHandInWholeDegreesAboutItsPivot) {
    Load(Hand("h", 100, 100, "rightangle=\"90\""));
    auto* h = Get<TClockArrowObject>("h");
    struct Case {
        float grabDeg;
        int grabX, grabY, x, y;
        int expect;
    } cases[] = {
        {0, 150, 100, 100, 150, 89},   // a quarter turn; 89.99999 truncates
        {0, 150, 100, 100, 50, 271},   // -89.99999 truncates to -89, which is 271
        {350, 150, 100, 150, 110, 1},  // past 360 wraps
        {0, 150, 100, 50, 101, 178},
        {10, 150, 100, 150, 100, 9},   // no motion: the grab angle, truncated
        {0, 150, 100, 150, 100, 0},
    };
    for (const Case& c : cases) {
        h->mGrabAngle = c.grabDeg * kDeg;
        h->mGrabX = c.grabX;
        h->mGrabY = c.grabY;
        EXPECT_NEAR(Degrees(h->PointerAngle(c.x, c.y)), c.expect, 1e-3f) << c.grabDeg << " to " << c.x << "," << c.y;
    }
}

TEST_F(ClockTest, AHandLetGoWithinFifteenDegreesSnapsToItsRightAngle) {
    Load(Hand("h", 100, 100, "rightangle=\"90\" aae=\"done\"") + "<object id=\"done\"/>");
    space->LoadTextures();
    auto* h = Get<TClockArrowObject>("h");
    EXPECT_TRUE(Click(150, 104));
    ASSERT_TRUE(h->IsGrabbed());
    bool hovered = false;
    EXPECT_TRUE(h->OnMouseMove(At(100, 150), hovered));
    EXPECT_NEAR(Degrees(h->mAngle), 85.0f, 1e-3f);  // the grab was 4.6 degrees below the hand's line
    struct Case {
        float deg;
        bool snaps;
    } cases[] = {{75.0f, true}, {105.0f, true}, {74.5f, false}, {106.0f, false}};
    for (const Case& c : cases) {
        h->mAngle = c.deg * kDeg;
        EXPECT_EQ(h->IsNearRightAngle(), c.snaps) << c.deg;
    }
    // Let go too far away: dropped, not set; picked up again and let go near: set.
    h->mAngle = 60.0f * kDeg;
    Click(400, 400);
    EXPECT_FALSE(h->IsGrabbed());
    EXPECT_FALSE(h->IsInPlace());
    EXPECT_EQ(space->Take(), "");
    Click(150, 104);
    ASSERT_TRUE(h->IsGrabbed());
    h->mAngle = 80.0f * kDeg;
    Click(400, 400);
    EXPECT_TRUE(h->IsInPlace());
    EXPECT_NEAR(Degrees(h->mAngle), 90.0f, 1e-3f);
    EXPECT_EQ(space->Take(), "activate done; clicked h");
    // A hand in place is not picked up again.
    Click(101, 149);
    EXPECT_FALSE(h->IsGrabbed());
}

TEST_F(ClockTest, AHandIsPressedWhereItsPictureIsDrawnAboutItsPivot) {
    // The pivot is 5 pixels into the picture: drawn, the hand covers y 95..105 at angle 0.
    for (float deg : {0.0f, 90.0f}) {
        Load(Hand("h", 100, 100, "tcx=\"5\" tcy=\"5\" angle=\"" + std::to_string(static_cast<int>(deg)) + "\""));
        space->LoadTextures();
        space->Show();
        auto* h = Get<TClockArrowObject>("h");
        const bool down = deg != 0.0f;
        // Across the needle 40 pixels out: 3 pixels to one side hits, 8 to the other misses.
        EXPECT_TRUE(h->PointInside(down ? 103 : 140, down ? 140 : 97)) << deg;
        EXPECT_FALSE(h->PointInside(down ? 92 : 140, down ? 140 : 108)) << deg;
    }
}

TEST_F(ClockTest, ARightAngleGivenByAPointAboveThePivotCanBeReached) {
    Load(Hand("h", 100, 100, "rx=\"100\" ry=\"40\" aae=\"done\"") + "<object id=\"done\"/>" +
         Hand("left", 100, 300, "rx=\"20\" ry=\"300\""));
    auto* h = Get<TClockArrowObject>("h");
    EXPECT_NEAR(Degrees(h->mRightAngle), 270.0f, 1e-3f);
    EXPECT_NEAR(Degrees(Get<TClockArrowObject>("left")->mRightAngle), 180.0f, 1e-3f);
    space->LoadTextures();
    Click(150, 104);
    ASSERT_TRUE(h->IsGrabbed());
    Aim(h, 262.0f);
    Click(400, 400);
    EXPECT_TRUE(h->IsInPlace());
    EXPECT_EQ(space->Take(), "activate done; clicked h");
}

TEST_F(ClockTest, TheLimitedHandTurnsWhileDraggedAndStaysWithinItsBounds) {
    struct Case {
        int lower, upper;
        float from, to;
        int expect;
    } cases[] = {
        {300, 60, 0, 350, 350},  // a range through 0
        {300, 60, 0, 30, 30},
        {300, 60, 10, 200, 300},  // outside: the bound the rule picks
        {0, 90, 80, 200, 90},
        {0, 90, 5, 300, 0},
        {0, 90, 45, 90, 90},
    };
    for (const Case& c : cases) {
        Load(Hand("h", 100, 100,
                  "lbound=\"" + std::to_string(c.lower) + "\" ubound=\"" + std::to_string(c.upper) + "\"",
                  "limitedarrow"));
        auto* h = Get<TLimitedArrowObject>("h");
        h->mAngle = c.from * kDeg;
        Aim(h, c.to);
        EXPECT_NEAR(Degrees(h->mAngle), c.expect, 1e-3f) << c.lower << ".." << c.upper << " to " << c.to;
    }
    // Press picks it up, drags turn it, the release drops it; it never sets itself.
    Load(Hand("h", 100, 100, "lbound=\"0\" ubound=\"180\" rightangle=\"90\"", "limitedarrow"));
    space->LoadTextures();
    auto* h = Get<TLimitedArrowObject>("h");
    EXPECT_TRUE(space->OnMouseDown(At(150, 100)));
    ASSERT_TRUE(h->IsGrabbed());
    bool hovered = false;
    h->OnMouseMove(At(100, 150), hovered);
    EXPECT_EQ(h->mAngle, 0.0f);
    EXPECT_TRUE(h->OnMouseDrag(At(100, 150)));
    EXPECT_NEAR(Degrees(h->mAngle), 89.0f, 1e-3f);
    EXPECT_FALSE(h->OnMouseUp(At(100, 150)));
    EXPECT_FALSE(h->IsGrabbed());
    EXPECT_FALSE(h->IsInPlace());
    EXPECT_FALSE(h->OnMouseDrag(At(50, 100)));
}

TEST_F(ClockTest, TheMovingHandTicksOneDivisionAtATime) {
    Load(Hand("m", 100, 100, "div_num=\"60\" time_per_div=\"1.0\" start_count=\"58\"", "moving_clock_arrow"));
    auto* m = Get<TMovingClockArrowObject>("m");
    EXPECT_NEAR(m->mTickTime, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(m->mTackTime, 2.0f / 3.0f, 1e-6f);
    space->LoadTextures();  // sets the hand at its count and starts the first tick
    EXPECT_EQ(m->mPhase, TMovingClockArrowObject::kTurning);
    EXPECT_EQ(m->mCount, 59);
    Step(0.17f);
    EXPECT_NEAR(Degrees(m->mAngle), 58 * 6 + 3.06f, 0.1f);
    Step(0.17f);
    EXPECT_NEAR(Degrees(m->mAngle), 59 * 6, 1e-2f);
    EXPECT_EQ(m->mPhase, TMovingClockArrowObject::kPausing);
    Step(0.6f);
    EXPECT_EQ(m->mPhase, TMovingClockArrowObject::kPausing);
    Step(0.1f);
    EXPECT_EQ(m->mPhase, TMovingClockArrowObject::kTurning);
    EXPECT_EQ(m->mCount, 0);  // after the last division the count starts again
    // Locked, it stands still.
    m->Lock();
    const float angle = m->mAngle;
    Step(1.0f, 3);
    EXPECT_EQ(m->mAngle, angle);
    // The tick and pause state is saved and comes back.
    m->Unlock();
    Step(0.1f);
    TBufferBin buffer;
    space->SaveObjectsState(buffer);
    Load(Hand("m", 100, 100, "div_num=\"60\" time_per_div=\"1.0\"", "moving_clock_arrow"));
    space->LoadObjectsState(buffer);
    EXPECT_FALSE(buffer.ReadFailed());
    m = Get<TMovingClockArrowObject>("m");
    EXPECT_EQ(m->mPhase, TMovingClockArrowObject::kTurning);
    EXPECT_EQ(m->mCount, 0);
    EXPECT_NEAR(Degrees(m->mAngle), 59 * 6 + 1.8f, 0.1f);
}

TEST_F(ClockTest, ADivisionCountBelowOneIsTakenAsOne) {
    for (const char* divisions : {"0", "-3"}) {
        Load(Hand("m", 100, 100, std::string("div_num=\"") + divisions + "\" time_per_div=\"0.3\"",
                  "moving_clock_arrow"));
        space->LoadTextures();
        auto* m = Get<TMovingClockArrowObject>("m");
        EXPECT_EQ(m->mDivisions, 1);
        Step(0.1f, 12);
        EXPECT_EQ(m->mCount, 0);
    }
    EXPECT_NE(LogText().find("moving_clock_arrow m: div_num -3 is not usable"), std::string::npos);
}

TEST_F(ClockTest, AClockCompletesOnThePressThatSetsItsLastHand) {
    Load("<object type=\"clock\" id=\"clock\" aae=\"open\">" + Hand("a", 100, 100, "rightangle=\"90\"") +
         Hand("b", 300, 100, "rightangle=\"0\"") + "</object><object id=\"open\"/>");
    space->LoadTextures();
    auto* clock = Get<TClockObject>("clock");
    auto* a = Get<TClockArrowObject>("a");
    auto* b = Get<TClockArrowObject>("b");
    EXPECT_TRUE(Click(150, 104));
    ASSERT_TRUE(a->IsGrabbed());
    bool hovered = false;
    EXPECT_TRUE(clock->OnMouseMove(At(100, 150), hovered));
    EXPECT_NEAR(Degrees(a->mAngle), 85.0f, 1e-3f);
    // A press over the other hand only lets the held one go: at most one hand is held.
    EXPECT_TRUE(Click(350, 104));
    EXPECT_TRUE(a->IsInPlace());
    EXPECT_FALSE(b->IsGrabbed());
    EXPECT_FALSE(clock->IsInPlace());
    EXPECT_EQ(space->Take(), "clicked a");
    EXPECT_TRUE(Click(350, 104));
    ASSERT_TRUE(b->IsGrabbed());
    EXPECT_TRUE(Click(350, 104));  // let go where it stands, on its right angle
    EXPECT_TRUE(clock->IsInPlace());
    EXPECT_EQ(space->Take(), "clicked b; activate open; clicked clock; clicked clock");
    // Complete once: further presses are not taken.
    EXPECT_FALSE(Click(150, 104));
    EXPECT_EQ(space->Take(), "");
}

TEST_F(ClockTest, AClockTakesToolsForItsHandsInOrderWhenAskedAndRefusesOthers) {
    TTool first, second, stray;
    first.mId = "first";
    second.mId = "second";
    stray.mId = "stray";
    for (TTool* t : {&first, &second, &stray}) t->mRoomTool = 1;
    Load("<object type=\"clock\" id=\"clock\" keeporder=\"1\">" + Hand("a", 100, 100, "tool=\"first\"") +
         Hand("b", 300, 100, "tool=\"second\"") + "</object>");
    auto* clock = Get<TClockObject>("clock");
    EXPECT_TRUE(clock->AcceptsTools());
    EXPECT_TRUE(clock->AcceptsTool(&first));
    EXPECT_FALSE(clock->AcceptsTool(&second));  // the first hand has not had its tool
    EXPECT_FALSE(clock->AcceptsTool(&stray));
    Get<TClockArrowObject>("a")->mUsedWithTool = 1;
    EXPECT_TRUE(clock->AcceptsTool(&second));
    clock->mKeepOrder = 0;
    Get<TClockArrowObject>("a")->mUsedWithTool = 0;
    EXPECT_TRUE(clock->AcceptsTool(&second));
    // A tool no hand takes is refused, not handed to a missing hand.
    space->LoadTextures();
    SceneMouseEvent e = At(150, 104);
    e.mTool = &stray;
    EXPECT_TRUE(clock->OnMouseDown(e));
    EXPECT_EQ(clock->mWrongClick, 1);
    // A held hand pressed with a tool it refuses stays held.
    auto* a = Get<TClockArrowObject>("a");
    Click(150, 104);
    ASSERT_TRUE(a->IsGrabbed());
    EXPECT_TRUE(a->OnMouseDown(e));
    EXPECT_TRUE(a->IsGrabbed());
}

}  // namespace
