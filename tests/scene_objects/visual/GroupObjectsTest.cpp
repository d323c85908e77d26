// Containers: which member gets a click, group-wide state changes, what members inherit
// from their group, and the founded group's completion.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "scene_objects/visual/GroupObjects.h"

using namespace testsupport;

namespace {

// Two overlapping 100 x 100 boxes inside a container of the given type; "b" is on top.
std::string Overlapping(const std::string& type, const std::string& extra = "", const std::string& bExtra = "") {
    return "<object type=\"" + type + "\" id=\"box\" " + extra + ">"
           "<object id=\"a\" x=\"0\" y=\"0\" w=\"100\" h=\"100\" cob=\"1\"/>"
           "<object id=\"b\" x=\"50\" y=\"0\" w=\"100\" h=\"100\" cob=\"1\" " + bExtra + "/>"
           "</object>";
}

class GroupObjectsTest : public SceneObjectTest {};

TEST_F(GroupObjectsTest, WhichMemberTakesAPressInEachContainer) {
    struct Case {
        const char* type;
        const char* extra;
        const char* bExtra;
        const char* clicked;  // the clicks that reached the listener
    } cases[] = {
        // The container handles it first (its hit test takes in its members), then the
        // topmost member takes it; the one below is not asked.
        {"transp", "", "", "clicked box; clicked b"},
        {"group", "", "", "clicked box; clicked b"},
        // A top member that declines (hidden) leaves the press to the one below.
        {"transp", "", "v=\"0\"", "clicked box; clicked a"},
        // Hidden: nothing reaches the members.
        {"transp", "v=\"0\"", "", ""},
        {"group", "v=\"0\"", "", ""},
        // The events group gives it to every member, in document order, hidden or not.
        {"me_group", "", "", "clicked box; clicked a; clicked b"},
        {"me_group", "v=\"0\"", "", "clicked a; clicked b"},
        // The animation-file holder: the first member in document order wins.
        {"animfile", "", "", "clicked a"},
        {"animfile", "v=\"0\"", "", "clicked a"},
    };
    for (const Case& c : cases) {
        Load(Overlapping(c.type, c.extra, c.bExtra));
        space->OnMouseDown(At(75, 50));
        EXPECT_EQ(space->Take(), c.clicked) << c.type << " " << c.extra << " " << c.bExtra;
    }
}

TEST_F(GroupObjectsTest, AGroupChangesStateAsOneObject) {
    Load(Overlapping("group", "active=\"0\""));
    TObject* group = Get("box");
    TObject* a = Get("a");
    TObject* b = Get("b");
    group->Activate(0, 0, 0);
    EXPECT_TRUE(a->IsActive() && b->IsActive());
    group->Lock();
    EXPECT_TRUE(group->IsLocked() && a->IsLocked() && b->IsLocked());
    group->Unlock();
    EXPECT_FALSE(group->IsLocked() || a->IsLocked() || b->IsLocked());
    group->SetVisible(false);
    EXPECT_FALSE(a->IsVisible() || b->IsVisible());
    group->SetVisible(true);
    EXPECT_TRUE(a->IsVisible() && b->IsVisible());
}

TEST_F(GroupObjectsTest, MembersTakeTheGroupsHintsAndCursor) {
    struct Case {
        const char* groupAttributes;
        const char* cursor;
    } cases[] = {
        {"tool=\"key\"", "tool"},
        {"tool=\"key\" c=\"hand\"", "hand"},
        {"", ""},
    };
    for (const Case& c : cases) {
        Load(std::string("<object type=\"group\" id=\"g\" hint=\"look\" ") + c.groupAttributes +
             "><object id=\"m\" hint=\"own\" c=\"mine\"/></object>");
        TObject* m = Get("m");
        EXPECT_EQ(m->mCursor, c.cursor) << c.groupAttributes;
        EXPECT_EQ(m->mHints, std::vector<std::string>{"look"});
    }
}

TEST_F(GroupObjectsTest, AHintableGroupOffersItsFirstMemberAndAnEmptyGroupNothing) {
    Load(Overlapping("group", "hint_mod=\"show_hint\"") +
         "<object type=\"group\" id=\"empty\" hint_mod=\"show_hint\"/>");
    std::vector<TObject*> targets;
    Get("box")->CollectHintObjects(targets);
    Get("empty")->CollectHintObjects(targets);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0], Get("a"));
}

TEST_F(GroupObjectsTest, AFoundedGroupRunsItsEventOnceEveryMemberIsUsedUp) {
    Load("<object type=\"fgroup\" id=\"g\" aae=\"done\" eflags=\"found\">"
         "<object id=\"a\" x=\"0\" w=\"50\" h=\"50\" cob=\"1\" maxclicks=\"1\"/>"
         "<object id=\"b\" x=\"100\" w=\"50\" h=\"50\" cob=\"1\" maxclicks=\"1\"/></object>"
         "<object id=\"done\" active=\"0\"/>");
    space->OnMouseDown(At(10, 10));
    EXPECT_EQ(space->Take(), "clicked g; clicked a");
    space->OnMouseDown(At(110, 10));
    EXPECT_EQ(space->Take(), "clicked g; clicked b; activate done; flag found");
    EXPECT_TRUE(Get("done")->IsActive());

    // With no members the first press completes it.
    Load("<object type=\"fgroup\" id=\"g\" aae=\"x\" w=\"10\" h=\"10\" cob=\"1\"/>");
    space->OnMouseDown(At(500, 500));
    EXPECT_EQ(space->Take(), "activate x");
}

}  // namespace
