// Bottom collectors: the slots filled from the free faces in tile order, tiles collected
// alone while their face is shown, slots closed when their face runs out or their hold
// ends, and the shipped layouts played out one tile at a time.
#include "GameTypesFixture.h"
#include "mahjong/LayoutCollectors.h"

using namespace layouttest;

namespace {
struct CollectorRecorder : Recorder {
    void OnCollectorFilled(TileQuarter*, int32_t index) override { events.push_back("filled " + std::to_string(index)); }
    void OnCollectorCleared(TileQuarter*, int32_t index) override {
        events.push_back("cleared " + std::to_string(index));
    }
    void OnCollectorCompleted(TileQuarter*, int32_t index) override {
        events.push_back("completed " + std::to_string(index));
    }
};
std::vector<int> Shown(const LayoutBottomColls_t& layout) {
    std::vector<int> faces;
    for (const TileQuarter& slot : layout.mExtraSlots) faces.push_back(slot.mFace);
    return faces;
}
// Faces as the test gives them, then the slots as a deal leaves them.
void Start(LayoutBottomColls_t& layout, const std::vector<int>& faces) {
    for (size_t i = 0; i < faces.size(); ++i) layout.SetTileFace(static_cast<int>(i), faces[i]);
    layout.RefreshExtras();
    layout.RefillCollectors();
}
}  // namespace

TEST_F(LayoutTest, CollectorsTakeFreeFacesAndCloseWhenTheirFaceRunsOut) {
    LayoutBottomColls_t layout;
    CollectorRecorder recorder;
    layout.mLayoutListener = &recorder;
    // Tile 2 lies on tile 3; the others are free.
    Load(layout,
         {{0, 0, 0, 0}, {0, 0, 4, 0}, {1, 0, 8, 0}, {0, 0, 8, 0}, {0, 0, 12, 0}, {0, 0, 16, 0}, {0, 0, 20, 0},
          {0, 0, 24, 0}},
         2);
    Start(layout, {5, 5, 6, 12, 7, 9, 10, 8});
    // Free faces in tile order; the two free tiles of face 5 open two slots.
    EXPECT_EQ(Shown(layout), (std::vector<int>{5, 5, 6, 7, 9}));
    EXPECT_EQ(layout.Collector(0).mAvailable, 2);
    std::vector<LayoutMove> moves = layout.mMoves;
    std::sort(moves.begin(), moves.end());
    EXPECT_EQ(moves, (std::vector<LayoutMove>{{0, -1}, {1, -1}, {2, -1}, {4, -1}, {5, -1}}));

    const struct {
        const char* what;
        int tile;
        bool taken;
        std::vector<std::string> events;
        std::vector<int> shown;
    } steps[] = {
        {"a face no slot shows", 6, false, {"rejected"}, {5, 5, 6, 7, 9}},
        // The last free 6 closes its slot; the face under it came free and takes the slot.
        {"the only free 6", 2, true, {"cleared 2", "pair 2"}, {5, 5, 12, 7, 9}},
        {"the first 5: both of its slots start their hold", 0, true, {"filled 0", "filled 1", "pair 0"},
         {5, 5, 12, 7, 9}},
        {"the last 5 completes both", 1, true, {"completed 0", "cleared 0", "completed 1", "cleared 1", "pair 1"},
         {10, 8, 12, 7, 9}},
    };
    for (const auto& s : steps) {
        layout.mClock += 10.0f;  // no combos
        recorder.events.clear();
        EXPECT_EQ(Click(layout, s.tile), s.taken) << s.what;
        EXPECT_EQ(layout.IsOnBoard(s.tile), !s.taken) << s.what;
        EXPECT_EQ(recorder.events, s.events) << s.what;
        EXPECT_EQ(Shown(layout), s.shown) << s.what;
    }
    EXPECT_EQ(layout.mSelected, -1);
    // A click beside the tiles picks nothing and is not a rejected pick either.
    recorder.events.clear();
    layout.OnPointerMove(5.0f, 5.0f);
    EXPECT_FALSE(layout.OnPointerUp());
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(LayoutTest, CollectorsCloseFiveSecondsAfterTheirLastCollection) {
    LayoutBottomColls_t layout;
    CollectorRecorder recorder;
    layout.mLayoutListener = &recorder;
    // Tile 1 lies across tiles 2 and 3.
    Load(layout, {{0, 0, 0, 0}, {1, 0, 5, 0}, {0, 0, 4, 0}, {0, 0, 6, 0}}, 2);
    Start(layout, {5, 6, 5, 5});
    EXPECT_EQ(Shown(layout), (std::vector<int>{5, 6, -1, -1, -1}));
    Click(layout, 1);  // frees the other two 5s; the 5 is shown already
    EXPECT_EQ(Shown(layout), (std::vector<int>{5, -1, -1, -1, -1}));
    Click(layout, 0);
    EXPECT_FLOAT_EQ(layout.Collector(0).mHoldTimer, 5.0f);
    EXPECT_EQ(layout.Collector(0).mCollected, 1);

    recorder.events.clear();
    layout.UpdateExtras(4.9f);
    EXPECT_EQ(layout.Collector(0).mFace, 5);
    EXPECT_TRUE(recorder.events.empty());
    layout.UpdateExtras(0.2f);
    // Closed without a completion, then opened again by the two free 5s.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"cleared 0"}));
    EXPECT_EQ(Shown(layout), (std::vector<int>{5, 5, -1, -1, -1}));
    EXPECT_FLOAT_EQ(layout.Collector(0).mHoldTimer, 0.0f);
    EXPECT_EQ(layout.Collector(0).mAvailable, 2);
    EXPECT_EQ(layout.mMoves.size(), 2u);
}

TEST_F(LayoutTest, CollectorsFaceRuleAndDeal) {
    LayoutBottomColls_t layout;
    EXPECT_TRUE(layout.FacesMatch(7, 7, true));
    EXPECT_FALSE(layout.FacesMatch(28, 29, true));  // groups play no part
    EXPECT_TRUE(layout.FacesMatch(45, 50, true));   // special faces all match each other
    EXPECT_FALSE(layout.FacesMatch(44, 45, true));

    // A special tile's face is never collectable; a goal tile's is.
    Load(layout, {{0, 0, 0, kTileSwap}, {0, 0, 4, kTileGoal}, {0, 0, 8, 0}}, 1);
    layout.Deal(true);
    EXPECT_FALSE(layout.CanCollect(0));
    EXPECT_EQ(layout.First(1).mFace, SpecialFace(kTileGoal));
    EXPECT_EQ(Shown(layout)[0], SpecialFace(kTileGoal));
    EXPECT_EQ(Shown(layout)[1], layout.First(2).mFace);
    EXPECT_FALSE(Click(layout, 0));
    EXPECT_TRUE(layout.IsOnBoard(0));
}

TEST_F(LayoutTest, CollectorsShippedLayoutsPlayOutOneTileAtATime) {
    for (const char* name : {"collectors1.xml", "collectors2.xml"}) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SRand(seed);
            LayoutBottomColls_t layout;
            ASSERT_TRUE(layout.LoadXml(CopyShippedLayout(work, name))) << name;
            layout.Deal(true);
            EXPECT_FALSE(layout.mMoves.empty()) << name;
            for (const LayoutMove& move : layout.mMoves) EXPECT_EQ(move[1], -1) << name;
            EXPECT_TRUE(PlayOut(layout)) << name << " seed " << seed;
        }
    }
}
