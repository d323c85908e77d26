// The ball shooter: the shot's speed from the pull and its rise per update step, a release
// while not ready, the landing on the bar, the ride and the delivery, partners that are
// missing or of the wrong class, and the saved state.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "core/BufferBin.h"
#include "scene_objects/puzzles/BallGames.h"
#include "scene_objects/puzzles/BallShooter.h"
#include "scene_objects/puzzles/FlexibleObjects.h"
#include "scene_objects/puzzles/Sliders.h"

using namespace testsupport;

namespace {

class BallShooterTest : public SceneObjectTest {
protected:
    void SetUp() override {
        SceneObjectTest::SetUp();
        Solid("rooms/test/spring.png", 30, 100, Rgba{200, 200, 200, 255});
    }
    // A 20 x 20 ball over a 100-pixel spring whose top is at 560, a 200 x 20 bar at
    // (400, barY) and a vertical handle of length 100.
    void LoadShooter(int barY, const std::string& springType = "udflex") {
        Load("<object type=\"ball_shooter_object\" id=\"sh\" ball=\"ball\" bar=\"bar\" handle=\"handle\" "
             "spring=\"spring\" del_pos=\"300\" ach_px=\"900\" ach_py=\"100\" aae=\"goal\">"
             "<object id=\"ball\" x=\"500\" y=\"500\" w=\"20\" h=\"20\"/>"
             "<object id=\"bar\" x=\"400\" y=\"" + std::to_string(barY) + "\" w=\"200\" h=\"20\"/>"
             "<object type=\"" + springType + "\" id=\"spring\" name=\"spring\" x=\"495\" y=\"560\"/>"
             "<object type=\"springedobj\" id=\"handle\" x=\"600\" y=\"500\" length=\"100\" horiz=\"0\"/>"
             "</object><object id=\"goal\"/>");
        space->LoadTextures();
        space->Show();
        shooter = Get<TBallShooterObject>("sh");
        ball = Get("ball");
        bar = Get("bar");
        space->Take();
    }
    int BallTop() { return static_cast<int>(ball->GetY()); }

    TBallShooterObject* shooter = nullptr;
    TObject* ball = nullptr;
    TObject* bar = nullptr;
};

TEST_F(BallShooterTest, AHalfPullShootsAtSixteenAndAHalfAndTheBallRisesOneStepAtATime) {
    LoadShooter(100);
    ASSERT_TRUE(shooter->HasPartners());
    // Not ready yet: a release moves the handle only.
    Get<TSpringedObject>("handle")->SetValue(0.5f);
    shooter->OnMouseUp(At(600, 550));
    EXPECT_EQ(shooter->mState, TBallShooterObject::kWaiting);
    Step(0.016f, 30);  // the handle springs back

    shooter->OnEffectorFinished(0);
    EXPECT_EQ(shooter->mState, TBallShooterObject::kReady);
    Get<TSpringedObject>("handle")->SetValue(0.5f);
    Step(0.016f);
    const int rest = BallTop();
    EXPECT_EQ(rest, static_cast<int>(Get("spring")->GetY() - 16.0f));
    shooter->OnMouseUp(At(600, 550));
    EXPECT_EQ(shooter->mState, TBallShooterObject::kFlying);
    EXPECT_FLOAT_EQ(shooter->mSpeed, 16.5f);
    EXPECT_TRUE(ball->IsActive());
    int top = BallTop();
    for (int rise : {16, 15, 14, 13}) {
        Step(0.016f);
        EXPECT_EQ(top - BallTop(), rise);
        top = BallTop();
    }
    // The ball turns and comes back to rest on the spring.
    for (int i = 0; i < 60 && shooter->mState == TBallShooterObject::kFlying; ++i) Step(0.016f);
    EXPECT_EQ(shooter->mState, TBallShooterObject::kReady);
    EXPECT_FALSE(ball->IsActive());
}

TEST_F(BallShooterTest, ABallLandingOnTheBarRidesItAndIsDeliveredPastTheThreshold) {
    LoadShooter(300);
    shooter->mState = TBallShooterObject::kFlying;
    shooter->mSpeed = -2.0f;
    shooter->mDeceleration = 1.06f;
    MoveDrawnTo(*ball, 500, 285, true);  // bottom 5 pixels below the bar's top, falling
    Step(0.016f);
    ASSERT_EQ(shooter->mState, TBallShooterObject::kRiding);
    EXPECT_EQ(BallTop(), 300 - 18);
    bar->SetPosition(350, 300, true);
    Step(0.016f);
    EXPECT_EQ(ball->GetX(), 450.0f);
    EXPECT_EQ(shooter->mState, TBallShooterObject::kRiding);
    bar->SetPosition(299, 300, true);
    Step(0.016f);
    EXPECT_EQ(shooter->mState, TBallShooterObject::kDelivering);
    Step(0.1f, 3);
    EXPECT_EQ(ball->GetX(), 900.0f);
    EXPECT_EQ(space->Take(), "activate goal");
    EXPECT_TRUE(shooter->IsLocked());

    // The state and the flight are saved.
    TBufferBin buffer;
    space->SaveObjectsState(buffer);
    LoadShooter(300);
    space->LoadObjectsState(buffer);
    EXPECT_EQ(Get<TBallShooterObject>("sh")->mState, TBallShooterObject::kDelivering);
}

TEST_F(BallShooterTest, ASpringOfAnotherClassCountsAsMissingAndTheShooterStandsStill) {
    LoadShooter(100, "cadrobj");
    EXPECT_FALSE(shooter->HasPartners());
    shooter->OnEffectorFinished(0);
    const int top = BallTop();
    shooter->OnMouseUp(At(600, 550));
    Step(0.016f, 5);
    EXPECT_EQ(shooter->mState, TBallShooterObject::kReady);
    EXPECT_EQ(BallTop(), top);
}

}  // namespace
