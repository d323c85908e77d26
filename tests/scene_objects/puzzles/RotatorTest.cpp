// The rotator: turns added per activation, a second activation during a turn, a turn of
// nothing, and a state saved during a turn that completes after loading.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "core/BufferBin.h"
#include "scene_objects/puzzles/Rotator.h"

using namespace testsupport;

namespace {

constexpr float kTurn = 6.2831855f;

class RotatorTest : public SceneObjectTest {
protected:
    TRotatorObject* Make(const std::string& attributes) {
        Load("<object type=\"rotator\" id=\"r\" aae=\"done\" " + attributes +
             "><img filename=\"wheel\" x=\"50\" y=\"50\" pos_is_center=\"1\"/></object><object id=\"done\"/>");
        return Get<TRotatorObject>("r");
    }
};

TEST_F(RotatorTest, EachActivationAddsItsTurnsAndCompletesWhenTheTurnEnds) {
    TRotatorObject* r = Make("turns=\"1.5\" time=\"0.5\"");
    r->ActivateNoArgs();
    Step(0.25f);
    EXPECT_NEAR(r->mWheel.GetAngle(), 0.75f * kTurn, 1e-3f);
    // An activation during the turn neither starts another nor adds turns.
    r->ActivateNoArgs();
    EXPECT_EQ(r->mTurns.Size(), 1u);
    Step(0.25f);
    EXPECT_NEAR(r->mWheel.GetAngle(), 1.5f * kTurn, 1e-3f);
    EXPECT_EQ(space->Take(), "activate done");
    EXPECT_FALSE(r->IsTurning());
    r->ActivateNoArgs();
    Step(0.5f);
    EXPECT_NEAR(r->mWheel.GetAngle(), 3.0f * kTurn, 1e-3f);
    EXPECT_EQ(space->Take(), "activate done");
}

TEST_F(RotatorTest, NoTurnsStillCompletesAtTheNextUpdate) {
    TRotatorObject* r = Make("turns=\"0\"");  // the default time of -1 runs a second
    r->ActivateNoArgs();
    EXPECT_EQ(space->Take(), "");
    Step(0.016f);
    EXPECT_EQ(r->mWheel.GetAngle(), 0.0f);
    EXPECT_EQ(space->Take(), "activate done");
}

TEST_F(RotatorTest, AStateSavedDuringATurnCompletesAfterLoadingWithoutTurning) {
    TRotatorObject* r = Make("turns=\"1\" time=\"1\"");
    r->ActivateNoArgs();
    Step(0.5f);
    TBufferBin buffer;
    space->SaveObjectsState(buffer);
    r = Make("turns=\"1\" time=\"1\"");
    space->LoadObjectsState(buffer);
    EXPECT_EQ(r->mCompletionPending, 1);
    Step(0.016f);
    EXPECT_EQ(space->Take(), "activate done");
    EXPECT_EQ(r->mWheel.GetAngle(), 0.0f);
    EXPECT_FALSE(r->IsTurning());
    Step(0.016f);
    EXPECT_EQ(space->Take(), "");
    // Saved at rest, nothing is pending.
    buffer.Clear();
    space->SaveObjectsState(buffer);
    r = Make("turns=\"1\" time=\"1\"");
    space->LoadObjectsState(buffer);
    EXPECT_EQ(r->mCompletionPending, 0);
}

}  // namespace
