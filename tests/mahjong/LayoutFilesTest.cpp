// The layout file readers (INI and XML), their refusals of damaged files, and the saved
// state of a layout.
#include "LayoutFixture.h"
#include <cstring>

#include "core/BufferBin.h"

using namespace layouttest;

namespace {

// Builds the text of an INI layout: a header, then one numbered line per entry, counted from 0, as
// "layer;row;column;kind;section". The header's item count is taken from the argument, not from
// the list, so a test can make the two disagree: 600 items with one entry gives a file that
// promises far more than it holds.
std::string IniLayout(int items, int layers, const std::vector<std::string>& entries) {
    std::string ini = "[info]\r\nLAYOUTNAME=ini test\r\nITEMSCOUNT=" + std::to_string(items) +
                      "\r\nLAYERCOUNT=" + std::to_string(layers) + "\r\nROWCOUNT=24\r\nCOLCOUNT=40\r\n";
    for (size_t i = 0; i < entries.size(); ++i) ini += std::to_string(i) + "=" + entries[i] + "\r\n";
    return ini;
}

}  // namespace

TEST_F(LayoutTest, IniEntryPlacesATileOnItsCells) {
    // The first entry is an ordinary tile (kind 1) on layer 2, row 4, column 6; the second has
    // kind 5, which must be read as a remover, and section 3.
    work.Write("assets/layouts/a.ini", IniLayout(2, 3, {"2;4;6;1;0", "0;0;0;5;3"}));
    Layout_t layout;
    ASSERT_TRUE(layout.LoadIni("layouts/a.ini"));
    EXPECT_EQ(layout.mLayoutName, "ini test");
    EXPECT_EQ(layout.mTileCount, 2);
    EXPECT_EQ(layout.mLayerCount, 3);
    const LayoutTile& tile = layout.mTileSlots[0];
    // A tile covers two rows and two columns from its entry's cell. Its quarters run left to
    // right, upper row first, so an entry at 4;6 ends with quarter 3 at row 5, column 7.
    const int cells[4][2] = {{4, 6}, {4, 7}, {5, 6}, {5, 7}};
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(tile.q[q].mLayer, 2);
        EXPECT_EQ(tile.q[q].mRow, cells[q][0]);
        EXPECT_EQ(tile.q[q].mCol, cells[q][1]);
        EXPECT_EQ(tile.q[q].mTileKind, kTileOrdinary);
        EXPECT_TRUE(layout.IsCellCovered(2, cells[q][0], cells[q][1]));
    }
    // Any covered cell leads back to the tile, here its last quarter; column 8 is the first one
    // past its right edge.
    EXPECT_EQ(layout.FindTileAt(2, 5, 7), 0);
    EXPECT_EQ(layout.FindTileAt(2, 5, 8), -1);
    // The remover entry takes the face of its tileset entry; the section is kept.
    EXPECT_EQ(layout.First(1).mTileKind, kTileRemover);
    EXPECT_EQ(layout.First(1).mFace, SpecialFace(kTileRemover));
    // Looks at the last quarter, as the section has to reach all four and not just the one First
    // gives.
    EXPECT_EQ(layout.mTileSlots[1].q[3].mSection, 3);
    EXPECT_EQ(layout.mRemainingTiles, 2);
    // The remover counts as a tile on the board but not as a playable one, hence 2 against 1.
    EXPECT_EQ(layout.mRemainingPlayable, 1);
}

// The file holds five tiles but its header says three. All five get a slot and stand on the board,
// while the tile count and the remaining count stop at three, so tile 4 is present without being
// needed to clear the level.
TEST_F(LayoutTest, XmlItemsCountDecidesWhatIsPlayed) {
    std::vector<Entry> five;
    for (int i = 0; i < 5; ++i) five.push_back({0, 0, i * 4, 0});
    work.Write("assets/layouts/x.xml", LayoutXml(five, 1, 24, 40, 3));
    Layout_t layout;
    ASSERT_TRUE(layout.LoadXml("layouts/x.xml"));
    EXPECT_EQ(layout.mTileCount, 3);
    EXPECT_EQ(layout.GetUsedSlots(), 5);
    EXPECT_TRUE(layout.IsOnBoard(4));
    EXPECT_EQ(layout.mRemainingTiles, 3);
}

// Damaged files are read as far as they are sound, never past the grid or the slots.
TEST_F(LayoutTest, DamagedLayoutFilesAreBoundedAndLogged) {
    std::vector<Entry> many;
    // Spreads 520 tiles over ten layers, twelve rows and as many columns as needed, no two on the
    // same cells. Tile 519, for example, lands on layer 9, row 6, column 8. The 500 expected on
    // the board are thus lost to the slot limit alone, not to overlaps.
    for (int i = 0; i < 520; ++i) many.push_back({i % 10, (i / 10) % 12 * 2, (i / 120) * 2, 0});
    // Every count in this header is out of range. The row count falls to 0, yet the three tiles at
    // rows 0, 2 and 4 must still be placed: entries are held to the grid's size, not to the
    // header's.
    std::string huge = "<layout><info items=\"70000\" layers=\"99\" rows=\"-4\" cols=\"400\"/>";
    for (int i = 0; i < 3; ++i) huge += "<coll i=\"0;" + std::to_string(i * 2) + ";0;1;0\"/>";
    huge += "</layout>";
    // A tile also needs the row and column after its own, so with 24 rows and 40 columns an entry
    // at row 23 or column 39 is already outside. The same sum on row 2147483647 would overflow an
    // int, which the case with the extreme numbers covers. The log texts are matched as parts of
    // lines.
    struct Case {
        const char* what;
        std::string file;
        std::string content;
        bool ok;
        int tiles;  // tiles on the board afterwards
        std::vector<std::string> logs;
    } cases[] = {
        {"entries outside the grid", "layouts/out.xml",
         LayoutXml({{0, 0, 0, 0}, {10, 0, 0, 0}, {0, 23, 0, 0}, {0, 0, 39, 0}, {-1, 0, 0, 0}, {0, 2, 0, 0}}, 1),
         true, 2,
         {"layout layouts/out.xml: tile 1 at layer 10 row 0 column 0 lies outside the grid",
          "tile 2 at layer 0 row 23", "tile 3 at layer 0 row 0 column 39", "tile 4 at layer -1"}},
        {"more than 500 entries", "layouts/many.xml", LayoutXml(many, 10, 24, 40, 500), true, 500,
         {"layout layouts/many.xml: more than 500 tiles, the rest is ignored"}},
        {"header counts out of range", "layouts/huge.xml", huge, true, 3,
         {"tile count 70000 is out of range, 500 used", "layer count 99 is out of range, 10 used",
          "row count -4 is out of range, 0 used", "column count 400 is out of range, 40 used"}},
        {"INI entries outside the grid", "layouts/out.ini",
         IniLayout(3, 1, {"0;0;0;1;0", "0;0;39;1;0", "0;99999;0;1;0"}), true, 1,
         {"tile 1 at layer 0 row 0 column 39 lies outside", "tile 2 at layer 0 row 99999"}},
        {"INI with more than 500 entries", "layouts/many.ini", IniLayout(600, 1, {"0;0;0;1;0"}), true, 1,
         {"layout layouts/many.ini: more than 500 tiles", "tile count 600 is out of range, 500 used",
          "layout layouts/many.ini: 499 tile entries are missing"}},
        {"numbers at the ends of the integer range", "layouts/ends.ini",
         IniLayout(3, 1, {"0;0;0;1;0", "0;2147483647;0;1;0", "0;4;2147483646;-2147483648;0"}), true, 1,
         {"tile 1 at layer 0 row 2147483647 column 0 lies outside", "tile 2 at layer 0 row 4 column 2147483646"}},
        {"a missing XML file", "layouts/none.xml", "", false, 0,
         {"File not found layouts/none.xml", "layout layouts/none.xml could not be read"}},
        {"a missing INI file", "layouts/none.ini", "", false, 0, {"layout layouts/none.ini could not be read"}},
        {"an XML layout without tiles", "layouts/empty.xml", "<layout><info items=\"0\"/></layout>", false, 0,
         {"layout layouts/empty.xml holds no tile"}},
        {"not XML at all", "layouts/junk.xml", "\x01\x02<<<", false, 0, {"File not found layouts/junk.xml"}},
    };
    for (const Case& c : cases) {
        // Cases without content write no file, so the reader meets a path that really is missing.
        if (!c.content.empty()) work.Write("assets/" + c.file, c.content);
        Layout_t layout;
        const bool ini = c.file.find(".ini") != std::string::npos;
        EXPECT_EQ(ini ? layout.LoadIni(c.file) : layout.LoadXml(c.file), c.ok) << c.what;
        EXPECT_EQ(layout.mRemainingTiles, c.tiles) << c.what;
        EXPECT_LE(layout.mTileCount, kLayoutSlots);
        // A missing level is not a cleared level: the board refuses it on the false.
        if (!c.ok) {
            EXPECT_EQ(layout.mRemainingTiles, 0);
        }
        // These calls walk the slots and the grid after each load, the refused ones included.
        // Nothing is expected of their results; they have to get through whatever the reader left
        // behind.
        layout.Deal(true);
        layout.UpdateVisibility();
        layout.BuildCollapseOrder();
        layout.TileAt(500, 300);
        const std::string log = Log();
        for (const std::string& line : c.logs) EXPECT_NE(log.find(line), std::string::npos) << c.what << ": " << line;
    }
}

TEST_F(LayoutTest, SavedStateRoundTripWithUndoHistoryOnAFullLayout) {
    // 500 slots: three layers of a 12 x 20 block of tiles (the last one partly filled).
    std::vector<Entry> tiles;
    // Slot 300 falls on layer 1, row 6, column 0; slots 480 to 499 are the single row on layer 2.
    for (int i = 0; i < kLayoutSlots; ++i) tiles.push_back({i / 240, (i % 240) / 20 * 2, (i % 20) * 2, 0});
    tiles[7].kind = kTileSwap;
    Layout_t layout;
    Load(layout, tiles, 3);
    layout.Deal(true);
    // Take a few pairs, including tiles whose index is beyond one byte.
    int taken = 0;
    for (size_t m = 0; m < layout.mMoves.size() && taken < 6; ++m) {
        // The move is copied, so it stays valid whatever the removal does to mMoves. Offered moves
        // can share a tile, so one whose tile has already gone is skipped.
        const LayoutMove move = layout.mMoves[m];
        if (!layout.IsOnBoard(move[0]) || !layout.IsOnBoard(move[1])) continue;
        layout.mSelected = move[0];
        layout.mHovered = move[1];
        layout.RemoveSelectedPair();
        ++taken;
    }
    layout.SetTileFace(499, 300);  // a face number beyond one byte (and beyond the tileset)
    // Builds the last undo step by hand. The current step is emptied first so that it holds just
    // these two removals, each with a different action and a tile index above 255, and it is then
    // pushed as one step.
    layout.mCurrentStep.clear();
    layout.RemoveTile(480, kUndoFace, true, true);
    layout.RemoveTile(300, kUndoKindChain, true, true);
    layout.mUndoSteps.push_back(layout.mCurrentStep);

    TBufferBin buffer;
    layout.SaveLayoutState(buffer);

    Layout_t restored;
    Load(restored, tiles, 3);
    // Gives the second layout a deal of its own, so that faces the state failed to bring back
    // would most likely differ from the saved ones.
    restored.Deal(true);
    restored.LoadLayoutState(buffer);
    // The reader must use up exactly the bytes the writer put. A field read with another width
    // would leave some over or run short.
    EXPECT_TRUE(buffer.AtEnd());
    EXPECT_FALSE(buffer.ReadFailed());
    for (int i = 0; i < kLayoutSlots; ++i) {
        EXPECT_EQ(restored.IsOnBoard(i), layout.IsOnBoard(i)) << i;
        EXPECT_EQ(restored.First(i).mFace, layout.First(i).mFace) << i;
        EXPECT_EQ(restored.KindOf(i), layout.KindOf(i)) << i;
    }
    // The sizes are asserted rather than expected because the loops below index both histories
    // with the same numbers.
    ASSERT_EQ(restored.mUndoSteps.size(), layout.mUndoSteps.size());
    for (size_t s = 0; s < layout.mUndoSteps.size(); ++s) {
        ASSERT_EQ(restored.mUndoSteps[s].size(), layout.mUndoSteps[s].size());
        for (size_t r = 0; r < layout.mUndoSteps[s].size(); ++r) {
            EXPECT_EQ(restored.mUndoSteps[s][r].mTile, layout.mUndoSteps[s][r].mTile);
            EXPECT_EQ(restored.mUndoSteps[s][r].mFace, layout.mUndoSteps[s][r].mFace);
            EXPECT_EQ(restored.mUndoSteps[s][r].mAction, layout.mUndoSteps[s][r].mAction);
        }
    }
    EXPECT_EQ(0, std::memcmp(restored.mGrid, layout.mGrid, sizeof(layout.mGrid)));
    EXPECT_EQ(restored.mRemainingTiles, layout.mRemainingTiles);
    // One Undo has to bring back both tiles of the step built by hand, which shows that the
    // restored history can be played and not merely compared.
    restored.Undo();
    EXPECT_TRUE(restored.IsOnBoard(480));
    EXPECT_TRUE(restored.IsOnBoard(300));

    // A cut or damaged state neither crashes nor restores records it cannot hold.
    for (size_t cut : {size_t(0), size_t(5), buffer.Size() - 3}) {
        TBufferBin part;
        // Copies the first bytes of the good state: none at all, a few from its start, or all but
        // the last three.
        for (size_t i = 0; i < cut; ++i) part.PutByte(buffer.Bytes()[i]);
        Layout_t damaged;
        Load(damaged, tiles, 3);
        damaged.LoadLayoutState(part);
        for (const UndoStep& step : damaged.mUndoSteps)
            for (const UndoRecord& r : step) EXPECT_TRUE(r.mTile >= 0 && r.mTile < kLayoutSlots);
        // Undo works from whatever history survived the cut, which may be empty, and has to cope
        // with it.
        damaged.Undo();
    }
}

// Layouts that can never be cleared (a tile left over, two tiles on one cell) still load,
// and the log names what is wrong with them.
TEST_F(LayoutTest, LayoutsThatCanNeverBeClearedAreNamedInTheLog) {
    // Special tiles are left out of the odd count: "oddwithswap" has four tiles but three ordinary
    // ones, so it is still named. In "overlap" the tiles at columns 0 and 1 both cover column 1,
    // while "stacked" puts two tiles at the same place on different layers, which is allowed.
    const struct {
        const char* name;
        std::vector<Entry> entries;
        const char* logged;  // null: nothing to say
    } cases[] = {
        {"odd", {{0, 0, 0, 0}, {0, 0, 4, 0}, {0, 0, 8, 0}},
         "layout layouts/odd.xml: 3 ordinary tiles to take in pairs, an odd number: one can never be taken"},
        {"oddwithswap", {{0, 0, 0, 0}, {0, 0, 4, 0}, {0, 0, 8, 0}, {0, 4, 0, kTileSwap}},
         "layout layouts/oddwithswap.xml: 3 ordinary tiles"},
        {"evenwithswap", {{0, 0, 0, 0}, {0, 0, 4, 0}, {0, 4, 0, kTileSwap}}, nullptr},
        {"overlap", {{0, 0, 0, 0}, {0, 0, 1, 0}, {0, 4, 0, 0}, {0, 4, 4, 0}},
         "layout layouts/overlap.xml: tile 1 at layer 0 row 0 column 1 lies on a cell another tile holds"},
        {"stacked", {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 4, 0, 0}, {0, 4, 4, 0}}, nullptr},
    };
    for (const auto& c : cases) {
        const std::string file = std::string("layouts/") + c.name + ".xml";
        work.Write("assets/" + file, LayoutXml(c.entries, 2));
        Layout_t layout;
        EXPECT_TRUE(layout.LoadXml(file)) << c.name;
        const std::string log = Log();
        if (c.logged) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << "\n" << log;
        } else {
            // No complaint may begin with this file's name. Each case has a file name of its own,
            // so lines logged for other cases cannot be mistaken for it.
            EXPECT_EQ(log.find("layout " + file), std::string::npos) << c.name << "\n" << log;
        }
    }
}
