// A smooth curve through integer control points: one natural (open) or periodic (closed)
// cubic per segment and coordinate, sampled into a polyline from which lengths, positions
// and tangents by distance are measured. Pure geometry: no drawing, no files.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ValueTypes.h"

// One coordinate of one segment: a + b*u + c*u^2 + d*u^3 for u in 0..1.
struct CubicSegment {
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;

    float Eval(float u) const { return ((d * u + c) * u + b) * u + a; }
    float Derivative(float u) const { return (3.0f * d * u + 2.0f * c) * u + b; }
};

// Square root (in double precision) of the float sum of the squared differences.
float PointDistance(float ax, float ay, float bx, float by);

class NaturalCubicSpline {
public:
    static constexpr int kDefaultSteps = 24;
    // Hit tests answer only within this many pixels.
    static constexpr float kHitRadius = 20.0f;

    NaturalCubicSpline() = default;
    virtual ~NaturalCubicSpline() = default;

    virtual void ComputeOpen(const std::vector<float>& values, std::vector<CubicSegment>& out) const;
    virtual void ComputeClosed(const std::vector<float>& values, std::vector<CubicSegment>& out) const;
    // Where the projection of p falls on the line a-b: 0 at a, 1 at b, not clamped.
    // Coinciding ends give 0.
    virtual float ProjectionParameter(float ax, float ay, float bx, float by, int32_t px, int32_t py) const;
    // Distance from p to the line through a and b.
    virtual float SegmentDistance(float ax, float ay, float bx, float by, int32_t px, int32_t py) const;

    // Editor hooks with no behaviour of their own.
    virtual void EmptyHook1(int32_t, int32_t) {}
    virtual void EmptyHook2(int32_t, int32_t) {}
    virtual void EmptyHook3(int32_t) {}

    virtual void AddPoint(int32_t x, int32_t y);
    virtual void Rebuild();
    virtual IntPoint PointAt(float distance) const;
    virtual FloatPair TangentAt(float distance) const;
    virtual int32_t GetPointCount() const { return static_cast<int32_t>(mPoints.size()); }
    virtual int32_t GetSegmentCount() const { return static_cast<int32_t>(mXSegments.size()); }
    virtual float GetLength() const { return mTotalLength; }
    virtual void SetClosed(bool closed);
    virtual bool IsClosed() const { return mClosed; }
    virtual int32_t GetSteps() const { return mSteps; }
    // Fewer than one step per segment would leave no polyline to measure: clamped to 1.
    virtual void SetSteps(int32_t steps);
    virtual void InsertPoint(int32_t segment);
    virtual void RemovePoint(int32_t index);
    virtual void Clear();
    virtual float DistanceOfPoint(int32_t x, int32_t y) const;
    virtual int32_t HitPoint(int32_t x, int32_t y) const;
    virtual int32_t HitCurve(int32_t x, int32_t y) const;
    virtual IntPoint GetPoint(int32_t index) const;
    virtual void MovePoint(int32_t index, int32_t x, int32_t y);

    const std::vector<FloatPair>& GetPolyline() const { return mPolyline; }
    const std::vector<float>& GetSegmentLengths() const { return mSegmentLengths; }
    const std::vector<CubicSegment>& GetXSegments() const { return mXSegments; }
    const std::vector<CubicSegment>& GetYSegments() const { return mYSegments; }

private:
    // The segment holding distance s and the parameter inside it; false past every segment.
    bool FindSegment(float s, int32_t& segment, float& u) const;

    std::vector<CubicSegment> mYSegments;
    std::vector<CubicSegment> mXSegments;
    std::vector<float> mXValues;
    std::vector<float> mYValues;
    std::vector<IntPoint> mPoints;
    std::vector<FloatPair> mPolyline;
    std::vector<float> mSegmentLengths;
    float mTotalLength = 0.0f;
    int32_t mSteps = kDefaultSteps;
    bool mClosed = false;
};
