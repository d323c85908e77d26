// The up-down flexible column (level animation, bottom edge fixed, default time, no picture)
// and the spinning asterisk (direction, endless turning, turning about its middle, saved spin).
#include <gtest/gtest.h>

#include <cmath>

#include "SceneObjectFixture.h"
#include "core/BufferBin.h"
#include "graphics/StaticImage.h"
#include "scene_objects/puzzles/FlexibleObjects.h"

using namespace testsupport;

namespace {

// The tests build objects from room XML, advance time in fixed steps, and check both the objects'
// own state and the pixels that reach the canvas. Pictures must be loaded before levels or angles
// mean anything, so most tests go through one helper that loads the objects, then their textures,
// then shows the space. The effector and no-picture tests run those steps themselves because they
// need a different sequence.
constexpr float kDeg = 0.017453292f;

class FlexibleObjectsTest : public SceneObjectTest {
protected:
    void SetUp() override {
        SceneObjectTest::SetUp();
        Solid("rooms/test/column.png", 40, 100, Rgba{40, 120, 220, 255});
        Solid("rooms/test/bar.png", 60, 20, Rgba{230, 200, 60, 255});
    }
    void Show(const std::string& objects) {
        Load(objects);
        space->LoadTextures();
        space->Show();
    }
    // Bounds are inclusive: a 40-pixel-wide column at x 50 covers 50 to 89. Clearing first keeps
    // an earlier frame from widening the measured area.
    void ExpectDrawn(TObject* o, int left, int top, int right, int bottom, int tol = 0) {
        canvas.Clear(kClear);
        o->DrawTree();
        ExpectBounds(left, top, right, bottom, tol);
    }
};

TEST_F(FlexibleObjectsTest, ColumnShrinksTowardsItsTargetWithTheBottomEdgeFixed) {
    Show("<object type=\"udflex\" id=\"f\" name=\"column\" x=\"50\" y=\"200\" time=\"0.3\"/>");
    auto* f = Get<TUDFlexibleObject>("f");
    EXPECT_FLOAT_EQ(f->GetLevel(), 1.0f);
    EXPECT_EQ(f->mRest.h, 100);
    // Going from 1 to 0.5 in 0.2 s is linear, so the first 0.1 s step lands on 0.75.
    f->SetScale(0.5f, 0.2f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(f->GetLevel(), 0.75f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(f->GetLevel(), 0.5f);
    // Half of the 100-pixel height is gone, so the top drops from 200 to 250 while the bottom row
    // stays 299.
    EXPECT_EQ(f->mCurrent.y, 250);
    EXPECT_EQ(f->mCurrent.h, 50);
    ExpectDrawn(f, 50, 250, 89, 299);
    Step(0.1f, 3);  // resting
    EXPECT_FLOAT_EQ(f->GetLevel(), 0.5f);

    // A negative time takes the "time" attribute (0.3 s here); the same level is no motion.
    f->SetScale(1.0f, -1.0f);
    Step(0.2f);
    EXPECT_LT(f->GetLevel(), 1.0f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(f->GetLevel(), 1.0f);
    ExpectDrawn(f, 50, 200, 89, 299);
    f->SetScale(1.0f, 0.5f);
    EXPECT_FALSE(f->mLevelAnim.IsRunning());
    // The 100-pixel height divided by 4 gives 25; a zero divisor answers 0.
    EXPECT_FLOAT_EQ(f->HeightRatio(4), 25.0f);
    EXPECT_FLOAT_EQ(f->HeightRatio(0), 0.0f);
}

TEST_F(FlexibleObjectsTest, TheColumnsEffectorSetsItsLevel) {
    Load("<object type=\"udflex\" id=\"f\" name=\"column\" x=\"50\" y=\"200\" effector=\"tide\"/>");
    // Both keys hold 0.5, so the effector's value is constant and the test watches only how the
    // level gets there: below 0.7 after 0.5 s, within 0.01 of 0.5 after 2 s.
    XmlElement effectors(
        "<room><effector name=\"tide\" play=\"1\"><key id=\"s\" time=\"0\" value=\"0.5\"/>"
        "<key id=\"s\" time=\"1\" value=\"0.5\"/></effector></room>");
    space->LoadEffectors(effectors.get());
    space->BindEffectors();
    space->LoadTextures();
    space->Show();
    auto* f = Get<TUDFlexibleObject>("f");
    Step(0.1f, 5);
    EXPECT_LT(f->GetLevel(), 0.7f);  // on its way
    Step(0.1f, 15);
    EXPECT_NEAR(f->GetLevel(), 0.5f, 0.01f);
    EXPECT_NEAR(f->mCurrent.y, 250, 1);
}

TEST_F(FlexibleObjectsTest, ColumnWithoutPictureIgnoresLevels) {
    // Before its textures are loaded the object has no picture at all.
    Load("<object type=\"udflex\" id=\"f\" name=\"column\" x=\"50\" y=\"200\"/>");
    auto* f = Get<TUDFlexibleObject>("f");
    ASSERT_EQ(f->GetImage(), nullptr);
    f->SetLevel(0.3f);
    EXPECT_FLOAT_EQ(f->GetLevel(), 1.0f);
    // An unchanged y shows that the refused level did not shift the top edge either.
    EXPECT_FLOAT_EQ(f->mY, 200.0f);
}

TEST_F(FlexibleObjectsTest, AsteriskTurnsForEverInItsDirectionAboutItsMiddle) {
    struct Case {
        const char* clockwise;
        // With rot_time 2, half a second is a quarter turn. The other direction reads 270, not
        // -90, because the angle is expected as a positive value.
        float degreesAfterQuarter;
    } cases[] = {{"1", 90.0f}, {"0", 270.0f}};
    for (const Case& c : cases) {
        Show(std::string("<object type=\"asterix\" id=\"s\" name=\"bar\" x=\"100\" y=\"100\" rot_time=\"2\" "
                         "clockwise=\"") +
             c.clockwise + "\"/>");
        auto* s = Get<TAsterixObject>("s");
        Step(0.5f);
        EXPECT_FLOAT_EQ(s->GetImage()->GetAngle(), 0.0f) << "still until activated";
        s->ActivateNoArgs();
        Step(0.5f);
        EXPECT_NEAR(s->GetImage()->GetAngle(), c.degreesAfterQuarter * kDeg, 1e-4f) << c.clockwise;
        // A quarter turn of the 60 x 20 bar about its middle (130, 110).
        ExpectDrawn(s, 120, 80, 139, 139, 1);
        // Deactivating does not stop the spin. The next 2 s are exactly one full turn, so the
        // angle comes back to the same quarter.
        s->DeactivateNoArgs();
        Step(0.5f, 4);  // past the end of the first turn: a new one began
        EXPECT_TRUE(s->mSpin.IsRunning());
        EXPECT_NEAR(s->GetImage()->GetAngle(), c.degreesAfterQuarter * kDeg, 1e-3f) << c.clockwise;
    }
}

TEST_F(FlexibleObjectsTest, SavedSpinningStartsAFreshTurn) {
    const std::string star = "<object type=\"asterix\" id=\"s\" name=\"bar\" x=\"100\" y=\"100\"/>";
    Show(star);
    Get<TAsterixObject>("s")->ActivateNoArgs();
    Step(1.0f);
    TBufferBin buffer;
    space->SaveObjectsState(buffer);
    Show(star);
    // Loading the scene again replaces its objects, so the pointer has to be fetched anew.
    auto* s = Get<TAsterixObject>("s");
    EXPECT_FALSE(s->mSpin.IsRunning());
    space->LoadObjectsState(buffer);
    EXPECT_TRUE(s->mSpinning);
    EXPECT_TRUE(s->mSpin.IsRunning());
    // The spin was halfway through its saved second, yet restarts at 0: that it was spinning is
    // restored, its progress is not.
    EXPECT_FLOAT_EQ(s->mSpin.GetValue(), 0.0f);
}

}  // namespace
