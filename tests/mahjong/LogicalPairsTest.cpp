// Logical pairs: the pairing of neighbouring entries, the deal that gives each pair the
// two faces of one logical pair, and the change and remover tiles played as ordinary.
#include <map>

#include "GameTypesFixture.h"
#include "mahjong/LayoutLogical.h"

using namespace layouttest;

TEST_F(LayoutTest, LogicalFacesMatchTheirPartnerEntryOnly) {
    LayoutLogicPair_t layout;
    const int goal = SpecialFace(kTileGoal), swap = SpecialFace(kTileSwap);
    const struct {
        int a, b;
        bool match;
    } cases[] = {
        {3, 4, true}, {4, 3, true}, {4, 5, false}, {3, 3, false}, {1, 2, true}, {2, 1, true}, {2, 3, false},
        {28, 29, false},  // the usual flower group plays no part
        {goal, goal, true}, {goal, 1, false}, {1, goal, false}, {swap, swap, false}, {swap, goal, false},
    };
    for (const auto& c : cases) EXPECT_EQ(layout.FacesMatch(c.a, c.b, true), c.match) << c.a << " " << c.b;

    Load(layout, {{0, 0, 0, 0}, {0, 0, 4, 0}, {0, 0, 8, 0}}, 1);
    Faces(layout, {7, 8, 7});
    EXPECT_TRUE(layout.CanPair(0, 1));
    EXPECT_FALSE(layout.CanPair(0, 2));
}

// A goal tile pairs only with a goal tile, whatever face comes before it: in a tile set whose
// goal face follows an odd ordinary face, that half and the goal are no pair.
TEST_F(LayoutTest, LogicalGoalTilesAreNoHalves) {
    std::string xml = "<tileset>\n";
    for (int entry = 0; entry < 43; ++entry) xml += "<tile sprite=\"t/f" + std::to_string(entry + 1) + "\"/>\n";
    UseTileset(work, xml + "<tile sprite=\"t/goal\" type=\"" + std::to_string(kTileGoal) + "\"/>\n</tileset>\n");
    const int half = 43, goal = 44;
    LayoutLogicPair_t layout;
    EXPECT_FALSE(layout.FacesMatch(half, goal, true));
    EXPECT_FALSE(layout.FacesMatch(goal, half, true));
    EXPECT_TRUE(layout.FacesMatch(goal, goal, true));
    EXPECT_TRUE(layout.FacesMatch(41, 42, true));

    Load(layout, {{0, 0, 0, kTileGoal}, {0, 0, 4, 0}, {0, 0, 8, kTileGoal}}, 1);
    Faces(layout, {goal, half, goal});
    EXPECT_FALSE(layout.CanPair(0, 1));
    EXPECT_FALSE(layout.CanPair(1, 0));
    EXPECT_TRUE(layout.CanPair(0, 2));
}

TEST_F(LayoutTest, LogicalPoolHoldsTheOddFacesOfHalfTheOrdinaryEntries) {
    work.Write("assets/tilesets/odd.xml", TilesetXml(43));
    work.Write("assets/tilesets/tilesets.xml", "<tilesets><tileset name=\"odd\" path=\"tilesets/odd.xml\"/></tilesets>");
    gTilesetCatalog.Clear();
    LoadTilesets("tilesets/tilesets.xml");
    ASSERT_TRUE(gTilesetCatalog.Select(0));
    LayoutLogicPair_t layout;
    std::vector<int32_t> expected;
    for (int f = 1; f <= 41; f += 2) expected.push_back(f);
    EXPECT_EQ(layout.LogicalPool(), expected);
}

TEST_F(LayoutTest, LogicalLayoutPlaysChangeAndRemoverTilesAsOrdinary) {
    const struct {
        const char* what;
        std::vector<int> kinds;
        std::vector<int> expected;
    } cases[] = {
        {"change and remover", {kTileChange, kTileRemover, 0, 0}, {0, 0, 0, 0}},
        {"a lone change takes the swap along", {kTileChange, kTileSwap, 0, 0}, {0, 0, 0, 0}},
        {"goals are never taken along", {kTileGoal, kTileChange, kTileTimer, kTileSwap}, {kTileGoal, 0, 0, kTileSwap}},
        {"nothing to convert", {kTileSwap, kTileTimer, 0, 0}, {kTileSwap, kTileTimer, 0, 0}},
    };
    for (const auto& c : cases) {
        LayoutLogicPair_t layout;
        std::vector<Entry> entries;
        for (size_t i = 0; i < c.kinds.size(); ++i) entries.push_back({0, 0, static_cast<int>(i) * 4, c.kinds[i]});
        Load(layout, entries, 1);
        for (size_t i = 0; i < c.kinds.size(); ++i) EXPECT_EQ(layout.KindOf(i), c.expected[i]) << c.what << " " << i;
    }
}

// The tiles no plan can take (a tower of three: the top one pairs with the tile beside it,
// then the two left lie one on the other) are still dealt the two halves of a pair.
TEST_F(LayoutTest, LogicalLeftoversAreDealtBothHalvesOfAPair) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        LayoutLogicPair_t layout;
        Load(layout, {{0, 4, 4, 0}, {1, 4, 4, 0}, {2, 4, 4, 0}, {0, 4, 10, 0}}, 3);
        SRand(seed);
        layout.Deal(true);
        ASSERT_EQ(layout.mLastDealPlan.mOutcome, PlanOutcome::kImpossible);
        std::map<int, int> odd, even;
        for (int i = 0; i < layout.mTileCount; ++i) {
            const int face = layout.First(i).mFace;
            (face % 2 ? odd[face] : even[face - 1])++;
        }
        EXPECT_EQ(odd, even);
    }
}

TEST_F(LayoutTest, LogicalDealGivesBothHalvesOfEachPairAndClearsTheShippedLayouts) {
    for (const char* name : {"pairs1.xml", "pairs2.xml"}) {
        LayoutLogicPair_t layout;
        ASSERT_TRUE(layout.LoadXml(CopyShippedLayout(work, name))) << name;
        layout.mSelected = 2;  // the deal leaves the picks alone
        layout.Deal(true);
        EXPECT_EQ(layout.mSelected, 2);
        layout.mSelected = -1;
        std::map<int, int> odd, even;
        for (int i = 0; i < layout.mTileCount; ++i) {
            if (layout.KindOf(i) != kTileOrdinary) continue;
            const int face = layout.First(i).mFace;
            ASSERT_GE(face, 1);
            ASSERT_LE(face, 44);
            (face % 2 ? odd[face] : even[face - 1])++;
        }
        EXPECT_EQ(odd, even) << name;
        EXPECT_FALSE(layout.mMoves.empty()) << name;
        EXPECT_GE(SolveGreedy(layout, 30), 0) << name;
    }
}
