// Movers: stepping along points on clicks and activations, looped and not, jumps on
// segments without time, runs of steps, the target's shake and radius rule, the finder's
// label, arc movers, saved slides, and movers without points.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "core/BufferBin.h"
#include "scene_objects/visual/Movers.h"
#include "scene_objects/visual/TextObjects.h"
#include "ui/SimpleTextImage.h"

using namespace testsupport;

namespace {

// The tests advance by 0.25 s or 0.5 s, which floats hold exactly, so the summed time meets the
// end of a segment without rounding.
class MoversTest : public SceneObjectTest {
protected:
    // The casts cut fractions off, so places compare as whole pixels: 25.9 would read as 25.
    std::string Place(const std::string& id) {
        TObject* o = Get(id);
        return std::to_string(static_cast<int>(o->mX)) + "," + std::to_string(static_cast<int>(o->mY));
    }
    // Clicks the mover where it stands and lets the slide finish.
    void ClickAndArrive(const std::string& id) {
        TObject* o = Get(id);
        // Five pixels in from the corner lies inside the 20 by 20 box, wherever the mover has got
        // to.
        Click(static_cast<int>(o->mX) + 5, static_cast<int>(o->mY) + 5);
        // 1.25 s is one step more than the 1 s segment, so the next click finds the mover at rest.
        Step(0.25f, 5);
    }
};

// The two lists in aae are separate steps: "arrived" is step 0, "end" is step 1, run at the last
// point.
const char* const kThreePoints = "poss=\"0,0;100,0;100,100\" time=\"1\" w=\"20\" h=\"20\" cob=\"1\" aae=\"arrived;end\"";

TEST_F(MoversTest, ClicksStepAlongThePathLoopedOrStopping) {
    struct Case {
        const char* animtype;
        const char* places;   // after each of four clicks
        // Four looped clicks give five reports because the second one reaches the last point and
        // runs both lists. With "once" the path ends there, so the third and fourth clicks move
        // and report nothing.
        const char* reports;  // step lists run over the four clicks
    } cases[] = {
        {"looped", "100,0 100,100 0,0 100,0",
         "activate arrived; activate arrived; activate end; activate arrived; activate arrived"},
        {"once", "100,0 100,100 100,100 100,100", "activate arrived; activate arrived; activate end"},
    };
    for (const Case& c : cases) {
        Load(std::string("<object type=\"mover\" id=\"m\" animtype=\"") + c.animtype + "\" " + kThreePoints +
             "/><object id=\"arrived\"/><object id=\"end\"/>");
        std::string places;
        for (int i = 0; i < 4; ++i) {
            ClickAndArrive("m");
            places += (places.empty() ? "" : " ") + Place("m");
        }
        EXPECT_EQ(places, c.places) << c.animtype;
        std::string reports;
        for (const std::string& line : space->lines)
            if (line.rfind("activate", 0) == 0) reports += (reports.empty() ? "" : "; ") + line;
        space->lines.clear();
        EXPECT_EQ(reports, c.reports) << c.animtype;
    }
}

TEST_F(MoversTest, SlidesFollowTheSegmentTimeAndZeroTimeJumps) {
    Load("<object type=\"mover\" id=\"m\" poss=\"0,0;100,0\" time=\"1\" aae=\"x;y\"/>");
    TObject* m = Get("m");
    m->Activate(0, 0, 0);
    EXPECT_TRUE(m->IsActive());
    // A quarter of the 1 s segment covers a quarter of its 100 pixels, hence 25.
    Step(0.25f);
    EXPECT_EQ(Place("m"), "25,0");
    Step(0.25f, 3);
    EXPECT_EQ(Place("m"), "100,0");
    EXPECT_FALSE(m->IsActive());
    EXPECT_EQ(space->Take(), "activate x; activate y");  // step 0, and step 1 at the last point

    // With no time given, the place changes inside Activate, before any step. The later step shows
    // that the mover neither owes a report for the jump to this middle point.
    Load("<object type=\"mover\" id=\"m\" poss=\"0,0;100,0;50,50\" aae=\"x\"/>");
    Get("m")->Activate(0, 0, 0);
    EXPECT_EQ(Place("m"), "100,0");
    Step(0.25f);
    EXPECT_EQ(space->Take(), "");
}

TEST_F(MoversTest, ContinueStepsRunsTheWholePathFromOneActivation) {
    Load("<object type=\"mover\" id=\"m\" animtype=\"once\" continuesteps=\"1\" poss=\"0,0;10,0;20,0;30,0\" "
         "time=\"0.5\"/>");
    Get("m")->Activate(0, 0, 0);
    // Three segments of 0.5 s take 1.5 s, exactly six steps. A mover that needed an activation for
    // each point would still stand at 10,0.
    Step(0.25f, 6);
    EXPECT_EQ(Place("m"), "30,0");
}

TEST_F(MoversTest, AMoverWithoutPointsIgnoresActivationsAndClicks) {
    // The click at 10,10 falls inside the mover's box, which starts at 5,6, so the missing points
    // are what keeps it still.
    Load("<object type=\"mover\" id=\"m\" x=\"5\" y=\"6\" w=\"20\" h=\"20\" cob=\"1\" active=\"1\"/>"
         "<object type=\"finder_mover\" id=\"f\"/>");
    TObject* m = Get("m");
    m->Activate(0, 0, 0);
    Click(10, 10);
    Step(0.25f, 4);
    // Nothing is checked on the finder itself; the call just has to return with an empty path.
    Get("f")->Activate(0, 0, 0);
    EXPECT_EQ(Place("m"), "5,6");
}

TEST_F(MoversTest, TargetShakesRoundItsPlaceAndIsInPlaceWithinItsRadius) {
    Load("<object type=\"target\" id=\"t\" x=\"200\" y=\"100\" maxradius=\"40\" time=\"0\"/>");
    auto* t = Get<TTargetObject>("t");
    std::string places;
    // With time 0 each activation moves the target at once. The cycle is right, left, down, up by
    // maxradius, with a return to 200,100 after each, so eight activations complete it.
    for (int i = 0; i < 8; ++i) {
        t->Activate(0, 0, 0);
        places += Place("t") + " ";
    }
    EXPECT_EQ(places, "240,100 200,100 160,100 200,100 200,140 200,100 200,60 200,100 ");
    // The accepted distance is shorter than maxradius: 25 of 40 counts as in place, 30 does not,
    // on either side.
    struct Case {
        float dx;
        bool inPlace;
    } cases[] = {{0, true}, {25, true}, {30, false}, {-30, false}};
    for (const Case& c : cases) {
        t->SetPosition(200 + c.dx, 100, false);
        EXPECT_EQ(t->IsInPlace(), c.inPlace) << c.dx;
        EXPECT_EQ(t->mInPlace != 0, c.inPlace);
    }
}

TEST_F(MoversTest, FinderLabelShowsTheCountBesideTheMover) {
    // The label stands at the mover's place plus textx and texty: 40 + 5 = 45 and 30 - 10 = 20.
    // Its text is curcount, a slash and count.
    Load("<object type=\"finder_mover\" id=\"f\" poss=\"40,30;80,30\" textx=\"5\" texty=\"-10\" count=\"7\" "
         "curcount=\"2\" w=\"20\" h=\"20\" cob=\"1\">"
         "<object type=\"text_obj\" id=\"label\"><object name=\"text\" type=\"text\" w=\"50\" h=\"20\"/></object>"
         "</object>");
    space->Show();
    auto* label = Get<TTextObject>("label");
    EXPECT_EQ(label->GetLabel()->mText, u"2/7");
    EXPECT_EQ(label->GetLabel()->GetX(), 45);
    EXPECT_EQ(label->GetLabel()->GetY(), 20);
    // The point is inside the finder's box and cob is set, so a plain mover would have left here.
    Click(45, 35);  // a finder moves only when activated
    Step(0.25f);
    EXPECT_EQ(Place("f"), "40,30");
    Get("f")->Activate(0, 0, 0);
    EXPECT_EQ(Place("f"), "80,30");
    Step(0.25f);
    // The label has followed the jump after one step: 80 + 5 = 85.
    EXPECT_EQ(label->GetLabel()->GetX(), 85);
    // Only the count is saved after the object's record.
    auto* f = Get<TFinderMoverObject>("f");
    f->mCurrentCount = 3;
    TBufferBin buffer;
    f->SaveState(buffer);
    // Zeroing the count proves that 3 comes from the buffer. LoadState must also renew the label,
    // and AtEnd shows that it reads as much as SaveState wrote.
    f->mCurrentCount = 0;
    f->LoadState(buffer);
    EXPECT_TRUE(buffer.AtEnd());
    EXPECT_EQ(label->GetLabel()->mText, u"3/7");
}

TEST_F(MoversTest, ArcMoversRunTheirArcAndReport) {
    // With play set no activation is needed, and with time 0 the arc ends in the first step. Its
    // list runs once, and the object keeps its place.
    Load("<object type=\"arc_mover\" id=\"a\" x=\"3\" y=\"4\" play=\"1\" time=\"0\" aae=\"x\"/>");
    Step(0.25f);
    EXPECT_EQ(space->Take(), "activate x");
    Step(0.25f, 3);
    EXPECT_EQ(space->Take(), "");
    EXPECT_EQ(Place("a"), "3,4");

    // A half circle of radius 50 round (150, 150), from the left, over 1 s.
    Load("<object type=\"arc_mover\" id=\"a\" rectX=\"100\" rectY=\"100\" rectW=\"100\" rectH=\"100\" "
         "startAngle=\"0\" sweepAngle=\"180\" time=\"1\" aae=\"x\"/>");
    Get("a")->Activate(0, 0, 0);
    // Half the time sweeps 90 of the 180 degrees. Since y grows downwards, 150,100 is the top of
    // the circle.
    Step(0.5f);
    EXPECT_EQ(Place("a"), "150,100");
    Step(0.5f);
    EXPECT_EQ(Place("a"), "200,150");
    EXPECT_EQ(space->Take(), "activate x");
}

TEST_F(MoversTest, ASavedSlideResumes) {
    const std::string mover = std::string("<object type=\"mover\" id=\"m\" ") + kThreePoints + "/>";
    Load(mover);
    Get("m")->Activate(0, 0, 0);
    Step(0.25f, 2);
    TBufferBin buffer;
    space->SaveObjectsState(buffer);
    // A fresh load drops the half-done slide, so the place, target and moving flag checked below
    // must come from the buffer.
    Load(mover);
    space->LoadObjectsState(buffer);
    EXPECT_TRUE(buffer.AtEnd());
    EXPECT_EQ(Place("m"), "50,0");
    auto* m = Get<TMoverObject>("m");
    // mTo is an index into the points, so 1 means 100,0.
    EXPECT_EQ(m->mTo, 1);
    EXPECT_EQ(m->mMoving, 1);
    // The slide goes on to the point it was heading for.
    Step(0.25f);
    EXPECT_EQ(Place("m"), "75,0");
    Step(0.25f);
    EXPECT_EQ(Place("m"), "100,0");
}

}  // namespace
