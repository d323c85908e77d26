// Four rivers: lines of at most three segments through empty positions and the margin,
// the free test that ignores side neighbours, no shade, and the shipped layouts played out.
#include <climits>
#include <set>

#include "GameTypesFixture.h"
#include "mahjong/LayoutRivers.h"

using namespace layouttest;

namespace {
// A tile at field position (x, y): rows and columns in half tiles are twice that.
Entry At(int x, int y, int layer = 0) { return {layer, 2 * y, 2 * x, 0}; }
}  // namespace

TEST_F(LayoutTest, RiversLinesTakeTheFewestSegments) {
    const struct {
        const char* what;
        std::vector<Entry> tiles;  // tiles 0 and 1 are the two ends
        int segments;
    } cases[] = {
        {"neighbours walled in",
         {At(5, 5), At(6, 5), At(4, 5), At(7, 5), At(5, 4), At(6, 4), At(5, 6), At(6, 6)},
         1},
        {"straight across empty positions", {At(3, 3), At(7, 3)}, 1},
        {"one turn", {At(3, 3), At(7, 6)}, 2},
        {"a U over a tile between them", {At(3, 5), At(7, 5), At(5, 5), At(3, 6), At(7, 6)}, 3},
        {"a Z through the gap between them", {At(3, 2), At(9, 6), At(4, 2), At(8, 6)}, 3},
        {"the far ends of the top row, through the margin above",
         {At(0, 0), At(19, 0), At(1, 0), At(5, 0), At(10, 0), At(18, 0), At(0, 1), At(19, 1)},
         3},
        {"the far ends of the bottom row, through the margin below", {At(0, 11), At(19, 11), At(9, 11)}, 3},
        // a leaves only upwards, b is entered only from its left: up, right, down, right.
        {"four segments",
         {At(3, 5), At(8, 8), At(2, 5), At(4, 5), At(3, 6), At(8, 7), At(9, 8), At(8, 9)},
         4},
        {"walled in", {At(3, 5), At(8, 8), At(2, 5), At(4, 5), At(3, 6), At(3, 4)}, INT_MAX},
    };
    for (const auto& c : cases) {
        Layout4Rivers_t layout;
        Load(layout, c.tiles, 1);
        std::vector<int> faces(c.tiles.size(), 9);
        faces[0] = faces[1] = 5;
        Faces(layout, faces);
        EXPECT_EQ(layout.FindRiverPath(0, 1), c.segments) << c.what;
        EXPECT_EQ(layout.FindRiverPath(1, 0), c.segments) << c.what << " (the other way)";
        EXPECT_EQ(layout.CanPair(0, 1), c.segments <= 3) << c.what;
        bool listed = false;
        for (const LayoutMove& move : layout.mMoves)
            listed |= (move[0] == 0 && move[1] == 1) || (move[0] == 1 && move[1] == 0);
        EXPECT_EQ(listed, c.segments <= 3) << c.what;
        if (c.segments <= 3) {
            EXPECT_EQ(layout.mPathPoints.size(), static_cast<size_t>(c.segments) + 1) << c.what;
        }
    }
}

TEST_F(LayoutTest, RiversTilesAreHeldOnlyByATileAbove) {
    Layout4Rivers_t layout;
    Recorder recorder;
    layout.mLayoutListener = &recorder;
    layout.mShadeBlocked = true;
    // A row of three with a tile lying on the first; two more tiles of the middle's face.
    Load(layout, {At(3, 3), At(4, 3), At(5, 3), At(3, 3, 1), At(4, 5)}, 2);
    Faces(layout, {7, 8, 9, 11, 8});
    Click(layout, 0);
    EXPECT_EQ(layout.mSelected, 3);  // the click lands on the tile lying on it
    layout.mSelected = -1;
    float x, y;
    Centre(layout, 1, x, y);
    layout.OnPointerMove(x, y);
    EXPECT_EQ(layout.mHovered, 1);  // between two tiles on its row
    EXPECT_TRUE(layout.OnPointerUp());
    EXPECT_EQ(layout.mSelected, 1);
    EXPECT_FALSE(layout.IsTileFree(0));
    EXPECT_TRUE(layout.IsTileFree(1));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(layout.IsTileShaded(layout.First(i), i)) << i;
    // The middle tile pairs with the one two rows down: a straight line down one empty row.
    EXPECT_TRUE(Click(layout, 4));
    EXPECT_FALSE(layout.IsOnBoard(1));
    EXPECT_FALSE(layout.IsOnBoard(4));
    EXPECT_TRUE(recorder.Has("pair 4"));
}

TEST_F(LayoutTest, RiversShippedLayoutsAreFlatAndPlayOut) {
    for (const char* name : {"rivers1.xml", "rivers2.xml"}) {
        Layout4Rivers_t layout;
        ASSERT_TRUE(layout.LoadXml(CopyShippedLayout(work, name))) << name;
        std::set<std::pair<int, int>> positions;
        for (int i = 0; i < layout.mTileCount; ++i) {
            const TileQuarter& q = layout.First(i);
            EXPECT_EQ(q.mLayer, 0) << name;
            EXPECT_EQ(q.mRow % 2, 0) << name << " tile " << i;
            EXPECT_EQ(q.mCol % 2, 0) << name << " tile " << i;
            positions.insert({q.mRow, q.mCol});
        }
        EXPECT_EQ(positions.size(), static_cast<size_t>(layout.mTileCount)) << name;
        EXPECT_EQ(layout.mTileCount % 2, 0) << name;
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SRand(seed);
            ASSERT_TRUE(layout.LoadXml(CopyShippedLayout(work, name)));
            layout.Deal(true);
            EXPECT_GE(SolveGreedy(layout, 40), 0) << name << " seed " << seed;
        }
    }
}
