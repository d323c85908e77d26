/*
 * Drives the click and hint executers through real objects and checks a text log of what they
 * reported. The fixture fills the global executer registry before a test and empties it
 * afterwards; Box loads an object from attributes, and loading picks its executer. OnMouseDown or
 * GetHintText then runs it, with At supplying the mouse event. Gifts reach the Recorder straight
 * from the object, while found, missed and interaction reports travel through the room's space
 * listener, so the hidden-object test also needs a FakeRoom.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

#include "XmlFixture.h"
#include "scene/Executers.h"
#include "scene/GameSpace.h"
#include "scene/ItemsList.h"
#include "scene/Object.h"
#include "scene/Tool.h"

using testsupport::XmlElement;

namespace {

// Writes every gift and every hidden-object report as one line.
struct Recorder : TObjectListener {
    std::string log;
    std::map<const TObject*, std::string> names;
    void Add(const std::string& line) { log += (log.empty() ? "" : "; ") + line; }
    bool OnToolsGiven(const std::vector<ToolUseRecord>& t, TObject*, float) override {
        return Add("given " + t[0].mToolId), false;
    }
    // Hands over the log and empties it, so a check sees just what happened since the previous
    // Take.
    std::string Take() { return std::exchange(log, std::string()); }
};

// Hands the hidden-object reports to the recorder.
struct ItemReports : SpaceListener {
    Recorder* r;
    explicit ItemReports(Recorder* recorder) : r(recorder) {}
    void OnItemFound(TObject* o, TGameSpace*) override { r->Add("found " + r->names[o]); }
    void OnItemMissed(TObject* o, TGameSpace*) override { r->Add("missed " + r->names[o]); }
    void OnItemInteraction(TObject* o, TGameSpace*) override { r->Add("interaction " + r->names[o]); }
};

// A room holding one item list, whose hint pointer may be aimed at an object.
struct FakeRoom : TGameSpace, TExecuterRoom {
    ItemsList list;
    bool hasList = true;
    SpaceListener* listener = nullptr;
    TObject* hinted = nullptr;
    int32_t GetKind() const override { return 1; }
    ItemsList* GetCurrentItemList() override { return hasList ? &list : nullptr; }
    SpaceListener* GetSpaceListener() override { return listener; }
    void DropHintOn(TObject* object) override {
        if (hinted == object) hinted = nullptr;
    }
};

class Executers : public ::testing::Test {
protected:
    void SetUp() override { RegisterExecuters(); }
    // Locals of a test body are destroyed before this runs, so its boxes do not outlive the
    // registry their executers come from.
    void TearDown() override { ClearExecuters(); }

    // A 100 x 100 box at the origin, hit by its rectangle.
    std::unique_ptr<TObject> Box(const std::string& attributes) {
        XmlElement e(("<object x='0' y='0' w='100' h='100' cob='1' " + attributes + "/>").c_str());
        auto o = std::make_unique<TObject>();
        o->Load(e.get(), "");
        o->SetListenerTree(&recorder);
        return o;
    }
    // The point (10, 10) lies inside the 100 x 100 box, so the press hits. A null tool stands for
    // an empty hand.
    SceneMouseEvent At(TTool* tool = nullptr) {
        SceneMouseEvent e;
        e.mX = e.mY = 10;
        e.mTool = tool;
        return e;
    }
    std::string Hint(TObject& o, TTool* tool = nullptr) {
        // The preset text shows that GetHintText clears its output when there is no hint: leaving
        // it untouched would return "stale".
        std::string text = "stale";
        o.GetHintText(text, At(tool));
        return text;
    }

    Recorder recorder;
};

}  // namespace

TEST_F(Executers, RegistryHoldsEveryKindAndLoadPicksTheToolExecuters) {
    for (const char* name : {"xo", "xomiss", "xodouble", "tool", "toolaftertool", "tooltool", "hint", "iteraction"})
        EXPECT_NE(FindExecuter(name), nullptr) << name;
    EXPECT_EQ(FindExecuter("nosuch"), nullptr);
    // The attribute tools alone gives records on clicks, tool next to it moves the giving to uses
    // of that tool, and exe names an executer outright.
    EXPECT_NE(dynamic_cast<TGiveTool*>(Box("tools='a;b'")->mExecuter), nullptr);
    EXPECT_NE(dynamic_cast<TGiveToolAfterTool*>(Box("tools='a' tool='key'")->mExecuter), nullptr);
    EXPECT_NE(dynamic_cast<TToolToolExecuter*>(Box("tools='a' exe='tooltool'")->mExecuter), nullptr);
    EXPECT_EQ(Box("exe='nosuch'")->mExecuter, nullptr);
    auto noHints = Box("hintexe='xo' hint='a'");
    EXPECT_EQ(Hint(*noHints), "");
}

TEST_F(Executers, ClicksHandOutToolRecordsInTurnAndHideTheObject) {
    auto o = Box("tools='a;b'");
    o->OnMouseDown(At());
    EXPECT_EQ(recorder.Take().substr(0, 7), "given a");
    EXPECT_TRUE(o->IsVisible());
    o->OnMouseDown(At());
    EXPECT_EQ(recorder.Take().substr(0, 7), "given b");
    EXPECT_FALSE(o->IsVisible());

    auto kept = Box("tools='a' hideaftertaketool='0'");
    kept->OnMouseDown(At());
    EXPECT_TRUE(kept->IsVisible());
}

TEST_F(Executers, ToolUsesHandOutRecordsHeldBelowTheFreeze) {
    TTool key;
    key.mId = "key";
    key.mRoomTool = 1;  // complete
    // Without freezetoolclicks three uses give record a each time; with 2 the second use moves on
    // to b and the third stays there.
    struct Case {
        const char* attributes;
        const char* gifts;  // the record given by each of three uses
    } cases[] = {
        {"", "aaa"},
        {"freezetoolclicks='2'", "abb"},
    };
    for (const Case& c : cases) {
        auto o = Box(std::string("tools='a;b' tool='key' maxclickstool='9' hideaftertaketool='0' ") + c.attributes);
        o->OnMouseDown(At());  // clicks give nothing
        EXPECT_EQ(recorder.Take().find("given"), std::string::npos) << c.attributes;
        std::string gifts;
        for (int i = 0; i < 3; ++i) {
            o->OnMouseDown(At(&key));
            const std::string log = recorder.Take();
            // Stops before log[6] is read from a log too short for it; that index is the first
            // letter after the six characters of "given ".
            ASSERT_EQ(log.substr(0, 6), "given ") << c.attributes << " use " << i;
            gifts += log[6];
        }
        EXPECT_EQ(gifts, c.gifts) << c.attributes;
        EXPECT_TRUE(o->IsVisible());
    }
    auto hidden = Box("tools='a' tool='key'");
    hidden->OnMouseDown(At(&key));
    EXPECT_FALSE(hidden->IsVisible());
}

TEST_F(Executers, HintTextsRotateAfterTheFirst) {
    // Answers begin with the first text and then cycle through the rest, so a,b,c gives a b c b c
    // and the first does not return. For a locked object hintlocked replaces the list and stays on
    // its first text, and hinttool wins over hint.
    struct Case {
        const char* attributes;
        const char* texts;  // five answers in a row
    } cases[] = {
        {"hint='a,b,c'", "a b c b c"},
        {"hint='a'", "a a a a a"},
        {"hint='a,b'", "a b b b b"},
        {"hint='a,b,c' locked='1' hintlocked='l1,l2'", "l1 l1 l1 l1 l1"},
        {"hint='a' locked='1'", "    "},
        {"hint='a,b' hinttool='t'", "t t t t t"},
        {"", "    "},
    };
    for (const Case& c : cases) {
        auto o = Box(c.attributes);
        std::string texts;
        // Five empty answers joined by single blanks leave four blanks, which is what the empty
        // rows expect.
        for (int i = 0; i < 5; ++i) texts += (i ? " " : "") + Hint(*o);
        EXPECT_EQ(texts, c.texts) << c.attributes;
    }
}

TEST_F(Executers, HintTextsOfParentsHeldToolsAndRefusals) {
    auto parent = Box("hint='p'");
    auto* child = new TObject();
    XmlElement childXml("<object/>");
    child->Load(childXml.get(), "");
    parent->AddChild(child);
    child->mParent = parent.get();
    EXPECT_EQ(Hint(*child), "p");
    child->mPHint = 0;
    EXPECT_EQ(Hint(*child), "");

    TTool coin;
    coin.mId = "coin";
    XmlElement e("<object hint='h'><wrongtoolhint tool='coin' hints='x,y'/></object>");
    TObject door;
    door.Load(e.get(), "");
    EXPECT_EQ(Hint(door, &coin), "");  // a held tool that was not refused
    // Marks the press as refused by hand. From then on the held coin selects the texts of its
    // wrongtoolhint entry, and either x or y is accepted.
    door.mWrongClick = 1;
    for (int i = 0; i < 4; ++i) {
        const std::string text = Hint(door, &coin);
        EXPECT_TRUE(text == "x" || text == "y") << text;
    }
    EXPECT_EQ(door.mWrongClick, 1);  // kept until the next press
    TTool other;
    // No entry names this tool, so one of two general texts is given, and answering with it clears
    // the mark, unlike the coin's own hints.
    other.mId = "other";
    const std::string text = Hint(door, &other);
    EXPECT_TRUE(text == "WrongTool1" || text == "WrongTool2") << text;
    EXPECT_EQ(door.mWrongClick, 0);
}

namespace {
// Makes plain items; the test binds them to objects itself.
struct PlainFactory : TItemFactory {
    ListItem* Create(const std::string&) override { return new ListItem(); }
};
}  // namespace

TEST_F(Executers, HiddenObjectExecutersFindMissAndCount) {
    PlainFactory factory;
    gItemFactory = &factory;
    FakeRoom room;
    ItemReports reports(&recorder);
    room.listener = &reports;
    XmlElement listXml("<list count='2'><item/><item/></list>");
    room.list.Load(listXml.get());
    // The factory is a local, so the global pointer is reset as soon as the list is loaded, ahead
    // of the ASSERT that may leave the test early.
    gItemFactory = nullptr;
    ASSERT_EQ(room.list.Items().size(), 2u);

    auto cup = Box("name='cup' exe='xo'");
    auto jar = Box("name='jar' exe='xo'");
    auto vase = Box("name='vase' exe='xo' locked='1'");
    auto rug = Box("name='rug' exe='xo'");  // in no item
    for (TObject* o : {cup.get(), jar.get(), vase.get(), rug.get()}) o->mOwnerSpace = &room;
    recorder.names = {{cup.get(), "cup"}, {jar.get(), "jar"}, {vase.get(), "vase"}, {rug.get(), "rug"}};
    // Cup and vase share the marked item, jar is in an unmarked one and rug in none. So a click
    // finds cup, misses jar and rug, and reports nothing for the locked vase.
    room.list.Items()[0]->mObjects = {cup.get(), vase.get()};
    room.list.Items()[0]->mMarked = 1;
    room.list.Items()[1]->mObjects = {jar.get()};
    room.hinted = cup.get();

    for (TObject* o : {cup.get(), jar.get(), vase.get(), rug.get()}) o->OnMouseDown(At());
    EXPECT_EQ(recorder.Take(), "found cup; missed jar; missed rug");
    EXPECT_FALSE(cup->IsVisible());
    EXPECT_TRUE(cup->IsStepExhausted());
    EXPECT_EQ(room.hinted, nullptr);
    EXPECT_TRUE(jar->IsVisible());
    EXPECT_TRUE(vase->IsVisible());

    // Without a current list "xo" does nothing; "xodouble" finds regardless.
    room.hasList = false;
    jar->OnMouseDown(At());
    EXPECT_EQ(recorder.Take(), "");
    jar->mExecuter = FindExecuter("xodouble");
    jar->OnMouseDown(At());
    EXPECT_EQ(recorder.Take(), "found jar");
    EXPECT_FALSE(jar->IsVisible());

    // "iteraction" counts only objects of the current list.
    room.hasList = true;
    jar->SetVisible(true);
    // Called directly, past OnMouseDown. The jar's item is unmarked, yet it counts: being in the
    // current list is enough, and rug is not in it.
    for (TObject* o : {jar.get(), rug.get()}) FindExecuter("iteraction")->OnClick(o, At());
    EXPECT_EQ(recorder.Take(), "interaction jar");
    EXPECT_FALSE(jar->IsVisible());
    EXPECT_TRUE(rug->IsVisible());

    // "xomiss" misses in a room and does nothing, answering true, outside one.
    rug->mExecuter = FindExecuter("xomiss");
    rug->OnMouseDown(At());
    EXPECT_EQ(recorder.Take(), "missed rug");
    rug->mOwnerSpace = nullptr;
    EXPECT_TRUE(FindExecuter("xomiss")->OnClick(rug.get(), At()));
    EXPECT_EQ(recorder.Take(), "");
}
