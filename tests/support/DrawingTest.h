// A test fixture for drawing tests: a temporary working folder whose "assets/" the loaders
// read, a software canvas installed as the renderer, and checks on what got drawn.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ImageFixtures.h"
#include "SoftwareCanvas.h"
#include "TestSupport.h"

namespace testsupport {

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
