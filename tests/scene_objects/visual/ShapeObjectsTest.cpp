// The polygonal hit area (even-odd rule, closed automatically, a rectangle below three
// points), the light's moves between its two bands, the focuser's alternate fades with its
// saved state, and the hover object's highlight with and without selection.
#include <gtest/gtest.h>

#include "core/BufferBin.h"

#include "SceneObjectFixture.h"
#include "scene_objects/visual/ShapeObjects.h"

using namespace testsupport;

namespace {

class ShapeObjectsTest : public SceneObjectTest {};

TEST_F(ShapeObjectsTest, AShapeTakesPointsInsideItsPolygonOnly) {
    const struct {
        const char* points;
        int x, y;
        bool inside;
    } cases[] = {
        {"0.0;100.0;100.100;0.100", 50, 50, true},
        {"0.0;100.0;100.100;0.100", 150, 50, false},
        {"0.0;100.0;100.100;0.100", 0, 50, true},  // the left edge belongs to it
        {"0.0;100.0;100.100;0.100", 100, 50, false},  // the right one does not
        // A triangle: the corner cut off is outside although inside the bounding box.
        {"0.0;100.0;0.100", 20, 20, true},
        {"0.0;100.0;0.100", 80, 80, false},
        // A U: the notch between the arms is outside.
        {"0.0;30.0;30.70;70.70;70.0;100.0;100.100;0.100", 50, 30, false},
        {"0.0;30.0;30.70;70.70;70.0;100.0;100.100;0.100", 15, 30, true},
        {"0.0;30.0;30.70;70.70;70.0;100.0;100.100;0.100", 50, 85, true},
        // Two points: the rectangle between them; items without one dot are skipped.
        {"10.10;x;1.2.3;60.40", 59, 39, true},
        {"10.10;x;1.2.3;60.40", 61, 20, false},
    };
    for (const auto& c : cases) {
        Load(std::string("<object type=\"shape\" id=\"s\" points=\"") + c.points + "\" aac=\"x\"/>");
        auto* shape = Get<TShapeObject>("s");
        EXPECT_EQ(shape->PointInside(c.x, c.y), c.inside) << c.points << " at " << c.x << "," << c.y;
        EXPECT_EQ(Click(c.x, c.y), c.inside) << c.points << " at " << c.x << "," << c.y;
        EXPECT_EQ(space->Take(), c.inside ? "activate x; clicked s" : "") << c.points;
    }
    Load("<object type=\"shape\" id=\"s\" points=\"0.0;100.0;100.100\"/>");
    auto* shape = Get<TShapeObject>("s");
    ASSERT_EQ(shape->mPoints.size(), 4u);  // closed
    EXPECT_FLOAT_EQ(shape->mWidth, 101.0f);
    shape->Lock();
    EXPECT_FALSE(shape->PointInside(90, 10));
}

TEST_F(ShapeObjectsTest, ALightWandersBetweenItsBands) {
    const struct {
        const char* attributes;
        float lowFrom, lowTo, highFrom, highTo;
    } cases[] = {
        {"alpha=\"1\"", 0.0f, 0.2f, 0.8f, 1.0f},
        // The threshold is half the range's width (0.3): from 0.4 up the light turns down.
        {"alpha=\"1\" mina=\"0.4\" maxa=\"1\"", 0.4f, 0.6f, 0.8f, 1.0f},
        {"alpha=\"0\" da=\"0.1\" mina=\"0.2\" maxa=\"0.9\" mint=\"0.25\" maxt=\"0.25\"", 0.2f, 0.3f, 0.8f, 0.9f},
    };
    for (const auto& c : cases) {
        Load(std::string("<object type=\"light_obj\" id=\"l\" w=\"10\" h=\"10\" ") + c.attributes + "/>");
        auto* light = Get<TLightObject>("l");
        for (int move = 0; move < 12; ++move) {
            const bool down = light->mCurrentAlpha > (light->mMaxAlpha - light->mMinAlpha) * 0.5f;
            const float target = light->mTargetAlpha;
            if (down || (c.lowFrom == 0.4f && light->mCurrentAlpha >= 0.4f)) {
                EXPECT_GE(target, c.lowFrom - 1e-5f) << c.attributes;
                EXPECT_LE(target, c.lowTo + 1e-5f) << c.attributes;
            } else {
                EXPECT_GE(target, c.highFrom - 1e-5f) << c.attributes;
                EXPECT_LE(target, c.highTo + 1e-5f) << c.attributes;
            }
            EXPECT_GE(light->mDuration, light->mMinTime);
            EXPECT_LE(light->mDuration, light->mMaxTime);
            // The move accelerates to its target and ends on it.
            const float duration = light->mDuration;
            float elapsed = 0.0f;
            while (elapsed + 0.01f < duration) {
                Step(0.01f);
                elapsed += 0.01f;
            }
            Step(0.02f);
            EXPECT_NEAR(light->mAlpha, target, 1e-4f) << c.attributes;
        }
        if (std::string(c.attributes).find("mint") != std::string::npos) {
            EXPECT_FLOAT_EQ(light->mDuration, 0.25f);
        }
    }
}

TEST_F(ShapeObjectsTest, AFocuserFadesInAndOutOnAlternateActivationsAndTakesEveryClickWhileSeen) {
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

TEST_F(ShapeObjectsTest, AHoverObjectShowsItsHighlightWhileOverOrSelected) {
    const struct {
        const char* attributes;
        bool atLoad;
        bool afterClickAndLeave;   // one click, then the pointer leaves
        bool afterSecondClick;     // a second click, then the pointer leaves
    } cases[] = {
        {"", false, false, false},
        {"canselect=\"1\"", false, true, false},
        {"canselect=\"1\" select=\"1\"", false, false, true},
        {"over=\"1\"", true, false, false},
    };
    for (const auto& c : cases) {
        Load(std::string("<object type=\"mouse_enter\" id=\"m\" x=\"100\" y=\"100\" w=\"50\" h=\"50\" "
                         "testalpha=\"0\" ") +
             c.attributes + "><object id=\"glow\" x=\"90\" y=\"90\" w=\"70\" h=\"70\" visible=\"0\"/></object>");
        auto* hover = Get<TMouseEnterObject>("m");
        TObject* glow = Get("glow");
        EXPECT_EQ(glow->IsVisible(), c.atLoad) << c.attributes;
        space->OnMouseMove(At(120, 120));
        EXPECT_TRUE(glow->IsVisible()) << c.attributes;
        auto clickAndLeave = [&] {
            space->OnMouseMove(At(120, 120));
            EXPECT_TRUE(Click(120, 120)) << c.attributes;
            space->OnMouseMove(At(600, 600));
            hover->DrawTree();
            return glow->IsVisible();
        };
        EXPECT_EQ(clickAndLeave(), c.afterClickAndLeave) << c.attributes;
        EXPECT_EQ(clickAndLeave(), c.afterSecondClick) << c.attributes;
        EXPECT_EQ(hover->mPointerOver, 0);
    }
}

}  // namespace
