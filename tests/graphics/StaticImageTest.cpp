#include <gtest/gtest.h>

#include <vector>

#include "DrawingTest.h"
#include "render/Display.h"
#include "graphics/StaticImage.h"

using namespace testsupport;

namespace {

constexpr float kPi = 3.14159265f;

class StaticImageTest : public testsupport::DrawingTest {
protected:
    void TearDown() override {
        gCanvasOffsetX = 0;
        gCanvasOffsetY = 0;
    }
};

struct Recorder : AlphaStaticImageListener {
    int delays = 0;
    std::vector<float> ends;
    bool answer = false;
    void OnDelayOver() override { ++delays; }
    bool OnPulseEnd(float alpha) override {
        ends.push_back(alpha);
        return answer;
    }
};

}  // namespace

TEST_F(StaticImageTest, CentredImageLandsOnItsCentreAtAnyScale) {
    Solid("box.png", 100, 50, kRed);
    StaticImage image;
    image.Load("box");
    ASSERT_TRUE(image.GetTexture().IsValid());
    image.SetPosition(200, 100, true);
    image.Draw(1.0f);
    ExpectBounds(150, 75, 249, 124);

    canvas.Clear(kClear);
    image.SetScale(2.0f);
    image.Draw(1.0f);
    ExpectBounds(100, 50, 299, 149);

    canvas.Clear(kClear);
    image.SetScale(1.0f);
    image.SetPosition(200, 100, false);
    image.SetOffset(5, -5);
    image.Draw(1.0f);
    ExpectBounds(205, 95, 304, 144);
}

TEST_F(StaticImageTest, CentredImageTurnsAboutItsCentre) {
    ASSERT_TRUE(testsupport::WriteImage(Asset("halves.png"), 100, 50, [](int x, int) { return x < 50 ? kRed : kBlue; }));
    StaticImage image;
    image.Load("halves");
    image.SetPosition(300, 300, true);
    image.SetAngle(kPi / 2);
    image.Draw(1.0f);
    ExpectBounds(275, 250, 324, 349, 1);
    EXPECT_EQ(canvas.At(300, 260), kRed);  // the left half turned clockwise to the top
    EXPECT_EQ(canvas.At(300, 340), kBlue);

    // A rotation centre given by a description is kept: (0, 0) turns about the position itself.
    canvas.Clear(kClear);
    StaticImage pinned;
    pinned.ShareTexture(image);
    pinned.SetCustomCentre(0, 0);
    pinned.SetPosition(300, 300, false);
    pinned.SetAngle(kPi / 2);
    pinned.Draw(1.0f);
    ExpectBounds(250, 300, 299, 399, 1);
}

// The scene objects reload and release their pictures by name alone; a picture that only
// shares another's texture must keep it through both.
TEST_F(StaticImageTest, ReloadingAndUnloadingByNameLeaveASharedTextureAlone) {
    Solid("single.png", 8, 8, kRed);
    StaticImage named;
    named.Load("single");
    StaticImage shared;
    shared.ShareTexture(named);
    shared.Load(shared.GetTextureName());
    shared.UnloadTexture();
    EXPECT_TRUE(shared.GetTexture().IsValid());
    named.UnloadTexture();
    EXPECT_FALSE(named.GetTexture().IsValid());
    named.Load(named.GetTextureName());
    ASSERT_TRUE(named.GetTexture().IsValid());
    EXPECT_EQ(named.GetTexture()->GetPath(), "assets/single.png");
}

TEST_F(StaticImageTest, AlphaZeroAndHiddenImagesDrawNothing) {
    Solid("box.png", 10, 10, kRed);
    StaticImage image;
    image.Load("box");
    image.SetPosition(10, 10, false);
    image.SetAlpha(0.0f);
    image.Draw(1.0f);
    ExpectNothingDrawn();
    image.SetAlpha(1.0f);
    image.Draw(0.0f);
    ExpectNothingDrawn();
    image.SetVisible(false);
    image.Draw(1.0f);
    ExpectNothingDrawn();
    EXPECT_TRUE(image.HitTest(12, 12));  // hidden images still answer hit tests
    EXPECT_TRUE(image.DrawObject::IsVisible());
    image.SetVisible(true);
    image.SetAlpha(0.5f);
    image.Draw(1.0f);
    EXPECT_TRUE(canvas.At(12, 12).Near(Rgba{127, 0, 0, 127}, 1)) << testsupport::ToString(canvas.At(12, 12));
}

TEST_F(StaticImageTest, CanvasScaleAndOffsetAreApplied) {
    Solid("box.png", 40, 20, kRed);
    StaticImage image;
    image.Load("box");
    image.SetPosition(268, 100, false);
    // A 4:3 window of 800 x 600 shows canvas columns 168 to 1191.
    gCanvasOffsetX = -168;
    canvas.SetScale(800.0f / 1024.0f, 600.0f / 768.0f);
    image.Draw(1.0f);
    // (268 - 168) * 0.78125 = 78.1; 40 * 0.78125 = 31.25 wide.
    ExpectBounds(78, 78, 109, 93, 1);
}

// The 4:3 crop moves every picture by exactly 168 canvas pixels, whatever its scale and
// place: a picture starting a fraction left of the crop's edge, or one whose centred place
// lies a hair below a whole pixel, lands where full screen puts it, not a pixel off.
TEST_F(StaticImageTest, TheCropShowsScaledAndCentredPicturesOnTheirFullScreenPixels) {
    ASSERT_TRUE(testsupport::WriteImage(Asset("stripes.png"), 128, 64,
                                        [](int x, int) { return x % 3 == 0 ? kRed : (x % 3 == 1 ? kGreen : kBlue); }));
    StaticImage image;
    image.Load("stripes");
    ASSERT_TRUE(image.GetTexture().IsValid());
    image.mDrawParams.blend = kBlendAlpha;
    // Centred on 170.3 at half size: the picture starts at 138.3, 29.7 pixels left of the
    // crop's edge.
    image.SetScale(0.5f);
    image.SetPosition(170.3f, 300.0f, true);
    ExpectTheCropShowsTheMiddleColumns(canvas, [&] { image.Draw(1.0f); });
    // 64 x this scale is 46 and a quarter millionth: centred on 237, the picture starts a
    // hair below column 191, which a float near 191 cannot hold (it rounds to 191), while
    // one near 23, in the crop, can.
    image.SetScale(0.71875f + 1.0f / 16777216.0f);
    image.SetPosition(237.0f, 300.0f, true);
    ExpectTheCropShowsTheMiddleColumns(canvas, [&] { image.Draw(1.0f); });
}

TEST_F(StaticImageTest, LoadPrefersAPairThenASingleImageAndEmptyNameUnloads) {
    Solid("pair.jpg", 8, 8, kRed);
    Solid("pair.png", 8, 8, Rgba{255, 255, 255, 255});
    Solid("single.png", 8, 8, kRed);
    Solid("other.jpg", 8, 8, kRed);
    StaticImage image;
    image.Load("pair");
    ASSERT_TRUE(image.GetTexture().IsValid());
    EXPECT_EQ(image.GetTexture()->GetMaskPath(), "assets/pair.png");
    image.Load("single");
    ASSERT_TRUE(image.GetTexture().IsValid());
    EXPECT_TRUE(image.GetTexture()->GetMaskPath().empty());
    image.Load("other");  // JPEG without mask: a single image
    ASSERT_TRUE(image.GetTexture().IsValid());
    EXPECT_EQ(image.GetTexture()->GetPath(), "assets/other.jpg");
    image.Load("");
    EXPECT_FALSE(image.GetTexture().IsValid());
    EXPECT_EQ(image.GetTextureName(), "other");
    image.Draw(1.0f);
    ExpectNothingDrawn();

    StaticImage copy;
    {
        StaticImage source;
        source.Load("single");
        copy = source;
        EXPECT_EQ(source.GetTexture().StrongCount(), 3);  // source, copy and the temporary
    }
    EXPECT_TRUE(copy.GetTexture().IsValid());
}

TEST_F(StaticImageTest, HitTestUsesTheAlphaMapWithThreshold63) {
    // Columns 0-9 alpha 62, 10-19 alpha 63.
    ASSERT_TRUE(testsupport::WriteImage(Asset("hit.png"), 20, 10, [](int x, int) {
        return Rgba{255, 255, 255, static_cast<uint8_t>(x < 10 ? 62 : 63)};
    }));
    StaticImage image;
    image.Load("hit");
    image.SetPosition(100, 100, false);
    EXPECT_FALSE(image.HitTest(105, 105));
    EXPECT_TRUE(image.HitTest(115, 105));
    EXPECT_TRUE(image.HitTest(119, 109));
    EXPECT_FALSE(image.HitTest(120, 105));  // one pixel right of the image
    EXPECT_FALSE(image.HitTest(115, 99));

    image.SetPosition(100, 100, true);  // centred: 90..109 x 95..104
    EXPECT_TRUE(image.HitTest(109, 104));
    EXPECT_FALSE(image.HitTest(110, 100));
    EXPECT_FALSE(image.HitTest(99, 100));

    StaticImage none;
    EXPECT_FALSE(none.HitTest(0, 0));
    EXPECT_FALSE(none.IsOpaqueAt(0, 0, 0));

    // With a rotation centre the point is turned back: a quarter turn about (100, 100)
    // brings the opaque right half below the position.
    StaticImage turned;
    turned.ShareTexture(image);
    turned.SetCustomCentre(0, 0);
    turned.SetPosition(100, 100, false);
    turned.SetAngle(kPi / 2);
    EXPECT_TRUE(turned.HitTest(95, 115));
    EXPECT_FALSE(turned.HitTest(95, 105));
    EXPECT_FALSE(turned.HitTest(115, 105));
}

TEST_F(StaticImageTest, HitTestOfAnImageFarOffTheCanvasDoesNotOverflow) {
    Solid("far.png", 200, 200, kRed);
    StaticImage image;
    image.Load("far");
    // Positions from descriptions can lie anywhere in the integer range; the hit test
    // must answer for them without leaving it.
    for (float x : {2147483520.0f, -2147483648.0f, 3e9f}) {
        for (bool custom : {false, true}) {
            StaticImage far;
            far.ShareTexture(image);
            if (custom) far.SetCustomCentre(100, 100);
            far.SetPosition(x, x, false);
            EXPECT_FALSE(far.HitTest(100, 100)) << x << " " << custom;
            EXPECT_FALSE(far.HitTest(-2147483647, 2147483647)) << x << " " << custom;
        }
    }
}

TEST_F(StaticImageTest, SourceRectangleSizesAndCentredPosition) {
    Solid("sheet.png", 64, 32, kRed);
    StaticImage image;
    image.Load("sheet");
    EXPECT_FLOAT_EQ(image.GetWidth(), 64.0f);
    image.mDrawParams.SetSourceRect(16, 0, 16, 32);
    EXPECT_FLOAT_EQ(image.GetWidth(), 16.0f);
    EXPECT_FLOAT_EQ(image.GetHeight(), 32.0f);
    image.SetPosition(100, 100, true);
    EXPECT_FLOAT_EQ(image.GetX(), 108.0f);
    EXPECT_FLOAT_EQ(image.GetY(), 116.0f);
    image.Draw(1.0f);
    ExpectBounds(92, 84, 107, 115);
}

TEST(AlphaStaticImage, DelayThenLinearFadeThenFinished) {
    AlphaStaticImage image;
    EXPECT_TRUE(image.IsFinished());
    Recorder rec;
    image.mListener = &rec;
    image.mStartDelay = 0.5f;
    image.StartFade(0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(image.GetAlpha(), 0.0f);
    EXPECT_FALSE(image.Update(0.25f));
    EXPECT_FALSE(image.Update(0.25f));
    EXPECT_EQ(rec.delays, 1);
    EXPECT_FLOAT_EQ(image.GetAlpha(), 0.0f);
    EXPECT_FALSE(image.Update(0.5f));
    EXPECT_FLOAT_EQ(image.GetAlpha(), 0.5f);
    EXPECT_TRUE(image.Update(0.5f));
    EXPECT_FLOAT_EQ(image.GetAlpha(), 1.0f);
    EXPECT_EQ(rec.delays, 1);

    image.StartFade(0.3f, 0.3f, 2.0f);
    EXPECT_TRUE(image.IsFinished());
    image.SetAlpha(0.7f);
    EXPECT_TRUE(image.IsFinished());
    EXPECT_FLOAT_EQ(image.GetAlpha(), 0.7f);
}

TEST(AlphaStaticImage, PulseSwingsUntilTheListenerEndsIt) {
    AlphaStaticImage image;
    Recorder rec;
    image.mListener = &rec;
    image.mMode = AlphaStaticImage::kPulse;
    image.StartFade(0.2f, 1.0f, 1.0f);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(image.Update(0.5f));
    // Ends reached at 1.0, 0.2, 1.0; each time it turned back.
    ASSERT_EQ(rec.ends.size(), 3u);
    EXPECT_FLOAT_EQ(rec.ends[0], 1.0f);
    EXPECT_FLOAT_EQ(rec.ends[1], 0.2f);
    EXPECT_FLOAT_EQ(image.GetAlpha(), 1.0f);
    EXPECT_FALSE(image.IsFinished());

    rec.answer = true;
    EXPECT_FALSE(image.Update(0.5f));
    EXPECT_TRUE(image.Update(0.5f));
    EXPECT_FLOAT_EQ(image.GetAlpha(), 0.2f);
    EXPECT_TRUE(image.Update(0.5f));
}

TEST(GraphicsValues, ColorArgbPacksAndCutsComponents) {
    EXPECT_EQ(ColorArgb(255, 128, 0, 255).value, 0xFFFF8000u);
    EXPECT_EQ(ColorArgb(0x1FF, 0, 0, 0).value, 0x00FF0000u);  // red's high bit is lost
    EXPECT_EQ(ColorArgb(0, 0x1FF, 0x12, 0).value, 0x0000FF12u);
    ColorArgb c(10, 20, 30, 40);
    EXPECT_EQ(c.A(), 40);
    EXPECT_EQ(c.R(), 10);
    EXPECT_EQ(c.G(), 20);
    EXPECT_EQ(c.B(), 30);
    PointF p{3, 4};
    p.Clear();
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    p.Set(1, 2);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
}
