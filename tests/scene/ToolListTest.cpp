/*
 * Loads tool lists from small room descriptions and checks which tools are kept, which class they
 * get and when their pictures are in memory. Room tools go to the global gToolList with the name
 * of their owning room, and that name later selects whose pictures LoadImages and UnloadImages
 * touch. Tools loaded with roomTools false carry no owner. Since the global list outlives a test,
 * the fixture empties it after each one.
 */
#include <gtest/gtest.h>

#include <string>

#include "DrawingTest.h"
#include "XmlFixture.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"

namespace {

using testsupport::XmlElement;

class ToolListTest : public testsupport::DrawingTest {
protected:
    // Without this, ids from one test would still be in gToolList and would win over the same ids
    // in the next.
    void TearDown() override { DestroyToolLists(); }
    void LoadRoom(ToolList& list, const char* xml, bool roomTools, const std::string& owner) {
        XmlElement room(xml);
        LoadToolList(list, room.get(), roomTools, owner);
    }
    static bool Loaded(const StaticImage& image) { return image.GetTexture().IsValid(); }
};

}  // namespace

TEST_F(ToolListTest, TheFirstToolOfAnIdWinsAcrossRooms) {
    LoadRoom(gToolList,
             "<room><tools><tool id='key' maxclicks='2'/><tool id='lamp'/><tool id='key' maxclicks='9'/></tools>"
             "<tools><tool id='ignored'/></tools></room>",
             true, "hall");
    // The second lamp is dropped whole, so its folder and owner are not merged into the first.
    // Three tools remain: key, lamp and rope.
    LoadRoom(gToolList, "<room><tools><tool id='lamp' folder='x'/><tool id='rope'/></tools></room>", true, "cellar");
    ASSERT_EQ(gToolList.Size(), 3u);
    EXPECT_EQ(gToolList.FindById("key")->mMaxClicks, 2);
    EXPECT_EQ(gToolList.FindById("lamp")->mOwner, "hall");
    EXPECT_EQ(gToolList.FindById("rope")->mOwner, "cellar");
    EXPECT_EQ(gToolList.FindById("rope")->mRoomTool, 1);
    EXPECT_EQ(gToolList.FindById("ignored"), nullptr);  // only the first tools element counts
    EXPECT_EQ(gToolList.FindById("Rope"), nullptr);
    EXPECT_EQ(gToolList.FindById(""), nullptr);

    ToolList own;
    LoadRoom(own, "<globaltools><tools><tool id='coin'/></tools></globaltools>", false, "hall");
    ASSERT_EQ(own.Size(), 1u);
    EXPECT_EQ(own[0]->mRoomTool, 0);
    // The owner passed in is "hall", but it is stored only for room tools.
    EXPECT_EQ(own[0]->mOwner, "");
    LoadRoom(own, "<room/>", false, "hall");  // no tools element: nothing happens
    EXPECT_EQ(own.Size(), 1u);
}

TEST_F(ToolListTest, TheTypeChoosesTheClass) {
    // The type is compared with case: "GhostCatcher" gives a plain tool, just as an empty type
    // does.
    struct Case {
        const char* type;
        int kind;
    } cases[] = {{"ghostcatcher", TTool::kGhostCatcherTool}, {"", TTool::kPlainTool}, {"GhostCatcher", TTool::kPlainTool}};
    for (const Case& c : cases) {
        ToolList list;
        const std::string xml = std::string("<r><tools><tool id='t' parts='4' type='") + c.type + "'/></tools></r>";
        LoadRoom(list, xml.c_str(), false, "");
        ASSERT_EQ(list.Size(), 1u);
        EXPECT_EQ(list[0]->GetType(), c.kind) << c.type;
        EXPECT_EQ(list[0]->mPartsNeeded, 4);  // every kind reads the common keys
    }
}

TEST_F(ToolListTest, ImagesLoadAndUnloadWithTheOwningRoom) {
    // The lamp has no imginv, so its inventory picture comes from the folder's default name "inv".
    // Its fly picture is named by imgfly, whose leading slash also puts it in the folder.
    Solid("textures/tools/lamp/inv.png", 4, 4, testsupport::kRed);
    Solid("textures/tools/lamp/fly.png", 4, 4, testsupport::kGreen);
    Solid("textures/part.png", 4, 4, testsupport::kBlue);
    Solid("textures/key.png", 4, 4, testsupport::kBlue);
    LoadRoom(gToolList,
             "<room><tools><tool id='lamp' folder='lamp' imgfly='/fly'><tool id='p' img='part'/></tool></tools></room>",
             true, "hall");
    LoadRoom(gToolList, "<room><tools><tool id='key' imginv='textures/key'/></tools></room>", true, "cellar");
    LoadRoom(gToolList, "<room><tools><tool id='nameless' imginv='textures/key'/></tools></room>", true, "");
    TTool* lamp = gToolList.FindById("lamp");
    TTool* key = gToolList.FindById("key");
    TTool* nameless = gToolList.FindById("nameless");

    gToolList.LoadImages(true, "");  // no owner: nothing, not even the tools of no owner
    EXPECT_FALSE(Loaded(lamp->mInvImages[0]));
    EXPECT_FALSE(Loaded(nameless->mInvImages[0]));
    // Loaded directly, past the list's owner check, so that the unload with an empty owner has a
    // picture to release.
    nameless->LoadImages();
    gToolList.UnloadImages(true, "");  // unloading does not refuse the empty owner
    EXPECT_FALSE(Loaded(nameless->mInvImages[0]));
    gToolList.LoadImages(true, "hall");
    EXPECT_TRUE(Loaded(lamp->mInvImages[0]));
    EXPECT_TRUE(Loaded(lamp->mFlyImages[0]));
    EXPECT_TRUE(Loaded(lamp->mParts[0].mImage));
    EXPECT_EQ(lamp->mImagesLoaded, 1);
    EXPECT_FALSE(Loaded(key->mInvImages[0]));
    // With a fly picture named, the cursor gets that one and not the inventory picture.
    EXPECT_EQ(lamp->GetFlyImage(), &lamp->mFlyImages[0]);

    gToolList.UnloadImages(true, "cellar");
    EXPECT_TRUE(Loaded(lamp->mInvImages[0]));
    gToolList.UnloadImages(true, "hall");
    EXPECT_FALSE(Loaded(lamp->mInvImages[0]));
    EXPECT_FALSE(Loaded(lamp->mParts[0].mImage));
    EXPECT_EQ(lamp->mImagesLoaded, 0);

    // With false as the first argument the owner is not compared, so the empty name does not stop
    // the load as it did above.
    gToolList.LoadImages(false, "");  // every tool
    EXPECT_TRUE(Loaded(lamp->mFlyImages[0]));
    EXPECT_TRUE(Loaded(key->mInvImages[0]));

    lamp->LoadWindowImage();
    EXPECT_FALSE(Loaded(lamp->mWindowImage));  // textures/tools/lamp/wnd does not exist
    // The key has no folder to build a window name from, so the test points it at a picture that
    // exists.
    key->mWindowImageName = "textures/key";
    key->LoadWindowImage();
    EXPECT_TRUE(Loaded(key->mWindowImage));
    key->UnloadWindowImage();
    EXPECT_FALSE(Loaded(key->mWindowImage));
}
