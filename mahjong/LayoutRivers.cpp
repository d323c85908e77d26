/*
 * Decides which tiles a line can join on the flat field. CanPair and ComputeMoves both ask
 * AreJoined, which has FindRiverPath search a field built afresh from the tiles on the board. Each
 * query overwrites mPathPoints, so read it straight after asking about the pair in question.
 */
#include "mahjong/LayoutRivers.h"

#include <climits>
#include <cstdlib>

#include "core/Random.h"

// A tile at row 6, column 10 blocks cell (5, 7). Tiles a and b stay open, or the line could not
// start or end on them.
RiverField Layout4Rivers_t::BuildPathField(int32_t a, int32_t b) const {
    RiverField field(kPathRows, kPathCols);
    for (int32_t c = 0; c < kPathCols; ++c) {
        field.SetBlocked(0, c, true);
        field.SetBlocked(kPathRows - 1, c, true);
    }
    for (int32_t r = 0; r < kPathRows; ++r) {
        field.SetBlocked(r, 0, true);
        field.SetBlocked(r, kPathCols - 1, true);
    }
    // Every tile on the board blocks its position, whatever its layer.
    for (int32_t i = 0; i < mTileCount && i < kLayoutSlots; ++i)
        if (i != a && i != b && IsOnBoard(i)) field.SetBlocked(First(i).mRow / 2 + 2, First(i).mCol / 2 + 2, true);
    return field;
}

int32_t Layout4Rivers_t::FindRiverPath(int32_t a, int32_t b) const {
    mPathPoints.clear();
    if (a < 0 || b < 0 || a >= kLayoutSlots || b >= kLayoutSlots || a == b) return INT_MAX;
    const int32_t xa = First(a).mCol / 2, ya = First(a).mRow / 2;
    const int32_t xb = First(b).mCol / 2, yb = First(b).mRow / 2;
    // Side neighbours need no search: one segment joins them, kept from b to a like the searched
    // lines.
    if ((std::abs(xa - xb) == 1 && ya == yb) || (std::abs(ya - yb) == 1 && xa == xb)) {
        mPathPoints = {{xb * 2, yb * 2}, {xa * 2, ya * 2}};
        return 1;
    }
    std::vector<RiverCell> corners;
    const int32_t count = FindRiverLine(BuildPathField(a, b), {ya + 2, xa + 2}, {yb + 2, xb + 2}, corners);
    // Corner points from b back to a, in grid cells.
    for (const RiverCell& corner : corners) mPathPoints.emplace_back((corner.mCol - 2) * 2, (corner.mRow - 2) * 2);
    return count;
}

// The INT_MAX of a failed search fails the upper bound.
bool Layout4Rivers_t::AreJoined(int32_t a, int32_t b) const {
    const int32_t count = FindRiverPath(a, b);
    return count > 0 && count <= kMaxSegments;
}

bool Layout4Rivers_t::CanPair(int32_t a, int32_t b) const {
    return Layout_t::CanPair(a, b) && AreJoined(a, b);
}

void Layout4Rivers_t::ComputeMoves() {
    mHintCursor = -1;
    mMoves.clear();
    std::vector<int32_t> candidates;
    for (int32_t i = 0; i < mTileCount && i < kLayoutSlots; ++i) {
        const int32_t kind = KindOf(i);
        if (IsOnBoard(i) && (kind == kTileOrdinary || kind == kTileGoal) && IsTileFree(i)) candidates.push_back(i);
    }
    for (size_t x = 0; x < candidates.size(); ++x)
        for (size_t y = x + 1; y < candidates.size(); ++y) {
            const int32_t i = candidates[x], j = candidates[y];
            // The line search comes last because it builds a whole field for each pair.
            if (KindOf(i) == KindOf(j) && FacesMatch(i, j, false) && AreJoined(i, j))
                mMoves.push_back(LayoutMove{i, j});
        }
    RandomShuffle(mMoves);
}
