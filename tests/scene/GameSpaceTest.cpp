// Game spaces: loading object trees from a space file, the show and hide scripts, mouse
// routing over overlapping objects, drawing by layer under the clip, the music rule, the
// sound group and its timing lines, and the saved state.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DrawingTest.h"
#include "FakeSoundBackend.h"
#include "TestSupport.h"
#include "XmlFixture.h"
#include "core/BaseUserInfo.h"
#include "core/BufferBin.h"
#include "core/Log.h"
#include "core/Ticks.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"
#include "scene/Factories.h"
#include "scene/GameSpace.h"
#include "scene/Object.h"
#include "scene/ObjectFactory.h"

using namespace testsupport;

namespace {

// Shared by every TracingObject, so the lines of parents and children form one sequence in call
// order. It outlives a test, so a test clears it before it loads.
std::vector<std::string> gLoadTrace;

// Records when it reads its element and when its subtree is complete.
struct TracingObject : TObject {
    void Load(const TiXmlElement* e, const std::string& folder) override {
        TObject::Load(e, folder);
        // The base Load runs first, so id and full name are set when the line is written: object a
        // gives "load a as hall.". An empty full name drops the " as " part.
        gLoadTrace.push_back("load " + GetName() + (mFullName.empty() ? "" : " as " + mFullName));
    }
    // The count is taken at the moment of the call, so "loaded a 2" proves that both children were
    // attached before their parent was told.
    void OnLoaded() override { gLoadTrace.push_back("loaded " + GetName() + " " + std::to_string(mChildren.size())); }
};

// A space that cleans its objects up the way the room does.
struct Space : TGameSpace {
    // Object pointers that a test got from FindObjectByName are good only until this has run.
    ~Space() override { ClearObjects(true); }
    // Settings from the Common element and the objects from Objects of a space file.
    bool LoadFile(const std::string& path) {
        // A file that gives no root element ends the load here with false, before anything in the
        // space has been touched.
        const TiXmlElement* root = LoadXml(path);
        if (!root) return false;
        // Settings go before the objects because each object's full name starts with the space's
        // name: the trace shows "hall." already at the first object.
        LoadSettings(root->FirstChildElement("Common"));
        LoadObjects(root->FirstChildElement("Objects"), nullptr);
        LoadSounds(root->FirstChildElement("sound"));
        // Stays last: root and the elements reached through it are read up to this point.
        ReleaseSharedXml();
        return true;
    }
    // Either element may be absent from the text. FirstChildElement then gives null, and several
    // tests rely on the two loaders accepting that. Sounds are not read here; a test that needs
    // them calls LoadSounds itself.
    void LoadText(const char* xml) {
        XmlElement e(xml);
        LoadSettings(e.get()->FirstChildElement("Common"));
        LoadObjects(e.get()->FirstChildElement("Objects"), nullptr);
    }
};
// The kind decides the music rule: a room without music of its own stops what is playing, unless
// StopPrevMusic is 0.
struct RoomSpace : Space {
    int32_t GetKind() const override { return kSpaceRoom; }
};
// Used to show that a pocket opened over a room leaves the room's music running.
struct PocketSpace : Space {
    int32_t GetKind() const override { return kSpacePocket; }
};

// Joins the names with commas, as in "a,plain,b". A null entry is written as "null", so a broken
// list fails the comparison with a readable text instead of crashing the test.
std::string Names(const std::vector<TObject*>& objects) {
    std::string s;
    for (const TObject* o : objects) s += (s.empty() ? "" : ",") + (o ? o->GetName() : std::string("null"));
    return s;
}

// Writes what reaches it as one line per report.
struct ListenerLog : SpaceListener, TObjectListener {
    std::vector<std::string> lines;
    static std::string Refs(const std::vector<ObjectRef>& refs) {
        std::string s;
        // Only the object part of a reference is kept; a test that cares about its other fields
        // has to look elsewhere.
        for (const ObjectRef& r : refs) s += (s.empty() ? "" : ",") + r.mObject;
        return s;
    }
    static std::string List(const std::vector<std::string>& names) {
        std::string s;
        for (const std::string& n : names) s += (s.empty() ? "" : ",") + n;
        return s;
    }
    void UnlockObjects(const std::vector<ObjectRef>& r) override { lines.push_back("unlock " + Refs(r)); }
    void LockObjects(const std::vector<ObjectRef>& r) override { lines.push_back("lock " + Refs(r)); }
    void ShowObjects(const std::vector<ObjectRef>& r) override { lines.push_back("show " + Refs(r)); }
    void HideObjects(const std::vector<ObjectRef>& r) override { lines.push_back("hide " + Refs(r)); }
    // The object listener's lists of the same name stay as they are.
    using TObjectListener::OnAObjList;
    using TObjectListener::OnRObjList;
    // Declaring these two names here would hide the TObjectListener overloads of the same name,
    // which is why the using lines above bring them back.
    void OnRObjList(const std::vector<std::string>& n) override { lines.push_back("robj " + List(n)); }
    void OnAObjList(const std::vector<std::string>& n) override { lines.push_back("aobj " + List(n)); }
    void OnSpaceFirstShown(TGameSpace*) override { lines.push_back("first"); }
    void OnSpaceShown(TGameSpace*) override { lines.push_back("shown"); }
    void OnSpaceHidden(TGameSpace*) override { lines.push_back("hidden"); }
    void OnMinigameClosed(TGameSpace*) override { lines.push_back("closed"); }
    // Object side: which object took a press.
    void OnObjectMouseDown(TObject* o, const SceneMouseEvent&) override { lines.push_back("down " + o->GetName()); }
    void OnObjectMouseUp(TObject* o, const SceneMouseEvent&) override { lines.push_back("up " + o->GetName()); }
    void OnObjectHovered(TObject* o, const SceneMouseEvent&) override { lines.push_back("hovered " + o->GetName()); }
    // Empties the list as it reads it, so each expectation sees just the reports made since the
    // previous Take. Nothing reported gives an empty string.
    std::string Take() {
        std::string s;
        for (const std::string& l : lines) s += (s.empty() ? "" : "; ") + l;
        lines.clear();
        return s;
    }
};

// The remaining fields of the event keep their defaults.
SceneMouseEvent At(int x, int y) {
    SceneMouseEvent e;
    e.mX = x;
    e.mY = y;
    return e;
}

}  // namespace

// The unknown type in the middle of the list costs only that object and its child "lost": the ones
// after it still load. "plain" has no type and is made all the same, but leaves no trace line
// because it is not a TracingObject.
TEST(GameSpace, SpaceFileLoadsNestedObjectsParentFirstAndCompletesChildrenFirst) {
    ScopedWorkDir dir;
    CreateFactories();
    RegisterObjectClass<TracingObject>("tracing");
    // The file is written below assets/, while LoadFile names it without that folder.
    dir.Write("assets/rooms/hall.xml", R"(<room>
  <Common name="hall" folder="rooms/hall/" rules="find" cliprect="10.20.300.200" x="5" w="640" h="480"/>
  <Objects>
    <object type="tracing" id="a" effector="wave">
      <object type="tracing" id="a1"><object type="tracing" id="a11"/></object>
      <object type="tracing" id="a2"/>
    </object>
    <object type="no such type" id="bad"><object type="tracing" id="lost"/></object>
    <object id="plain"/>
    <object type="tracing" id="b"/>
  </Objects>
</room>)");
    gLoadTrace.clear();
    {
        // Lives in an inner block so that the space and its objects are gone before
        // DestroyFactories runs.
        Space space;
        ASSERT_TRUE(space.LoadFile("rooms/hall.xml"));
        // Every parent reads its element before its children are made; every subtree is
        // complete before its parent's OnLoaded. The full name is taken before the id.
        const std::vector<std::string> expected = {
            "load a as hall.", "load a1 as hall.", "load a11 as hall.", "loaded a11 0", "loaded a1 1",
            "load a2 as hall.", "loaded a2 0", "loaded a 2", "load b as hall.", "loaded b 0"};
        // Children are completed before the next sibling is read: a1 and its child a11 are both
        // finished before a2 starts.
        EXPECT_EQ(gLoadTrace, expected);
        EXPECT_EQ(Names(space.GetObjects()), "a,plain,b");
        EXPECT_EQ(space.GetName(), "hall");
        EXPECT_EQ(space.mFolder, "rooms/hall/");
        EXPECT_EQ(space.GetRules(), "find");
        EXPECT_EQ(space.mClipRect.x, 10);
        EXPECT_EQ(space.mClipRect.h, 200);
        // The space covers x from 5 up to but not including 5 + 640 = 645, so 644 is its last
        // column.
        EXPECT_TRUE(space.ContainsPoint(5, 0));
        EXPECT_TRUE(space.ContainsPoint(644, 0));
        EXPECT_FALSE(space.ContainsPoint(645, 0));
        EXPECT_FALSE(space.ContainsPoint(4, 0));

        // The search goes down through the tree: a11 sits two levels below the space.
        TObject* a = space.FindObjectByName("a");
        TObject* a11 = space.FindObjectByName("a11");
        ASSERT_TRUE(a && a11);
        EXPECT_EQ(a11->mOwnerSpace, &space);
        EXPECT_EQ(a11->mParent, space.FindObjectByName("a1"));
        EXPECT_EQ(space.FindParentOf(a11), space.FindObjectByName("a1"));
        EXPECT_EQ(space.FindParentOf(a), nullptr);
        EXPECT_EQ(a->mType, "tracing");
        EXPECT_EQ(space.FindObjectByName("lost"), nullptr);  // under an object nobody makes
        EXPECT_EQ(space.FindObjectByName("a.a1"), nullptr);  // ids are matched whole
        // Each loaded object's effector name, in load order.
        ASSERT_EQ(space.mEffectorRefs.size(), 6u);
        EXPECT_EQ(space.mEffectorRefs[0], &a->mEffectorName);
        EXPECT_EQ(*space.mEffectorRefs[0], "wave");
        EXPECT_EQ(space.mEffectorRefs[2], &a11->mEffectorName);

        // Without the flag the objects stay, but the list of pointers to their effector names is
        // emptied; with it the objects go too, and a and a11 must not be used afterwards.
        space.Reset(false);
        EXPECT_EQ(space.GetObjects().size(), 3u);
        EXPECT_TRUE(space.mEffectorRefs.empty());
        space.Reset(true);
        EXPECT_TRUE(space.GetObjects().empty());
        EXPECT_EQ(space.FindObjectByName("a"), nullptr);
    }
    DestroyFactories();
}

// Semicolons divide a script into steps and each showing uses the next one: 'a;b' sends a, then b,
// then nothing. With freeze='1' every showing sends the first step again.
TEST(GameSpace, ShowAndHideApplyTheStepOfTheirShowing) {
    // Declared before the spaces, so it is destroyed after the ones that point to it.
    ListenerLog log;
    struct Case {
        const char* attributes;
        std::vector<std::string> shows;  // what each of three showings sends, after "shown"
    } cases[] = {
        {"unlockshow='a;b'", {"unlock a", "unlock b", ""}},
        {"unlockshow='a;b' freeze='1'", {"unlock a", "unlock a", "unlock a"}},
        {"lockshow='x' visibleshow='y' hideshow='z'", {"lock x; show y; hide z", "", ""}},
    };
    for (const Case& c : cases) {
        Space space;
        space.LoadText(("<room><Common name='s' " + std::string(c.attributes) + "/></room>").c_str());
        space.mSpaceListener = &log;
        for (size_t i = 0; i < c.shows.size(); ++i) {
            // The showings follow each other with no Hide between them; each call of Show counts
            // as a showing of its own.
            space.Show();
            std::string got = log.Take();
            if (i == 0) {
                // The report of the first showing comes ahead of everything else and belongs to
                // showing 1 alone. Its prefix "first; " is 7 characters long and is cut off; on a
                // later showing it would make the comparison fail.
                ASSERT_EQ(got.rfind("first; ", 0), 0u) << got;
                got = got.substr(7);
            }
            const std::string expected = c.shows[i].empty() ? "shown" : c.shows[i] + "; shown";
            EXPECT_EQ(got, expected) << c.attributes << " showing " << i + 1;
        }
    }

    // The first-show lists go out once; the hide steps follow the showing being ended, and
    // a space never shown applies none.
    Space space;
    space.LoadText("<room><Common robjshow='r1,r2' aobjshow='n' unlockhide='h1;h2' lockshide='k'/></room>");
    space.mSpaceListener = &log;
    // Hiding before any showing still reports "hidden", yet uses up no step: h1 is sent by the
    // next hide below.
    space.Hide();
    EXPECT_EQ(log.Take(), "hidden");
    space.Show();
    EXPECT_EQ(log.Take(), "first; robj r1,r2; aobj n; shown");
    space.Hide();
    EXPECT_EQ(log.Take(), "unlock h1; lock k; hidden");
    space.Show();
    EXPECT_EQ(log.Take(), "shown");
    space.Hide();
    // lockshide has a single step, spent on the first hide, so the second one sends only the
    // unlock of h2.
    EXPECT_EQ(log.Take(), "unlock h2; hidden");
    // A closed mini-game that was shown sends no first-show lists.
    space.CloseMinigame();
    EXPECT_EQ(log.Take(), "closed");
    EXPECT_EQ(space.mMinigameClosed, 1);

    // Closing a mini-game that was never shown is the one case where the close itself sends the
    // first-show list, and it does so after the "closed" report.
    Space never;
    never.LoadText("<room><Common robjshow='r'/></room>");
    never.mSpaceListener = &log;
    never.CloseMinigame();
    EXPECT_EQ(log.Take(), "closed; robj r");
}

// State steps and closed mini-games are pairs of the player's profile, whatever its kind;
// a pair already there is not added again.
TEST(GameSpace, StateStepsAndClosedMiniGamesAddPairsToTheProfile) {
    TBaseUserInfo* profile = GetProfile();
    // The profile is shared beyond this test, so it is emptied here and again at the end.
    profile->Reset();
    Space space;
    space.LoadText("<room><Common name='cellar' statesshow='lamp.on;lamp.off,door.open' stateshide='left.yes'/></room>");
    space.Hide();
    EXPECT_FALSE(profile->HasKey("left"));  // never shown: no hide step
    space.Show();
    EXPECT_TRUE(profile->HasPair("lamp", "on"));
    EXPECT_FALSE(profile->HasKey("door"));
    space.Hide();
    EXPECT_TRUE(profile->HasPair("left", "yes"));
    space.Show();
    // lamp/on is still there next to lamp/off: a step adds a value to a key and does not replace
    // the earlier one.
    EXPECT_TRUE(profile->HasPair("lamp", "on"));
    EXPECT_TRUE(profile->HasPair("lamp", "off"));
    EXPECT_TRUE(profile->HasPair("door", "open"));
    space.CloseMinigame();
    space.CloseMinigame();
    // Two closings leave one GSD pair carrying the space's name, since an existing pair is not
    // added twice.
    EXPECT_EQ(std::count_if(profile->mValues.begin(), profile->mValues.end(),
                            [](const UserValue& v) { return v.mName == "GSD" && v.mValue == "cellar"; }),
              1);
    profile->Reset();
}

TEST(GameSpace, ScriptKeysTaskListsAndTheClipRectangleText) {
    Space space;
    space.LoadText("<room><Common taskshide='t1;t2' cliprect='7,8,9,10'/></room>");
    // Given alone, taskshide fills mTasksShow, one entry per step. When tasksshow is present as
    // well, as in the second space, its list is the one kept.
    ASSERT_EQ(space.mTasksShow.size(), 2u);
    EXPECT_EQ(space.mTasksShow[1][0], "t2");
    // Only the first number of a text written with commas is read; the others stay.
    EXPECT_EQ(space.mClipRect.x, 7);
    EXPECT_EQ(space.mClipRect.w, 0);

    Space both;
    both.LoadText("<room><Common taskshide='t1;t2' tasksshow='s' cliprect='1.2.3.4'/></room>");
    ASSERT_EQ(both.mTasksShow.size(), 1u);
    EXPECT_EQ(both.mTasksShow[0][0], "s");
    EXPECT_EQ(both.mClipRect.w, 3);
    EXPECT_EQ(both.GetHelpFontName(), "default16");
    EXPECT_TRUE(both.CanBeOpened());
}

// Later objects in the file lie on top, so routing walks the list backwards. back covers 0 to 99
// and front 50 to 149 on both axes, which puts the point 60,60 in both.
TEST(GameSpace, PressesGoToTopLevelObjectsFromTheLastAndSkipUsedUpObjects) {
    ListenerLog log;
    Space space;
    // back and front overlap; front can be clicked once.
    space.LoadText(R"(<room><Common name='s'/><Objects>
        <object id='back' x='0' y='0' w='100' h='100' cob='1'/>
        <object id='front' x='50' y='50' w='100' h='100' cob='1' maxclicks='1'/>
        <object id='aside' x='300' y='0' w='50' h='50' cob='1'/>
      </Objects></room>)");
    space.SetObjectsListener(&log);
    TObject* back = space.FindObjectByName("back");
    TObject* front = space.FindObjectByName("front");

    EXPECT_TRUE(space.OnMouseDown(At(60, 60)));
    EXPECT_EQ(space.mMouseDownTaker, front);
    EXPECT_EQ(log.Take(), "down front");
    // The front object's only click is used up: it is passed over for presses...
    EXPECT_TRUE(space.OnMouseDown(At(60, 60)));
    EXPECT_EQ(space.mMouseDownTaker, back);
    EXPECT_EQ(log.Take(), "down back");
    // ...but still hears releases, which stop at the first object that takes them.
    EXPECT_TRUE(space.OnMouseUp(At(60, 60)));
    // aside hears the release although the point is far outside it; front then takes it and back
    // hears nothing, even though back took the last press.
    EXPECT_EQ(log.Take(), "up aside; up front");

    // A locked object refuses; the press falls through to the one below.
    front->mClickStep = -1;
    front->Lock();
    EXPECT_TRUE(space.OnMouseDown(At(60, 60)));
    EXPECT_EQ(space.mMouseDownTaker, back);
    // The report is dropped here so that the hover check below starts from an empty log.
    log.Take();
    EXPECT_FALSE(space.OnMouseDown(At(200, 200)));
    // A press that nobody takes also clears the taker left by the one before.
    EXPECT_EQ(space.mMouseDownTaker, nullptr);

    // Moves reach every object; only the topmost hovered one reports itself.
    front->Unlock();
    EXPECT_TRUE(space.OnMouseMove(At(60, 60)));
    EXPECT_EQ(log.Take(), "hovered front");
    EXPECT_EQ(space.GetHoveredObject(), front);
    EXPECT_EQ(space.FindObjectAt(60, 60), front);
    EXPECT_EQ(space.FindObjectAt(10, 10), back);
    EXPECT_EQ(space.FindObjectAt(200, 200), nullptr);

    Space empty;
    EXPECT_FALSE(empty.OnMouseDown(At(1, 1)));
    EXPECT_FALSE(empty.OnMouseMove(At(1, 1)));
    EXPECT_FALSE(empty.OnMouseUp(At(1, 1)));
    EXPECT_EQ(empty.FindObjectByName("x"), nullptr);
}

// The answer says whether an object under the point can be used, not whether it names a cursor: a
// plain object answers true with an empty name. Tools still waiting to be applied win over a
// pocket, but with maxclicks='0' the same object shows the pocket's "glass".
TEST(GameSpace, CursorNamesFollowTheObjectUnderThePoint) {
    struct Case {
        const char* attributes;
        bool answer;
        const char* name;
    } cases[] = {
        {"", true, ""},
        {"cursor='hand'", true, "hand"},
        {"locked='1'", false, ""},
        {"visible='0'", false, ""},
        {"tools='key' pocket='p'", true, "active"},
        {"tool='key'", true, "tool"},
        {"pocket='p'", true, "glass"},
        {"tools='key' maxclicks='0' pocket='p'", true, "glass"},
    };
    for (const Case& c : cases) {
        Space space;
        space.LoadText(("<room><Objects><object id='o' x='0' y='0' w='10' h='10' cob='1' " +
                        std::string(c.attributes) + "/></Objects></room>").c_str());
        // Starts as a value no case expects, which shows that the name is overwritten even where
        // the answer is false.
        std::string name = "before";
        EXPECT_EQ(space.GetCursorName(5, 5, name), c.answer) << c.attributes;
        EXPECT_EQ(name, c.name) << c.attributes;
    }
    Space space;
    std::string name = "x";
    EXPECT_FALSE(space.GetCursorName(5, 5, name));
    EXPECT_EQ(name, "");
}

// Adds nothing to DrawingTest; it exists because TEST_F takes the suite's name from the fixture
// class.
class GameSpaceDrawTest : public DrawingTest {};

TEST_F(GameSpaceDrawTest, LayersDrawInOrderUnderTheClipRectangle) {
    Solid("textures/red.png", 400, 400, kRed);
    Solid("textures/blue.png", 50, 50, kBlue);
    Solid("textures/green.png", 40, 40, kGreen);
    const std::string objects = R"(<Objects>
        <object id='top' name='blue' x='100' y='100' drawz='1'/>
        <object id='ground' name='red' x='0' y='0'/>
        <object id='never' name='green' x='500' y='500' drawz='3'/>
      </Objects>)";
    // The clipped round runs first, so a clip left behind by it would show up in the second round,
    // where red must reach 0,0 and 399,399.
    for (const char* clip : {"cliprect='10.20.300.200'", ""}) {
        canvas.Clear(kClear);
        Space space;
        space.LoadText(("<room><Common " + std::string(clip) + "/>" + objects + "</room>").c_str());
        // Has to come before the size checks, because a size missing from Common is taken from the
        // loaded pictures.
        space.LoadTextures();
        // A space without a size takes its widest and tallest object's.
        EXPECT_EQ(space.mRectW, 400) << clip;
        EXPECT_EQ(space.mRectH, 400) << clip;
        space.DrawLayer0();
        space.DrawLayer1();
        space.DrawLayer2();
        const CanvasImage image = canvas.Capture();
        EXPECT_EQ(image.At(120, 120), kBlue) << clip;  // layer 1 over layer 0
        // Green would cover 500 to 539, so this point is inside it. Its drawz of 3 is beyond the
        // three layers drawn above.
        EXPECT_EQ(image.At(510, 510), kClear) << clip;  // layer 3 is not the space's
        if (*clip) {
            // The rectangle starts at 10,20 and measures 300 by 200, so the last drawn point is
            // 309,219. The five points lie on both sides of its edges.
            EXPECT_EQ(image.At(9, 19), kClear);
            EXPECT_EQ(image.At(10, 20), kRed);
            EXPECT_EQ(image.At(309, 219), kRed);
            EXPECT_EQ(image.At(310, 219), kClear);
            EXPECT_EQ(image.At(309, 220), kClear);
        } else {
            EXPECT_EQ(image.At(0, 0), kRed);
            EXPECT_EQ(image.At(399, 399), kRed);
        }
        space.UnloadTextures();
        EXPECT_EQ(space.mTexturesLoaded, 0);
    }
    // Drawing after the clipped space leaves the renderer unclipped.
    canvas.Clear(kClear);
    Space plain;
    plain.LoadText(("<room><Common w='20'/>" + objects + "</room>").c_str());
    plain.LoadTextures();
    // A width given in Common is kept over the pictures' widths. It does not cut the drawing
    // either: red still reaches 399.
    EXPECT_EQ(plain.mRectW, 20);
    plain.DrawLayer0();
    EXPECT_EQ(canvas.At(399, 399), kRed);
}

class GameSpaceSoundTest : public ::testing::Test {
protected:
    // The sound list has to be on disk before the manager reads it. The ids theme, calm and storm
    // used by the tests come from here.
    void SetUp() override {
        UseGameIdentity();
        dir.Write("assets/sounds.xml", R"(<sounds>
  <music id="theme" name="music/theme"/>
  <music id="calm" name="music/calm"/>
  <music id="storm" name="music/storm"/>
</sounds>)");
        GetSoundManager()->LoadSounds("sounds.xml");
    }
    // The tick source goes first because a test may have installed one that refers to its own
    // local variable. The manager is destroyed while sound and dir still exist, as TearDown runs
    // before the fixture's members are destroyed.
    void TearDown() override {
        SetTickSource({});
        DestroySoundManager();
    }
    bool Playing(const char* id) { return GetSoundManager()->IsMusicPlaying(id); }
    // Makes a room unless another kind is asked for, since the kind settles which music rule
    // applies.
    template <typename T = RoomSpace>
    std::unique_ptr<T> Make(const std::string& attributes) {
        auto space = std::make_unique<T>();
        space->LoadText(("<room><Common name='r' " + attributes + "/></room>").c_str());
        return space;
    }
    // Shows the space as its room would and lets the music cross-fades run out.
    void ShowWithMusic(TGameSpace& space) {
        space.Show();
        space.ApplyMusicOnShow();
        Settle();
    }
    void Settle() {
        // 40 steps of 0.125 add up to 5 seconds of music time without any real waiting.
        for (int i = 0; i < 40; ++i) GetSoundManager()->Update(0.125f);
    }

    // Declared ahead of the backend, so the folder is there before it and is removed after it.
    ScopedWorkDir dir;
    FakeSoundBackend sound;
};

TEST_F(GameSpaceSoundTest, ARoomWithoutMusicStopsTheMusicUnlessToldNotTo) {
    struct Case {
        const char* attributes;
        bool themeKeepsPlaying;
    } cases[] = {
        {"", false},
        {"StopPrevMusic='0'", true},
        {"StartMusicNow='1'", false},  // nothing to start: start-now ends false
    };
    for (const Case& c : cases) {
        // Started afresh for every case, since the previous room may have stopped it. The
        // assertion below makes sure that a later silence is the room's doing.
        GetSoundManager()->PlayMusic("theme");
        Settle();
        ASSERT_TRUE(Playing("theme"));
        auto room = Make(c.attributes);
        // Holds for all three cases, even where the description asks for 1, because none of them
        // names any music.
        EXPECT_FALSE(room->mStartMusicNow);
        ShowWithMusic(*room);
        EXPECT_EQ(Playing("theme"), c.themeKeepsPlaying) << c.attributes;
    }
    // A pocket leaves the music alone; a bare space stops it.
    GetSoundManager()->PlayMusic("theme");
    Settle();
    auto pocket = Make<PocketSpace>("");
    ShowWithMusic(*pocket);
    EXPECT_TRUE(Playing("theme"));
    // A space of no particular kind follows neither of its music settings: the theme stops despite
    // StopPrevMusic='0', and calm is never started.
    auto bare = Make<Space>("music='calm' StopPrevMusic='0'");
    ShowWithMusic(*bare);
    EXPECT_FALSE(Playing("theme"));
    EXPECT_TRUE(sound.PlaysOf("calm.ogg").empty());
}

TEST_F(GameSpaceSoundTest, OnlyTheFirstMusicNamePlaysAndLateMusicWaitsForItsShowing) {
    auto room = Make("music='calm,storm'");
    ShowWithMusic(*room);
    EXPECT_TRUE(Playing("calm"));
    EXPECT_TRUE(sound.PlaysOf("storm.ogg").empty());

    GetSoundManager()->PlayMusic("theme");
    Settle();
    // Showings 1 and 2 only silence the theme. The count of 3 starts storm on the third showing,
    // and the fourth finds it playing and leaves it.
    auto late = Make("music='storm' StartMusicNow='0' AnywayStartMusicAfterShowCount='3'");
    for (int showing = 1; showing <= 4; ++showing) {
        ShowWithMusic(*late);
        EXPECT_EQ(Playing("storm"), showing >= 3) << showing;
        if (showing == 1) {
            EXPECT_FALSE(Playing("theme"));
        }
    }
    EXPECT_EQ(sound.PlaysOf("storm.ogg").size(), 1u);  // already playing: no restart
}

TEST_F(GameSpaceSoundTest, SpaceSoundsPlayOnlyWhileItsResourcesAreLoadedAndLoadingIsTimed) {
    Space space;
    XmlElement e(R"(<room><Common name='timedhall'/><sounds><sound id='creak' name='creak'/></sounds></room>)");
    space.LoadSettings(e.get()->FirstChildElement("Common"));
    space.LoadSounds(e.get()->FirstChildElement("sounds"));
    // The list is filled directly, so the run sound is tested without a key in the description.
    space.mRunSounds = {"creak"};

    // The sound is known but the resources are not loaded yet, so the call passes without playing
    // anything.
    space.PlaySound("creak");
    EXPECT_TRUE(sound.PlaysOf("creak.ogg").empty());

    uint32_t now = 5000;
    // Each reading of the clock is 7 later than the one before, so a start and an end reading, say
    // 5007 and 5014, give exactly the 7 looked for in the log. The lambda refers to the local now,
    // so it must be replaced before the test ends.
    SetTickSource([&now] { return now += 7; });
    space.LoadResources();
    space.Show();  // run sounds play on every showing
    EXPECT_EQ(sound.PlaysOf("creak.ogg").size(), 1u);
    EXPECT_TRUE(GetSoundManager()->IsSoundPlaying("creak"));
    space.Hide();  // and stop when it is hidden
    EXPECT_FALSE(GetSoundManager()->IsSoundPlaying("creak"));
    space.UnloadResources();
    // The count stays at 1: after unloading, the call is ignored just as it was before loading.
    space.PlaySound("creak");
    EXPECT_EQ(sound.PlaysOf("creak.ogg").size(), 1u);

    // A clock that stands still gives a time of 0, which must still be written to the log.
    SetTickSource([] { return 100u; });
    space.LoadResources();
    space.UnloadResources();
    SetTickSource({});

    const std::string log = ReadFile(UserFolder() + "/log.txt");
    EXPECT_NE(log.find("loadresource timedhall time  = 7\n"), std::string::npos);
    EXPECT_NE(log.find("unloadresource timedhall time  = 7\n"), std::string::npos);
    EXPECT_NE(log.find("loadresource timedhall time  = 0\n"), std::string::npos);
    EXPECT_NE(log.find("unloadresource timedhall time  = 0\n"), std::string::npos);
}

// The record carries state, not the description, so it is loaded into a space built from the same
// text. The knob sits inside the door to show that nested objects are saved as well.
TEST(GameSpaceState, SavedStateRestoresIntoAFreshCopyOfTheSameDescription) {
    const char* xml = R"(<room><Common name='r1'/><Objects>
        <object id='door' x='10' y='10' w='20' h='20' moveable='1'>
          <object id='knob' x='12' y='12' w='4' h='4'/>
        </object>
        <object id='lamp' x='100' y='10' w='20' h='20'/>
      </Objects></room>)";
    Space saved;
    saved.LoadText(xml);
    saved.AddAccumulated(1.2345f);
    saved.ShowHint();
    // Runs from 0 to 100 in 2 seconds. The half second of UpdateSpace below brings it to 100 * 0.5
    // / 2 = 25, and it is saved while still running.
    saved.mPosX.Start(0.0f, 100.0f, 2.0f);
    saved.UpdateSpace(0.5f);
    saved.FindObjectByName("lamp")->Lock();
    saved.FindObjectByName("knob")->SetVisible(false);
    saved.FindObjectByName("door")->mClickStep = 2;
    TBufferBin buffer;
    saved.SaveState(buffer);
    EXPECT_EQ(saved.GetDottedName(), "r1");

    Space restored;
    restored.LoadText(xml);
    // Gives the copy another name, so that finding "r1" afterwards proves the name came from the
    // record.
    restored.SetName("renamed");
    restored.LoadState(buffer);
    // Both checks together show that loading reads exactly as many bytes as saving wrote; a field
    // added to only one side would break this.
    EXPECT_TRUE(buffer.AtEnd());
    EXPECT_FALSE(buffer.ReadFailed());
    EXPECT_EQ(restored.GetName(), "r1");
    EXPECT_EQ(restored.mHintFlag, 1);
    EXPECT_FLOAT_EQ(restored.mAccumulated, 1.234f);  // kept to a thousandth
    EXPECT_FLOAT_EQ(restored.mPosX.GetValue(), 25.0f);
    EXPECT_FLOAT_EQ(restored.GetObjectsOffsetX(), 25.0f);
    EXPECT_TRUE(restored.mPosX.IsRunning());
    EXPECT_TRUE(restored.FindObjectByName("lamp")->IsLocked());
    EXPECT_FALSE(restored.FindObjectByName("knob")->IsVisible());
    EXPECT_EQ(restored.FindObjectByName("door")->mClickStep, 2);
    // The lock belongs to the lamp alone, so an unlocked door shows that each state reached the
    // right object.
    EXPECT_FALSE(restored.FindObjectByName("door")->IsLocked());

    // A record cut short leaves the rest at zero data, without harm.
    TBufferBin cut;
    for (size_t i = 0; i < buffer.Size() / 2; ++i) cut.PutByte(buffer.Bytes()[i]);
    Space partial;
    partial.LoadText(xml);
    partial.LoadState(cut);
    EXPECT_EQ(partial.GetName(), "r1");
}

TEST(GameSpaceState, BareRecordLayoutAndDottedNames) {
    Space room;
    // Without objects the record holds only the space's own fields, which makes its size
    // countable.
    room.SetName("r1");
    room.AddAccumulated(-2.5f);
    TBufferBin buffer;
    room.SaveState(buffer);
    // name (2 + 2), state byte, hint flag, state text (2), value (4), two animators of
    // five thousandths and four bytes each.
    EXPECT_EQ(buffer.Size(), 4u + 1u + 1u + 2u + 4u + 2u * 24u);
    const std::vector<uint8_t>& bytes = buffer.Bytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("gamespace_"), std::string::npos);
    Space back;
    back.LoadState(buffer);
    EXPECT_FLOAT_EQ(back.mAccumulated, -2.5f);

    Space pocket;
    pocket.SetName("p2");
    // A plain pointer: room is declared earlier and so outlives both spaces that refer to it.
    pocket.mParentSpace = &room;
    EXPECT_EQ(pocket.GetDottedName(), "r1.p2");
    EXPECT_EQ(pocket.GetTopName(), "r1");
    Space unnamed;
    unnamed.mParentSpace = &room;
    // The dot is written even when the space has no name of its own.
    EXPECT_EQ(unnamed.GetDottedName(), "r1.");
    EXPECT_EQ(room.GetTopName(), "r1");
}

TEST(GameSpace, KindsAndTheUpdateOfTransientEffects) {
    Space bare;
    RoomSpace room;
    EXPECT_FALSE(bare.IsKind(1));
    EXPECT_FALSE(room.IsKind(0));
    EXPECT_TRUE(room.IsKind(1));
    EXPECT_FALSE(room.IsKind(8));

    // A transient effect that finishes is deleted and its slot cleared.
    struct Effect : DrawObject {
        bool* deleted;
        explicit Effect(bool* d) : deleted(d) {}
        ~Effect() override { *deleted = true; }
        bool Update(float) override {
            mFinished = 1;
            return true;
        }
    };
    bool deleted = false;
    // The space takes over ownership; the test never deletes the effect itself.
    bare.mTransientEffects[0] = new Effect(&deleted);
    // The effect's Update returns true, yet the space answers false, so that return value is not
    // passed on.
    EXPECT_FALSE(bare.UpdateSpace(0.1f));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(bare.mTransientEffects[0], nullptr);
}
