// Four rivers: a flat field of tiles where two matching tiles are taken when both are
// uncovered and a line of at most three straight, axis-parallel segments joins them
// through empty positions (the field has a free margin of one position all round).
// Side neighbours block nothing. Layouts of this type put every tile on even rows and
// columns, so that each tile has a position of its own on the halved field.
#pragma once

#include <utility>
#include <vector>

#include "mahjong/Layout.h"
#include "mahjong/RiverPath.h"

class Layout4Rivers_t : public Layout_t {
public:
    // The path field: one cell per tile position (row / 2, col / 2), shifted by two for the
    // margin and a closed border.
    static constexpr int32_t kPathRows = kLayoutRows / 2 + 4;  // 16
    static constexpr int32_t kPathCols = kLayoutCols / 2 + 4;  // 24
    static constexpr int32_t kMaxSegments = kRiverMaxSegments;

    void ComputeMoves() override;
    bool CanPair(int32_t a, int32_t b) const override;
    // Only a covering tile holds a tile down.
    bool IsTileFree(int32_t tile) const override { return IsTileUncovered(tile); }
    bool IsTileShaded(const TileQuarter&, int32_t) const override { return false; }
    // The deal pairs only tiles a line can join at that moment.
    bool CanDealPair(int32_t a, int32_t b) const override { return AreJoined(a, b); }

    // The fewest straight segments of a line from a to b through empty positions; the
    // largest integer when there is none. The corner points of the line found are kept
    // in mPathPoints (in grid cells).
    int32_t FindRiverPath(int32_t a, int32_t b) const;
    // Convenience for the pair rule and the moves: joined by at most three segments.
    bool AreJoined(int32_t a, int32_t b) const;

    mutable std::vector<std::pair<int32_t, int32_t>> mPathPoints;  // (col, row) grid cells

private:
    // The path field with every tile on the board but a and b blocking its position.
    RiverField BuildPathField(int32_t a, int32_t b) const;
};
