// The magnet balance: the weighted sum on its displays, the half-scale step that runs
// once, the hand step that waits for the hand to be let go, and descriptions it cannot
// work with.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "core/BufferBin.h"
#include "scene_objects/puzzles/Balance.h"
#include "scene_objects/puzzles/Clocks.h"
#include "scene_objects/puzzles/Sliders.h"

using namespace testsupport;

namespace {

// The space's log without the "clicked" lines every taken press adds.
std::string Steps(FixtureSpace& space) {
    // Joins the remaining lines with "; " and empties the log, so each call reports only what
    // happened since the one before. An empty string means that no step ran in between.
    std::string out;
    for (const std::string& l : space.lines) {
        if (l.compare(0, 8, "clicked ") != 0) out += (out.empty() ? "" : "; ") + l;
    }
    space.lines.clear();
    return out;
}

// Radians in one degree: the hand's angles are kept in radians, while the descriptions and the
// cases below give degrees.
constexpr float kDeg = 0.017453292f;

class BalanceTest : public SceneObjectTest {
protected:
    // The base fixture is set up first, then the two images that the sliders and the hand name are
    // written, so they exist before a test loads its description.
    void SetUp() override {
        SceneObjectTest::SetUp();
        Solid("rooms/test/thumb.png", 20, 20, Rgba{240, 200, 100, 255});
        Solid("rooms/test/hand.png", 60, 10, Rgba{240, 230, 200, 255});
    }
    static std::string Slider(const std::string& id, int y) {
        return "<object type=\"slider\" id=\"" + id + "\" x=\"100\" y=\"" + std::to_string(y) +
               "\" length=\"100\" thumb=\"thumb\"/>";
    }
    // Builds a balance with three magnet sliders, two display sliders and the hand as magnet4,
    // followed by the objects its steps activate. Naming a child in skip leaves it out, which is
    // how the disabled cases are made.
    static std::string Balance(const std::string& values, const std::string& hand = "lbound=\"0\" ubound=\"90\"",
                               const std::string& skip = "") {
        std::string s = "<object type=\"balance_object\" id=\"bal\" values=\"" + values +
                        "\" aae=\"half;effdone;handset\">";
        const char* sliders[] = {"magnet1", "magnet2", "magnet3", "balance_left", "balance_right"};
        for (int i = 0; i < 5; ++i) {
            // The y position comes from the index, not from the number of sliders added, so
            // leaving one out does not move the others. The first magnet is at y = 100 in every
            // case, where the tests click.
            if (skip != sliders[i]) s += Slider(sliders[i], 100 + 50 * i);
        }
        if (skip != "magnet4")
            s += "<object type=\"limitedarrow\" id=\"magnet4\" name=\"hand\" x=\"400\" y=\"100\" " + hand + "/>";
        return s + "</object><object id=\"half\"/><object id=\"handset\"/>";
    }
    // Loads a new balance on each call, so a pointer from an earlier call has to be replaced by
    // the returned one.
    TBalanceObject* Make(const std::string& values) {
        Load(Balance(values));
        space->LoadTextures();
        space->Show();
        return Get<TBalanceObject>("bal");
    }
    float Left() { return Get<TSliderObject>("balance_left")->GetValue(); }
    float Right() { return Get<TSliderObject>("balance_right")->GetValue(); }
};

// The first three values weigh the sliders, the fourth the hand, and the fifth is the full scale.
// The hand counts fully at its lower bound and not at all at its upper: at 45 of 90 degrees it
// gives 40 / 2 = 20. In the last case 30 degrees leaves two thirds of 40, 26.67, cut to 26, plus
// 10 + 20 + 30.
TEST_F(BalanceTest, TheDisplaysShowTheWeightedSumOfTheMagnets) {
    struct Case {
        float m1, m2, m3, handDeg;
        int sum;
    } cases[] = {
        {0, 0, 0, 0, 40},
        {1, 0, 0, 0, 50},
        {0.5f, 0.5f, 0.5f, 45, 20 + 5 + 10 + 15},
        {0.33f, 0.33f, 0.33f, 90, 3 + 6 + 9},  // every term truncated on its own
        {1, 1, 1, 30, 26 + 60},
    };
    TBalanceObject* bal = Make("10,20,30,40,100");
    EXPECT_TRUE(bal->IsUsable());
    // The sum is 40 of a full scale of 100 at the start. The right display shows that share and
    // the left one the rest.
    EXPECT_FLOAT_EQ(Right(), 0.4f);
    EXPECT_FLOAT_EQ(Left(), 0.6f);
    for (const Case& c : cases) {
        bal->mMagnets[0]->SetValue(c.m1);
        bal->mMagnets[1]->SetValue(c.m2);
        bal->mMagnets[2]->SetValue(c.m3);
        bal->mHand->mAngle = c.handDeg * kDeg;
        EXPECT_EQ(bal->Sum(), c.sum) << c.m1 << " " << c.handDeg;
    }
}

TEST_F(BalanceTest, APressAnimatesTheDisplaysAndHalfScaleRunsItsStepOnce) {
    TBalanceObject* bal = Make("10,20,30,40,100");
    EXPECT_EQ(Steps(*space), "");
    // Drag magnet 1 to the end: its thumb is picked up, follows and is put down.
    EXPECT_TRUE(Click(100, 100));
    ASSERT_TRUE(bal->mMagnets[0]->IsDragging());
    bool hovered = false;
    // The slider runs from x = 100 to 200, so a pointer at 250 is past its end and the value stops
    // at 1.
    bal->OnMouseMove(At(250, 100), hovered);
    EXPECT_FLOAT_EQ(bal->mMagnets[0]->GetValue(), 1.0f);
    Click(250, 100);
    EXPECT_FALSE(bal->mMagnets[0]->IsDragging());
    // Magnet 1 now adds 10 to the hand's 40, which makes 50, exactly half of 100.
    EXPECT_EQ(Steps(*space), "activate half");
    // The right display goes from 0.4 to 0.5 in half a second, so after 0.25 s it is midway at
    // 0.45.
    Step(0.25f);
    EXPECT_NEAR(Right(), 0.45f, 1e-3f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(Right(), 0.5f);
    EXPECT_FLOAT_EQ(Left(), 0.5f);
    // Away and back to half scale: the step does not run again.
    bal->mMagnets[0]->SetValue(0.0f);
    // The point is clear of the sliders and the hand, so this press picks nothing up and the value
    // just set stays. The sum goes from 50 to 40 here, and back to 50 before the next press.
    Click(600, 600);
    bal->mMagnets[0]->SetValue(1.0f);
    Click(600, 600);
    EXPECT_EQ(Steps(*space), "");
    // The flag is saved.
    TBufferBin buffer;
    space->SaveObjectsState(buffer);
    // A new balance starts with a sum of 40, so the flag checked below has to come from the
    // buffer.
    bal = Make("10,20,30,40,100");
    space->LoadObjectsState(buffer);
    EXPECT_EQ(bal->mHalfReached, 1);
}

// Three things are needed for the hand step: an activation, a hand close to its upper bound and a
// hand that is not held. The test supplies them one at a time, with an update after each to show
// that the step waits for the last.
TEST_F(BalanceTest, TheHandStepWaitsUntilTheHandIsLetGoNearItsUpperBound) {
    TBalanceObject* bal = Make("10,20,30,40,100");
    bal->ActivateNoArgs();
    EXPECT_NEAR(bal->mHand->mRightAngle, 90 * kDeg, 1e-6f);
    Step(0.016f);
    EXPECT_EQ(Steps(*space), "");
    EXPECT_TRUE(space->OnMouseDown(At(450, 104)));  // held: no release yet
    ASSERT_TRUE(bal->mHand->IsGrabbed());
    bal->OnMouseDrag(At(404, 160));
    bal->OnMouseDrag(At(400, 160));
    // About 85 of 90 degrees: the hand does not have to reach the bound exactly.
    EXPECT_NEAR(bal->mHand->mAngle / kDeg, 85.0f, 1.0f);
    Step(0.016f);
    EXPECT_EQ(Steps(*space), "");  // still held
    bal->OnMouseUp(At(400, 160));
    // The release alone is not checked for a step; the update after it is what finds the hand
    // free.
    Step(0.016f);
    EXPECT_EQ(Steps(*space), "activate handset");
    Step(0.016f);
    EXPECT_EQ(Steps(*space), "");  // once per activation
    // Called directly, with no update after it. The second name in the aae list is activated at
    // once.
    bal->OnEffectorFinished(0);
    EXPECT_EQ(Steps(*space), "activate effdone");
}

// Each case breaks one requirement: five values, a full scale other than 0, a hand with room to
// turn, and all the children present. The log field holds the middle of the expected message.
TEST_F(BalanceTest, ABalanceItCannotWorkWithIsDisabledWhenShown) {
    struct Case {
        std::string values, hand, skip, log;
    } cases[] = {
        {"10,20,30,40", "lbound=\"0\" ubound=\"90\"", "", "4 values of 5"},
        {"10,20,30,40,0", "lbound=\"0\" ubound=\"90\"", "", "a full scale of 0"},
        {"10,20,30,40,100", "lbound=\"45\" ubound=\"45\"", "", "a hand whose bounds are equal"},
        {"10,20,30,40,100", "lbound=\"0\" ubound=\"90\"", "balance_right", "a missing magnet or display"},
        {"10,20,30,40,100", "lbound=\"0\" ubound=\"90\"", "magnet4", "a missing magnet or display"},
    };
    for (const Case& c : cases) {
        Load(Balance(c.values, c.hand, c.skip));
        space->LoadTextures();
        space->Show();
        auto* bal = Get<TBalanceObject>("bal");
        EXPECT_FALSE(bal->IsUsable()) << c.log;
        EXPECT_NE(LogText().find("balance_object bal: " + c.log + ", the balance is disabled"), std::string::npos)
            << c.log;
        // It still passes events to its children and never runs a step.
        bal->ActivateNoArgs();
        // Magnet 1 is present in all the cases, so the press has a child to land on even though
        // the balance is disabled.
        EXPECT_TRUE(Click(100, 100));
        Step(0.016f);
        EXPECT_EQ(Steps(*space), "") << c.log;
    }
}

}  // namespace
