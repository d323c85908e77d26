/*
 * Moves a point along a track described by a text, and lets an editor grab and drag the track's
 * handles. Create picks the kind, Parse reads speed and shape, and SetProgress turns a progress
 * into mX and mY by wrapping length x progress x speed to the track. Curves and ellipses follow a
 * spline, while rectangles and polylines walk their straight pieces. HitTest names the handle
 * under a position and Drag changes the shape through it. For the moving handles of ellipses and
 * rectangles HitTest must come first, as it stores the anchor that Drag measures from.
 */
#include "graphics/particles/LineBase.h"

#include <cmath>
#include <cstdlib>

#include "core/TextUtils.h"

namespace {

// Coordinates and sizes in path texts are canvas pixels; anything beyond this bound is
// bad data, and keeping numbers inside it keeps every sum and half below overflow.
constexpr long long kCoordLimit = 1 << 24;

// atoi's reading of a number, clamped so that no text can overflow the arithmetic after it.
int32_t ReadCoord(const std::string& text) {
    // Text without a leading number reads as 0, "12px" reads as 12, and a number too long even for
    // 64 bits stops at the type's limit and is then clamped like the others.
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > kCoordLimit) v = kCoordLimit;
    if (v < -kCoordLimit) v = -kCoordLimit;
    return static_cast<int32_t>(v);
}

float ReadSpeed(const std::string& text) {
    float v = 0.0f;
    ParseFloat(text, v);
    return v;
}

// The pairs of a "x1,y1,x2,y2,..." list; a lone trailing number is dropped.
std::vector<IntPoint> ReadPairs(const std::string& text) {
    std::vector<std::string> numbers;
    SplitString(text.c_str(), ',', numbers);
    std::vector<IntPoint> pairs;
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) pairs.push_back({ReadCoord(numbers[i]), ReadCoord(numbers[i + 1])});
    return pairs;
}

// The parts of a "speed ; closed ; points" text; missing parts read as empty.
struct ListText {
    float speed = 0.0f;
    bool closed = false;
    std::vector<IntPoint> pairs;
};

// "2.5;1;0,0,100,0" gives speed 2.5, a closed track and the points (0, 0) and (100, 0). Only the
// number 1 means closed.
ListText ReadListText(const std::string& text) {
    std::vector<std::string> parts;
    SplitString(text.c_str(), ';', parts);
    ListText out;
    if (parts.size() > 0) out.speed = ReadSpeed(parts[0]);
    if (parts.size() > 1) out.closed = ReadCoord(parts[1]) == 1;
    if (parts.size() > 2) out.pairs = ReadPairs(parts[2]);
    return out;
}

// The parts of a "speed,cx,cy,w,h" text; missing numbers read as 0.
void ReadBoxText(const std::string& text, float& speed, int32_t& cx, int32_t& cy, int32_t& w, int32_t& h) {
    std::vector<std::string> parts;
    SplitString(text.c_str(), ',', parts);
    // Pads a short list with empty texts and cuts a long one, so the five indexes below always
    // exist.
    parts.resize(5);
    speed = ReadSpeed(parts[0]);
    cx = ReadCoord(parts[1]);
    cy = ReadCoord(parts[2]);
    w = ReadCoord(parts[3]);
    h = ReadCoord(parts[4]);
}

// d reduced into 0..length the way the tracks wrap; false when there is no number to
// reduce (a track of length 0, or an infinite product).
bool WrapDistance(float d, float length, float& out) {
    if (!(length > 0.0f) || !std::isfinite(d)) return false;
    out = static_cast<float>(std::fmod(static_cast<double>(d), static_cast<double>(length)));
    // fmod keeps the sign of d: -30 on a length of 100 stays -30 and becomes 70 here. For a tiny
    // negative value the sum can round to the full length, which is why callers handle a distance
    // past the last piece.
    if (out < 0.0f) out += length;
    return true;
}

FloatPair UnitVector(const IntPoint& a, const IntPoint& b) {
    float dx = static_cast<float>(b.x - a.x);
    float dy = static_cast<float>(b.y - a.y);
    float len = PointDistance(0.0f, 0.0f, dx, dy);
    // Two points in the same place have no direction; the zero vector keeps the position on them
    // instead of dividing by zero.
    if (len == 0.0f) return {0.0f, 0.0f};
    return {dx / len, dy / len};
}

float IntDistance(const IntPoint& a, int32_t x, int32_t y) {
    return PointDistance(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(x),
                         static_cast<float>(y));
}

// Index of the nearest point (lowest index on ties), skipping `skip`; -1 when none.
int32_t NearestPoint(const std::vector<IntPoint>& points, int32_t x, int32_t y, int32_t skip, float& distance) {
    int32_t nearest = -1;
    for (size_t i = 0; i < points.size(); ++i) {
        if (static_cast<int32_t>(i) == skip) continue;
        float d = IntDistance(points[i], x, y);
        // distance is only written until a first point is found, so its value on entry does not
        // matter. It stays untouched when the result is -1.
        if (nearest < 0 || d < distance) {
            distance = d;
            nearest = static_cast<int32_t>(i);
        }
    }
    return nearest;
}

// The position a spline track gives for a progress: L * t * speed wrapped to the length.
void SplineTrack(const NaturalCubicSpline& spline, float t, float speed, int32_t& x, int32_t& y) {
    float length = spline.GetLength();
    float d = 0.0f;
    IntPoint p;
    // On a length of 200, progress 0.75 at speed 2 gives 300, which wraps to 100. Progress 1 at
    // speed 1 wraps to 0, so the track's start is returned, not its end.
    if (WrapDistance(length * t * speed, length, d))
        p = spline.PointAt(d);
    else
        p = spline.PointAt(length + 1.0f);  // past every segment: the last control point
    x = p.x;
    y = p.y;
}

}  // namespace

// The caller takes ownership of the new object. Types outside 0 to 3 give null, which must be
// checked before use.
LineBase* LineBase::Create(int32_t type) {
    switch (type) {
        case 0: return new LineCurve();
        case 1: return new LineEllipse();
        case 2: return new LineRect();
        case 3: return new LineLines();
        default: return nullptr;
    }
}

// ---- LineCurve ----

LineCurve::LineCurve() = default;

// Points are added without clearing the spline first, while mParsedPairs counts only the pairs of
// this text.
void LineCurve::Parse(const std::string& points) {
    ListText text = ReadListText(points);
    mSpeed = text.speed;
    mSpline.SetClosed(text.closed);
    for (const IntPoint& p : text.pairs) mSpline.AddPoint(p.x, p.y);
    mParsedPairs = static_cast<int32_t>(text.pairs.size());
}

void LineCurve::SetProgress(float progress, bool addOffset) {
    mProgress = progress;
    SplineTrack(mSpline, progress, mSpeed, mX, mY);
}

// ---- LineEllipse ----

LineEllipse::LineEllipse() {
    mSpline.SetClosed(true);
    Build();
}

void LineEllipse::Parse(const std::string& points) {
    ReadBoxText(points, mSpeed, mCenterX, mCenterY, mWidth, mHeight);
    Build();
}

// Rebuilds the spline from centre and size, and must run after either changes. The order is left,
// top, right, bottom, and Drag relies on it for its handle numbers. Centre (100, 50) with size 40
// x 20 gives (80, 50), (100, 40), (120, 50), (100, 60).
void LineEllipse::Build() {
    mSpline.Clear();
    mSpline.AddPoint(mCenterX - mWidth / 2, mCenterY);
    mSpline.AddPoint(mCenterX, mCenterY - mHeight / 2);
    mSpline.AddPoint(mCenterX + mWidth / 2, mCenterY);
    mSpline.AddPoint(mCenterX, mCenterY + mHeight / 2);
}

void LineEllipse::SetProgress(float progress, bool addOffset) {
    mProgress = progress;
    SplineTrack(mSpline, progress, mSpeed, mX, mY);
}

int32_t LineEllipse::HitTest(int32_t x, int32_t y) {
    int32_t hit = mSpline.HitPoint(x, y);
    if (hit >= 0) {
        IntPoint p = mSpline.GetPoint(hit);
        mAnchorX = p.x;
        mAnchorY = p.y;
    }
    return hit;
}

// Handles 0 and 1 set the size to twice the distance from the centre, which stays put: with the
// centre at x = 100, dragging to 70 or to 130 gives width 60. An unknown handle changes nothing.
void LineEllipse::Drag(int32_t handle, int32_t x, int32_t y) {
    switch (handle) {
        case 0: mWidth = 2 * std::abs(mCenterX - x); break;
        case 1: mHeight = 2 * std::abs(mCenterY - y); break;
        case 2:
        case 3:
            // The shape moves by the step since the last position, and the anchor follows so that
            // the next call adds only the new step.
            mCenterX += x - mAnchorX;
            mCenterY += y - mAnchorY;
            mAnchorX = x;
            mAnchorY = y;
            break;
        default: return;
    }
    Build();
}

// ---- LineRect ----

LineRect::LineRect() { UpdatePoints(); }

void LineRect::Parse(const std::string& points) {
    ReadBoxText(points, mSpeed, mCenterX, mCenterY, mWidth, mHeight);
    UpdatePoints();
}

// Handles run clockwise from the top left: even numbers are corners, odd ones the middles of
// sides. Side k goes from handle 2k to handle 2k + 2, which SetProgress depends on. Must run after
// any change of centre or size.
void LineRect::UpdatePoints() {
    const int32_t l = mCenterX - mWidth / 2;
    const int32_t r = mCenterX + mWidth / 2;
    const int32_t t = mCenterY - mHeight / 2;
    const int32_t b = mCenterY + mHeight / 2;
    mHandles[0] = {l, t};
    mHandles[1] = {mCenterX, t};
    mHandles[2] = {r, t};
    mHandles[3] = {r, mCenterY};
    mHandles[4] = {r, b};
    mHandles[5] = {mCenterX, b};
    mHandles[6] = {l, b};
    mHandles[7] = {l, mCenterY};
    mSides[0] = mWidth;
    mSides[1] = mHeight;
    mSides[2] = mWidth;
    mSides[3] = mHeight;
    mPerimeter = 2 * mWidth + 2 * mHeight;
}

void LineRect::SetProgress(float progress, bool addOffset) {
    mProgress = progress;
    const float perimeter = static_cast<float>(mPerimeter);
    float d = 0.0f;
    if (WrapDistance(perimeter * progress * mSpeed, perimeter, d)) {
        // With centre (100, 50) and size 40 x 20 the perimeter is 120. Progress 0.25 at speed 1
        // gives 30, on the top side at (110, 40). Progress 0.5 gives 60, which uses up the first
        // two sides exactly and so starts the third, at the corner (120, 60).
        for (int side = 0; side < 4; ++side) {
            d -= static_cast<float>(mSides[side]);
            if (d < 0.0f) {
                d += static_cast<float>(mSides[side]);
                const IntPoint& a = mHandles[2 * side];
                const IntPoint& b = mHandles[(2 * side + 2) % 8];
                FloatPair u = UnitVector(a, b);
                // Only the step from the corner is truncated, whereas LineLines truncates the sum:
                // from 10, a step of -3.7 gives 7 here and 6 there.
                mX = a.x + TruncToInt32(u.x * d);
                mY = a.y + TruncToInt32(u.y * d);
                return;
            }
        }
    }
    // A track of length 0, or rounding that passes every side: the track's start.
    mX = mHandles[0].x;
    mY = mHandles[0].y;
}

int32_t LineRect::FindHandle(int32_t x, int32_t y) const {
    int32_t hit = -1;
    // Starting at the radius makes one comparison do both jobs: a handle must lie strictly within
    // reach and be nearer than the best so far. Corners are not offered.
    float best = kHandleRadius;
    for (int i = 1; i < 8; i += 2) {
        float d = IntDistance(mHandles[i], x, y);
        if (d < best) {
            best = d;
            hit = i;
        }
    }
    return hit;
}

int32_t LineRect::HitTest(int32_t x, int32_t y) {
    int32_t hit = FindHandle(x, y);
    if (hit >= 0) {
        mAnchorX = mHandles[hit].x;
        mAnchorY = mHandles[hit].y;
    }
    return hit;
}

// Handle 1, the top, sets the height and handle 7, the left, the width, both around a fixed
// centre. Handles 3 and 5 move the whole rectangle by the step from the anchor.
void LineRect::Drag(int32_t handle, int32_t x, int32_t y) {
    switch (handle) {
        case 1: mHeight = 2 * std::abs(mCenterY - y); break;
        case 7: mWidth = 2 * std::abs(mCenterX - x); break;
        case 3:
        case 5:
            mCenterX += x - mAnchorX;
            mCenterY += y - mAnchorY;
            mAnchorX = x;
            mAnchorY = y;
            break;
        default: return;
    }
    UpdatePoints();
}

// ---- LineLines ----

void LineLines::Parse(const std::string& points) {
    ListText text = ReadListText(points);
    mSpeed = text.speed;
    mClosed = text.closed;
    mPoints.insert(mPoints.end(), text.pairs.begin(), text.pairs.end());
    // Comes after mClosed and the points are set, because both decide the number of pieces. The
    // new points join those already there.
    Recompute();
}

// Piece i runs from point i to the next one, and a closed track adds the piece back to the start.
// Closed (0, 0), (3, 0), (3, 4) gives pieces 3, 4 and 5, total 12. Must follow every change to the
// points; mOffset is left as it is.
void LineLines::Recompute() {
    mPieces.clear();
    mTotalLength = 0.0f;
    const size_t n = mPoints.size();
    if (n >= 2) {
        mPieces.assign(mClosed ? n : n - 1, 0.0f);
        for (size_t i = 1; i < n; ++i)
            mPieces[i - 1] = IntDistance(mPoints[i - 1], mPoints[i].x, mPoints[i].y);
        // With exactly two points a closed polyline keeps a closing piece of length 0.
        if (mClosed && n >= 3) mPieces[n - 1] = IntDistance(mPoints[n - 1], mPoints[0].x, mPoints[0].y);
    }
    for (float piece : mPieces) mTotalLength += piece;
}

// Expects a distance already wrapped to the track. On the triangle 3, 4, 5 a distance of 5 leaves
// 2 on the second piece, so (3, 2). When the distance passes every piece it returns false and
// leaves x and y alone.
bool LineLines::PositionAt(float d, int32_t& x, int32_t& y) const {
    const size_t n = mPoints.size();
    for (size_t i = 0; i < mPieces.size(); ++i) {
        d -= mPieces[i];
        if (d < 0.0f) {
            d += mPieces[i];
            const IntPoint& a = mPoints[i];
            const IntPoint& b = mPoints[(i + 1) % n];
            FloatPair u = UnitVector(a, b);
            x = TruncToInt32(static_cast<float>(a.x) + u.x * d);
            y = TruncToInt32(static_cast<float>(a.y) + u.y * d);
            return true;
        }
    }
    return false;
}

void LineLines::SetProgress(float progress, bool addOffset) {
    mProgress = progress;
    // With fewer than two points there is no track, and mX and mY keep their last values.
    if (mPieces.empty()) return;
    float d = mTotalLength * progress * mSpeed;
    // The offset is a distance, not scaled by speed: total 12, progress 0.75 and offset 3 give 12,
    // which wraps to the start.
    if (addOffset) d += mOffset;
    float wrapped = 0.0f;
    if (WrapDistance(d, mTotalLength, wrapped) && PositionAt(wrapped, mX, mY)) return;
    // A track of length 0, or rounding that passes every piece: the track's start.
    mX = mPoints[0].x;
    mY = mPoints[0].y;
}

void LineLines::AddPoint(int32_t x, int32_t y) {
    mPoints.push_back({x, y});
    Recompute();
}

void LineLines::Clear() {
    mPoints.clear();
    Recompute();
}

void LineLines::RemovePoint(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(mPoints.size())) return;
    mPoints.erase(mPoints.begin() + index);
    Recompute();
}

// Returns -2 for the start handle, a point's index, or -1 for neither. The start handle is tested
// first and wins over a point beneath it.
int32_t LineLines::HitTest(int32_t x, int32_t y) {
    // The start handle sits at the offset's distance along the track.
    float wrapped = 0.0f;
    int32_t hx = 0, hy = 0;
    if (WrapDistance(mOffset, mTotalLength, wrapped) && PositionAt(wrapped, hx, hy)) {
        if (PointDistance(static_cast<float>(hx), static_cast<float>(hy), static_cast<float>(x),
                          static_cast<float>(y)) < kHandleRadius)
            return -2;
    }
    float distance = 0.0f;
    int32_t nearest = NearestPoint(mPoints, x, y, -1, distance);
    if (nearest >= 0 && distance < kHandleRadius) return nearest;
    return -1;
}

void LineLines::Drag(int32_t handle, int32_t x, int32_t y) {
    if (handle >= 0 && handle < static_cast<int32_t>(mPoints.size())) {
        mPoints[handle] = {x, y};
        Recompute();
        return;
    }
    // The size check guarantees that both searches below find a point, so c and k are valid
    // indexes.
    if (handle != -2 || mPoints.size() < 2) return;

    float distance = 0.0f;
    const int32_t c = NearestPoint(mPoints, x, y, -1, distance);
    const int32_t k = NearestPoint(mPoints, x, y, c, distance);
    const IntPoint& pc = mPoints[c];
    const IntPoint& pk = mPoints[k];
    const float ex = static_cast<float>(pk.x - pc.x);
    const float ey = static_cast<float>(pk.y - pc.y);
    const float den = ex * ex + ey * ey;
    // Projects the position onto the line through the two nearest points, as a share of the way
    // from pc to pk. For pc (0, 0), pk (100, 0) and the position (30, 8), s is 0.3 and the start
    // becomes (30, 0). Coinciding points would give a zero divisor, so s is 0 there.
    const float s = den == 0.0f
                        ? 0.0f
                        : (static_cast<float>(x - pc.x) * ex + static_cast<float>(y - pc.y) * ey) / den;
    mStartX = TruncToInt32(static_cast<float>(pc.x) + s * ex);
    mStartY = TruncToInt32(static_cast<float>(pc.y) + s * ey);

    float offset = 0.0f;
    for (int32_t i = 0; i < c && i < static_cast<int32_t>(mPieces.size()); ++i) offset += mPieces[i];
    mOffset = offset + IntDistance(pc, mStartX, mStartY);
}
