#include "scene_objects/visual/ShapeObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/ValueTypes.h"
#include "core/Xml.h"

namespace {
constexpr int32_t kFar = 1000000;
}  // namespace

void TShapeObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mDummy = 1;
    mPoints.clear();
    std::vector<std::string> items;
    GetXmlList(e, "points", ';', items);
    for (const std::string& item : items) {
        const size_t dot = item.find('.');
        if (dot == std::string::npos || item.find('.', dot + 1) != std::string::npos) continue;
        // Far beyond any canvas, so that the crossing products stay well inside 64 bits.
        auto coordinate = [](const std::string& text) { return std::clamp(std::atoi(text.c_str()), -kFar, kFar); };
        mPoints.push_back({coordinate(item.substr(0, dot)), coordinate(item.substr(dot + 1))});
    }
    if (mPoints.size() >= 2) {
        int32_t minX = mPoints[0].x, maxX = minX, minY = mPoints[0].y, maxY = minY;
        for (const Point& p : mPoints) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        mX = static_cast<float>(minX);
        mY = static_cast<float>(minY);
        mWidth = static_cast<float>(static_cast<int64_t>(maxX) - minX + 1);
        mHeight = static_cast<float>(static_cast<int64_t>(maxY) - minY + 1);
    }
    if (mPoints.size() >= 3 && (mPoints.back().x != mPoints.front().x || mPoints.back().y != mPoints.front().y))
        mPoints.push_back(mPoints.front());
}

bool TShapeObject::PointInside(int32_t px, int32_t py) {
    if (IsLocked() || !IsVisible()) return false;
    const int64_t ox = TruncToInt32(GetSpaceOffsetX()), oy = TruncToInt32(GetSpaceOffsetY());
    // The box in doubles, where any description value fits: a place that is not a number
    // holds no point, an endless size reaches every point.
    const double left = std::trunc(static_cast<double>(mX)) + static_cast<double>(ox);
    const double top = std::trunc(static_cast<double>(mY)) + static_cast<double>(oy);
    if (!(px >= left && py >= top && px < left + std::trunc(static_cast<double>(mWidth)) &&
          py < top + std::trunc(static_cast<double>(mHeight))))
        return false;
    if (mPoints.size() < 3) return true;
    bool inside = false;
    for (size_t i = 0; i + 1 < mPoints.size(); ++i) {
        const int64_t x0 = mPoints[i].x + ox, y0 = mPoints[i].y + oy;
        const int64_t x1 = mPoints[i + 1].x + ox, y1 = mPoints[i + 1].y + oy;
        if ((y0 < py) == (y1 < py)) continue;
        // Where the edge crosses the row, as an offset from its first point (whole pixels).
        const int64_t q = (x1 - x0) * (py - y0) / (y1 - y0);
        if (px - x0 < q) inside = !inside;
    }
    return inside;
}
