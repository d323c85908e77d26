// The hover object's highlight with and without selection.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "scene_objects/visual/MouseEnterObject.h"

using namespace testsupport;

namespace {

// Moves the pointer over a hover object, clicks it and leaves, twice per attribute set, and reads
// the visibility of its child "glow" each time. While the pointer is over, the child shows in
// every case; after leaving, it shows only if the clicks left the object selected.
class MouseEnterObjectTest : public SceneObjectTest {};

TEST_F(MouseEnterObjectTest, AHoverObjectShowsItsHighlightWhileOverOrSelected) {
    const struct {
        const char* attributes;
        bool atLoad;
        bool afterClickAndLeave;   // one click, then the pointer leaves
        bool afterSecondClick;     // a second click, then the pointer leaves
    } cases[] = {
        {"", false, false, false},
        {"canselect=\"1\"", false, true, false},
        {"canselect=\"1\" select=\"1\"", false, false, true},
        {"over=\"1\"", true, false, false},
    };
    // With canselect a click toggles the selection: unselected goes on, then off, while select="1"
    // goes off, then on. Without it, clicks change nothing that outlasts the hover.
    for (const auto& c : cases) {
        Load(std::string("<object type=\"mouse_enter\" id=\"m\" x=\"100\" y=\"100\" w=\"50\" h=\"50\" "
                         "testalpha=\"0\" ") +
             c.attributes + "><object id=\"glow\" x=\"90\" y=\"90\" w=\"70\" h=\"70\" visible=\"0\"/></object>");
        auto* hover = Get<TMouseEnterObject>("m");
        TObject* glow = Get("glow");
        EXPECT_EQ(glow->IsVisible(), c.atLoad) << c.attributes;
        space->OnMouseMove(At(120, 120));
        EXPECT_TRUE(glow->IsVisible()) << c.attributes;
        // Enters again first, since the previous call left the pointer at (600, 600), outside both
        // rectangles.
        auto clickAndLeave = [&] {
            space->OnMouseMove(At(120, 120));
            EXPECT_TRUE(Click(120, 120)) << c.attributes;
            space->OnMouseMove(At(600, 600));
            hover->DrawTree();
            return glow->IsVisible();
        };
        EXPECT_EQ(clickAndLeave(), c.afterClickAndLeave) << c.attributes;
        EXPECT_EQ(clickAndLeave(), c.afterSecondClick) << c.attributes;
        EXPECT_EQ(hover->mPointerOver, 0);
    }
}

}  // namespace
