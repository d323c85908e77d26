// Picture cyclers: the cross-fade on click, activations that arrive during a fade, the
// parent that fires once, saved pictures, and picture indexes that do not exist.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "core/BufferBin.h"
#include "scene_objects/puzzles/ChangeOnClickObjects.h"

using namespace testsupport;

namespace {

// Loads picture cyclers from XML strings, advances them by clicks or activations, and steps time
// to look at them during and after a fade. The pictures are plain blue, green and red squares at
// one place, so the colour of one pixel shows which of them are drawn and whether two are mixed. A
// click changes the current index at once and fades the new picture in, while an activation first
// fades the old one out. A parent object watches the indexes of its children and activates its
// target when they match its list.
class ChangeOnClickTest : public SceneObjectTest {
protected:
    void SetUp() override {
        SceneObjectTest::SetUp();
        Solid("rooms/test/p0.png", 40, 40, Rgba{40, 40, 220, 255});
        Solid("rooms/test/p1.png", 40, 40, Rgba{40, 220, 40, 255});
        Solid("rooms/test/p2.png", 40, 40, Rgba{220, 40, 40, 255});
    }
    static std::string Pictures(int n) {
        std::string s;
        // Every picture covers 10 to 50 both ways, so a click at (20, 20) hits whichever one is
        // showing.
        for (int i = 0; i < n; ++i) s += "<img filename=\"p" + std::to_string(i) + "\" x=\"10\" y=\"10\"/>";
        return s;
    }
    static std::string Cycler(const std::string& type, const std::string& attributes, int pictures = 3) {
        return "<object type=\"" + type + "\" id=\"c\" " + attributes + ">" + Pictures(pictures) + "</object>";
    }
};

TEST_F(ChangeOnClickTest, AClickCrossFadesTheNextPictureInAboveTheLast) {
    Load(Cycler("change_on_click", "cur_idx=\"2\""));
    space->LoadTextures();
    auto* c = Get<TChangeOnClickObject>("c");
    EXPECT_TRUE(Click(20, 20));  // on picture 2
    // The index wraps: 2 is the last of three pictures, so the next is 0.
    EXPECT_EQ(c->mCurrent, 0);
    EXPECT_EQ(c->mPrevious, 2);
    Step(0.1f);
    c->DrawTree();
    const Rgba mid = canvas.At(20, 20);
    // Picture 2 has red 220 and picture 0 only 40, with blue the other way round, so both values
    // above 60 prove a mix.
    EXPECT_GT(mid.r, 60);  // picture 2 still shows through
    EXPECT_GT(mid.b, 60);
    Step(0.1f);
    // Without clearing, the second drawing would lie on top of the mixed one.
    canvas.Clear(kClear);
    c->DrawTree();
    EXPECT_EQ(canvas.At(20, 20).r, 40);  // picture 0 alone
    EXPECT_TRUE(Click(20, 20));
    Step(0.2f);
    EXPECT_EQ(c->mCurrent, 1);
    // The picture on show is saved and comes back.
    TBufferBin buffer;
    space->SaveObjectsState(buffer);
    Load(Cycler("change_on_click", "cur_idx=\"2\""));
    space->LoadObjectsState(buffer);
    // The reloaded object starts at 2, so a 1 here can only come from the buffer.
    EXPECT_EQ(Get<TChangeOnClickObject>("c")->mCurrent, 1);
}

TEST_F(ChangeOnClickTest, PictureIndexesThatDoNotExistShowNothing) {
    Load(Cycler("change_on_click", "cur_idx=\"5\""));
    space->LoadTextures();
    auto* c = Get<TChangeOnClickObject>("c");
    EXPECT_EQ(c->CurrentPicture(), nullptr);
    c->DrawTree();
    ExpectNothingDrawn();
    EXPECT_NE(LogText().find("change_on_click c: picture 5 of 3 does not exist"), std::string::npos);
    // A click still steps on, to the first picture.
    c->SetPosition(10, 10, false);
    // There is no picture to hit, so the object gets its own rectangle, 10 to 50, and is hit by
    // its bounds.
    c->mWidth = c->mHeight = 40;
    c->mCheckOnlyBounds = 1;
    EXPECT_TRUE(Click(20, 20));
    EXPECT_EQ(c->mCurrent, 0);

    // A saved index beyond the list, and a change-on-activate start beyond it.
    TBufferBin buffer;
    TObject plain;
    // The saved form is built by hand: the state of a plain object, then the picture index, here 9
    // with three pictures.
    plain.SaveState(buffer);
    buffer.WriteInt(9);
    c->LoadState(buffer);
    EXPECT_EQ(c->CurrentPicture(), nullptr);
    Load(Cycler("change_on_activate", "cur_idx=\"-4\""));
    EXPECT_EQ(Get<TChangeOnActivateObject>("c")->CurrentPicture(), nullptr);
    Load(Cycler("change_on_click", "", 0));
    EXPECT_TRUE(Get<TChangeOnClickObject>("c")->mPictures.empty());
}

TEST_F(ChangeOnClickTest, AnActivationDuringAFadeDoesNotAdvanceAgain) {
    Load(Cycler("change_on_activate", "alpha_time=\"0.2\""));
    auto* c = Get<TChangeOnActivateObject>("c");
    EXPECT_EQ(c->mCurrent, 0);
    c->Activate(0, 0, 0);
    Step(0.1f);
    // Comes halfway through the 0.2 second fade-out and must be neither counted nor kept for
    // later.
    c->Activate(0, 0, 0);
    Step(0.1f);  // faded out: picture 1 fades in
    EXPECT_EQ(c->mCurrent, 1);
    EXPECT_FLOAT_EQ(c->CurrentPicture()->GetAlpha(), 0.0f);
    // Three steps cover the 0.2 second fade-in with time to spare; a kept activation would have
    // moved the index on from 1.
    Step(0.1f, 3);
    EXPECT_EQ(c->mCurrent, 1);
    EXPECT_FLOAT_EQ(c->CurrentPicture()->GetAlpha(), 1.0f);
}

TEST_F(ChangeOnClickTest, ParentFiresOnceWhenEveryChildShowsItsTarget) {
    const std::string children = "<object type=\"change_on_activate\" id=\"a\" alpha_time=\"0.1\">" + Pictures(2) +
                                 "</object><object type=\"change_on_activate\" id=\"b\">" + Pictures(2) + "</object>";
    // The targets follow the order of the children: a must show 1 and b 0, so at the start only a
    // is wrong.
    Load("<object type=\"change_on_activatep\" id=\"p\" idxs=\"1,0\" aae=\"done\">" + children +
         "</object><object id=\"done\"/>");
    Step(0.1f);
    EXPECT_EQ(space->Take(), "");
    Get("a")->Activate(0, 0, 0);
    Step(0.1f);
    EXPECT_EQ(space->Take(), "activate done");
    EXPECT_TRUE(Get("p")->IsLocked());
    // The children still match, but the parent has locked itself and does not fire again.
    Step(0.1f, 3);
    EXPECT_EQ(space->Take(), "");

    // Without watched children, or with fewer targets than children, it never fires.
    struct Case {
        const char* parent;
        const char* log;
    } cases[] = {
        {"<object type=\"change_on_activatep\" id=\"p\" idxs=\"0\" aae=\"done\"><object id=\"x\"/></object>", ""},
        {"<object type=\"change_on_activatep\" id=\"p\" idxs=\"0\" aae=\"done\">", "1 targets for 2 children"},
    };
    for (const Case& c : cases) {
        const std::string parent = c.parent;
        Load(parent.back() == '>' && parent.find("</object>") == std::string::npos ? parent + children + "</object>"
                                                                                 : parent);
        Step(0.1f, 3);
        // In the second case the single target 0 matches the first child, and that is still not
        // enough to fire.
        EXPECT_EQ(space->Take(), "") << c.parent;
        if (*c.log) {
            EXPECT_NE(LogText().find(c.log), std::string::npos);
        }
    }
}

}  // namespace
