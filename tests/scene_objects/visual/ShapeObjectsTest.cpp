// The polygonal hit area: even-odd rule, closed automatically, a rectangle below three
// points.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "scene_objects/visual/ShapeObjects.h"

using namespace testsupport;

namespace {

class ShapeObjectsTest : public SceneObjectTest {};

TEST_F(ShapeObjectsTest, AShapeTakesPointsInsideItsPolygonOnly) {
    const struct {
        const char* points;
        int x, y;
        bool inside;
    } cases[] = {
        {"0.0;100.0;100.100;0.100", 50, 50, true},
        {"0.0;100.0;100.100;0.100", 150, 50, false},
        {"0.0;100.0;100.100;0.100", 0, 50, true},  // the left edge belongs to it
        {"0.0;100.0;100.100;0.100", 100, 50, false},  // the right one does not
        // A triangle: the corner cut off is outside although inside the bounding box.
        {"0.0;100.0;0.100", 20, 20, true},
        {"0.0;100.0;0.100", 80, 80, false},
        // A U: the notch between the arms is outside.
        {"0.0;30.0;30.70;70.70;70.0;100.0;100.100;0.100", 50, 30, false},
        {"0.0;30.0;30.70;70.70;70.0;100.0;100.100;0.100", 15, 30, true},
        {"0.0;30.0;30.70;70.70;70.0;100.0;100.100;0.100", 50, 85, true},
        // Two points: the rectangle between them; items without one dot are skipped.
        {"10.10;x;1.2.3;60.40", 59, 39, true},
        {"10.10;x;1.2.3;60.40", 61, 20, false},
    };
    for (const auto& c : cases) {
        Load(std::string("<object type=\"shape\" id=\"s\" points=\"") + c.points + "\" aac=\"x\"/>");
        auto* shape = Get<TShapeObject>("s");
        EXPECT_EQ(shape->PointInside(c.x, c.y), c.inside) << c.points << " at " << c.x << "," << c.y;
        EXPECT_EQ(Click(c.x, c.y), c.inside) << c.points << " at " << c.x << "," << c.y;
        EXPECT_EQ(space->Take(), c.inside ? "activate x; clicked s" : "") << c.points;
    }
    Load("<object type=\"shape\" id=\"s\" points=\"0.0;100.0;100.100\"/>");
    auto* shape = Get<TShapeObject>("s");
    ASSERT_EQ(shape->mPoints.size(), 4u);  // closed
    EXPECT_FLOAT_EQ(shape->mWidth, 101.0f);
    shape->Lock();
    EXPECT_FALSE(shape->PointInside(90, 10));
}

}  // namespace
