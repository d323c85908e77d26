// The focuser's alternate fades with its saved state.
#include <gtest/gtest.h>

#include "core/BufferBin.h"

#include "SceneObjectFixture.h"
#include "scene_objects/visual/FocuserObject.h"

using namespace testsupport;

namespace {

class FocuserObjectTest : public SceneObjectTest {};

TEST_F(FocuserObjectTest, AFocuserFadesInAndOutOnAlternateActivationsAndTakesEveryClickWhileSeen) {
    const std::string room =
        "<object type=\"focuser\" id=\"f\" x=\"10\" y=\"10\" w=\"20\" h=\"20\" alpha=\"0.8\" time=\"-1\" "
        "aac=\"x\"/><object id=\"x\" active=\"0\"/>";
    Load(room);
    auto* veil = Get<TFocuserObject>("f");
    EXPECT_FLOAT_EQ(veil->mAlpha, 0.0f);
    EXPECT_FLOAT_EQ(veil->mFullAlpha, 0.8f);
    EXPECT_FALSE(Click(700, 500));  // unseen, it takes nothing
    const struct {
        float at;  // seconds after the activation
        float alpha;
    } fadeIn[] = {{0.25f, 0.2f}, {0.5f, 0.4f}, {1.0f, 0.8f}, {1.5f, 0.8f}}, fadeOut[] = {{0.5f, 0.4f}, {1.0f, 0.0f}};
    veil->Activate(0, 0, 0);
    float clock = 0.0f;
    for (const auto& p : fadeIn) {
        Step(p.at - clock);
        clock = p.at;
        EXPECT_NEAR(veil->mAlpha, p.alpha, 1e-4f) << "in, " << p.at;
        // Far outside its own rectangle, the click is the veil's.
        EXPECT_TRUE(Click(700, 500));
        EXPECT_NE(space->Take().find("clicked f"), std::string::npos);
    }
    EXPECT_EQ(veil->mNextFadeShows, 0);
    veil->Activate(0, 0, 0);
    clock = 0.0f;
    for (const auto& p : fadeOut) {
        Step(p.at - clock);
        clock = p.at;
        EXPECT_NEAR(veil->mAlpha, p.alpha, 1e-4f) << "out, " << p.at;
    }
    EXPECT_FALSE(Click(20, 20));  // faded out: not even its own rectangle takes a click
    EXPECT_EQ(veil->mNextFadeShows, 1);

    // Saved halfway through a fade in, it resumes from there over the whole fade time.
    veil->Activate(0, 0, 0);
    Step(0.5f);
    TBufferBin buffer;
    space->SaveObjectsState(buffer);
    Load(room);
    space->LoadObjectsState(buffer);
    EXPECT_TRUE(buffer.AtEnd());
    veil = Get<TFocuserObject>("f");
    EXPECT_NEAR(veil->mAlpha, 0.4f, 1e-3f);
    EXPECT_TRUE(veil->mFade.IsRunning());
    Step(0.5f);
    EXPECT_NEAR(veil->mAlpha, 0.6f, 1e-3f);
    Step(0.5f);
    EXPECT_NEAR(veil->mAlpha, 0.8f, 1e-3f);
    EXPECT_EQ(veil->mNextFadeShows, 0);
}

}  // namespace
