// Rooms: the room file (objects, pockets to any depth, anim files, lists, tools), the
// room's showing, update and drawing, its pocket routing, closing rules, state and hints.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DrawingTest.h"
#include "TestSupport.h"
#include "core/BufferBin.h"
#include "core/Xml.h"
#include "scene/Object.h"
#include "scene/Pocket.h"
#include "scene/Room.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"

using namespace testsupport;

namespace {

// A room file in a fresh work folder, loaded into a new room.
struct RoomFixture {
    ScopedWorkDir dir;
    std::unique_ptr<TRoom> Load(const std::string& xml, const std::string& name = "room.xml") {
        dir.Write("assets/" + name, xml);
        auto room = std::make_unique<TRoom>();
        loaded = room->LoadFromFile(name);
        return room;
    }
    ~RoomFixture() { DestroyToolLists(); }
    bool loaded = false;
};

}  // namespace

TEST(Room, RoomFileBuildsObjectsPocketsToAnyDepthAndRegistersTools) {
    RoomFixture f;
    auto room = f.Load(R"(<scene>
      <Common name="hall" back_hint_x="40" back_hint_y="700" caatt="1"/>
      <Objects>
        <object id="floor" x="0" y="0" w="1360" h="768"/>
        <object id="chest" x="100" y="200" w="80" h="60" pocket="box"/>
      </Objects>
      <pockets>
        <pocket name="box" x="0" y="0" w="0" h="0">
          <object id="lid" x="300" y="120" w="400" h="250"/>
          <object id="coin" x="350" y="200" w="20" h="20"/>
          <pocket name="drawer" boxobj="knob">
            <object id="knob" x="500" y="300" w="30" h="30"/>
          </pocket>
        </pocket>
      </pockets>
      <tools><tool id="key"/></tools>
      <globaltools><tools></tools></globaltools>
    </scene>)");
    ASSERT_TRUE(f.loaded);
    EXPECT_EQ(room->GetName(), "hall");
    EXPECT_EQ(room->mBackHintX, 40);
    EXPECT_EQ(room->mBackHintY, 700);
    EXPECT_TRUE(room->mCloseAfterAllToolsTaken);  // through its short name
    ASSERT_EQ(room->GetObjects().size(), 2u);
    EXPECT_EQ(room->GetObjects()[0]->mCheckOnlyBounds, 1);
    EXPECT_EQ(room->GetObjects()[1]->mCheckOnlyBounds, 0);
    EXPECT_EQ(room->GetObjects()[1]->mListener, room.get());

    TPocket* box = room->FindPocket("box");
    TPocket* drawer = room->FindPocket("drawer");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(room->GetPockets().size(), 1u);
    EXPECT_EQ(box->FindPocket("box"), box);
    EXPECT_EQ(box->FindPocket("drawer"), drawer);
    EXPECT_EQ(drawer->FindPocket("box"), nullptr);
    EXPECT_EQ(box->mOwnerRoom, room.get());
    EXPECT_EQ(drawer->mOwnerRoom, box);
    EXPECT_EQ(drawer->mParentSpace, box);
    EXPECT_EQ(drawer->GetDottedName(), "hall.box.drawer");
    EXPECT_EQ(box->GetObjects()[0]->mListener, box);
    // The first object of a pocket is its box: its rectangle fills the pocket's zeros.
    EXPECT_EQ(box->mBoxObject, "lid");
    EXPECT_EQ(box->mRectX, 300);
    EXPECT_EQ(box->mRectY, 120);
    EXPECT_EQ(box->mRectW, 400);
    EXPECT_EQ(box->mRectH, 250);
    EXPECT_EQ(drawer->mRectX, 500);
    EXPECT_EQ(drawer->mRoomValues[2], 30);
    EXPECT_EQ(box->mShowSound, "showpocket");
    EXPECT_FALSE(box->mCanShowBackHint);
    EXPECT_TRUE(room->mCanShowBackHint);
    // Lookups by id reach into the pockets.
    EXPECT_EQ(room->FindObjectByName("knob"), drawer->GetObjects()[0]);

    TTool* key = gToolList.FindById("key");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->mOwner, "hall");
    EXPECT_EQ(key->mRoomTool, 1);
    EXPECT_EQ(room->mGlobalTools, nullptr);  // an empty globaltools element keeps none
}

TEST(Room, MissingOrBrokenRoomFileLeavesAnEmptyRoomThatStillRuns) {
    for (const char* xml : {"", "<room><Objects><object id='a'></room>"}) {
        RoomFixture f;
        std::unique_ptr<TRoom> room;
        if (*xml) {
            room = f.Load(xml);
        } else {
            room = std::make_unique<TRoom>();
            f.loaded = room->LoadFromFile("nothere.xml");
        }
        EXPECT_FALSE(f.loaded);
        EXPECT_TRUE(room->GetObjects().empty());
        room->LoadTextures(0);
        room->mOpen = 1;
        room->Show();
        room->Update(0.016f);
        room->DrawLayer0();
        EXPECT_EQ(room->FindPocket("x"), nullptr);
        EXPECT_FALSE(room->IsNeverShown());
    }
}

class RoomDrawTest : public DrawingTest {
protected:
    ~RoomDrawTest() override { DestroyToolLists(); }
};

TEST_F(RoomDrawTest, AShownRoomDrawsItsLayerZeroAndNothingElse) {
    Solid("textures/back.png", 200, 100, kRed);
    Solid("textures/top.png", 20, 20, kBlue);
    dir.Write("assets/room.xml", R"(<room><Common name="r" StopPrevMusic="0"/><Objects>
        <object id="back" name="back" x="0" y="0"/>
        <object id="over" name="top" x="50" y="50" drawz="1"/>
        <object id="spot" name="top" x="10" y="10"/>
      </Objects></room>)");
    TRoom room;
    ASSERT_TRUE(room.LoadFromFile("room.xml"));
    room.LoadTextures(0);
    room.mOpen = 1;
    room.Show();
    EXPECT_FALSE(room.IsNeverShown());
    EXPECT_EQ(room.GetShowCount(), 1);
    for (int i = 0; i < 10; ++i) room.Update(0.016f);
    room.DrawLayer0();
    EXPECT_EQ(canvas.At(5, 5), kRed);
    EXPECT_EQ(canvas.At(15, 15), kBlue);
    EXPECT_EQ(canvas.At(55, 55), kRed);  // layer 1 is not drawn by layer 0
    room.DrawLayer1();
    EXPECT_EQ(canvas.At(55, 55), kBlue);
}
