// Described windows built from description files written by the tests: placement and
// size, the fade in and out, the children they make, and closing with a result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawingTest.h"
#include "XmlFixture.h"
#include "core/sound/SoundManager.h"
#include "render/Display.h"
#include "graphics/GameCursors.h"
#include "ui/Button.h"
#include "ui/EditBox.h"
#include "ui/ClassicWindow.h"
#include "ui/ImageWidget.h"
#include "ui/SimpleTextImage.h"
#include "ui/Slider.h"
#include "ui/UIBaseBox.h"
#include "ui/UIInfoHolder.h"
#include "ui/WindowManager.h"

using testsupport::kBlue;
using testsupport::kClear;
using testsupport::kGreen;
using testsupport::kRed;
using testsupport::Rgba;

namespace {

// Windows are built against a canvas of 1360 x 768, whose middle is (680, 384), and the expected
// positions are worked out from that. The folder, the pixel canvas and helpers such as Solid come
// from DrawingTest.
class ClassicWindowTest : public testsupport::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // Set before a window is built, because a window without a size of its own takes these two
        // values.
        gVirtualWidth = 1360;
        gVirtualHeight = 768;
    }
    void TearDown() override {
        testsupport::DestroyWindowManagerAndTestWindows();
        DestroyGameCursors();
        DestroySoundManager();
    }
    // Writes "assets/ui/<name>.xml" holding the objects and returns its path for the loader.
    std::string Describe(const std::string& name, const std::string& objects) {
        // The returned path leaves out assets/, since the loader looks below that folder by
        // itself. A second call with the same name replaces the first file, so a loop can reuse
        // one name.
        dir.Write("assets/ui/" + name + ".xml", "<screen>" + objects + "</screen>");
        return "ui/" + name + ".xml";
    }
};

// Hears the window manager take the window out, and whether it was still alive then.
struct ClosedProbe : TMyWindowListener {
    std::vector<int> results;
    void OnWindowClosed(TMyWindow* window) override {
        // The cast is unchecked, so the probe may listen only to a TClassicWindow. The result is
        // read from the window itself, which is why the call has to come before the delete.
        results.push_back(static_cast<TClassicWindow*>(window)->GetResult());
    }
};

// Reports its destruction through a flag of the test, because a deleted window cannot be asked.
// The flag has to outlive the window.
struct CountedWindow : TClassicWindow {
    CountedWindow(const std::string& path, bool* deleted) : TClassicWindow(path, true), deleted(deleted) {}
    ~CountedWindow() override { *deleted = true; }
    bool* deleted;
};

}  // namespace

// The described x and y are the window's centre; half of the final size is taken off to get the
// top-left corner. Each missing dimension is filled on its own, from the background picture if
// there is one, otherwise from the canvas.
TEST_F(ClassicWindowTest, PlacedOnTheDescriptionPointAndSizedByItOrTheBackground) {
    Solid("bg.png", 500, 200, kRed);
    struct Case {
        const char* objects;
        int w, h, x, y;
        bool background;
    };
    // First case: 680 - 400 / 2 = 480 and 384 - 300 / 2 = 234. In the third only h is missing, so
    // the picture gives 200 and y is 384 - 100 = 284. In the fourth h is the canvas's 768, and
    // half of the odd width 401 is cut to 200, so x is -200.
    const Case cases[] = {
        {"<object name='window' type='window' image='bg' x='680' y='384' w='400' h='300'/>", 400, 300, 480, 234,
         true},
        {"<object name='window' type='window' image='bg' x='680' y='384'/>", 500, 200, 430, 284, true},
        {"<object name='window' type='window' image='bg' x='680' y='384' w='400'/>", 400, 200, 480, 284, true},
        {"<object name='window' type='window' x='0' y='0' w='401'/>", 401, 768, -200, -384, false},
        // No "window" object, or one that is not a window description: the whole canvas.
        {"<object name='other' type='window' image='bg' x='100' y='100'/>", 1360, 768, 0, 0, false},
        {"<object name='window' type='rect' x='100' y='100' w='50' h='50'/>", 1360, 768, 0, 0, false},
        {"", 1360, 768, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        TClassicWindow window(Describe("w", c.objects), true);
        EXPECT_EQ(window.GetWidth(), c.w);
        EXPECT_EQ(window.GetHeight(), c.h);
        EXPECT_EQ(window.GetX(), c.x);
        EXPECT_EQ(window.GetY(), c.y);
        EXPECT_EQ(window.GetBackground().GetTexture().IsValid(), c.background);
        EXPECT_TRUE(window.mAutoDelete);
        EXPECT_EQ(window.mId, -1);
        EXPECT_EQ(window.GetKind(), 2);
        EXPECT_EQ(window.GetListenerKind(), 2);
    }
}

// A file that cannot be found still leaves the window with a holder, but an empty one.
// GetWindowInfo is then null, and Show, Update and Draw have to cope with that.
TEST_F(ClassicWindowTest, MissingFileGivesAnEmptyCanvasWindow) {
    TClassicWindow window("ui/nothere.xml", true);
    ASSERT_NE(window.GetInfoHolder(), nullptr);
    EXPECT_TRUE(window.GetInfoHolder()->GetInfos().empty());
    EXPECT_EQ(window.GetWindowInfo(), nullptr);
    EXPECT_TRUE(window.mChildren.empty());
    EXPECT_EQ(window.GetWidth(), 1360);
    EXPECT_EQ(window.GetHeight(), 768);
    EXPECT_EQ(window.GetX(), 0);
    window.Show();
    EXPECT_EQ(window.mAlpha, 1.0f);
    window.Update(0.1f);
    window.Draw();
    ExpectNothingDrawn();
}

// The described alphatime is the length of a full fade, so an Update changes the alpha by its time
// divided by 0.5: 0.25 s brings it from 0 to 0.5.
TEST_F(ClassicWindowTest, FadesInWhenShownAndOutInProportionToItsAlpha) {
    const std::string path = Describe("w", "<object name='window' type='window' alphatime='0.5'/>");
    TClassicWindow window(path, true);
    EXPECT_EQ(window.mAlpha, 1.0f);
    window.Show();
    EXPECT_EQ(window.mAlpha, 0.0f);
    window.Update(0.25f);
    EXPECT_NEAR(window.mAlpha, 0.5f, 1e-5f);
    window.Update(0.25f);
    EXPECT_EQ(window.mAlpha, 1.0f);

    // A hide at alpha 0.4 takes 0.4 x 0.5 = 0.2 s to reach 0.
    window.Show();
    window.Update(0.2f);
    ASSERT_NEAR(window.mAlpha, 0.4f, 1e-5f);
    window.Hide();
    // Hide itself leaves the alpha alone; the updates take it down from where it stands, by 0.1 /
    // 0.5 = 0.2 each.
    EXPECT_NEAR(window.mAlpha, 0.4f, 1e-5f);
    window.Update(0.1f);
    EXPECT_NEAR(window.mAlpha, 0.2f, 1e-5f);
    window.Update(0.1f);
    EXPECT_EQ(window.mAlpha, 0.0f);

    // Without a fade time the alpha jumps.
    TClassicWindow plain(Describe("p", "<object name='window' type='window'/>"), true);
    plain.Show();
    EXPECT_EQ(plain.mAlpha, 1.0f);
    plain.Hide();
    EXPECT_EQ(plain.mAlpha, 0.0f);
}

TEST_F(ClassicWindowTest, BackgroundDrawsWithTheFadeAndCentresOnThePlacedPoint) {
    Solid("bg.png", 100, 50, kBlue);
    TClassicWindow window(Describe("w", "<object name='window' type='window' image='bg' alphatime='1'/>"), true);
    // Loaded with its top-left corner at the canvas origin.
    window.Draw();
    ExpectBounds(0, 0, 99, 49);
    // PlaceAt takes the centre: 300 - 100 / 2 = 250 and 200 - 50 / 2 = 175. Bounds are inclusive,
    // so the right edge is 250 + 99 = 349.
    window.PlaceAt(300, 200);
    EXPECT_EQ(window.GetX(), 250);
    EXPECT_EQ(window.GetY(), 175);
    canvas.Clear(kClear);
    window.Draw();
    ExpectBounds(250, 175, 349, 224);
    window.Show();
    window.Update(0.5f);
    canvas.Clear(kClear);
    window.Draw();
    // Half of the one-second fade gives alpha 0.5, about 128 of 255.
    EXPECT_NEAR(canvas.At(300, 200).a, 128, 2);
}

TEST_F(ClassicWindowTest, MakesTheDescribedWidgetsAndListensToItsButtons) {
    Solid("btn.png", 40, 80, kGreen);
    Solid("pic.png", 10, 10, kRed);
    TClassicWindow window(Describe("w", R"(
        <object name='window' type='window' x='680' y='384' w='400' h='300'/>
        <object name='ok' type='button' image='btn' states='4' x='10' y='20' id='1'/>
        <object name='hidden' type='button' image='btn' create='0' id='2'/>
        <object name='pic' type='image' image='pic' x='5' y='6'/>
        <object name='label' type='text' text='x'/>
        <object name='title' type='imagetext' text='y' x='3' y='4' w='50' h='20'/>
        <object name='volume' type='slider' image='pic' id='3'/>
        <object name='name' type='edit' id='4'/>
        <object name='box' type='rect' x='1' y='1' w='5' h='5'/>)"),
                          true);
    // Nine objects give five children: ok, pic, title, volume and name. The window's own object,
    // the button with create='0', the text and the rect make none.
    ASSERT_EQ(window.mChildren.size(), 5u);
    auto* ok = dynamic_cast<TMyButton*>(window.FindChildByName("ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetButtonListener(), &window);
    EXPECT_EQ(ok->mParent, &window);
    EXPECT_EQ(ok->GetX(), 10);
    EXPECT_EQ(window.FindChildByName("hidden"), nullptr);
    EXPECT_NE(dynamic_cast<TMyImage*>(window.FindChildByName("pic")), nullptr);
    // Labels are made without a listener.
    auto* title = dynamic_cast<TSimpleTextImage*>(window.FindChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->mTermKey, "y");
    EXPECT_EQ(title->GetListener(), nullptr);
    auto* volume = dynamic_cast<TBaseSlider*>(window.FindChildById(3));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->GetSliderListener(), &window);
    auto* name = dynamic_cast<TMyEditWindow*>(window.FindChildById(4));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetEditListener(), &window);
    // Descriptions without a widget stay in the holder for the screen to use.
    EXPECT_NE(window.GetInfoHolder()->FindInfo("label"), nullptr);

    // Only direct child buttons change listener.
    TMyButtonListener other;
    // This button is on the stack, yet pic lists it as a child. The list is emptied at the end of
    // the test, so that pic, which dies later with the window, holds no pointer to a button it
    // does not own.
    TMyButton nested(window.FindChildByName("pic"));
    nested.SetButtonListener(&window);
    window.SetButtonsListener(&other);
    EXPECT_EQ(ok->GetButtonListener(), &other);
    EXPECT_EQ(nested.GetButtonListener(), &window);
    EXPECT_EQ(volume->GetSliderListener(), &window);
    window.FindChildByName("pic")->mChildren.clear();
}

// Close stores the result and marks the window finished; the manager's next Update takes it out,
// tells the listener and deletes it. The window therefore has to come from new.
TEST_F(ClassicWindowTest, CloseGivesTheResultAndTheManagerDeletesTheWindow) {
    bool deleted = false;
    auto* window = new CountedWindow(Describe("w", "<object name='window' type='window'/>"), &deleted);
    ClosedProbe probe;
    window->SetListener(&probe);
    TMyWindowManager* manager = GetWindowManager();
    manager->ShowPopup(window);
    manager->Update(0.016f);
    EXPECT_FALSE(deleted);
    window->Close(3);
    EXPECT_EQ(window->GetResult(), 3);
    EXPECT_TRUE(window->mFinished);
    // After this call the window pointer dangles, so its result and mFinished are checked before
    // it.
    manager->Update(0.016f);
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(manager->Popups().empty());
    // The listener read the result before the window went.
    EXPECT_EQ(probe.results, std::vector<int>{3});
}

// Given a name instead of a file, the constructor looks the object up in gUIInfoHolder and points
// at that description without a holder of its own. The picture gives the size 200 x 100, so x is
// 400 - 100 = 300 and y is 300 - 50 = 250.
TEST_F(ClassicWindowTest, WindowOfAGlobalObjectIsOwnedByItsCaller) {
    Solid("panel.png", 200, 100, kRed);
    testsupport::XmlElement xml("<i><object name='panel' type='window' image='panel' x='400' y='300'/></i>");
    TUIInfoHolder& global = gUIInfoHolder;
    global.Load(xml.get());
    TClassicWindow window(std::string("panel"));
    EXPECT_EQ(window.mId, 4);
    EXPECT_FALSE(window.mAutoDelete);
    EXPECT_EQ(window.GetInfoHolder(), nullptr);
    EXPECT_EQ(window.GetWindowInfo(), global.FindInfo("panel"));
    EXPECT_EQ(window.GetWidth(), 200);
    EXPECT_EQ(window.GetX(), 300);
    EXPECT_EQ(window.GetY(), 250);
    EXPECT_TRUE(window.mChildren.empty());
}
