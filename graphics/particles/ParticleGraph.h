// The two graph types through which every time-dependent value of a particle file is
// given: ValueGraph (a piecewise-linear number over a fraction) and ColorGraph (packed
// colours). Both are parsed from "x,y;x,y;..." texts and looked up without allocating.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Where a lookup at x lands: the piece (between points i and i + 1) and x's offset into it,
// found by walking the widths from the first and taking each from x until it falls below 0.
// The first point counts as lying at 0 whatever its own x. A graph of more than kWalkedWidths
// pieces (no shipped effect has more than two; a broken file had thousands, looked up a dozen
// times per particle and update) finds its piece by a binary search over the running sums of
// its widths instead: the piece and offset a walk would find with exact sums (a long walk in
// floats adds up its roundings).
class GraphPieces {
public:
    static constexpr size_t kWalkedWidths = 8;

    struct Landing {
        size_t piece;  // the number of widths when x lies at or past the end
        float offset;
    };

    void Clear();
    void Add(float width);
    Landing Find(float x) const;
    float Width(size_t piece) const { return mWidths[piece]; }
    size_t Count() const { return mWidths.size(); }

private:
    std::vector<float> mWidths;
    // For the search: the sum of the widths before each piece, and the largest sum reached by
    // the end of each piece (a walk stops in the first piece whose end reaches past x; once a
    // sum is not a number no later piece is reached, as no walk gets past it).
    std::vector<double> mSumBefore;
    std::vector<double> mHighestAtEnd;
    bool mLost = false;
};

class ValueGraph {
public:
    struct Point {
        float x;
        float y;
    };

    // "x,y;x,y;...": parts that do not hold two numbers separated by a comma are skipped.
    void Parse(const std::string& text);
    // x above 1 counts as 1. The first point counts as lying at 0 whatever its own x.
    // An empty graph gives 0, a one-point graph its y.
    float Lookup(float x) const;
    bool IsEmpty() const { return mPoints.empty(); }
    const std::vector<Point>& GetPoints() const { return mPoints; }

private:
    std::vector<Point> mPoints;
    GraphPieces mWidths;
    std::vector<float> mRises;
};

class ColorGraph {
public:
    struct Point {
        float time;
        uint32_t colour;  // 0xAARRGGBB
    };

    // "time,colour;...": the colour in decimal or "0x" hexadecimal (six hex digits give
    // alpha 0). Parts without a comma are skipped.
    void Parse(const std::string& text);
    // Red, green and blue between the neighbouring points, the alpha byte of the earlier
    // one; x is not clamped. An empty graph gives 0.
    uint32_t Lookup(float x) const;
    bool IsEmpty() const { return mPoints.empty(); }

private:
    std::vector<Point> mPoints;
    GraphPieces mWidths;
};
