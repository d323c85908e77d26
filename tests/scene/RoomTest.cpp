// Rooms: the room file (objects, pockets to any depth, anim files, lists, tools), the
// room's showing, update and drawing, its pocket routing, closing rules, state and hints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include "DrawingTest.h"
#include "TestSupport.h"
#include "core/BufferBin.h"
#include "core/Xml.h"
#include "core/BaseUserInfo.h"
#include "core/Log.h"
#include "render/Display.h"
#include "graphics/FaderShadow.h"
#include "scene/HintEffects.h"
#include "scene/HopaProfile.h"
#include "scene/Executers.h"
#include "scene/ObjectFactory.h"
#include "scene/Factories.h"
#include "scene/ItemsList.h"
#include "scene/SceneEvents.h"
#include "scene/SpecialEffectors.h"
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

// The room's clip rectangle and an object's own cut what they cut full screen when the
// 4:3 crop shifts the canvas.
TEST_F(RoomDrawTest, ClipRectanglesCutTheSameInTheCrop) {
    Solid("textures/back.png", 600, 400, kRed);
    Solid("textures/top.png", 200, 200, kBlue);
    dir.Write("assets/room.xml", R"(<room><Common name="r" StopPrevMusic="0" cliprect="250.40.500.300"/><Objects>
        <object id="back" name="back" x="200" y="0"/>
        <object id="cut" name="top" x="300" y="100" cliprect="350.120.60.40"/>
        <object id="over" name="top" x="600" y="250" drawz="1"/>
      </Objects></room>)");
    TRoom room;
    ASSERT_TRUE(room.LoadFromFile("room.xml"));
    room.LoadTextures(0);
    room.mOpen = 1;
    room.Show();
    for (int i = 0; i < 10; ++i) room.Update(0.016f);
    ExpectTheCropShowsTheMiddleColumns(canvas, [&] {
        room.DrawLayer0();
        room.DrawLayer1();
    });
}

namespace {

bool HasPair(const char* key, const std::string& value) { return GetProfile()->HasPair(key, value); }

int CountPairs(const char* key) {
    int n = 0;
    for (const UserValue& v : GetProfile()->mValues) n += v.mName == key ? 1 : 0;
    return n;
}

const EventRecord* Pending(const std::string& name) {
    for (const EventRecord& record : gPendingEvents)
        if (record.mName == name) return &record;
    return nullptr;
}

// A study with a chest whose close-up holds a key, a lock and a drawer close-up of its own.
const char* kStudy = R"(<room>
  <Common name="study" StopPrevMusic="0"/>
  <Objects>
    <object id="back" x="0" y="0" w="1360" h="768"/>
    <object id="chest" x="600" y="480" w="160" h="120" pocket="box"/>
    <object id="door" x="1100" y="200" w="160" h="360" room="garden" pocket="nowhere"/>
    <object id="both" x="20" y="20" w="40" h="40" room="garden" pocket="box"/>
  </Objects>
  <pockets>
    <pocket name="box" x="440" y="200" w="480" h="340" toolstoclosepocket="key">
      <object id="panel" x="440" y="200" w="480" h="340" onclick="0"/>
      <object id="key" x="520" y="300" w="96" h="40" tools="key" exe="tool" maxclicks="1"/>
      <object id="lock" x="760" y="280" w="80" h="100" tool="key" pocketaftertool="drawer"/>
      <pocket name="drawer" x="500" y="420" w="200" h="100" appeartime="0" disappeartime="0">
        <object id="knob" x="500" y="420" w="200" h="100"/>
      </pocket>
    </pocket>
  </pockets>
  <tools><tool id="key"/></tools>
</room>)";

SceneMouseEvent At(int x, int y, TTool* tool = nullptr) {
    SceneMouseEvent e;
    e.mX = x;
    e.mY = y;
    e.mTool = tool;
    return e;
}

// A room test: a software canvas as the renderer, a fresh profile and event queue.
class RoomPlayTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        GetProfile()->Reset();
        DestroyEventQueue();
        CreateFactories();
        RegisterExecuters();
    }
    ~RoomPlayTest() override {
        DestroyEventQueue();
        DestroyToolLists();
        DestroyFactories();
        ClearExecuters();
    }
    // Objects without pictures are hit by their rectangles ("testalpha" 0).
    std::unique_ptr<TRoom> Load(std::string xml) {
        for (size_t at = xml.find("<object "); at != std::string::npos; at = xml.find("<object ", at + 1))
            xml.insert(at + 8, "testalpha=\"0\" ");
        dir.Write("assets/room.xml", xml);
        auto room = std::make_unique<TRoom>();
        EXPECT_TRUE(room->LoadFromFile("room.xml"));
        room->LoadTextures(0);
        room->mOpen = 1;
        room->Show();
        return room;
    }
    static void Frames(TRoom& room, int n) {
        for (int i = 0; i < n; ++i) room.Update(0.016f);
    }
    static void Click(TRoom& room, int x, int y, TTool* tool = nullptr) {
        room.OnMouseDown(At(x, y, tool));
        room.OnMouseUp(At(x, y, tool));
    }
};

}  // namespace

TEST_F(RoomPlayTest, AClickOpensThePocketWithItsZoomAndShadowAndClosingUndoesIt) {
    auto room = Load(kStudy);
    TPocket* box = room->FindPocket("box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->mStartX, FLT_MAX);

    Click(*room, 650, 520);
    ASSERT_EQ(room->GetOpenPocket(), box);
    EXPECT_EQ(box->mOpen, 1);
    // The zoom starts at the clicked object's centre, the shadow behind the pocket.
    EXPECT_EQ(box->mStartX, 680.0f);
    EXPECT_EQ(box->mStartY, 540.0f);
    auto* zoom = dynamic_cast<TShowPocketEffector*>(box->mPocketEffect);
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetTarget(), box);
    EXPECT_EQ(zoom->mMode, 0);
    EXPECT_FLOAT_EQ(box->GetScaleX(), 0.2f);
    ASSERT_NE(room->GetShadow(), nullptr);
    EXPECT_TRUE(HasPair("InteractiveHelpShown", "WAS_SHOW_POCKET"));

    Frames(*room, 30);
    EXPECT_FLOAT_EQ(box->GetScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(box->GetX(), 0.0f);
    EXPECT_NEAR(room->GetShadow()->GetAlpha(), 0.7f, 1e-4);

    // A press that no pocket object takes asks the pocket to close and reaches no room
    // object; the pocket's own objects take theirs.
    EXPECT_FALSE(room->OnMouseDown(At(100, 100)));
    ASSERT_NE(Pending("undoneclosepocket"), nullptr);
    EXPECT_EQ(Pending("undoneclosepocket")->mDelay, 100u);
    EXPECT_TRUE(room->OnMouseDown(At(560, 310)));

    // The lock's tool target opens the drawer; closing one level answers true.
    TTool* key = gToolList.FindById("key");
    ASSERT_NE(key, nullptr);
    room->OnMouseDown(At(780, 300, key));
    TPocket* drawer = room->FindPocket("drawer");
    EXPECT_EQ(box->GetOpenPocket(), drawer);
    EXPECT_EQ(drawer->mStartX, 0.0f);  // a tool opens from (0, 0)
    EXPECT_EQ(drawer->mStartY, 0.0f);
    EXPECT_EQ(room->FindClickTarget(510, 430), drawer->GetObjects()[0]);
    EXPECT_TRUE(room->ClosePocket(false));
    EXPECT_EQ(box->GetOpenPocket(), nullptr);  // no zoom: forgotten at once
    EXPECT_EQ(room->GetOpenPocket(), box);
    EXPECT_TRUE(HasPair("PH", "box.drawer"));

    // Closing all: the box zooms away, stays drawn until its zoom ends, then unloads.
    EXPECT_FALSE(room->ClosePocket(true));
    EXPECT_EQ(box->mOpen, 0);
    EXPECT_EQ(room->GetShadow(), nullptr);
    EXPECT_EQ(room->GetOpenPocket(), box);
    EXPECT_EQ(zoom->mMode, 1);
    EXPECT_TRUE(HasPair("PH", "study.box"));
    Frames(*room, 30);
    EXPECT_EQ(room->GetOpenPocket(), nullptr);
    EXPECT_EQ(zoom->GetTarget(), nullptr);
    EXPECT_EQ(box->mTexturesLoaded, 0);
    EXPECT_FALSE(room->ClosePocket(true));  // nothing open

    // Hiding twice adds "PH" once; a pocket target names the pocket first.
    Click(*room, 30, 30);
    EXPECT_EQ(room->GetOpenPocket(), box);
    room->Hide();
    EXPECT_EQ(room->GetOpenPocket(), nullptr);
    EXPECT_EQ(CountPairs("PH"), 2);
    EXPECT_FALSE(HasPair("InteractiveHelpShown", "WAS_ENTER_ROOM"));
}

TEST_F(RoomPlayTest, TargetsAfterThePocketAndTheEventsTheyPost) {
    auto room = Load(R"(<room><Common name="hall"/><Objects>
        <object id="door" x="0" y="0" w="50" h="50" room="garden"/>
        <object id="game" x="100" y="0" w="50" h="50" minigame="cards"/>
        <object id="talk" x="200" y="0" w="50" h="50" dialog="hello"/>
        <object id="talk2" x="300" y="0" w="50" h="50" dialog2="ann"/>
        <object id="shut" x="400" y="0" w="50" h="50" pocket="safe"/>
      </Objects>
      <pockets><pocket name="safe" canbeopened="0"><object id="s" x="0" y="600" w="9" h="9"/></pocket></pockets>
    </room>)");
    // With no event listener delayed events wait in the pending list; the unfiltered
    // zero-delay one goes nowhere.
    Click(*room, 10, 10);
    EXPECT_TRUE(HasPair("InteractiveHelpShown", "WAS_ENTER_ROOM"));
    Click(*room, 210, 10);
    ASSERT_NE(Pending("dialog"), nullptr);
    EXPECT_EQ(Pending("dialog")->mParams[0], "hello");
    EXPECT_EQ(Pending("dialog")->mDelay, 300u);
    Click(*room, 310, 10);
    ASSERT_NE(Pending("dialog2"), nullptr);
    EXPECT_EQ(Pending("dialog2")->mParams[0], "personages/ann");
    // A pocket that cannot be opened never opens.
    Click(*room, 410, 10);
    EXPECT_EQ(room->GetOpenPocket(), nullptr);
}

TEST_F(RoomPlayTest, GivenToolsRecordTheirCompletionAndCloseTheirPocket) {
    auto room = Load(kStudy);
    Click(*room, 650, 520);
    TPocket* box = room->FindPocket("box");
    ASSERT_EQ(room->GetOpenPocket(), box);
    Frames(*room, 20);
    // The key's click gives the key: a room tool completes at once ("T"), and the box's
    // "toolstoclosepocket" asks for the box to close (unfiltered, the short delay).
    Click(*room, 560, 310);
    EXPECT_TRUE(HasPair("T", "key"));
    const EventRecord* close = Pending("closepocket");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->mDelay, 150u);
    EXPECT_FALSE(box->GetObjects()[1]->IsVisible());
    EXPECT_EQ(CountPairs("T"), 1);

    // A room whose tools are all taken once "closeafteralltoolstaken" holds goes back.
    DestroyEventQueue();
    DestroyToolLists();
    auto hall = Load(R"(<room><Common name="hall" caatt="1"/><Objects>
        <object id="a" x="0" y="0" w="50" h="50" tools="coin" exe="tool"/>
        <object id="b" x="100" y="0" w="50" h="50" tools="ring" exe="tool"/>
      </Objects><tools><tool id="coin"/><tool id="ring"/></tools></room>)");
    Click(*hall, 10, 10);
    EXPECT_EQ(Pending("goback"), nullptr);
    Click(*hall, 110, 10);
    ASSERT_NE(Pending("goback"), nullptr);
    EXPECT_EQ(Pending("goback")->mDelay, 800u);
}

TEST_F(RoomPlayTest, CompletingTheOpenPocketRunsItsScriptsOnceAndRecordsIt) {
    struct Lists : SpaceListener {
        std::vector<std::string> lines;
        void ShowObjects(const std::vector<ObjectRef>& refs) override {
            for (const ObjectRef& r : refs) lines.push_back("show " + r.mObject);
        }
        void OnSpaceCompleted(TGameSpace* space) override { lines.push_back("done " + space->GetName()); }
    } listener;
    auto room = Load(R"(<room><Common name="hall"/><Objects>
        <object id="c" x="0" y="0" w="50" h="50" pocket="p"/></Objects>
      <pockets><pocket name="p" visible="gem"><object id="gem" x="0" y="600" w="5" h="5"/>
        <pocket name="q" visible="pearl"><object id="pearl" x="0" y="700" w="5" h="5"/></pocket>
      </pocket></pockets></room>)");
    EXPECT_TRUE(room->CompleteOpenPocket(true));  // nothing open: the answer passes through
    EXPECT_FALSE(room->CompleteOpenPocket(false));
    room->SetSpaceListener(&listener);
    Click(*room, 10, 10);
    TPocket* p = room->FindPocket("p");
    p->OpenPocket(0, 0, room->FindPocket("q"));
    // The innermost pocket applies its scripts; the outer answer is the one passed in.
    EXPECT_FALSE(room->CompleteOpenPocket(false));
    // The innermost pocket's scripts: once through the room's scripts (listener set, a
    // pocket's kind counts) and once as the pocket's own.
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"show pearl", "done q", "show pearl"}));
    EXPECT_TRUE(HasPair("PD", "p.q"));
    EXPECT_FALSE(HasPair("PD", "hall.p"));
    EXPECT_FALSE(HasPair("HO", "q"));
}

TEST_F(RoomPlayTest, InputStopsAtTheClipRectangleAndTheInputLock) {
    auto room = Load(R"(<room><Common name="hall" cliprect="100.100.100.50"/><Objects>
        <object id="a" x="0" y="0" w="400" h="400"/></Objects></room>)");
    EXPECT_TRUE(room->OnMouseDown(At(100, 100)));
    EXPECT_TRUE(room->OnMouseDown(At(199, 149)));
    EXPECT_FALSE(room->OnMouseDown(At(200, 120)));  // the right edge is outside
    EXPECT_FALSE(room->OnMouseDown(At(120, 150)));
    room->LockInput();
    EXPECT_FALSE(room->OnMouseDown(At(120, 120)));
    std::string cursor;
    EXPECT_FALSE(room->GetCursorName(120, 120, cursor));
}

TEST_F(RoomPlayTest, ThePocketZoomMirrorsItsStartHeightUnlessTheRendererIsDirect3D) {
    const char* xml = R"(<room><Common name="hall"/><Objects>
        <object id="c" x="0" y="0" w="50" h="50" pocket="p"/><object id="d" x="60" y="0" w="50" h="50" pocket="still"/></Objects>
      <pockets><pocket name="p" x="400" y="150" w="200" h="200" startx="300" starty="500"/>
        <pocket name="still" x="400" y="150" w="200" h="200" appeartime="0"/></pockets></room>)";
    for (bool direct3d : {false, true}) {
        gRenderer->mIsDirect3D = direct3d;
        auto room = Load(xml);
        Click(*room, 10, 10);
        TPocket* p = room->FindPocket("p");
        auto* zoom = dynamic_cast<TShowPocketEffector*>(p->mPocketEffect);
        ASSERT_NE(zoom, nullptr);
        EXPECT_EQ(zoom->mStartX, 300.0f);
        EXPECT_EQ(zoom->mStartY, direct3d ? 500.0f : -500.0f);
        EXPECT_EQ(zoom->mEndX, 400.0f);
        EXPECT_EQ(zoom->mEndY, 150.0f);
        // The pocket's own start position takes the height as given.
        EXPECT_EQ(p->DrawObject::GetY(), 500.0f);
        EXPECT_EQ(p->mStartY, 500.0f);  // set by the file: the click does not replace it
        room->ClosePocket(true);
        EXPECT_EQ(zoom->mEndY, direct3d ? 500.0f : -500.0f);
        EXPECT_EQ(zoom->mStartY, -p->GetY());
        // Without an appear time the pocket shows at once, untouched.
        Frames(*room, 30);
        Click(*room, 70, 10);
        TPocket* still = room->FindPocket("still");
        EXPECT_EQ(room->GetOpenPocket(), still);
        EXPECT_EQ(still->mPocketEffect->GetTarget(), nullptr);
        EXPECT_FLOAT_EQ(still->GetScaleX(), 1.0f);
    }
    gRenderer->mIsDirect3D = false;
}

TEST_F(RoomPlayTest, TheShadowLiesOverTheRoomAndUnderThePocket) {
    Solid("textures/white.png", 1360, 768, kWhite);
    Solid("textures/blue.png", 200, 200, kBlue);
    Solid("textures/gui/sh1.png", 64, 64, Rgba{0, 0, 0, 255});
    auto room = Load(R"(<room><Common name="hall"/><Objects>
        <object id="back" name="white" x="0" y="0" pocket="p"/></Objects>
      <pockets><pocket name="p"><object id="panel" name="blue" x="500" y="300"/></pocket></pockets></room>)");
    Click(*room, 10, 10);
    Frames(*room, 40);
    room->DrawLayer0();
    const CanvasImage image = canvas.Capture();
    EXPECT_EQ(image.At(600, 400), kBlue);
    const Rgba shaded = image.At(10, 10);
    EXPECT_LT(shaded.r, 200);  // the room under the shadow
    EXPECT_GT(shaded.r, 20);
    // The pocket's rectangle came from its box object's size once its textures loaded.
    TPocket* p = room->FindPocket("p");
    EXPECT_EQ(p->mRectX, 500);
    EXPECT_EQ(p->mRectW, 200);
}

// While the pocket zooms, its picture grows about the zoom's anchor: a point at canvas x
// is drawn at the pocket's position plus scale times x, the position being applied once.
TEST_F(RoomPlayTest, ThePocketZoomsAboutItsAnchor) {
    Solid("textures/white.png", 1360, 768, kWhite);
    Solid("textures/blue.png", 200, 100, kBlue);
    auto room = Load(R"(<room><Common name="hall"/><Objects>
        <object id="back" name="white" x="0" y="0"/>
        <object id="chest" x="1000" y="500" w="100" h="100" pocket="p"/></Objects>
      <pockets><pocket name="p" activateshadow="0" appeartime="0.5">
        <object id="panel" name="blue" x="500" y="300"/></pocket></pockets></room>)");
    // Under Direct3D the start point's height is taken as it is, so the whole zoom stays on
    // the canvas.
    gRenderer->mIsDirect3D = true;
    Click(*room, 1050, 550);
    gRenderer->mIsDirect3D = false;
    TPocket* p = room->FindPocket("p");
    ASSERT_EQ(room->GetOpenPocket(), p);
    for (int frames : {6, 8, 8, 40}) {
        Frames(*room, frames);
        canvas.Clear(kClear);
        room->DrawLayer0();
        const CanvasImage image = canvas.Capture();
        int left = 1360, right = -1, top = 768, bottom = -1;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                if (image.At(x, y) == kBlue) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const float s = p->GetScaleX();
        ASSERT_LE(left, right) << "the panel is not drawn";
        EXPECT_NEAR(left, p->DrawObject::GetX() + s * 500.0f, 2.0f) << "scale " << s;
        EXPECT_NEAR(top, p->DrawObject::GetY() + s * 300.0f, 2.0f) << "scale " << s;
        EXPECT_NEAR(right + 1 - left, s * 200.0f, 2.0f) << "scale " << s;
        EXPECT_NEAR(bottom + 1 - top, s * 100.0f, 2.0f) << "scale " << s;
    }
    // The zoom is over: the panel stands where the file puts it.
    EXPECT_FLOAT_EQ(p->GetScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(p->DrawObject::GetX(), 0.0f);
}

namespace {

// A hint marker that remembers where it was put.
struct Marker : DrawObject {
    Marker(int32_t x, int32_t y, TObject* target) : mTarget(target) { SetPosition(float(x), float(y), false); }
    TObject* mTarget;
};
DrawObject* MakeMarker(int32_t x, int32_t y, TObject* target) { return new Marker(x, y, target); }

struct MarkerScope {
    MarkerScope() { gHintMarkerMaker = &MakeMarker; }
    ~MarkerScope() { gHintMarkerMaker = nullptr; }
};

TObject* MarkedBy(const TGameSpace& space, int index) {
    auto* marker = dynamic_cast<Marker*>(space.mTransientEffects[index]);
    return marker ? marker->mTarget : nullptr;
}

}  // namespace

TEST_F(RoomPlayTest, AHintMarksAUsableObjectAndTheObjectItsToolFits) {
    MarkerScope markers;
    auto room = Load(R"(<room><Common name="hall" back_hint_x="90" back_hint_y="600"/><Objects>
        <object id="back" x="0" y="0" w="1360" h="768"/>
        <object id="hook" x="100" y="100" w="40" h="40" tools="rope" hpx="5" hpy="-5"/>
        <object id="well" x="300" y="100" w="60" h="60" tool="rope"/>
        <object id="quiet" x="500" y="100" w="40" h="40" tools="stone" hint_mod="no_hint"/>
        <object id="locked" x="600" y="100" w="40" h="40" tools="coin" locked="1" hint_mod="show_hint"/>
      </Objects><tools><tool id="rope"/><tool id="stone"/></tools></room>)");
    room->SetPosition(10.0f, 20.0f, false);
    EXPECT_TRUE(room->HasHints());
    EXPECT_TRUE(room->HintAvailable());
    EXPECT_TRUE(room->ShowHint());
    EXPECT_EQ(room->mHintFlag, 1);
    EXPECT_TRUE(room->IsHintShown());
    TObject* hook = room->FindObjectByName("hook");
    TObject* well = room->FindObjectByName("well");
    EXPECT_EQ(MarkedBy(*room, 0), hook);
    EXPECT_EQ(MarkedBy(*room, 1), well);  // where the hook's tool goes
    // At the hint point plus the room's position.
    EXPECT_EQ(room->mTransientEffects[0]->GetX(), 120.0f + 5 + 10);
    EXPECT_EQ(room->mTransientEffects[0]->GetY(), 120.0f - 5 + 20);
    // The marker on an object goes when an executer finds it; a second hint replaces all.
    room->DropHintOn(hook);
    EXPECT_EQ(room->mTransientEffects[0], nullptr);
    EXPECT_NE(room->mTransientEffects[1], nullptr);
    EXPECT_TRUE(room->ShowHint());
    EXPECT_EQ(MarkedBy(*room, 0), hook);

    // Nothing left to do: the back arrow at the room's place for it, six seconds long.
    hook->SetVisible(false);
    EXPECT_FALSE(room->HasHints());
    EXPECT_FALSE(room->HintAvailable());
    EXPECT_TRUE(room->ShowHint());
    auto* back = dynamic_cast<TEffectBackHint*>(room->mTransientEffects[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(room->mTransientEffects[1], nullptr);
    EXPECT_EQ(back->mImage.GetTextureName(), "textures/gui/backarrow");
    EXPECT_FALSE(room->IsHintShown());
    Frames(*room, 370);
    EXPECT_NE(room->mTransientEffects[0], nullptr);
    Frames(*room, 10);
    EXPECT_EQ(room->mTransientEffects[0], nullptr);
}

TEST_F(RoomPlayTest, AnOpenPocketGivesTheHintAndShowsNoBackArrowUnlessAsked) {
    MarkerScope markers;
    auto room = Load(R"(<room><Common name="hall"/><Objects>
        <object id="a" x="0" y="0" w="50" h="50" pocket="p"/>
        <object id="b" x="100" y="0" w="50" h="50" pocket="q"/></Objects>
      <pockets><pocket name="p"><object id="coin" x="10" y="600" w="9" h="9" tools="coin"/></pocket>
        <pocket name="q" canshowbackhint="1"><object id="x" x="0" y="700" w="9" h="9"/></pocket>
        <pocket name="r"><object id="y" x="0" y="700" w="9" h="9"/></pocket></pockets></room>)");
    // The pocket opener counts as a hint while its pocket has one.
    std::vector<TObject*> hints;
    room->CollectHintObjects(hints);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0]->GetName(), "a");
    Click(*room, 10, 10);
    EXPECT_TRUE(room->ShowHint());
    TPocket* p = room->FindPocket("p");
    EXPECT_EQ(MarkedBy(*p, 0), p->FindObjectByName("coin"));
    EXPECT_EQ(room->mTransientEffects[0], nullptr);
    room->ClosePocket(true);
    Frames(*room, 30);
    room->OpenPocket(0, 0, room->FindPocket("r"));
    EXPECT_FALSE(room->ShowHint());
    EXPECT_EQ(room->FindPocket("r")->mTransientEffects[0], nullptr);
    room->ClosePocket(true);
    Frames(*room, 30);
    Click(*room, 110, 10);
    EXPECT_TRUE(room->ShowHint());
    EXPECT_NE(dynamic_cast<TEffectBackHint*>(room->FindPocket("q")->mTransientEffects[0]), nullptr);
}

TEST_F(RoomPlayTest, AHintQuestionAskedAgainFromInsideItsOwnAnswerIsNo) {
    // An object whose hint test asks its own room again, as a pocket chain that comes back
    // to the room would.
    struct Asking : TObject {
        TRoom* room = nullptr;
        bool inner = true;
        void CollectHintObjects(std::vector<TObject*>& out) override {
            inner = room->HasHints();
            out.push_back(this);
        }
    };
    TRoom room;
    auto* asking = new Asking();
    asking->room = &room;
    room.mObjects.push_back(asking);
    EXPECT_TRUE(room.HasHints());
    EXPECT_FALSE(asking->inner);
    EXPECT_TRUE(room.HasHints());  // nothing was cached
}

TEST_F(RoomPlayTest, SaveReloadSaveGivesIdenticalBytesAndTheRoomFieldsComeBack) {
    const std::string xml = R"(<room><Common name="hall"/><Objects>
        <object id="a" x="0" y="0" w="50" h="50" pocket="p"/>
        <object id="b" x="100" y="0" w="50" h="50" tools="coin" exe="tool"/></Objects>
      <pockets><pocket name="p"><object id="c" x="10" y="600" w="9" h="9"/></pocket>
        <pocket name="q"><object id="d" x="0" y="700" w="9" h="9"/></pocket></pockets>
      <tools><tool id="coin"/></tools></room>)";
    TBufferBin fresh;
    {
        dir.Write("assets/room.xml", xml);
        TRoom never;
        ASSERT_TRUE(never.LoadFromFile("room.xml"));
        never.SaveState(fresh);
    }
    auto room = Load(xml);
    Click(*room, 110, 10);
    Click(*room, 10, 10);
    Frames(*room, 30);
    room->ClosePocket(true);
    Frames(*room, 30);
    room->Show();
    room->mCurrentItemListIndex = -1;
    room->mMapFlag = true;
    TBufferBin first;
    room->SaveState(first);

    DestroyToolLists();
    auto copy = Load(xml);
    TBufferBin reread;
    reread.WriteBytes(first.Bytes());
    std::vector<uint8_t> bytes;
    reread.ReadBytes(bytes);
    TBufferBin in;
    for (uint8_t b : bytes) in.PutByte(b);
    copy->LoadState(in);
    EXPECT_EQ(copy->GetShowCount(), 2);
    EXPECT_EQ(copy->FindPocket("p")->GetShowCount(), 1);
    EXPECT_EQ(copy->FindPocket("q")->GetShowCount(), 0);
    EXPECT_EQ(copy->mCurrentItemListIndex, -1);
    EXPECT_TRUE(copy->GetMapFlag());
    EXPECT_FALSE(copy->IsNeverShown());
    EXPECT_TRUE(copy->FindObjectByName("b")->mTools[0].mUsed);
    TBufferBin second;
    copy->SaveState(second);
    EXPECT_EQ(first.Bytes(), second.Bytes());

    // A never-shown record brings the first show back.
    TBufferBin neverIn;
    for (uint8_t b : fresh.Bytes()) neverIn.PutByte(b);
    copy->LoadState(neverIn);
    EXPECT_TRUE(copy->IsNeverShown());
    EXPECT_EQ(copy->GetShowCount(), 0);
    EXPECT_EQ(copy->mCurrentItemListIndex, 0);
    // Ends with the two pocket records, each a nested buffer of a pocket record.
    TBufferBin pocketRecord;
    copy->FindPocket("q")->SaveState(pocketRecord);
    const std::vector<uint8_t>& all = fresh.Bytes();
    ASSERT_GT(all.size(), pocketRecord.Size() + 8);
    const size_t tail = pocketRecord.Size() + 8;
    EXPECT_TRUE(std::equal(pocketRecord.Bytes().begin(), pocketRecord.Bytes().end(), all.end() - tail + 4));
}

namespace {

// An item that shows as the room objects of its "id" and is marked for finding.
struct TestItem : ListItem {
    std::string mId;
    void Load(const TiXmlElement* element, const std::string&) override {
        mId = GetXmlString(element, "id");
        mMarked = 1;
        mNeeded = 1;
    }
    void BindObjects(const std::vector<TObject*>& objects) override {
        for (TObject* object : objects)
            if (object->GetName() == mId) mObjects.push_back(object);
    }
};
struct TestItemFactory : TItemFactory {
    ListItem* Create(const std::string&) override { return new TestItem(); }
};

}  // namespace

TEST_F(RoomPlayTest, TheFindingExecuterFindsTheRoomsCurrentListItemAndDropsItsHint) {
    MarkerScope markers;
    TestItemFactory factory;
    gItemFactory = &factory;
    struct Found : SpaceListener {
        std::vector<std::string> lines;
        void OnItemFound(TObject* object, TGameSpace* room) override {
            lines.push_back("found " + object->GetName() + " in " + room->GetName());
        }
        void OnItemMissed(TObject* object, TGameSpace*) override { lines.push_back("missed " + object->GetName()); }
    } listener;
    auto room = Load(R"(<room><Common name="hall"/><Objects>
        <object id="back" x="0" y="0" w="1360" h="768"/>
        <object id="cup" x="100" y="100" w="40" h="40" exe="xo" maxclicks="5" tools="cup"/>
        <object id="vase" x="300" y="100" w="40" h="40" exe="xo"/></Objects>
      <lists><list rows="0" cols="0" count="2"><item id="cup"/></list></lists></room>)");
    room->SetSpaceListener(&listener);
    ASSERT_EQ(room->GetCurrentItemList(), room->mItemLists[0]);
    TObject* cup = room->FindObjectByName("cup");
    EXPECT_EQ(cup->mMaxClicks, 1);  // a list target is clicked once
    EXPECT_TRUE(room->ShowHint());
    ASSERT_EQ(MarkedBy(*room, 0), cup);

    Click(*room, 310, 110);
    Click(*room, 110, 110);
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"missed vase", "found cup in hall"}));
    EXPECT_FALSE(cup->IsVisible());
    EXPECT_EQ(room->mTransientEffects[0], nullptr);  // the hint on the found cup went with it

    // Without a current list the executer finds nothing.
    room->mCurrentItemListIndex = 1;
    EXPECT_EQ(room->GetCurrentItemList(), nullptr);
    gItemFactory = nullptr;
}

TEST_F(RoomPlayTest, TheCurrentListIsSteppedEveryFrameItsFoundItemsToo) {
    struct CountingItem : ListItem {
        int steps = 0;
        bool Update(float) override {
            ++steps;
            return false;
        }
    };
    struct Factory : TItemFactory {
        ListItem* Create(const std::string&) override { return new CountingItem(); }
    } factory;
    gItemFactory = &factory;
    auto room = Load(R"(<room><Common name="hall"/><Objects><object id="cup" x="0" y="0" w="9" h="9"/></Objects>
      <lists><list rows="0" cols="0" count="1"><item/></list></lists></room>)");
    gItemFactory = nullptr;
    ASSERT_NE(room->GetCurrentItemList(), nullptr);
    auto* item = static_cast<CountingItem*>(room->GetCurrentItemList()->Items()[0]);
    item->mFound = 1;
    Frames(*room, 3);
    EXPECT_EQ(item->steps, 3);
}

namespace {
// Stands in for the anim-file object class of the object library: only its kind matters to
// the room file.
struct AnimFileHolder : TObject {
    int32_t GetType() const override { return 39; }
};
}  // namespace

TEST_F(RoomPlayTest, ListTargetsAreClickedOnceUnlessUnlimitedAndAnimFilesFillTheirHolders) {
    TestItemFactory factory;
    gItemFactory = &factory;
    RegisterObjectClass<AnimFileHolder>("animfile");
    dir.Write("assets/a1.xml", "<anim><object id='bird' x='0' y='0' w='5' h='5'/></anim>");
    dir.Write("assets/a2.xml", "<anim><object id='fish' x='0' y='0' w='5' h='5'/></anim>");
    auto room = Load(R"(<room><Common name="hall" animfiles="a1.xml,a2.xml"/><Objects>
        <object id="holder" type="animfile"/>
        <object id="cup" x="100" y="100" w="40" h="40" maxclicks="5"/>
        <object id="vase" x="300" y="100" w="40" h="40"/>
        <object id="spoon" x="500" y="100" w="40" h="40" maxclicks="5"/></Objects>
      <lists><list rows="0" cols="0" count="2"><item id="cup"/><item id="vase"/></list></lists></room>)");
    gItemFactory = nullptr;
    EXPECT_EQ(room->FindObjectByName("cup")->mMaxClicks, 1);
    EXPECT_EQ(room->FindObjectByName("vase")->mMaxClicks, 99999999);  // no limit stays none
    EXPECT_EQ(room->FindObjectByName("spoon")->mMaxClicks, 5);        // not on the list
    // The first anim file goes into the holder; the one left over is loaded at top level.
    std::vector<std::string> top, held;
    for (TObject* o : room->GetObjects()) top.push_back(o->GetName());
    for (TObject* o : room->GetObjects()[0]->GetChildren()) held.push_back(o->GetName());
    EXPECT_EQ(top, (std::vector<std::string>{"holder", "cup", "vase", "spoon", "fish"}));
    EXPECT_EQ(held, std::vector<std::string>{"bird"});
}

TEST_F(RoomPlayTest, ClosingRulesWaitForEveryToolAndFireOnce) {
    auto count = [](const std::string& name) {
        return std::count_if(gPendingEvents.begin(), gPendingEvents.end(),
                             [&](const EventRecord& r) { return r.mName == name; });
    };
    // A pocket that closes when all its tools are taken: not after the first of two, nor
    // when a close-up inside it closes while a tool is left.
    auto room = Load(R"(<room><Common name="hall"/><Objects>
        <object id="chest" x="0" y="0" w="50" h="50" pocket="box"/></Objects>
      <pockets><pocket name="box" caatt="1" appeartime="0" disappeartime="0">
        <object id="coin" x="100" y="100" w="50" h="50" tools="coin" exe="tool"/>
        <object id="ring" x="200" y="100" w="50" h="50" tools="ring" exe="tool"/>
        <pocket name="drawer" appeartime="0" disappeartime="0"><object id="k" x="0" y="700" w="5" h="5"/></pocket>
      </pocket></pockets><tools><tool id="coin"/><tool id="ring"/></tools></room>)");
    Click(*room, 10, 10);
    TPocket* box = room->FindPocket("box");
    ASSERT_EQ(room->GetOpenPocket(), box);
    Click(*room, 110, 110);
    EXPECT_EQ(count("closepocket"), 0);
    box->OpenPocket(0, 0, room->FindPocket("drawer"));
    box->ClosePocket(false);
    EXPECT_EQ(count("closepocket"), 0);
    Click(*room, 210, 110);
    EXPECT_EQ(count("closepocket"), 1);

    // The rule checked every frame asks once, on the frame after the last tool is taken.
    DestroyEventQueue();
    DestroyToolLists();
    auto hall = Load(R"(<room><Common name="hall" closeafteralltoolstakenupdate="1"/><Objects>
        <object id="a" x="0" y="0" w="50" h="50" tools="coin" exe="tool"/>
        <object id="b" x="100" y="0" w="50" h="50" tools="ring" exe="tool"/>
      </Objects><tools><tool id="coin"/><tool id="ring"/></tools></room>)");
    Click(*hall, 10, 10);
    Frames(*hall, 3);
    EXPECT_EQ(count("goback"), 0);
    Click(*hall, 110, 10);
    Frames(*hall, 5);
    EXPECT_EQ(count("goback"), 1);
    gPendingEvents.clear();  // delivered: it is not asked again
    Frames(*hall, 5);
    EXPECT_EQ(count("goback"), 0);
}

TEST_F(RoomPlayTest, ToolsThatOpenAPocketAreRecomputedFromScratch) {
    auto room = Load(R"(<room><Common name="hall" settoolstoopenpocketauto="1"/><Objects>
        <object id="chest" x="0" y="0" w="50" h="50" pocket="box"/></Objects>
      <pockets><pocket name="box"><object id="lock" x="100" y="100" w="50" h="50" tool="key"/></pocket></pockets>
      <tools><tool id="key"/></tools></room>)");
    TObject* chest = room->FindObjectByName("chest");
    EXPECT_EQ(chest->mToolsToOpenPocket, std::vector<std::string>{"key"});
    room->CheckToolsToOpenPockets();
    EXPECT_EQ(chest->mToolsToOpenPocket, std::vector<std::string>{"key"});
    room->FindObjectByName("lock")->Lock();  // a locked object needs nothing
    room->CheckToolsToOpenPockets();
    EXPECT_TRUE(chest->mToolsToOpenPocket.empty());
}

TEST(Room, TheLensOverlapsOnlyWhatItReallyCovers) {
    StaticImage image;
    image.mWidth = 100;
    image.mHeight = 60;
    const LensRect lens = MakeLensRect(&image, 400, 300, 0, 0);  // 350..450 x 270..330
    const struct {
        float x, y, w, h;
        bool overlaps;
    } cases[] = {
        {450, 300, 10, 10, false}, {449, 300, 10, 10, true},  // right edge
        {340, 300, 10, 10, false}, {341, 300, 10, 10, true},  // left edge
        {400, 330, 10, 10, false}, {400, 329, 10, 10, true},  // bottom edge
        {400, 260, 10, 10, false}, {400, 261, 10, 10, true},  // top edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(lens.Overlaps(c.x, c.y, c.w, c.h), c.overlaps) << c.x << "," << c.y;
}

TEST_F(RoomPlayTest, APocketHearsMouseMovesOnlyInsideItsRectangle) {
    auto room = Load(R"(<room><Common name="hall"/><Objects>
        <object id="chest" x="0" y="600" w="50" h="50" pocket="box"/></Objects>
      <pockets><pocket name="box" x="100" y="100" w="100" h="100" appeartime="0">
        <object id="big" x="0" y="0" w="400" h="400"/></pocket></pockets></room>)");
    Click(*room, 10, 610);
    TPocket* box = room->FindPocket("box");
    ASSERT_EQ(room->GetOpenPocket(), box);
    TObject* big = box->FindObjectByName("big");
    const struct {
        int x, y;
        bool heard;
    } cases[] = {{100, 100, true}, {199, 199, true}, {200, 150, false}, {150, 200, false}, {99, 150, false},
                 {150, 99, false}};
    for (const auto& c : cases) {
        big->mMouseOver = 0;
        EXPECT_FALSE(room->OnMouseMove(At(c.x, c.y)));
        EXPECT_EQ(big->mMouseOver, c.heard ? 1 : 0) << c.x << "," << c.y;
    }
}

TEST_F(RoomPlayTest, OnlyTheHideAfterTheFirstShowWritesTheFirstHideLine) {
    struct HopaProvider : TProfileProvider {
        TBaseUserInfo* GetProfile() override { return &profile; }
        THopaBaseUserInfo profile;
    } provider;
    DestroyLog();
    UseGameIdentity();
    SetProfileProvider(&provider);
    auto room = Load(R"(<room><Common name="hall"/><Objects><object id="a" x="0" y="0" w="5" h="5"/></Objects></room>)");
    room->Hide();
    room->Show();
    room->Hide();
    SetProfileProvider(nullptr);
    const std::string log = ReadFile(UserFolder() + "/log.txt");
    DestroyLog();
    const std::string line = "==============  hall First Hide : 0 hours, 0 minutes, 0 secundes";
    const size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("First Hide", first + line.size()), std::string::npos) << log;
}
