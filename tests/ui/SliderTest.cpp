#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DrawingTest.h"
#include "core/InputEvent.h"
#include "core/Xml.h"
#include "graphics/GameCursors.h"
#include "ui/Slider.h"
#include "ui/UIInfoHolder.h"
#include "ui/WindowManager.h"

using namespace testsupport;

namespace {

struct Report {
    std::string what;
    int id;
    float value;
};

struct SliderRecorder : TBaseSliderListener {
    std::vector<Report> reports;
    void OnSliderChanging(int id, float value, TBaseSlider*) override { reports.push_back({"changing", id, value}); }
    void OnSliderReleased(int id, float value, TBaseSlider*) override { reports.push_back({"released", id, value}); }
};

// A 200 x 10 red track with 10-pixel margins (travel 180) and a 20 x 30 green thumb,
// on a screen at (50, 40) pushed to the window manager.
class SliderTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        Solid("ui/track.png", 200, 10, kRed);
        Solid("ui/thumb.png", 20, 30, kGreen);
        Solid("ui/arrow.png", 4, 4, kWhite);
        dir.Write("assets/cursors.xml",
                  "<root><cursors><cursor name='default' filename='ui/arrow'/>"
                  "<cursor name='drag' filename='ui/arrow'/></cursors></root>");
        LoadCursors("cursors.xml");
    }
    void TearDown() override {
        testsupport::DestroyWindowManagerAndTestWindows();
        DestroyGameCursors();
    }

    const TUIBaseSlider* Describe(const std::string& attributes) {
        TiXmlDocument doc;
        doc.Parse(("<ui><object name='volume' type='slider' " + attributes + "/></ui>").c_str());
        holder->Load(doc.RootElement());
        return dynamic_cast<const TUIBaseSlider*>(holder->FindInfo("volume"));
    }
    // The slider at (100, 200) on the screen, so at (150, 240) on the canvas.
    TBaseSlider* Build(const std::string& extra = "", int margin = 10) {
        screen = new TMyWindow();
        screen->SetRect(50, 40, 1000, 600);
        TBaseSlider* slider = TBaseSlider::CreateFromInfo(
            Describe("image='ui/track' tumb='ui/thumb' yoffset='10' ytumboffset='0' x='100' y='200' id='21' xoffset='" +
                     std::to_string(margin) + "' " + extra),
            screen);
        GetWindowManager()->PushWindow(screen, false, 0);
        return slider;
    }
    // Canvas x of a slider-local x.
    static int At(int localX) { return 150 + localX; }
    // Left presses and releases carry button 1, as the frame loop makes them.
    void Send(int type, int x) {
        InputEvent event;
        event.type = type;
        event.param = type == kEventMove ? 0 : 1;
        event.x = x;
        event.y = 245;
        GetWindowManager()->HandleEvent(event);
    }
    std::string CursorName() const {
        TGameCursor* current = GetGameCursors()->GetCurrent();
        return current ? current->mName : "";
    }

    std::unique_ptr<TUIInfoHolder> holder = std::make_unique<TUIInfoHolder>();
    TMyWindow* screen = nullptr;
    SliderRecorder recorder;
};

}  // namespace

TEST_F(SliderTest, TakesItsDescription) {
    TBaseSlider* slider = Build("value='1.5' valign='0' halign='1' tumbw='12' tumbh='16'");
    EXPECT_EQ(slider->mParent, screen);
    EXPECT_EQ(slider->mId, 21);
    EXPECT_EQ(slider->mName, "volume");
    // The anchors are not applied and the size is the track's.
    EXPECT_EQ(slider->GetX(), 100);
    EXPECT_EQ(slider->GetY(), 200);
    EXPECT_EQ(slider->GetWidth(), 200);
    EXPECT_EQ(slider->GetHeight(), 10);
    EXPECT_EQ(slider->GetTravel(), 180);
    // The description's value is not clamped.
    EXPECT_EQ(slider->GetPosition(), 1.5f);
    // A thumb width cuts the thumb picture.
    EXPECT_EQ(slider->mThumb.GetWidth(), 12.0f);
    EXPECT_EQ(slider->mThumb.GetHeight(), 16.0f);
    EXPECT_NE(slider->mThumb.mDrawParams.flags & kDrawSourceRect, 0);
    EXPECT_EQ(slider->GetKind(), kWindowPlain);
}

TEST_F(SliderTest, DrawsTheThumbCentredOnItsStep) {
    TBaseSlider* slider = Build();
    struct Case {
        float position;
        int centre;  // slider-local: margin + truncate(180 x position)
    };
    for (const Case& c : {Case{0.0f, 10}, Case{0.5f, 100}, Case{1.0f, 190}, Case{0.333f, 69}}) {
        SCOPED_TRACE(c.position);
        slider->SetValue(c.position);
        canvas.Clear(kClear);
        GetWindowManager()->Draw();
        // The track at the slider's top plus its offset, the thumb 20 wide around its centre.
        EXPECT_EQ(canvas.At(At(c.centre - 10), 240), kGreen);
        EXPECT_EQ(canvas.At(At(c.centre + 9), 269), kGreen);
        EXPECT_EQ(canvas.At(At(c.centre + 10), 269), kClear);
        EXPECT_EQ(canvas.At(At(c.centre - 11), 269), kClear);
        const int beside = c.centre > 100 ? 0 : 199;
        EXPECT_EQ(canvas.At(At(beside), 250), kRed);
        EXPECT_EQ(canvas.At(At(beside), 249), kClear);
    }
    // The screen's alpha reaches both pictures.
    screen->mAlpha = 0.0f;
    canvas.Clear(kClear);
    GetWindowManager()->Draw();
    ExpectNothingDrawn();
}

TEST_F(SliderTest, SetValueClampsAndTheRangeMapsIt) {
    TBaseSlider* slider = Build();
    slider->SetSliderListener(&recorder);
    struct Case {
        float minimum, maximum, position, value;
    };
    const Case cases[] = {
        {0, 0, -0.5f, 0.0f}, {0, 0, 3.0f, 1.0f}, {0, 0, 0.5f, 0.5f}, {1, 3, 0.5f, 2.0f}, {2, 2, 0.25f, 0.25f},
        {10, 0, 0.25f, 7.5f},
    };
    for (const Case& c : cases) {
        slider->mMinimum = c.minimum;
        slider->mMaximum = c.maximum;
        slider->SetValue(c.position);
        EXPECT_FLOAT_EQ(slider->GetValue(), c.value) << c.minimum << " " << c.maximum << " " << c.position;
    }
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(SliderTest, ClickOnTheTrackJumpsAndReportsOnRelease) {
    TBaseSlider* slider = Build();
    slider->SetSliderListener(&recorder);
    slider->mMinimum = 1.0f;
    slider->mMaximum = 3.0f;
    Send(kEventMove, At(145));
    Send(kEventLeftDown, At(145));
    EXPECT_FLOAT_EQ(slider->GetPosition(), 0.75f);
    EXPECT_EQ(slider->mDragging, 0);
    EXPECT_TRUE(recorder.reports.empty());
    Send(kEventLeftUp, At(145));
    ASSERT_EQ(recorder.reports.size(), 2u);
    EXPECT_EQ(recorder.reports[0].what, "changing");
    EXPECT_EQ(recorder.reports[1].what, "released");
    for (const Report& r : recorder.reports) {
        EXPECT_EQ(r.id, 21);
        EXPECT_FLOAT_EQ(r.value, 2.5f);
    }
}

TEST_F(SliderTest, DragMovesTheThumbAndClampsAtTheEnds) {
    TBaseSlider* slider = Build();
    slider->SetSliderListener(&recorder);
    slider->SetValue(0.5f);  // thumb centre at local 100
    Send(kEventMove, At(104));
    Send(kEventLeftDown, At(104));
    // Pressed on the thumb: it is held where it is.
    EXPECT_EQ(slider->mDragging, 1);
    EXPECT_FLOAT_EQ(slider->GetPosition(), 0.5f);
    Send(kEventMove, At(145));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_FLOAT_EQ(recorder.reports[0].value, 0.75f);
    // Past the right end and further along it: clamped, and only the first move reports.
    Send(kEventMove, At(400));
    Send(kEventMove, At(600));
    ASSERT_EQ(recorder.reports.size(), 2u);
    EXPECT_FLOAT_EQ(recorder.reports[1].value, 1.0f);
    // Past the left end, off the slider and off the screen.
    Send(kEventMove, -30);
    EXPECT_FLOAT_EQ(slider->GetPosition(), 0.0f);
    ASSERT_EQ(recorder.reports.size(), 3u);
    Send(kEventLeftUp, -30);
    ASSERT_EQ(recorder.reports.size(), 5u);
    EXPECT_EQ(recorder.reports[3].what, "changing");
    EXPECT_EQ(recorder.reports[4].what, "released");
    EXPECT_FLOAT_EQ(recorder.reports[4].value, 0.0f);
    EXPECT_EQ(slider->mDragging, 0);
}

TEST_F(SliderTest, DragCursorOverTheThumbOnly) {
    TBaseSlider* slider = Build();
    slider->SetValue(0.5f);
    Send(kEventMove, At(100));
    EXPECT_EQ(CursorName(), "drag");
    Send(kEventMove, At(20));
    EXPECT_EQ(CursorName(), "default");
    Send(kEventMove, At(95));
    Send(kEventLeftDown, At(95));
    // Leaving the slider while dragging keeps the drag cursor; the release restores it.
    Send(kEventMove, At(300));
    EXPECT_EQ(CursorName(), "drag");
    Send(kEventLeftUp, At(300));
    EXPECT_EQ(CursorName(), "default");
    EXPECT_FLOAT_EQ(slider->GetPosition(), 1.0f);
}

TEST_F(SliderTest, WithoutAListenerItStillMoves) {
    TBaseSlider* slider = Build();
    Send(kEventLeftDown, At(55));
    Send(kEventMove, At(145));
    Send(kEventLeftUp, At(145));
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
    canvas.Clear(kClear);
    GetWindowManager()->Draw();
    EXPECT_EQ(canvas.At(At(145), 240), kGreen);
}

TEST_F(SliderTest, TrackWithNoTravelHoldsPositionZero) {
    // Margins of half the width leave the thumb no room.
    TBaseSlider* slider = Build("", 100);
    slider->SetSliderListener(&recorder);
    ASSERT_EQ(slider->GetTravel(), 0);
    slider->SetValue(0.5f);
    for (int x : {20, 100, 180}) {
        Send(kEventLeftDown, At(x));
        Send(kEventMove, At(x + 7));
        Send(kEventLeftUp, At(x + 7));
        EXPECT_EQ(slider->GetPosition(), 0.0f) << x;
    }
    for (const Report& r : recorder.reports) EXPECT_TRUE(std::isfinite(r.value));
    canvas.Clear(kClear);
    GetWindowManager()->Draw();
    EXPECT_EQ(canvas.At(At(100), 240), kGreen);
}

// The margin and the offsets are places from the description, cut to +-2^24; values near
// the ends of the integer range must not overflow the thumb's arithmetic (UBSan stops the
// test otherwise) and leave a usable slider.
TEST_F(SliderTest, HugeMarginsAndOffsetsDoNotOverflow) {
    for (int margin : {2000000000, -2000000000}) {
        SCOPED_TRACE(margin);
        holder = std::make_unique<TUIInfoHolder>();
        TBaseSlider* slider = Build("yoffset='2147483647' ytumboffset='-2147483648'", margin);
        ASSERT_EQ(slider->mMargin, margin > 0 ? kFarthestXmlPlace : -kFarthestXmlPlace);
        slider->SetSliderListener(&recorder);
        for (int x : {0, 100, 199}) {
            Send(kEventMove, At(x));
            Send(kEventLeftDown, At(x));
            Send(kEventMove, At(x + 1));
            Send(kEventLeftUp, At(x + 1));
            EXPECT_GE(slider->GetPosition(), 0.0f);
            EXPECT_LE(slider->GetPosition(), 1.0f);
        }
        GetWindowManager()->Draw();
        testsupport::DestroyWindowManagerAndTestWindows();
    }
}
