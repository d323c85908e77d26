// Motion paths: tracks in canvas pixels that turn a progress value into a position, read
// from the "Points" text of a particle file's "Line" section. Four kinds: a spline through
// listed points, an ellipse, a rectangle outline and a polyline. The editing operations
// (points, handles, hit tests) belong to the tracks; the particle system only parses them
// and sets their progress.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/particles/NaturalCubicSpline.h"

class LineBase {
public:
    static constexpr float kHandleRadius = 20.0f;

    LineBase() = default;
    virtual ~LineBase() = default;
    LineBase(const LineBase&) = delete;
    LineBase& operator=(const LineBase&) = delete;

    // 0 curve, 1 ellipse, 2 rectangle, 3 polyline; -1 for the bare base.
    virtual int32_t GetType() const { return -1; }
    virtual void Parse(const std::string& points) {}
    virtual void EmptyHook1(int32_t) {}
    // Stores the progress and moves (x, y) to the matching place on the track; the track
    // is run `speed` times while the progress goes from 0 to 1.
    virtual void SetProgress(float progress, bool addOffset) { mProgress = progress; }
    virtual void AddPoint(int32_t x, int32_t y) {}
    virtual int32_t GetHandleCount() const { return 0; }
    virtual void Clear() {}
    virtual void RemovePoint(int32_t index) {}
    // Handle index under (x, y), -1 for none.
    virtual int32_t HitTest(int32_t x, int32_t y) { return -1; }
    virtual void Drag(int32_t handle, int32_t x, int32_t y) {}
    virtual void EmptyHook2(int32_t, int32_t) {}

    // Creates the kind a "Type" number selects; null for any other number.
    static LineBase* Create(int32_t type);

    int32_t mX = -1;
    int32_t mY = -1;
    float mSpeed = 1.0f;
    float mProgress = -1.0f;
    // Start distance along the track; only the polyline uses it.
    float mOffset = 0.0f;
};

// "speed ; closed ; x1,y1,x2,y2,...": a spline through the listed points.
class LineCurve : public LineBase {
public:
    LineCurve();
    int32_t GetType() const override { return 0; }
    // Adds to the points already there.
    void Parse(const std::string& points) override;
    void SetProgress(float progress, bool addOffset) override;
    void AddPoint(int32_t x, int32_t y) override { mSpline.AddPoint(x, y); }
    int32_t GetHandleCount() const override { return mSpline.GetPointCount(); }
    void Clear() override { mSpline.Clear(); }
    void RemovePoint(int32_t index) override { mSpline.RemovePoint(index); }
    int32_t HitTest(int32_t x, int32_t y) override { return mSpline.HitPoint(x, y); }
    void Drag(int32_t handle, int32_t x, int32_t y) override { mSpline.MovePoint(handle, x, y); }
    void EmptyHook2(int32_t a, int32_t b) override { mSpline.EmptyHook1(a, b); }
    virtual void EmptyHook3(int32_t) {}

    const NaturalCubicSpline& GetSpline() const { return mSpline; }

    std::string mName = "Line1";
    int32_t mParsedPairs = 0;

private:
    NaturalCubicSpline mSpline;
};

// "speed,cx,cy,w,h": a closed spline through the four points left, top, right, bottom.
class LineEllipse : public LineBase {
public:
    LineEllipse();
    int32_t GetType() const override { return 1; }
    void Parse(const std::string& points) override;
    void SetProgress(float progress, bool addOffset) override;
    int32_t GetHandleCount() const override { return 4; }
    // The ellipse keeps no points until its next Build.
    void Clear() override { mSpline.Clear(); }
    int32_t HitTest(int32_t x, int32_t y) override;
    // 0 sets the width, 1 the height, 2 and 3 move the centre.
    void Drag(int32_t handle, int32_t x, int32_t y) override;
    void EmptyHook2(int32_t a, int32_t b) override { mSpline.EmptyHook1(a, b); }
    void Build();

    const NaturalCubicSpline& GetSpline() const { return mSpline; }

    int32_t mCenterX = 400;
    int32_t mCenterY = 300;
    int32_t mWidth = 200;
    int32_t mHeight = 150;
    int32_t mAnchorX = 0;
    int32_t mAnchorY = 0;

private:
    NaturalCubicSpline mSpline;
};

// "speed,cx,cy,w,h": the rectangle outline, run clockwise from the top-left corner.
class LineRect : public LineBase {
public:
    LineRect();
    int32_t GetType() const override { return 2; }
    void Parse(const std::string& points) override;
    void SetProgress(float progress, bool addOffset) override;
    int32_t GetHandleCount() const override { return 4; }
    int32_t HitTest(int32_t x, int32_t y) override;
    // 1 sets the height, 7 the width, 3 and 5 move the centre.
    void Drag(int32_t handle, int32_t x, int32_t y) override;
    // The nearest side middle (points 1, 3, 5, 7) within the handle radius, -1 for none.
    int32_t FindHandle(int32_t x, int32_t y) const;
    void UpdatePoints();

    int32_t mCenterX = 400;
    int32_t mCenterY = 300;
    int32_t mWidth = 200;
    int32_t mHeight = 150;
    int32_t mAnchorX = 0;
    int32_t mAnchorY = 0;
    // Even points are the corners from the top-left clockwise, odd points the side middles.
    IntPoint mHandles[8];
    int32_t mSides[4] = {0, 0, 0, 0};
    int32_t mPerimeter = 0;
};

// "speed ; closed ; x1,y1,x2,y2,...": straight pieces through the listed points, with a
// start handle that shifts where the track begins.
class LineLines : public LineBase {
public:
    int32_t GetType() const override { return 3; }
    // Adds to the points already there.
    void Parse(const std::string& points) override;
    void SetProgress(float progress, bool addOffset) override;
    void AddPoint(int32_t x, int32_t y) override;
    int32_t GetHandleCount() const override { return static_cast<int32_t>(mPoints.size()); }
    void Clear() override;
    void RemovePoint(int32_t index) override;
    // -2 for the start handle, else the nearest point within the handle radius, -1 for none.
    int32_t HitTest(int32_t x, int32_t y) override;
    // A point index moves that point; -2 places the start handle on the nearest piece.
    void Drag(int32_t handle, int32_t x, int32_t y) override;
    void Recompute();

    std::vector<IntPoint> mPoints;
    std::vector<float> mPieces;
    float mTotalLength = 0.0f;
    bool mClosed = true;
    int32_t mStartX = -1;
    int32_t mStartY = -1;

private:
    // The track position at a distance along it (already reduced to 0..total); false when
    // the walk passes every piece.
    bool PositionAt(float distance, int32_t& x, int32_t& y) const;
};
