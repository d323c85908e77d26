// A layout as a scene object: its kind, its hit test, reading it from a room's object
// element, its saved state after the scene object's record, and the tool that turns a
// goal-to-be tile into a goal.
#include "LayoutFixture.h"
#include "XmlFixture.h"
#include "core/BufferBin.h"
#include "scene/Tool.h"

using namespace layouttest;

namespace {

// Accepts any tool, as a layout whose description lists the tool would.
struct ToolLayout : Layout_t {
    bool AcceptsTools() const override { return true; }
    bool AcceptsTool(TTool*) override { return true; }
};

const char* const kIni =
    "[info]\r\nLAYOUTNAME=room\r\nITEMSCOUNT=4\r\nLAYERCOUNT=1\r\nROWCOUNT=24\r\nCOLCOUNT=40\r\n"
    "0=0;0;0;1;0\r\n1=0;0;4;1;0\r\n2=0;6;0;17;0\r\n3=0;6;4;17;0\r\n";

}  // namespace

TEST_F(LayoutTest, ReadFromARoomObjectAndHitTested) {
    work.Write("assets/rooms/l.ini", kIni);
    testsupport::XmlElement element("<object layout=\"rooms/l.ini\"/>");
    Layout_t layout;
    TObject& object = layout;
    EXPECT_EQ(object.GetType(), 3);
    object.Load(element.get(), "rooms/");
    EXPECT_EQ(layout.mTileCount, 4);
    EXPECT_EQ(layout.mLayoutName, "room");
    EXPECT_NE(layout.First(0).mFace, 0);  // dealt
    EXPECT_EQ(layout.First(0).mFace, layout.First(1).mFace);

    float x, y;
    Centre(layout, 0, x, y);
    EXPECT_TRUE(object.HitTest(int(x), int(y), true));
    EXPECT_EQ(layout.mLastHit, 1);
    EXPECT_FALSE(object.HitTest(5, 5, true));
    EXPECT_EQ(layout.mLastHit, 0);
    layout.Lock();
    EXPECT_FALSE(object.HitTest(int(x), int(y), true));
    EXPECT_TRUE(object.HitTest(int(x), int(y), false));
    layout.Unlock();
    layout.SetVisible(false);
    EXPECT_FALSE(object.HitTest(int(x), int(y), false));

    // The saved state follows the scene object's record and restores the tiles.
    layout.SetVisible(true);
    layout.mSelected = 0;
    layout.mHovered = 1;
    layout.RemoveSelectedPair();
    TBufferBin buffer;
    object.SaveState(buffer);
    Layout_t restored;
    restored.Load(element.get(), "rooms/");
    static_cast<TObject&>(restored).LoadState(buffer);
    EXPECT_FALSE(restored.IsOnBoard(0));
    EXPECT_FALSE(restored.IsOnBoard(1));
    EXPECT_EQ(restored.mUndoSteps.size(), 1u);
    EXPECT_TRUE(buffer.AtEnd());
}

TEST_F(LayoutTest, AToolTurnsAGoalToBeTileIntoAGoal) {
    work.Write("assets/rooms/l.ini", kIni);
    ToolLayout layout;
    ASSERT_TRUE(layout.LoadIni("rooms/l.ini"));
    layout.Deal(true);
    EXPECT_EQ(layout.KindOf(2), kTileGoalToBe);
    EXPECT_EQ(layout.First(2).mFace, SpecialFace(kTileGoalToBe));
    TTool tool;
    SceneMouseEvent event;
    event.mTool = &tool;
    event.mButton = 1;
    float x, y;
    Centre(layout, 2, x, y);
    event.mX = int(x);
    event.mY = int(y);
    EXPECT_TRUE(layout.OnMouseDown(event));
    for (const TileQuarter& q : layout.mTileSlots[2].q) {
        EXPECT_EQ(q.mTileKind, kTileGoal);
        EXPECT_EQ(q.mFace, SpecialFace(kTileGoal));
    }
    EXPECT_EQ(layout.KindOf(3), kTileGoalToBe);  // only the tile under the tool
    // Off the tiles the tool does nothing more.
    event.mX = 5;
    event.mY = 5;
    EXPECT_FALSE(layout.OnMouseDown(event));
    // A tool the layout does not take is a wrong click.
    Layout_t plain;
    ASSERT_TRUE(plain.LoadIni("rooms/l.ini"));
    event.mX = int(x);
    event.mY = int(y);
    EXPECT_FALSE(plain.OnMouseDown(event));
    EXPECT_EQ(plain.mWrongClick, 1);
    EXPECT_EQ(plain.KindOf(2), kTileGoalToBe);
}
