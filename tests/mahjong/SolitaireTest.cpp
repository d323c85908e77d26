// Solitaire: the card tileset check, cards played alone onto their foundations, pairs of
// the other faces (never of cards), undo, and the deal that lets the shipped layouts be
// played out.
#include <map>

#include "GameTypesFixture.h"
#include "mahjong/LayoutSolitaire.h"

using namespace layouttest;

namespace {
// Tiles side by side with room between them: every tile is free.
std::vector<Entry> Row(int n) {
    std::vector<Entry> entries;
    for (int i = 0; i < n; ++i) entries.push_back({0, (i / 9) * 3, (i % 9) * 4, 0});
    return entries;
}
}  // namespace

TEST_F(LayoutTest, SolitaireRefusesATilesetWithoutCardsAndFurtherFaces) {
    const struct {
        std::string tileset;
        bool accepted;
    } cases[] = {
        {CardTilesetXml(4), true},
        {CardTilesetXml(0), false},  // exactly the cards: nothing for the other tiles
        {TilesetXml(42).substr(0, TilesetXml(42).find("<tile sprite=\"t/f41\"")) + "</tileset>", false},
        {"<tileset></tileset>", false},
    };
    for (const auto& c : cases) {
        UseTileset(work, c.tileset);
        work.Write("assets/layouts/t.xml", LayoutXml(Row(4), 1));
        LayoutSolitare2_t layout;
        EXPECT_EQ(layout.LoadXml("layouts/t.xml"), c.accepted);
        const std::string log = Log();
        EXPECT_EQ(log.find("needs a tileset of 56 cards") != std::string::npos, !c.accepted) << log;
    }
    // A tileset changed under a read layout: the deal refuses too instead of reading past it.
    UseTileset(work, CardTilesetXml(2));
    LayoutSolitare2_t layout;
    Load(layout, Row(4), 1);
    UseTileset(work, CardTilesetXml(0));
    layout.Deal(true);
    EXPECT_NE(Log().find("needs a tileset"), std::string::npos);
}

TEST_F(LayoutTest, SolitaireCardsGoAloneOntoTheirFoundation) {
    UseTileset(work, CardTilesetXml(3));
    LayoutSolitare2_t layout;
    Recorder recorder;
    layout.mLayoutListener = &recorder;
    Load(layout, Row(6), 1);
    // Suit 1's king and queen, suit 2's ace, two ordinary tiles, suit 2's two.
    Faces(layout, {13, 12, 15, 57, 57, 16});
    layout.RebuildFoundations();
    EXPECT_EQ(layout.Foundation(0).mFace, 14);  // the hidden marker above the king
    EXPECT_EQ(layout.Foundation(1).mFace, 17);
    EXPECT_EQ(layout.Foundation(2).mFace, -1);
    EXPECT_EQ(layout.Foundation(3).mFace, -1);

    const struct {
        const char* what;
        int tile;
        bool taken;
    } steps[] = {
        {"the queen before the king is only selected", 1, false},
        {"the king goes onto the marker", 0, true},
        {"then the queen", 1, true},
        {"suit 2's ace is not below its two", 2, false},
        {"suit 2's two", 5, true},
        {"then its ace", 2, true},
    };
    for (const auto& s : steps) {
        recorder.events.clear();
        Click(layout, s.tile);
        EXPECT_EQ(!layout.IsOnBoard(s.tile), s.taken) << s.what;
        if (s.taken) {
            EXPECT_TRUE(recorder.Has("pair " + std::to_string(s.tile))) << s.what;
            layout.mSelected = -1;
        }
    }
    EXPECT_EQ(layout.Foundation(0).mFace, -1);  // the queen was suit 1's last card
    EXPECT_EQ(layout.Foundation(1).mFace, -1);  // the suit's last card leaves it empty

    // Two cards never pair; two ordinary tiles of one face do.
    layout.mSelected = -1;
    Faces(layout, {0, 0, 0, 57, 57, 0});
    Click(layout, 3);
    EXPECT_TRUE(Click(layout, 4));
    EXPECT_FALSE(layout.IsOnBoard(3));
    EXPECT_FALSE(layout.IsOnBoard(4));

    // Undo brings the pair back, then the ace, and its foundation shows the card above it.
    layout.Undo();
    EXPECT_TRUE(layout.IsOnBoard(3));
    layout.Undo();
    EXPECT_TRUE(layout.IsOnBoard(2));
    EXPECT_EQ(layout.Foundation(1).mFace, 16);
    EXPECT_EQ(layout.Foundation(1).mSlotAnim.GetValue(), 1.0f);
}

TEST_F(LayoutTest, SolitaireCardPairsAreRejectedAndMovesListOnlyPlayableCards) {
    UseTileset(work, CardTilesetXml(3));
    LayoutSolitare2_t layout;
    Recorder recorder;
    layout.mLayoutListener = &recorder;
    Load(layout, Row(4), 1);
    Faces(layout, {13, 11, 57, 57});
    layout.RebuildFoundations();
    Click(layout, 1);  // the jack is not playable: selected
    EXPECT_EQ(layout.mSelected, 1);
    recorder.events.clear();
    layout.mSelected = 1;
    layout.mHovered = 0;
    EXPECT_TRUE(layout.CanPlayOnFoundation(0));
    EXPECT_FALSE(layout.CanPlayOnFoundation(1));
    EXPECT_FALSE(layout.CanPlayOnFoundation(2));
    std::vector<LayoutMove> moves = layout.mMoves;
    std::sort(moves.begin(), moves.end());
    EXPECT_EQ(moves, (std::vector<LayoutMove>{{0, -1}, {2, 3}}));

    // Two free cards of one face (a change bonus can make them) are no pair either: the
    // second click is refused and selects that card, and no move offers the two.
    Faces(layout, {13, 11, 11, 57});
    layout.RebuildFoundations();
    layout.mSelected = -1;
    recorder.events.clear();
    Click(layout, 1);
    EXPECT_FALSE(Click(layout, 2) && !layout.IsOnBoard(1));
    EXPECT_TRUE(layout.IsOnBoard(1));
    EXPECT_TRUE(layout.IsOnBoard(2));
    EXPECT_TRUE(recorder.Has("rejected"));
    EXPECT_FALSE(layout.CanPair(1, 2));
    moves = layout.mMoves;
    std::sort(moves.begin(), moves.end());
    EXPECT_EQ(moves, (std::vector<LayoutMove>{{0, -1}}));
}

TEST_F(LayoutTest, SolitaireDealHoldsEveryCardOnceAndTheShippedLayoutsPlayOut) {
    UseTileset(work, CardTilesetXml(6));
    for (const char* name : {"solitaire1.xml", "solitaire2.xml"}) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SRand(seed);
            LayoutSolitare2_t layout;
            ASSERT_TRUE(layout.LoadXml(CopyShippedLayout(work, name))) << name;
            layout.Deal(true);
            std::map<int, int> copies;
            int ordinary = 0;
            for (int i = 0; i < layout.mTileCount; ++i) {
                if (layout.KindOf(i) != kTileOrdinary) continue;
                ++ordinary;
                ++copies[layout.First(i).mFace];
            }
            ASSERT_GE(ordinary, 52) << name;
            for (int suit = 0; suit < 4; ++suit) {
                for (int card = 1; card <= 13; ++card) EXPECT_EQ(copies[14 * suit + card], 1) << name << " " << card;
                EXPECT_EQ(copies[14 * suit + 14], 0);
                EXPECT_EQ(layout.Foundation(suit).mFace, 14 * (suit + 1)) << name;
            }
            for (const auto& [face, n] : copies) {
                if (face > 56) {
                    EXPECT_EQ(n % 2, 0) << name << " face " << face;
                }
            }
            EXPECT_TRUE(SolveBySearch(layout)) << name << " seed " << seed;
            for (int suit = 0; suit < 4; ++suit) EXPECT_EQ(layout.Foundation(suit).mFace, -1);
        }
    }
}
