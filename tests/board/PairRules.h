// The pair rules of each game type as a player is told them, worked out again from the
// tiles' places and faces alone, without asking the layout: which tiles are free, which
// faces belong together, the four rivers' line of at most three segments, the collectors'
// and the foundations' single tiles. The random player holds every pair (or single tile)
// the game lets it take to them, so that a slip in the game's own pair test shows as a
// fault instead of being taken on the game's word.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "mahjong/GameTypes.h"
#include "mahjong/Layout.h"
#include "mahjong/Tileset.h"

namespace pairrules {

// One tile as the player saw it.
struct SeenTile {
    int32_t layer = 0, row = 0, col = 0;  // the tile's top-left cell
    int32_t face = 0, section = 0;
    bool on = false;
    int32_t kind = 0;  // the tile's kind: what the collectors count and the books score
    // The tile set's entry whose picture it shows (a special tile shows its kind's, or once
    // given a face, that face's).
    const TileInfo* picture = nullptr;
};

// The board as the player saw it when a click went in.
struct SeenBoard {
    std::vector<SeenTile> tiles;
    std::vector<int32_t> shownFaces;  // the faces the collectors show (-1: an empty one)
};

inline SeenBoard See(const Layout_t& layout) {
    SeenBoard seen;
    seen.tiles.reserve(static_cast<size_t>(std::max(0, std::min(layout.mTileCount, kLayoutSlots))));
    for (int32_t t = 0; t < layout.mTileCount && t < kLayoutSlots; ++t) {
        const TileQuarter& q = layout.First(t);
        seen.tiles.push_back({q.mLayer, q.mRow, q.mCol, q.mFace, q.mSection, layout.IsOnBoard(t), q.mTileKind, q.mTileInfo});
    }
    for (const TileQuarter& slot : layout.mExtraSlots) seen.shownFaces.push_back(slot.mFace);
    return seen;
}

class Rules {
public:
    // Faces 1 to 44 are the ordinary faces (entries 0 to 43), the later ones special faces.
    static constexpr int32_t kLastOrdinaryFace = 44;
    // Solitaire: faces 1 to 56 are four suits of fourteen, the fourteenth of each only
    // marking an untouched foundation.
    static constexpr int32_t kSuitSize = 14, kLastCardFace = 56;
    // The four rivers' field: one place per two cells, with a free margin of one place.
    static constexpr int32_t kFieldCols = kLayoutCols / 2, kFieldRows = kLayoutRows / 2;

    Rules(const SeenBoard& board, const Tileset* tileset)
        : mBoard(board), mTileset(tileset), mTaken(static_cast<size_t>((kFieldCols + 2) * (kFieldRows + 2)), 0) {
        for (size_t t = 0; t < board.tiles.size(); ++t)
            if (board.tiles[t].on && OnField(PlaceOf(static_cast<int32_t>(t)))) ++mTaken[Cell(PlaceOf(static_cast<int32_t>(t)))];
    }

    // Why the game type's rule does not let tiles a and b go as a pair (b -1: a taken
    // alone); empty when it does.
    std::string Breach(int32_t gameType, int32_t a, int32_t b) const {
        if (a < 0) std::swap(a, b);
        if (!OnBoard(a)) return "tile " + std::to_string(a) + " was not on the board";
        if (b >= 0 && !OnBoard(b)) return "tile " + std::to_string(b) + " was not on the board";
        if (a == b) return "one tile taken as a pair";
        const int32_t fa = Face(a), fb = b >= 0 ? Face(b) : 0;
        if (b < 0) {
            if (gameType == kGameCollectors) {
                if (!Free(a)) return "a collected tile was not free";
                if (Type(fa) != 0 && Type(fa) != kTileGoal) return "face " + std::to_string(fa) + " is not collected";
                return Collectable(fa) ? "" : "no collector showed face " + std::to_string(fa);
            }
            if (gameType == kGameSolitaire) {
                if (!Free(a)) return "a card played was not free";
                if (!IsCard(fa)) return "face " + std::to_string(fa) + " is no card and went alone";
                return HighestOfSuit(fa) == fa ? "" : "card " + std::to_string(fa) + " went onto its foundation before card " +
                                                          std::to_string(HighestOfSuit(fa));
            }
            return "a tile went alone";
        }
        if (gameType == kGameCollectors) return "collectors take one tile at a time";
        if (gameType == kGameFourRivers) {
            if (Covered(a) || Covered(b)) return "a tile of the pair was covered";
            if (!Alike(fa, fb)) return "faces " + std::to_string(fa) + " and " + std::to_string(fb) + " are no pair";
            return RiverLine(a, b) ? "" : "no line of at most three segments joins them through empty places";
        }
        if (!Free(a) || !Free(b)) return "a tile of the pair was not free";
        switch (gameType) {
        case kGameLogicalPairs:
            return LogicalPartners(fa, fb) ? ""
                                           : "faces " + std::to_string(fa) + " and " + std::to_string(fb) + " are no logical pair";
        case kGameSolitaire:
            if (IsCard(fa) || IsCard(fb)) return "a card was taken in a pair";
            return fa == fb ? "" : "faces " + std::to_string(fa) + " and " + std::to_string(fb) + " differ";
        case kGameGreatWall:
            if (fa > kLastOrdinaryFace || fb > kLastOrdinaryFace)
                return fa == fb ? "" : "special faces " + std::to_string(fa) + " and " + std::to_string(fb) + " differ";
            if (Section(a) == 0 || Section(b) == 0) return "a tile of the wall itself was taken";
            if (Section(a) == Section(b)) return "both tiles lay on side " + std::to_string(Section(a));
            return Alike(fa, fb) ? "" : "faces " + std::to_string(fa) + " and " + std::to_string(fb) + " are no pair";
        default:
            return Alike(fa, fb) ? "" : "faces " + std::to_string(fa) + " and " + std::to_string(fb) + " are no pair";
        }
    }

    // A tile of any higher layer overlaps its cells (a bridge two layers up over a gap
    // covers what lies under it too).
    bool Covered(int32_t t) const {
        const SeenTile& tile = Tile(t);
        for (const SeenTile& other : mBoard.tiles)
            if (other.on && other.layer > tile.layer && std::abs(other.row - tile.row) <= 1 &&
                std::abs(other.col - tile.col) <= 1)
                return true;
        return false;
    }
    // Uncovered, and no tile of its layer touches its left side or none touches its right.
    bool Free(int32_t t) const { return !Covered(t) && (!SideTaken(t, -1) || !SideTaken(t, 1)); }

    // Equal faces, or two flowers, or two seasons; a special face only with itself.
    bool Alike(int32_t fa, int32_t fb) const {
        if (fa == fb) return true;
        const int32_t group = Group(fa);
        return (group == 1 || group == 2) && group == Group(fb);
    }
    // Logical pairs: an odd face and the one after it; goal faces with each other.
    bool LogicalPartners(int32_t fa, int32_t fb) const {
        if (Type(fa) != 0 || Type(fb) != 0) return Type(fa) == kTileGoal && Type(fb) == kTileGoal;
        return (fa % 2 == 1 && fb == fa + 1) || (fb % 2 == 1 && fa == fb + 1);
    }

    // The four rivers' line: at most three straight, axis-parallel segments from a to b
    // through places no tile on the board (of any layer) takes, the margin round the field
    // included. A line of three segments leaves a straight to the place where it first
    // turns, and from there reaches b in at most two.
    bool RiverLine(int32_t a, int32_t b) const {
        const Place pa = PlaceOf(a), pb = PlaceOf(b);
        if (WithinTwo(pa, pb, a, b)) return true;
        const int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps)
            for (Place p{pa.x + step[0], pa.y + step[1]}; Open(p, a, b); p = {p.x + step[0], p.y + step[1]})
                if (WithinTwo(p, pb, a, b)) return true;
        return false;
    }

private:
    struct Place {
        int32_t x, y;
        bool operator==(const Place& o) const { return x == o.x && y == o.y; }
    };

    bool OnBoard(int32_t t) const { return t >= 0 && static_cast<size_t>(t) < mBoard.tiles.size() && Tile(t).on; }
    const SeenTile& Tile(int32_t t) const { return mBoard.tiles[static_cast<size_t>(t)]; }
    int32_t Face(int32_t t) const { return Tile(t).face; }
    int32_t Section(int32_t t) const { return Tile(t).section; }

    bool SideTaken(int32_t t, int32_t side) const {
        const SeenTile& tile = Tile(t);
        for (const SeenTile& other : mBoard.tiles) {
            if (!other.on || other.layer != tile.layer || std::abs(other.row - tile.row) > 1) continue;
            const int32_t gap = (other.col - tile.col) * side;
            if (gap == 1 || gap == 2) return true;
        }
        return false;
    }

    const TileInfo* Entry(int32_t face) const { return mTileset && face >= 1 ? mTileset->GetEntry(face - 1) : nullptr; }
    int32_t Group(int32_t face) const {
        const TileInfo* info = face <= kLastOrdinaryFace ? Entry(face) : nullptr;
        return info ? info->mGroup : 0;
    }
    int32_t Type(int32_t face) const {
        const TileInfo* info = Entry(face);
        return info ? info->mType : -1;
    }

    bool Collectable(int32_t face) const {
        bool anyShown = false;
        for (int32_t shown : mBoard.shownFaces) {
            if (shown == -1) continue;
            anyShown = true;
            if (shown == face || (shown > kLastOrdinaryFace && face > kLastOrdinaryFace)) return true;
        }
        return !anyShown;
    }

    static bool IsCard(int32_t face) { return face >= 1 && face <= kLastCardFace; }
    // Cards go onto their suit's foundation from the top down: the one played next is the
    // highest of its suit left on the board.
    int32_t HighestOfSuit(int32_t card) const {
        const int32_t suit = (card - 1) / kSuitSize;
        int32_t highest = 0;
        for (const SeenTile& tile : mBoard.tiles)
            if (tile.on && IsCard(tile.face) && (tile.face - 1) / kSuitSize == suit) highest = std::max(highest, tile.face);
        return highest;
    }

    Place PlaceOf(int32_t t) const { return {Tile(t).col / 2, Tile(t).row / 2}; }
    static bool OnField(const Place& p) { return p.x >= -1 && p.y >= -1 && p.x <= kFieldCols && p.y <= kFieldRows; }
    static size_t Cell(const Place& p) { return static_cast<size_t>((p.y + 1) * (kFieldCols + 2) + p.x + 1); }
    // A place on the field or its margin that no tile but the two ends takes.
    bool Open(const Place& p, int32_t a, int32_t b) const {
        if (!OnField(p)) return false;
        const int32_t ends = (PlaceOf(a) == p ? 1 : 0) + (PlaceOf(b) == p ? 1 : 0);
        return mTaken[Cell(p)] == ends;
    }
    // p and q on one row or one column with only open places between them.
    bool Straight(const Place& p, const Place& q, int32_t a, int32_t b) const {
        if (p.x != q.x && p.y != q.y) return false;
        const int32_t dx = q.x > p.x ? 1 : q.x < p.x ? -1 : 0, dy = q.y > p.y ? 1 : q.y < p.y ? -1 : 0;
        for (Place at{p.x + dx, p.y + dy}; !(at == q); at = {at.x + dx, at.y + dy})
            if (!Open(at, a, b)) return false;
        return true;
    }
    // One segment, or two turning at a corner place that is open.
    bool WithinTwo(const Place& p, const Place& q, int32_t a, int32_t b) const {
        if (Straight(p, q, a, b)) return true;
        for (const Place corner : {Place{p.x, q.y}, Place{q.x, p.y}})
            if (Open(corner, a, b) && Straight(p, corner, a, b) && Straight(corner, q, a, b)) return true;
        return false;
    }

    const SeenBoard& mBoard;
    const Tileset* mTileset;
    std::vector<int32_t> mTaken;  // tiles on the board at each place of the field and its margin
};

}  // namespace pairrules
