// Ghost hunt: where a fleeing object heads and how long it flies, catching only with the
// tool the object names, fleeing only from that tool, the infrared picture composed through
// the lens, and the caught flag across a saved state. The room's masking is played by hand:
// the tests set the revealed flag and call SetMask, ClearMask and Update as a room does.
#include <gtest/gtest.h>

#include <memory>

#include "SceneObjectFixture.h"
#include "core/BufferBin.h"
#include "core/Random.h"
#include "graphics/Texture.h"
#include "scene/Tool.h"
#include "scene_objects/puzzles/GhostHunt.h"

using namespace testsupport;

namespace {

TEST(GhostFlight, TargetsStayNearHomeInsideTheCanvasAndAnEmptyRangeKeepsItsAxis) {
    struct Case {
        int homeX, homeY, w, h;
        int lowX, highX, lowY, highY;  // -1: the axis keeps the current coordinate
    } cases[] = {
        {600, 300, 50, 50, 400, 800, 100, 500},
        {20, 10, 40, 40, 0, 220, 0, 210},
        {1300, 700, 100, 60, 1100, 1260, 500, 648},
        {100, 700, 50, 300, 0, 300, -1, -1},   // twice the height reaches above the home range
        {500, 300, 1400, 40, -1, -1, 100, 500},  // wider than the canvas
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.homeX << "," << c.homeY << " " << c.w << "x" << c.h);
        SRand(7);
        for (int i = 0; i < 300; ++i) {
            int x = 0, y = 0;
            PickFlightTarget(c.homeX, c.homeY, c.w, c.h, 1234, 567, x, y);
            if (c.lowX < 0) {
                EXPECT_EQ(x, 1234);
            } else {
                EXPECT_GE(x, c.lowX);
                EXPECT_LE(x, c.highX);
            }
            if (c.lowY < 0) {
                EXPECT_EQ(y, 567);
            } else {
                EXPECT_GE(y, c.lowY);
                EXPECT_LE(y, c.highY);
            }
        }
    }
    // The vertical coordinate takes the first draw.
    SRand(1);
    const int r1 = Rand();
    SRand(1);
    int x = 0, y = 0;
    PickFlightTarget(600, 300, 50, 50, 0, 0, x, y);
    EXPECT_EQ(y, 100 + r1 % 401);
}

TEST(GhostFlight, AFlightTakesTwoThousandthsOfASecondPerPixelOverTheSpeed) {
    EXPECT_FLOAT_EQ(FlightSeconds(100.0f, 1.0f), 0.2f);
    EXPECT_FLOAT_EQ(FlightSeconds(100.0f, 2.0f), 0.1f);
    EXPECT_FLOAT_EQ(FlightSeconds(100.0f, 0.0f), 0.2f);  // no speed: the plain rate, not a division by 0
    EXPECT_FLOAT_EQ(FlightSeconds(0.0f, 1.0f), 0.0f);
}

class GhostHuntTest : public SceneObjectTest {
protected:
    void SetUp() override {
        SceneObjectTest::SetUp();
        catcher.reset(new TTool());
        catcher->mId = "catcher";
        catcher->mRoomTool = 1;
        other.reset(new TTool());
        other->mId = "broom";
        Solid("rooms/test/spirit.png", 40, 40, Rgba{220, 30, 30, 255});
        // The lens: opaque on its left half, half transparent on its right half.
        ASSERT_TRUE(WriteImage(Asset("rooms/test/lens.png"), 40, 40, [](int x, int) {
            return x < 20 ? Rgba{255, 255, 255, 255} : Rgba{255, 255, 255, 128};
        }));
    }
    SceneMouseEvent With(TTool* tool, int x, int y) {
        SceneMouseEvent e = At(x, y);
        e.mTool = tool;
        return e;
    }
    bool Move(TObject* o, TTool* tool, int x, int y) {
        bool hovered = false;
        return o->OnMouseMove(With(tool, x, y), hovered);
    }

    std::unique_ptr<TTool> catcher, other;
};

TEST_F(GhostHuntTest, AnInfraredObjectFleesOnlyFromItsToolAndOnlyOneFlightAtATime) {
    Load("<object type=\"infrared\" id=\"fast\" name=\"spirit\" tool=\"catcher\" speed=\"1\" x=\"600\" y=\"300\" w=\"40\" h=\"40\"/>"
         "<object type=\"infrared\" id=\"still\" name=\"spirit\" tool=\"catcher\" x=\"100\" y=\"100\" w=\"40\" h=\"40\"/>");
    auto* fast = Get<TInfraredObject>("fast");
    auto* still = Get<TInfraredObject>("still");
    space->LoadTextures();
    EXPECT_FALSE(Move(fast, other.get(), 610, 310));
    EXPECT_FALSE(Move(fast, nullptr, 610, 310));
    EXPECT_FALSE(fast->mFlight.IsRunning());
    EXPECT_TRUE(Move(still, catcher.get(), 110, 110));
    EXPECT_FALSE(still->mFlight.IsRunning());  // speed 0 never flees

    EXPECT_TRUE(Move(fast, catcher.get(), 610, 310));
    ASSERT_TRUE(fast->mFlight.IsRunning());
    const float toX = fast->mFlight.mToX, toY = fast->mFlight.mToY;
    EXPECT_NEAR(fast->mFlight.mDuration, std::hypot(toX - 600.0f, toY - 300.0f) * 0.002f, 1e-4f);
    EXPECT_TRUE(Move(fast, catcher.get(), 610, 310));
    EXPECT_EQ(fast->mFlight.mToX, toX);  // the running flight goes on
    fast->mMasked = 1;
    for (int i = 0; i < 100 && fast->mFlight.IsRunning(); ++i) fast->Update(0.016f);
    EXPECT_EQ(fast->GetX(), toX);
    EXPECT_EQ(fast->GetY(), toY);
}

TEST_F(GhostHuntTest, OnlyTheNamedToolCatchesAndTheCatchRaisesTheFindFlagAndIsSaved) {
    Load("<object type=\"infrared\" id=\"ir\" name=\"spirit\" tool=\"catcher\" x=\"100\" y=\"100\" w=\"40\" h=\"40\"/>"
         "<object type=\"infrared\" id=\"shy\" name=\"spirit\" tool=\"catcher\" canbecatched=\"0\" speed=\"1\" x=\"300\" y=\"100\" "
         "w=\"40\" h=\"40\"/>"
         "<object type=\"ghost\" id=\"g\" tool=\"catcher\" checkcoords=\"1\" x=\"500\" y=\"100\" w=\"40\" h=\"40\"/>"
         "<object type=\"ghost\" id=\"nobody\" checkcoords=\"1\" x=\"700\" y=\"100\" w=\"40\" h=\"40\"/>");
    space->LoadTextures();
    auto* ir = Get<TInfraredObject>("ir");
    auto* g = Get<TGhostObject>("g");
    EXPECT_EQ(ir->mHoldToolAfterUse, 1);
    for (TObject* o : {static_cast<TObject*>(ir), static_cast<TObject*>(g)}) {
        const int x = static_cast<int>(o->GetX()) + 10;
        EXPECT_FALSE(o->OnMouseDown(With(nullptr, x, 110))) << o->GetName();
        EXPECT_FALSE(o->OnMouseDown(With(other.get(), x, 110))) << o->GetName();
    }
    EXPECT_FALSE(ir->mCaught);
    EXPECT_FALSE(g->mCaught);
    space->Take();

    EXPECT_TRUE(ir->OnMouseDown(With(catcher.get(), 110, 110)));
    EXPECT_TRUE(g->OnMouseDown(With(catcher.get(), 510, 110)));
    EXPECT_TRUE(ir->mCaught);
    EXPECT_TRUE(g->mCaught);
    const std::string lines = space->Take();
    EXPECT_NE(lines.find("flag findinfrared"), std::string::npos) << lines;
    EXPECT_NE(lines.find("flag findghost"), std::string::npos) << lines;

    // Cannot be caught, but flees; a ghost with no tool named cannot be caught at all.
    auto* shy = Get<TInfraredObject>("shy");
    EXPECT_FALSE(shy->OnMouseDown(With(catcher.get(), 310, 110)));
    EXPECT_TRUE(Move(shy, catcher.get(), 310, 110));
    EXPECT_TRUE(shy->mFlight.IsRunning());
    auto* nobody = Get<TGhostObject>("nobody");
    EXPECT_FALSE(nobody->OnMouseDown(With(catcher.get(), 710, 110)));
    EXPECT_FALSE(Move(nobody, catcher.get(), 710, 110));
    EXPECT_FALSE(nobody->mCaught);

    TBufferBin buffer;
    space->SaveObjectsState(buffer);
    Load("<object type=\"infrared\" id=\"ir\" tool=\"catcher\"/><object type=\"infrared\" id=\"shy\"/>"
         "<object type=\"ghost\" id=\"g\" tool=\"catcher\"/><object type=\"ghost\" id=\"nobody\"/>");
    space->LoadObjectsState(buffer);
    EXPECT_TRUE(Get<TInfraredObject>("ir")->mCaught);
    EXPECT_TRUE(Get<TGhostObject>("g")->mCaught);
    EXPECT_FALSE(Get<TGhostObject>("nobody")->mCaught);
}

TEST_F(GhostHuntTest, TheInfraredPictureShowsOnlyUnderTheLensAtTheLensAlpha) {
    // The room file makes the object far larger than its picture: only the picture is composed.
    Load("<object type=\"infrared\" id=\"ir\" name=\"spirit\" tool=\"catcher\" x=\"100\" y=\"100\" w=\"400\" "
         "h=\"400\"/>");
    space->LoadTextures();
    auto* ir = Get<TInfraredObject>("ir");
    ASSERT_TRUE(ir->mReveal.IsValid());
    EXPECT_EQ(ir->mReveal->GetWidth(), 40);
    EXPECT_TRUE(ir->mCheckOnlyBounds);
    RefPtr<TTexture> lens = LoadTexture("rooms/test/lens");
    ASSERT_TRUE(lens.IsValid());

    // Revealed without a lens: nothing shows.
    ir->mMasked = 1;
    ir->SetRevealRect(100, 100, 400, 400);
    ir->Update(0.016f);
    EXPECT_FALSE(ir->mHasVisiblePixels);
    ir->DrawTree();
    ExpectNothingDrawn();

    // The lens's top-left corner 10 pixels right of the object's: the lens covers columns
    // 10..49 of the object, opaque over 10..29, half transparent over 30..49.
    ir->SetMask(-10, 0, lens);
    ir->Update(0.016f);
    EXPECT_TRUE(ir->mHasVisiblePixels);
    ir->DrawTree();
    EXPECT_EQ(canvas.At(105, 110), kClear);
    EXPECT_EQ(canvas.At(115, 110).r, 220);
    EXPECT_EQ(canvas.At(115, 110).a, 255);
    EXPECT_NEAR(canvas.At(135, 110).a, 128, 2);
    EXPECT_EQ(canvas.At(145, 145), kClear);

    // Cleared, or no longer revealed: nothing more.
    ir->ClearMask();
    ir->Update(0.016f);
    EXPECT_FALSE(ir->mHasVisiblePixels);
    canvas.Clear(kClear);
    ir->SetMask(-10, 0, lens);
    ir->Update(0.016f);
    ir->mMasked = 0;
    ir->DrawTree();
    ExpectNothingDrawn();
}

TEST_F(GhostHuntTest, AGhostWithoutAPlayerTakesAndDropsTheLensSafelyAndDrawsNothing) {
    Load("<object type=\"ghost\" id=\"g\" name=\"missing.ogv\" tool=\"catcher\" x=\"10\" y=\"10\"/>");
    space->LoadTextures();
    auto* g = Get<TGhostObject>("g");
    RefPtr<TTexture> lens = LoadTexture("rooms/test/lens");
    g->mMasked = 1;
    g->SetMask(5, 5, lens);
    g->Update(0.016f);
    g->DrawTree();
    g->ClearMask();
    ExpectNothingDrawn();
}

}  // namespace
