/*
 * Feeds mouse presses and moves to scene objects and compares the exact order of the reports they
 * send to their listener. Box builds an object from attributes and attaches a Recorder; At builds
 * the event; Take returns what was reported since the last call and empties the log. Click steps,
 * tool steps, hover state, hit tests and event lists are each driven this way. Some tests also
 * change global lists, which they empty again before they end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SceneObjectFixture.h"
#include "XmlFixture.h"
#include "scene/Object.h"
#include "scene/SceneEvents.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"

using testsupport::XmlElement;

namespace {
// Writes every report as one line.
struct Recorder : TObjectListener {
    std::vector<std::string> log;
    static std::string Refs(const std::vector<ObjectRef>& refs) {
        std::string s;
        for (const ObjectRef& r : refs) s += (s.empty() ? "" : ",") + r.mObject;
        return s;
    }
    // The comma operator appends the line first and then yields false as the return value. The
    // other bool reports use the same form.
    bool OnObjectClicked(TObject*) override { return log.push_back("clicked"), false; }
    bool OnToolApplied(TObject*, TTool*, bool) override { return log.push_back("tool"), false; }
    bool OnToolsGiven(const std::vector<ToolUseRecord>& t, TObject*, float) override {
        // Only the first record is written, so the list must not be empty.
        return log.push_back("given " + t[0].mToolId), false;
    }
    bool OnFlagRaised(const FlagRecord& f, TObject*) override { return log.push_back("flag " + f.mName), false; }
    bool OnFlagsChanged() override { return log.push_back("flags"), false; }
    void UnlockObjects(const std::vector<ObjectRef>& r) override { log.push_back("unlock " + Refs(r)); }
    void ShowObjects(const std::vector<ObjectRef>& r) override { log.push_back("show " + Refs(r)); }
    void OnAObjList(const std::vector<std::string>& n, TObject*) override { log.push_back("aobj " + n[0]); }
    void OnObjectMouseDown(TObject*, const SceneMouseEvent&) override { log.push_back("down"); }
    void OnObjectEnter(TObject*, const SceneMouseEvent&) override { log.push_back("enter"); }
    void OnObjectLeave(TObject*, const SceneMouseEvent&) override { log.push_back("leave"); }
    void OnObjectHovered(TObject*, const SceneMouseEvent&) override { log.push_back("hovered"); }
    // Emptying the log here lets each expectation cover just the input since the previous call.
    // Tests also call it to drop reports they don't care about.
    std::string Take() {
        std::string s;
        for (const std::string& l : log) s += (s.empty() ? "" : "; ") + l;
        log.clear();
        return s;
    }
};

struct ClickCounter : TObject {
    std::vector<int> steps;
    void OnClicked(int32_t step, int32_t, int32_t) override { steps.push_back(step); }
};

// A 100 x 100 box at the origin, hit by its rectangle.
template <typename T = TObject>
std::unique_ptr<T> Box(const std::string& attributes, Recorder* listener) {
    // The attributes are spliced into the element as text, so their values need single quotes. The
    // listener is attached after loading and is held by the object, so tests declare the Recorder
    // first to make it outlive the box.
    XmlElement e(("<object x='0' y='0' w='100' h='100' cob='1' " + attributes + "/>").c_str());
    auto o = std::make_unique<T>();
    o->Load(e.get(), "");
    o->SetListenerTree(listener);
    return o;
}

SceneMouseEvent At(int x, int y, TTool* tool = nullptr) {
    SceneMouseEvent e;
    e.mX = x;
    e.mY = y;
    e.mTool = tool;
    return e;
}
}  // namespace

TEST(ObjectInput, ClickStepsRunTheirListsUntilTheLimit) {
    Recorder r;
    // Semicolons separate click steps, so uac unlocks a on the first click and b on the second,
    // while vac and vaccf have an entry for the first click only. The aobj list is split by commas
    // and reported on two clicks; both lines show x because the recorder prints the first name of
    // the list it receives.
    auto o = Box("maxclicks='3' uac='a;b' vac='v' vaccf='w' aobjafterclick='x,y'", &r);
    o->OnMouseDown(At(10, 10));
    EXPECT_EQ(r.Take(), "unlock a; show v; show w; aobj x; clicked; down");
    o->OnMouseDown(At(10, 10));
    EXPECT_EQ(r.Take(), "unlock b; aobj x; clicked; down");
    o->OnMouseDown(At(10, 10));
    EXPECT_EQ(r.Take(), "clicked; down");
    EXPECT_TRUE(o->IsStepExhausted());
    // With maxclicks at 3 the fourth press runs no click action, yet the press itself is still
    // reported. A press outside the rectangle returns false and reports nothing.
    o->OnMouseDown(At(10, 10));
    EXPECT_EQ(r.Take(), "down");
    EXPECT_FALSE(o->OnMouseDown(At(150, 10)));
    EXPECT_EQ(r.Take(), "");
}

TEST(ObjectInput, FreezeHoldsTheClickStep) {
    Recorder r;
    // The step advances for two clicks and then stays, so later clicks repeat the number 2.
    // OnClicked receives one more than the stored mClickStep, which therefore ends at 1.
    auto frozen = Box<ClickCounter>("freezeclicks='2' flags='f0;f1'", &r);
    for (int i = 0; i < 4; ++i) frozen->OnMouseDown(At(1, 1));
    EXPECT_EQ(frozen->steps, (std::vector<int>{1, 2, 2, 2}));
    EXPECT_EQ(frozen->mClickStep, 1);

    auto held = Box<ClickCounter>("fc='0' uac='a' flags='f'", &r);
    // Both boxes share one recorder, so the reports of the first are dropped before the second is
    // pressed.
    r.Take();
    held->OnMouseDown(At(1, 1));
    held->OnMouseDown(At(1, 1));
    EXPECT_EQ(held->steps, (std::vector<int>{0, 0}));
    EXPECT_EQ(r.Take(), "clicked; down; clicked; down");  // no list, no flag
    // A step held at its start never reaches a limit, so the object goes on taking clicks.
    EXPECT_FALSE(held->IsStepExhausted());
}

TEST(ObjectInput, ToolsAreAcceptedRefusedOrSentToTheRoom) {
    Recorder r;
    TTool key, coin;
    key.mId = "key";
    key.mRoomTool = 1;  // complete
    coin.mId = "coin";
    coin.mRoomTool = 1;

    auto door = Box("tool='key' uat='a'", &r);
    // Naming a needed tool without maxclickstool limits the object to one tool step.
    EXPECT_EQ(door->mMaxClicksTool, 1);
    TTool halfKey;  // one part of one still missing
    halfKey.mId = "key";
    // An incomplete tool with the right id is still a handled press, but it runs no list and
    // leaves the tool step at -1.
    EXPECT_TRUE(door->OnMouseDown(At(1, 1, &halfKey)));
    EXPECT_EQ(r.Take(), "down");
    EXPECT_EQ(door->mToolStep, -1);
    door->OnMouseDown(At(1, 1));  // no tool: no click action for an object that needs one
    EXPECT_EQ(r.Take(), "down");
    // A wrong tool is also a handled press. It raises mWrongClick, and the next accepted tool sets
    // it back to 0.
    EXPECT_TRUE(door->OnMouseDown(At(1, 1, &coin)));
    EXPECT_EQ(door->mWrongClick, 1);
    EXPECT_EQ(r.Take(), "down");
    EXPECT_TRUE(door->OnMouseDown(At(1, 1, &key)));
    EXPECT_EQ(door->mWrongClick, 0);
    EXPECT_EQ(door->mUsedWithTool, 1);
    EXPECT_TRUE(door->IsActive());
    EXPECT_EQ(r.Take(), "unlock a; tool; down");
    door->OnMouseDown(At(1, 1, &key));  // one tool step only
    EXPECT_EQ(r.Take(), "down");

    // A tool named by tooltoopenpocket works as an ordinary click: the listener hears "clicked"
    // instead of "tool", and the tool step does not move.
    auto chest = Box("tooltoopenpocket='key'", &r);
    EXPECT_TRUE(chest->OnMouseDown(At(1, 1, &key)));
    EXPECT_EQ(r.Take(), "clicked; down");
    EXPECT_EQ(chest->mToolStep, -1);
    // Only the first nine characters, the length of "WrongTool", are compared, so the rest of the
    // reaction name is left open.
    EXPECT_EQ(chest->GetWrongToolReaction(&coin).substr(0, 9), "WrongTool");
}

TEST(ObjectInput, HoverKeepsOnlyTheTopmostAndReportsEnterAndLeaveOnce) {
    Recorder r;
    auto o = Box("", &r);
    // The flag goes in and out: it arrives true when an object above has already taken the
    // pointer, and the object sets it when it takes the pointer itself. It has to be cleared
    // before each new pass.
    bool hovered = false;
    o->OnMouseMove(At(5, 5), hovered);
    EXPECT_TRUE(hovered);
    EXPECT_EQ(r.Take(), "enter; hovered");
    hovered = false;
    o->OnMouseMove(At(6, 6), hovered);
    EXPECT_EQ(r.Take(), "hovered");
    hovered = false;
    o->OnMouseMove(At(500, 500), hovered);
    EXPECT_EQ(r.Take(), "leave");
    EXPECT_FALSE(hovered);
    // Under a hovered object above it, an object is not marked and hears nothing.
    for (int i = 0; i < 2; ++i) {
        hovered = true;
        o->OnMouseMove(At(6, 6), hovered);
    }
    EXPECT_EQ(r.Take(), "");
    EXPECT_EQ(o->mMouseOver, 0);
}

namespace {
struct EnterCounter : TObject {
    int enters = 0, leaves = 0;
    void OnMouseEnter(int32_t, int32_t) override { ++enters; }
    void OnMouseLeave(int32_t, int32_t) override { ++leaves; }
};
}  // namespace

TEST(ObjectInput, ACoveredObjectEntersOnceWhenItBecomesTheTopmost) {
    Recorder r;
    auto lower = Box<EnterCounter>("", &r);
    auto upper = Box<EnterCounter>("", &r);
    // One pass per move, topmost first, as the space walks its objects.
    auto move = [&](int x, int y) {
        // One flag is shared by both calls, so the upper box must be asked first; in the reverse
        // order the lower one would claim the pointer.
        bool hovered = false;
        upper->OnMouseMove(At(x, y), hovered);
        lower->OnMouseMove(At(x, y), hovered);
    };
    for (int i = 0; i < 5; ++i) move(10 + i, 10);
    EXPECT_EQ(upper->enters, 1);
    EXPECT_EQ(lower->enters, 0) << "no enter sound for the covered object, however often the pointer moves";
    // Once the upper box is hidden, the next pass gives it its leave and makes the lower one
    // topmost. Three moves still produce one enter.
    upper->SetVisible(false);
    for (int i = 0; i < 3; ++i) move(20 + i, 10);
    EXPECT_EQ(upper->leaves, 1);
    EXPECT_EQ(lower->enters, 1);
    upper->SetVisible(true);
    move(30, 10);
    EXPECT_EQ(lower->leaves, 1) << "covered again";
    EXPECT_EQ(upper->enters, 2);
    // The lower box had its leave when it was covered again, so moving away from both adds a leave
    // for the upper one alone.
    move(500, 500);
    EXPECT_EQ(upper->leaves, 2);
    EXPECT_EQ(lower->leaves, 1);
    EXPECT_EQ(lower->enters, 1);
}

TEST(ObjectInput, HitTestsOfHiddenContainersLockedObjectsAndChildren) {
    XmlElement parentXml("<object x='0' y='0' w='50' h='50' v='0' cob='1'/>");
    TObject parent;
    parent.Load(parentXml.get(), "");
    auto* child = new TObject();
    // The child spans x from 100 to 110, outside its parent, so a hit at 105 can come only from
    // the child and one at 5 only from the parent.
    child->mX = 100;
    child->mWidth = child->mHeight = 10;
    child->mCheckOnlyBounds = 1;
    parent.AddChild(child);
    EXPECT_FALSE(parent.HitTest(5, 5, true));  // hidden: not hit itself
    EXPECT_TRUE(parent.HitTest(105, 5, true));  // but its visible child is
    EXPECT_EQ(parent.GetHitTarget(), child);
    parent.mCheckOnlyBounds = 0;
    EXPECT_FALSE(parent.HitTest(105, 5, true));  // a hidden object without cob skips its subtree
    parent.mVisible = 1;
    parent.mCheckOnlyBounds = 1;
    parent.mLocked = 1;
    // With true as the third argument a locked object counts as missed; with false the lock is
    // ignored.
    EXPECT_FALSE(parent.HitTest(5, 5, true));
    EXPECT_TRUE(parent.HitTest(5, 5, false));
}

TEST(ObjectInput, EventListsFlagsAndToolRecords) {
    Recorder r;
    auto o = Box("uae='a;b' eflags='open.3,blocked' tools='key;gem,false'", &r);
    // Step -1 means that no step has been reached yet, so no list runs.
    o->RunEventStepLists(-1);
    EXPECT_EQ(r.Take(), "");
    gBlockedEventNames = {"blocked"};
    o->RunEventStepLists(0);
    // Step 0 holds two flags, but the one named in gBlockedEventNames is skipped. The change
    // report follows once, after the raised flag.
    EXPECT_EQ(r.Take(), "unlock a; flag open; flags");
    o->RunEventStepLists(1);
    // There is no second flag step, so neither a flag nor a change is reported.
    EXPECT_EQ(r.Take(), "unlock b");
    gBlockedEventNames.clear();

    // The first argument selects records by mode. Here key has mode 0 and gem, because of its
    // "false", has mode 1; nothing has mode 2, so the call returns false.
    EXPECT_FALSE(o->MarkToolUsed(2, o->mTools));
    EXPECT_EQ(r.Take(), "");
    EXPECT_TRUE(o->MarkToolUsed(1, o->mTools));  // mode 1: not a gift
    EXPECT_EQ(r.Take(), "clicked");
    // The used-tool list is global, so it is emptied first to make the size check count only the
    // record added below.
    gUsedToolList.clear();
    EXPECT_TRUE(o->MarkToolUsed(0, o->mTools));
    EXPECT_EQ(r.Take(), "given key; clicked");
    ASSERT_EQ(gUsedToolList.size(), 1u);
    EXPECT_EQ(gUsedToolList[0].mToolId, "key");
    gUsedToolList.clear();
    EXPECT_TRUE(o->WasToolUsed("gem"));
    EXPECT_TRUE(o->AllToolsUsed());
}

// A tool given into the hand remembers the object it came from until that object goes.
TEST(ObjectInput, AGivenToolRemembersItsSourceObject) {
    Recorder r;
    auto* key = new TTool();
    key->mId = "key";
    auto* gem = new TTool();
    gem->mId = "gem";
    // Tool records hold ids only, so the object can reach these tools only through the global
    // list.
    gToolList.Add(key);
    gToolList.Add(gem);
    auto o = Box("tools='key;gem,false'", &r);
    o->MarkToolUsed(1, o->mTools);  // mode 1: the tool stays where it is
    EXPECT_EQ(gem->mSourceObject, nullptr);
    o->MarkToolUsed(0, o->mTools);
    EXPECT_EQ(key->mSourceObject, o.get());
    o.reset();
    // The tool outlives the object, so the link must be cleared on destruction or it would point
    // to freed memory.
    EXPECT_EQ(key->mSourceObject, nullptr);
    DestroyToolLists();
}

// A press without the needed tool asks for it until the tool steps are used up.
TEST(ObjectInput, NeedToolSoundsUntilTheToolStepsAreUsedUp) {
    testsupport::FixtureSpace space;
    ASSERT_TRUE(space.LoadText("<room><Common name='s'/><Objects><object id='lock' x='0' y='0' w='100' h='100' "
                               "cob='1' tool='key' maxclickstool='2' soundneedtool='ask'/></Objects></room>"));
    TObject* lock = space.FindObjectByName("lock");
    TTool key;
    key.mId = "key";
    key.mRoomTool = 1;
    const std::vector<std::string> asked{"ask"}, silent;
    // Each round presses without the key, then with it. Two tool steps are allowed, so the first
    // two bare presses ask for the tool and the third, after both steps are spent, is silent.
    for (const auto& expected : {asked, asked, silent}) {
        // Clearing here also removes any sound made by the keyed press of the previous round.
        space.sounds.clear();
        lock->OnMouseDown(At(10, 10));
        EXPECT_EQ(space.sounds, expected) << "tool step " << lock->mToolStep;
        lock->OnMouseDown(At(10, 10, &key));
    }
}
