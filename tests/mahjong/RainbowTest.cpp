// Rainbow: the seven colours taken alone and in order, the bar, undo, and the end tests.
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
