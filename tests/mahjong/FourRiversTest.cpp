// Four rivers: lines of at most three segments through empty positions and the margin,
// the free test that ignores side neighbours, no shade, and the shipped layouts played out.
#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cmath>
#include <set>

#include "GameTypesFixture.h"
#include "ImageFixtures.h"
#include "mahjong/LayoutRivers.h"
#include "tools/assetgen/RiversPicture.h"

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
        {"corner to corner, one corner open", {At(5, 5), At(6, 6), At(6, 5)}, 2},
        // Touching at a corner is no side: with both corners taken the line goes round.
        {"corner to corner, both corners taken", {At(5, 5), At(6, 6), At(6, 5), At(5, 6)}, 4},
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

// A tile of a higher layer takes its position as much as one of the first: two tiles
// walled in but for the position between them, where a tile of layer 1 lies (over no tile),
// are joined by no line until it leaves.
TEST_F(LayoutTest, RiversLinesAreBlockedByATileOfAnyLayer) {
    Layout4Rivers_t layout;
    Load(layout,
         {At(3, 5), At(5, 5), At(4, 5, 1), At(2, 5), At(3, 4), At(3, 6), At(6, 5), At(5, 4), At(5, 6)}, 2);
    Faces(layout, {5, 5, 11, 9, 9, 9, 9, 9, 9});
    ASSERT_TRUE(layout.IsTileFree(0));
    ASSERT_TRUE(layout.IsTileFree(1));
    EXPECT_EQ(layout.FindRiverPath(0, 1), INT_MAX);
    EXPECT_FALSE(layout.CanPair(0, 1));
    const auto offered = [&layout] {
        for (const LayoutMove& move : layout.mMoves)
            if ((move[0] == 0 && move[1] == 1) || (move[0] == 1 && move[1] == 0)) return true;
        return false;
    };
    EXPECT_FALSE(offered());
    // With the tile of layer 1 gone, one straight segment joins them.
    layout.SetTileOnGrid(2, false);
    layout.ComputeMoves();
    EXPECT_EQ(layout.FindRiverPath(0, 1), 1);
    EXPECT_TRUE(layout.CanPair(0, 1));
    EXPECT_TRUE(offered());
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

// The help picture of the rule shows a pair that the rule lets go, and its line is the one
// the layout finds: its gold runs along every segment of that line between the tiles, and
// there is no gold anywhere else on the cloth.
TEST_F(LayoutTest, RiversHelpPictureShowsTheLineTheRuleFinds) {
    using namespace riverspicture;
    // The pictured field on the board, two places in from the edge, walled in by tiles one
    // place outside its margin so that a line has no more room than on the picture.
    std::vector<Entry> tiles(2);
    for (int r = -2; r <= kRows + 1; ++r)
        for (int col = -2; col <= kCols + 1; ++col) {
            const bool wall = r == -2 || col == -2 || r == kRows + 1 || col == kCols + 1;
            const char place = wall ? '#' : (r < 0 || col < 0 || r >= kRows || col >= kCols) ? '.' : kField[r][col];
            if (place == 'A') tiles[0] = At(col + 2, r + 2);
            else if (place == 'B') tiles[1] = At(col + 2, r + 2);
            else if (place == '#') tiles.push_back(At(col + 2, r + 2));
        }
    Layout4Rivers_t layout;
    Load(layout, tiles, 1);
    const int segments = layout.FindRiverPath(0, 1);
    ASSERT_LE(segments, Layout4Rivers_t::kMaxSegments) << "the pictured pair cannot be taken";
    ASSERT_EQ(layout.mPathPoints.size(), static_cast<size_t>(segments) + 1);

    SDL_Surface* loaded = testsupport::ReadImage(testsupport::BuildDir() + "/assets/textures/gui/help/rivers.png");
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    auto pixel = [&](int x, int y) { return static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch + x * 4; };
    // The line's gold (246, 208, 110), apart from the rim's darker gold and the tiles.
    auto gold = [&](int x, int y) {
        const uint8_t* p = pixel(x, y);
        return p[0] >= 225 && p[1] >= 185 && p[1] <= 230 && p[2] >= 80 && p[2] <= 140;
    };
    auto underTile = [&](float x, float y) {
        for (int r = 0; r < kRows; ++r)
            for (int col = 0; col < kCols; ++col)
                if (kField[r][col] != '.' && x >= TileLeft(col) - 1 && x <= TileLeft(col) + kTileW + kShadow + 1 &&
                    y >= TileTop(r) - 1 && y <= TileTop(r) + kTileH + kShadow + 1)
                    return true;
        return false;
    };
    // The line in picture pixels: the layout's points are in half places, from the board's
    // field (two places in) back to the picture's.
    std::vector<std::pair<float, float>> corners;
    for (const auto& point : layout.mPathPoints)
        corners.emplace_back(PlaceX(point.first / 2 - 2), PlaceY(point.second / 2 - 2));
    auto distanceToLine = [&](float x, float y) {
        float best = 1e9f;
        for (size_t i = 1; i < corners.size(); ++i) {
            const float x0 = std::min(corners[i - 1].first, corners[i].first);
            const float x1 = std::max(corners[i - 1].first, corners[i].first);
            const float y0 = std::min(corners[i - 1].second, corners[i].second);
            const float y1 = std::max(corners[i - 1].second, corners[i].second);
            const float dx = x < x0 ? x0 - x : x > x1 ? x - x1 : 0.0f;
            const float dy = y < y0 ? y0 - y : y > y1 ? y - y1 : 0.0f;
            best = std::min(best, std::hypot(dx, dy));
        }
        return best;
    };
    for (size_t i = 1; i < corners.size(); ++i) {
        int seen = 0;
        for (float t = 0.0f; t <= 1.0f; t += 0.02f) {
            const float x = corners[i - 1].first + t * (corners[i].first - corners[i - 1].first);
            const float y = corners[i - 1].second + t * (corners[i].second - corners[i - 1].second);
            if (underTile(x, y)) continue;
            ++seen;
            EXPECT_TRUE(gold(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))))
                << "segment " << i << " at " << x << ", " << y;
        }
        EXPECT_GT(seen, 0) << "segment " << i << " lies under tiles only";
    }
    int stray = 0;
    for (int y = 8; y < picture->h - 8; ++y)
        for (int x = 8; x < picture->w - 8; ++x)
            if (gold(x, y) && distanceToLine(static_cast<float>(x), static_cast<float>(y)) > kLineWidth) ++stray;
    EXPECT_EQ(stray, 0) << "gold pixels away from the line the rule finds";
    SDL_FreeSurface(picture);
}
