/*
 * Finds a line between two cells of a grid that has the fewest straight segments, however long it
 * is. Each state stores the state it was reached from, and the corners are read back along that
 * chain, so they run from the target to the start. With no line, or with bad or equal ends, the
 * result is INT_MAX and corners is empty.
 */
#include "mahjong/RiverPath.h"

#include <climits>
#include <deque>

namespace {
// Headings: down, up, right, left.
constexpr int32_t kStepRow[4] = {1, -1, 0, 0};
constexpr int32_t kStepCol[4] = {0, 0, 1, -1};
}  // namespace

int32_t FindRiverLine(const RiverField& field, RiverCell from, RiverCell to, std::vector<RiverCell>& corners) {
    corners.clear();
    if (!field.Inside(from.mRow, from.mCol) || !field.Inside(to.mRow, to.mCol) || from == to) return INT_MAX;

    // A breadth-first search over (cell, heading) where going on straight costs nothing and
    // every turn starts one more segment: the first time `to` is taken off the queue, its
    // segment count is the least possible.
    struct State {
        int32_t row, col, heading;
    };
    const std::size_t cells = static_cast<std::size_t>(field.mRows) * static_cast<std::size_t>(field.mCols);
    // Four entries per cell, because the heading on arrival decides whether the next step costs a
    // segment.
    std::vector<int32_t> segments(cells * 4, INT_MAX);
    std::vector<State> cameFrom(cells * 4, State{0, 0, -1});
    auto slot = [&](int32_t r, int32_t c, int32_t h) {
        return (static_cast<std::size_t>(r) * static_cast<std::size_t>(field.mCols) + static_cast<std::size_t>(c)) * 4 +
               static_cast<std::size_t>(h);
    };
    // The target counts as open even when blocked; otherwise an occupied end cell could never be
    // reached.
    auto open = [&](int32_t r, int32_t c) { return (r == to.mRow && c == to.mCol) || !field.IsBlocked(r, c); };

    std::deque<State> queue;
    for (int32_t h = 0; h < 4; ++h) {
        const int32_t r = from.mRow + kStepRow[h], c = from.mCol + kStepCol[h];
        if (!field.Inside(r, c) || !open(r, c)) continue;
        segments[slot(r, c, h)] = 1;
        // Heading -1 marks the start and ends the walk back.
        cameFrom[slot(r, c, h)] = {from.mRow, from.mCol, -1};
        queue.push_back({r, c, h});
    }
    while (!queue.empty()) {
        const State at = queue.front();
        queue.pop_front();
        const int32_t count = segments[slot(at.row, at.col, at.heading)];
        if (at.row == to.mRow && at.col == to.mCol) {
            corners.push_back({at.row, at.col});
            State step = at;
            for (;;) {
                const State previous = cameFrom[slot(step.row, step.col, step.heading)];
                if (previous.heading == -1) break;
                // The turn lies in the cell before the heading changed. Going down from (0,0) to
                // (2,0), then right to (2,3), gives (2,3), (2,0), (0,0) and 2 segments.
                if (previous.heading != step.heading) corners.push_back({previous.row, previous.col});
                step = previous;
            }
            corners.push_back(from);
            return count;
        }
        for (int32_t h = 0; h < 4; ++h) {
            const int32_t r = at.row + kStepRow[h], c = at.col + kStepCol[h];
            if (!field.Inside(r, c) || !open(r, c)) continue;
            if (r == from.mRow && c == from.mCol) continue;
            const int32_t next = count + (h == at.heading ? 0 : 1);
            if (next >= segments[slot(r, c, h)]) continue;
            segments[slot(r, c, h)] = next;
            cameFrom[slot(r, c, h)] = at;
            // Straight steps go to the front because they cost nothing; this keeps the queue
            // ordered by segment count, which the early return relies on.
            if (h == at.heading)
                queue.push_front({r, c, h});
            else
                queue.push_back({r, c, h});
        }
    }
    return INT_MAX;
}
