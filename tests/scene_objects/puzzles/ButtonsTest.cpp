// Push buttons and the code panel: toggling and the timed pop-out, the reset-on-unlock
// variant, the click button's pressed picture, and the panel's solve, wrong-code release
// and profile-flag variant.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "core/BaseUserInfo.h"
#include "scene_objects/puzzles/Buttons.h"

using namespace testsupport;

namespace {

// Loads small scenes from XML strings, clicks at pixel positions and steps time by hand, then
// checks the buttons' fields and the lines the space has logged. Light buttons are tried alone and
// as the three children of a code panel, which records their presses in order and locks them after
// the third. Take() hands over the logged lines and empties the log, so tests call it before an
// action whose lines they want to see alone. The normal picture is blue and the pushed one red,
// which lets a single pixel tell them apart.
class ButtonsTest : public SceneObjectTest {
protected:
    void SetUp() override {
        SceneObjectTest::SetUp();
        Solid("rooms/test/out.png", 20, 20, Rgba{40, 40, 220, 255});
        Solid("rooms/test/in.png", 20, 20, Rgba{220, 40, 40, 255});
    }
    // A light check button at (x, 10).
    static std::string Light(const std::string& type, const std::string& id, int x, const std::string& attributes) {
        // Both pictures get the same place, so one click point hits the button whether it is in or
        // out.
        const std::string at = "x=\"" + std::to_string(x) + "\" y=\"10\"";
        return "<object type=\"" + type + "\" id=\"" + id + "\" " + attributes + "><normal_image filename=\"out\" " + at +
               "/><pushed_image filename=\"in\" " + at + "/></object>";
    }
    // A code panel over buttons b1, b2, b3 at x = 10, 40, 70.
    void LoadPanel(const std::string& attributes) {
        Load("<object type=\"button_seq_control\" id=\"panel\" aae=\"door\" aac=\"reset\" " + attributes + ">" +
             Light("light_checkbutton2", "b1", 10, "") + Light("light_checkbutton2", "b2", 40, "") +
             Light("light_checkbutton2", "b3", 70, "") + "</object><object id=\"door\"/><object id=\"reset\"/>");
        space->LoadTextures();
        // Whatever loading has logged is dropped here, so the first Take() in a test holds only
        // what came after.
        space->Take();
    }
    // The digit picks the place: b2 gives 15 + 30 * 1 = 45, which is 5 pixels into the picture
    // starting at 40.
    int X(const std::string& button) { return 15 + 30 * (button[1] - '1'); }
    bool Pushed(const std::string& id) { return Get<TLightCheckButtonObject>(id)->mPushed != 0; }
};

TEST_F(ButtonsTest, ALightButtonCountsOnlyPushingInAndPopsOutOnItsTimer) {
    Load(Light("light_checkbutton", "b", 10, "unpushtime=\"1.5\" aae=\"lamp\"") + "<object id=\"lamp\"/>");
    space->LoadTextures();
    auto* b = Get<TLightCheckButtonObject>("b");
    EXPECT_FALSE(Click(50, 50));
    EXPECT_TRUE(Click(15, 15));
    EXPECT_TRUE(b->mPushed);
    EXPECT_EQ(space->Take(), "clicked b");
    // This makes 1.0 of the 1.5 seconds; the half second after it reaches the limit and pops the
    // button out.
    Step(0.5f, 2);
    EXPECT_TRUE(b->mPushed);
    Step(0.5f);
    EXPECT_FALSE(b->mPushed);
    EXPECT_EQ(space->Take(), "activate lamp");

    // A second click pops it out at once without counting; the timer still ends with step 0.
    EXPECT_TRUE(Click(15, 15));
    // Removes the line of the push, so the empty result further down belongs to the second click
    // alone.
    space->Take();
    Step(0.5f);
    EXPECT_TRUE(Click(15, 15));
    EXPECT_FALSE(b->mPushed);
    EXPECT_EQ(space->Take(), "");
    // With the half second before the click this makes 1.5 since the push, so the lamp comes on
    // time although the button is already out.
    Step(0.5f, 2);
    EXPECT_EQ(space->Take(), "activate lamp");

    // The picture on show is drawn, whatever the visible flag says.
    b->SetVisible(false);
    b->DrawTree();
    EXPECT_EQ(canvas.At(15, 15).b, 220);
}

TEST_F(ButtonsTest, LockedButtonsIgnoreClicksAndOnlyTheResetVariantPopsOutOnUnlock) {
    Load(Light("light_checkbutton", "plain", 10, "pushed=\"1\"") + Light("light_checkbutton2", "reset", 40, "pushed=\"1\""));
    space->LoadTextures();
    for (const char* id : {"plain", "reset"}) {
        auto* b = Get<TLightCheckButtonObject>(id);
        b->Lock();
        // Five pixels into each button's own picture, at x = 15 and 45, so a miss cannot be the
        // reason for the refusal.
        EXPECT_FALSE(Click(b->mNormalImage.GetX() + 5, 15)) << id;
        EXPECT_TRUE(b->mPushed) << id;
        b->Unlock();
        EXPECT_FALSE(b->IsLocked()) << id;
    }
    EXPECT_TRUE(Get<TLightCheckButtonObject>("plain")->mPushed);
    EXPECT_FALSE(Get<TLightCheckButtonObject>("reset")->mPushed);
}

TEST_F(ButtonsTest, AClickButtonShowsItsPressedPictureUntilTheMouseGoesUp) {
    Load("<object type=\"click_button\" id=\"c\"><img filename=\"out\" x=\"10\" y=\"10\"/>"
         "<img filename=\"in\" x=\"10\" y=\"10\"/></object>");
    space->LoadTextures();
    auto* c = Get<TClickButtonObject>("c");
    EXPECT_FALSE(space->OnMouseDown(At(50, 50)));
    EXPECT_FALSE(c->mPressed);
    EXPECT_TRUE(space->OnMouseDown(At(15, 15)));
    EXPECT_TRUE(c->mPressed);
    c->DrawTree();
    EXPECT_EQ(canvas.At(15, 15).r, 220);
    // The release point lies outside the picture, which spans 10 to 30, and still ends the press.
    space->OnMouseUp(At(50, 50));
    EXPECT_FALSE(c->mPressed);
}

TEST_F(ButtonsTest, APanelSolvesOnTheRightOrderAndReleasesAWrongOne) {
    // With unlock_time 0 a wrong order is not released: the buttons are still in and locked after
    // the half second stepped here.
    struct Case {
        const char* presses;
        const char* rightSequence;
        float unlockTime;
        bool solved;
        bool releasedAfterDelay;
    } cases[] = {
        {"b1 b3 b2", "b1,b3,b2", 0.5f, true, false},
        {"b1 b2 b3", "b1,b3,b2", 0.5f, false, true},
        {"b2 b1 b3", "b1,b3,b2", 0.0f, false, false},
        {"b1 b1 b3 b3 b2", "b1,b3,b2", 0.5f, true, false},  // a pressed button counts once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        LoadPanel("right_seq=\"" + std::string(c.rightSequence) + "\" unlock_time=\"" + std::to_string(c.unlockTime) +
                  "\"");
        auto* panel = Get<TButtonSequenceControlObject>("panel");
        std::string presses = c.presses;
        // Each name takes two characters and a space, so steps of 3 read b1, b3 and b2 from
        // offsets 0, 3 and 6.
        for (size_t i = 0; i < presses.size(); i += 3) Click(X(presses.substr(i, 2)), 15);
        EXPECT_EQ(panel->mEnteredSequence.size(), 3u);
        // The third counted press leaves the buttons pushed and locked for a right and a wrong
        // order alike.
        for (const char* id : {"b1", "b2", "b3"}) {
            EXPECT_TRUE(Pushed(id)) << id;
            EXPECT_TRUE(Get(id)->IsLocked()) << id;
        }
        const std::string lines = space->Take();
        EXPECT_EQ(lines.find("activate door") != std::string::npos, c.solved) << lines;
        Step(0.25f);
        EXPECT_TRUE(Get("b1")->IsLocked());
        // The second quarter second completes the 0.5 delay, which releases a wrong order but
        // leaves a solved panel locked.
        Step(0.25f);
        EXPECT_EQ(!Get("b1")->IsLocked(), c.releasedAfterDelay);
        if (c.releasedAfterDelay) {
            for (const char* id : {"b1", "b2", "b3"}) EXPECT_FALSE(Pushed(id)) << id;
            EXPECT_TRUE(panel->mEnteredSequence.empty());
            // The panel's click step 0 is carried out again.
            EXPECT_EQ(space->Take(), "activate reset; clicked panel");
            // A released button can be pressed again, and its name is the first entry of a new
            // sequence, not a fourth one.
            Click(X("b1"), 15);
            EXPECT_EQ(panel->mEnteredSequence, std::vector<std::string>{"b1"});
        }
    }
}

TEST_F(ButtonsTest, APanelWithAStateFlagSolvesOnAnyOrderOnceTheProfileHoldsIt) {
    LoadPanel("right_seq=\"b1,b2,b3\" hasgamestate=\"codeknown\"");
    // The reverse of the right order, so without the flag in the profile the door stays shut.
    for (const char* id : {"b3", "b2", "b1"}) Click(X(id), 15);
    EXPECT_EQ(space->Take().find("activate door"), std::string::npos);

    GetProfile()->SetValue("codeknown", "true");
    // The first panel has used up its three presses, so the same wrong order is tried on a newly
    // loaded one.
    LoadPanel("right_seq=\"b1,b2,b3\" hasgamestate=\"codeknown\"");
    for (const char* id : {"b3", "b2", "b1"}) Click(X(id), 15);
    EXPECT_NE(space->Take().find("activate door"), std::string::npos);
    // Clears the flag so that it does not stay in the profile after this test.
    GetProfile()->Reset();
}

}  // namespace
