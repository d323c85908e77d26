// A container's rectangle: its own with a size, else the bounds of the origin and its
// children, asked either through their own rectangle or the plain one.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "scene_objects/puzzles/ContainerRect.h"

using namespace testsupport;

namespace {

class ContainerRectTest : public SceneObjectTest {};

TEST_F(ContainerRectTest, ASizelessContainerHoldsTheOriginAndItsChildren) {
    // "m" has no size of its own: asked for its own rectangle it answers with its part "a".
    const std::string children =
        "<object type=\"multytool\" id=\"m\"><object id=\"a\" x=\"100\" y=\"50\" w=\"40\" h=\"30\"/></object>"
        "<object id=\"b\" x=\"-20\" y=\"10\" w=\"10\" h=\"10\"/>";
    const struct {
        const char* size;
        bool childBaseRects;
        float x, y, w, h;
    } cases[] = {
        {"", false, -20, 0, 160, 80},  // through "m" down to "a"
        {"", true, -20, 0, 20, 20},    // "m" counts as its own empty rectangle at the origin
        {"x=\"5\" y=\"6\" w=\"7\"", false, 5, 6, 7, 0},
        {"h=\"3\"", true, 0, 0, 0, 3},
    };
    for (const auto& c : cases) {
        Load(std::string("<object id=\"c\" ") + c.size + ">" + children + "</object>");
        float x, y, w, h;
        ContainerRect(*Get("c"), c.childBaseRects, x, y, w, h);
        EXPECT_EQ(x, c.x) << c.size << c.childBaseRects;
        EXPECT_EQ(y, c.y) << c.size << c.childBaseRects;
        EXPECT_EQ(w, c.w) << c.size << c.childBaseRects;
        EXPECT_EQ(h, c.h) << c.size << c.childBaseRects;
    }
}

}  // namespace
