// A test fixture for drawing tests: a temporary working folder whose "assets/" the loaders
// read, a software canvas installed as the renderer, and checks on what got drawn.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ImageFixtures.h"
#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "render/Display.h"

namespace testsupport {

// Draws the same thing full screen and in the 4:3 crop (canvas offset -168, the middle
// 1024 columns at the left of the target) and checks that the crop shows exactly those
// columns of the full-screen picture; what should be drawn must lie in the middle.
template <typename DrawFn>
void ExpectTheCropShowsTheMiddleColumns(SoftwareCanvas& canvas, DrawFn draw) {
    const int savedX = gCanvasOffsetX;
    canvas.Clear(Rgba{});
    gCanvasOffsetX = 0;
    draw();
    const CanvasImage full = canvas.Capture();
    canvas.Clear(Rgba{});
    gCanvasOffsetX = -168;
    draw();
    const CanvasImage crop = canvas.Capture();
    gCanvasOffsetX = savedX;
    ASSERT_GT(full.CountDifferent(Rgba{}), 0) << "nothing drawn full screen";
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < full.Height(); ++y) {
        for (int x = 0; x < 1024; ++x) {
            if (crop.At(x, y) == full.At(x + 168, y)) continue;
            if (wrong++ == 0) firstX = x, firstY = y;
        }
    }
    EXPECT_EQ(wrong, 0) << "first difference at window " << firstX << "," << firstY << ": crop "
                        << ToString(crop.At(firstX, firstY)) << ", full screen "
                        << ToString(full.At(firstX + 168, firstY));
}

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(canvas.Ok()); }

    // The file behind an asset name ("tiles/a.png" -> <work>/assets/tiles/a.png).
    std::string Asset(const std::string& name) const { return dir.Path() + "/assets/" + name; }
    void Solid(const std::string& name, int w, int h, const Rgba& c, PngKind kind = PngKind::Rgba) {
        ASSERT_TRUE(WriteSolidImage(Asset(name), w, h, c, kind));
    }
    // The drawn area on a transparent canvas (inclusive edges), each within tol pixels.
    void ExpectBounds(int left, int top, int right, int bottom, int tol = 0) {
        int l, t, r, b;
        ASSERT_TRUE(canvas.Capture().Bounds(Rgba{}, l, t, r, b)) << "nothing drawn";
        EXPECT_NEAR(l, left, tol);
        EXPECT_NEAR(t, top, tol);
        EXPECT_NEAR(r, right, tol);
        EXPECT_NEAR(b, bottom, tol);
    }
    void ExpectNothingDrawn() { EXPECT_EQ(canvas.Capture().CountDifferent(Rgba{}), 0); }

    ScopedWorkDir dir;
    SoftwareCanvas canvas;
};

}  // namespace testsupport
