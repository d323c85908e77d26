// The ghost catcher: its description keys, the capture an apply plays (finger, glow, eyes,
// sparkle streams, clip) and what take and reset put back.
#include <memory>

#include "DrawingTest.h"
#include "XmlFixture.h"
#include "graphics/particles/MoveObj.h"
#include "scene/GhostCatcherTool.h"
#include "scene/ToolList.h"
#include "scene_objects/visual/VideoObject.h"

using namespace testsupport;

namespace {

// Builds catchers from description text and steps them by hand, so every wait is measured in the
// seconds passed to Update and not in real time.
class GhostCatcherTest : public DrawingTest {
protected:
    // Only the description is read here. A test that draws has to call LoadImages itself.
    std::unique_ptr<TGhostCatcherTool> Catcher(const std::string& attributes, const std::string& children = "") {
        XmlElement e(("<tool id='catcher' " + attributes + ">" + children + "</tool>").c_str());
        auto tool = std::make_unique<TGhostCatcherTool>();
        tool->Load(e.get());
        return tool;
    }
    // The catcher's clip: the video object the factory made for it.
    static const TVideoObject* Clip(const TGhostCatcherTool& tool) {
        // Null when there is no video or it is of another class, so tests check the result before
        // using it.
        return dynamic_cast<const TVideoObject*>(tool.mVideo.get());
    }
    // Steps the catcher until its finger shows again; answers the time it took.
    static float TimeUntilFingerShows(TGhostCatcherTool& tool, float limit) {
        // An already visible finger gives 0. One that never shows gives at least limit, which is
        // how the reset case is recognised.
        float t = 0.0f;
        while (!tool.mFingerImage.IsVisible() && t < limit) {
            tool.Update(0.01f);
            t += 0.01f;
        }
        return t;
    }
};

}  // namespace

// Folder and name are joined as they stand: 'f' and 's' give "textures/tools/fs". Without a folder
// the name is left alone, and an empty name stays empty instead of turning into a bare path.
TEST_F(GhostCatcherTest, NamesFollowTheFolderWithoutASeparator) {
    auto plain = Catcher("shape='s' target='t' video='v'");
    EXPECT_EQ(plain->mShapeName, "s");
    EXPECT_EQ(plain->mTargetName, "t");
    ASSERT_NE(Clip(*plain), nullptr) << "the catcher has its clip from the object factory";
    EXPECT_EQ(Clip(*plain)->GetClipName(), "v");
    auto foldered = Catcher("folder='f' shape='s' finger='g' glow='' fingerx='4' fingery='5' runeffect='1' video='v'",
                            "<eye name='e1' x='2' y='3'/><eye name='e2'/>");
    EXPECT_EQ(foldered->mShapeName, "textures/tools/fs");
    EXPECT_EQ(foldered->mFingerName, "textures/tools/fg");
    EXPECT_EQ(foldered->mGlowName, "");
    ASSERT_NE(Clip(*foldered), nullptr);
    EXPECT_EQ(Clip(*foldered)->GetClipName(), "textures/tools/fv");
    ASSERT_EQ(foldered->mEyes.size(), 2u);
    EXPECT_EQ(foldered->mEyes[0]->mName, "textures/tools/fe1");
    EXPECT_EQ(foldered->mEyes[0]->mX, 2);
    EXPECT_EQ(foldered->mEyes[0]->mY, 3);
    EXPECT_EQ(foldered->mFingerX, 4);
    EXPECT_EQ(foldered->mRunEffect, 1);
    EXPECT_EQ(foldered->mId, "catcher") << "the tool's own keys come first";
    EXPECT_EQ(Clip(*foldered)->mWithAlpha, 1);
    EXPECT_EQ(Clip(*foldered)->mMaxCountActive, TGhostCatcherTool::kVideoPlayLimit);

    // The tool list makes it from its type.
    ToolList list;
    XmlElement room("<room><tools><tool id='c' type='ghostcatcher' shape='s'/></tools></room>");
    LoadToolList(list, room.get(), false, "");
    ASSERT_EQ(list.Size(), 1u);
    // The cast proves that the type key produced a catcher and not some other tool.
    auto* loaded = dynamic_cast<TGhostCatcherTool*>(list[0]);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mShapeName, "s");
}

TEST_F(GhostCatcherTest, AnApplyLightsEveryEyeAndOnlyTheFullEyePictureIsDrawn) {
    // Each eye has its own shade of red, so the colour on the canvas tells which picture was
    // drawn.
    const Rgba colours[] = {{10, 0, 0, 255}, {20, 0, 0, 255}, {30, 0, 0, 255}, {40, 0, 0, 255}, {250, 0, 0, 255}};
    std::string eyes;
    for (int i = 0; i < 5; ++i) {
        Solid("tools/eye" + std::to_string(i + 1) + ".png", 8, 8, colours[i]);
        eyes += "<eye name='tools/eye" + std::to_string(i + 1) + "'/>";
    }
    Solid("tools/target.png", 8, 8, kGreen);
    auto tool = Catcher("target='tools/target' eyex='100' eyey='50'", eyes);
    tool->LoadImages();
    tool->DrawFront(10, 10, 0, 0);
    tool->DrawBack(10, 10, 0, 0);
    ExpectNothingDrawn();  // no eye before an apply, and the target at alpha 0
    tool->OnApply(300, 300, 0);
    EXPECT_EQ(tool->mLitEyes, 5);
    EXPECT_EQ(tool->mFillAlpha, 0.0f);
    tool->DrawFront(10, 10, 0, 0);
    // The eye lies at 10 + 100 and 10 + 50 and is 8 wide, covering 110 to 117 and 60 to 67. The
    // shade found there is that of the fifth eye.
    EXPECT_EQ(canvas.At(112, 62), colours[4]);
    // Wipes the eye away, so the next check sees only what DrawBack does with the target while the
    // fill is 0.
    canvas.Clear(kClear);
    tool->DrawBack(10, 10, 0, 0);
    ExpectNothingDrawn();
    // Take and reset keep the eyes lit.
    tool->OnTake();
    tool->Reset();
    EXPECT_EQ(tool->mLitEyes, 5);
}

TEST_F(GhostCatcherTest, FingerHidesForHalfASecondAfterTheLastApply) {
    auto tool = Catcher("");
    EXPECT_TRUE(tool->mFingerImage.IsVisible());
    tool->OnApply(10, 10, 0);
    EXPECT_FALSE(tool->mFingerImage.IsVisible());
    EXPECT_EQ(tool->mApplyState, 1);
    // The tolerance allows for two steps of 0.01, as the end of the wait can only be noticed
    // between updates.
    EXPECT_NEAR(TimeUntilFingerShows(*tool, 2.0f), 0.5f, 0.02f);
    EXPECT_EQ(tool->mApplyState, 0);

    // A second apply within the half second starts the wait again.
    tool->OnApply(10, 10, 0);
    // Spends 0.3 of the half second. If the second apply did not restart the wait, the finger
    // would return after 0.2.
    for (int i = 0; i < 30; ++i) tool->Update(0.01f);
    tool->OnApply(10, 10, 0);
    EXPECT_NEAR(TimeUntilFingerShows(*tool, 2.0f), 0.5f, 0.02f);

    // A reset within the half second leaves the finger hidden until the next take.
    tool->OnApply(10, 10, 0);
    tool->Update(0.1f);
    tool->Reset();
    // Reset ends the wait without showing the finger, so the helper runs to its limit of 2
    // seconds.
    EXPECT_GE(TimeUntilFingerShows(*tool, 2.0f), 2.0f);
    tool->OnTake();
    EXPECT_TRUE(tool->mFingerImage.IsVisible());
}

TEST_F(GhostCatcherTest, GlowPulsesOnceOverSixTenthsOfASecond) {
    auto tool = Catcher("");
    tool->OnApply(10, 10, 0);
    float highest = 0.0f, t = 0.0f;
    while (!tool->mGlow.mFinished && t < 2.0f) {
        tool->Update(0.01f);
        t += 0.01f;
        // Sampled after every step, since the pulse rises to full and is back at 0 by its end. The
        // peak may fall between two steps, hence the wider tolerance of 0.05.
        highest = std::max(highest, tool->mGlowImage.GetAlpha());
    }
    EXPECT_NEAR(t, 0.6f, 0.02f);
    EXPECT_NEAR(highest, 1.0f, 0.05f);
    EXPECT_NEAR(tool->mGlowImage.GetAlpha(), 0.0f, 1e-5f);
}

TEST_F(GhostCatcherTest, SparkleStreamsRunOnlyWhenAskedAndEndAfterTheirLastSparkle) {
    auto quiet = Catcher("runeffect='0'");
    quiet->OnApply(100, 100, 0);
    // Without runeffect the effect is never made, so a null pointer is the normal state here.
    EXPECT_EQ(quiet->mCaptureEffect, nullptr);

    auto busy = Catcher("runeffect='1'");
    busy->OnApply(100, 100, 0);
    ASSERT_NE(busy->mCaptureEffect, nullptr);
    ASSERT_EQ(busy->mCaptureEffect->mStreams.size(), 6u);
    // The streams end 250 below the point of the apply: 100 + 250 = 350.
    EXPECT_EQ(busy->mCaptureEffect->mY2, 350);
    // One second of travel, then the last sparkles fade in 34 updates.
    int updates = 0;
    // The catcher lets go of the finished effect in its own Update, so the pointer turning null
    // marks the end. The bound of 500 keeps a stream that never ends from hanging the test.
    while (busy->mCaptureEffect && updates < 500) {
        busy->Update(1.0f / 60.0f);
        ++updates;
    }
    EXPECT_EQ(busy->mCaptureEffect, nullptr);
    EXPECT_NEAR(updates, 60 + 34, 3);

    // Start and end are the same point, so there is no way to travel: the effect is finished from
    // the beginning and makes no sparkle.
    TEffectCatchGhost still(1, 40, 40, 40, 40);
    EXPECT_TRUE(still.IsFinished());
    EXPECT_TRUE(still.Update(0.1f));
    EXPECT_TRUE(still.mSparkles.empty());
}

TEST_F(GhostCatcherTest, StreamsBendToOppositeSides) {
    TEffectCatchGhost right(1, 0, 0, 0, 250);
    TEffectCatchGhost left(-1, 0, 0, 0, 250);
    // 30 steps of 1/60 are half a second, the middle of the one-second travel. Start and end share
    // x = 0, so any sideways distance comes from the bend.
    for (int i = 0; i < 30; ++i) {
        right.Update(1.0f / 60.0f);
        left.Update(1.0f / 60.0f);
    }
    ASSERT_FALSE(right.mSparkles.empty());
    // Only the size of the bend is checked here, not its side; the next line demands that the two
    // streams mirror each other.
    EXPECT_GT(std::fabs(right.mMover->GetX()), 50.0f);
    EXPECT_NEAR(right.mMover->GetX(), -left.mMover->GetX(), 1.0f);
}
