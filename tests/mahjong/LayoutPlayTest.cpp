// Play on a layout: hover and clicks, pairs, combos and the time bonus, the special
// tiles' bonuses and undo of every kind of step.
#include <cstring>
#include <functional>

#include "LayoutFixture.h"

using namespace layouttest;

namespace {

// A row of three (0..2), a lone tile (3), and a column of special tiles at column 0.
const std::vector<Entry> kBoard = {
    {0, 0, 0, 0}, {0, 0, 2, 0}, {0, 0, 4, 0}, {0, 6, 0, 0},  {0, 6, 4, 0}, {0, 6, 8, 0},
    {0, 12, 0, kTileSwap}, {0, 14, 4, kTileChange}, {0, 16, 8, kTileRemover}, {0, 18, 12, kTileTimer},
};

struct Snapshot {
    std::vector<bool> present;
    std::vector<int> faces;
    bool operator==(const Snapshot& o) const { return present == o.present && faces == o.faces; }
};

Snapshot Take(const Layout_t& layout) {
    Snapshot s;
    for (int i = 0; i < layout.mTileCount; ++i) {
        s.present.push_back(layout.IsOnBoard(i));
        s.faces.push_back(layout.First(i).mFace);
    }
    return s;
}

}  // namespace

class LayoutPlayTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        Load(layout, kBoard, 1);
        Faces(layout, {1, 2, 1, 2, 1, 3});
        layout.mLayoutListener = &events;
    }
    Layout_t layout;
    Recorder events;
};

TEST_F(LayoutPlayTest, ClicksPickTakeAndReject) {
    float x, y;
    Centre(layout, 1, x, y);
    EXPECT_TRUE(layout.OnPointerMove(x, y));  // a tile is pointed at ...
    EXPECT_EQ(layout.mHovered, -1);           // ... but a blocked one is not hovered
    EXPECT_EQ(layout.mPointed, 1);
    EXPECT_FALSE(layout.OnPointerUp());
    EXPECT_EQ(events.events, (std::vector<std::string>{"sideblocked", "rejected"}));

    events.events.clear();
    EXPECT_TRUE(Click(layout, 0));
    EXPECT_EQ(layout.mSelected, 0);
    Click(layout, 1);  // blocked: the first pick stays
    EXPECT_EQ(layout.mSelected, 0);
    EXPECT_TRUE(Click(layout, 0));  // the same tile again stays picked
    EXPECT_EQ(layout.mSelected, 0);
    // A failed pair attempt makes the clicked tile the new first pick.
    EXPECT_TRUE(Click(layout, 3));
    EXPECT_EQ(layout.mSelected, 3);
    EXPECT_EQ(events.events, (std::vector<std::string>{"selected 0", "sideblocked", "rejected", "selected 0",
                                                       "rejected", "selected 3"}));

    events.events.clear();
    Click(layout, 0);
    EXPECT_TRUE(Click(layout, 2));
    EXPECT_FALSE(layout.IsOnBoard(0));
    EXPECT_FALSE(layout.IsOnBoard(2));
    EXPECT_EQ(layout.mSelected, -1);
    EXPECT_TRUE(events.Has("pair 2"));
    EXPECT_TRUE(layout.IsTileFree(1));  // the middle tile is free now
    EXPECT_EQ(layout.mRemainingTiles, 8);
    EXPECT_EQ(layout.mRemainingPlayable, 4);
}

TEST_F(LayoutPlayTest, QuickPairsBuildACombosThenATimeBonus) {
    // Ten pairs of one face on a grid of lone tiles, every tile free on its own.
    Layout_t row;
    Recorder seen;
    std::vector<Entry> tiles;
    for (int i = 0; i < 20; ++i) tiles.push_back({0, (i / 4) * 4, (i % 4) * 8, 0});
    Load(row, tiles, 1);
    Faces(row, std::vector<int>(20, 4));
    row.mLayoutListener = &seen;
    row.Update(3.0f);  // the first pair comes more than 2.5 s after the deal
    // The bonus starts at the fourth pair; the three pairs during it run the count down to
    // 0, the next update ends it, and quick pairs after it build the next one.
    const std::vector<std::vector<std::string>> expected = {
        {}, {}, {"combo 2"}, {"combo 3", "timebonus"}, {}, {}, {}, {}, {"combo 2"}, {"combo 3", "timebonus"}};
    const int combos[] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3};
    const bool active[] = {false, false, false, true, true, true, false, false, false, true};
    for (int p = 0; p < 10; ++p) {
        seen.events.clear();
        Click(row, p * 2);
        Click(row, p * 2 + 1);
        std::vector<std::string> got;
        for (const std::string& e : seen.events)
            if (e.rfind("combo", 0) == 0 || e == "timebonus") got.push_back(e);
        EXPECT_EQ(got, expected[p]) << "pair " << p;
        EXPECT_EQ(row.mComboCount, combos[p]) << "pair " << p;
        row.Update(2.4f);
        EXPECT_EQ(row.mTimeBonusActive, active[p]) << "after pair " << p;
    }

    // A pair 2.5 s after the one before starts again from 0.
    Layout_t slow;
    Load(slow, tiles, 1);
    Faces(slow, std::vector<int>(10, 4));
    slow.Update(3.0f);
    Click(slow, 0);
    Click(slow, 1);
    EXPECT_EQ(slow.mComboCount, 0);
    slow.Update(1.0f);
    Click(slow, 2);
    Click(slow, 3);
    EXPECT_EQ(slow.mComboCount, 1);
    slow.Update(2.5f);
    Click(slow, 4);
    Click(slow, 5);
    EXPECT_EQ(slow.mComboCount, 0);
}

TEST_F(LayoutPlayTest, TimeBonusEndsWhenThePairsDuringItRunTheCountDown) {
    layout.mTimeBonusActive = true;
    layout.mTimeBonusLeft = 30.0f;
    layout.mComboCount = 1;
    layout.Update(0.5f);
    EXPECT_TRUE(layout.mTimeBonusActive);
    layout.mComboCount = 0;
    layout.Update(0.5f);
    EXPECT_FALSE(layout.mTimeBonusActive);
    // Without a bonus a combo count survives the updates.
    layout.mTimeBonusLeft = 0.0f;
    layout.mComboCount = 2;
    layout.Update(1.0f);
    EXPECT_EQ(layout.mComboCount, 2);
}

TEST_F(LayoutPlayTest, SpecialTilesArmTheirBonus) {
    Click(layout, 6);
    EXPECT_EQ(layout.mBonusMode, kBonusSwap);
    EXPECT_EQ(layout.mBonusTile, 6);
    EXPECT_EQ(layout.mSelected, -1);
    EXPECT_TRUE(events.Has("armed 1 6"));
    // In a bonus mode blocked ordinary tiles may be hovered, special tiles never.
    float x, y;
    Centre(layout, 1, x, y);
    layout.OnPointerMove(x, y);
    EXPECT_EQ(layout.mHovered, 1);
    Centre(layout, 7, x, y);
    layout.OnPointerMove(x, y);
    EXPECT_EQ(layout.mHovered, -1);

    // The timer tile leaves on the click that picks it and keeps the mode.
    Layout_t timer;
    Recorder seen;
    Load(timer, kBoard, 1);
    timer.mLayoutListener = &seen;
    Click(timer, 9);
    EXPECT_FALSE(timer.IsOnBoard(9));
    EXPECT_EQ(timer.mBonusMode, kBonusNone);
    EXPECT_TRUE(seen.Has("armed 4 9"));
    ASSERT_EQ(timer.mUndoSteps.size(), 1u);
    EXPECT_EQ(timer.mUndoSteps[0][0].mAction, kUndoTimer);
}

TEST_F(LayoutPlayTest, ChangeTurnsEveryMatchingTileIntoTheFirstPicksFace) {
    Click(layout, 7);
    ASSERT_EQ(layout.mBonusMode, kBonusChange);
    Click(layout, 5);  // A: face 3
    Click(layout, 1);  // B: face 2, blocked tiles may be picked in a bonus mode
    EXPECT_TRUE(events.Has("change 1 3 by 7"));
    EXPECT_EQ(layout.First(1).mFace, 3);
    EXPECT_EQ(layout.First(3).mFace, 3);
    EXPECT_FALSE(layout.IsOnBoard(7));
    EXPECT_EQ(layout.mBonusMode, kBonusNone);
}

TEST_F(LayoutPlayTest, RemoverListsEveryMatchingOrdinaryTileFreeOrNot) {
    Click(layout, 8);
    ASSERT_EQ(layout.mBonusMode, kBonusRemover);
    Click(layout, 4);  // face 1: tiles 0, 2 and 4
    EXPECT_TRUE(events.Has("remover 0 2 4 by 8"));
    EXPECT_EQ(layout.mRemoverTargets, (std::vector<int32_t>{0, 2, 4}));
    EXPECT_EQ(layout.mBonusMode, kBonusRemover);
    for (int t : layout.mRemoverTargets) layout.RemoveTile(t, kUndoFace, true, true);
    layout.FinishRemover();
    EXPECT_EQ(layout.mBonusMode, kBonusNone);
    EXPECT_TRUE(layout.mRemoverTargets.empty());
}

// A tile set without a goal face gives goal tiles face 1, the first entry's, which the deal
// gives ordinary tiles too: the remover takes the ordinary tiles of the face picked and
// leaves the goal tiles of that face.
TEST_F(LayoutPlayTest, RemoverLeavesGoalTilesOfItsFace) {
    std::string tiles = TilesetXml();
    const size_t goal = tiles.find(" type=\"6\"");
    ASSERT_NE(goal, std::string::npos);
    work.Write("assets/tilesets/test.xml", tiles.erase(goal, 9));
    gTilesetCatalog.Clear();
    LoadTilesets("tilesets/tilesets.xml");
    ASSERT_TRUE(gTilesetCatalog.Select(0));
    Layout_t board;
    Load(board, {{0, 0, 0, 0}, {0, 0, 4, kTileGoal}, {0, 0, 8, 0}, {0, 6, 0, kTileGoal}, {0, 6, 4, kTileRemover}}, 1);
    ASSERT_EQ(board.First(1).mFace, 1);
    Faces(board, {1, 0, 1});
    Click(board, 4);
    ASSERT_EQ(board.mBonusMode, kBonusRemover);
    Click(board, 2);
    EXPECT_EQ(board.mRemoverTargets, (std::vector<int32_t>{0, 2}));
}

// Flowers match any flower and seasons any season: the change reaches every tile of the
// second pick's group, whatever its kind (the second pick itself included, the first pick
// left alone), and tiles of no group only by their own face; undo gives every face back.
TEST_F(LayoutPlayTest, ChangeReachesTheWholeGroupOfTheSecondPick) {
    const struct {
        const char* what;
        int first, second;
        std::vector<int> facesAfter;
    } cases[] = {
        {"a flower to a plain face", 3, 0, {7, 7, 36, 7, 7, 39, 7}},
        {"a flower to a season", 2, 4, {36, 36, 36, 7, 36, 39, 36}},
        {"a season to a flower", 0, 5, {28, 29, 28, 7, 31, 28, 30}},
        {"a flower to another flower", 0, 1, {28, 28, 36, 7, 28, 39, 28}},
        {"a season to a plain face", 3, 2, {28, 29, 7, 7, 31, 7, 30}},
        {"a plain face to a season", 5, 3, {28, 29, 36, 39, 31, 39, 30}},
    };
    // Flowers on tiles 0, 1, 4 and on a goal tile (10); seasons on 2 and 5.
    std::vector<Entry> board = kBoard;
    board.push_back({0, 20, 0, kTileGoal});
    const std::vector<int> faces = {28, 29, 36, 7, 31, 39, 0, 0, 0, 0, 30};
    const int shown[] = {0, 1, 2, 3, 4, 5, 10};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Layout_t l;
        Recorder seen;
        Load(l, board, 1);
        Faces(l, faces);
        l.mLayoutListener = &seen;
        Click(l, 7);
        ASSERT_EQ(l.mBonusMode, kBonusChange);
        Click(l, c.first);
        Click(l, c.second);
        ASSERT_FALSE(l.IsOnBoard(7));
        for (size_t k = 0; k < std::size(shown); ++k)
            EXPECT_EQ(l.First(shown[k]).mFace, c.facesAfter[k]) << "tile " << shown[k];
        l.Undo();
        for (int t : shown) EXPECT_EQ(l.First(t).mFace, faces[static_cast<size_t>(t)]) << "tile " << t << " after undo";
        EXPECT_TRUE(l.IsOnBoard(7));
    }
}

// Flowers match any flower and seasons any season: the remover takes the picked tile's
// whole group, else the group's other faces would stay on the board without partners.
TEST_F(LayoutPlayTest, RemoverTakesTheWholeGroupOfThePickedFace) {
    const struct {
        const char* what;
        int picked;
        std::vector<int32_t> targets;
    } cases[] = {
        {"a flower", 0, {0, 1, 4}},
        {"a season", 2, {2, 5}},
        {"a face of no group", 3, {3}},
    };
    for (const auto& c : cases) {
        Layout_t l;
        Recorder seen;
        Load(l, kBoard, 1);
        // Three flowers (28, 29, 31), two seasons (36, 39), one other face.
        Faces(l, {28, 29, 36, 7, 31, 39});
        l.mLayoutListener = &seen;
        Click(l, 8);
        ASSERT_EQ(l.mBonusMode, kBonusRemover) << c.what;
        Click(l, c.picked);
        EXPECT_EQ(l.mRemoverTargets, c.targets) << c.what;
        for (int t : std::vector<int32_t>(l.mRemoverTargets)) l.RemoveTile(t, kUndoFace, true, true);
        l.FinishRemover();
        for (int t : c.targets) EXPECT_FALSE(l.IsOnBoard(t)) << c.what << ", tile " << t;
    }
}

TEST_F(LayoutPlayTest, UndoRestoresEveryKindOfStep) {
    const struct {
        const char* what;
        std::function<void(Layout_t&)> play;
    } cases[] = {
        {"pair", [](Layout_t& l) {
             Click(l, 0);
             Click(l, 2);
         }},
        {"timer", [](Layout_t& l) { Click(l, 9); }},
        {"swap",
         [](Layout_t& l) {
             Click(l, 6);
             Click(l, 0);
             Click(l, 5);
             l.ApplySwap();
         }},
        {"change", [](Layout_t& l) {
             Click(l, 7);
             Click(l, 5);
             Click(l, 1);
         }},
        {"remover",
         [](Layout_t& l) {
             Click(l, 8);
             Click(l, 3);
             for (int t : std::vector<int32_t>(l.mRemoverTargets)) l.RemoveTile(t, kUndoFace, true, true);
             l.FinishRemover();
         }},
    };
    for (const auto& c : cases) {
        Layout_t l;
        Recorder seen;
        Load(l, kBoard, 1);
        Faces(l, {1, 2, 1, 2, 1, 3});
        l.mLayoutListener = &seen;
        const Snapshot before = Take(l);
        c.play(l);
        EXPECT_FALSE(Take(l) == before) << c.what;
        ASSERT_EQ(l.mUndoSteps.size(), 1u) << c.what;
        l.Undo();
        EXPECT_TRUE(Take(l) == before) << c.what;
        EXPECT_TRUE(l.mUndoSteps.empty()) << c.what;
        EXPECT_EQ(l.mRemainingTiles, 10) << c.what;
        EXPECT_EQ(seen.Has("cancelled 4 9"), std::string(c.what) == "timer") << c.what;
        // Every cell is covered again exactly where a tile lies.
        Layout_t fresh;
        Load(fresh, kBoard, 1);
        EXPECT_EQ(0, std::memcmp(l.mGrid, fresh.mGrid, sizeof(l.mGrid))) << c.what;
        l.Undo();  // an empty stack changes nothing
        EXPECT_TRUE(Take(l) == before) << c.what;
    }

    // The kind chain's tiles come back with the pair that pulled them.
    Layout_t chain;
    Load(chain, {{0, 0, 0, kTileGoal}, {0, 0, 2, kTileWall}, {0, 0, 4, kTileGoal}, {0, 8, 0, 0}}, 1);
    const Snapshot before = Take(chain);
    chain.mSelected = 0;
    chain.mHovered = 2;
    chain.RemoveSelectedPair();
    EXPECT_FALSE(chain.IsOnBoard(1));
    chain.Undo();
    EXPECT_TRUE(Take(chain) == before);
}
