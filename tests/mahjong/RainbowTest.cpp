// Rainbow: the seven colours taken alone and in order, the bar, undo, and the end tests.
#include "ExactSolver.h"
#include "GameTypesFixture.h"
#include "mahjong/LayoutRainbow.h"

using namespace layouttest;

namespace {
// The seven colours then two ordinary tiles, all free; a tile on top of the last colour
// when covered is asked for.
std::vector<Entry> Colours(bool coverLast = false) {
    std::vector<Entry> entries;
    for (int k = 0; k < 7; ++k) entries.push_back({0, 0, k * 4, kTileRainbowFirst + k});
    entries.push_back({0, 4, 0, 0});
    entries.push_back({0, 4, 4, 0});
    if (coverLast) entries.push_back({1, 0, 24, 0});
    return entries;
}
int ShownColours(const LayoutRainbow_t& layout) {
    int shown = 0;
    for (const TileQuarter& slot : layout.mExtraSlots) shown += slot.mFace != -1;
    return shown;
}
}  // namespace

TEST_F(LayoutTest, RainbowColoursAreTakenAloneInOrder) {
    LayoutRainbow_t layout;
    Recorder recorder;
    layout.mLayoutListener = &recorder;
    Load(layout, Colours(), 1);
    Faces(layout, {0, 0, 0, 0, 0, 0, 0, 3, 3});
    EXPECT_EQ(ShownColours(layout), 0);

    Click(layout, 1);  // the second colour first: nothing happens
    EXPECT_TRUE(layout.IsOnBoard(1));
    EXPECT_EQ(layout.mRainbowProgress, -1);
    Click(layout, 0);
    EXPECT_FALSE(layout.IsOnBoard(0));
    Click(layout, 1);
    EXPECT_FALSE(layout.IsOnBoard(1));
    EXPECT_EQ(layout.mRainbowProgress, 1);
    EXPECT_EQ(ShownColours(layout), 2);
    EXPECT_EQ(layout.mExtraSlots[1].mTileKind, kTileRainbowFirst + 1);
    EXPECT_EQ(layout.mExtraSlots[1].mFace, SpecialFace(kTileRainbowFirst + 1));
    EXPECT_EQ(layout.mExtraSlots[2].mFace, -1);
    EXPECT_EQ(layout.mSelected, -1);

    // A rainbow tile never pairs: with an ordinary tile selected it is refused as a pair.
    Click(layout, 7);
    recorder.events.clear();
    Click(layout, 3);
    EXPECT_TRUE(recorder.Has("rejected"));
    EXPECT_TRUE(layout.IsOnBoard(3));
}

TEST_F(LayoutTest, RainbowLevelEndsOnlyWithTheColoursGone) {
    for (bool covered : {false, true}) {
        LayoutRainbow_t layout;
        Load(layout, Colours(covered), 2);
        Faces(layout, {0, 0, 0, 0, 0, 0, 0, 3, 3, 9});
        for (int k = 0; k < 6; ++k) Click(layout, k);
        layout.mSelected = 7;
        layout.mHovered = 8;
        layout.RemoveSelectedPair();
        ASSERT_TRUE(layout.mMoves.empty());
        EXPECT_FALSE(layout.IsCleared()) << covered;
        // Stuck only when the next colour is not free.
        EXPECT_EQ(layout.HasNoMoves(), covered);
        if (covered) continue;
        Click(layout, 6);
        EXPECT_TRUE(layout.IsCleared());
    }
}

TEST_F(LayoutTest, RainbowUndoRestoresTheBar) {
    LayoutRainbow_t layout;
    Load(layout, Colours(), 1);
    Faces(layout, {0, 0, 0, 0, 0, 0, 0, 3, 3});
    for (int k = 0; k < 7; ++k) Click(layout, k);
    EXPECT_EQ(ShownColours(layout), 7);
    layout.Undo();
    EXPECT_TRUE(layout.IsOnBoard(6));
    EXPECT_EQ(layout.mRainbowProgress, 5);
    EXPECT_EQ(ShownColours(layout), 6);
    Click(layout, 6);
    layout.mSelected = 7;
    layout.mHovered = 8;
    layout.RemoveSelectedPair();
    layout.Undo();
    EXPECT_EQ(ShownColours(layout), 7);
    EXPECT_EQ(layout.mRainbowProgress, 6);
}

// A greedy player: the next colour whenever it is free, else the first offered pair.
TEST_F(LayoutTest, RainbowShippedLayoutsAreClearedFromTheirDeal) {
    for (const char* name : {"rainbow1.xml", "rainbow2.xml"}) {
        LayoutRainbow_t layout;
        ASSERT_TRUE(layout.LoadXml(CopyShippedLayout(work, name))) << name;
        layout.Deal(true);
        int shuffles = 0;
        for (int step = 0; step < 1000 && !layout.IsCleared(); ++step) {
            int next = -1;
            for (int i = 0; i < layout.mTileCount && next < 0; ++i)
                if (layout.IsOnBoard(i) && layout.KindOf(i) == layout.NextColourKind() && layout.IsTileFree(i)) next = i;
            if (next >= 0) {
                Click(layout, next);
                continue;
            }
            ASSERT_FALSE(layout.HasNoMoves() && ++shuffles > 30) << name;
            if (layout.mMoves.empty()) {
                layout.Deal(true);
                continue;
            }
            TakeMove(layout, layout.mMoves[0]);
        }
        EXPECT_TRUE(layout.IsCleared()) << name;
        EXPECT_EQ(layout.mRainbowProgress, 6) << name;
    }
}

// The colours go in the bar's order, so a colour over a tile that the pair needs to free
// the colour before it blocks the board. The exact search follows the order: on the first
// board it finds no way where the game offers no move, on the mirrored one it clears.
TEST_F(LayoutTest, RainbowOrderDecidesWhetherABoardCanBeCleared) {
    const struct {
        const char* what;
        int lowerOverX;  // colour kind lying on X; the other lies under Z
        Solved answer;
    } cases[] = {{"the second colour over X", kTileRainbowFirst + 1, Solved::kStuck},
                 {"the first colour over X", kTileRainbowFirst, Solved::kClearable}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int other = c.lowerOverX == kTileRainbowFirst ? kTileRainbowFirst + 1 : kTileRainbowFirst;
        LayoutRainbow_t layout;
        // X on the left under one colour; Z on the right over the other; X and Z a pair.
        Load(layout, {{0, 0, 0, 0}, {1, 0, 0, c.lowerOverX}, {0, 0, 4, other}, {1, 0, 4, 0}}, 2);
        layout.ResetPlayState();
        Faces(layout, {1, 0, 0, 1});
        EXPECT_EQ(SolveExactly(layout), c.answer);
        EXPECT_EQ(layout.HasNoMoves(), c.answer == Solved::kStuck);
    }
}

// The deal follows the order too: the pair under the second colour must not be dealt to
// the tile over the first colour.
TEST_F(LayoutTest, RainbowDealFollowsTheBarsOrder) {
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        LayoutRainbow_t layout;
        // A under the second colour, C over the first, B and D free.
        Load(layout,
             {{0, 0, 0, 0}, {1, 0, 0, kTileRainbowFirst + 1}, {0, 0, 4, kTileRainbowFirst}, {1, 0, 4, 0},
              {0, 0, 8, 0}, {0, 0, 12, 0}},
             2);
        SRand(seed);
        layout.Deal(true);
        EXPECT_EQ(SolveExactly(layout), Solved::kClearable)
            << "faces " << layout.First(0).mFace << " " << layout.First(3).mFace << " " << layout.First(4).mFace << " "
            << layout.First(5).mFace;
    }
}
