// Sliders: the value-to-thumb mapping, the three ways of dragging the thumb, the spring
// back, the saved value, and a track length that cannot map a place to a value.
#include <gtest/gtest.h>

#include <cmath>

#include "SceneObjectFixture.h"
#include "core/BufferBin.h"
#include "scene_objects/puzzles/Sliders.h"

using namespace testsupport;

namespace {

class SliderTest : public SceneObjectTest {
protected:
    void SetUp() override {
        SceneObjectTest::SetUp();
        Solid("rooms/test/track.png", 220, 10, Rgba{90, 90, 90, 255});
        Solid("rooms/test/thumb.png", 20, 20, Rgba{240, 200, 100, 255});
    }
    // A slider centred at (100, 50) with a 200-pixel track.
    TSliderObject* Make(const std::string& type, const std::string& attributes = "") {
        Load("<object type=\"" + type + "\" id=\"s\" x=\"100\" y=\"50\" length=\"200\" slider=\"track\" " +
             "thumb=\"thumb\" " + attributes + "/>");
        space->LoadTextures();
        return Get<TSliderObject>("s");
    }
    static float ThumbX(TSliderObject* s) { return s->mThumb.mImageX; }
    static float ThumbY(TSliderObject* s) { return s->mThumb.mImageY; }
};

TEST_F(SliderTest, ValuesPlaceTheThumbAlongItsAxisAndValuesOutsideZeroToOneAreIgnored) {
    struct Case {
        const char* attributes;
        float value;
        float expectValue, thumbX, thumbY;
    } cases[] = {
        {"", 0.25f, 0.25f, 150, 50},
        {"", 1.0f, 1.0f, 300, 50},
        {"val=\"0.5\"", 1.5f, 0.5f, 200, 50},   // ignored above 1
        {"val=\"0.5\"", -0.1f, 0.5f, 200, 50},  // and below 0
        {"horiz=\"0\"", 0.75f, 0.75f, 100, 200},
        {"val=\"2\"", 0.0f, 0.0f, 100, 50},  // a bad initial value leaves 0
    };
    for (const Case& c : cases) {
        TSliderObject* s = Make("slider", c.attributes);
        s->SetValue(c.value);
        EXPECT_FLOAT_EQ(s->GetValue(), c.expectValue) << c.attributes << " " << c.value;
        EXPECT_EQ(ThumbX(s), c.thumbX) << c.attributes << " " << c.value;
        EXPECT_EQ(ThumbY(s), c.thumbY) << c.attributes << " " << c.value;
    }
}

TEST_F(SliderTest, APressOnTheThumbPicksItUpAndTheNextPressPutsItDown) {
    TSliderObject* s = Make("slider");
    bool hovered = false;
    EXPECT_TRUE(space->OnMouseDown(At(105, 52)));  // 5 pixels right of the thumb's centre
    ASSERT_TRUE(s->IsDragging());
    EXPECT_EQ(s->mGrabOffset, 5);
    // The pointer drives the thumb with the button up or down; the grab offset is kept.
    EXPECT_TRUE(s->OnMouseMove(At(155, 80), hovered));
    EXPECT_FLOAT_EQ(s->GetValue(), 0.25f);
    EXPECT_EQ(ThumbX(s), 150);
    EXPECT_EQ(ThumbY(s), 50);
    s->OnMouseMove(At(900, 50), hovered);
    EXPECT_FLOAT_EQ(s->GetValue(), 1.0f);
    s->OnMouseMove(At(10, 50), hovered);
    EXPECT_FLOAT_EQ(s->GetValue(), 0.0f);
    s->OnMouseMove(At(205, 50), hovered);
    // A press on the track, not the thumb, puts the thumb down and picks nothing up.
    space->OnMouseDown(At(260, 50));
    EXPECT_FALSE(s->IsDragging());
    s->OnMouseMove(At(290, 50), hovered);
    EXPECT_FLOAT_EQ(s->GetValue(), 0.5f);
    // A locked slider is never picked up.
    s->Lock();
    s->OnMouseDown(At(200, 50));
    EXPECT_FALSE(s->IsDragging());
}

TEST_F(SliderTest, TheDragSliderFollowsOnlyWhileTheButtonIsHeld) {
    TSliderObject* s = Make("dragslider");
    bool hovered = false;
    space->OnMouseDown(At(100, 50));
    ASSERT_TRUE(s->IsDragging());
    s->OnMouseMove(At(150, 50), hovered);  // plain motion does not move the thumb
    EXPECT_FLOAT_EQ(s->GetValue(), 0.0f);
    EXPECT_TRUE(s->OnMouseDrag(At(150, 50)));
    EXPECT_FLOAT_EQ(s->GetValue(), 0.25f);
    s->OnMouseUp(At(150, 50));
    EXPECT_FALSE(s->IsDragging());
    EXPECT_FALSE(s->OnMouseDrag(At(250, 50)));
    EXPECT_FLOAT_EQ(s->GetValue(), 0.25f);
}

TEST_F(SliderTest, TheSpringedSliderReturnsToItsDefaultWhenLetGo) {
    TSliderObject* s = Make("springedobj", "def_val=\"0.5\" val=\"0.5\" time=\"0.2\"");
    auto* spring = static_cast<TSpringedObject*>(s);
    // Let go at the default value: nothing to do.
    space->OnMouseDown(At(200, 50));
    s->OnMouseUp(At(200, 50));
    EXPECT_FALSE(spring->mSpring.IsRunning());
    space->OnMouseDown(At(200, 50));
    s->OnMouseDrag(At(300, 50));
    EXPECT_FLOAT_EQ(s->GetValue(), 1.0f);
    s->OnMouseUp(At(300, 50));
    Step(0.1f);
    EXPECT_NEAR(s->GetValue(), 0.75f, 0.01f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(s->GetValue(), 0.5f);
    EXPECT_EQ(ThumbX(s), 200);
}

TEST_F(SliderTest, TheValueIsSavedInThousandthsAndComesBack) {
    TSliderObject* s = Make("springedobj", "def_val=\"0.2\"");
    s->SetValue(0.6666f);
    TBufferBin buffer;
    space->SaveObjectsState(buffer);
    s = Make("springedobj", "def_val=\"0.2\"");
    space->LoadObjectsState(buffer);
    EXPECT_FLOAT_EQ(s->GetValue(), 0.666f);
    EXPECT_FALSE(buffer.ReadFailed());
    EXPECT_EQ(ThumbX(s), 233);
}

TEST_F(SliderTest, ALengthBelowOneIsRefusedAndTheSliderStaysAtZero) {
    for (const char* length : {"0", "-40"}) {
        Load(std::string("<object type=\"dragslider\" id=\"s\" x=\"100\" y=\"50\" thumb=\"thumb\" val=\"0.5\" length=\"") +
             length + "\"/>");
        space->LoadTextures();
        auto* s = Get<TSliderObject>("s");
        EXPECT_EQ(s->mLength, 0);
        space->OnMouseDown(At(100, 50));
        ASSERT_TRUE(s->IsDragging());
        for (int x : {100, 101, 60, 400}) {
            s->OnMouseDrag(At(x, 50));
            EXPECT_EQ(s->GetValue(), 0.0f) << length << " at " << x;
        }
    }
    EXPECT_NE(LogText().find("slider s: length -40 is not usable"), std::string::npos);
}

}  // namespace
