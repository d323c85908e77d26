// An invisible polygonal hit area.
#pragma once

#include <vector>

#include "scene/Object.h"

// Takes clicks inside its polygon only (even-odd rule); with fewer than three points, its
// bounding rectangle. Draws nothing of its own.
class TShapeObject : public TObject {
public:
    struct Point {
        int32_t x, y;
    };
    ~TShapeObject() override = default;
    int32_t GetType() const override { return 45; }
    void Load(const TiXmlElement* element, const std::string& folder) override;
    bool PointInside(int32_t x, int32_t y) override;

    std::vector<Point> mPoints;
};
