// The change-on-click parent's solve rule and the bring-to-top container's order.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "scene_objects/puzzles/ChangeOnClickObjects.h"
#include "scene_objects/puzzles/BringToTop.h"
#include "scene_objects/puzzles/ChangeOnClickParent.h"

using namespace testsupport;

namespace {

class ContainerTest : public SceneObjectTest {
protected:
    void SetUp() override {
        SceneObjectTest::SetUp();
        Solid("rooms/test/p0.png", 40, 40, Rgba{40, 40, 220, 255});
        Solid("rooms/test/p1.png", 40, 40, Rgba{40, 220, 40, 255});
    }
    // A two-picture cycler at x with its correct picture.
    static std::string Cycler(const std::string& id, int x, int correct) {
        const std::string at = "x=\"" + std::to_string(x) + "\" y=\"10\"";
        return "<object type=\"change_on_click\" id=\"" + id + "\" correct_idx=\"" + std::to_string(correct) +
               "\"><img filename=\"p0\" " + at + "/><img filename=\"p1\" " + at + "/></object>";
    }
    // Plain square objects hit by their rectangle.
    static std::string Square(const std::string& id, int x) {
        return "<object id=\"" + id + "\" x=\"" + std::to_string(x) + "\" y=\"0\" w=\"50\" h=\"50\" cob=\"1\"/>";
    }
    // The logged lines without the click notices.
    std::string Steps() {
        std::string s;
        for (const std::string& l : space->lines) {
            if (l.rfind("clicked ", 0) != 0) s += (s.empty() ? "" : "; ") + l;
        }
        space->lines.clear();
        return s;
    }
    static std::string Order(const TObject* parent) {
        std::string s;
        for (const TObject* c : parent->GetChildren()) s += c->GetName();
        return s;
    }
};

TEST_F(ContainerTest, ParentRunsItsStepOnEveryTakenPressOnceAllShowTheirCorrectPicture) {
    Load("<object type=\"change_on_clickp\" id=\"p\" aae=\"done\">" + Cycler("a", 10, 1) + Cycler("b", 100, 0) +
         "<object id=\"other\"/></object><object id=\"done\"/>");
    space->LoadTextures();
    auto* p = Get<TChangeOnClickParentObject>("p");
    EXPECT_FALSE(p->IsSolved());  // a shows picture 0
    EXPECT_TRUE(Click(20, 20));   // a turns to 1: both correct
    EXPECT_EQ(Steps(), "activate done");
    EXPECT_TRUE(Click(110, 20));  // b turns away: not solved, nothing runs
    EXPECT_EQ(Steps(), "");
    EXPECT_TRUE(Click(110, 20));  // back: solved again
    EXPECT_EQ(Steps(), "activate done");
    EXPECT_FALSE(Click(300, 300));  // a press nothing takes runs nothing
    EXPECT_EQ(Steps(), "");

    // Locked, it passes no press to its children.
    p->Lock();
    EXPECT_FALSE(Click(20, 20));
    EXPECT_EQ(Get<TChangeOnClickObject>("a")->mCurrent, 1);
    EXPECT_EQ(Steps(), "");

    // Without change-on-click children it is solved by any press it takes.
    Load("<object type=\"change_on_clickp\" id=\"p\" aae=\"done\">" + Square("s", 0) + "</object><object id=\"done\"/>");
    EXPECT_TRUE(Click(10, 10));
    EXPECT_EQ(Steps(), "activate done");
}

TEST_F(ContainerTest, BringToTopLiftsTheChildThatTakesThePress) {
    // Three overlapping squares: a at 0, b at 20, c at 40 (c on top).
    Load("<object type=\"bring_to_top\" id=\"t\">" + Square("a", 0) + Square("b", 20) + Square("c", 40) + "</object>");
    auto* t = Get<TBringToTopObject>("t");
    EXPECT_TRUE(Click(30, 10));  // a and b overlap there; b is the higher one
    EXPECT_EQ(Order(t), "acb");
    EXPECT_TRUE(Click(5, 10));  // only a
    EXPECT_EQ(Order(t), "cba");
    EXPECT_TRUE(Click(45, 10));  // a, b and c: a is on top now and takes it again
    EXPECT_EQ(Order(t), "cba");
    EXPECT_FALSE(Click(200, 10));
    EXPECT_EQ(Order(t), "cba");
    // Locked children refuse the press; the container has no lock test of its own.
    Get("a")->Lock();
    t->Lock();
    EXPECT_TRUE(Click(45, 10));
    EXPECT_EQ(Order(t), "cab");
}

}  // namespace
