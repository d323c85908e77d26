// The tileset catalogue: reading the list and the tileset files, selecting by index and
// by name, and what happens without any tileset.
#include <cstdio>

#include "DrawingTest.h"
#include "LayoutFixture.h"

using namespace testsupport;

namespace {

// Adds an empty tileset catalogue and a log of its own to the drawing fixture. The base SetUp runs
// first, and the game identity is set before the log is touched.
class TilesetTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        UseGameIdentity();
        DestroyLog();  // each test reads only its own lines
        gTilesetCatalog.Clear();
    }
    void TearDown() override { gTilesetCatalog.Clear(); }
    // Destroys the log and returns the whole file, so a test calls it after the steps whose lines
    // it looks for.
    std::string Log() {
        DestroyLog();
        return ReadFile(UserFolder() + "/log.txt");
    }
};

}  // namespace

// The list holds two tilesets named "a" and one whose file does not exist, to show that list order
// and positions survive both.
TEST_F(TilesetTest, ListAndEntriesAreReadInOrder) {
    dir.Write("assets/tilesets/a.xml", layouttest::TilesetXml());
    dir.Write("assets/tilesets/b.xml",
              "<t><tile sprite=\"b/1\" group=\"2\" type=\"5\" mast=\"3\"/><tile group=\"1\"/><tile sprite=\"b/3\"/></t>");
    dir.Write("assets/tilesets/tilesets.xml",
              "<tilesets><tileset name=\"a\" path=\"tilesets/a.xml\" preview=\"p/a\"/>"
              "<tileset name=\"b\" path=\"tilesets/b.xml\"/><tileset name=\"a\" path=\"tilesets/b.xml\"/>"
              "<tileset name=\"lost\" path=\"tilesets/none.xml\"/></tilesets>");
    Solid("p/a.png", 40, 30, Rgba{10, 20, 30, 255});
    LoadTilesets("tilesets/tilesets.xml");
    // The tileset with the missing file is counted too, with no entries, so an index stays the
    // position in the list.
    ASSERT_EQ(gTilesetCatalog.GetCount(), 4);
    Tileset* a = FindTileset("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, gTilesetCatalog.mTilesets[0].get());  // the first of two of that name
    EXPECT_EQ(a->GetEntryCount(), 59);
    // The preview is there although nothing has been selected yet.
    EXPECT_TRUE(a->mPreview.GetTexture().IsValid());
    Tileset* b = FindTileset("b");
    ASSERT_EQ(b->GetEntryCount(), 3);
    EXPECT_EQ(b->GetEntry(0)->mGroup, 2);
    EXPECT_EQ(b->GetEntry(0)->mType, 5);
    EXPECT_EQ(b->GetEntry(0)->mMast, 3);
    EXPECT_EQ(b->GetEntry(0)->mSprite, "b/1");
    EXPECT_EQ(b->GetEntry(1)->mSprite, "");  // keeps its place without a picture
    EXPECT_EQ(b->GetEntry(2)->mSprite, "b/3");
    EXPECT_EQ(b->GetEntry(3), nullptr);
    EXPECT_EQ(FindTileset("lost")->GetEntryCount(), 0);
    EXPECT_EQ(FindTileset("A"), nullptr);

    // Starts from 3 so that a name that is not found, which must change nothing, can be told from
    // a fall back to the first tileset.
    gTilesetCatalog.Select(3);
    SelectTilesetByName("B");  // letter case counts: nothing changes
    EXPECT_EQ(gTilesetCatalog.mCurrent, 3);
    SelectTilesetByName("a");
    EXPECT_EQ(gTilesetCatalog.mCurrent, 0);
    EXPECT_NE(Log().find("File not found tilesets/none.xml"), std::string::npos);
}

// Entries 0, 1 and 2 of "c" have a picture, no sprite name, and a name whose file is absent; only
// the first may end with a texture, and the other two do not keep the set from counting as loaded.
TEST_F(TilesetTest, PicturesLoadOnTheFirstSelectionOnly) {
    dir.Write("assets/tilesets/a.xml", "<t><tile sprite=\"a/1\"/></t>");
    dir.Write("assets/tilesets/c.xml", "<t><tile sprite=\"c/1\"/><tile/><tile sprite=\"c/missing\"/></t>");
    dir.Write("assets/tilesets/tilesets.xml",
              "<x><tileset name=\"a\" path=\"tilesets/a.xml\"/><tileset name=\"b\" path=\"tilesets/a.xml\"/>"
              "<tileset name=\"c\" path=\"tilesets/c.xml\"/></x>");
    Solid("a/1.png", 8, 8, Rgba{255, 0, 0, 255});
    Solid("c/1.png", 8, 8, Rgba{0, 255, 0, 255});
    LoadTilesets("tilesets/tilesets.xml");
    SelectTileset(2);
    Tileset* c = GetCurrentTileset();
    ASSERT_EQ(c, FindTileset("c"));
    EXPECT_TRUE(c->mLoaded);
    // Holding a reference keeps this texture alive, so the pointer comparison at the end cannot be
    // met by a new texture placed at the same address.
    RefPtr<TTexture> first = c->GetEntry(0)->mImage.GetTexture();
    ASSERT_TRUE(first.IsValid());
    EXPECT_FALSE(c->GetEntry(1)->mImage.GetTexture().IsValid());
    EXPECT_FALSE(c->GetEntry(2)->mImage.GetTexture().IsValid());
    // Once loaded, the pictures stay: a second selection reads no file.
    std::remove(Asset("c/1.png").c_str());
    // Another tileset is selected in between so that the return to "c" is a real change. With its
    // file gone, a reload could not give the same texture.
    SelectTileset(0);
    SelectTileset(2);
    EXPECT_EQ(c->GetEntry(0)->mImage.GetTexture().Get(), first.Get());
}

// Covers both ways to have no tileset: on the first pass the list file does not exist, on the
// second it exists and is empty.
TEST_F(TilesetTest, WithoutTilesetsNothingIsSelectedAndALevelHasNone) {
    for (const char* list : {"", "<tilesets/>"}) {
        gTilesetCatalog.Clear();
        if (*list) dir.Write("assets/tilesets/tilesets.xml", list);
        LoadTilesets("tilesets/tilesets.xml");
        SelectTileset(0);
        EXPECT_EQ(GetCurrentTileset(), nullptr);
        // A layout without a tileset neither crashes nor finds faces.
        Layout_t layout;
        dir.Write("assets/l.xml", layouttest::LayoutXml({{0, 0, 0, 0}, {0, 0, 4, kTileSwap}}, 1));
        ASSERT_TRUE(layout.LoadXml("l.xml"));
        layout.Deal(true);
        EXPECT_FALSE(layout.FacesMatch(1, 28, true));
        EXPECT_EQ(layout.First(0).mTileInfo, nullptr);
    }
    // Read once after both passes. The "File not found" line can only come from the first, as the
    // second has written the list.
    const std::string log = Log();
    EXPECT_NE(log.find("File not found tilesets/tilesets.xml"), std::string::npos);
    EXPECT_NE(log.find("no tileset 0 to select: the catalogue holds 0"), std::string::npos);
    EXPECT_NE(log.find("is not in the tileset (0 entries)"), std::string::npos);
}

// Faces count from 1, so in a tileset of two entries face 2 is the last one and face 40 lies
// outside.
TEST_F(TilesetTest, AFaceBeyondTheTilesetHasNoPictureAndNoGroup) {
    dir.Write("assets/tilesets/s.xml", "<t><tile sprite=\"s/1\" group=\"1\"/><tile sprite=\"s/1\" group=\"1\"/></t>");
    dir.Write("assets/tilesets/tilesets.xml", "<x><tileset name=\"s\" path=\"tilesets/s.xml\"/></x>");
    Solid("s/1.png", 8, 8, Rgba{255, 0, 0, 255});
    LoadTilesets("tilesets/tilesets.xml");
    SelectTileset(0);
    dir.Write("assets/l.xml", layouttest::LayoutXml({{0, 0, 0, 0}, {0, 0, 4, 0}, {0, 0, 8, 0}}, 1));
    Layout_t layout;
    ASSERT_TRUE(layout.LoadXml("l.xml"));
    layout.Deal(true);  // the pool's faces go up to 42: far beyond two entries
    // Faces are set by hand after the deal, so the checks do not depend on what it gave out.
    layout.SetTileFace(0, 1);
    layout.SetTileFace(1, 2);
    layout.SetTileFace(2, 40);
    EXPECT_TRUE(layout.First(0).mTileImage->GetTexture().IsValid());
    // The image object is there even for the face outside the tileset and only its texture is not
    // valid, whereas the tile info is null and must be checked before use.
    EXPECT_FALSE(layout.First(2).mTileImage->GetTexture().IsValid());
    EXPECT_EQ(layout.First(2).mTileInfo, nullptr);
    // The tile keeps its face number though nothing can be drawn for it.
    EXPECT_EQ(layout.First(2).mFace, 40);
    EXPECT_TRUE(layout.FacesMatch(0, 1, false));   // both of group 1
    EXPECT_FALSE(layout.FacesMatch(0, 2, false));  // beyond the list: group 0
    EXPECT_NE(Log().find("tile 2: face 40 is not in the tileset (2 entries)"), std::string::npos);
}
