// Linked weights: the bounce along the positions, linked steps, the parent's solve and
// lock, and descriptions that give too little to move.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "scene_objects/puzzles/LinkedWeights.h"

using namespace testsupport;

namespace {

class LinkedWeightsTest : public SceneObjectTest {
protected:
    // A 40 x 40 weight hit by its rectangle.
    static std::string Weight(const std::string& id, const std::string& attributes, const char* moveTime = "0.2") {
        return "<object type=\"conjunct_weight\" id=\"" + id + "\" w=\"40\" h=\"40\" cob=\"1\" mov_time=\"" +
               moveTime + "\" " + attributes + "/>";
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
    void Show() {
        space->LoadTextures();
        space->Show();
    }
    // Clicks the weight where it stands, then lets every slide end.
    bool ClickWeight(TConjunctWeightObject* w) {
        const bool taken = Click(static_cast<int>(w->mX) + 5, static_cast<int>(w->mY) + 5);
        Step(0.1f, 3);
        return taken;
    }
};

TEST_F(LinkedWeightsTest, AWeightBouncesBetweenTheEndsAndTakesItsLinksAlong) {
    Load(Weight("a", "ppos=\"0,0;100,0;200,0\" objs=\"b\"") + Weight("b", "ppos=\"0,300;0,400\" cpos=\"1\""));
    Show();
    auto* a = Get<TConjunctWeightObject>("a");
    auto* b = Get<TConjunctWeightObject>("b");
    EXPECT_EQ(b->mY, 400.0f);  // placed on its start position when textures load
    std::string visited, linked;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(ClickWeight(a));
        visited += std::to_string(a->mCurrent);
        linked += std::to_string(b->mCurrent);
    }
    EXPECT_EQ(visited, "12101");
    EXPECT_EQ(linked, "01010");  // b bounces along its own two positions
    EXPECT_EQ(a->mX, 100.0f);

    // Half-way through a slide the weight stands between two positions and takes no press;
    // a click on b does not move a, which is not linked back.
    ASSERT_TRUE(Click(static_cast<int>(a->mX) + 5, 5));
    Step(0.1f);
    EXPECT_EQ(a->mX, 150.0f);
    EXPECT_FALSE(a->PointInside(155, 5));
    EXPECT_FALSE(Click(155, 5));
    Step(0.1f);
    EXPECT_TRUE(a->PointInside(205, 5));
    const int32_t aBefore = a->mCurrent;
    ClickWeight(b);
    EXPECT_EQ(a->mCurrent, aBefore);
}

TEST_F(LinkedWeightsTest, ASlidingPartnerDoesNotStep) {
    Load(Weight("a", "ppos=\"0,0;100,0\" objs=\"b\"", "1") + Weight("b", "ppos=\"0,200;100,200;200,200\" objs=\"a\""));
    Show();
    auto* a = Get<TConjunctWeightObject>("a");
    auto* b = Get<TConjunctWeightObject>("b");
    ASSERT_TRUE(Click(5, 5));  // a steps, then b
    EXPECT_EQ(b->mCurrent, 1);
    // a is still sliding when its link b is clicked: b steps, a stays.
    Step(0.1f, 2);
    EXPECT_TRUE(a->IsSliding());
    EXPECT_FALSE(b->IsSliding());
    ASSERT_TRUE(Click(105, 205));
    EXPECT_EQ(b->mCurrent, 2);
    EXPECT_EQ(a->mCurrent, 1);
}

TEST_F(LinkedWeightsTest, ParentCompletesOnTheClickThatStartsTheLastSlideAndLocks) {
    Load("<object type=\"conjunct_weightp\" id=\"p\" cor_pos=\"1\" aae=\"done\">" +
         Weight("a", "ppos=\"0,0;100,0\" objs=\"b\"") + Weight("b", "ppos=\"0,200;100,200\" cpos=\"1\"") +
         "</object><object id=\"done\"/>");
    Show();
    auto* p = Get<TConjunctWeightParentObject>("p");
    ASSERT_EQ(p->mWeights.size(), 2u);
    Step(0.016f);
    EXPECT_EQ(Steps(), "");
    ClickWeight(Get<TConjunctWeightObject>("b"));  // b to 0; a stays at 0
    EXPECT_EQ(Steps(), "");
    ASSERT_TRUE(Click(5, 5));  // a to 1, b to 1
    Step(0.016f);
    EXPECT_EQ(Steps(), "activate done");
    EXPECT_TRUE(p->IsLocked());
    EXPECT_TRUE(Get("a")->IsLocked());
    EXPECT_TRUE(Get("b")->IsLocked());
    Step(0.2f, 3);
    EXPECT_EQ(Steps(), "");
    EXPECT_FALSE(Click(105, 5));

    // Without weight children the parent completes at its first update.
    Load("<object type=\"conjunct_weightp\" id=\"p\" cor_pos=\"3\" aae=\"done\"><object id=\"x\"/></object>"
         "<object id=\"done\"/>");
    Step(0.016f);
    EXPECT_EQ(Steps(), "activate done");
}

TEST_F(LinkedWeightsTest, DescriptionsThatGiveTooLittleToMoveAreCheckedAtLoad) {
    struct Case {
        const char* attributes;
        const char* log;
        int32_t current;
    } cases[] = {
        {"ppos=\"10,10\"", "a: 1 positions, it needs two to move", 0},
        {"ppos=\"\"", "a: 0 positions, it needs two to move", 0},
        {"ppos=\"0,0;100,0\" cpos=\"7\"", "a: position 7 of 2 does not exist", 0},
        {"ppos=\"0,0;100,0\" cpos=\"-1\"", "a: position -1 of 2 does not exist", 0},
        {"ppos=\"0,0;100,0\" objs=\"ghost,x,a\"", "a: ghost is no linked weight of the room, ignored", 0},
    };
    for (const Case& c : cases) {
        Load(Weight("a", c.attributes) + "<object id=\"x\"/>");
        Show();
        auto* a = Get<TConjunctWeightObject>("a");
        EXPECT_EQ(a->mCurrent, c.current) << c.attributes;
        EXPECT_NE(LogText().find(c.log), std::string::npos) << c.attributes;
        // Clicks are safe: a lone position never moves, a weight linked to itself steps once.
        Click(static_cast<int>(a->mX) + 5, static_cast<int>(a->mY) + 5);
        Step(0.1f, 3);
        EXPECT_GE(a->mCurrent, 0) << c.attributes;
        EXPECT_LT(a->mCurrent, std::max<int32_t>(1, static_cast<int32_t>(a->mPositions.size()))) << c.attributes;
    }
    EXPECT_NE(LogText().find("a: x is no linked weight of the room, ignored"), std::string::npos);
}

}  // namespace
