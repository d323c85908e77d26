// Places puzzles: exchanging pieces through the held tool's source place, the set rule and
// the lock after set, the handle's completion, taking a piece as a tool, and saved state.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "core/BufferBin.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"
#include "scene_objects/puzzles/Places.h"

using namespace testsupport;

namespace {

class PlacesTest : public SceneObjectTest {
protected:
    void SetUp() override {
        SceneObjectTest::SetUp();
        Solid("rooms/test/a.png", 40, 40, Rgba{220, 40, 40, 255});
        Solid("rooms/test/b.png", 40, 40, Rgba{40, 220, 40, 255});
        Solid("rooms/test/done.png", 40, 40, Rgba{240, 200, 100, 255});
    }
    void TearDown() override {
        gToolList.Clear();
        SceneObjectTest::TearDown();
    }
    // Places p1 at (0, 0) showing a and p2 at (300, 0) showing b, each wanting the other's.
    void LoadImagePlaces(const std::string& handleAttributes, const std::string& placeAttributes) {
        Load("<object type=\"places_handle_object\" id=\"h\" aae=\"done\" " + handleAttributes + ">" +
             "<object type=\"places_object\" id=\"p1\" name=\"a\" needed_image=\"b\" filename=\"done\" " +
             placeAttributes + "/>" +
             "<object type=\"places_object\" id=\"p2\" name=\"b\" x=\"300\" needed_image=\"a\" filename=\"done\" " +
             placeAttributes + "/></object><object id=\"done\"/>");
        space->LoadTextures();
        space->Show();
    }
    // Presses at the point holding a piece taken from source.
    bool Drop(TObject* source, int x, int y) {
        TTool tool;
        tool.mId = "piece";
        tool.mRoomTool = 1;
        tool.mSourceObject = source;
        SceneMouseEvent e = At(x, y);
        e.mTool = &tool;
        return space->OnMouseDown(e);
    }
    std::string Steps() {
        std::string s;
        for (const std::string& l : space->lines) {
            if (l.rfind("clicked ", 0) != 0) s += (s.empty() ? "" : "; ") + l;
        }
        space->lines.clear();
        return s;
    }
};

TEST_F(PlacesTest, ImagePiecesExchangeSlideHomeAndCompleteAfterTheSlide) {
    LoadImagePlaces("", "lock_after_set=\"1\"");
    auto* p1 = Get<TPlacesObject>("p1");
    auto* p2 = Get<TPlacesObject>("p2");
    EXPECT_EQ(Steps(), "");
    p2->SetVisible(false);  // its piece went into the hand
    EXPECT_TRUE(Drop(p2, 10, 10));
    EXPECT_TRUE(p2->IsVisible());
    EXPECT_EQ(p1->mImageName, "rooms/test/b");
    EXPECT_EQ(p2->mImageName, "rooms/test/a");
    // p2's new piece flies 300 pixels home at 0.001 s per pixel.
    ASSERT_TRUE(p2->mSlide.IsRunning());
    EXPECT_FLOAT_EQ(p2->mSlide.mDuration, 0.3f);
    Step(0.15f);
    EXPECT_EQ(p2->GetImage()->GetX(), 150.0f);
    EXPECT_EQ(Steps(), "");  // the handle waits for the slide
    Step(0.16f);
    EXPECT_EQ(p2->GetImage()->GetX(), 300.0f);
    EXPECT_EQ(Steps(), "activate done");
    EXPECT_TRUE(p1->mSet && p2->mSet);
    // Set with lock after set: locked for good, the set picture on show.
    EXPECT_TRUE(p1->IsLocked());
    p1->Unlock();
    Get("h")->Unlock();
    EXPECT_TRUE(p1->IsLocked());
    EXPECT_TRUE(p1->mSetImage.IsVisible());
    EXPECT_FALSE(Drop(p2, 10, 10));
    EXPECT_EQ(p1->mImageName, "rooms/test/b");
    Step(0.1f, 3);
    EXPECT_EQ(Steps(), "");

    // Reloaded, the set place is locked with its set picture where it was.
    TBufferBin buffer;
    p1->SaveState(buffer);
    const float frameX = p1->mSetImage.GetX(), frameY = p1->mSetImage.GetY();
    LoadImagePlaces("", "lock_after_set=\"1\"");
    auto* restored = Get<TPlacesObject>("p1");
    restored->LoadState(buffer);
    EXPECT_EQ(restored->mImageName, "rooms/test/b");
    EXPECT_TRUE(restored->IsLocked());
    EXPECT_TRUE(restored->mSetImage.IsVisible());
    EXPECT_EQ(restored->mSetImage.GetX(), frameX);
    EXPECT_EQ(restored->mSetImage.GetY(), frameY);
}

TEST_F(PlacesTest, AnActivatedPlaceCountsAsSet) {
    LoadImagePlaces("", "");
    auto* p1 = Get<TPlacesObject>("p1");
    p1->Activate(0, 0, 0);
    EXPECT_FALSE(p1->IsActive());  // the common activation does not run
    Get<TPlacesHandleObject>("h")->CheckAndFire();
    EXPECT_TRUE(p1->mSet);
    EXPECT_FALSE(Get<TPlacesObject>("p2")->mSet);
    Get("p2")->Activate(0, 0, 0);
    Get<TPlacesHandleObject>("h")->CheckAndFire();
    EXPECT_EQ(Steps(), "activate done");
    // Without lock after set a set place unlocks like any other.
    p1->Lock();
    p1->Unlock();
    EXPECT_FALSE(p1->IsLocked());
}

TEST_F(PlacesTest, AnImagePlaceOutsideAHandleSlidesAtTheDefaultSpeed) {
    Load("<object type=\"places_object\" id=\"p1\" name=\"a\"/><object type=\"places_object\" id=\"p2\" name=\"b\" "
         "x=\"0\" y=\"200\"/>");
    space->LoadTextures();
    space->Show();
    auto* p2 = Get<TPlacesObject>("p2");
    EXPECT_TRUE(Drop(p2, 10, 10));
    ASSERT_TRUE(p2->mSlide.IsRunning());
    EXPECT_FLOAT_EQ(p2->mSlide.mDuration, 0.2f);
    Step(0.21f);
    EXPECT_EQ(p2->GetImage()->GetY(), 200.0f);
}

TEST_F(PlacesTest, ItemPlacesSwapIndexesAndCompleteAtOnce) {
    const std::string items = "<object name=\"a\"/><object name=\"b\" x=\"5\"/>";
    Load("<object type=\"placesitems_handle_object\" id=\"h\" aae=\"done\">"
         "<object type=\"placesitems_object\" id=\"q1\" index=\"1\" correctindex=\"0\">" +
         items + "</object><object type=\"placesitems_object\" id=\"q2\" index=\"0\" correctindex=\"1\">" + items +
         "</object></object><object id=\"done\"/>");
    space->LoadTextures();
    space->Show();
    auto* q1 = Get<TPlacesItemsObject>("q1");
    auto* q2 = Get<TPlacesItemsObject>("q2");
    EXPECT_FALSE(q1->GetChildren()[0]->IsVisible());
    EXPECT_TRUE(q1->GetChildren()[1]->IsVisible());
    EXPECT_EQ(q1->mX, 5.0f);  // the shown child's rectangle
    EXPECT_EQ(q1->mWidth, 40.0f);
    EXPECT_TRUE(Drop(q2, 10, 10));
    EXPECT_EQ(q1->mIndex, 0);
    EXPECT_EQ(q2->mIndex, 1);
    EXPECT_EQ(Steps(), "activate done");
    EXPECT_TRUE(q1->mSet && q2->mSet);

    // A saved index comes back with its child shown; an index outside the children shows
    // none and keeps the place's rectangle.
    TBufferBin buffer;
    q2->SaveState(buffer);
    q2->Select(7);
    EXPECT_EQ(q2->SelectedChild(), nullptr);
    EXPECT_FALSE(q2->GetChildren()[0]->IsVisible() || q2->GetChildren()[1]->IsVisible());
    EXPECT_EQ(q2->mX, 5.0f);
    q2->LoadState(buffer);
    EXPECT_EQ(q2->mIndex, 1);
    EXPECT_TRUE(q2->GetChildren()[1]->IsVisible());
}

TEST_F(PlacesTest, TakingAPieceGivesTheToolItsPictureAndRefusesAnEmptyPlace) {
    auto* tool = new TTool();
    tool->mId = "piece";
    tool->mInvImages.resize(1);
    gToolList.Add(tool);
    Load("<object type=\"places_object\" id=\"p\" name=\"a\" tools=\"piece\" soundtake=\"take\"/>"
         "<object type=\"placesitems_object\" id=\"q\" index=\"1\" tools=\"piece\"><object name=\"b\"/></object>"
         "<object type=\"places_object\" id=\"r\" name=\"a\" tools=\"nowhere\"/>");
    space->LoadTextures();
    auto* p = Get<TPlacesObject>("p");
    EXPECT_TRUE(p->MarkToolUsed(0, p->mTools));
    EXPECT_TRUE(p->mTaken);
    EXPECT_EQ(tool->GetFlyImage()->GetTextureName(), "rooms/test/a");

    // The item place shows no child: nothing to take, the record stays unused.
    auto* q = Get<TPlacesItemsObject>("q");
    EXPECT_FALSE(q->MarkToolUsed(0, q->mTools));
    EXPECT_FALSE(q->mTaken);
    EXPECT_FALSE(q->mTools[0].mUsed);
    EXPECT_NE(LogText().find("placesitems q: index 1 of 1 children shows no piece"), std::string::npos);
    q->mIndex = 0;
    EXPECT_TRUE(q->MarkToolUsed(0, q->mTools));
    EXPECT_EQ(tool->GetFlyImage()->GetTextureName(), "rooms/test/b");

    // A record naming a tool that the list does not hold is still taken.
    auto* r = Get<TPlacesObject>("r");
    EXPECT_TRUE(r->MarkToolUsed(0, r->mTools));
    EXPECT_TRUE(r->mTaken);
    EXPECT_NE(LogText().find("places r: tool nowhere is not in the tool list"), std::string::npos);

    // Saved while taken, the place comes back on show and no longer taken.
    p->SetVisible(false);
    TBufferBin buffer;
    p->SaveState(buffer);
    Load("<object type=\"places_object\" id=\"p\" name=\"b\" tools=\"piece\"/>");
    auto* restored = Get<TPlacesObject>("p");
    restored->LoadState(buffer);
    EXPECT_EQ(restored->mImageName, "rooms/test/a");
    EXPECT_TRUE(restored->IsVisible());
    EXPECT_FALSE(restored->mTaken);
}

}  // namespace
