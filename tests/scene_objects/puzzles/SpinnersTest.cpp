// Spinners: the scroll that brings the previous picture in, the lock of spinners that
// fires once every spinner has stopped on its picture, the echo, and indexes from the
// description or a saved state that do not exist.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "core/BufferBin.h"
#include "scene_objects/puzzles/Spinners.h"

using namespace testsupport;

namespace {

// The space's log without the "clicked" lines every taken press adds.
std::string Steps(FixtureSpace& space) {
    std::string out;
    for (const std::string& l : space.lines) {
        if (l.compare(0, 8, "clicked ") != 0) out += (out.empty() ? "" : "; ") + l;
    }
    space.lines.clear();
    return out;
}

const Rgba kColours[] = {{220, 40, 40, 255}, {40, 220, 40, 255}, {40, 40, 220, 255}};

class SpinnerTest : public SceneObjectTest {
protected:
    void SetUp() override {
        SceneObjectTest::SetUp();
        for (int i = 0; i < 3; ++i) Solid("rooms/test/d" + std::to_string(i) + ".png", 40, 40, kColours[i]);
    }
    // A spinner of n pictures at (x, 10), seen through a 40 x 40 window.
    static std::string Spinner(const std::string& id, int x, const std::string& attributes, int n = 3) {
        std::string s = "<object type=\"spinner\" id=\"" + id + "\" dy=\"40\" rect=\"" + std::to_string(x) +
                        ",10,40,40\" " + attributes + ">";
        for (int i = 0; i < n; ++i)
            s += "<img filename=\"d" + std::to_string(i) + "\" x=\"" + std::to_string(x) + "\" y=\"10\"/>";
        return s + "</object>";
    }
};

TEST_F(SpinnerTest, AClickScrollsThePreviousPictureInFromAbove) {
    Load(Spinner("s", 10, "time=\"0.2\""));
    space->LoadTextures();
    auto* s = Get<TSpinnerObject>("s");
    EXPECT_EQ(s->ShownIndex(), 0);
    EXPECT_TRUE(Click(20, 20));
    // From the first picture the wheel wraps to the last; until the scroll ends the
    // outgoing picture is the one that counts as shown.
    EXPECT_EQ(s->mCurrent, 2);
    EXPECT_EQ(s->ShownIndex(), 0);
    EXPECT_EQ(s->mPictures[2]->mImageY, -30);
    Step(0.1f);
    EXPECT_EQ(s->mPictures[2]->mImageY, -10);
    EXPECT_EQ(s->mPictures[0]->mImageY, 30);
    // Halfway, both pictures share the window, each clipped to it.
    s->DrawTree();
    EXPECT_EQ(canvas.At(20, 15), kColours[2]);
    EXPECT_EQ(canvas.At(20, 45), kColours[0]);
    EXPECT_EQ(canvas.At(20, 55), Rgba{});
    // A press during the scroll is taken and changes nothing.
    EXPECT_TRUE(Click(20, 20));
    EXPECT_EQ(s->mCurrent, 2);
    Step(0.1f);
    EXPECT_EQ(s->ShownIndex(), 2);
    EXPECT_FALSE(s->IsScrolling());
    EXPECT_FALSE(s->mPictures[0]->IsVisible());
    EXPECT_EQ(s->mPictures[2]->mImageY, 10);
    // With no time the scroll ends in the next update.
    s->mScrollTime = 0.0f;
    EXPECT_TRUE(Click(20, 20));
    EXPECT_EQ(s->ShownIndex(), 2);
    Step(0.016f);
    EXPECT_EQ(s->ShownIndex(), 1);
    EXPECT_EQ(s->mPictures[1]->mImageY, 10);
}

TEST_F(SpinnerTest, TheLockFiresOnceTheLastSpinnerHasStoppedOnItsPicture) {
    Load("<object type=\"spinner_seq\" id=\"lock\" correct=\"2,1,7\" aae=\"door\">" + Spinner("a", 10, "time=\"0.2\"") +
         Spinner("b", 60, "time=\"0.2\"") + "</object><object id=\"door\"/>");
    space->LoadTextures();
    auto* lock = Get<TSpinnerSequenceObject>("lock");
    ASSERT_EQ(lock->mSpinners.size(), 2u);
    Click(20, 20);  // a: 0 -> 2
    Step(0.2f);
    Click(70, 20);  // b: 0 -> 2
    Step(0.2f);
    Click(70, 20);  // b: 2 -> 1
    Step(0.1f);
    EXPECT_EQ(Steps(*space), "");  // b still scrolling
    Step(0.1f);
    EXPECT_EQ(Steps(*space), "activate door");
    EXPECT_TRUE(lock->IsLocked());
    // The spinners are locked with it: clicks are no longer taken.
    EXPECT_FALSE(Click(20, 20));
    Step(0.2f);
    EXPECT_EQ(Steps(*space), "");
    // Unlocked by the room while still solved, it fires again.
    lock->Unlock();
    Step(0.016f);
    EXPECT_EQ(Steps(*space), "activate door");
}

TEST_F(SpinnerTest, ALockWithoutSpinnersIsSolvedAtOnce) {
    Load("<object type=\"spinner_seq\" id=\"lock\" aae=\"door\"/><object id=\"door\"/>");
    Step(0.016f);
    EXPECT_EQ(Steps(*space), "activate door");
}

TEST_F(SpinnerTest, TheEchoShowsThePictureTheNamedSpinnerShows) {
    Load(Spinner("s", 10, "time=\"0\" cur=\"1\"") +
         "<object type=\"spinner_echo\" id=\"e\" objname=\"s\"><img filename=\"d0\" x=\"200\" y=\"10\"/>"
         "<img filename=\"d1\" x=\"200\" y=\"10\"/><img filename=\"d2\" x=\"200\" y=\"10\"/></object>");
    space->LoadTextures();
    space->Show();
    auto* e = Get<TSpinnerEchoObject>("e");
    ASSERT_EQ(e->mSpinner, Get<TSpinnerObject>("s"));
    e->DrawTree();
    EXPECT_EQ(canvas.At(210, 20), kColours[1]);
    Click(20, 20);
    Step(0.016f);
    e->DrawTree();
    EXPECT_EQ(canvas.At(210, 20), kColours[0]);
}

TEST_F(SpinnerTest, IndexesThatDoNotExistAreRefused) {
    // A starting picture outside the wheel shows the first.
    Load(Spinner("s", 10, "cur=\"9\""));
    EXPECT_EQ(Get<TSpinnerObject>("s")->mCurrent, 0);
    EXPECT_NE(LogText().find("spinner s: picture 9 of 3 does not exist"), std::string::npos);

    // A saved index outside the wheel keeps the picture on show.
    TBufferBin buffer;
    Load(Spinner("s", 10, "cur=\"1\""));
    space->SaveObjectsState(buffer);
    Load(Spinner("s", 10, "cur=\"2\"", 1));
    space->LoadObjectsState(buffer);
    EXPECT_EQ(Get<TSpinnerObject>("s")->mCurrent, 0);
    // A good saved index is taken.
    buffer.Clear();
    Load(Spinner("s", 10, "cur=\"1\""));
    space->SaveObjectsState(buffer);
    Load(Spinner("s", 10, ""));
    space->LoadObjectsState(buffer);
    EXPECT_EQ(Get<TSpinnerObject>("s")->mCurrent, 1);
    EXPECT_TRUE(Get<TSpinnerObject>("s")->mPictures[1]->IsVisible());
    EXPECT_FALSE(Get<TSpinnerObject>("s")->mPictures[0]->IsVisible());

    // A lock with fewer required pictures than spinners is never solved.
    Load("<object type=\"spinner_seq\" id=\"lock\" correct=\"0\" aae=\"door\">" + Spinner("a", 10, "") +
         Spinner("b", 60, "") + "</object><object id=\"door\"/>");
    Step(0.016f);
    EXPECT_EQ(Steps(*space), "");

    // An echo with fewer pictures than the spinner shows, draws nothing for the others.
    Load(Spinner("s", 10, "cur=\"2\"") +
         "<object type=\"spinner_echo\" id=\"e\" objname=\"s\"><img filename=\"d0\" x=\"200\" y=\"10\"/></object>"
         "<object type=\"spinner_echo\" id=\"lost\" objname=\"nowhere.s\"/>");
    space->LoadTextures();
    space->Show();
    canvas.Clear(kClear);
    Get<TSpinnerEchoObject>("e")->DrawTree();
    Get<TSpinnerEchoObject>("lost")->DrawTree();
    ExpectNothingDrawn();
}

}  // namespace
