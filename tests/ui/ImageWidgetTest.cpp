/*
 * Checks image widgets and the progress bar by drawing them on a test canvas and reading the
 * pixels back. The image widgets take their fields from a one-object XML description, either
 * through ApplyInfo on an existing widget or through CreateFromInfo under a parent. The bar is set
 * up directly from two images and a layout. Image files have to be written before a widget loads
 * them by name. Draw clears the canvas first, so a pixel check sees only the latest drawing.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <string>

#include "DrawingTest.h"
#include "ui/ImageWidget.h"
#include "ui/ProgressBar.h"
#include "ui/UIInfoHolder.h"

using testsupport::kBlue;
using testsupport::kClear;
using testsupport::kGreen;
using testsupport::kRed;
using testsupport::kWhite;
using testsupport::Rgba;

namespace {

// Differs from the three slice colours, so Row can tell the frame from the bar.
const Rgba kGrey{128, 128, 128, 255};

class ImageWidgetTest : public testsupport::DrawingTest {
protected:
    // Parses one object with the given attributes and returns the last info in the holder, or null
    // if the loader made another type. The pointer leads into the fixture's holder, so callers
    // must not delete it.
    const TUIMyImage* Describe(const std::string& attributes) {
        TiXmlDocument doc;
        doc.Parse(("<ui><object name='pic' type='image' " + attributes + "/></ui>").c_str());
        holder.Load(doc.RootElement());
        return dynamic_cast<const TUIMyImage*>(holder.GetInfos().back());
    }
    void Draw(TMyWindow& window) {
        canvas.Clear(kClear);
        window.Draw();
    }

    TUIInfoHolder holder;
};

}  // namespace

TEST_F(ImageWidgetTest, SizeFromTheImageUnlessGivenAndTheDescribedFields) {
    Solid("pic.png", 120, 60, kRed);
    TMyImage plain;
    plain.ApplyInfo(Describe("image='pic' x='10' y='20' id='4'"));
    EXPECT_EQ(plain.GetWidth(), 120);
    EXPECT_EQ(plain.GetHeight(), 60);
    EXPECT_EQ(plain.mName, "pic");
    EXPECT_EQ(plain.mId, 4);
    EXPECT_EQ(plain.GetKind(), kWindowImage);
    // The cursor fields when the description has neither cursorover nor dofinger.
    EXPECT_EQ(plain.mCursorName, "handspot");
    EXPECT_FALSE(plain.mHandCursor);

    TMyWindow parent;
    // Here x and y are an anchor and not the corner. With halign 0 the width is centred on x: 200
    // - 50 / 2 = 175. With valign 1 the bottom edge lies at y: 100 - 60 = 40, where the height of
    // 60 still comes from the image because only w is given.
    TMyImage* sized = TMyImage::CreateFromInfo(
        Describe("image='pic' x='200' y='100' w='50' halign='0' valign='1' a='0.5' dofinger='1' cursorover='hand' "
                 "drawmode='1' checkedx='3' checkedy='4' draw2x='5' draw2y='6' checked='1' draw2='1'"),
        &parent);
    ASSERT_EQ(parent.mChildren.size(), 1u);
    EXPECT_EQ(sized->mParent, &parent);
    EXPECT_EQ(sized->GetWidth(), 50);
    EXPECT_EQ(sized->GetHeight(), 60);
    EXPECT_EQ(sized->GetX(), 175);
    EXPECT_EQ(sized->GetY(), 40);
    EXPECT_FLOAT_EQ(sized->mAlpha, 0.5f);
    EXPECT_TRUE(sized->mHandCursor);
    EXPECT_EQ(sized->mCursorName, "hand");
    EXPECT_EQ(sized->mDrawMode, TMyImage::kDrawFit);
    EXPECT_EQ(sized->mCheckedOffsetX, 3);
    EXPECT_EQ(sized->mCheckedOffsetY, 4);
    EXPECT_EQ(sized->mSecondOffsetX, 5);
    EXPECT_EQ(sized->mSecondOffsetY, 6);
    EXPECT_TRUE(sized->mChecked);
    EXPECT_TRUE(sized->mDrawSecond);

    // No image: a size of 0 and nothing to draw, in either mode.
    TMyImage missing;
    missing.ApplyInfo(Describe("image='none' drawmode='1'"));
    EXPECT_EQ(missing.GetWidth(), 0);
    Draw(missing);
    ExpectNothingDrawn();
}

TEST_F(ImageWidgetTest, FitModeScalesIntoTheBoxAndCentresTheRest) {
    Solid("wide.png", 200, 100, kRed);
    TMyImage image;
    // The tighter ratio wins: 100 / 200 = 0.5 for the width against 1 for the height. The image
    // becomes 100 x 50, and half of the 50 spare rows goes above it, so it covers rows 75 to 124.
    image.ApplyInfo(Describe("image='wide' x='100' y='50' w='100' h='100' drawmode='1'"));
    Draw(image);
    EXPECT_EQ(image.mFitOffsetX, 0);
    EXPECT_EQ(image.mFitOffsetY, 25);
    ExpectBounds(100, 75, 199, 124);

    // Any other mode draws the image as it is, whatever the box.
    image.mDrawMode = 2;
    Draw(image);
    // Draw works the offset out anew each time, so the 25 from the fit drawing does not linger.
    EXPECT_EQ(image.mFitOffsetY, 0);
    ExpectBounds(100, 50, 299, 149);
}

TEST_F(ImageWidgetTest, CheckedAndSecondImagesAtTheirUnscaledOffsets) {
    Solid("base.png", 100, 100, kRed);
    Solid("tick.png", 10, 10, kGreen);
    Solid("badge.png", 10, 10, kBlue);
    TMyImage image;
    // The 100 x 100 base fits the 50 x 50 box at a scale of 0.5 and covers 100 to 149 both ways.
    // The tick's offset falls inside that area, the badge's outside it.
    image.ApplyInfo(Describe("image='base' imagechecked='tick' image2='badge' x='100' y='100' w='50' h='50' "
                             "drawmode='1' checkedx='20' checkedy='30' draw2x='60' draw2y='0'"));
    Draw(image);
    EXPECT_EQ(canvas.At(110, 110), kRed);
    EXPECT_EQ(canvas.At(121, 131), kRed);
    EXPECT_EQ(canvas.At(161, 101), kClear);

    image.mChecked = true;
    image.mDrawSecond = true;
    Draw(image);
    // Scaled by 0.5 like the main image, placed at offsets that are not scaled.
    EXPECT_EQ(canvas.At(121, 131), kGreen);
    // The 10 x 10 tick shrinks to 5 x 5 and starts at (100 + 20, 100 + 30), so (124, 134) is its
    // last pixel and (126, 136) shows the base again. The badge likewise covers only 160 to 164
    // across.
    EXPECT_EQ(canvas.At(124, 134), kGreen);
    EXPECT_EQ(canvas.At(126, 136), kRed);
    EXPECT_EQ(canvas.At(161, 101), kBlue);
    EXPECT_EQ(canvas.At(166, 106), kClear);
}

class ProgressBarTest : public ImageWidgetTest {
protected:
    // The images are written and loaded before SetLayout, because the cap widths follow from the
    // width of the loaded bar image.
    void SetUp() override {
        ImageWidgetTest::SetUp();
        // A 60 x 10 bar: red left cap, green middle of 40, blue right cap; a grey frame.
        ASSERT_TRUE(testsupport::WriteImage(Asset("bar.png"), 60, 10, [](int x, int) {
            return x < 10 ? kRed : x < 50 ? kGreen : kBlue;
        }));
        Solid("frame.png", 64, 16, kGrey);
        bar.mBarImage.Load("bar");
        bar.mFrameImage.Load("frame");
        bar.SetPosition(100, 200);
        bar.SetLayout(40, -2, -3);
    }
    // The colours along the bar's middle row, one letter per pixel from x 98 to x 161.
    std::string Row() {
        Draw(bar);
        testsupport::CanvasImage shot = canvas.Capture();
        std::string row;
        for (int x = 98; x < 162; ++x) {
            // Row 205 runs through the bar, which covers rows 200 to 209. An unexpected or blended
            // colour becomes '?' and fails the comparison.
            const Rgba c = shot.At(x, 205);
            row += c == kRed ? 'R' : c == kGreen ? 'G' : c == kBlue ? 'B' : c == kGrey ? '.' : '?';
        }
        return row;
    }

    TProgressBar bar;
};

TEST_F(ProgressBarTest, LayoutCutsTwoEqualCaps) {
    EXPECT_EQ(bar.mLeftCap.x, 0);
    // The 20 pixels that the middle slice leaves of the bar's 60 are shared by the two caps, 10
    // each.
    EXPECT_EQ(bar.mLeftCap.w, 10);
    EXPECT_EQ(bar.mLeftCap.h, 10);
    EXPECT_EQ(bar.mMiddle.x, 10);
    EXPECT_EQ(bar.mMiddle.w, 40);
    EXPECT_EQ(bar.mRightCap.x, 50);
    EXPECT_EQ(bar.mRightCap.w, 10);
    EXPECT_EQ(bar.mFrameOffsetX, -2);
    EXPECT_EQ(bar.mFrameOffsetY, -3);
}

TEST_F(ProgressBarTest, DrawsItsSlicesAtEmptyHalfAndFull) {
    struct Case {
        float value, maximum;
        int fill;
    };
    // The fill is the middle width times value / maximum, so 3 of 3 gives the same 40 as 1 of 1
    // would.
    const Case cases[] = {{0.0f, 1.0f, 0}, {0.5f, 1.0f, 20}, {3.0f, 3.0f, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        bar.mValue = c.value;
        bar.mMaximum = c.maximum;
        EXPECT_EQ(bar.GetFillWidth(), c.fill);
        // The right cap moves with the fill instead of staying at the end. At a fill of 20 the row
        // is 2 frame pixels, 10 red, 20 green, 10 blue and 22 frame pixels, 64 in all.
        const std::string expected =
            ".." + std::string(10, 'R') + std::string(c.fill, 'G') + std::string(10, 'B') + std::string(42 - c.fill, '.');
        EXPECT_EQ(Row(), expected);
    }
    // The frame lies under the bar and shows around it.
    EXPECT_EQ(canvas.At(98, 198), kGrey);
    // The canvas still holds the full bar from the last Row call. The 64 x 16 frame starts at (98,
    // 197), so (161, 212) is its last pixel and x 162 lies just outside.
    EXPECT_EQ(canvas.At(161, 212), kGrey);
    EXPECT_EQ(canvas.At(162, 212), kClear);

    // Past the maximum the fill is wider than the middle slice.
    bar.mValue = 1.5f;
    bar.mMaximum = 1.0f;
    // The quotient is not limited to 1: 40 * 1.5 = 60.
    EXPECT_EQ(bar.GetFillWidth(), 60);

    bar.Hide();
    Draw(bar);
    ExpectNothingDrawn();
}

TEST_F(ProgressBarTest, MaximumZeroOrAnUndefinedQuotientIsAnEmptyFill) {
    const float nan = std::nanf("");
    // Each quotient is infinite or NaN. In the last pair both numbers are finite, but the division
    // overflows a float.
    const float cases[][2] = {{1.0f, 0.0f}, {0.0f, 0.0f}, {nan, 1.0f}, {1.0f, nan}, {INFINITY, 1.0f}, {1e30f, 1e-30f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << " / " << c[1]);
        bar.mValue = c[0];
        bar.mMaximum = c[1];
        EXPECT_EQ(bar.GetFillWidth(), 0);
        EXPECT_EQ(Row(), ".." + std::string(10, 'R') + std::string(10, 'B') + std::string(42, '.'));
    }
}
