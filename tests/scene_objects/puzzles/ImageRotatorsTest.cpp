// Combination wheels and the lock: scroll steps and the wrap back to the first symbol,
// clicks during a scroll, ShowSymbol and symbols that do not exist, the lock's two steps and
// their timing, locking through the lock, short combinations and the saved wheel.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "core/BufferBin.h"
#include "scene_objects/puzzles/CaseLock.h"
#include "scene_objects/puzzles/ImageRotators.h"

using namespace testsupport;

namespace {

// Four symbols of 40 x 50 stacked in a strip, each its own colour.
const Rgba kSymbolColours[4] = {{220, 40, 40, 255}, {40, 220, 40, 255}, {40, 40, 220, 255}, {220, 220, 40, 255}};

// A wheel of four symbols at x; clicks are taken on its 40 x 50 rectangle.
std::string Wheel(const std::string& id, int x, const std::string& attributes = "", int symbols = 4) {
    const std::string xs = std::to_string(x);
    return "<object type=\"slide_rotator\" id=\"" + id + "\" x=\"" + xs + "\" y=\"100\" w=\"40\" h=\"50\" cob=\"1\" " +
           "num_of_images=\"" + std::to_string(symbols) + "\" vis_rect=\"0.0.40.50\" " + attributes + "><img filename=\"strip\" x=\"" + xs +
           "\" y=\"100\"/></object>";
}

std::string Lock(const std::string& attributes) {
    return "<object type=\"case_lock\" id=\"lock\" aae=\"opened;swung\" " + attributes + ">" + Wheel("a", 100) +
           Wheel("b", 150) + "<object id=\"plate\"/>" + Wheel("c", 200) + "</object><object id=\"opened\"/>" +
           "<object id=\"swung\"/>";
}

class ImageRotatorsTest : public SceneObjectTest {
protected:
    void SetUp() override {
        SceneObjectTest::SetUp();
        ASSERT_TRUE(WriteImage(Asset("rooms/test/strip.png"), 40, 200,
                               [](int, int y) { return kSymbolColours[y / 50]; }));
    }
    void Show(const std::string& objects) {
        Load(objects);
        space->LoadTextures();
        space->Show();
    }
    // The colour the wheel shows in its middle.
    Rgba Shown(TSlideImageRotator* wheel) {
        canvas.Clear(kClear);
        wheel->DrawTree();
        return canvas.At(TruncToInt32(wheel->mX) + 20, 125);
    }
    void ClickWheel(int x) { Click(x + 20, 125); }
    // What the lock reported, without the clicks that reached the wheels.
    std::string Reported() {
        std::string s;
        for (const std::string& l : space->lines) {
            if (l.rfind("clicked ", 0) != 0) s += (s.empty() ? "" : "; ") + l;
        }
        space->lines.clear();
        return s;
    }
};

TEST_F(ImageRotatorsTest, EachClickScrollsOneSymbolOnAndTheLastWrapsToTheFirst) {
    struct Case {
        const char* attributes;
        int from, to;
        float fromY, toY, seconds;
    } cases[] = {
        {"cur_image=\"0\"", 0, 1, 0, 50, 0.15f},
        {"cur_image=\"2\" rtime=\"-0.3\"", 2, 3, 100, 150, 0.3f},
        {"cur_image=\"3\"", 3, 0, 150, 0, 0.2f},  // 4 x 0.15 / 3
    };
    for (const Case& c : cases) {
        Show(Wheel("w", 100, c.attributes));
        auto* w = Get<TSlideImageRotator>("w");
        EXPECT_EQ(Shown(w).r, kSymbolColours[c.from].r) << c.attributes;
        ClickWheel(100);
        EXPECT_EQ(w->GetSymbol(), c.to) << c.attributes;
        EXPECT_TRUE(w->IsScrolling());
        EXPECT_FLOAT_EQ(w->mScroll.mFrom, c.fromY) << c.attributes;
        EXPECT_FLOAT_EQ(w->mScroll.mTo, c.toY) << c.attributes;
        EXPECT_FLOAT_EQ(w->mScroll.mDuration, c.seconds) << c.attributes;
        Step(c.seconds / 2);
        EXPECT_EQ(w->mWindow.y, TruncToInt32((c.fromY + c.toY) / 2)) << c.attributes;
        Step(c.seconds / 2 + 0.001f);
        EXPECT_FALSE(w->IsScrolling()) << c.attributes;
        EXPECT_EQ(w->mWindow.y, TruncToInt32(c.toY));
        const Rgba shown = Shown(w);
        EXPECT_EQ(shown.r, kSymbolColours[c.to].r) << c.attributes;
        EXPECT_EQ(shown.b, kSymbolColours[c.to].b) << c.attributes;
    }
}

TEST_F(ImageRotatorsTest, AClickDuringAScrollStartsNoSecondOne) {
    Show(Wheel("w", 100));
    auto* w = Get<TSlideImageRotator>("w");
    ClickWheel(100);
    Step(0.05f);
    ClickWheel(100);
    EXPECT_EQ(w->GetSymbol(), 1);
    Step(0.05f, 3);
    EXPECT_EQ(w->mWindow.y, 50);
    ClickWheel(100);
    EXPECT_EQ(w->GetSymbol(), 2);
}

TEST_F(ImageRotatorsTest, ShowSymbolTakesOnlySymbolsTheStripHas) {
    Show(Wheel("w", 100));
    auto* w = Get<TSlideImageRotator>("w");
    EXPECT_TRUE(w->ShowSymbol(2));
    EXPECT_EQ(w->mWindow.y, 100);
    EXPECT_EQ(Shown(w).b, kSymbolColours[2].b);
    for (int bad : {4, -1, -100}) {
        EXPECT_FALSE(w->ShowSymbol(bad)) << bad;
        EXPECT_EQ(w->GetSymbol(), 2) << bad;
        EXPECT_EQ(w->mWindow.y, 100) << bad;
    }
    // From the room file: shown as the first symbol, and logged.
    for (const char* bad : {"-2", "4"}) {
        Show(Wheel("w", 100, std::string("cur_image=\"") + bad + "\""));
        w = Get<TSlideImageRotator>("w");
        EXPECT_EQ(w->GetSymbol(), 0) << bad;
        EXPECT_EQ(w->mWindow.y, 0) << bad;
        EXPECT_NE(LogText().find(std::string("slide_rotator w: symbol ") + bad + " of 4 does not exist"),
                  std::string::npos);
    }
}

TEST_F(ImageRotatorsTest, TheLockOpensAtTheEndOfTheScrollThatCompletesItsCombination) {
    Show(Lock("combination=\"2,0,1\""));
    ClickWheel(100);
    Step(0.16f);
    ClickWheel(100);
    Step(0.16f);
    EXPECT_EQ(Reported(), "");  // 2, 0, 0
    ClickWheel(200);
    Step(0.1f);
    EXPECT_EQ(Reported(), "") << "not before the scroll has ended";
    Step(0.06f);
    EXPECT_EQ(Reported(), "activate opened");
    Step(0.5f);
    EXPECT_EQ(Reported(), "");
    Step(0.5f);
    EXPECT_EQ(Reported(), "activate swung");
    Step(0.5f, 4);
    EXPECT_EQ(Reported(), "");

    // Without a delay only the first step runs.
    Show(Lock("combination=\"0,0,1\" delay=\"0\""));
    ClickWheel(200);
    Step(0.16f);
    Step(1.0f, 3);
    EXPECT_EQ(Reported(), "activate opened");
}

TEST_F(ImageRotatorsTest, LockingTheLockLocksItsWheels) {
    Show(Lock("combination=\"1,0,0\""));
    auto* lock = Get<TCaseLockObject>("lock");
    lock->Lock();
    EXPECT_TRUE(Get("a")->IsLocked());
    ClickWheel(100);
    EXPECT_EQ(Get<TSlideImageRotator>("a")->GetSymbol(), 0);
    lock->Unlock();
    EXPECT_FALSE(Get("c")->IsLocked());
    ClickWheel(100);
    Step(0.16f);
    EXPECT_EQ(Reported(), "activate opened");
}

TEST_F(ImageRotatorsTest, AWheelWithoutAValueNeverMatches) {
    // Two values for three wheels: the third wheel has nothing to show.
    Show(Lock("combination=\"1,0\""));
    EXPECT_NE(LogText().find("case_lock lock: 2 combination values for 3 wheels"), std::string::npos);
    for (int i = 0; i < 4; ++i) {
        ClickWheel(100);
        Step(0.16f);
        ClickWheel(200);
        Step(0.2f);
    }
    EXPECT_EQ(Reported(), "");
    // A single symbol scrolls nowhere, yet its step still ends and the lock hears of it.
    Show("<object type=\"case_lock\" id=\"lock\" combination=\"0\" aae=\"opened\">" +
         Wheel("a", 100, "", 1) + "</object><object id=\"opened\"/>");
    ClickWheel(100);
    Step(0.016f);
    EXPECT_FALSE(Get<TSlideImageRotator>("a")->IsScrolling());
    EXPECT_EQ(Reported(), "activate opened");
}

TEST_F(ImageRotatorsTest, TheWheelSavesItsSymbolAndWindow) {
    Show(Wheel("w", 100));
    ClickWheel(100);
    Step(0.16f);
    ClickWheel(100);
    Step(0.16f);
    TBufferBin buffer;
    space->SaveObjectsState(buffer);
    Show(Wheel("w", 100));
    space->LoadObjectsState(buffer);
    auto* w = Get<TSlideImageRotator>("w");
    EXPECT_EQ(w->GetSymbol(), 2);
    EXPECT_EQ(w->mWindow.y, 100);
    EXPECT_EQ(Shown(w).b, kSymbolColours[2].b);
}

}  // namespace
