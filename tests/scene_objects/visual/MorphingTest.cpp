// Morphing and blending: the pause and fade phases of the morph picture, the crossfade of
// the double morph, when the second picture of the alternating morph starts, the hit box
// around the morph picture, and the blending object's one-time swing and report.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "SceneObjectFixture.h"
#include "scene_objects/visual/Morphing.h"

using namespace testsupport;

namespace {

class MorphingTest : public SceneObjectTest {
protected:
    // A value after each of n updates of dt, as "%.2g".
    template <typename Value>
    std::string Sample(int n, float dt, Value value) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            Step(dt);
            char text[16];
            std::snprintf(text, sizeof(text), "%.2g", static_cast<double>(value()));
            s += (s.empty() ? "" : " ") + std::string(text);
        }
        return s;
    }
};

TEST_F(MorphingTest, MorphPictureRunsItsPausesAndFadesInTurn) {
    struct Case {
        const char* pauses;
        const char* alphas;  // after each half second
    } cases[] = {
        // Pause 1 s, fade in over 2 s, stay 3 s, fade out, pause 1 s, fade in again. A pause
        // or fade starts in the update that ends the phase before it.
        {"pause=\"1\" pause2=\"3\"",
         "0 0 0 0.25 0.5 0.75 1 1 1 1 1 1 1 0.75 0.5 0.25 0 0 0 0.25"},
        // No pauses: it pulses without rest.
        {"pause=\"0\" pause2=\"0\"", "0 0.25 0.5 0.75 1 0.75 0.5 0.25 0 0.25"},
        // The second pause defaults to the first.
        {"pause=\"0.5\"", "0 0 0.25 0.5 0.75 1 1 0.75 0.5 0.25"},
    };
    for (const Case& c : cases) {
        Load(std::string("<object type=\"morph_obj\" id=\"m\" time=\"2\" ") + c.pauses + "/>");
        auto* m = Get<TMorphingObject>("m");
        std::string got = Sample(40, 0.5f, [&] { return m->mMorph.GetAlpha(); });
        got = got.substr(0, std::string(c.alphas).size());
        EXPECT_EQ(got, c.alphas) << c.pauses;
    }
}

TEST_F(MorphingTest, AnInactiveMorphStandsStill) {
    Load("<object type=\"morph_obj\" id=\"m\" active=\"0\" min_alpha=\"0.2\"/>");
    auto* m = Get<TMorphingObject>("m");
    Step(0.5f, 10);
    EXPECT_FLOAT_EQ(m->mMorph.GetAlpha(), 0.2f);
    m->Activate(0, 0, 0);
    Step(0.5f, 2);
    EXPECT_GT(m->mMorph.GetAlpha(), 0.2f);
}

TEST_F(MorphingTest, DoubleMorphFadesItsOwnPictureTheOtherWay) {
    Solid("rooms/test/own.png", 20, 20, Rgba{200, 40, 40, 255});
    Load("<object type=\"double_morph_obj\" id=\"m\" name=\"own\" time=\"1\"/>");
    space->LoadTextures();
    auto* m = Get<TDoubleMorphingObject>("m");
    m->ResetAlpha();
    // The own picture's fade is stepped in the update that starts both, so it leads the
    // morph picture by one update.
    std::vector<float> own, morph;
    for (int i = 0; i < 12; ++i) {
        Step(0.25f);
        own.push_back(m->GetImage()->GetAlpha());
        morph.push_back(m->mMorph.GetAlpha());
    }
    for (int i = 0; i + 1 < 12; ++i) EXPECT_FLOAT_EQ(own[i], 1.0f - morph[i + 1]) << i;
    EXPECT_FLOAT_EQ(own[3], 0.0f);
}

TEST_F(MorphingTest, TheMorphPictureWidensTheHitBox) {
    Solid("rooms/test/detail.png", 50, 50, Rgba{40, 40, 200, 255});
    Load("<object type=\"morph_obj\" id=\"m\" w=\"100\" h=\"100\" mname=\"detail\" mx=\"100\" my=\"20\" v=\"0\"/>");
    space->LoadTextures();
    TObject* m = Get("m");
    EXPECT_TRUE(m->PointInside(110, 30));  // 10 pixels right of its own rectangle
    EXPECT_TRUE(m->PointInside(149, 69));
    EXPECT_FALSE(m->PointInside(150, 30));
    EXPECT_FALSE(m->PointInside(100, -1));
}

TEST_F(MorphingTest, SecondPictureStartsItsFadeInOnceThePauseIsOver) {
    Load("<object type=\"morph_obj2\" id=\"m\" time=\"2\" pause=\"0.5\"/>");
    auto* m = Get<TMorphingObject2>("m");
    EXPECT_EQ(Sample(4, 0.25f, [&] { return m->mPictures[1].GetAlpha(); }), "0 0.12 0.25 0.38");
    EXPECT_FLOAT_EQ(m->mPictures[0].GetAlpha(), 0.5f);
    // Fully in after 2 s, then out again while the pause runs towards the first picture.
    Step(0.25f, 5);
    EXPECT_FLOAT_EQ(m->mPictures[1].GetAlpha(), 1.0f);
    Step(0.25f, 2);
    EXPECT_EQ(m->mCurrent, 0);
    EXPECT_LT(m->mPictures[1].GetAlpha(), 1.0f);
    EXPECT_GT(m->mPictures[0].GetAlpha(), 0.0f);
}

TEST_F(MorphingTest, BlendingSwingsOnceAndReportsOnce) {
    Load("<object type=\"blending_obj\" id=\"b\" time=\"0.25\" aae=\"after\"/>"
         "<object id=\"trigger\" w=\"10\" h=\"10\" cob=\"1\" aac=\"b\"/><object id=\"after\"/>");
    auto* b = Get<TBlendingObject>("b");
    EXPECT_FLOAT_EQ(b->mAlpha, 0.0f);
    Click(5, 5);
    EXPECT_EQ(space->Take(), "activate b; clicked trigger");
    EXPECT_EQ(Sample(6, 0.25f, [&] { return b->mAlpha; }), "0.5 1 0.5 0 0 0");
    EXPECT_EQ(space->Take(), "activate after");
}

TEST_F(MorphingTest, BlendingOnShowFadesOnEveryShowAndResetsOnHide) {
    Load("<object type=\"blending_obj\" id=\"b\" time=\"0.25\" onshow=\"1\"/>");
    auto* b = Get<TBlendingObject>("b");
    for (int round = 0; round < 2; ++round) {
        space->Show();
        Step(0.25f, 2);
        EXPECT_FLOAT_EQ(b->mAlpha, 1.0f) << round;
        space->Hide();
        EXPECT_FLOAT_EQ(b->mAlpha, 0.0f) << round;
    }
}

}  // namespace
