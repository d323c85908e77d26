/*
 * Fits cubics through integer control points, one set for x and one for y, and measures the curve
 * by sampling it. Each edit of the points, the closed flag or the step count ends in Rebuild,
 * which derives the segments, then the polyline, then the lengths. Queries by distance and hit
 * tests on the curve read only these derived tables, so they match the points as long as edits go
 * through Rebuild. With fewer than three points there are no segments, and the queries fall back
 * to fixed answers.
 */
#include "graphics/particles/NaturalCubicSpline.h"

#include <cmath>

float PointDistance(float ax, float ay, float bx, float by) {
    float dx = bx - ax;
    float dy = by - ay;
    float sum = dx * dx + dy * dy;
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

// Solves for the slope D at each knot, then writes each cubic from its two end values and two end
// slopes. The first and last rows make the second derivative zero at the open ends. Values 0, 10,
// 20 give D = 10 at all three knots, so c and d vanish and the curve is a straight line.
void NaturalCubicSpline::ComputeOpen(const std::vector<float>& p, std::vector<CubicSegment>& out) const {
    out.clear();
    if (p.size() < 3) return;
    const size_t n = p.size() - 1;
    std::vector<float> gamma(n + 1), delta(n + 1), D(n + 1);

    // The tridiagonal system of the knot derivatives, by forward elimination...
    gamma[0] = 0.5f;
    // Starting from 0.5, gamma stays between 0.25 and 0.5, so these divisors cannot reach zero.
    for (size_t i = 1; i < n; ++i) gamma[i] = 1.0f / (4.0f - gamma[i - 1]);
    gamma[n] = 1.0f / (2.0f - gamma[n - 1]);

    delta[0] = 3.0f * (p[1] - p[0]) * gamma[0];
    for (size_t i = 1; i < n; ++i) delta[i] = (3.0f * (p[i + 1] - p[i - 1]) - delta[i - 1]) * gamma[i];
    delta[n] = (3.0f * (p[n] - p[n - 1]) - delta[n - 1]) * gamma[n];

    // ...and back substitution.
    D[n] = delta[n];
    for (size_t i = n; i-- > 0;) D[i] = delta[i] - gamma[i] * D[i + 1];

    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        CubicSegment& s = out[i];
        s.a = p[i];
        s.b = D[i];
        // This choice of c and d makes the cubic end at p[i + 1] with slope D[i + 1], which is
        // where the next one starts, so the join is smooth.
        s.c = 3.0f * (p[i + 1] - p[i]) - 2.0f * D[i] - D[i + 1];
        s.d = 2.0f * (p[i] - p[i + 1]) + D[i] + D[i + 1];
    }
}

// Here the neighbours of each knot wrap around, and the result has one segment more than the open
// form, running from the last value back to the first. Values 0, 10, 20 give the slopes -10, 20,
// -10.
void NaturalCubicSpline::ComputeClosed(const std::vector<float>& p, std::vector<CubicSegment>& out) const {
    out.clear();
    if (p.size() < 3) return;
    const size_t n = p.size() - 1;
    // The cyclic system is split into a tridiagonal part and a correction for the corner
    // elements (Spaeth's decomposition); s, w and y are its auxiliary rows.
    std::vector<float> s(n + 1), w(n + 1), y(n + 1), D(n + 1);
    s[1] = w[1] = 0.25f;
    y[0] = 0.75f * (p[1] - p[n]);
    float H = 4.0f;
    float F = 3.0f * (p[0] - p[n - 1]);
    float G = 1.0f;
    for (size_t k = 1; k + 1 <= n; ++k) {
        float z = 1.0f / (4.0f - s[k]);
        s[k + 1] = z;
        w[k + 1] = -z * w[k];
        y[k] = z * (3.0f * (p[k + 1] - p[k - 1]) - y[k - 1]);
        H = H - G * w[k];
        F = F - G * y[k - 1];
        G = -s[k] * G;
    }
    H = H - (G + 1.0f) * (s[n] + w[n]);
    y[n] = F - (G + 1.0f) * y[n - 1];

    // The last slope must be known first, because every other row refers to it through its w term.
    D[n] = y[n] / H;
    D[n - 1] = y[n - 1] - (s[n] + w[n]) * D[n];
    for (size_t k = n - 1; k-- > 0;) D[k] = y[k] - s[k + 1] * D[k + 1] - w[k + 1] * D[n];

    out.resize(n + 1);
    for (size_t i = 0; i < n; ++i) {
        CubicSegment& seg = out[i];
        seg.a = p[i];
        seg.b = D[i];
        seg.c = 3.0f * (p[i + 1] - p[i]) - 2.0f * D[i] - D[i + 1];
        seg.d = 2.0f * (p[i] - p[i + 1]) + D[i] + D[i + 1];
    }
    CubicSegment& last = out[n];
    last.a = p[n];
    last.b = D[n];
    last.c = 3.0f * (p[0] - p[n]) - 2.0f * D[n] - D[0];
    last.d = 2.0f * (p[n] - p[0]) + D[n] + D[0];
}

// For a = (0, 0) and b = (10, 0), the point (5, 3) gives 0.5 and (15, 3) gives 1.5.
float NaturalCubicSpline::ProjectionParameter(float ax, float ay, float bx, float by, int32_t px,
                                              int32_t py) const {
    float fx = static_cast<float>(px);
    float fy = static_cast<float>(py);
    float den = (by - ay) * (by - ay) + (bx - ax) * (bx - ax);
    if (den == 0.0f) return 0.0f;
    return ((fy - ay) * (by - ay) + (fx - ax) * (bx - ax)) / den;
}

float NaturalCubicSpline::SegmentDistance(float ax, float ay, float bx, float by, int32_t px, int32_t py) const {
    float t = ProjectionParameter(ax, ay, bx, by, px, py);
    return PointDistance(static_cast<float>(px), static_cast<float>(py), ax + t * (bx - ax), ay + t * (by - ay));
}

// The integer points and the two float arrays run in parallel; an edit has to change all three
// before Rebuild.
void NaturalCubicSpline::AddPoint(int32_t x, int32_t y) {
    mXValues.push_back(static_cast<float>(x));
    mYValues.push_back(static_cast<float>(y));
    mPoints.push_back({x, y});
    Rebuild();
}

void NaturalCubicSpline::Rebuild() {
    if (mClosed) {
        ComputeClosed(mXValues, mXSegments);
        ComputeClosed(mYValues, mYSegments);
    } else {
        ComputeOpen(mXValues, mXSegments);
        ComputeOpen(mYValues, mYSegments);
    }
    // The old measurements are dropped before the early return, so a curve that loses its segments
    // also reports length 0.
    mPolyline.clear();
    mSegmentLengths.clear();
    mTotalLength = 0.0f;
    if (mXSegments.empty()) return;

    // Neighbouring segments share their joint sample, hence the single extra one: two segments of
    // 24 steps make 49 samples.
    mPolyline.reserve(1 + mXSegments.size() * static_cast<size_t>(mSteps));
    mPolyline.push_back({mXSegments[0].a, mYSegments[0].a});
    for (size_t i = 0; i < mXSegments.size(); ++i) {
        float length = 0.0f;
        for (int32_t j = 1; j <= mSteps; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(mSteps);
            FloatPair prev = mPolyline.back();
            FloatPair next{mXSegments[i].Eval(u), mYSegments[i].Eval(u)};
            mPolyline.push_back(next);
            length += PointDistance(prev.x, prev.y, next.x, next.y);
        }
        mSegmentLengths.push_back(length);
    }
    for (size_t i = 1; i < mPolyline.size(); ++i)
        mTotalLength += PointDistance(mPolyline[i - 1].x, mPolyline[i - 1].y, mPolyline[i].x, mPolyline[i].y);
}

// Expects s not to be negative. With lengths 40 and 60, s = 40 gives segment 1 at u = 0, s = 70
// gives segment 1 at u = 0.5, and s = 100 gives false. The strict comparison also skips segments
// of length 0, which keeps the division valid.
bool NaturalCubicSpline::FindSegment(float s, int32_t& segment, float& u) const {
    for (size_t i = 0; i < mSegmentLengths.size(); ++i) {
        s -= mSegmentLengths[i];
        if (s < 0.0f) {
            s += mSegmentLengths[i];
            segment = static_cast<int32_t>(i);
            u = s / mSegmentLengths[i];
            return true;
        }
    }
    return false;
}

IntPoint NaturalCubicSpline::PointAt(float s) const {
    if (mPoints.empty()) return {0, 0};
    if (mPolyline.empty()) return mPoints.back();
    if (s < 0.0f) return mPoints.front();
    if (s > mTotalLength) return mPoints.back();
    int32_t i = 0;
    float u = 0.0f;
    if (!FindSegment(s, i, u)) return mPoints.back();
    return {TruncToInt32(mXSegments[i].Eval(u)), TruncToInt32(mYSegments[i].Eval(u))};
}

// Returns a unit vector, or zero where there is no curve, the distance is out of range or the
// derivative vanishes.
FloatPair NaturalCubicSpline::TangentAt(float s) const {
    if (mXSegments.empty() || mPolyline.empty() || s < 0.0f || s > mTotalLength) return {0.0f, 0.0f};
    int32_t i = 0;
    float u = 0.0f;
    if (!FindSegment(s, i, u)) return {0.0f, 0.0f};
    float dx = mXSegments[i].Derivative(u);
    float dy = mYSegments[i].Derivative(u);
    float len = PointDistance(0.0f, 0.0f, dx, dy);
    if (len == 0.0f) return {dx, dy};
    return {dx / len, dy / len};
}

void NaturalCubicSpline::SetClosed(bool closed) {
    mClosed = closed;
    Rebuild();
}

void NaturalCubicSpline::SetSteps(int32_t steps) {
    mSteps = steps < 1 ? 1 : steps;
    Rebuild();
}

void NaturalCubicSpline::InsertPoint(int32_t segment) {
    if (segment < 0 || segment >= GetSegmentCount()) return;
    // The midpoint in u is computed first, since the AddPoint calls below rebuild the segments it
    // is read from.
    IntPoint inserted{TruncToInt32(mXSegments[segment].Eval(0.5f)), TruncToInt32(mYSegments[segment].Eval(0.5f))};
    // Take the points after the segment's start off the end, add the new one, put them back.
    std::vector<IntPoint> tail(mPoints.begin() + segment + 1, mPoints.end());
    // For points 0 to 3 and segment 1, points 0 and 1 stay, the new one follows, and 2 and 3 come
    // after it.
    mPoints.resize(segment + 1);
    mXValues.resize(segment + 1);
    mYValues.resize(segment + 1);
    AddPoint(inserted.x, inserted.y);
    for (const IntPoint& p : tail) AddPoint(p.x, p.y);
    Rebuild();
}

void NaturalCubicSpline::RemovePoint(int32_t index) {
    if (index < 0 || index >= GetPointCount()) return;
    // The survivors are copied out because Clear empties mPoints before they are added again.
    std::vector<IntPoint> kept;
    for (int32_t i = 0; i < GetPointCount(); ++i)
        if (i != index) kept.push_back(mPoints[i]);
    Clear();
    for (const IntPoint& p : kept) AddPoint(p.x, p.y);
    Rebuild();
}

void NaturalCubicSpline::Clear() {
    mPoints.clear();
    mXValues.clear();
    mYValues.clear();
    mTotalLength = 0.0f;
    // With no values left, this empties the segments, the polyline and the lengths too; the closed
    // flag and step count stay.
    Rebuild();
}

float NaturalCubicSpline::DistanceOfPoint(int32_t x, int32_t y) const {
    if (mPolyline.size() < 2) return 0.0f;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // The search starts at sample 1 because the piece measured below runs from c - 1 to c.
    size_t c = 1;
    float best = PointDistance(fx, fy, mPolyline[1].x, mPolyline[1].y);
    for (size_t i = 2; i < mPolyline.size(); ++i) {
        float d = PointDistance(fx, fy, mPolyline[i].x, mPolyline[i].y);
        if (d < best) {
            best = d;
            c = i;
        }
    }
    // A miss gives 0, the same value as the start of the curve.
    if (!(best < kHitRadius)) return 0.0f;

    const FloatPair& a = mPolyline[c - 1];
    const FloatPair& b = mPolyline[c];
    float t = ProjectionParameter(a.x, a.y, b.x, b.y, x, y);
    // The piece c-1..c belongs to segment (c-1)/steps: whole segments before it, then its
    // pieces up to point c-1.
    size_t segment = (c - 1) / static_cast<size_t>(mSteps);
    // With 24 steps and c = 30 the segment is 1: the length of segment 0 is added, then the pieces
    // ending at samples 25 to 29, then the share t of the piece from 29 to 30.
    float along = 0.0f;
    for (size_t i = 0; i < segment && i < mSegmentLengths.size(); ++i) along += mSegmentLengths[i];
    for (size_t i = segment * static_cast<size_t>(mSteps) + 1; i <= c - 1; ++i)
        along += PointDistance(mPolyline[i - 1].x, mPolyline[i - 1].y, mPolyline[i].x, mPolyline[i].y);
    return along + t * PointDistance(a.x, a.y, b.x, b.y);
}

int32_t NaturalCubicSpline::HitPoint(int32_t x, int32_t y) const {
    int32_t hit = -1;
    // Starting at the radius makes it the limit as well: a point exactly 20 pixels away is no hit,
    // and of two equally near points the lower index wins.
    float best = kHitRadius;
    for (size_t i = 0; i < mPoints.size(); ++i) {
        float d = PointDistance(static_cast<float>(x), static_cast<float>(y), static_cast<float>(mPoints[i].x),
                                static_cast<float>(mPoints[i].y));
        if (d < best) {
            best = d;
            hit = static_cast<int32_t>(i);
        }
    }
    return hit;
}

int32_t NaturalCubicSpline::HitCurve(int32_t x, int32_t y) const {
    if (mPolyline.empty()) return -1;
    size_t nearest = 0;
    float best = 0.0f;
    for (size_t i = 0; i < mPolyline.size(); ++i) {
        float d = PointDistance(static_cast<float>(x), static_cast<float>(y), mPolyline[i].x, mPolyline[i].y);
        if (i == 0 || d < best) {
            best = d;
            nearest = i;
        }
    }
    if (!(best < kHitRadius)) return -1;
    // Distances are taken to the samples, not to the pieces between them; with 24 steps, samples
    // 24 to 47 give segment 1.
    return static_cast<int32_t>(nearest / static_cast<size_t>(mSteps));
}

IntPoint NaturalCubicSpline::GetPoint(int32_t index) const {
    if (index < 0 || index >= GetPointCount()) return {0, 0};
    return mPoints[index];
}

void NaturalCubicSpline::MovePoint(int32_t index, int32_t x, int32_t y) {
    if (index < 0 || index >= GetPointCount()) return;
    mPoints[index] = {x, y};
    mXValues[index] = static_cast<float>(x);
    mYValues[index] = static_cast<float>(y);
    Rebuild();
}
