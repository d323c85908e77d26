#include "mahjong/LayoutRivers.h"

#include <climits>
#include <cstdlib>
#include <deque>

#include "core/Random.h"

namespace {
// Headings: down, up, right, left.
constexpr int32_t kStepRow[4] = {1, -1, 0, 0};
constexpr int32_t kStepCol[4] = {0, 0, 1, -1};
}  // namespace

void Layout4Rivers_t::BuildPathGrid(int32_t a, int32_t b) const {
    for (auto& row : mPathGrid)
        for (int32_t& cell : row) cell = kPathEmpty;
    for (int32_t c = 0; c < kPathCols; ++c) mPathGrid[0][c] = mPathGrid[kPathRows - 1][c] = kPathBlocked;
    for (int32_t r = 0; r < kPathRows; ++r) mPathGrid[r][0] = mPathGrid[r][kPathCols - 1] = kPathBlocked;
    // Every tile on the board blocks its position, whatever its layer.
    for (int32_t i = 0; i < mTileCount && i < kLayoutSlots; ++i)
        if (i != a && i != b && IsOnBoard(i)) mPathGrid[First(i).mRow / 2 + 2][First(i).mCol / 2 + 2] = kPathBlocked;
    mPathGrid[First(a).mRow / 2 + 2][First(a).mCol / 2 + 2] = kPathEmpty;
    mPathGrid[First(b).mRow / 2 + 2][First(b).mCol / 2 + 2] = 1;
}

int32_t Layout4Rivers_t::FindRiverPath(int32_t a, int32_t b) const {
    mPathPoints.clear();
    if (a < 0 || b < 0 || a >= kLayoutSlots || b >= kLayoutSlots || a == b) return INT_MAX;
    const int32_t xa = First(a).mCol / 2, ya = First(a).mRow / 2;
    const int32_t xb = First(b).mCol / 2, yb = First(b).mRow / 2;
    if ((std::abs(xa - xb) == 1 && ya == yb) || (std::abs(ya - yb) == 1 && xa == xb)) {
        mPathPoints = {{xb * 2, yb * 2}, {xa * 2, ya * 2}};
        return 1;
    }
    BuildPathGrid(a, b);

    // A breadth-first search over (position, heading) where going on straight costs nothing
    // and every turn starts one more segment: the first time b is taken off the queue, its
    // segment count is the least possible.
    struct State {
        int32_t row, col, heading;
    };
    int32_t segments[kPathRows][kPathCols][4];
    State cameFrom[kPathRows][kPathCols][4];
    for (auto& row : segments)
        for (auto& cell : row)
            for (int32_t& s : cell) s = INT_MAX;
    const int32_t startRow = ya + 2, startCol = xa + 2, endRow = yb + 2, endCol = xb + 2;
    std::deque<State> queue;
    for (int32_t h = 0; h < 4; ++h) {
        const int32_t r = startRow + kStepRow[h], c = startCol + kStepCol[h];
        if (mPathGrid[r][c] == kPathBlocked) continue;
        segments[r][c][h] = 1;
        cameFrom[r][c][h] = {startRow, startCol, -1};
        queue.push_back({r, c, h});
    }
    while (!queue.empty()) {
        const State at = queue.front();
        queue.pop_front();
        const int32_t count = segments[at.row][at.col][at.heading];
        if (at.row == endRow && at.col == endCol) {
            // Corner points from b back to a, in grid cells.
            auto cell = [](int32_t r, int32_t c) { return std::make_pair((c - 2) * 2, (r - 2) * 2); };
            mPathPoints.push_back(cell(at.row, at.col));
            State step = at;
            for (;;) {
                const State previous = cameFrom[step.row][step.col][step.heading];
                if (previous.heading == -1) break;
                if (previous.heading != step.heading) mPathPoints.push_back(cell(previous.row, previous.col));
                step = previous;
            }
            mPathPoints.push_back(cell(startRow, startCol));
            return count;
        }
        for (int32_t h = 0; h < 4; ++h) {
            const int32_t r = at.row + kStepRow[h], c = at.col + kStepCol[h];
            if (r < 0 || c < 0 || r >= kPathRows || c >= kPathCols || mPathGrid[r][c] == kPathBlocked) continue;
            if (r == startRow && c == startCol) continue;
            const int32_t next = count + (h == at.heading ? 0 : 1);
            if (next >= segments[r][c][h]) continue;
            segments[r][c][h] = next;
            cameFrom[r][c][h] = at;
            if (h == at.heading)
                queue.push_front({r, c, h});
            else
                queue.push_back({r, c, h});
        }
    }
    return INT_MAX;
}

bool Layout4Rivers_t::AreJoined(int32_t a, int32_t b) const {
    const int32_t count = FindRiverPath(a, b);
    return count > 0 && count <= kMaxSegments;
}

bool Layout4Rivers_t::CanPair(int32_t a, int32_t b) const {
    return FacesMatch(a, b, false) && IsTileUncovered(a) && IsTileUncovered(b) && AreJoined(a, b);
}

void Layout4Rivers_t::ComputeMoves() {
    mHintCursor = -1;
    mMoves.clear();
    std::vector<int32_t> candidates;
    for (int32_t i = 0; i < mTileCount && i < kLayoutSlots; ++i) {
        const int32_t kind = KindOf(i);
        if (IsOnBoard(i) && (kind == kTileOrdinary || kind == kTileGoal) && IsTileUncovered(i)) candidates.push_back(i);
    }
    for (size_t x = 0; x < candidates.size(); ++x)
        for (size_t y = x + 1; y < candidates.size(); ++y) {
            const int32_t i = candidates[x], j = candidates[y];
            if (KindOf(i) == KindOf(j) && FacesMatch(i, j, false) && AreJoined(i, j))
                mMoves.push_back(LayoutMove{i, j});
        }
    RandomShuffle(mMoves);
}
