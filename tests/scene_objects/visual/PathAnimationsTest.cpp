// Creatures on paths: pauses drawn from the shared generator, held and restarted strips,
// the line mover walking and looping its segments, and the saved path state.
#include <gtest/gtest.h>

#include <cmath>

#include "SceneObjectFixture.h"
#include "core/BufferBin.h"
#include "core/Random.h"
#include "scene_objects/visual/PathAnimations.h"

using namespace testsupport;

namespace {

class PathAnimationsTest : public SceneObjectTest {
protected:
    // The strip picture's place after each of n quarter-second steps.
    std::string Walk(TAnimObject* o, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            Step(0.25f);
            s += (s.empty() ? "" : " ") + std::to_string(static_cast<int>(o->mStrip.mImage.GetX())) + "," +
                 std::to_string(static_cast<int>(o->mStrip.mImage.GetY()));
        }
        return s;
    }
};

const char* const kWalker =
    "<object type=\"animlinemover\" id=\"w\" active=\"1\" x=\"7\" y=\"9\" cadr_width=\"10\" cadr_height=\"10\" "
    "tw=\"30\" frames=\"3\" speed=\"0.25\" filename=\"walker\">"
    "<movedat pause=\"1\" startX=\"0\" startY=\"0\" endX=\"100\" endY=\"0\" time=\"1\"/>"
    "<movedat pause=\"0.5\" sflp=\"1\" endX=\"100\" endY=\"100\" time=\"1\"/>"
    "</object>";

TEST_F(PathAnimationsTest, LineMoverPausesWalksEachSegmentAndLoops) {
    Load(kWalker);
    auto* w = Get<TAnimObject>("w");
    // Pause 1 s at the object's place, walk right; pause 0.5 s, walk down from where the
    // first segment ended; then the first segment again from its own start.
    EXPECT_EQ(Walk(w, 4), "7,9 7,9 7,9 25,0");
    EXPECT_EQ(Walk(w, 3), "50,0 75,0 100,0");
    EXPECT_EQ(Walk(w, 6), "100,0 100,25 100,50 100,75 100,100 100,100");
    EXPECT_EQ(Walk(w, 4), "100,100 100,100 25,0 50,0");
    EXPECT_EQ(w->mSegment, 0);
    // The object itself stays where the room put it.
    EXPECT_FLOAT_EQ(w->mX, 7.0f);
}

TEST_F(PathAnimationsTest, PausesComeFromTheSharedGenerator) {
    struct Case {
        float pause, diff;
    } cases[] = {{2.0f, 1.0f}, {2.0f, 0.0f}, {-2.0f, 0.0f}, {0.1f, 3.0f}};
    for (const Case& c : cases) {
        SRand(7);
        const float expected = std::fabs(RandomFloat(c.pause - c.diff, c.pause + c.diff));
        SRand(7);
        Load("<object type=\"anim\" id=\"a\" active=\"1\"><movedat pause=\"" + std::to_string(c.pause) +
             "\" diff=\"" + std::to_string(c.diff) + "\"/></object>");
        EXPECT_FLOAT_EQ(Get<TAnimObject>("a")->mPauseTimer.mDuration, expected) << c.pause << " " << c.diff;
        if (c.diff == 0.0f) {
            EXPECT_FLOAT_EQ(expected, std::fabs(c.pause));
        }
    }
}

TEST_F(PathAnimationsTest, AHeldStripWaitsOutItsPauseThenPlaysForEver) {
    Load("<object type=\"anim\" id=\"a\" active=\"1\" play=\"1\" cadr_width=\"10\" cadr_height=\"10\" tw=\"30\" "
         "frames=\"3\" speed=\"0.25\"><movedat pause=\"2\" dont_move=\"1\"/></object>");
    auto* a = Get<TAnimObject>("a");
    Step(0.25f, 7);
    EXPECT_FALSE(a->mStrip.IsPlaying());
    EXPECT_EQ(a->mStrip.GetFrame(), 0);
    Step(0.25f);
    EXPECT_TRUE(a->mStrip.IsPlaying());
    Step(0.25f, 40);
    EXPECT_TRUE(a->mStrip.IsPlaying());
}

TEST_F(PathAnimationsTest, AnInactiveAnimationNeitherUpdatesNorDraws) {
    Solid("rooms/test/walker.png", 30, 10, Rgba{40, 200, 40, 255});
    Load("<object type=\"anim\" id=\"a\" play=\"1\" cadr_width=\"10\" cadr_height=\"10\" tw=\"30\" frames=\"3\" "
         "speed=\"0.25\" filename=\"walker\"/>");
    space->LoadTextures();
    auto* a = Get<TAnimObject>("a");
    Step(0.25f, 2);
    EXPECT_EQ(a->mStrip.GetFrame(), 0);
    a->DrawTree();
    ExpectNothingDrawn();
    a->Activate(0, 0, 0);
    Step(0.25f, 2);
    EXPECT_EQ(a->mStrip.GetFrame(), 2);
    a->DrawTree();
    ExpectBounds(0, 0, 9, 9);
}

TEST_F(PathAnimationsTest, DefaultFrameDescriptionsShowTheWholePicture) {
    Solid("rooms/test/walker.png", 24, 16, Rgba{40, 200, 40, 255});
    Load("<object type=\"anim\" id=\"a\" test=\"1\" filename=\"walker\"/>");
    space->LoadTextures();
    auto* a = Get<TAnimObject>("a");
    EXPECT_EQ(a->mStrip.GetFrameCount(), 1);
    Step(0.25f, 3);
    a->DrawTree();
    ExpectBounds(0, 0, 23, 15);
}

TEST_F(PathAnimationsTest, SavedPathStateResumesTheWalk) {
    Load(kWalker);
    Walk(Get<TAnimObject>("w"), 5);  // walking the first segment, at 50,0
    TBufferBin buffer;
    space->SaveObjectsState(buffer);
    Load(kWalker);
    space->LoadObjectsState(buffer);
    EXPECT_TRUE(buffer.AtEnd());
    auto* w = Get<TAnimObject>("w");
    EXPECT_EQ(w->mSegment, 0);
    EXPECT_TRUE(w->mMoving);
    EXPECT_EQ(Walk(w, 2), "75,0 100,0");

    // A saved segment the path does not have starts the path over.
    TBufferBin bad;
    TLineMovingAnimObject other;
    other.mSegment = 7;
    other.mMoving = 1;
    other.SaveState(bad);
    w->LoadState(bad);
    EXPECT_EQ(w->mSegment, 0);
    EXPECT_TRUE(w->mPausing);
}

}  // namespace
