// Repeating pictures: the cutting of a texture-coordinate rectangle into cells, the cells
// drawn side by side (and turned with the object), the rolling picture's start delay, and
// the clouds' wrap rule with its promise of no gap.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SceneObjectFixture.h"
#include "scene_objects/visual/UVObjects.h"

using namespace testsupport;

namespace {

class UVObjectsTest : public SceneObjectTest {
protected:
    // A 20 x 10 picture: red on its left half, blue on its right.
    void HalfAndHalf(const std::string& name) {
        ASSERT_TRUE(WriteImage(Asset(name), 20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; }));
    }
    void Draw() {
        canvas.Clear(kClear);
        for (TObject* o : space->GetObjects()) o->DrawTree();
    }
};

TEST_F(UVObjectsTest, TheCoordinateRectangleIsCutAtEveryWholeNumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double u1, v1, u2, v2;
        std::vector<UVCell> cells;
    } cases[] = {
        {0, 0, 1, 1, {{0, 0, 1, 1}}},
        {0.25, 0, 2, 1, {{0.25, 0, 1, 1}, {1, 0, 2, 1}}},
        {0.5, 0, 2.5, 1, {{0.5, 0, 1, 1}, {1, 0, 2, 1}, {2, 0, 2.5, 1}}},
        // u-major: the v cells of the first column come first.
        {0, 0.5, 2, 1.5, {{0, 0.5, 1, 1}, {0, 1, 1, 1.5}, {1, 0.5, 2, 1}, {1, 1, 2, 1.5}}},
        // A whole number within the epsilon of the end is no border: no sliver cell.
        {0.0000004, 0, 2.0000004, 1, {{0.0000004, 0, 1, 1}, {1, 0, 2.0000004, 1}}},
        // A start within the epsilon below a whole number takes its first border a whole
        // step on.
        {0.9999996, 0, 2.5, 1, {{0.9999996, 0, 1.9999996, 1}, {1.9999996, 0, 2.5, 1}}},
        {0, 0, 1.0000004, 1, {{0, 0, 1.0000004, 1}}},
        {-1.5, 0, -0.5, 1, {{-1.5, 0, -1, 1}, {-1, 0, -0.5, 1}}},
        // No area, or a rectangle no description could mean: nothing.
        {1, 0, 1, 1, {}},
        {2, 0, 1, 1, {}},
        {0, 1, 1, 1, {}},
        {nan, 0, 1, 1, {}},
        {0, 0, 1e12, 1, {}},
        // Each side within its limit but too many cells in all: nothing either.
        {0, 0, 1024, 1024, {}},
        {0, 0, 64, 65, {}},
    };
    for (const auto& c : cases) {
        const std::vector<UVCell> cells = TUVObject::SplitCells(c.u1, c.v1, c.u2, c.v2);
        ASSERT_EQ(cells.size(), c.cells.size()) << c.u1 << " " << c.v1 << " " << c.u2 << " " << c.v2;
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_NEAR(cells[i].u1, c.cells[i].u1, 1e-9) << c.u1 << " cell " << i;
            EXPECT_NEAR(cells[i].v1, c.cells[i].v1, 1e-9) << c.u1 << " cell " << i;
            EXPECT_NEAR(cells[i].u2, c.cells[i].u2, 1e-9) << c.u1 << " cell " << i;
            EXPECT_NEAR(cells[i].v2, c.cells[i].v2, 1e-9) << c.u1 << " cell " << i;
        }
    }
    // Up to the limit of cells in all, every cell is there.
    EXPECT_EQ(TUVObject::SplitCells(0, 0, 64, 64).size(), 4096u);
    EXPECT_EQ(TUVObject::SplitCells(0, 0, 1024, 4).size(), 4096u);
}

TEST_F(UVObjectsTest, CellsAreDrawnSideBySideFromTheirPartOfThePicture) {
    HalfAndHalf("rooms/test/half.png");
    // u 0.25 to 2: the right three quarters of the picture (5 red, 10 blue), then all of it.
    Load("<object type=\"uv_obj\" id=\"u\" name=\"half\" x=\"100\" y=\"50\" u1=\"0.25\" u2=\"2\"/>");
    space->LoadTextures();
    Step(0.016f);
    Draw();
    const struct {
        int x;
        Rgba colour;
    } row[] = {{99, kClear}, {100, kRed}, {104, kRed}, {105, kBlue}, {114, kBlue},
               {115, kRed}, {124, kRed}, {125, kBlue}, {134, kBlue}, {135, kClear}};
    for (const auto& p : row) EXPECT_EQ(canvas.At(p.x, 55), p.colour) << "x " << p.x;
    ExpectBounds(100, 50, 134, 59);
    // Drawing leaves the image as it was: whole, at the object's place.
    auto* uv = Get<TUVObject>("u");
    EXPECT_EQ(uv->GetImage()->mDrawParams.flags & kDrawSourceRect, 0);
    EXPECT_FLOAT_EQ(uv->GetImage()->GetX(), 100.0f);

    // The whole picture once is the picture as it is.
    Load("<object type=\"uv_obj\" id=\"u\" name=\"half\" x=\"100\" y=\"50\"/>");
    space->LoadTextures();
    Step(0.016f);
    Draw();
    ExpectBounds(100, 50, 119, 59);
    // Turned by 90 degrees, the cells are laid out downwards from the object's place.
    Load("<object type=\"uv_obj\" id=\"u\" name=\"half\" x=\"100\" y=\"50\" angle=\"90\" u2=\"2\"/>");
    space->LoadTextures();
    Step(0.016f);
    Draw();
    int l, t, r, b;
    ASSERT_TRUE(canvas.Capture().Bounds(kClear, l, t, r, b));
    EXPECT_NEAR(r - l + 1, 10, 1);
    EXPECT_NEAR(b - t + 1, 40, 1);
    EXPECT_NEAR(t, 50, 1);
    // u1 equal to u2: nothing at all.
    Load("<object type=\"uv_obj\" id=\"u\" name=\"half\" x=\"100\" y=\"50\" u1=\"1\" u2=\"1\"/>");
    space->LoadTextures();
    Step(0.016f);
    Draw();
    ExpectNothingDrawn();
}

TEST_F(UVObjectsTest, ARollingPictureWaitsItsStartDelayThenRollsOneHeightPerTime) {
    const struct {
        const char* attributes;
        float at;  // seconds
        float v1;
    } cases[] = {
        {"stime=\"2\" time=\"4\"", 1.9f, 0.0f},
        {"stime=\"2\" time=\"4\"", 3.0f, 0.25f},
        {"stime=\"2\" time=\"4\" asc=\"0\"", 4.0f, -0.5f},
        {"time=\"4\" v1=\"0.5\" v2=\"1.5\"", 1.0f, 0.75f},
        // After a full roll it starts again from its base.
        {"time=\"1\"", 1.6f, 0.525f},
    };
    for (const auto& c : cases) {
        Load(std::string("<object type=\"uvspin_obj\" id=\"u\" ") + c.attributes + "/>");
        auto* spin = Get<TUVSpinObject>("u");
        const int steps = static_cast<int>(std::lround(c.at / 0.05f));
        Step(0.05f, steps);
        EXPECT_NEAR(spin->mV1, c.v1, 0.03f) << c.attributes << " at " << c.at;
        EXPECT_NEAR(spin->mV2 - spin->mV1, spin->mBaseV2 - spin->mBaseV1, 1e-5f) << c.attributes;
    }
}

TEST_F(UVObjectsTest, CloudLayersWrapByTheirSize) {
    Solid("rooms/test/layer.png", 200, 50, kBlue);
    const struct {
        const char* attributes;
        float offset, dt, expected;
    } cases[] = {
        // Horizontal, moving right: past the rectangle's width, back by a layer width.
        {"speed=\"10\"", 145, 1, -45},
        {"speed=\"10\"", 100, 1, 110},
        // Moving left: below 0, on by a layer width.
        {"speed=\"-10\"", 5, 1, 195},
        {"speed=\"-10\"", 50, 1, 40},
        // Vertical, moving down: past the layer's height, back by it.
        {"up=\"1\" speed=\"10\"", 45, 1, 5},
        // Moving up: below the layer's height, on by it.
        {"up=\"1\" speed=\"-10\"", 0, 1, 40},
        {"up=\"1\" speed=\"-10\"", 70, 1, 60},
        // A frame far too long still lands in range.
        {"speed=\"10\"", 0, 1000, 10000 - 50 * 200},
    };
    for (const auto& c : cases) {
        Load(std::string("<object type=\"cloud\" id=\"c\" rect=\"0,0,150,100\" imgclouds=\"layer\" ") + c.attributes +
             "/>");
        space->LoadTextures();
        auto* clouds = Get<TCloudsObject>("c");
        clouds->mOffsets[0] = c.offset;
        Step(c.dt);
        EXPECT_NEAR(clouds->mOffsets[0], c.expected, 1e-3f) << c.attributes << " from " << c.offset;
    }
    // Hidden, the layers stand still; without a picture a layer never moves.
    Load("<object type=\"cloud\" id=\"c\" rect=\"0,0,150,100\" imgclouds=\"layer\" speed=\"10\" speed2=\"10\"/>");
    space->LoadTextures();
    auto* clouds = Get<TCloudsObject>("c");
    clouds->SetVisible(false);
    Step(1.0f);
    EXPECT_FLOAT_EQ(clouds->mOffsets[0], 0.0f);
    clouds->SetVisible(true);
    Step(1.0f);
    EXPECT_FLOAT_EQ(clouds->mOffsets[0], 10.0f);
    EXPECT_FLOAT_EQ(clouds->mOffsets[1], 0.0f);
}

TEST_F(UVObjectsTest, CloudsDriftAtTheirSpeedAndNeverShowAGap) {
    // A layer with a red stripe at its left edge, a little wider than the rectangle.
    ASSERT_TRUE(WriteImage(Asset("rooms/test/layer.png"), 160, 20, [](int x, int) { return x < 10 ? kRed : kBlue; }));
    ASSERT_TRUE(WriteImage(Asset("textures/tall.png"), 20, 130, [](int, int y) { return y < 10 ? kRed : kGreen; }));
    const struct {
        const char* attributes;
        bool vertical;
    } cases[] = {
        {"speed=\"10\"", false},
        {"speed=\"-37\"", false},
        {"up=\"1\" udf=\"0\" imgclouds2=\"tall\" speed2=\"23\"", true},
        {"up=\"1\" udf=\"0\" imgclouds2=\"tall\" speed2=\"-23\"", true},
    };
    for (const auto& c : cases) {
        Load(std::string("<object type=\"cloud\" id=\"c\" rect=\"20,30,150,120\" imgclouds=\"layer\" ") + c.attributes +
             "/>");
        space->LoadTextures();
        for (int frame = 0; frame < 80; ++frame) {
            Step(0.25f);
            Draw();
            const CanvasImage image = canvas.Capture();
            // Along the layer, every pixel of the rectangle is covered, and nothing spills.
            for (int i = 0; i < (c.vertical ? 120 : 150); ++i) {
                const int x = c.vertical ? 25 : 20 + i, y = c.vertical ? 30 + i : 35;
                ASSERT_NE(image.At(x, y), kClear) << c.attributes << " frame " << frame << " at " << x << "," << y;
            }
            ASSERT_EQ(c.vertical ? image.At(25, 29) : image.At(19, 35), kClear) << c.attributes;
            ASSERT_EQ(c.vertical ? image.At(25, 150) : image.At(170, 35), kClear) << c.attributes;
        }
    }
    // Speed 10: after one second the stripe has moved from the left edge 10 pixels right.
    Load("<object type=\"cloud\" id=\"c\" rect=\"20,30,150,120\" imgclouds=\"layer\" speed=\"10\"/>");
    space->LoadTextures();
    Draw();
    EXPECT_EQ(canvas.At(20, 35), kRed);
    EXPECT_EQ(canvas.At(30, 35), kBlue);
    Step(0.25f, 4);
    Draw();
    EXPECT_EQ(canvas.At(25, 35), kBlue);
    EXPECT_EQ(canvas.At(30, 35), kRed);
    EXPECT_EQ(canvas.At(39, 35), kRed);
    EXPECT_EQ(canvas.At(40, 35), kBlue);

    // In the 4:3 crop the rectangle cuts the layers where it cuts them full screen.
    Load("<object type=\"cloud\" id=\"c\" rect=\"300,30,150,120\" imgclouds=\"layer\" speed=\"10\"/>");
    space->LoadTextures();
    Step(0.25f, 4);  // a whole-pixel drift: half pixels may round either way
    ExpectTheCropShowsTheMiddleColumns(canvas, [&] { Draw(); });
}

}  // namespace
