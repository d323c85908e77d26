// The great wall: pairs only across the two sides, the wall's tiles never picked, the
// shade rule and the deal that pairs side against side.
#include <map>

#include "ExactSolver.h"
#include "GameTypesFixture.h"
#include "mahjong/LayoutWall.h"

using namespace layouttest;

TEST_F(LayoutTest, WallPairsJoinTheTwoSides) {
    LayoutGreatWall_t layout;
    // Tiles 0, 1 on side 1; 2, 3 on side 2; 4 in the wall; all free.
    Load(layout, {{0, 0, 0, 0, 1}, {0, 0, 4, 0, 1}, {0, 0, 8, 0, 2}, {0, 0, 12, 0, 2}, {0, 0, 16, 0, 0}}, 1);
    Faces(layout, {5, 5, 5, 28, 5});
    const struct {
        int a, b;
        bool match;
    } cases[] = {
        {0, 1, false},  // same face, same side
        {0, 2, true},   // same face, other side
        {1, 2, true},
        {0, 3, false},  // different faces
        {2, 4, true},   // the wall's tiles match by face too; they just cannot be picked
    };
    for (const auto& c : cases) EXPECT_EQ(layout.FacesMatch(c.a, c.b, false), c.match) << c.a << " " << c.b;
    // Flowers across the sides match as a group.
    Faces(layout, {29, 0, 0, 30, 0});
    EXPECT_TRUE(layout.FacesMatch(0, 3, false));
    // Faces given: only the special faces can match, and only themselves.
    EXPECT_FALSE(layout.FacesMatch(5, 5, true));
    EXPECT_TRUE(layout.FacesMatch(SpecialFace(kTileGoal), SpecialFace(kTileGoal), true));
    EXPECT_FALSE(layout.FacesMatch(SpecialFace(kTileGoal), SpecialFace(kTileSwap), true));

    Faces(layout, {5, 5, 5, 28, 5});
    for (const LayoutMove& move : layout.mMoves)
        EXPECT_NE(layout.First(move[0]).mSection, layout.First(move[1]).mSection);
}

TEST_F(LayoutTest, WallTilesAreNeverHoveredOrShaded) {
    LayoutGreatWall_t layout;
    struct Hovers : LayoutListener {
        std::vector<std::string> seen;
        void OnTileHovered(TileQuarter* t) override { seen.push_back(t ? std::to_string(t->mTileIndex) : "-"); }
    } hovers;
    layout.mLayoutListener = &hovers;
    Load(layout, {{0, 0, 0, 0, 1}, {0, 0, 4, 0, 0}, {0, 0, 8, kTileWall, 0}, {0, 4, 0, 0, 1}, {0, 4, 2, 0, 2},
                  {0, 4, 4, kTileGoal, 2}, {0, 4, 6, 0, 2}},
         1);
    // Each pointer move reports its hover once: a free wall tile is no hover at all.
    const struct {
        int tile;
        int hovered;
        const char* reported;
    } moves[] = {{1, -1, "-"}, {0, 0, "0"}, {1, -1, "-"}, {0, 0, "0"}, {0, 0, "-"}};
    for (const auto& m : moves) {
        float x, y;
        Centre(layout, m.tile, x, y);
        hovers.seen.clear();
        layout.OnPointerMove(x, y);
        EXPECT_EQ(layout.mHovered, m.hovered) << m.tile;
        EXPECT_EQ(hovers.seen, std::vector<std::string>{m.reported}) << m.tile;
    }
    EXPECT_FALSE(Click(layout, 1));
    EXPECT_EQ(layout.mSelected, -1);

    EXPECT_FALSE(layout.IsTileShaded(layout.First(2), 2));  // wall
    EXPECT_FALSE(layout.IsTileShaded(layout.First(5), 5));  // goal, side-blocked
    EXPECT_TRUE(layout.IsTileShaded(layout.First(4), 4));   // ordinary, side-blocked
    EXPECT_FALSE(layout.IsTileShaded(layout.First(3), 3));
}

// Unequal sides: side 1 has three free tiles, side 2 one. One pair crosses the sides; the
// two extra tiles of side 1 are paired with each other (same face).
TEST_F(LayoutTest, WallDealPairsAcrossSidesAndPairsExtraTilesOfTheLongerSide) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SRand(seed);
        LayoutGreatWall_t layout;
        Load(layout, {{0, 0, 0, 0, 1}, {0, 0, 4, 0, 1}, {0, 0, 8, 0, 1}, {0, 0, 12, 0, 2}}, 1);
        layout.Deal(true);
        std::map<int, std::vector<int>> byFace;
        for (int i = 0; i < 4; ++i) byFace[layout.First(i).mFace].push_back(i);
        int crossMatches = 0;
        for (int i = 0; i < 3; ++i) crossMatches += layout.FacesMatch(i, 3, false);
        EXPECT_GE(crossMatches, 1) << seed;
        for (const auto& [face, tiles] : byFace) EXPECT_EQ(tiles.size() % 2, 0u) << seed << " face " << face;
    }
}

// Sides of five and three tiles: the rule makes three pairs at most (MaxDealPairs), so the
// deal plans a pair across for each tile of the shorter side, and the board is beyond a
// shuffle, as no deal clears the longer side's two extra tiles.
TEST_F(LayoutTest, WallWithUnequalSidesPlansAPairForEveryTileOfTheShorterSide) {
    LayoutGreatWall_t layout;
    Load(layout,
         {{0, 0, 0, 0, 1}, {0, 0, 4, 0, 1}, {0, 0, 8, 0, 1}, {0, 0, 12, 0, 1}, {0, 0, 16, 0, 1}, {0, 4, 0, 0, 2},
          {0, 4, 4, 0, 2}, {0, 4, 8, 0, 2}},
         1);
    EXPECT_EQ(layout.MaxDealPairs({0, 1, 2, 3, 4, 5, 6, 7}, 0), 3);
    EXPECT_EQ(layout.MaxDealPairs({0, 5}, 0), 1);
    EXPECT_EQ(layout.MaxDealPairs({0, 1}, 0), 0);
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SRand(seed);
        layout.Deal(true);
        EXPECT_EQ(layout.mLastDealPlan.mOutcome, PlanOutcome::kPlanned) << seed;
        // Every tile of the shorter side has a partner across.
        for (int t = 5; t < 8; ++t) {
            int partners = 0;
            for (int u = 0; u < 5; ++u) partners += layout.FacesMatch(t, u, false);
            EXPECT_GE(partners, 1) << "seed " << seed << ", tile " << t;
        }
        EXPECT_TRUE(layout.IsBeyondShuffle()) << seed;
    }
}

namespace {
// The row of the two tests below: side 1, the wall, side 2, side 1; and a lone tile of side 2.
const std::vector<Entry>& WallRow() {
    static const std::vector<Entry> tiles = {
        {0, 0, 0, 0, 1}, {0, 0, 2, kTileWall, 0}, {0, 0, 4, 0, 2}, {0, 0, 6, 0, 1}, {0, 4, 0, 0, 2}};
    return tiles;
}
}  // namespace

// The exact search that judges the deals keeps the wall standing, as play does: the tile
// right of it comes free only from its other side.
TEST_F(LayoutTest, WallTilesStayForTheExactSearch) {
    const struct {
        std::vector<int> faces;
        Solved expected;
    } cases[] = {
        {{1, 0, 1, 2, 2}, Solved::kClearable},  // the row's last with the lone tile, then the first two
        {{1, 0, 2, 2, 1}, Solved::kStuck},      // the first with the lone tile: the wall holds the middle
    };
    for (const auto& c : cases) {
        LayoutGreatWall_t layout;
        Load(layout, WallRow(), 1);
        Faces(layout, c.faces);
        EXPECT_STREQ(ToString(SolveExactly(layout)), ToString(c.expected)) << c.faces[3];
        EXPECT_TRUE(layout.IsOnBoard(1));
    }
}

// The wall's own tiles never leave, so the deal plans none of them gone. On that row,
// with the wall standing only the row's last tile and the lone one pair first, then the
// first two; a plan that took the
// wall away once its left neighbour left would pair the first tile with the lone one, and
// leave the middle of the row held by the wall beside it.
TEST_F(LayoutTest, WallDealPlansTheWallStanding) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        LayoutGreatWall_t layout;
        Load(layout, WallRow(), 1);
        SRand(seed);
        layout.Deal(true);
        EXPECT_EQ(layout.mLastDealPlan.mOutcome, PlanOutcome::kPlanned);
        EXPECT_STREQ(ToString(SolveExactly(layout)), ToString(Solved::kClearable));
        EXPECT_TRUE(layout.FacesMatch(3, 4, false)) << "the row's last tile and the lone one are dealt no pair";
    }
}

TEST_F(LayoutTest, WallShippedLayoutsAreClearedFromTheirDeal) {
    for (const char* name : {"wall1.xml", "wall2.xml"}) {
        LayoutGreatWall_t layout;
        ASSERT_TRUE(layout.LoadXml(CopyShippedLayout(work, name))) << name;
        layout.Deal(true);
        ASSERT_FALSE(layout.mMoves.empty()) << name;
        EXPECT_GE(SolveGreedy(layout, 30), 0) << name;
    }
}
