// The map spot: its states read from the room it stands for on every show, what it draws in
// each, where a click takes the player, its caption's term and the hover and preview fades.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "TestSupport.h"
#include "core/Termins.h"
#include "scene/HopaProfile.h"
#include "scene/Room.h"
#include "scene_objects/visual/MapObject.h"
#include "ui/SimpleTextImage.h"

using namespace testsupport;

namespace {

// Builds rooms and a space list by hand, publishes the list through gSpaceList and loads one map
// spot that looks its room up there by name. The first test compares state flags, drawn pixels and
// the click's travel target for each kind of room; the second follows the hover fades and the
// caption. The list has to be in place before LoadSpot, because showing the spot is what reads the
// room's state.
class MapObjectTest : public SceneObjectTest {
protected:
    void SetUp() override {
        SceneObjectTest::SetUp();
        Solid("rooms/test/unav.png", 40, 40, kRed);
        Solid("rooms/test/over.png", 40, 40, kGreen);
        Solid("rooms/test/cur.png", 10, 10, kBlue);
        Solid("rooms/test/prev.png", 60, 30, kGreen);
    }
    // The list and rooms are locals of the test body and are gone by now, so the global pointer is
    // cleared before the base class tears down. Dropping the terms keeps one test's captions out
    // of the next.
    void TearDown() override {
        gSpaceList = nullptr;
        DestroyTermins();
        SceneObjectTest::TearDown();
    }
    // Places the pictures so that single pixels tell them apart: the marker covers x 115..124, y
    // 80..89, wholly above the spot's body, which starts at y 100. The pointer stays valid only
    // while this room is loaded.
    TMapObject* LoadSpot() {
        Load("<object type=\"map_obj\" id=\"garden\" x=\"100\" y=\"100\" w=\"40\" h=\"40\" testalpha=\"0\">"
             "<unav_img filename=\"unav\" x=\"100\" y=\"100\"/><out_img filename=\"over\" x=\"100\" y=\"100\"/>"
             "<cur_img filename=\"cur\" x=\"115\" y=\"80\"/><prev_img filename=\"prev\" x=\"90\" y=\"20\"/></object>");
        space->LoadTextures();
        space->Show();
        return Get<TMapObject>("garden");
    }
    // Clearing first keeps pixels of an earlier draw from passing for this one.
    void Draw() {
        canvas.Clear(kClear);
        for (TObject* o : space->GetObjects()) o->DrawTree();
    }
};

TEST_F(MapObjectTest, TheSpotShowsItsRoomsStateAndTravelsOnlyToAnotherOpenRoom) {
    const struct {
        const char* what;
        bool spaceList, roomThere, neverShown, current;
        const char* state;  // unavailable, current
        Rgba at110, at118;  // spot body and current marker
        const char* target;  // after a click
    } cases[] = {
        {"no space list", false, false, false, false, "10", kRed, kRed, ""},
        {"no such room", true, false, false, false, "10", kRed, kRed, ""},
        {"never shown", true, true, true, false, "10", kRed, kRed, ""},
        {"open", true, true, false, false, "00", kClear, kClear, "garden"},
        {"current", true, true, false, true, "01", kClear, kClear, ""},
    };
    for (const auto& c : cases) {
        TRoom room;
        room.mSpaceName = c.roomThere ? "garden" : "meadow";
        room.mNeverShown = c.neverShown;
        room.mMapFlag = c.current;
        SpaceList spaces;
        spaces.mSpaces.push_back(&room);
        gSpaceList = c.spaceList ? &spaces : nullptr;
        TMapObject* spot = LoadSpot();
        EXPECT_EQ(std::to_string(spot->mUnavailable) + std::to_string(spot->mCurrent), c.state) << c.what;
        Step(0.016f);
        Draw();
        // Unavailable: the locked picture alone. Otherwise the hover picture (faded out
        // until the pointer comes) and, for the current room, its marker.
        EXPECT_EQ(canvas.At(110, 110), c.at110) << c.what;
        EXPECT_EQ(canvas.At(118, 85), c.current ? kBlue : kClear) << c.what;
        // The marker text separates two outcomes: a click on the current room writes an empty
        // target, while a click on an unavailable spot leaves the field alone.
        spot->mRoomTarget = "unchanged";
        Click(120, 120);
        EXPECT_EQ(spot->mRoomTarget, c.spaceList && c.roomThere && !c.neverShown ? c.target : "unchanged") << c.what;
        // The objects go before the room and list they were shown with, which end with this
        // iteration.
        space.reset();
        gSpaceList = nullptr;
    }
}

TEST_F(MapObjectTest, HoverAndPreviewFadeInOverAnOpenSpotWithTheRoomsName) {
    ASSERT_TRUE(WriteFile(Asset("terms.xml"),
                          "<Workbook><Worksheet><Table><Row><Cell><Data>roomgarden</Data></Cell>"
                          "<Cell><Data>The Old Tower</Data></Cell></Row></Table></Worksheet></Workbook>"));
    // The terms must be loaded before the spot, whose caption looks up "room" plus the space name,
    // here "roomgarden".
    ASSERT_TRUE(GetTermins()->LoadXml("terms.xml"));
    TRoom room;
    room.mSpaceName = "garden";
    room.mNeverShown = false;
    SpaceList spaces;
    spaces.mSpaces.push_back(&room);
    gSpaceList = &spaces;
    TMapObject* spot = LoadSpot();
    EXPECT_EQ(spot->mCaption->mTermKey, "roomgarden");
    EXPECT_EQ(spot->mCaption->mText, u"The Old Tower");
    EXPECT_EQ(spot->mCaption->GetX(), 105);
    EXPECT_EQ(spot->mCaption->GetY(), 135);
    EXPECT_FLOAT_EQ(spot->mHoverPicture.GetAlpha(), 0.0f);
    space->OnMouseMove(At(120, 120));
    // Half of a 0.3 s fade, so alpha is 0.5 and the preview, which ends at y 20, still has 5
    // pixels to rise.
    Step(0.15f);
    EXPECT_NEAR(spot->mHoverPicture.GetAlpha(), 0.5f, 1e-3f);
    EXPECT_NEAR(spot->mCaption->mAlpha, 0.5f, 1e-3f);
    EXPECT_NEAR(spot->mPreviewPicture.GetY(), 25.0f, 1e-3f);  // rising into place
    // Runs to 0.45 s in total, past the end, to show that the values stop at their final ones.
    Step(0.15f, 2);
    EXPECT_NEAR(spot->mHoverPicture.GetAlpha(), 1.0f, 1e-3f);
    EXPECT_NEAR(spot->mPreviewPicture.GetY(), 20.0f, 1e-3f);
    EXPECT_EQ(spot->mCaption->GetY(), 135);
    space->OnMouseMove(At(500, 500));
    Step(0.15f, 2);
    EXPECT_NEAR(spot->mHoverPicture.GetAlpha(), 0.0f, 1e-3f);
    // A new show starts faded out whatever was under way.
    space->OnMouseMove(At(120, 120));
    Step(0.15f);
    // Interrupts the fade halfway, at about 0.5. No step follows the new show, so the zeros come
    // from hiding and showing, not from a fade out.
    space->Hide();
    space->Show();
    EXPECT_FLOAT_EQ(spot->mHoverPicture.GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(spot->mCaption->mAlpha, 0.0f);
}

}  // namespace
