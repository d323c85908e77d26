// Weighing scales: the beam's target angle and swing time, weights put on pans by their
// tools (capacity, refusals, the pan's layout) and completion once the beam settles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SceneObjectFixture.h"
#include "scene/Tool.h"
#include "scene_objects/puzzles/Scales.h"
#include "ui/MessageManager.h"

using namespace testsupport;

namespace {

constexpr float kDeg = 0.017453292f;

class ScalesTest : public SceneObjectTest {
protected:
    void TearDown() override {
        SceneObjectTest::TearDown();
        DestroyMessageManager();
    }
    // A scale at (200, 100) with 100-pixel arms, 30 degrees at most, full tilt at a
    // difference of 10; pans of 60 x 40 with their plate 40 pixels down. Weights w1..w4
    // (tags 3, 4, 3, 1) stand on a shelf.
    void LoadScale(const std::string& scale, const std::string& leftPan = "maxobj=\"2\"",
                   const std::string& rightPan = "maxobj=\"2\"") {
        Load("<object type=\"weight_system\" id=\"s\" x=\"200\" y=\"100\" sholder=\"100\" maxangle=\"30\" "
             "maxweightdif=\"10\" tool=\"w1,w2,w3,w4\" aat=\"done\" " +
             scale + ">" + Pan("left", leftPan) + Pan("right", rightPan) +
             "<object id=\"arrow\" w=\"10\" h=\"10\" tcx=\"5\" tcy=\"5\"/></object>"
             "<object id=\"shelf\">" +
             Weight("w1", 3, 10) + Weight("w2", 4, 20) + Weight("w3", 3, 10) + Weight("w4", 1, 10) +
             "</object><object id=\"loose\" tag=\"5\" w=\"10\" h=\"10\"/><object id=\"done\"/>");
        space->LoadTextures();
        space->Show();
        Step(0.016f);
        scaleObject = Get<TWeightSystemObject>("s");
        left = Get<TWeightPartObject>("left");
        right = Get<TWeightPartObject>("right");
    }
    static std::string Pan(const std::string& id, const std::string& attributes) {
        return "<object type=\"weight_part\" id=\"" + id + "\" w=\"60\" h=\"40\" platex=\"5\" platey=\"40\" " +
               "platew=\"50\" " + attributes + "/>";
    }
    static std::string Weight(const std::string& id, int tag, int width) {
        return "<object id=\"" + id + "\" tag=\"" + std::to_string(tag) + "\" w=\"" + std::to_string(width) +
               "\" h=\"20\" cob=\"1\"/>";
    }
    // Presses at the point holding the tool of that id; the hub then delivers.
    bool Use(const std::string& toolId, int x, int y, bool complete = true) {
        TTool tool;
        tool.mId = toolId;
        tool.mRoomTool = complete ? 1 : 0;
        SceneMouseEvent e = At(x, y);
        e.mTool = &tool;
        const bool taken = space->OnMouseDown(e);
        GetMessageManager()->Dispatch();
        return taken;
    }
    // Puts weights of these tags straight on the pans (owned by them).
    static void PutWeights(TWeightPartObject* pan, const std::vector<float>& tags) {
        for (float tag : tags) {
            auto* w = new TObject();
            w->mTag = tag;
            pan->AddChild(w);
        }
    }
    // Left pan top-left is the left arm end at a level beam: (100, 100); right (300, 100).
    static constexpr int kLeftX = 110, kRightX = 310, kPanY = 110;

    TWeightSystemObject* scaleObject = nullptr;
    TWeightPartObject* left = nullptr;
    TWeightPartObject* right = nullptr;
};

TEST_F(ScalesTest, BeamTargetAndSwingTimeFollowThePanTotals) {
    const float m = 30 * kDeg;
    struct Case {
        std::vector<float> left, right;
        float start, target, time;
    } cases[] = {
        {{5}, {}, 0, -m, 0.3f},          // one side only: full tilt in 0.3 s, whatever the weight
        {{}, {1}, -m, m, 0.3f},
        {{5}, {5}, -m, 0, 1.0f},         // equal: back to level over |a| / M
        {{6}, {4}, 0, -0.2f * m, 0.2f},  // difference 2 of 10
        {{30}, {10}, 0, -m, 1.0f},       // left heavier by 20: stops at the maximum
        {{10}, {30}, 0, 2 * m, 2.0f},    // right heavier by 20 is not limited: past the maximum
    };
    for (const Case& c : cases) {
        LoadScale("");
        PutWeights(left, c.left);
        PutWeights(right, c.right);
        scaleObject->mTilt.Set(c.start);
        scaleObject->Balance();
        EXPECT_NEAR(scaleObject->mTilt.mTo, c.target, 1e-5f);
        EXPECT_NEAR(scaleObject->mTilt.mDuration, c.time, 1e-5f);
        Step(c.time / 2);
        EXPECT_NEAR(scaleObject->BeamAngle(), (c.start + c.target) / 2, 1e-4f);
        Step(c.time / 2 + 0.001f);
        EXPECT_NEAR(scaleObject->mAngle, c.target, 1e-5f);
    }
    // Both empty, or already at the target: nothing starts.
    LoadScale("");
    scaleObject->Balance();
    EXPECT_FALSE(scaleObject->mTilt.IsRunning());
}

TEST_F(ScalesTest, ZeroAngleOrDifferenceIsTakenAsOne) {
    LoadScale("");
    Load("<object type=\"weight_system\" id=\"s\" maxangle=\"0\" maxweightdif=\"0\"/>");
    auto* s = Get<TWeightSystemObject>("s");
    EXPECT_FLOAT_EQ(s->mMaxAngle, kDeg);
    EXPECT_FLOAT_EQ(s->mMaxWeightDiff, 1.0f);
    EXPECT_NE(LogText().find("weight_system s: maxangle 0 cannot scale the beam, 1 is used"), std::string::npos);
    EXPECT_NE(LogText().find("weight_system s: maxweightdif 0 cannot scale the beam, 1 is used"), std::string::npos);
    s->Balance();  // both empty: no division by zero, no motion
    EXPECT_FALSE(std::isnan(s->mTilt.mTo));
}

TEST_F(ScalesTest, AWeightToolMovesTheWeightOntoThePanAndTheBeamFollows) {
    LoadScale("");
    ASSERT_TRUE(Use("w2", kLeftX, kPanY));
    TObject* w2 = Get("w2");
    EXPECT_EQ(space->FindParentOf(w2), left);
    EXPECT_TRUE(Get("shelf")->GetChildren().size() == 3u);
    // The weight stands centred on the plate: (50 - 20) / 2 + 5 = 20 from the pan's left,
    // its bottom on the plate line.
    EXPECT_FLOAT_EQ(w2->mX, 120.0f);
    EXPECT_FLOAT_EQ(w2->mY, 120.0f);
    ASSERT_TRUE(scaleObject->mTilt.IsRunning());
    Step(0.11f, 3);
    EXPECT_NEAR(scaleObject->mAngle, -30 * kDeg, 1e-5f);
    // The left arm end went down, the pan and its weight with it; the arrow stays centred.
    const float lx = 200 + std::cos(-30 * kDeg + 3.1415927f) * 100, ly = 100 + std::sin(-30 * kDeg + 3.1415927f) * 100;
    EXPECT_EQ(scaleObject->mLeftEnd.x, static_cast<int>(lx));
    EXPECT_EQ(scaleObject->mLeftEnd.y, static_cast<int>(ly));
    EXPECT_NEAR(left->mY, ly, 1e-3f);
    EXPECT_NEAR(w2->mY, ly + 20, 1e-3f);
    EXPECT_EQ(Get("arrow")->mX, 195.0f);

    // A second weight lies beside the first; the pair is centred again.
    const float panX = left->mX;
    ASSERT_TRUE(Use("w1", static_cast<int>(panX) + 10, static_cast<int>(left->mY) + 10));
    EXPECT_FLOAT_EQ(w2->mX, panX + 15);  // (50 - 30) / 2 + 5 = 15, then w1 after it
    EXPECT_FLOAT_EQ(Get("w1")->mX, panX + 35);
    EXPECT_FLOAT_EQ(left->Total(), 7.0f);
}

TEST_F(ScalesTest, PlacementsThatMustBeRefused) {
    struct Case {
        const char* leftPan;
        const char* tool;
        bool complete;
        int accepted;  // of three tries on the left pan
        const char* log;
    } cases[] = {
        {"maxobj=\"2\"", "w1", true, 2, nullptr},  // the third does not fit
        {"maxobj=\"0\"", "w1", true, 3, nullptr},  // no limit
        {"maxobj=\"-1\"", "w1", true, 0, nullptr},  // takes none
        {"maxobj=\"0\"", "w1", false, 0, nullptr},  // an incomplete tool is a wrong one
        {"maxobj=\"0\"", "hammer", true, 0, nullptr},  // not in the scale's tool list
        {"maxobj=\"0\" tool=\"ghost\"", "ghost", true, 0, "tool ghost names no weight an object holds"},
        {"maxobj=\"0\" tool=\"loose\"", "loose", true, 0, "tool loose names no weight an object holds"},
    };
    for (const Case& c : cases) {
        LoadScale("", c.leftPan);
        const char* weights[] = {"w1", "w2", "w3"};
        int accepted = 0;
        for (const char* w : weights) {
            const std::string id = std::string(c.tool) == "w1" ? w : c.tool;
            Use(id, kLeftX, kPanY, c.complete);
            accepted = static_cast<int>(left->GetChildren().size());
        }
        EXPECT_EQ(accepted, c.accepted) << c.leftPan << " " << c.tool;
        EXPECT_EQ(scaleObject->mWrongClick != 0, !c.complete || std::string(c.tool) == "hammer") << c.tool;
        if (c.log) {
            EXPECT_NE(LogText().find(c.log), std::string::npos) << c.tool;
        }
        // Nothing was lost on the way: every weight is still in the room.
        for (const char* w : weights) EXPECT_NE(space->FindObjectByName(w), nullptr);
        EXPECT_NE(space->FindObjectByName("loose"), nullptr);
    }
    // Outside both pans the weight stays where it is.
    LoadScale("");
    EXPECT_FALSE(Use("w1", 200, 300));
    EXPECT_EQ(space->FindParentOf(Get("w1")), Get("shelf"));
}

TEST_F(ScalesTest, CompletesOnceTheBeamSettlesWithTheWantedTotal) {
    LoadScale("completevalue=\"7\"");
    ASSERT_TRUE(Use("w1", kLeftX, kPanY));
    ASSERT_TRUE(Use("w2", kRightX, kPanY));  // 3 against 4: a small tilt to the right
    Step(0.016f);
    EXPECT_EQ(space->Take(), "");  // the beam is still moving
    Step(0.1f, 2);
    EXPECT_EQ(space->Take(), "activate done");
    EXPECT_TRUE(scaleObject->IsInPlace());
    EXPECT_NEAR(scaleObject->mAngle, 3 * kDeg, 1e-5f);
    Step(0.1f, 3);
    EXPECT_EQ(space->Take(), "");

    // A complete value of 0 never completes, even on empty pans.
    LoadScale("");
    Step(0.1f, 5);
    EXPECT_EQ(space->Take(), "");
    EXPECT_FALSE(scaleObject->IsInPlace());
}

TEST_F(ScalesTest, KeepOrderMakesThePansTakeTheirWeightsInTurn) {
    Load("<object type=\"weight_system\" id=\"s\" x=\"200\" y=\"100\" sholder=\"100\" keeporder=\"1\">" +
         Pan("left", "tool=\"w1\" maxclickstool=\"5\"") + Pan("right", "tool=\"w2\"") +
         "</object><object id=\"shelf\">" + Weight("w1", 3, 10) + Weight("w2", 4, 20) + "</object>");
    space->LoadTextures();
    space->Show();
    Step(0.016f);
    right = Get<TWeightPartObject>("right");
    left = Get<TWeightPartObject>("left");
    // The left pan waits for w1 (it has not been used with a tool): w2 is refused.
    EXPECT_TRUE(Use("w2", kRightX, kPanY));
    EXPECT_TRUE(right->GetChildren().empty());
    left->mUsedWithTool = 1;
    EXPECT_TRUE(Use("w2", kRightX, kPanY));
    EXPECT_EQ(right->GetChildren().size(), 1u);
}

}  // namespace
