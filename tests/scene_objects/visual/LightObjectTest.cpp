// The light's moves between its two bands.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "scene_objects/visual/LightObject.h"

using namespace testsupport;

namespace {

// Follows twelve successive moves of a light for each attribute set, checking that the chosen
// target lies in the right band, that the duration keeps to its limits and that the alpha lands on
// the target. The alpha a move starts from decides its band. Finishing one move makes the light
// choose the next, so target and duration are read before time advances.
class LightObjectTest : public SceneObjectTest {};

TEST_F(LightObjectTest, ALightWandersBetweenItsBands) {
    const struct {
        const char* attributes;
        float lowFrom, lowTo, highFrom, highTo;
    } cases[] = {
        {"alpha=\"1\"", 0.0f, 0.2f, 0.8f, 1.0f},
        // The threshold is half the range's width (0.3): from 0.4 up the light turns down.
        {"alpha=\"1\" mina=\"0.4\" maxa=\"1\"", 0.4f, 0.6f, 0.8f, 1.0f},
        {"alpha=\"0\" da=\"0.1\" mina=\"0.2\" maxa=\"0.9\" mint=\"0.25\" maxt=\"0.25\"", 0.2f, 0.3f, 0.8f, 0.9f},
    };
    // In the third row the threshold is (0.9 - 0.2) / 2 = 0.35: from 0 the light climbs to
    // 0.8..0.9, then drops to 0.2..0.3, which sends it up again.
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
            // Stops within about 0.01 s of the end, so the 0.02 s step below crosses it.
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
