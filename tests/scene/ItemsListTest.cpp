/*
 * Loads item lists from small XML elements and checks which items they keep, how finds are
 * reported and when items are freed. The fake factory makes the items, each item writes its
 * unloading and deletion to a shared journal, and a listener notes the reported tools, so whole
 * sequences can be compared. Factory, tick source, event queue and used-tool list are global, and
 * the fixture resets them around the tests. The factory has to be installed before a list is
 * loaded, or the list stays empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XmlFixture.h"
#include "core/Ticks.h"
#include "scene/ItemsList.h"
#include "scene/SceneEvents.h"
#include "scene/ToolList.h"

#include <tinyxml.h>

namespace {

using testsupport::XmlElement;

// Kept outside the items because the entries written by their destructors must outlive both items
// and list.
std::vector<std::string> gJournal;

// An item that reads its name, tool, optional flag and counters from its element, and
// reports itself found on the frames a test chooses.
struct FakeItem : ListItem {
    ~FakeItem() override { gJournal.push_back("deleted " + name); }
    void Load(const TiXmlElement* element, const std::string& folder) override {
        name = element->Attribute("name") ? element->Attribute("name") : "";
        loadedFrom = folder;
        // Without the attribute the tool id keeps its initial value, which is how a test gets an
        // item that names no tool.
        if (const char* tool = element->Attribute("tool")) mRecord.mToolId = tool;
        mOptional = element->Attribute("optional") ? 1 : 0;
        // TinyXML leaves the target untouched when the attribute is missing, so the counters then
        // keep their defaults.
        element->QueryIntAttribute("count", &mCount);
        element->QueryIntAttribute("needed", &mNeeded);
    }
    void UnloadImages() override { gJournal.push_back("unload " + name); }
    // Goes on returning true on every step once switched on, so reporting a find once is up to the
    // list.
    bool Update(float) override { return reportsFound; }
    std::string name;
    std::string loadedFrom;
    bool reportsFound = false;
};

struct FakeFactory : TItemFactory {
    ListItem* Create(const std::string& type) override {
        types.push_back(type);
        // The list takes ownership: it deletes the item on reload, on destruction or when an
        // optional item finds no place.
        return new FakeItem();
    }
    std::vector<std::string> types;
};

struct RecordingListener : TItemsListListener {
    void OnListEvent(ToolUseRecord* record) override { found.push_back(record->mToolId); }
    std::vector<std::string> found;
};

class ItemsListTest : public ::testing::Test {
protected:
    void SetUp() override {
        gItemFactory = &factory;
        gJournal.clear();
        DestroyEventQueue();
        // Time stands still at 5000, so a delayed event cannot come due because a test runs
        // slowly.
        SetTickSource([] { return 5000u; });
    }
    void TearDown() override {
        gItemFactory = nullptr;
        DestroyEventQueue();
        DestroyToolLists();
        SetTickSource(nullptr);
    }
    // The casts here and in Item hold because all items in these tests come from FakeFactory.
    std::vector<std::string> Names(const ItemsList& list) {
        std::vector<std::string> names;
        for (ListItem* item : list.Items()) names.push_back(static_cast<FakeItem*>(item)->name);
        return names;
    }
    static FakeItem* Item(const ItemsList& list, size_t i) { return static_cast<FakeItem*>(list.Items()[i]); }
    FakeFactory factory;
};

// A, B and C are required, D, E and F optional; they alternate so that the result shows the list
// separating the two groups.
const char* kSixItems =
    "<item name='A'/><item name='D' optional='1'/><item name='B'/><item name='E' optional='1'/>"
    "<item name='C'/><item name='F' optional='1'/>";

}  // namespace

TEST_F(ItemsListTest, OptionalItemsFillThePlacesLeftFromTheEnd) {
    struct Case {
        const char* attributes;
        int64_t places;
        std::vector<std::string> kept;
    } cases[] = {
        {"rows='0' cols='0' count='5'", 5, {"A", "B", "C", "F", "E"}},
        {"rows='1' cols='4'", 4, {"A", "B", "C", "F"}},
        {"rows='2' cols='0'", 0, {"A", "B", "C"}},
        {"", 12, {"A", "B", "C", "F", "E", "D"}},
        {"rows='65536' cols='65536'", int64_t(65536) * 65536, {"A", "B", "C", "F", "E", "D"}},
        {"rows='0' cols='0' count='-3'", -3, {"A", "B", "C"}},
    };
    // Required items stay even when there are fewer places than items. With 5 places, A, B and C
    // leave 2, filled from the end of the reserve with F and E, and D is deleted. 65536 x 65536
    // needs 64 bits: in 32 bits the product would wrap to 0 and no optional item would be kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        gJournal.clear();
        ItemsList list;
        XmlElement element((std::string("<list type='plain' folder='hall/' ") + c.attributes + ">" + kSixItems + "</list>").c_str());
        list.Load(element.get());
        EXPECT_EQ(list.ItemCount(), c.places);
        EXPECT_EQ(Names(list), c.kept);
        EXPECT_EQ(gJournal.size(), 6 - c.kept.size());  // the reserve left over is deleted
        EXPECT_EQ(Item(list, 0)->loadedFrom, "hall/");
        EXPECT_EQ(factory.types.back(), "plain");
    }
}

TEST_F(ItemsListTest, AttributesAndScriptsAreRead) {
    ItemsList list;
    XmlElement element(
        "<list tool='t' subtool='s' closeaftercomplete='0' runeffect='false' unlock='a;b.c' lock='x' "
        "activate='r.p.o' flags='door.3' states='k.v' tasks='go,stop' tasksr='back' directions='n' "
        "connecteditems='i, j' spacerows='2' spacecols='3' offx='5' offy='6'/>");
    list.Load(element.get());
    EXPECT_EQ(list.mTool, "t");
    EXPECT_EQ(list.mSubTool, "s");
    EXPECT_EQ(list.mCloseAfterComplete, 0);
    EXPECT_EQ(list.mRunEffect, 0);
    // Semicolons separate steps, commas the entries in a step, and dots the parts of a reference.
    // One part is an object, two are room and object, three are room, pocket and object.
    ASSERT_EQ(list.mUnlock.size(), 2u);
    EXPECT_EQ(list.mUnlock[1][0].mRoom, "b");
    EXPECT_EQ(list.mUnlock[1][0].mObject, "c");
    EXPECT_EQ(list.mLock[0][0].mObject, "x");
    EXPECT_EQ(list.mActivate[0][0].mPocket, "p");
    EXPECT_EQ(list.mFlags[0][0].mValue, 3);
    EXPECT_EQ(list.mStates[0][0].mValue, "v");
    EXPECT_EQ(list.mTasks[0], (std::vector<std::string>{"go", "stop"}));
    EXPECT_EQ(list.mTasksR[0][0], "back");
    EXPECT_EQ(list.mDirections[0][0], "n");
    EXPECT_EQ(list.mConnectedItems, (std::vector<std::string>{"i", "j"}));
    EXPECT_EQ(list.mSpaceRows, 2);
    EXPECT_EQ(list.mSpaceCols, 3);
    EXPECT_EQ(list.mOffX, 5);
    EXPECT_EQ(list.mOffY, 6);
    // This counts places, not items, so it is 12 although the list holds none.
    EXPECT_EQ(list.ItemCount(), 12);  // rows 3 x cols 4 by default
    EXPECT_TRUE(list.Items().empty());
    EXPECT_TRUE(list.IsComplete());
}

TEST_F(ItemsListTest, AFoundItemIsReportedOnce) {
    ItemsList list;
    RecordingListener listener;
    XmlElement element("<list><item name='A' tool='lamp'/><item name='B'/><item name='C' tool='key'/></list>");
    list.Load(element.get());
    list.SetListener(&listener);
    for (ListItem* item : list.Items()) static_cast<FakeItem*>(item)->reportsFound = true;
    // Runs before the first Update on purpose: both finds must already be reported here, and the
    // Update that follows must not report them again.
    list.IsComplete();  // asking for completion steps the items as well
    EXPECT_EQ(listener.found.size(), 2u);
    list.Update(0.1f);
    EXPECT_EQ(listener.found, (std::vector<std::string>{"lamp", "key"}));
    ASSERT_EQ(gUsedToolList.size(), 2u);
    EXPECT_EQ(gUsedToolList[0].mToolId, "lamp");
    EXPECT_EQ(gUsedToolList[1].mToolId, "key");
    EXPECT_EQ(Item(list, 1)->mFound, 0);  // an item that names no tool is never found
    // Both finds posted "findtool" with a wait; the second post met the first still pending.
    ASSERT_EQ(gPendingEvents.size(), 1u);
    EXPECT_EQ(gPendingEvents[0].mName, "findtool");
    EXPECT_EQ(gPendingEvents[0].mDelay, 500u);
}

TEST_F(ItemsListTest, CompletionAndLookupsByObject) {
    ItemsList list;
    XmlElement element("<list><item name='A' count='2' needed='2'/><item name='B' count='0' needed='1'/></list>");
    list.Load(element.get());
    EXPECT_FALSE(list.IsComplete());
    // A already has 2 of 2; raising B from 0 to its needed 1 completes the list.
    Item(list, 1)->mCount = 1;
    EXPECT_TRUE(list.IsComplete());  // equal counters suffice, found or not

    TObject shown, other;
    Item(list, 1)->mObjects.push_back(&shown);
    EXPECT_TRUE(list.ContainsObject(&shown));
    // Both objects are default-built and alike, so the lookup has to go by address.
    EXPECT_FALSE(list.ContainsObject(&other));
    EXPECT_EQ(list.FindItemByObject(&shown), list.Items()[1]);
    EXPECT_EQ(list.FindItemByObject(&other), nullptr);
}

TEST_F(ItemsListTest, WithoutAnItemFactoryItemsAreSkipped) {
    gItemFactory = nullptr;
    ItemsList list;
    XmlElement element("<list><item name='A'/></list>");
    list.Load(element.get());
    EXPECT_TRUE(list.Items().empty());
    EXPECT_TRUE(list.IsComplete());
}

TEST_F(ItemsListTest, ReloadingAndDestroyingFreeTheItems) {
    {
        ItemsList list;
        XmlElement first("<list><item name='A'/><item name='B'/></list>");
        list.Load(first.get());
        XmlElement second("<list><item name='C'/></list>");
        list.Load(second.get());
        // A reload deletes the old items without unloading their images first, unlike the
        // destructor, which does both in that order.
        EXPECT_EQ(gJournal, (std::vector<std::string>{"deleted A", "deleted B"}));
        gJournal.clear();
    }
    EXPECT_EQ(gJournal, (std::vector<std::string>{"unload C", "deleted C"}));
}
