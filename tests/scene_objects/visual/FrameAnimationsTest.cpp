// Frame strips in a room: the loop and stay-on-last rules, the default descriptions that
// used to give no frame grid, the double-score counter's timeline, the item cycler and its
// report, and saved states.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "core/BufferBin.h"
#include "scene_objects/visual/FrameAnimations.h"

using namespace testsupport;

namespace {

class FrameAnimationsTest : public SceneObjectTest {
protected:
    // Frames after each of n steps of dt, as "frame" or "frame." once the strip stopped.
    std::string Frames(TCadrObject* o, int n, float dt = 0.25f) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            Step(dt);
            s += (s.empty() ? "" : " ") + std::to_string(o->GetFrameStrip()->GetFrame()) +
                 (o->GetFrameStrip()->IsPlaying() ? "" : ".");
        }
        return s;
    }
    // The index of the only visible child, or a list when several are.
    static std::string Visible(TObject* o) {
        std::string s;
        for (size_t i = 0; i < o->GetChildren().size(); ++i)
            if (o->GetChildren()[i]->IsVisible()) s += (s.empty() ? "" : ",") + std::to_string(i);
        return s;
    }
    static std::string Items(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "<object id=\"i" + std::to_string(i) + "\"/>";
        return s;
    }
};

TEST_F(FrameAnimationsTest, StripLoopsAndStaysOnItsLastFrameAsDescribed) {
    struct Case {
        const char* attributes;
        const char* frames;  // after each quarter second
    } cases[] = {
        {"", "1 2 0 1 2 0"},
        {"loop=\"1\" stayonlastcadr=\"1\"", "1 2 2. 2. 2. 2."},
        {"loop=\"1\"", "1 2 0. 0. 0. 0."},
        // Later passes show only the last frame, for one frame time each.
        {"loop=\"3\" stayonlastcadr=\"1\"", "1 2 2 2 2. 2."},
        {"active=\"0\"", "0. 0. 0. 0. 0. 0."},
    };
    for (const Case& c : cases) {
        Load(std::string("<object type=\"cadrobj\" id=\"s\" w=\"10\" h=\"10\" tw=\"30\" frames=\"3\" speed=\"0.25\" "
                         "anim=\"strip\" ") + c.attributes + "/>");
        space->Show();
        EXPECT_EQ(Frames(Get<TCadrObject>("s"), 6), c.frames) << c.attributes;
    }
}

TEST_F(FrameAnimationsTest, DefaultFramesAndAMissingSheetWidthPlayAsOneFrameAndOneColumn) {
    // "frames" absent (-1) and "tw" absent (no whole column): one frame that shows.
    Load("<object type=\"cadrobj\" id=\"s\" w=\"10\" h=\"10\" anim=\"strip\"/>");
    TCadrImage* strip = Get<TCadrObject>("s")->GetFrameStrip();
    EXPECT_EQ(strip->GetFrameCount(), 1);
    EXPECT_EQ(strip->GetFrameRects().at(0).w, 10);
    space->Show();
    Step(1.0f, 3);
    EXPECT_EQ(strip->GetFrame(), 0);
    EXPECT_NE(LogText().find("cadrobj s: frames -1, played as 1"), std::string::npos);
    EXPECT_NE(LogText().find("cadrobj s: sheet width 0 holds no frame of width 10"), std::string::npos);

    // Once the picture is known its width lays out the grid: frame 2 is the third column.
    Solid("rooms/test/strip.png", 30, 10, Rgba{200, 40, 40, 255});
    Load("<object type=\"cadrobj\" id=\"s\" w=\"10\" h=\"10\" frames=\"3\" anim=\"strip\"/>");
    space->LoadTextures();
    EXPECT_EQ(Get<TCadrObject>("s")->GetFrameStrip()->GetFrameRect(2).x, 20);
}

TEST_F(FrameAnimationsTest, StripDrawsAtTheObjectsPlaceOverItsOwnPicture) {
    Solid("rooms/test/strip.png", 20, 10, Rgba{200, 40, 40, 255});
    Load("<object type=\"cadrobj\" id=\"s\" x=\"100\" y=\"50\" w=\"10\" h=\"10\" tw=\"20\" frames=\"2\" "
         "speed=\"0.25\" anim=\"strip\"/>");
    space->LoadTextures();
    space->Show();
    Step(0.25f);
    Get("s")->DrawTree();
    ExpectBounds(100, 50, 109, 59);
}

TEST_F(FrameAnimationsTest, DoubleScoreCounterRunsForItsTimeThenVanishes) {
    Solid("rooms/test/strip.png", 10, 10, Rgba{200, 40, 40, 255});
    const std::string counter =
        "<object type=\"doublescorecounter\" id=\"c\" w=\"10\" h=\"10\" tw=\"10\" frames=\"1\" anim=\"strip\" ";
    Load(counter + "time=\"5\"/>");
    space->LoadTextures();
    space->Show();
    auto* c = Get<TDoubleHOCadrObject>("c");
    EXPECT_FALSE(c->IsActive());  // active from its constructor, but no time yet
    c->Activate(0, 0, 0);
    Step(0.5f, 9);
    EXPECT_TRUE(c->IsActive());
    EXPECT_FLOAT_EQ(c->mRemaining, 0.5f);
    c->DrawTree();
    EXPECT_GT(canvas.Capture().CountDifferent(Rgba{}), 0);
    Step(0.5f);
    EXPECT_FALSE(c->IsActive());
    canvas.Clear(kClear);
    c->DrawTree();
    ExpectNothingDrawn();

    // A negative time runs until deactivated, which hides it at once.
    Load(counter + "time=\"-1\"/>");
    c = Get<TDoubleHOCadrObject>("c");
    c->Activate(0, 0, 0);
    Step(1.0f, 20);
    EXPECT_FLOAT_EQ(c->mRemaining, -1.0f);
    c->Deactivate(0, 0, 0);
    EXPECT_FALSE(c->IsActive());
}

TEST_F(FrameAnimationsTest, ItemsCycleTheirCountThenReportAndKeepTheLastOnShow) {
    struct Case {
        const char* count;
        const char* shown;  // the item on show after activation, then after each half second
        const char* report;
    } cases[] = {
        {"1", "0 1 2 2 2", "activate done"},
        {"2", "0 1 2 0 1", ""},
        {"-1", "0 1 2 0 1", ""},
    };
    for (const Case& c : cases) {
        Load(std::string("<object type=\"cadritemsobj\" id=\"items\" speed=\"-0.5\" aae=\"done\" active=\"0\" count=\"") +
             c.count + "\">" + Items(3) + "</object><object id=\"done\"/>");
        space->Show();
        TObject* items = Get("items");
        items->Activate(0, 0, 0);
        std::string shown = Visible(items);
        for (int i = 0; i < 4; ++i) {
            Step(0.5f);
            shown += " " + Visible(items);
        }
        EXPECT_EQ(shown, c.shown) << c.count;
        EXPECT_EQ(space->Take(), c.report) << c.count;
        EXPECT_EQ(items->IsActive(), c.report[0] == 0) << c.count;
    }
}

TEST_F(FrameAnimationsTest, AnActiveItemCyclerStartsOnceOnFirstShow) {
    Load("<object type=\"cadritemsobj\" id=\"a\" active=\"1\" speed=\"0.5\" sounda=\"tick\">" + Items(2) + "</object>");
    space->Show();
    EXPECT_EQ(space->sounds, std::vector<std::string>{"tick"});
    EXPECT_EQ(Visible(Get("a")), "0");
    Step(0.5f);
    EXPECT_EQ(Visible(Get("a")), "1");
}

TEST_F(FrameAnimationsTest, InactiveItemsShowTheCurrentOneOnFirstShowUnlessTold) {
    Load("<object type=\"cadritemsobj\" id=\"a\">" + Items(2) + "</object>"
         "<object type=\"cadritemsobj\" id=\"b\" dovisibleonfirstenter=\"0\">" + Items(2) + "</object>");
    space->Show();
    EXPECT_EQ(Visible(Get("a")), "0");
    EXPECT_EQ(Visible(Get("b")), "0,1");
}

TEST_F(FrameAnimationsTest, SavedStatesResumeWhereTheyStood) {
    const std::string room =
        "<object type=\"cadritemsobj\" id=\"items\" speed=\"0.5\" active=\"0\" count=\"-1\">" + Items(3) + "</object>"
        "<object type=\"doublescorecounter\" id=\"c\" w=\"10\" h=\"10\" tw=\"30\" frames=\"3\" speed=\"0.25\" time=\"4\"/>";
    Load(room);
    space->Show();
    Get("items")->Activate(0, 0, 0);
    Get("c")->Activate(0, 0, 0);
    Step(0.5f);  // item 1; the counter's strip on frame 1 with 3.5 s left
    TBufferBin buffer;
    space->SaveObjectsState(buffer);

    Load(room);
    space->Show();
    space->LoadObjectsState(buffer);
    EXPECT_TRUE(buffer.AtEnd());
    EXPECT_TRUE(Get("items")->IsActive());
    EXPECT_EQ(Visible(Get("items")), "1");
    Step(0.5f);
    EXPECT_EQ(Visible(Get("items")), "2");
    auto* c = Get<TDoubleHOCadrObject>("c");
    EXPECT_FLOAT_EQ(c->mRemaining, 3.0f);
    EXPECT_EQ(c->GetFrameStrip()->GetFrame(), 2);  // frame 1 restored, then one step on
}

}  // namespace
