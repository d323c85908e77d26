// The pair rules the random player holds the game to (PairRules.h): on random boards they
// agree with the game's own free test and four-rivers line on every tile and pair, and
// for each game type they refuse what its rule forbids.
#include <random>
#include <set>

#include "../mahjong/LayoutFixture.h"
#include "PairRules.h"
#include "mahjong/LayoutRivers.h"

using namespace layouttest;

namespace {

// Random tiles on `layers` layers, none overlapping another of its layer; on even rows and
// columns only when `even` (the four rivers' places).
std::vector<Entry> RandomTiles(std::mt19937& rng, int count, int layers, bool even) {
    std::vector<Entry> tiles;
    std::set<std::pair<int, int>> taken[kLayoutLayers];
    for (int tries = 0; static_cast<int>(tiles.size()) < count && tries < 20 * count; ++tries) {
        const int layer = static_cast<int>(rng() % static_cast<unsigned>(layers));
        int row = static_cast<int>(rng() % (kLayoutRows - 1)), col = static_cast<int>(rng() % (kLayoutCols - 1));
        if (even) row -= row % 2, col -= col % 2;
        bool clear = true;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) clear = clear && !taken[layer].count({row + dr, col + dc});
        if (!clear) continue;
        taken[layer].insert({row, col});
        tiles.push_back({layer, row, col, 0});
    }
    return tiles;
}

}  // namespace

TEST_F(LayoutTest, PairRulesAgreeWithTheGameOnRandomBoards) {
    std::mt19937 rng(7);
    int joined = 0, apart = 0, free = 0, held = 0;
    for (int board = 0; board < 6; ++board) {
        // Crowded flat fields: side, corner and distant neighbours, lines round the margin.
        Layout4Rivers_t rivers;
        Load(rivers, RandomTiles(rng, 40 + board * 10, 1, true), 1);
        const pairrules::SeenBoard seenRivers = pairrules::See(rivers);
        const pairrules::Rules riverRules(seenRivers, GetCurrentTileset());
        for (int a = 0; a < rivers.mTileCount; ++a)
            for (int b = a + 1; b < rivers.mTileCount; ++b) {
                const bool line = riverRules.RiverLine(a, b);
                ASSERT_EQ(rivers.AreJoined(a, b), line) << "board " << board << ", tiles " << a << " and " << b;
                ++(line ? joined : apart);
            }
        // Stacks of three layers for the free test.
        Layout_t usual;
        Load(usual, RandomTiles(rng, 90, 3, false), 3);
        const pairrules::SeenBoard seenUsual = pairrules::See(usual);
        const pairrules::Rules usualRules(seenUsual, GetCurrentTileset());
        for (int t = 0; t < usual.mTileCount; ++t) {
            ASSERT_EQ(usual.IsTileFree(t), usualRules.Free(t)) << "board " << board << ", tile " << t;
            ASSERT_EQ(usual.IsTileUncovered(t), !usualRules.Covered(t)) << "board " << board << ", tile " << t;
            ++(usualRules.Free(t) ? free : held);
        }
    }
    // The boards gave both answers often enough to tell.
    EXPECT_GT(joined, 1000);
    EXPECT_GT(apart, 1000);
    EXPECT_GT(free, 100);
    EXPECT_GT(held, 100);
}

TEST_F(LayoutTest, PairRulesRefuseWhatEachGameTypeForbids) {
    struct Tile {
        int row, col, face, section;
    };
    const struct {
        const char* what;
        int gameType;
        std::vector<Tile> tiles;  // on layer 0; tiles 0 and 1 are taken
        bool alone;               // tile 0 taken alone
        std::vector<int> shown;   // the collectors' faces
        bool allowed;
    } cases[] = {
        {"usual: two flowers", kGameUsual, {{0, 0, 28, 0}, {0, 8, 31, 0}}, false, {}, true},
        {"usual: a flower and a season", kGameUsual, {{0, 0, 28, 0}, {0, 8, 36, 0}}, false, {}, false},
        {"rivers: side by side among others", kGameFourRivers,
         {{4, 4, 3, 0}, {4, 6, 3, 0}, {4, 2, 9, 0}, {4, 8, 9, 0}}, false, {}, true},
        {"rivers: corner to corner, one corner open", kGameFourRivers,
         {{4, 4, 3, 0}, {6, 6, 3, 0}, {4, 6, 9, 0}}, false, {}, true},
        {"rivers: corner to corner, both corners taken", kGameFourRivers,
         {{4, 4, 3, 0}, {6, 6, 3, 0}, {4, 6, 9, 0}, {6, 4, 9, 0}}, false, {}, false},
        {"logical pairs: 3 and 4", kGameLogicalPairs, {{0, 0, 3, 0}, {0, 8, 4, 0}}, false, {}, true},
        {"logical pairs: 4 and 5", kGameLogicalPairs, {{0, 0, 4, 0}, {0, 8, 5, 0}}, false, {}, false},
        {"great wall: across the sides", kGameGreatWall, {{0, 0, 3, 1}, {0, 8, 3, 2}}, false, {}, true},
        {"great wall: one side", kGameGreatWall, {{0, 0, 3, 1}, {0, 8, 3, 1}}, false, {}, false},
        {"great wall: the wall itself", kGameGreatWall, {{0, 0, 3, 0}, {0, 8, 3, 2}}, false, {}, false},
        {"collectors: a face shown", kGameCollectors, {{0, 0, 3, 0}}, true, {-1, 3, -1}, true},
        {"collectors: every collector empty", kGameCollectors, {{0, 0, 3, 0}}, true, {-1, -1, -1}, true},
        {"collectors: a face not shown", kGameCollectors, {{0, 0, 3, 0}}, true, {-1, 4, -1}, false},
        {"collectors: two at once", kGameCollectors, {{0, 0, 3, 0}, {0, 8, 3, 0}}, false, {3}, false},
        {"solitaire: the highest card of its suit", kGameSolitaire, {{0, 0, 20, 0}, {0, 8, 19, 0}}, true, {}, true},
        {"solitaire: a card below another of its suit", kGameSolitaire,
         {{0, 0, 19, 0}, {0, 8, 20, 0}}, true, {}, false},
        {"solitaire: two cards of one face", kGameSolitaire, {{0, 0, 20, 0}, {0, 8, 20, 0}}, false, {}, false},
        {"solitaire: two equal faces past the cards", kGameSolitaire,
         {{0, 0, 57, 0}, {0, 8, 57, 0}}, false, {}, true},
    };
    for (const auto& c : cases) {
        pairrules::SeenBoard seen;
        for (const Tile& t : c.tiles) seen.tiles.push_back({0, t.row, t.col, t.face, t.section, true});
        seen.shownFaces = c.shown;
        const std::string breach = pairrules::Rules(seen, GetCurrentTileset()).Breach(c.gameType, 0, c.alone ? -1 : 1);
        EXPECT_EQ(breach.empty(), c.allowed) << c.what << ": " << breach;
    }
}
