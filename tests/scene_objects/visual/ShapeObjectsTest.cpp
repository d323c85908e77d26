// The polygonal hit area (even-odd rule, closed automatically, a rectangle below three
// points) and the light's moves between its two bands.
#include <gtest/gtest.h>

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

}  // namespace
