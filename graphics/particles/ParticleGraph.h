// The two graph types through which every time-dependent value of a particle file is
// given: ValueGraph (a piecewise-linear number over a fraction) and ColorGraph (packed
// colours). Both are parsed from "x,y;x,y;..." texts and looked up without allocating.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    std::vector<float> mWidths;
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
    std::vector<float> mWidths;
};
