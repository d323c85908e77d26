// Collections: the registry's lookups, a collecting click (with and without the space the
// flying picture needs), the notes' faint and full pictures and the item caption's fades.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "core/BaseUserInfo.h"
#include "scene/HopaProfile.h"
#include "scene/Tool.h"
#include "scene_objects/visual/CollectionObjects.h"
#include "ui/MessageManager.h"
#include "ui/SimpleTextImage.h"

using namespace testsupport;

namespace {

// A space that writes down the collection effects it is asked for.
struct EffectSpace : TGameSpace {
    // Joins the arguments into one line so that a test can compare a whole call at once.
    // std::to_string writes a float with six decimals, so a scale of 0.5 reads 0.500000.
    int32_t StartCollectionEffect(int32_t x, int32_t y, const std::string& image, float scale, const std::string& message,
                                  int32_t points, const std::string& item) override {
        started.push_back(std::to_string(x) + "," + std::to_string(y) + " " + image + " " + std::to_string(scale) + " " +
                          message + " " + std::to_string(points) + " " + item);
        return 0;
    }
    void OnCollectionEffectDone(const std::string& item) override { done.push_back(item); }
    std::vector<std::string> started, done;
};

class CollectionObjectsTest : public SceneObjectTest {
protected:
    void SetUp() override {
        SceneObjectTest::SetUp();
        // Item A is in both collections with different pictures and points, which shows which one
        // a lookup takes. C is the only item that starts out collected.
        registry.mCollections = {{"shells", "shells_pic", {{"A", "a_pic", 25, 0}, {"B", "b_pic", 40, 0}}},
                                 {"stones", "stones_pic", {{"A", "other_a", 99, 0}, {"C", "c_pic", 5, 1}}}};
        // The global only borrows the fixture's registry, so TearDown must clear it before the
        // fixture is destroyed.
        gCollectionRegistry = &registry;
        GetProfile()->mPoints = 0;
    }
    void TearDown() override {
        gCollectionRegistry = nullptr;
        gSpaceList = nullptr;
        DestroyMessageManager();
        SceneObjectTest::TearDown();
    }
    CollectionRegistry registry;
};

TEST_F(CollectionObjectsTest, LookupsTakeTheFirstExactMatch) {
    CollectionItem* a = registry.FindItem("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->mImageName, "a_pic");  // the first collection's, not the second's
    // The match depends on case, and a part of a name such as "stone" is not enough either.
    EXPECT_EQ(registry.FindItem("a"), nullptr);
    EXPECT_EQ(registry.FindItem("C")->mPoints, 5);
    EXPECT_EQ(registry.FindCollection("stones")->mImageName, "stones_pic");
    EXPECT_EQ(registry.FindCollection("stone"), nullptr);
    EXPECT_FALSE(registry.FindCollection("shells")->HasCollectedItem());
    EXPECT_TRUE(registry.FindCollection("stones")->HasCollectedItem());
}

TEST_F(CollectionObjectsTest, AClickCollectsTheItemOnceWithOrWithoutASpaceForTheEffect) {
    const struct {
        bool registry;
        bool spaceList;
        const char* iid;
        bool tool;
        bool collected;
    } cases[] = {
        {true, false, "B", false, true},  // no space list (as in this game): no effect, no crash
        {true, true, "B", false, true},
        {true, true, "B", true, false},   // a held tool: only the plain object's handling
        {true, true, "Z", false, false},  // an id nobody registered
        {false, true, "B", false, false},
    };
    for (const auto& c : cases) {
        // This is item B of the first collection. The registry and the profile are shared by all
        // the cases, so both are reset before each one.
        registry.mCollections[0].mItems[1].mCollected = 0;
        GetProfile()->mPoints = 0;
        gCollectionRegistry = c.registry ? &registry : nullptr;
        // These two live for one pass of the loop only, while gSpaceList is global and would
        // otherwise still point at them afterwards.
        EffectSpace effects;
        SpaceList spaces;
        spaces.mCurrent = &effects;
        gSpaceList = c.spaceList ? &spaces : nullptr;
        Load(std::string("<object type=\"collection_item\" id=\"i\" iid=\"") + c.iid +
             "\" x=\"100\" y=\"40\" w=\"50\" h=\"30\" testalpha=\"0\" allowclickwithtool=\"1\"/>");
        Get("i")->mImageName = "pic";
        auto* item = Get<TCollectionItemObject>("i");
        EXPECT_EQ(item->mCursor, "active");
        SceneMouseEvent press = At(120, 50);
        TTool tool;
        if (c.tool) press.mTool = &tool;
        // The press counts as taken only when it collects the item, so the return value, the flag,
        // the points and the visibility all follow the same column.
        EXPECT_EQ(item->OnMouseDown(press), c.collected) << c.iid;
        EXPECT_EQ(registry.mCollections[0].mItems[1].mCollected, c.collected ? 1 : 0) << c.iid;
        EXPECT_EQ(GetProfile()->mPoints, c.collected ? 40 : 0) << c.iid;
        EXPECT_EQ(item->IsVisible(), !c.collected) << c.iid;
        // The effect starts at the middle of the object: 100 + 50 / 2 = 125 and 40 + 30 / 2 = 55.
        // The message name ends in the item id, which ties the arrival to this item.
        const std::vector<std::string> expected{"125,55 pic 0.500000 CollectionEffectDoneB 40 B"};
        EXPECT_EQ(effects.started, c.collected && c.spaceList ? expected : std::vector<std::string>{}) << c.iid;
        if (c.collected) {
            // Hidden, it takes no second click.
            EXPECT_FALSE(Click(120, 50));
            EXPECT_EQ(GetProfile()->mPoints, 40);
        }
        // The effect's arrival reaches the space, when there is one.
        GetMessageManager()->Post("CollectionEffectDone" + std::string(c.iid));
        // A message for another id must not be passed on, so the space hears of this item alone.
        GetMessageManager()->Post("CollectionEffectDoneX");
        GetMessageManager()->Dispatch();
        // The arrival depends on the space list alone, so it is also reported in the cases where
        // the click collected nothing.
        EXPECT_EQ(effects.done, c.spaceList ? std::vector<std::string>{c.iid} : std::vector<std::string>{}) << c.iid;
        // The scene goes first, while the space list it may use still exists, and the global is
        // cleared before effects and spaces end with this pass.
        space.reset();
        gSpaceList = nullptr;
    }
}

TEST_F(CollectionObjectsTest, NotesShowFullWhenCollectedFaintWhenNotAndNothingWhenUnknown) {
    const struct {
        const char* type;
        const char* id;
        float alpha;
        const char* image;
    } cases[] = {
        {"note_collection", "stones", 1.0f, "stones_pic"},
        {"note_collection", "shells", 0.3f, "shells_pic"},
        {"note_collection", "none", 0.0f, ""},
        {"note_collection_item", "C", 1.0f, "c_pic"},
        {"note_collection_item", "B", 0.3f, "b_pic"},
        {"note_collection_item", "none", 0.0f, ""},
    };
    for (const auto& c : cases) {
        // The object's own id names the collection or item to look up; there is no separate
        // attribute for it.
        Load(std::string("<object type=\"") + c.type + "\" id=\"" + c.id + "\" x=\"10\" y=\"10\" w=\"20\" h=\"20\"/>");
        TObject* note = Get(c.id);
        space->LoadTextures();
        EXPECT_FLOAT_EQ(note->mAlpha, c.alpha) << c.type << " " << c.id;
        if (*c.image) {
            EXPECT_EQ(note->mImageName, c.image) << c.type << " " << c.id;
        }
        // An alpha asked for is scaled by the note's factor.
        note->SetAlpha(0.5f);
        // The factor is applied to the alpha asked for, not to the current one: a faint note gives
        // 0.3 * 0.5 = 0.15, and an unknown one stays at 0.
        EXPECT_FLOAT_EQ(note->mAlpha, c.alpha * 0.5f) << c.type << " " << c.id;
    }
}

TEST_F(CollectionObjectsTest, AnItemNoteFadesItsPointsCaptionInOverACollectedItem) {
    const std::string room =
        "<object type=\"note_collection_item\" id=\"ID\" x=\"10\" y=\"10\" w=\"40\" h=\"40\" testalpha=\"0\" "
        "text_alpha_time=\"0.4\" tx=\"5\" ty=\"60\"/>";
    auto load = [&](const std::string& id) {
        std::string text = room;
        // The search is case-sensitive, so it finds the capital placeholder and not the id
        // attribute's name.
        text.replace(text.find("ID"), 2, id);
        Load(text);
        space->LoadTextures();
        return Get<TNoteCollectionItemObject>(id);
    };
    TNoteCollectionItemObject* note = load("C");
    // The number is the item's points from the registry, 5 for C.
    EXPECT_EQ(note->mCaption->mText, u"5 points");
    EXPECT_EQ(note->mCaption->GetX(), 5);
    EXPECT_EQ(note->mCaption->GetY(), 60);
    EXPECT_EQ(note->mCheckOnlyBounds, 1);
    space->OnMouseMove(At(20, 20));
    Step(0.1f);
    // The fade takes 0.4 seconds, so each step of 0.1 adds a quarter.
    EXPECT_NEAR(note->mCaption->mAlpha, 0.25f, 1e-4f);
    Step(0.1f);
    EXPECT_NEAR(note->mCaption->mAlpha, 0.5f, 1e-4f);
    // Leaving at half: out in half the fade time.
    space->OnMouseMove(At(300, 300));
    // The way out runs at the same rate of a quarter per step, so from 0.5 the caption is gone
    // after 0.2 seconds and not after the full 0.4.
    Step(0.1f);
    EXPECT_NEAR(note->mCaption->mAlpha, 0.25f, 1e-4f);
    Step(0.1f);
    EXPECT_NEAR(note->mCaption->mAlpha, 0.0f, 1e-4f);

    // Over an item not yet collected no caption comes.
    note = load("B");
    space->OnMouseMove(At(20, 20));
    // Five steps make 0.5 seconds, more than a whole fade, so a caption that was merely slow to
    // appear would be seen here.
    Step(0.1f, 5);
    EXPECT_FLOAT_EQ(note->mCaption->mAlpha, 0.0f);
    // Hovering does not lift the note itself from its faint state.
    EXPECT_NEAR(note->mAlpha, 0.3f, 1e-6f);
}

}  // namespace
