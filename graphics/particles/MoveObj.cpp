/*
 * Moves a drawable along a spline path by time: elapsed seconds times speed give a distance, a
 * walk over the path's segments turns it into a segment and a parameter, and the cached cubics
 * give the position. SetPath builds those cubics, while lengths, angles and scales are read from
 * the path on each move.
 */
#include "graphics/particles/MoveObj.h"

#include <cmath>

#include "graphics/particles/SplinePath.h"

MoveObj_t::MoveObj_t(float speed, SplinePath* path, const int32_t* block) : mSpeed(speed) {
    if (block)
        for (int i = 0; i < 4; ++i) mBlock[i] = block[i];
    SetPath(path);
}

void MoveObj_t::SetPath(SplinePath* path) {
    mPath = path;
    mPointCount = path ? static_cast<int32_t>(path->mPoints.size()) : 0;
    mXCoefficients.clear();
    mYCoefficients.clear();
    if (mPointCount >= 2) {
        mXCoefficients = NaturalCubicCoefficients(mPointCount - 1, path->XValues());
        mYCoefficients = NaturalCubicCoefficients(mPointCount - 1, path->YValues());
    }
    PlaceOnFirstPoint();
}

void MoveObj_t::PlaceOnFirstPoint() {
    if (!mPath || mPath->mPoints.empty()) return;
    const SplinePoint& first = mPath->mPoints.front();
    DrawObject::SetPosition(static_cast<float>(first.x), static_cast<float>(first.y), false);
}

bool MoveObj_t::Update(float dt) {
    Move(dt);
    return IsArrived();
}

void MoveObj_t::Restart() {
    mElapsed = 0.0f;
    mArrived = 0;
    PlaceOnFirstPoint();
}

void MoveObj_t::Move(float dt) {
    if (!mPath) return;
    mElapsed += dt;
    // The distance comes from the whole elapsed time, so changing mSpeed midway also rescales the
    // part already travelled.
    float distance = mSpeed * mElapsed;
    // Reaching the end is arriving: a path of length 0 is arrived at on the first step.
    if (distance >= mPath->mLength) {
        distance = mPath->mLength;
        mArrived = 1;
    }
    const std::vector<SplinePoint>& pts = mPath->mPoints;
    // The path may have changed since SetPath: walk only what both still hold.
    size_t segments = mXCoefficients.size();
    if (pts.size() < segments + 1) segments = pts.size() > 0 ? pts.size() - 1 : 0;
    for (size_t i = 0; i < segments; ++i) {
        const float length = pts[i].segmentLength;
        distance -= length;
        if (distance > 0.0f) continue;
        // t runs with the distance inside the segment, not with the true arc length.
        const float u = length > 0.0f ? std::fabs(distance) / length : 0.0f;
        // The remainder is zero or negative here: 30 into a length of 100 leaves -70, so u is 0.7
        // and t is 0.3.
        const float t = 1.0f - u;
        const float x = mXCoefficients[i].Eval(t);
        const float y = mYCoefficients[i].Eval(t);
        DrawObject::SetPosition(x, y, false);
        if (!mFixedAngle) {
            // The direction is taken towards a point 0.1 further on; beyond t = 0.9 the same cubic
            // is extrapolated.
            const float ex = mXCoefficients[i].Eval(t + 0.1f) - x;
            const float ey = mYCoefficients[i].Eval(t + 0.1f) - y;
            mAngle = std::atan2(ex, ey) + 3.1415927f + pts[i].angle +
                     (pts[i + 1].angle - pts[i].angle) * t * pts[i].angleFactor;
        }
        // With a factor of 1 the scale meets the next point's at t = 1.
        const float scale = pts[i].scale + (pts[i + 1].scale - pts[i].scale) * t * pts[i].scaleFactor;
        SetScale(scale, scale);
        return;
    }
}
