/*
 * Tests the button from its XML description to its pixels, its mouse handling and the calls its
 * listeners get. Describe turns an attribute string into a button description, which ApplyInfo or
 * CreateFromInfo puts into a button. Drawing tests then read canvas pixels, where the colour of a
 * band tells which state cell was used. Mouse tests go through the window manager or call the
 * button's handlers directly, and compare the order of steps kept by Recorder. Caption tests add a
 * block font and check the bounds of the drawn text.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BlockFont.h"
#include "DrawingTest.h"
#include "core/sound/SoundManager.h"
#include "graphics/fonts/FontManager.h"
#include "ui/Button.h"
#include "ui/SimpleTextImage.h"
#include "ui/UIInfoHolder.h"
#include "ui/WindowManager.h"

using testsupport::kBlue;
using testsupport::kClear;
using testsupport::kGreen;
using testsupport::kRed;
using testsupport::Rgba;

namespace {

const Rgba kYellow{255, 255, 0, 255};
// In a strip of four states the bands stand for normal, over, down and disabled, in that order.
const Rgba kBands[4] = {kRed, kGreen, kBlue, kYellow};

// Hears every button and window step and writes it down in order.
struct Recorder : TMyButtonListener, TMyWindowListener {
    std::vector<std::string> log;
    // The answer given in CanClick; false cancels the click.
    bool allow = true;
    bool blockDisabledHover = true;
    // A negative value leaves the state to the button; any other value is forced on it through
    // GetButtonState.
    int overrideState = -1;
    std::vector<int> ids;

    void Note(const std::string& what, int parentId, int buttonId) {
        log.push_back(what);
        // Packs both ids into one number: parent 7 and button 3 give 7003. Only steps that go
        // through Note add an id, so log and ids can differ in length.
        ids.push_back(parentId * 1000 + buttonId);
    }
    void CanClick(int p, TMyWindow*, int b, TMyButton*, bool& a) override {
        Note("can", p, b);
        a = allow;
    }
    void OnButtonClick(int p, TMyWindow*, int b, TMyButton*) override { Note("click", p, b); }
    void OnDisabledButtonClick(int p, TMyWindow*, int b, TMyButton*) override { Note("disabledclick", p, b); }
    // Only answers and logs nothing, so hover queries do not show up in the expected step lists.
    bool IsDisabledHoverBlocked(int, TMyWindow*, int, TMyButton*) override { return blockDisabledHover; }
    void OnButtonDown(int p, TMyWindow*, int b, TMyButton*) override { Note("down", p, b); }
    void OnButtonEnter(int p, TMyWindow*, int b, TMyButton*) override { Note("enter", p, b); }
    void OnButtonLeave(int p, TMyWindow*, int b, TMyButton*) override { Note("leave", p, b); }
    void OnButtonMoveDone(TMyButton*) override { log.push_back("movedone"); }
    void OnButtonMoveStart(TMyButton*) override { log.push_back("movestart"); }
    void BeforeButtonMouseUp(TMyButton*) override { log.push_back("beforeup"); }
    void BeforeButtonMouseDown(TMyButton*) override { log.push_back("beforedown"); }
    bool GetButtonState(TMyButton*, int& state) override {
        if (overrideState < 0) return false;
        state = overrideState;
        return true;
    }
    void OnWindowMouseDown(TMyWindow*, const MouseInfo&) override { log.push_back("windowdown"); }
    void OnWindowMouseUp(TMyWindow*, const MouseInfo&) override { log.push_back("windowup"); }
};

class ButtonTest : public testsupport::DrawingTest {
protected:
    // The window manager and sound manager outlive a single test, so both are taken down here to
    // keep windows and state from reaching the next one.
    void TearDown() override {
        testsupport::DestroyWindowManagerAndTestWindows();
        DestroySoundManager();
    }

    // A 40 x 80 strip of four 20-pixel bands: red, green, blue, yellow.
    void WriteStrip(const std::string& name, int w = 40, int h = 80) {
        // For a height of 80, rows 0 to 19 give band 0 and row 79 gives 79 * 4 / 80 = 3.
        ASSERT_TRUE(testsupport::WriteImage(Asset(name + ".png"), w, h,
                                            [h](int, int y) { return kBands[(y * 4 / h) % 4]; }));
    }
    // Reads the attributes as one "button" object and keeps its holder.
    TUIMyButton* Describe(const std::string& attributes) {
        TiXmlDocument doc;
        doc.Parse(("<ui><object name='b' type='button' " + attributes + "/></ui>").c_str());
        holder->Load(doc.RootElement());
        // Gives null when the object is missing or of another kind. Each description is named "b",
        // so a test that describes another button first starts a fresh holder.
        return dynamic_cast<TUIMyButton*>(holder->FindInfo("b"));
    }
    Rgba DrawAndRead(TMyWindow& window, int x, int y) {
        // Clearing first means the pixel read can only come from this draw.
        canvas.Clear(kClear);
        window.Draw();
        return canvas.At(x, y);
    }

    std::unique_ptr<TUIInfoHolder> holder = std::make_unique<TUIInfoHolder>();
};

}  // namespace

TEST_F(ButtonTest, StateCellsFromTheStripAndTheStateCount) {
    WriteStrip("ui/strip");
    struct Case {
        const char* attributes;
        int h;
        int overY, downY, disabledY;
    };
    // The strip is 80 high. Without a state count it is cut into three, 80 / 3 = 26, and disabled
    // shares the down cell at 52. With two states, over, down and disabled share the second cell;
    // with one, all four use the first. A given height replaces the computed one and also sets the
    // cell step, and explicit rectangles place each cell on their own.
    const Case cases[] = {
        {"states='4'", 20, 20, 40, 60},
        {"", 26, 26, 52, 52},
        {"states='2'", 40, 40, 40, 40},
        {"states='1'", 80, 0, 0, 0},
        {"states='2' h='10'", 10, 10, 10, 10},
        {"normalrect='0.0.40.20' overrect='0.20.40.20' downrect='0.40.40.20' disabledrect='0.60.40.20'", 20, 20, 40,
         60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        holder = std::make_unique<TUIInfoHolder>();
        TUIMyButton* info = Describe(std::string("image='ui/strip' ") + c.attributes);
        ASSERT_NE(info, nullptr);
        TMyButton button;
        button.ApplyInfo(info);
        // The size taken from the image is written back into the description.
        EXPECT_EQ(info->mW, 40);
        // Later users of the same description see the size that was worked out, not the missing
        // one.
        EXPECT_EQ(info->mH, c.h);
        EXPECT_EQ(button.GetHeight(), c.h);
        EXPECT_EQ(button.GetCell(TMyButton::kNormal).y, 0);
        EXPECT_EQ(button.GetCell(TMyButton::kOver).y, c.overY);
        EXPECT_EQ(button.GetCell(TMyButton::kDown).y, c.downY);
        EXPECT_EQ(button.GetCell(TMyButton::kDisabled).y, c.disabledY);
    }
}

TEST_F(ButtonTest, ZeroStatesWithoutAHeightIsOneCell) {
    WriteStrip("ui/strip");
    // A count of zero must not be used as a divisor; the whole strip becomes the one cell.
    TUIMyButton* info = Describe("image='ui/strip' states='0'");
    ASSERT_NE(info, nullptr);
    TMyButton button;
    button.ApplyInfo(info);
    EXPECT_EQ(info->mH, 80);
    for (int state = 0; state < 4; ++state) EXPECT_EQ(button.GetCell(state).y, 0);
    button.mX = 10;
    // Row 70 lies in the yellow band, which shows only if the full 80 rows are drawn.
    EXPECT_EQ(DrawAndRead(button, 20, 70), kYellow);
}

TEST_F(ButtonTest, DrawsTheCellOfItsState) {
    WriteStrip("ui/strip");
    TMyWindow parent;
    parent.SetRect(100, 50, 400, 300);
    // The button lands at 100 + 10, 50 + 20, so its top-left pixel is (110, 70). The sample point
    // lies 15 right and 5 down from there, and x = 109 is just outside.
    auto* button = TMyButton::CreateFromInfo(Describe("image='ui/strip' states='4' x='10' y='20' id='5'"), &parent);
    ASSERT_EQ(parent.mChildren.size(), 1u);
    Recorder listener;
    button->SetButtonListener(&listener);
    // Drawn at the parent's position plus its own.
    auto sample = [&] { return DrawAndRead(parent, 125, 75); };
    EXPECT_EQ(sample(), kRed);
    EXPECT_EQ(canvas.At(109, 75), kClear);
    button->mHovered = true;
    EXPECT_EQ(sample(), kGreen);
    button->mPressed = true;
    EXPECT_EQ(sample(), kBlue);
    // Pressed without hover shows the over cell, not the down cell.
    button->mHovered = false;
    EXPECT_EQ(sample(), kGreen);
    button->mPressed = false;
    button->mDisabled = true;
    EXPECT_EQ(sample(), kYellow);
    // Checked wins over disabled: the button is still disabled here, yet the down cell is drawn.
    button->mChecked = true;
    EXPECT_EQ(sample(), kBlue);
    button->mChecked = false;
    // SetDown also beats the disabled state, without the checked flag.
    button->SetDown(true);
    EXPECT_EQ(sample(), kBlue);
    button->SetDown(false);
    // The listener's state replaces the button's own choice, which would be disabled at this
    // point.
    listener.overrideState = 1;
    EXPECT_EQ(sample(), kGreen);
    // A state the strip does not have, or a cell below the strip, draws the normal cell.
    listener.overrideState = 9;
    EXPECT_EQ(sample(), kRed);
    listener.overrideState = -1;
    button->mDisabled = false;
    // The strip ends at row 79, so a cell starting at 80 has no pixels to draw.
    button->mCells[TMyButton::kOver].y = 80;
    button->mHovered = true;
    EXPECT_EQ(sample(), kRed);
    button->mVisible = false;
    EXPECT_EQ(sample(), kClear);
}

TEST_F(ButtonTest, HitAreaGrowsToTheMinimumSizeAndWithTheScale) {
    struct Case {
        int vw, vh;
        float scale;
        int left, top, right, bottom;  // inclusive
    };
    // The plain box is 40 x 20 at (100, 50). A minimum width of 60 adds 20, half on each side,
    // giving 90 to 149. For 61 the extra 21 is halved to 10 a side, so the result is the same, and
    // a minimum below the real size changes nothing. Scale stretches the size from the top-left
    // corner but not the shift to the left: 60 * 0.5 = 30 pixels from 90 end at 119.
    const Case cases[] = {
        {0, 0, 1.0f, 100, 50, 139, 69},
        {60, 0, 1.0f, 90, 50, 149, 69},
        {0, 30, 1.0f, 100, 45, 139, 74},
        {61, 10, 1.0f, 90, 50, 149, 69},
        {0, 0, 2.0f, 100, 50, 179, 89},
        {60, 0, 0.5f, 90, 50, 119, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vw << " " << c.vh << " " << c.scale);
        TMyButton button;
        button.SetRect(100, 50, 40, 20);
        button.mMinHitWidth = c.vw;
        button.mMinHitHeight = c.vh;
        button.mScale = c.scale;
        EXPECT_TRUE(button.ContainsPoint(c.left, c.top));
        EXPECT_TRUE(button.ContainsPoint(c.right, c.bottom));
        // One pixel beyond each of the four edges must already miss, which pins the bounds
        // exactly.
        EXPECT_FALSE(button.ContainsPoint(c.left - 1, c.top));
        EXPECT_FALSE(button.ContainsPoint(c.left, c.top - 1));
        EXPECT_FALSE(button.ContainsPoint(c.right + 1, c.bottom));
        EXPECT_FALSE(button.ContainsPoint(c.right, c.bottom + 1));
    }
}

TEST_F(ButtonTest, PixelHitTestReadsTheTopOfTheStrip) {
    // Opaque left half, transparent right half.
    ASSERT_TRUE(testsupport::WriteImage(Asset("half.png"), 40, 80,
                                        [](int x, int) { return x < 20 ? kRed : kClear; }));
    TMyButton button;
    button.ApplyInfo(Describe("image='half' states='4' minalpha='0.5'"));
    EXPECT_TRUE(button.HitTestPixel(5, 5));
    EXPECT_FALSE(button.HitTestPixel(25, 5));
    // With a minimum alpha of zero even a fully transparent pixel counts as a hit.
    button.mMinAlpha = 0.0f;
    EXPECT_TRUE(button.HitTestPixel(25, 5));
}

TEST_F(ButtonTest, ClickReportsItsStepsInOrder) {
    WriteStrip("ui/strip");
    auto* screen = new TMyWindow();
    screen->SetRect(0, 0, 1360, 768);
    screen->mId = 7;
    auto* button = TMyButton::CreateFromInfo(Describe("image='ui/strip' states='4' x='100' y='100' id='3'"), screen);
    Recorder listener;
    button->SetButtonListener(&listener);
    // The same recorder listens for both button and window events, so the log shows how the two
    // kinds interleave.
    button->SetListener(&listener);
    TMyWindowManager* manager = GetWindowManager();
    manager->PushWindow(screen, false, 0);

    // The move comes first so that the button is hovered before the press; it accounts for the
    // leading "enter".
    manager->OnMouseMove(MouseInfo{110, 110, 0});
    manager->OnMouseDown(MouseInfo{110, 110, 1});
    EXPECT_TRUE(button->IsPushed());
    EXPECT_EQ(button->GetState(), TMyButton::kDown);
    // The release is at a slightly different point but still over the button, so it counts as a
    // click.
    manager->OnMouseUp(MouseInfo{112, 111, 1});
    const std::vector<std::string> expected = {"enter", "beforedown", "windowdown", "down",
                                               "beforeup", "windowup", "can", "click"};
    EXPECT_EQ(listener.log, expected);
    // Parent id 7 and button id 3 reach the listener.
    EXPECT_EQ(listener.ids.back(), 7003);
    EXPECT_FALSE(button->mPressed);
    EXPECT_EQ(button->GetState(), TMyButton::kOver);

    // Without a parent the parent id is -1.
    TMyButton loose;
    loose.SetRect(0, 0, 10, 10);
    // This button gets its events directly, without the manager. Its own id is 0, so the packed id
    // is -1 * 1000 + 0 = -1000.
    loose.SetButtonListener(&listener);
    loose.OnMouseDown(MouseInfo{1, 1, 1});
    loose.OnMouseUp(MouseInfo{1, 1, 1});
    EXPECT_EQ(listener.ids.back(), -1000);
}

TEST_F(ButtonTest, PressDragOffAndReleaseGivesNoClick) {
    WriteStrip("ui/strip");
    auto* screen = new TMyWindow();
    screen->SetRect(0, 0, 1360, 768);
    auto* button = TMyButton::CreateFromInfo(Describe("image='ui/strip' states='4' x='100' y='100'"), screen);
    Recorder listener;
    button->SetButtonListener(&listener);
    TMyWindowManager* manager = GetWindowManager();
    manager->PushWindow(screen, false, 0);

    manager->OnMouseMove(MouseInfo{110, 110, 0});
    manager->OnMouseDown(MouseInfo{110, 110, 1});
    // Leaving the button drops the press at once, before the mouse button is let go.
    manager->OnMouseMove(MouseInfo{300, 300, 0});
    EXPECT_FALSE(button->mPressed);
    EXPECT_EQ(button->GetState(), TMyButton::kNormal);
    manager->OnMouseUp(MouseInfo{300, 300, 1});
    // Coming back after the press ended does not revive it either.
    manager->OnMouseMove(MouseInfo{110, 110, 0});
    manager->OnMouseUp(MouseInfo{110, 110, 1});
    for (const std::string& step : listener.log) EXPECT_NE(step, "click");
    // Makes sure the drag was really noticed, so that the missing click is not just a lack of
    // events.
    EXPECT_NE(std::find(listener.log.begin(), listener.log.end(), "leave"), listener.log.end());
}

TEST_F(ButtonTest, CheckboxTogglesAndCanClickMayCancel) {
    TMyButton button;
    button.SetRect(0, 0, 40, 20);
    button.mCheckbox = true;
    Recorder listener;
    button.SetButtonListener(&listener);
    // Calls the handlers directly and sends no move, so a click here does not depend on hover.
    auto click = [&] {
        button.OnMouseDown(MouseInfo{5, 5, 1});
        button.OnMouseUp(MouseInfo{5, 5, 1});
    };
    click();
    EXPECT_TRUE(button.mChecked);
    EXPECT_EQ(button.GetState(), TMyButton::kDown);
    click();
    EXPECT_FALSE(button.mChecked);

    // With the click refused, the box must keep its old check mark and the press must still end.
    // The log stops at "can", with no "click" after it.
    listener.allow = false;
    listener.log.clear();
    click();
    EXPECT_FALSE(button.mChecked);
    EXPECT_FALSE(button.mPressed);
    EXPECT_EQ(listener.log.back(), "can");
}

TEST_F(ButtonTest, DisabledButtonTakesNoPressAndHoverOnlyWhenTheListenerLetsIt) {
    TMyButton button;
    button.SetRect(0, 0, 40, 20);
    button.mDisabled = true;
    Recorder listener;
    button.SetButtonListener(&listener);
    button.OnMouseDown(MouseInfo{5, 5, 1});
    EXPECT_FALSE(button.mPressed);
    // The listener hears "beforedown" even for a disabled button; the press itself goes no
    // further.
    EXPECT_EQ(listener.log, std::vector<std::string>{"beforedown"});

    button.OnMouseMove(MouseInfo{5, 5, 0});
    EXPECT_FALSE(button.mHovered);
    // The same move is sent twice, and only the listener's answer differs.
    listener.blockDisabledHover = false;
    button.OnMouseMove(MouseInfo{5, 5, 0});
    EXPECT_TRUE(button.mHovered);
    EXPECT_EQ(listener.log.back(), "enter");

    // Disabled between press and release: the release reports a disabled click.
    button.mDisabled = false;
    button.OnMouseDown(MouseInfo{5, 5, 1});
    // The press began while the button was enabled, so the release still has something to finish.
    button.mDisabled = true;
    listener.log.clear();
    button.OnMouseUp(MouseInfo{5, 5, 1});
    EXPECT_EQ(listener.log, (std::vector<std::string>{"beforeup", "disabledclick"}));
}

TEST_F(ButtonTest, MoveTweenGoesThereAndBackHome) {
    TMyButton button;
    Recorder listener;
    button.SetButtonListener(&listener);
    // This position also becomes the home that MoveBack returns to.
    button.SetupStateCells(100, 50, 40, 20, 4);
    button.MoveTo(300, 150, 1.0f);
    // Halfway through one second: x = (100 + 300) / 2 = 200 and y = (50 + 150) / 2 = 100.
    EXPECT_FALSE(button.Update(0.5f));
    EXPECT_EQ(button.GetX(), 200);
    EXPECT_EQ(button.GetY(), 100);
    // The step is longer than the 0.5 seconds left, so the position must stop at the target and
    // not run past it.
    button.Update(0.6f);
    EXPECT_EQ(button.GetX(), 300);
    EXPECT_EQ(button.GetY(), 150);
    button.Update(0.5f);  // idle: no further report
    button.MoveBack(0.5f);
    button.Update(0.25f);
    EXPECT_EQ(button.GetX(), 200);
    button.Update(0.25f);
    EXPECT_EQ(button.GetX(), 100);
    EXPECT_EQ(button.GetY(), 50);
    // Only MoveTo reports a start, while both moves report their end. The idle update in between
    // adds nothing.
    EXPECT_EQ(listener.log, (std::vector<std::string>{"movestart", "movedone", "movedone"}));
}

TEST_F(ButtonTest, DescriptionFieldsReachTheButton) {
    WriteStrip("ui/strip");
    TMyButton button;
    button.ApplyInfo(Describe("image='ui/strip' states='4' x='200' y='100' halign='0' valign='1' id='9' "
                              "disabled='1' checkbox='1' soundmouseleave='out' vw='70' vh='30' minalpha='0.5' "
                              "scale='1.5' flags='1' textrect='1.2.3.4' captionoffx='6' textashint='1' hinty='4'"));
    EXPECT_EQ(button.mName, "b");
    EXPECT_EQ(button.mId, 9);
    EXPECT_EQ(button.GetKind(), kWindowButton);
    // Centred on x, bottom edge on y; home is the described point.
    EXPECT_EQ(button.GetX(), 180);
    EXPECT_EQ(button.GetY(), 80);
    EXPECT_EQ(button.mHomeX, 200);
    EXPECT_EQ(button.mHomeY, 100);
    EXPECT_TRUE(button.mDisabled);
    EXPECT_TRUE(button.mCheckbox);
    EXPECT_TRUE(button.mHandCursor);
    // The description names only a leave sound, so the enter and press sounds keep their defaults.
    EXPECT_EQ(button.mEnterSound, "btnmouseenter");
    EXPECT_EQ(button.mDownSound, "btnmousedown");
    EXPECT_EQ(button.mLeaveSound, "out");
    EXPECT_EQ(button.mMinHitWidth, 70);
    EXPECT_EQ(button.mMinHitHeight, 30);
    EXPECT_FLOAT_EQ(button.mMinAlpha, 0.5f);
    EXPECT_FLOAT_EQ(button.mScale, 1.5f);
    EXPECT_EQ(button.mCaptionAlign, 1);
    // The four numbers are x, y, width and height, so the third is the width.
    EXPECT_EQ(button.mTextRect.w, 3);
    EXPECT_EQ(button.mCaptionX, 6);
    EXPECT_TRUE(button.mTextAsHint);
    EXPECT_EQ(button.mHintY, 4);

    // A missing image leaves an empty button that draws nothing.
    TMyButton empty;
    holder = std::make_unique<TUIInfoHolder>();
    TUIMyButton* info = Describe("image='nothing' x='10' y='10'");
    empty.ApplyInfo(info);
    EXPECT_EQ(info->mW, 0);
    EXPECT_EQ(info->mH, 0);
    canvas.Clear(kClear);
    empty.Draw();
    ExpectNothingDrawn();
    // A null description has to be accepted; the test only needs this call to return.
    empty.ApplyInfo(nullptr);
}

namespace {

class ButtonCaptionTest : public ButtonTest {
protected:
    // The base set-up runs first and the font is added on top; TearDown goes in the opposite
    // order.
    void SetUp() override {
        ButtonTest::SetUp();
        testsupport::InstallBlockFont();
    }
    void TearDown() override {
        TFontManager::Destroy();
        ButtonTest::TearDown();
    }
    // The ink of "ab" in block letters: 18 x 10 pixels.
    void ExpectTextAt(int left, int top) { ExpectBounds(left, top, left + 17, top + 9); }
};

}  // namespace

TEST_F(ButtonCaptionTest, CaptionIsCentredOffsetAndShiftedWhilePressed) {
    // No strip: only the caption draws. Box 100 x 30 at (100, 200).
    struct Case {
        const char* attributes;
        bool pressed;
        int left, top;
    };
    // The text takes 20 pixels of width, so centred it starts at 100 + (100 - 20) / 2 = 140, and
    // right-aligned at 200 - 20 = 180. A press moves it by 3 both ways. A text rectangle replaces
    // the box and the caption offset is then not applied: 100 + 10 + (40 - 20) / 2 = 120, and the
    // top moves down by the rectangle's y of 4, from 209 to 213.
    const Case cases[] = {
        {"", false, 140, 209},
        {"", true, 143, 212},
        {"captionoffx='5' captionoffy='-3'", false, 145, 206},
        {"captionoffx='5' textrect='10.4.40.30'", false, 120, 213},
        {"flags='-1'", false, 100, 209},
        {"flags='1' wrapped='1'", false, 180, 209},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        holder = std::make_unique<TUIInfoHolder>();
        TMyButton button;
        button.ApplyInfo(Describe(std::string("text='ab' font='block' downtextoff='3' x='100' y='200' w='100' "
                                              "h='30' color='255.0.0.255' ") +
                                  c.attributes));
        ASSERT_NE(button.GetCaption(), nullptr);
        // The caption is not a child window; the button draws it itself.
        EXPECT_EQ(button.GetCaption()->mParent, nullptr);
        button.mPressed = c.pressed;
        canvas.Clear(kClear);
        button.Draw();
        ExpectTextAt(c.left, c.top);
        // One pixel inside the corner, to check the text colour as well as its place.
        EXPECT_EQ(canvas.At(c.left + 1, c.top + 1), kRed);
    }
}

TEST_F(ButtonCaptionTest, HintCaptionShowsOnlyWhileHovered) {
    TMyButton button;
    button.ApplyInfo(Describe("text='ab' font='block' textashint='1' hintx='0' hinty='40' x='100' y='200' w='100' "
                              "h='30'"));
    canvas.Clear(kClear);
    button.Draw();
    ExpectNothingDrawn();
    button.mHovered = true;
    canvas.Clear(kClear);
    button.Draw();
    // The hint offset is added to the centred position: 209 + 40 = 249, with x unchanged.
    ExpectTextAt(140, 249);

    // Without text there is no caption at all.
    holder = std::make_unique<TUIInfoHolder>();
    TMyButton plain;
    plain.ApplyInfo(Describe("font='block'"));
    EXPECT_EQ(plain.GetCaption(), nullptr);
    EXPECT_EQ(plain.mDownTextOffset, 0);
}
