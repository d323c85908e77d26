// The shipped demo rooms of the scene-object classes, played in a bare game space at the
// game's 16 ms step with their generated pictures: what each reports and when.
#include <gtest/gtest.h>

#include <unistd.h>

#include "SceneObjectFixture.h"
#include "TestSupport.h"
#include "graphics/Texture.h"
#include "scene_objects/visual/FrameAnimations.h"
#include "scene_objects/visual/Movers.h"
#include "scene_objects/visual/PathAnimations.h"
#include "scene_objects/visual/TextObjects.h"
#include "scene_objects/visual/VideoObject.h"
#include "ui/SimpleTextImage.h"

using namespace testsupport;

namespace {

constexpr float kFrame = 0.016f;

class DemoRoomsTest : public SceneObjectTest {
protected:
    void Play(const std::string& room) {
        ASSERT_EQ(chdir(BuildDir().c_str()), 0);  // the work folder is restored by the fixture
        space.reset(new FixtureSpace());
        const std::string text = ReadFile("assets/rooms/" + room);
        ASSERT_FALSE(text.empty()) << room;
        ASSERT_TRUE(space->LoadText(text));
        space->LoadTextures();
        space->Show();
    }
    // Frames until the log holds the line, or -1 within the limit.
    int FramesUntil(const std::string& line, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Step(kFrame);
            for (const std::string& l : space->lines)
                if (l == line) return i;
        }
        return -1;
    }
};

TEST_F(DemoRoomsTest, AnimRoomLoopsCyclesReportsAndWalks) {
    Play("anim.xml");
    auto* beetle = Get<TAnimObject>("beetle");
    ASSERT_TRUE(beetle->mStrip.mImage.GetTexture().IsValid());
    ASSERT_TRUE(Get<TCadrObject>("lantern1")->GetFrameStrip()->mImage.GetTexture().IsValid());
    // Three rounds of three gems at half a second each (32 frames of 16 ms), then the third
    // lantern lights.
    EXPECT_EQ(FramesUntil("activate lantern3", 400), 9 * 32);
    EXPECT_EQ(space->Take(), "activate lantern3");
    EXPECT_TRUE(Get("gem2")->IsVisible());
    EXPECT_FALSE(Get("gem0")->IsVisible());
    Step(kFrame, 60);
    auto* lantern3 = Get<TCadrObject>("lantern3")->GetFrameStrip();
    EXPECT_FALSE(lantern3->IsPlaying());
    EXPECT_EQ(lantern3->GetFrame(), 5);
    EXPECT_TRUE(Get<TCadrObject>("lantern1")->GetFrameStrip()->IsPlaying());
    // The beetle is on its way along the first segment.
    const float x = beetle->mStrip.mImage.GetX();
    EXPECT_GT(x, 100.0f);
    EXPECT_LT(x, 600.0f);
    EXPECT_FLOAT_EQ(beetle->mStrip.mImage.GetY(), 640.0f);
}

TEST_F(DemoRoomsTest, FadesRoomChainsItsObjects) {
    Play("fades.xml");
    EXPECT_EQ(Get<TTextObject>("finderlabel")->GetLabel()->mText, u"2/5");
    // The star swings in and out (four quarters of 0.6 s), then lights the first lamp.
    const int frames = FramesUntil("activate lamp1", 200);
    EXPECT_NEAR(frames * kFrame, 2.4f, 0.05f);
    EXPECT_EQ(space->Take(), "activate lamp1");
    // A click changes the tile's shape and lights the second lamp; once both are on, the
    // pair sends the token along its path, which moves the finder at every point.
    EXPECT_TRUE(Click(680, 316));
    EXPECT_EQ(space->Take(), "activate lamp2; clicked shapes");
    EXPECT_GT(FramesUntil("activate token", 40), 0);
    Step(kFrame, 260);
    EXPECT_EQ(space->Take(), "activate token; activate finder; activate finder; activate finder; activate star");
    EXPECT_EQ(Get<TMoverObject>("token")->mTo, 3);
    EXPECT_FLOAT_EQ(Get("finder")->mX, 1100.0f);  // stepped three times round its three points
}

TEST_F(DemoRoomsTest, VideoRoomPlaysTheClipAndTheWrapperLightsTheLamp) {
    Play("video.xml");
    auto* clip = Get<TVideoObject>("clip");
    ASSERT_TRUE(clip->mTexture.IsValid());
    EXPECT_TRUE(Click(680, 596));
    EXPECT_EQ(space->Take(), "activate film,clip; clicked play");
    EXPECT_TRUE(clip->IsActive());
    // Two passes of the three-second clip, then the wrapper's event.
    const int frames = FramesUntil("activate lamp", 800);
    EXPECT_NEAR(frames * kFrame, 6.0f, 0.3f);
}

}  // namespace
