// Drawing order, marks and shade, the update's fade and clock, the shuffle and the
// collapse order of a layout.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "DrawingTest.h"
#include "LayoutFixture.h"
#include "mahjong/EffectShuffle.h"
#include "mahjong/LayoutCollectors.h"
#include "mahjong/LayoutRainbow.h"
#include "mahjong/LayoutSolitaire.h"

using namespace layouttest;

namespace {

std::vector<int> Order(const std::vector<TileQuarter*>& list) {
    std::vector<int> order;
    for (const TileQuarter* q : list) order.push_back(q->mTileIndex);
    return order;
}

}  // namespace

// The board puts marks and score texts on a slot at its picture's centre, as on a tile.
TEST_F(LayoutTest, ExtraSlotsKnowTheCentresOfTheirPictures) {
    LayoutBottomColls_t collectors;
    LayoutSolitare2_t solitaire;
    LayoutRainbow_t rainbow;
    const struct {
        const char* name;
        const Layout_t& layout;
        std::vector<std::pair<float, float>> centres;
    } cases[] = {
        {"collectors", collectors, {{596, 725}, {671, 725}, {746, 725}, {820, 725}, {894, 725}}},
        {"foundations", solitaire, {{596, 725}, {671, 725}, {746, 725}, {820, 725}}},
        {"rainbow bar", rainbow, {{569, 727}, {646, 727}, {721, 727}, {795, 727}, {870, 727}, {944, 727}, {1020, 727}}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.layout.mExtraSlots.size(), c.centres.size()) << c.name;
        for (size_t i = 0; i < c.centres.size(); ++i) {
            const TileQuarter& slot = c.layout.mExtraSlots[i];
            EXPECT_EQ(slot.mImageX, c.centres[i].first) << c.name << " " << i;
            EXPECT_EQ(slot.mImageY, c.centres[i].second) << c.name << " " << i;
            EXPECT_EQ(slot.mImageX, slot.mTileImage->GetX()) << c.name << " " << i;
        }
    }
}

TEST_F(LayoutTest, DrawOrderRunsDiagonalsFromTopRightToBottomLeft) {
    Layout_t layout;
    // 0: row 1 col 10 (diagonal 9); 1: row 0 col 10 (10); 2: row 2 col 0 (-2); 3: row 0 col 2 (2);
    // 4: row 4 col 6 (2, ties by index); 5: on layer 1.
    Load(layout,
         {{0, 2, 10, 0}, {0, 0, 10, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 4, 6, 0}, {1, 0, 2, 0}}, 2);
    ASSERT_EQ(layout.mDrawRows.size(), 2u);
    EXPECT_EQ(Order(layout.mDrawRows[0]), (std::vector<int>{1, 0, 3, 4, 2}));
    EXPECT_EQ(Order(layout.mDrawRows[1]), (std::vector<int>{5}));

    // A layout taller than it is wide still draws every tile.
    Layout_t tall;
    work.Write("assets/layouts/tall.xml", LayoutXml({{0, 20, 0, 0}, {0, 0, 0, 0}}, 1, 24, 2));
    ASSERT_TRUE(tall.LoadXml("layouts/tall.xml"));
    EXPECT_EQ(Order(tall.mDrawRows[0]), (std::vector<int>{1, 0}));
}

TEST_F(LayoutTest, CollapseOrderGoesBottomLayerFirstTopRowsFirstRightToLeft) {
    Layout_t layout;
    Load(layout, {{0, 0, 0, 0}, {0, 0, 4, 0}, {0, 2, 2, 0}, {1, 0, 0, 0}, {0, 1, 8, 0}}, 2);
    layout.RemoveTile(2, kUndoFace, false, true);
    layout.BuildCollapseOrder();
    EXPECT_EQ(layout.mCollapseOrder, (std::vector<int32_t>{1, 0, 4, 3}));
}

TEST_F(LayoutTest, TileUnderThePointerHigherLayersFirstThenFirstCellReached) {
    Layout_t layout;
    Load(layout, {{0, 0, 0, 0}, {0, 0, 2, 0}, {1, 0, 1, 0}, {0, 4, 0, 0}}, 2);
    const int32_t* a = gCellPositions[0][0][0];
    const int32_t* b = gCellPositions[0][0][2];
    EXPECT_EQ(layout.TileAt(a[0] + 5, a[1] + 5), 0);
    // The boxes of 0 and 1 overlap; the covered cell reached first belongs to tile 0.
    EXPECT_EQ(layout.TileAt(b[0] + 5, b[1] + 66), 0);
    EXPECT_EQ(layout.TileAt(b[0] + 20, b[1] + 66), 1);
    // The tile on layer 1 wins wherever its box reaches.
    const int32_t* top = gCellPositions[1][0][1];
    EXPECT_EQ(layout.TileAt(top[0] + 2, top[1] + 10), 2);
    EXPECT_EQ(layout.TileAt(0, 0), -1);
    layout.RemoveTile(2, kUndoFace, false, true);
    EXPECT_EQ(layout.TileAt(top[0] + 2, top[1] + 10), 0);
}

TEST_F(LayoutTest, VisibilityHidesOnlyFullyBuriedTiles) {
    Layout_t layout;
    // Tile 0 lies under a 3 x 3 cover of tiles (1..4 cover rows 0..3, columns 0..3 of layer 1
    // around it); tile 5 is only half covered.
    Load(layout,
         {{0, 1, 1, 0}, {1, 0, 0, 0}, {1, 0, 2, 0}, {1, 2, 0, 0}, {1, 2, 2, 0}, {0, 10, 10, 0}, {1, 10, 11, 0}},
         2);
    EXPECT_FALSE(layout.First(0).mPartlyVisible);
    EXPECT_TRUE(layout.First(5).mPartlyVisible);
    layout.RemoveTile(4, kUndoFace, false, true);
    EXPECT_TRUE(layout.First(0).mPartlyVisible);
    EXPECT_FALSE(layout.First(4).mPartlyVisible);
}

TEST_F(LayoutTest, FadeTakesTenUpdatesAndOnlyThenTheClockRuns) {
    Layout_t layout;
    layout.mFadeAlpha = 0.0f;
    layout.mFadeState = 0;
    for (int i = 0; i < 9; ++i) layout.Update(0.016f);
    EXPECT_EQ(layout.mFadeState, 0);
    layout.Update(0.016f);
    EXPECT_EQ(layout.mFadeState, 2);
    EXPECT_EQ(layout.mFadeAlpha, 1.0f);
    EXPECT_EQ(layout.mClock, 0.0f);
    layout.Update(0.5f);
    EXPECT_FLOAT_EQ(layout.mClock, 0.5f);
}

TEST_F(LayoutTest, ShuffleDealsOnceAtTheMidpointAndEndsWhenTheEffectsDo) {
    Layout_t layout;
    Recorder events;
    layout.mLayoutListener = &events;
    // With two layers every ordinary tile gets an effect; the special tile never does.
    Load(layout, {{0, 0, 0, 0}, {0, 0, 4, 0}, {1, 0, 0, 0}, {1, 0, 4, 0}, {0, 6, 0, kTileSwap}}, 2);
    layout.Deal(true);
    layout.StartShuffle();
    EXPECT_EQ(layout.mShuffleEffects.size(), 4u);
    EXPECT_EQ(layout.First(4).mShuffleEffect, nullptr);
    int updates = 0;
    while (layout.mShuffleMode == 1 && updates < 1000) {
        layout.Update(0.016f);
        ++updates;
    }
    EXPECT_EQ(events.events, (std::vector<std::string>{"shuffled", "shuffle-end"}));
    EXPECT_NEAR(updates * 0.016f, 2.0f, 0.05f);
    EXPECT_FALSE(layout.mMoves.empty());
    layout.Update(0.016f);
    EXPECT_TRUE(layout.mShuffleEffects.empty());

    // Deep tiles get no effect; with none at all the shuffle ends at the next update.
    Layout_t deep;
    Recorder seen;
    deep.mLayoutListener = &seen;
    Load(deep, {{0, 0, 0, 0}, {1, 0, 0, kTileSwap}, {2, 0, 0, kTileSwap}, {3, 0, 0, kTileSwap}}, 4);
    deep.StartShuffle();
    EXPECT_TRUE(deep.mShuffleEffects.empty());
    deep.Update(0.016f);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"shuffle-end"}));
}

TEST(EffectShuffleTest, MidpointIsReportedUntilAcknowledgedAndTheEffectEndsAtTwoSeconds) {
    EffectShuffle effect(100, 100);
    int updates = 0;
    while (!effect.mMidpointReached) {
        effect.Update(0.125f);
        ++updates;
    }
    EXPECT_EQ(updates, 8);
    effect.Update(0.125f);
    EXPECT_TRUE(effect.mMidpointReached);  // raised again until the layout answers
    effect.AcknowledgeMidpoint();
    effect.Update(0.125f);
    EXPECT_FALSE(effect.mMidpointReached);
    updates += 2;
    while (!effect.Update(0.125f)) ++updates;
    EXPECT_EQ(updates + 1, 16);
    EXPECT_NEAR(effect.mImage.mImageScaleX, 0.1f, 1e-4);
}

// What the layout draws, on a software canvas: tiles, the shade on blocked ones only when
// asked, never on goals, and the marks.
class LayoutPaintTest : public testsupport::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        testsupport::UseGameIdentity();
        std::string tileset = "<tileset>";
        for (int i = 0; i < 50; ++i) tileset += "<tile sprite=\"t/tile\"" + std::string(i == 45 ? " type=\"6\"" : "") + "/>";
        dir.Write("assets/tilesets/p.xml", tileset + "</tileset>");
        dir.Write("assets/tilesets/tilesets.xml", "<x><tileset name=\"p\" path=\"tilesets/p.xml\"/></x>");
        Solid("t/tile.png", 58, 69, testsupport::Rgba{255, 255, 255, 255});
        Solid("textures/collgrey.png", 58, 69, testsupport::Rgba{0, 0, 0, 255});
        Solid("textures/over.png", 20, 20, testsupport::Rgba{255, 0, 0, 255});
        gTilesetCatalog.Clear();
        LoadTilesets("tilesets/tilesets.xml");
        gTilesetCatalog.Select(0);
        LayoutsInit();
    }
    void TearDown() override {
        gTilesetCatalog.Clear();
        LayoutsShutdown();
    }
    testsupport::Rgba At(const TileQuarter& q) { return canvas.Capture().At(int(q.mImageX), int(q.mImageY) + 20); }
};

TEST_F(LayoutPaintTest, ShadeMarksAndPictures) {
    dir.Write("assets/l.xml", LayoutXml({{0, 0, 0, 0}, {0, 0, 2, 0}, {0, 0, 4, kTileGoal}, {0, 0, 6, 0}}, 1));
    Layout_t layout;
    ASSERT_TRUE(layout.LoadXml("l.xml"));
    for (int i = 0; i < 4; ++i) layout.SetTileFace(i, i == 2 ? 46 : 1);
    layout.DrawLayout();
    EXPECT_EQ(At(layout.First(1)).r, 255);  // no shade unless asked
    layout.mShadeBlocked = true;
    canvas.Clear(testsupport::Rgba{});
    layout.DrawLayout();
    EXPECT_EQ(At(layout.First(0)).r, 255);  // free
    EXPECT_EQ(At(layout.First(1)).r, 0);    // blocked: shaded
    EXPECT_EQ(At(layout.First(2)).r, 255);  // a blocked goal is never shaded

    // The selected tile shows the selection mark only (red at its centre).
    layout.mShadeBlocked = false;
    layout.mSelected = 0;
    layout.mHovered = 0;
    canvas.Clear(testsupport::Rgba{});
    layout.DrawLayout();
    const testsupport::Rgba centre = canvas.Capture().At(int(layout.First(0).mImageX), int(layout.First(0).mImageY));
    EXPECT_EQ(centre.g, 0);
    layout.SetVisible(false);
    canvas.Clear(testsupport::Rgba{});
    layout.DrawLayout();
    ExpectNothingDrawn();
}

// The shipped selection (and hover) picture marks a tile plainly on every shipped tileset:
// a good part of the tile changes strongly under it.
TEST(ShippedSelectionMark, StandsOutOnEveryTileset) {
    testsupport::SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.Ok());
    testsupport::ScopedWorkDir dir;  // restores the working folder afterwards
    ASSERT_EQ(chdir(testsupport::BuildDir().c_str()), 0);
    LayoutsInit();
    int tilesets = 0;
    for (const auto& entry : std::filesystem::directory_iterator("assets/tilesets")) {
        if (!entry.is_directory() || !std::filesystem::exists(entry.path() / "f05.png")) continue;
        SCOPED_TRACE(entry.path().string());
        ++tilesets;
        StaticImage tile;
        tile.Load("tilesets/" + entry.path().filename().string() + "/f05");
        ASSERT_TRUE(tile.GetTexture().IsValid());
        tile.SetPosition(300, 300, true);
        canvas.Clear(testsupport::Rgba{0, 60, 40, 255});
        tile.Draw(1.0f);
        const testsupport::CanvasImage bare = canvas.Capture();
        SelectionMark().SetPosition(300, 300, true);
        SelectionMark().Draw(1.0f);
        const testsupport::CanvasImage marked = canvas.Capture();
        const int w = static_cast<int>(tile.GetWidth()), h = static_cast<int>(tile.GetHeight());
        int strong = 0;
        for (int y = 300 - h / 2; y < 300 + h / 2; ++y)
            for (int x = 300 - w / 2; x < 300 + w / 2; ++x) {
                const testsupport::Rgba a = bare.At(x, y), b = marked.At(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 100) ++strong;
            }
        EXPECT_GT(strong, w * h * 15 / 100) << strong << " of " << w * h;
    }
    EXPECT_GE(tilesets, 2);
    LayoutsShutdown();
}
