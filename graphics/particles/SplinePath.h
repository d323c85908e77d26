// Spline paths for movers: integer control points with per-point scale and angle, their
// segment lengths measured along natural cubic splines in x and y, and sets of such paths
// read from binary path-set files or built as loops. The mover that travels them is
// MoveObj_t (graphics/particles/MoveObj.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/particles/NaturalCubicSpline.h"

// Writes the array error banner and the message to the log.
void ReportArrayError(const char* message);

// A bounded float array: a bad size or index is logged and answered harmlessly.
class FloatArray {
public:
    explicit FloatArray(int32_t size);
    ~FloatArray();
    FloatArray(const FloatArray&) = delete;
    FloatArray& operator=(const FloatArray&) = delete;

    int32_t Size() const { return mSize; }
    // Element i; any other index logs "Bounds error!" and gives element 0 (a spare
    // element when the array is empty).
    float& At(int32_t i);

private:
    float* mData = nullptr;
    int32_t mSize = 0;
    float mSpare = 0.0f;
};

// The natural cubic spline through values[0..n]: n segments, empty when n < 1 or when
// fewer than n + 1 values are given. Differences are taken in integers before scaling.
std::vector<CubicSegment> NaturalCubicCoefficients(int32_t n, const std::vector<int32_t>& values);

// One control point; 28 bytes, the same layout in memory and in a path-set file.
struct SplinePoint {
    int32_t x = 0;
    int32_t y = 0;
    float scale = 0.0f;
    float angle = 0.0f;          // radians
    float angleFactor = 0.0f;    // of the segment that starts here
    float scaleFactor = 0.0f;    // of the segment that starts here
    float segmentLength = 0.0f;  // curve length to the next point
};
static_assert(sizeof(SplinePoint) == 28, "SplinePoint is a file record");

class SplinePath {
public:
    // A three-point arc from (x1, y1) to (x2, y2) whose middle point lies `bulge` pixels
    // off the chord's midpoint along its left normal; measured.
    static std::unique_ptr<SplinePath> CreateArc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float bulge);

    // Measures every segment into the points' segment lengths; the total is not touched.
    void Build();
    // The sum of the segment lengths of all points but the last; stored and returned.
    float ComputeLength();
    // Moves the path so that its smallest x becomes dx and its smallest y becomes dy.
    void Normalize(int32_t dx, int32_t dy);
    void AddPoint(int32_t x, int32_t y);

    std::vector<int32_t> XValues() const;
    std::vector<int32_t> YValues() const;

    std::vector<SplinePoint> mPoints;
    int32_t mCount = 0;
    std::string mName;
    float mLength = 0.0f;
};

class SplinePathSet {
public:
    // The path count may not exceed this (the file format has no limit of its own).
    static constexpr int32_t kMaxPaths = 65536;

    SplinePathSet() = default;
    ~SplinePathSet() { Clear(); }
    SplinePathSet(const SplinePathSet&) = delete;
    SplinePathSet& operator=(const SplinePathSet&) = delete;

    // Reads a path-set file: false when it cannot be opened, or (logged) when its counts
    // do not fit its size; the set is then unchanged. On success the set holds the file's paths.
    bool Load(const std::string& path);
    // Builds the closed five-point loop around (x1, y1)-(x2, y2) and appends it.
    SplinePath* CreateLoop(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float bulge);
    void Clear();
    // Replaces this set's paths by copies of the other set's.
    void CopyFrom(const SplinePathSet& other);

    int32_t GetCount() const { return mCount; }
    SplinePath* GetPath(int32_t index) const;

private:
    std::vector<std::unique_ptr<SplinePath>> mPaths;
    int32_t mCount = 0;
};
