// The rules of the usual game: the grid tables, free tiles, matching faces, moves, the
// deal and the shuffle (every board they leave can be cleared whenever any could, decided
// by an exact search, for the usual rule and for rules told to the deal through its
// hooks), kind chains and the cleared test.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "ExactSolver.h"
#include "GameTypesFixture.h"
#include "core/Random.h"
#include "mahjong/LayoutRainbow.h"
#include "mahjong/LayoutRivers.h"

using namespace layouttest;

TEST(LayoutTables, CellPositionsAndFacePool) {
    LayoutsInit();
    const int32_t* cell = gCellPositions[2][3][5];
    EXPECT_EQ(cell[0], 344);
    EXPECT_EQ(cell[1], 168);
    EXPECT_EQ(cell[2], 51);
    EXPECT_EQ(cell[3], 64);
    EXPECT_EQ(gCellPositions[0][24][0][2], 0);  // the extra row and column stay empty
    EXPECT_EQ(gCellPositions[0][0][40][3], 0);

    std::map<int, int> copies;
    for (int face : gFacePool) ++copies[face];
    ASSERT_EQ(copies.size(), 42u);
    for (const auto& [face, n] : copies) {
        const bool single = (face >= 28 && face <= 31) || (face >= 36 && face <= 39);
        EXPECT_EQ(n, single ? 1 : 4) << "face " << face;
    }
    EXPECT_EQ(gFacePool[0], 1);
    EXPECT_EQ(gFacePool[108], 28);
    EXPECT_EQ(gFacePool[143], 42);
}

TEST_F(LayoutTest, TilePictureIsCentredOnItsFirstCellAndSpecialFacesComeFromTheTileset) {
    Layout_t layout;
    Load(layout, {{2, 3, 5, kTileOrdinary}, {0, 0, 0, kTileRemover}, {0, 10, 0, kTilePlain + 100}}, 3);
    EXPECT_EQ(layout.First(0).mImageX, 373.0f);
    EXPECT_EQ(layout.First(0).mImageY, 202.0f);
    EXPECT_EQ(layout.First(1).mFace, SpecialFace(kTileRemover));
    // A type no entry has gives entry 0, so such a tile shows face 1.
    EXPECT_EQ(layout.First(2).mFace, 1);
    EXPECT_EQ(layout.GetType(), 3);

    // Where a tileset gives a type to several entries, the last of them is the face.
    work.Write("assets/tilesets/test.xml",
               "<tileset><tile sprite=\"a\" type=\"4\"/><tile sprite=\"b\"/><tile sprite=\"c\" type=\"4\"/>"
               "<tile sprite=\"d\" type=\"5\"/><tile sprite=\"e\"/></tileset>");
    gTilesetCatalog.Clear();
    LoadTilesets("tilesets/tilesets.xml");
    ASSERT_TRUE(gTilesetCatalog.Select(0));
    const struct {
        int type, entry;
    } cases[] = {{4, 2}, {5, 3}, {0, 4}, {7, 0}};
    for (const auto& c : cases) EXPECT_EQ(layout.FindFaceByType(c.type), c.entry) << c.type;
}

TEST_F(LayoutTest, FreeTileRule) {
    struct Case {
        const char* what;
        std::vector<Entry> tiles;
        int layers;
        int tile;
        bool free;
    } cases[] = {
        {"alone", {{0, 4, 4, 0}}, 1, 0, true},
        {"between two neighbours", {{0, 4, 2, 0}, {0, 4, 4, 0}, {0, 4, 6, 0}}, 1, 1, false},
        {"left end of a row", {{0, 4, 2, 0}, {0, 4, 4, 0}, {0, 4, 6, 0}}, 1, 0, true},
        {"right end of a row", {{0, 4, 2, 0}, {0, 4, 4, 0}, {0, 4, 6, 0}}, 1, 2, true},
        {"half a row lower still blocks", {{0, 5, 2, 0}, {0, 4, 4, 0}, {0, 3, 6, 0}}, 1, 1, false},
        // A neighbour half a row up or down touches one of the two cells beside the tile:
        // each of the four cells alone must count, with the other side taken in full.
        {"left neighbour half a row up", {{0, 3, 2, 0}, {0, 4, 4, 0}, {0, 4, 6, 0}}, 1, 1, false},
        {"left neighbour half a row down", {{0, 5, 2, 0}, {0, 4, 4, 0}, {0, 4, 6, 0}}, 1, 1, false},
        {"right neighbour half a row up", {{0, 4, 2, 0}, {0, 4, 4, 0}, {0, 3, 6, 0}}, 1, 1, false},
        {"right neighbour half a row down", {{0, 4, 2, 0}, {0, 4, 4, 0}, {0, 5, 6, 0}}, 1, 1, false},
        {"half a row off on one side only", {{0, 4, 4, 0}, {0, 5, 6, 0}}, 1, 0, true},
        {"half a row off on the left only", {{0, 3, 2, 0}, {0, 4, 4, 0}}, 1, 1, true},
        {"a whole row lower touches no side cell", {{0, 4, 2, 0}, {0, 4, 4, 0}, {0, 6, 6, 0}}, 1, 1, true},
        {"a whole row higher touches no side cell", {{0, 2, 2, 0}, {0, 4, 4, 0}, {0, 4, 6, 0}}, 1, 1, true},
        // A neighbour half a tile across leaves the column next to the tile empty: that side
        // is open, whatever lies on the other side (the great wall's layouts have such tiles).
        {"right neighbour half a tile across", {{0, 4, 2, 0}, {0, 4, 4, 0}, {0, 4, 7, 0}}, 1, 1, true},
        {"right neighbour half a tile across, half a row up", {{0, 4, 2, 0}, {0, 4, 4, 0}, {0, 3, 7, 0}}, 1, 1,
         true},
        {"right neighbour half a tile across, half a row down", {{0, 4, 2, 0}, {0, 4, 4, 0}, {0, 5, 7, 0}}, 1, 1,
         true},
        {"left neighbour half a tile across", {{0, 4, 1, 0}, {0, 4, 4, 0}, {0, 4, 6, 0}}, 1, 1, true},
        {"left neighbour half a tile across, half a row up", {{0, 3, 1, 0}, {0, 4, 4, 0}, {0, 4, 6, 0}}, 1, 1, true},
        {"left neighbour half a tile across, half a row down", {{0, 5, 1, 0}, {0, 4, 4, 0}, {0, 4, 6, 0}}, 1, 1,
         true},
        {"neighbours half a tile across on both sides", {{0, 4, 1, 0}, {0, 4, 4, 0}, {0, 4, 7, 0}}, 1, 1, true},
        {"covered by a tile above", {{0, 4, 4, 0}, {1, 4, 4, 0}}, 2, 0, false},
        {"a quarter covered above", {{0, 4, 4, 0}, {1, 5, 5, 0}}, 2, 0, false},
        {"the tile on top", {{0, 4, 4, 0}, {1, 4, 4, 0}}, 2, 1, true},
        {"on the top layer whatever lies above", {{0, 4, 4, 0}, {1, 4, 4, 0}}, 1, 0, true},
        {"column 0 with the right covered", {{0, 4, 0, 0}, {0, 4, 2, 0}}, 1, 0, true},
        {"right cells beyond the grid", {{0, 4, 36, 0}, {0, 4, 38, 0}}, 1, 1, true},
        {"special kinds follow the same rule", {{0, 4, 2, 0}, {0, 4, 4, kTileGoal}, {0, 4, 6, 0}}, 1, 1, false},
        {"under a tile two layers up, the layer between empty", {{0, 4, 4, 0}, {2, 4, 4, 0}}, 3, 0, false},
        {"under a quarter of a tile three layers up", {{0, 4, 4, 0}, {3, 5, 5, 0}}, 4, 0, false},
        {"a tile two layers up beside it", {{0, 4, 4, 0}, {2, 4, 6, 0}}, 3, 0, true},
    };
    for (const Case& c : cases) {
        Layout_t layout;
        Load(layout, c.tiles, c.layers);
        EXPECT_EQ(layout.IsTileFree(c.tile), c.free) << c.what;
        // Grey shade: blocked tiles, never goal tiles.
        const bool goal = layout.KindOf(c.tile) == kTileGoal;
        EXPECT_EQ(layout.IsTileShaded(layout.First(c.tile), c.tile), !c.free && !goal) << c.what;
    }
}

// Only the layout's own tiles are tested against the grid: the slot just past the last tile
// is no tile, whatever it still holds, and counts as uncovered like every index past it.
TEST_F(LayoutTest, TheSlotPastTheLastTileIsNoTileOfTheCoverTest) {
    Layout_t layout;
    Load(layout, {{0, 4, 4, 0}, {1, 4, 4, 0}}, 2);
    ASSERT_EQ(layout.mTileCount, 2);
    ASSERT_FALSE(layout.IsTileUncovered(0));
    // The slot past the last tile keeps a place under the top tile (as one left from a
    // larger layout read before would).
    TileQuarter& stale = layout.mTileSlots[2].q[0];
    stale.mLayer = 0;
    stale.mRow = 4;
    stale.mCol = 4;
    EXPECT_TRUE(layout.IsTileUncovered(2));
    EXPECT_TRUE(layout.IsTileUncovered(3));
}

TEST_F(LayoutTest, FaceMatching) {
    Layout_t layout;
    const struct {
        int a, b;
        bool match;
    } cases[] = {
        {1, 1, true},   {1, 2, false},  {28, 31, true},  // flowers (group 1) match each other
        {36, 39, true}, {28, 36, false},                  // seasons (group 2) do not match flowers
        {27, 28, false}, {45, 45, true}, {45, 46, false},
        {45, 28, false},  // entry 44 claims group 1, but special entries match only themselves
        {28, 45, false}, {200, 200, true}, {200, 28, false},  // beyond the tileset: group 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layout.FacesMatch(c.a, c.b, true), c.match) << c.a << " vs " << c.b;
        EXPECT_EQ(layout.FacesMatch(c.b, c.a, true), c.match) << c.b << " vs " << c.a;
    }
}

TEST_F(LayoutTest, MovesListOnlyFreePairsOfOrdinaryOrOfGoalTiles) {
    Layout_t layout;
    // A row of four on its own, plus a goal and an ordinary tile far apart with one face.
    Load(layout,
         {{0, 0, 0, 0}, {0, 0, 2, 0}, {0, 0, 4, 0}, {0, 0, 6, 0}, {0, 6, 0, kTileGoal}, {0, 12, 0, 0},
          {0, 18, 0, kTileGoal}},
         1);
    Faces(layout, {1, 1, 2, 1, 5, 5, 5});
    std::vector<std::vector<int32_t>> moves = layout.mMoves;
    for (auto& m : moves) std::sort(m.begin(), m.end());
    std::sort(moves.begin(), moves.end());
    // 0 and 3 are free and alike; 1 is blocked; the goal pairs with the goal only.
    EXPECT_EQ(moves, (std::vector<std::vector<int32_t>>{{0, 3}, {4, 6}}));
    // The player may still take the goal with the ordinary tile of its face.
    EXPECT_TRUE(layout.CanPair(4, 5));
    EXPECT_FALSE(layout.CanPair(0, 1));
    EXPECT_EQ(layout.mHintCursor, -1);
    EXPECT_TRUE(layout.NextHint());
    EXPECT_EQ(layout.mHintCursor, 0);
    EXPECT_EQ(layout.GetHintMove(), layout.mMoves[0]);
}

namespace {

// Two rules that free tiles their own way, each by overriding IsTileFree alone, as the
// recipe for a game type says: one asks both sides open, one only that nothing lies on top.
class FreeWithBothSidesOpen : public Layout_t {
public:
    bool IsTileFree(int32_t tile) const override {
        if (!IsTileUncovered(tile) || tile < 0 || tile >= kLayoutSlots) return false;
        const TileQuarter& q = First(tile);
        return !IsCellCovered(q.mLayer, q.mRow, q.mCol - 1) && !IsCellCovered(q.mLayer, q.mRow + 1, q.mCol - 1) &&
               !IsCellCovered(q.mLayer, q.mRow, q.mCol + 2) && !IsCellCovered(q.mLayer, q.mRow + 1, q.mCol + 2);
    }
};
class FreeWhenUncovered : public Layout_t {
public:
    bool IsTileFree(int32_t tile) const override { return IsTileUncovered(tile); }
};

std::vector<std::vector<int32_t>> SortedMoves(const Layout_t& layout) {
    std::vector<std::vector<int32_t>> moves = layout.mMoves;
    for (auto& m : moves) std::sort(m.begin(), m.end());
    std::sort(moves.begin(), moves.end());
    return moves;
}

}  // namespace

// What is free is one question: the click, the moves, the hint, the hover and the shade
// all ask the rule's IsTileFree. A row of three (0, 1, 2) whose ends pair, its middle
// pairing with a lone tile (3), and two lone tiles (4, 5) that pair.
TEST_F(LayoutTest, ARuleThatFreesTilesItsOwnWayIsAskedByTheClickTheMovesTheHintAndTheHover) {
    const std::vector<Entry> tiles = {{0, 0, 4, 0}, {0, 0, 6, 0}, {0, 0, 8, 0}, {0, 6, 4, 0}, {0, 6, 12, 0}, {0, 12, 4, 0}};
    const std::vector<int> faces = {1, 2, 1, 2, 3, 3};
    const struct {
        const char* what;
        std::function<std::unique_ptr<Layout_t>()> make;
        std::vector<bool> free;
        std::vector<std::vector<int32_t>> moves;
    } cases[] = {
        {"the usual rule", [] { return std::make_unique<Layout_t>(); }, {true, false, true, true, true, true},
         {{0, 2}, {4, 5}}},
        {"both sides open", [] { return std::make_unique<FreeWithBothSidesOpen>(); },
         {false, false, false, true, true, true}, {{4, 5}}},
        {"nothing on top", [] { return std::make_unique<FreeWhenUncovered>(); }, {true, true, true, true, true, true},
         {{0, 2}, {1, 3}, {4, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Layout_t> layout = c.make();
        Load(*layout, tiles, 1);
        Faces(*layout, faces);
        for (int t = 0; t < 6; ++t) {
            ASSERT_EQ(layout->IsTileFree(t), c.free[t]) << "tile " << t;
            EXPECT_EQ(layout->IsTileShaded(layout->First(t), t), !c.free[t]) << "tile " << t;
            float x, y;
            Centre(*layout, t, x, y);
            layout->OnPointerMove(x, y);
            EXPECT_EQ(layout->mHovered, c.free[t] ? t : -1) << "hover on tile " << t;
        }
        EXPECT_EQ(SortedMoves(*layout), c.moves);
        // The hint walks the moves: every move shown is one the rule allows.
        std::set<std::vector<int32_t>> hinted;
        for (size_t k = 0; k < c.moves.size() + 1; ++k) {
            ASSERT_TRUE(layout->NextHint());
            std::vector<int32_t> move = layout->GetHintMove();
            std::sort(move.begin(), move.end());
            hinted.insert(move);
        }
        EXPECT_EQ(std::vector<std::vector<int32_t>>(hinted.begin(), hinted.end()), c.moves);
        // A click takes a pair exactly when the rule frees both tiles.
        for (const std::vector<int32_t>& pair : std::vector<std::vector<int32_t>>{{0, 2}, {1, 3}, {4, 5}}) {
            std::unique_ptr<Layout_t> played = c.make();
            Load(*played, tiles, 1);
            Faces(*played, faces);
            const bool allowed = c.free[pair[0]] && c.free[pair[1]];
            EXPECT_EQ(played->CanPair(pair[0], pair[1]), allowed) << pair[0] << " with " << pair[1];
            Click(*played, pair[0]);
            Click(*played, pair[1]);
            EXPECT_EQ(!played->IsOnBoard(pair[0]) && !played->IsOnBoard(pair[1]), allowed)
                << "clicked " << pair[0] << " then " << pair[1];
        }
        // Nothing lies on these tiles: a click on one the rule holds says it is blocked at
        // its sides, and a click on one it frees does not.
        for (int t = 0; t < 6; ++t) {
            std::unique_ptr<Layout_t> clicked = c.make();
            Load(*clicked, tiles, 1);
            Faces(*clicked, faces);
            Recorder events;
            clicked->mLayoutListener = &events;
            Click(*clicked, t);
            EXPECT_EQ(events.Has("sideblocked"), !c.free[t]) << "click on tile " << t;
        }
    }
}

// The exact search judges a board by the rule's own freeness: a row of two pairs each
// around the other is stuck where the sides count and clears where they do not.
TEST_F(LayoutTest, TheExactSearchAsksTheRuleWhetherTheSidesOfARowCount) {
    const std::vector<Entry> row = {{0, 0, 4, 0}, {0, 0, 6, 0}, {0, 0, 8, 0}, {0, 0, 10, 0}};
    const struct {
        const char* what;
        std::function<std::unique_ptr<Layout_t>()> make;
        Solved solved;
    } cases[] = {
        {"the usual rule", [] { return std::make_unique<Layout_t>(); }, Solved::kStuck},
        {"both sides open", [] { return std::make_unique<FreeWithBothSidesOpen>(); }, Solved::kStuck},
        {"nothing on top", [] { return std::make_unique<FreeWhenUncovered>(); }, Solved::kClearable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Layout_t> layout = c.make();
        Load(*layout, row, 1);
        Faces(*layout, {1, 2, 1, 2});
        EXPECT_STREQ(ToString(SolveExactly(*layout)), ToString(c.solved));
        for (int t = 0; t < 4; ++t) EXPECT_TRUE(layout->IsOnBoard(t)) << "the search leaves tile " << t << " on the board";
    }
}

TEST_F(LayoutTest, CollectPartnersGivesTheSelectedTileAndItsFirstPartner) {
    Layout_t layout;
    Load(layout, {{0, 0, 0, 0}, {0, 6, 0, 0}, {0, 12, 0, 0}, {0, 18, 0, 0}}, 1);
    Faces(layout, {3, 3, 3, 7});
    std::vector<TileQuarter*> out;
    layout.CollectPartners(out);
    EXPECT_TRUE(out.empty());
    layout.mSelected = 0;
    layout.CollectPartners(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->mTileIndex, 0);
    EXPECT_TRUE(out[1]->mTileIndex == 1 || out[1]->mTileIndex == 2);
    out.clear();
    layout.mSelected = 3;
    layout.CollectPartners(out);
    EXPECT_EQ(out.size(), 1u);
}

namespace {

std::vector<int> FacesOf(const Layout_t& layout) {
    std::vector<int> faces;
    for (int i = 0; i < layout.mTileCount; ++i) faces.push_back(layout.First(i).mFace);
    return faces;
}

// A pyramid of 3 layers over a 6 x 4 block: 24 + 12 + 4 = 40 tiles.
std::vector<Entry> Pyramid() {
    std::vector<Entry> tiles;
    for (int layer = 0; layer < 3; ++layer)
        for (int r = 0; r < 4 - layer; ++r)
            for (int c = 0; c < 6 - layer * 2; ++c) tiles.push_back({layer, r * 2 + layer, c * 2 + layer, 0});
    return tiles;
}

}  // namespace

TEST_F(LayoutTest, DealIsRepeatableFromTheSameGeneratorStateAndPlaysOut) {
    const std::vector<Entry> tiles = Pyramid();
    Layout_t a, b;
    SRand(7);
    Load(a, tiles, 3);
    a.Deal(true);
    SRand(7);
    Load(b, tiles, 3);
    b.Deal(true);
    EXPECT_EQ(FacesOf(a), FacesOf(b));
    EXPECT_FALSE(a.mMoves.empty());
    for (int face : FacesOf(a)) EXPECT_TRUE(face >= 1 && face <= 42);

    SRand(8);
    Load(b, tiles, 3);
    b.Deal(true);
    EXPECT_NE(FacesOf(a), FacesOf(b));
    // A player taking the offered moves, asking for a new deal whenever none is left,
    // clears the layout.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SRand(seed);
        Layout_t c;
        Load(c, tiles, 3);
        c.Deal(true);
        EXPECT_GE(SolveGreedy(c, 20), 0) << "seed " << seed;
    }
}

// The search that decides the tests below, on positions whose answer is known: a search
// that cuts a corner it may not (taking a pair too early, giving up a live position, a
// row rule where sides do not count) calls one of them wrongly.
TEST_F(LayoutTest, ExactSearchTellsClearableFromStuckBoards) {
    // Three tiles in a row, one on the middle one (tiles 0, 1, 2 and 3 on 1).
    const std::vector<Entry> threeAndOne = {{0, 8, 16, 0}, {0, 8, 18, 0}, {0, 8, 20, 0}, {1, 8, 18, 0}};
    const std::vector<Entry> rowOfFour = {{0, 8, 4, 0}, {0, 8, 6, 0}, {0, 8, 8, 0}, {0, 8, 10, 0}};
    // Three stacks of two, far apart.
    const std::vector<Entry> threeStacks = {{0, 4, 4, 0},  {1, 4, 4, 0},  {0, 4, 10, 0},
                                            {1, 4, 10, 0}, {0, 4, 16, 0}, {1, 4, 16, 0}};
    const struct {
        const char* what;
        bool rivers;
        const std::vector<Entry>& tiles;
        std::vector<int> faces;
        Solved expected;
    } cases[] = {
        {"top with an end, middle with the other end", false, threeAndOne, {1, 2, 2, 1}, Solved::kClearable},
        {"the ends together, then the top on its partner", false, threeAndOne, {1, 2, 1, 2}, Solved::kStuck},
        {"a face family of four, all but one pairing wrong", false, threeAndOne, {1, 1, 1, 1}, Solved::kClearable},
        {"no pair at all", false, threeAndOne, {1, 2, 3, 4}, Solved::kStuck},
        {"a row whose two pairs cross", false, rowOfFour, {1, 2, 1, 2}, Solved::kStuck},
        {"a row whose pairs lie one inside the other", false, rowOfFour, {1, 2, 2, 1}, Solved::kClearable},
        {"a row whose pairs cross, where sides do not count", true, rowOfFour, {1, 2, 1, 2}, Solved::kClearable},
        {"each pair lying under another, in a ring", false, threeStacks, {1, 2, 2, 3, 3, 1}, Solved::kStuck},
        {"each stack a pair, one tile on the other", false, threeStacks, {1, 1, 2, 2, 3, 3}, Solved::kStuck},
        {"the stacks taken top first", false, threeStacks, {1, 2, 1, 3, 2, 3}, Solved::kClearable},
    };
    for (const auto& c : cases) {
        Layout_t plain;
        Layout4Rivers_t rivers;
        Layout_t& layout = c.rivers ? rivers : plain;
        Load(layout, c.tiles, 2);
        Faces(layout, c.faces);
        EXPECT_EQ(SolveExactly(layout), c.expected) << c.what;
        // The search puts the board back as it found it.
        EXPECT_EQ(layout.mRemainingTiles, static_cast<int>(c.tiles.size())) << c.what;
        for (size_t i = 0; i < c.tiles.size(); ++i) EXPECT_TRUE(layout.IsOnBoard(static_cast<int>(i))) << c.what;
    }
}

// A layout where the deal's old passes paired a leftover with the tile under it: every
// deal can now be cleared.
TEST_F(LayoutTest, EveryDealOfThreeTilesAndOneOnTheMiddleCanBeCleared) {
    const std::vector<Entry> threeAndOne = {{0, 8, 16, 0}, {0, 8, 18, 0}, {0, 8, 20, 0}, {1, 8, 18, 0}};
    Layout_t layout;
    Load(layout, threeAndOne, 2);
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SRand(seed);
        layout.Deal(true);
        EXPECT_EQ(SolveExactly(layout), Solved::kClearable) << "seed " << seed;
    }
}

// A shuffle re-deals the tiles left; whenever some deal of them can be cleared, the one it
// makes can, and when none can, the layout says that no shuffle helps.
TEST_F(LayoutTest, ShuffleLeavesABoardThatCanBeClearedWheneverAnyCould) {
    const struct {
        const char* what;
        std::vector<Entry> tiles;
        int layers;
        std::vector<int> gone;  // tiles already taken
        bool clearable;
    } cases[] = {
        {"two tiles one on the other", {{0, 4, 4, 0}, {1, 4, 4, 0}}, 2, {}, false},
        {"two tiles one on the other, the rest taken",
         {{0, 4, 4, 0}, {1, 4, 4, 0}, {0, 4, 10, 0}, {0, 4, 14, 0}}, 2, {2, 3}, false},
        {"three tiles in a row, one on the middle", {{0, 8, 16, 0}, {0, 8, 18, 0}, {0, 8, 20, 0}, {1, 8, 18, 0}}, 2,
         {}, true},
        {"a column of three beside three lone tiles",
         {{0, 4, 4, 0}, {1, 4, 4, 0}, {2, 4, 4, 0}, {0, 4, 10, 0}, {0, 4, 14, 0}, {0, 4, 18, 0}}, 3, {}, true},
        {"a column of three beside one lone tile", {{0, 4, 4, 0}, {1, 4, 4, 0}, {2, 4, 4, 0}, {0, 4, 10, 0}}, 3, {},
         false},
        {"two columns of two", {{0, 4, 4, 0}, {1, 4, 4, 0}, {0, 4, 10, 0}, {1, 4, 10, 0}}, 2, {}, true},
        {"a row of four with a column of two on the second",
         {{0, 4, 2, 0}, {0, 4, 4, 0}, {0, 4, 6, 0}, {0, 4, 8, 0}, {1, 4, 4, 0}, {2, 4, 4, 0}}, 3, {}, true},
        {"special tiles are no partners", {{0, 4, 4, 0}, {1, 4, 4, 0}, {0, 4, 10, kTileSwap}}, 2, {}, false},
    };
    for (const auto& c : cases) {
        Layout_t layout;
        Load(layout, c.tiles, c.layers);
        for (int tile : c.gone) layout.RemoveTile(tile, kUndoFace, false, true);
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            SRand(seed);
            layout.Deal(true);
            EXPECT_EQ(SolveExactly(layout), c.clearable ? Solved::kClearable : Solved::kStuck)
                << c.what << ", seed " << seed;
            EXPECT_EQ(layout.IsBeyondShuffle(), !c.clearable) << c.what << ", seed " << seed;
            for (int tile : c.gone) EXPECT_FALSE(layout.IsOnBoard(tile)) << c.what;
        }
    }
}

namespace {

// A pairing rule stated to the deal only through its hooks, as a new game type states it:
// two tiles pair only when they lie in the same column of the layout.
class TilesOfOneColumn : public Layout_t {
public:
    bool FacesMatch(int32_t a, int32_t b, bool facesGiven) const override {
        if (!facesGiven && (a < 0 || b < 0 || a >= kLayoutSlots || b >= kLayoutSlots || First(a).mCol != First(b).mCol))
            return false;
        return Layout_t::FacesMatch(a, b, facesGiven);
    }
    bool CanDealPair(int32_t a, int32_t b) const override { return First(a).mCol == First(b).mCol; }
    int32_t MaxDealPairs(const std::vector<int32_t>& faced, int32_t) const override {
        std::map<int32_t, int32_t> columns;
        for (int32_t tile : faced) ++columns[First(tile).mCol];
        int32_t pairs = 0;
        for (const auto& column : columns) pairs += column.second / 2;
        return pairs;
    }
};

// A pyramid of four layers of 12 x 8, 10 x 6, 8 x 4 and 6 x 2 tiles, each layer standing
// straight on the one below: every column holds an even number of tiles, in stacks, and
// random play leaves many boards where the tiles of a stack have too few partners beside
// it for any deal to clear them.
std::vector<Entry> StraightPyramid() {
    std::vector<Entry> tiles;
    for (int layer = 0; layer < 4; ++layer)
        for (int r = layer; r < 8 - layer; ++r)
            for (int c = layer; c < 12 - layer; ++c) tiles.push_back({layer, 1 + 2 * r, 6 + 2 * c, 0});
    return tiles;
}

// The exact search on the tiles left with one face for every dealt tile: whether any deal
// of faces could clear them. The faces are put back.
Solved SolveAnyDeal(Layout_t& layout) {
    std::vector<int32_t> faces;
    for (int32_t t = 0; t < layout.mTileCount; ++t) {
        faces.push_back(layout.First(t).mFace);
        if (layout.DealRoleOf(t) == kDealFaced) layout.SetTileFace(t, 1);
    }
    const Solved solved = SolveExactly(layout, 20.0);
    for (int32_t t = 0; t < layout.mTileCount; ++t) layout.SetTileFace(t, faces[static_cast<size_t>(t)]);
    return solved;
}

}  // namespace

// Every first deal of a rule told through the deal hooks can be cleared. After random play
// the shuffle deals the tiles left so that they can be cleared whenever any deal of them
// could; when none could, the layout says that no shuffle helps. The exact search judges
// each deal, and whether any deal could clear the tiles.
TEST_F(LayoutTest, AColumnRuleIsDealtClearablyFirstAndOnEveryShuffleThatCouldBeCleared) {
    work.Write("assets/layouts/t.xml", LayoutXml(StraightPyramid(), 4));
    TilesOfOneColumn layout;
    int beyond = 0;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        ASSERT_TRUE(layout.LoadXml("layouts/t.xml"));
        SRand(seed);
        layout.Deal(true);
        EXPECT_EQ(SolveExactly(layout, 20.0), Solved::kClearable) << "first deal, seed " << seed;
        // Random pairs taken, as many as half the tiles at most, then the shuffle.
        const int pairs = RandomInt(0, layout.mTileCount / 2);
        for (int k = 0; k < pairs && !layout.mMoves.empty(); ++k) {
            TakeMove(layout, layout.mMoves[static_cast<size_t>(RandomInt(0, static_cast<int>(layout.mMoves.size()) - 1))]);
            layout.ComputeMoves();
        }
        if (layout.IsCleared()) continue;
        layout.Deal(true);
        const Solved dealt = SolveExactly(layout, 20.0);
        if (dealt == Solved::kClearable) {
            EXPECT_EQ(layout.mLastDealPlan.mOutcome, PlanOutcome::kPlanned) << "shuffle, seed " << seed;
            EXPECT_FALSE(layout.IsBeyondShuffle()) << "shuffle, seed " << seed;
            continue;
        }
        ++beyond;
        EXPECT_EQ(SolveAnyDeal(layout), Solved::kStuck)
            << "shuffle, seed " << seed << ": the deal is " << ToString(dealt) << ", yet some deal could clear the tiles";
        // The search decided it: no plan exists (it did not just stop at its bound).
        EXPECT_EQ(layout.mLastDealPlan.mOutcome, PlanOutcome::kImpossible) << "shuffle, seed " << seed;
        EXPECT_TRUE(layout.IsBeyondShuffle()) << "shuffle, seed " << seed << ": no deal clears the tiles";
    }
    // Random play left some boards that no shuffle could clear: both answers were judged.
    EXPECT_GT(beyond, 0);
}

namespace {

// A rule whose pairs the search cannot count out: each tile pairs only with its two
// neighbours around its ring, on two rings of the same odd length lying apart (the first
// ring the lower tile indices). Each ring leaves a tile over, so no deal clears the board;
// the search proves it only by going through the pairs the rings can make.
class TilesOfTwoRings : public Layout_t {
public:
    explicit TilesOfTwoRings(int32_t length) : mLength(length) {}
    bool CanDealPair(int32_t a, int32_t b) const override {
        const int32_t apart = std::abs(a - b);
        return a / mLength == b / mLength && (apart == 1 || apart == mLength - 1);
    }
    int32_t mLength;
};

}  // namespace

// Two rings of thirteen take the search's last, largest bound to decide: the deal finds no
// plan, and knows none exists. Two rings of fifteen outgrow that bound: the layout does not
// offer a shuffle it could not vouch for, and the log says why.
TEST_F(LayoutTest, ABoardTheDealsSearchCannotDecideIsNotOfferedAShuffle) {
    auto rings = [](int length) {
        std::vector<Entry> tiles;
        for (int t = 0; t < 2 * length; ++t) tiles.push_back({0, (t / 10) * 4, (t % 10) * 4, 0});
        return tiles;
    };
    TilesOfTwoRings thirteen(13);
    Load(thirteen, rings(13), 1);
    thirteen.Deal(false);
    EXPECT_EQ(thirteen.mLastDealPlan.mOutcome, PlanOutcome::kImpossible);
    for (int t = 0; t < 26; ++t) EXPECT_GE(thirteen.First(t).mFace, 1) << t;
    EXPECT_EQ(Log().find("the deal's search stopped at"), std::string::npos);

    TilesOfTwoRings fifteen(15);
    Load(fifteen, rings(15), 1);
    EXPECT_TRUE(fifteen.IsBeyondShuffle());
    EXPECT_NE(Log().find("layout test: the deal's search stopped at 250000 positions without a plan for 30 tiles"),
              std::string::npos);
}

// A chain of three tiles in one column, each over the next, with one more tile in that
// column beside them: no two of the chain are ever free together, and one partner cannot
// serve three. The search knows it from the start, however many other pairs the board
// offers (six columns of six tiles here).
TEST_F(LayoutTest, AStackWithTooFewPartnersBesideItIsBeyondShuffleAtOnce) {
    std::vector<Entry> tiles = {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 2, 0, 0}, {0, 8, 0, 0}};
    for (int column = 1; column <= 6; ++column)
        for (int row = 0; row < 6; ++row) tiles.push_back({0, row * 4, column * 4, 0});
    TilesOfOneColumn layout;
    Load(layout, tiles, 3);
    layout.Deal(true);
    EXPECT_EQ(layout.mLastDealPlan.mOutcome, PlanOutcome::kImpossible);
    EXPECT_TRUE(layout.IsBeyondShuffle());
}

// When no plan takes every tile, the tiles the plan leaves are paired with tiles the rule
// lets them pair with wherever they can be: here two columns of two tiles each, beside a
// stack of two that no deal clears. In index order they would pair across the columns.
TEST_F(LayoutTest, TilesNoPlanTakesArePairedAsTheRuleAllows) {
    TilesOfOneColumn layout;
    Load(layout, {{0, 0, 0, 0}, {0, 0, 4, 0}, {0, 4, 0, 0}, {0, 4, 4, 0}, {0, 0, 10, 0}, {1, 0, 10, 0}}, 2);
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        SRand(seed);
        layout.Deal(false);
        EXPECT_EQ(layout.mLastDealPlan.mOutcome, PlanOutcome::kImpossible) << seed;
        EXPECT_TRUE(layout.FacesMatch(0, 2, false)) << seed;
        EXPECT_TRUE(layout.FacesMatch(1, 3, false)) << seed;
        EXPECT_TRUE(layout.IsBeyondShuffle()) << seed;
    }
}

// Tiles under a bridge two layers up: every click there lands on the bridge, so they are
// not free, never in the moves, never hinted, and the deal does not count on them.
TEST_F(LayoutTest, TilesUnderABridgeAreNotFree) {
    // Tile 0 lies under the middle of a bridge of three on the third layer; the layer
    // between is empty. Tiles 4 and 5 lie apart, free.
    const std::vector<Entry> tiles = {{0, 6, 10, 0}, {2, 6, 8, 0}, {2, 6, 10, 0}, {2, 6, 12, 0},
                                      {0, 14, 0, 0}, {0, 14, 30, 0}};
    Layout_t layout;
    Load(layout, tiles, 3);
    float x, y;
    Centre(layout, 0, x, y);
    EXPECT_NE(layout.TileAt(x, y), 0);
    EXPECT_FALSE(layout.IsTileFree(0));
    EXPECT_TRUE(layout.IsTileShaded(layout.First(0), 0));
    // Tile 0 matches the free tiles 4 and 5, yet only 4 with 5 is a move.
    Faces(layout, {1, 2, 3, 7, 1, 1});
    ASSERT_EQ(layout.mMoves.size(), 1u);
    for (int k = 0; k < 5 && layout.NextHint(); ++k)
        for (int32_t tile : layout.GetHintMove()) EXPECT_NE(tile, 0);
    EXPECT_FALSE(layout.CanPair(0, 4));
    // Every deal can be cleared, and none offers tile 0 at the start.
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        SRand(seed);
        layout.Deal(true);
        for (const LayoutMove& move : layout.mMoves)
            for (int32_t tile : move) EXPECT_NE(tile, 0) << "seed " << seed;
        EXPECT_EQ(SolveExactly(layout), Solved::kClearable) << "seed " << seed;
    }
}

TEST_F(LayoutTest, DealGivesAnOddTileAFaceOfItsOwnAndLeavesSpecialFaces) {
    Layout_t layout;
    Load(layout, {{0, 0, 0, 0}, {0, 0, 2, 0}, {0, 0, 4, 0}, {0, 6, 0, kTileSwap}}, 1);
    layout.Deal(true);
    std::map<int, int> count;
    for (int i = 0; i < 3; ++i) ++count[layout.First(i).mFace];
    EXPECT_EQ(count.size(), 2u);  // one pair and a single
    EXPECT_EQ(layout.First(3).mFace, SpecialFace(kTileSwap));
    EXPECT_EQ(layout.mRemainingPlayable, 3);
}

TEST_F(LayoutTest, KindChainRemovesTheBridgingTilesOnce) {
    struct Case {
        const char* what;
        std::vector<Entry> tiles;
        std::vector<int> walls;  // wall tiles that must go
        bool bridged;
    } cases[] = {
        {"one picture row, walls between in index order",
         {{0, 0, 0, kTileGoal}, {0, 0, 2, kTileWall}, {0, 0, 4, kTileWall}, {0, 0, 6, kTileGoal}, {0, 8, 0, 0}},
         {1, 2}, true},
        {"one picture row, an ordinary tile between",
         {{0, 0, 0, kTileGoal}, {0, 0, 2, kTileWall}, {0, 0, 4, 0}, {0, 0, 6, kTileGoal}, {0, 8, 0, 0}}, {}, false},
        {"one column, walls on the rows between",
         {{0, 0, 0, kTileGoal}, {0, 2, 0, kTileWall}, {0, 4, 0, kTileWall}, {0, 6, 0, kTileGoal}, {0, 12, 4, 0}},
         {1, 2}, true},
        {"one column, a gap in the walls",
         {{0, 0, 0, kTileGoal}, {0, 2, 0, kTileWall}, {0, 6, 0, kTileGoal}, {0, 12, 4, 0}}, {}, false},
    };
    for (const Case& c : cases) {
        Layout_t layout;
        Recorder events;
        layout.mLayoutListener = &events;
        Load(layout, c.tiles, 1);
        const int goalB = c.tiles.size() == 5 ? 3 : 2;
        Faces(layout, std::vector<int>(c.tiles.size(), 0));
        // The goals are taken as the player would: both free, same face.
        layout.mSelected = 0;
        layout.mHovered = goalB;
        ASSERT_TRUE(layout.CanPair(0, goalB)) << c.what;
        layout.RemoveSelectedPair();
        int wallsLeft = 0;
        for (int i = 0; i < layout.mTileCount; ++i)
            if (layout.IsOnBoard(i) && layout.KindOf(i) == kTileWall) ++wallsLeft;
        EXPECT_EQ(wallsLeft == 0, c.bridged) << c.what;
        EXPECT_EQ(events.Has("extra"), c.bridged) << c.what;
        ASSERT_EQ(layout.mUndoSteps.size(), 1u);
        const UndoStep& step = layout.mUndoSteps.back();
        EXPECT_EQ(step.size(), 2 + c.walls.size()) << c.what;
        for (size_t i = 0; i < c.walls.size(); ++i) {
            EXPECT_EQ(step[2 + i].mTile, c.walls[i]);
            EXPECT_EQ(step[2 + i].mAction, kUndoKindChain);
        }
        // Goals decide the level: cleared with an ordinary tile left.
        EXPECT_TRUE(layout.IsCleared()) << c.what;
    }
}

TEST_F(LayoutTest, ClearedTest) {
    Layout_t layout;
    Load(layout, {{0, 0, 0, 0}, {0, 0, 4, kTileSwap}, {0, 0, 8, 0}}, 1);
    Faces(layout, {1, 0, 1});
    EXPECT_FALSE(layout.IsCleared());
    layout.RemoveTile(0, kUndoFace, false, true);
    layout.RemoveTile(2, kUndoFace, false, true);
    EXPECT_TRUE(layout.IsCleared());  // special tiles may remain
    EXPECT_FALSE(layout.IsLost());
    layout.ClearTiles();
    EXPECT_EQ(layout.mTileCount, 0);
    EXPECT_FALSE(layout.IsOnBoard(1));
}

// A pair taken, one tile of a kind left: the level is cleared only once no ordinary, goal
// or goal-to-be tile is on the board. In the usual game a goal tile anywhere in the layout
// (here one taken with the pair) makes the goals alone decide; the rainbow (with no rainbow
// tile left) asks for every such tile gone whatever the goals.
TEST_F(LayoutTest, ClearedOnlyWithNoOrdinaryGoalOrGoalToBeTileLeft) {
    const struct {
        int pairKind, leftKind;
        bool usualCleared, rainbowCleared;
    } cases[] = {
        {kTileOrdinary, kTileOrdinary, false, false},
        {kTileOrdinary, kTileGoal, false, false},
        {kTileOrdinary, kTileGoalToBe, false, false},
        {kTileOrdinary, kTileSwap, true, true},
        {kTileOrdinary, kTileWall, true, true},
        {kTileGoal, kTileOrdinary, true, false},
        {kTileGoal, kTileGoalToBe, true, false},
        {kTileGoal, kTileTimer, true, true},
    };
    for (const auto& c : cases) {
        Layout_t usual;
        LayoutRainbow_t rainbow;
        for (Layout_t* layout : {static_cast<Layout_t*>(&usual), static_cast<Layout_t*>(&rainbow)}) {
            SCOPED_TRACE(testing::Message() << (layout == &usual ? "usual" : "rainbow") << ", pair of kind "
                                            << c.pairKind << ", kind " << c.leftKind << " left");
            Load(*layout, {{0, 0, 0, c.pairKind}, {0, 0, 4, c.leftKind}, {0, 0, 8, c.pairKind}}, 1);
            if (c.pairKind == kTileOrdinary) Faces(*layout, {1, c.leftKind == kTileOrdinary ? 2 : 0, 1});
            EXPECT_FALSE(layout->IsCleared());
            layout->RemoveTile(0, kUndoFace, false, true);
            layout->RemoveTile(2, kUndoFace, false, true);
            EXPECT_EQ(layout->IsCleared(), layout == &usual ? c.usualCleared : c.rainbowCleared);
        }
    }
}
