// Ball games: the gun ball's flights, pause, bounce, ride and delivery against its barrier
// (and a barrier that is missing or given later), and the shutter's slide and ball drop.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "core/BufferBin.h"
#include "scene_objects/puzzles/BallGames.h"
#include "scene_objects/visual/FrameAnimations.h"

using namespace testsupport;

namespace {

class BallGamesTest : public SceneObjectTest {
protected:
    // A 20 x 20 ball at (100, 500) shot up to (100, 100); its barrier "bar" is 60 x 20.
    void LoadGun(int barX, int barY, const std::string& barrierName = "bar", bool barrierFirst = true) {
        const std::string barrier = "<object id=\"bar\" x=\"" + std::to_string(barX) + "\" y=\"" +
                                    std::to_string(barY) + "\" w=\"60\" h=\"20\"/>";
        const std::string ball = "<object type=\"gun_ball\" id=\"ball\" x=\"100\" y=\"500\" w=\"20\" h=\"20\" endX=\"100\" "
                                 "endY=\"100\" barrier=\"" + barrierName +
                                 "\" offBoardX=\"400\" deliveredX=\"900\" deliveredY=\"50\" aae=\"goal\"/>"
                                 "<object id=\"goal\"/>";
        Load(barrierFirst ? barrier + ball : ball + barrier);
        space->Show();
        gun = Get<TGunBallObject>("ball");
        bar = Get("bar");
        space->Take();
    }
    // Updates until the ball's state is the one given; false after 10 simulated seconds.
    bool RunUntil(int32_t state) {
        for (int i = 0; i < 625; ++i) {
            if (gun->mState == state) return true;
            Step(0.016f);
        }
        return gun->mState == state;
    }
    float Elapsed(int32_t state) {
        float t = 0.0f;
        for (int i = 0; i < 625 && gun->mState != state; ++i, t += 0.016f) Step(0.016f);
        return t;
    }

    TGunBallObject* gun = nullptr;
    TObject* bar = nullptr;
};

TEST_F(BallGamesTest, AGunBallThatMissesTheBarrierPausesAndFliesHome) {
    LoadGun(600, 300);
    gun->ActivateNoArgs();
    EXPECT_EQ(gun->mState, TGunBallObject::kOut);
    EXPECT_NEAR(Elapsed(TGunBallObject::kPause), 1.2f, 0.02f);
    EXPECT_EQ(gun->GetY(), 100.0f);
    // Activating a ball on its way changes nothing.
    gun->ActivateNoArgs();
    EXPECT_EQ(gun->mState, TGunBallObject::kPause);
    EXPECT_NEAR(Elapsed(TGunBallObject::kBack), 0.07f, 0.02f);
    EXPECT_NEAR(Elapsed(TGunBallObject::kIdle), 1.2f, 0.02f);
    EXPECT_EQ(gun->GetY(), 500.0f);
    EXPECT_EQ(space->Take(), "");
}

TEST_F(BallGamesTest, AGunBallBouncesOffTheUndersideAndRidesTheTopToItsDelivery) {
    LoadGun(80, 300);
    gun->ActivateNoArgs();
    ASSERT_TRUE(RunUntil(TGunBallObject::kBack));
    EXPECT_NEAR(gun->GetY(), 320.0f, 7.0f);  // turned at the barrier's underside
    ASSERT_TRUE(RunUntil(TGunBallObject::kIdle));

    // Out again past a barrier moved aside, then the barrier comes under the falling ball.
    bar->SetPosition(600, 300, true);
    gun->ActivateNoArgs();
    ASSERT_TRUE(RunUntil(TGunBallObject::kBack));
    bar->SetPosition(80, 300, true);
    ASSERT_TRUE(RunUntil(TGunBallObject::kRiding));
    EXPECT_EQ(gun->GetY(), 280.0f);  // on the barrier's top
    bar->SetPosition(250, 300, true);
    Step(0.016f);
    EXPECT_EQ(gun->GetX(), 270.0f);
    EXPECT_EQ(gun->GetY(), 280.0f);
    // Only the exact x delivers: jumping over it does not.
    bar->SetPosition(401, 300, true);
    Step(0.016f, 3);
    EXPECT_EQ(gun->mState, TGunBallObject::kRiding);
    bar->SetPosition(400, 300, true);
    Step(0.016f);
    EXPECT_EQ(gun->mState, TGunBallObject::kDelivery);
    EXPECT_TRUE(bar->IsLocked());
    EXPECT_NEAR(Elapsed(TGunBallObject::kDone), 0.5f, 0.02f);
    EXPECT_FALSE(bar->IsLocked());
    EXPECT_FALSE(gun->IsVisible());
    EXPECT_EQ(gun->GetX(), 900.0f);
    EXPECT_EQ(space->Take(), "activate goal");
}

TEST_F(BallGamesTest, AGunBallWaitsWhileItsBarrierIsMissingAndFindsOneGivenAfterIt) {
    LoadGun(600, 300, "nowhere");
    gun->ActivateNoArgs();
    Step(0.016f, 200);
    EXPECT_EQ(gun->mState, TGunBallObject::kOut);
    EXPECT_EQ(gun->GetY(), 500.0f);

    LoadGun(600, 300, "bar", false);
    EXPECT_EQ(gun->mBarrier, bar);
    gun->ActivateNoArgs();
    EXPECT_TRUE(RunUntil(TGunBallObject::kIdle));
}

TEST_F(BallGamesTest, AShutterSlidesAsideAndThenDropsItsBall) {
    const std::string shutter =
        "<object type=\"shutter_object\" id=\"sh\" x=\"300\" y=\"200\" w=\"100\" h=\"40\" shutter_offset=\"80\" "
        "ball_offset=\"120\" aae=\"dropped;opened\"><object type=\"cadrobj\" id=\"sh_ball\" x=\"320\" y=\"200\" "
        "w=\"20\" h=\"20\"/></object><object id=\"dropped\"/><object id=\"opened\"/>";
    Load(shutter);
    space->Show();
    auto* sh = Get<TShutterObject>("sh");
    auto* ball = Get<TCadrObject>("sh_ball");
    ASSERT_EQ(sh->mBall, ball);
    space->Take();
    sh->ActivateNoArgs();
    Step(0.1f);
    EXPECT_NEAR(sh->GetX(), 260.0f, 0.5f);
    EXPECT_EQ(ball->GetX(), 320.0f);  // the ball stays while the shutter slides
    Step(0.1f);
    EXPECT_EQ(sh->GetX(), 220.0f);
    EXPECT_EQ(sh->mState, TShutterObject::kDropping);
    EXPECT_TRUE(ball->IsActive());
    EXPECT_EQ(space->Take(), "activate opened");

    // The state and the move are saved mid-drop.
    Step(0.2f);
    EXPECT_NEAR(ball->GetY(), 260.0f, 0.5f);
    TBufferBin buffer;
    space->SaveObjectsState(buffer);
    Load(shutter);
    space->LoadObjectsState(buffer);
    space->Show();
    sh = Get<TShutterObject>("sh");
    ball = Get<TCadrObject>("sh_ball");
    EXPECT_EQ(sh->mState, TShutterObject::kDropping);
    EXPECT_EQ(sh->GetX(), 220.0f);
    space->Take();
    Step(0.2f);
    EXPECT_EQ(sh->mState, TShutterObject::kDone);
    EXPECT_FALSE(ball->IsActive());
    EXPECT_EQ(space->Take(), "activate dropped");
}

}  // namespace
