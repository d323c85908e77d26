// The line search of the four-rivers rule on a field of cells: the fewest straight,
// axis-parallel segments of a line from one cell to another through cells that are not
// blocked. The layout runs it on its board; the help picture of the rule is drawn from it
// too, so that the picture shows the line the rule finds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The most segments a line may have to join a pair.
constexpr int32_t kRiverMaxSegments = 3;

struct RiverField {
    int32_t mRows = 0, mCols = 0;
    std::vector<uint8_t> mBlocked;  // row by row; outside the field counts as blocked

    RiverField(int32_t rows, int32_t cols)
        : mRows(rows), mCols(cols), mBlocked(static_cast<std::size_t>(rows > 0 && cols > 0 ? rows * cols : 0), 0) {}
    bool Inside(int32_t row, int32_t col) const { return row >= 0 && col >= 0 && row < mRows && col < mCols; }
    bool IsBlocked(int32_t row, int32_t col) const {
        return !Inside(row, col) || mBlocked[static_cast<std::size_t>(row * mCols + col)] != 0;
    }
    void SetBlocked(int32_t row, int32_t col, bool blocked) {
        if (Inside(row, col)) mBlocked[static_cast<std::size_t>(row * mCols + col)] = blocked ? 1 : 0;
    }
};

struct RiverCell {
    int32_t mRow = 0, mCol = 0;
    bool operator==(const RiverCell& other) const { return mRow == other.mRow && mCol == other.mCol; }
};

// The fewest segments of a line from `from` to `to` that leaves `from` and enters `to`
// whatever they hold and otherwise runs through open cells only; the largest integer when
// there is none (or the two are one cell or outside the field). `corners` gets the line's
// ends and turning cells, from `to` back to `from`.
int32_t FindRiverLine(const RiverField& field, RiverCell from, RiverCell to, std::vector<RiverCell>& corners);
