/*
 * Turns integer control points into smooth paths and measures them. A path's points go through the
 * cubic solver once for x and once for y, both curves share one parameter per segment, and Build
 * stores each measured length in the segment's first point. ComputeLength only adds those stored
 * numbers, so it must follow Build or a load. A path set owns its paths, hands out plain pointers
 * to them, and is filled from generated loops or from a binary file that is decoded completely
 * before the old paths are given up.
 */
#include "graphics/particles/SplinePath.h"

#include <cmath>
#include <cstring>

#include "core/File.h"
#include "core/Log.h"

void ReportArrayError(const char* message) {
    GetLog()->Write("%s", "------------------------------------------ ARRAY ERROR "
                          "-------------------------------------------------- ");
    // The message goes in as an argument, so a percent sign in it is printed and not read as a
    // format.
    GetLog()->Write("%s", message);
}

FloatArray::FloatArray(int32_t size) {
    // On this early return mData stays null and mSize 0, so At takes its fallback for every index
    // and the destructor's delete[] of null does nothing.
    if (size <= 0) {
        ReportArrayError("Array size error!");
        return;
    }
    mData = new float[static_cast<size_t>(size)]();
    mSize = size;
}

FloatArray::~FloatArray() { delete[] mData; }

float& FloatArray::At(int32_t i) {
    if (i >= 0 && i < mSize) return mData[i];
    ReportArrayError("Bounds error!");
    // The fallback is a live reference: writing through a bad index changes element 0 of a
    // non-empty array.
    return mSize > 0 ? mData[0] : mSpare;
}

// Solves for the slope D at each point, with neighbouring segments sharing slope and curvature and
// the curvature zero at both ends. The rows are 2*D0 + D1 = 3*(p1 - p0), D(i-1) + 4*Di + D(i+1) =
// 3*(p(i+1) - p(i-1)) and D(n-1) + 2*Dn = 3*(pn - p(n-1)). For p = {0, 10}, delta is 15 then 10,
// both slopes come out as 10, and the segment is a=10*0, b=10, c=0, d=0, a straight line.
std::vector<CubicSegment> NaturalCubicCoefficients(int32_t n, const std::vector<int32_t>& p) {
    std::vector<CubicSegment> out;
    if (n < 1 || p.size() < static_cast<size_t>(n) + 1) return out;
    FloatArray gamma(n + 1), delta(n + 1), D(n + 1);
    // Three times an integer difference; 64-bit so that no coordinate can overflow it.
    auto diff3 = [&p](int32_t i, int32_t j) { return static_cast<float>(3 * (int64_t{p[i]} - p[j])); };

    // gamma holds the reciprocals of the pivots. It starts at 0.5 and stays between 0 and 0.5, so
    // 4 - gamma and 2 - gamma cannot reach zero.
    gamma.At(0) = 0.5f;
    for (int32_t i = 1; i < n; ++i) gamma.At(i) = 1.0f / (4.0f - gamma.At(i - 1));
    gamma.At(n) = 1.0f / (2.0f - gamma.At(n - 1));

    delta.At(0) = diff3(1, 0) * gamma.At(0);
    for (int32_t i = 1; i < n; ++i) delta.At(i) = (diff3(i + 1, i - 1) - delta.At(i - 1)) * gamma.At(i);
    delta.At(n) = (diff3(n, n - 1) - delta.At(n - 1)) * gamma.At(n);

    // Back substitution needs D(i + 1) first, so it runs from the last point down.
    D.At(n) = delta.At(n);
    for (int32_t i = n - 1; i >= 0; --i) D.At(i) = delta.At(i) - gamma.At(i) * D.At(i + 1);

    out.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        CubicSegment& s = out[i];
        s.a = static_cast<float>(p[i]);
        s.b = D.At(i);
        // c and d follow from the end values and slopes: a + b + c + d equals p[i + 1] and b + 2c
        // + 3d equals D(i + 1), so segments join without a step or a kink.
        s.c = diff3(i + 1, i) - 2.0f * D.At(i) - D.At(i + 1);
        s.d = static_cast<float>(2 * (int64_t{p[i]} - p[i + 1])) + D.At(i) + D.At(i + 1);
    }
    return out;
}

// ---- SplinePath ----

std::vector<int32_t> SplinePath::XValues() const {
    std::vector<int32_t> v;
    for (const SplinePoint& p : mPoints) v.push_back(p.x);
    return v;
}

std::vector<int32_t> SplinePath::YValues() const {
    std::vector<int32_t> v;
    for (const SplinePoint& p : mPoints) v.push_back(p.y);
    return v;
}

void SplinePath::AddPoint(int32_t x, int32_t y) {
    SplinePoint p;
    p.x = x;
    p.y = y;
    mPoints.push_back(p);
    mCount = static_cast<int32_t>(mPoints.size());
}

void SplinePath::Build() {
    // Cast before subtracting, so an empty path gives -1 segments and not a huge unsigned number.
    // With fewer than two points the stored lengths stay as they are.
    const int32_t segments = static_cast<int32_t>(mPoints.size()) - 1;
    if (segments < 1) return;
    std::vector<CubicSegment> xs = NaturalCubicCoefficients(segments, XValues());
    std::vector<CubicSegment> ys = NaturalCubicCoefficients(segments, YValues());
    for (int32_t i = 0; i < segments; ++i) {
        // 500 chords, stepping t in floats the way the stored lengths were always measured.
        float length = 0.0f;
        float t = 0.0f;
        for (int step = 0; step < 500; ++step) {
            float dx = xs[i].Eval(t + 0.002f) - xs[i].Eval(t);
            float dy = ys[i].Eval(t + 0.002f) - ys[i].Eval(t);
            length += std::sqrt(dx * dx + dy * dy);
            t += 0.002f;
        }
        // The last point starts no segment, so its segmentLength is left alone.
        mPoints[i].segmentLength = length;
    }
}

float SplinePath::ComputeLength() {
    float total = 0.0f;
    // Writing i + 1 < size() keeps an empty path from wrapping, as size() - 1 would.
    for (size_t i = 0; i + 1 < mPoints.size(); ++i) total += mPoints[i].segmentLength;
    mLength = total;
    return total;
}

void SplinePath::Normalize(int32_t dx, int32_t dy) {
    if (mPoints.empty()) return;
    int32_t minX = 1000000;
    int32_t minY = 1000000;
    for (const SplinePoint& p : mPoints) {
        if (p.x < minX) minX = p.x;
        if (p.y < minY) minY = p.y;
    }
    // In 64 bits: stored coordinates are data and may lie anywhere.
    for (SplinePoint& p : mPoints) {
        // With smallest x 5 and dx 100, points at 5 and 12 move to 100 and 107. A shift leaves the
        // segment lengths valid, so no new Build is needed.
        p.x = static_cast<int32_t>(int64_t{p.x} - minX + dx);
        p.y = static_cast<int32_t>(int64_t{p.y} - minY + dy);
    }
}

namespace {

// The chord's unit left normal, (0, 0) for a chord of length 0, and its midpoint.
void ChordFrame(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float& nx, float& ny, float& mx, float& my) {
    float dx = static_cast<float>(x2 - x1);
    float dy = static_cast<float>(y2 - y1);
    float len = std::sqrt(dx * dx + dy * dy);
    nx = -dy;
    ny = dx;
    // For two equal end points the normal stays zero, which avoids a division by zero; a finite
    // bulge then leaves the middle point where the ends are.
    if (len != 0.0f) {
        nx /= len;
        ny /= len;
    }
    mx = (static_cast<float>(x1) + static_cast<float>(x2)) * 0.5f;
    my = (static_cast<float>(y1) + static_cast<float>(y2)) * 0.5f;
}

}  // namespace

std::unique_ptr<SplinePath> SplinePath::CreateArc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float bulge) {
    float nx, ny, mx, my;
    ChordFrame(x1, y1, x2, y2, nx, ny, mx, my);
    std::unique_ptr<SplinePath> path(new SplinePath());
    path->AddPoint(x1, y1);
    // From (0, 0) to (10, 0) with bulge 4 the normal is (0, 1) and the midpoint (5, 0), which puts
    // this point at (5, 4).
    path->AddPoint(TruncToInt32(mx + nx * bulge), TruncToInt32(my + ny * bulge));
    path->AddPoint(x2, y2);
    path->Build();
    path->ComputeLength();
    return path;
}

// ---- SplinePathSet ----

SplinePath* SplinePathSet::CreateLoop(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float bulge) {
    float nx, ny, mx, my;
    ChordFrame(x1, y1, x2, y2, nx, ny, mx, my);
    std::unique_ptr<SplinePath> path(new SplinePath());
    path->AddPoint(x1, y1);
    path->AddPoint(TruncToInt32(mx + nx * bulge), TruncToInt32(my + ny * bulge));
    path->AddPoint(x2, y2);
    // The second middle point mirrors the first across the chord, and repeating the start closes
    // the loop in position; the solver does not make the directions match there.
    path->AddPoint(TruncToInt32(mx - nx * bulge), TruncToInt32(my - ny * bulge));
    path->AddPoint(x1, y1);
    path->Build();
    path->ComputeLength();
    // The set keeps ownership. The returned pointer survives later CreateLoop calls, since only
    // the unique_ptrs move when the vector grows, but not Clear, CopyFrom into this set or a
    // successful Load.
    mPaths.push_back(std::move(path));
    mCount = static_cast<int32_t>(mPaths.size());
    return mPaths.back().get();
}

void SplinePathSet::Clear() {
    mPaths.clear();
    mCount = 0;
}

void SplinePathSet::CopyFrom(const SplinePathSet& other) {
    // Without this test, copying a set onto itself would clear the source first.
    if (&other == this) return;
    mPaths.clear();
    for (const auto& path : other.mPaths) mPaths.push_back(std::unique_ptr<SplinePath>(new SplinePath(*path)));
    mCount = static_cast<int32_t>(mPaths.size());
}

SplinePath* SplinePathSet::GetPath(int32_t index) const {
    // The check relies on mCount being equal to mPaths.size(), so a change to mPaths has to update
    // both.
    if (index < 0 || index >= mCount) return nullptr;
    return mPaths[index].get();
}

namespace {

// On disk a path is a 4-byte point count and a 20-byte name, followed by its points of seven
// 4-byte fields each.
constexpr int64_t kPathHeaderSize = 4 + 20;
constexpr int64_t kPointSize = 28;

int32_t ReadInt32(const unsigned char* b) {
    // Low byte first whatever the machine's order: 01 02 00 00 gives 1 + 2 * 256 = 513. Widening
    // to unsigned before the shift keeps the top byte out of a sign bit.
    uint32_t v = uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
    int32_t out;
    std::memcpy(&out, &v, sizeof(out));
    return out;
}

float ReadFloat32(const unsigned char* b) {
    int32_t bits = ReadInt32(b);
    float out;
    std::memcpy(&out, &bits, sizeof(out));
    return out;
}

}  // namespace

bool SplinePathSet::Load(const std::string& path) {
    TFile file;
    if (!file.Open(path, false)) return false;

    // Every count is checked against the bytes the file still holds before anything is
    // allocated for it, so a damaged file can neither make a huge allocation nor be read
    // past its end.
    int64_t remaining = file.GetSize();
    unsigned char word[4];
    if (remaining < 4 || file.Read(word, 4) != 1) {
        GetLog()->Write("Path set %s is too short", path.c_str());
        return false;
    }
    remaining -= 4;
    const int32_t pathCount = ReadInt32(word);
    // The product is 64-bit. Every path needs at least its 24-byte header, so 48 remaining bytes
    // allow at most 2 paths.
    if (pathCount < 0 || pathCount > kMaxPaths || pathCount * kPathHeaderSize > remaining) {
        GetLog()->Write("Path set %s has a bad path count %d", path.c_str(), pathCount);
        return false;
    }

    // Decoded paths gather here, so each early return leaves mPaths and mCount as they were.
    std::vector<std::unique_ptr<SplinePath>> paths;
    for (int32_t i = 0; i < pathCount; ++i) {
        unsigned char header[kPathHeaderSize];
        if (remaining < kPathHeaderSize || file.Read(header, kPathHeaderSize) != 1) {
            GetLog()->Write("Path set %s is shorter than its counts", path.c_str());
            return false;
        }
        remaining -= kPathHeaderSize;
        const int32_t pointCount = ReadInt32(header);
        if (pointCount < 0 || pointCount * kPointSize > remaining) {
            GetLog()->Write("Path set %s: path %d has a bad point count %d", path.c_str(), i, pointCount);
            return false;
        }
        std::unique_ptr<SplinePath> sp(new SplinePath());
        // A name without a zero byte takes all 20 bytes.
        const char* name = reinterpret_cast<const char*>(header + 4);
        sp->mName.assign(name, strnlen(name, 20));

        std::vector<unsigned char> bytes(static_cast<size_t>(pointCount * kPointSize));
        // A path without points is accepted and reads nothing here.
        if (pointCount > 0 && file.Read(bytes.data(), static_cast<int32_t>(bytes.size())) != 1) {
            GetLog()->Write("Path set %s is shorter than its counts", path.c_str());
            return false;
        }
        remaining -= static_cast<int64_t>(bytes.size());
        sp->mPoints.resize(static_cast<size_t>(pointCount));
        for (int32_t k = 0; k < pointCount; ++k) {
            const unsigned char* r = bytes.data() + k * kPointSize;
            SplinePoint& p = sp->mPoints[k];
            p.x = ReadInt32(r);
            p.y = ReadInt32(r + 4);
            p.scale = ReadFloat32(r + 8);
            p.angle = ReadFloat32(r + 12);
            p.angleFactor = ReadFloat32(r + 16);
            p.scaleFactor = ReadFloat32(r + 20);
            p.segmentLength = ReadFloat32(r + 24);
        }
        // resize bypasses AddPoint, so the count is set by hand.
        sp->mCount = pointCount;
        // Lengths are taken as stored, not measured again.
        sp->ComputeLength();
        paths.push_back(std::move(sp));
    }

    // Bytes after the last path are ignored. The move destroys the old paths, which ends the
    // pointers given out for them.
    mPaths = std::move(paths);
    mCount = static_cast<int32_t>(mPaths.size());
    return true;
}
