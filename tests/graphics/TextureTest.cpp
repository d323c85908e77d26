#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "DrawingTest.h"
#include "core/Log.h"
#include "render/FrameRecorder.h"
#include "graphics/Texture.h"

using namespace testsupport;

namespace {

constexpr float kPi = 3.14159265f;

class TextureTest : public testsupport::DrawingTest {
protected:
    // Left half red, right half blue: shows mirroring.
    void Halves(const std::string& name, int w, int h) {
        ASSERT_TRUE(testsupport::WriteImage(Asset(name), w, h, [w](int x, int) { return x < w / 2 ? kRed : kBlue; }));
    }
    static DrawParams At(float x, float y, float alpha = 1.0f, float scale = 1.0f) {
        DrawParams p;
        p.Init(PointF{x, y}, alpha, scale, 0);
        return p;
    }
};

}  // namespace

TEST_F(TextureTest, PngIsPreferredToJpgAndAnExtensionIsTriedOnce) {
    Solid("both.png", 4, 4, kRed);
    Solid("both.jpg", 4, 4, kBlue);
    Solid("onlyjpg.jpg", 6, 2, kBlue);

    RefPtr<TTexture> both = LoadTexture("both");
    ASSERT_TRUE(both.IsValid());
    EXPECT_EQ(both->GetPath(), "assets/both.png");
    EXPECT_EQ(both->GetName(), "both");

    RefPtr<TTexture> jpg = LoadTexture("onlyjpg");
    ASSERT_TRUE(jpg.IsValid());
    EXPECT_EQ(jpg->GetPath(), "assets/onlyjpg.jpg");
    EXPECT_EQ(jpg->GetWidth(), 6);
    EXPECT_EQ(jpg->GetHeight(), 2);

    EXPECT_FALSE(LoadTexture("onlyjpg.png").IsValid());
    EXPECT_TRUE(LoadTexture("onlyjpg.jpg").IsValid());
    EXPECT_FALSE(LoadTexture("missing").IsValid());
    EXPECT_FALSE(LoadTexture("Both").IsValid());  // names are case-sensitive
    EXPECT_EQ(TextureCache().count("missing"), 0u);
}

TEST_F(TextureTest, CacheSharesWhileAliveAndReloadsAfterTheLastHandle) {
    Solid("tile.png", 8, 8, kRed);
    RefPtr<TTexture> first = LoadTexture("tile");
    RefPtr<TTexture> second = LoadTexture("tile");
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(first.StrongCount(), 2);

    first.Reset();
    second.Reset();
    ASSERT_EQ(TextureCache().count("tile"), 1u);
    EXPECT_TRUE(TextureCache()["tile"].Expired());  // the cache alone keeps nothing alive

    Solid("tile.png", 16, 8, kRed);  // the file changed meanwhile: the next request reads it again
    RefPtr<TTexture> again = LoadTexture("tile");
    ASSERT_TRUE(again.IsValid());
    EXPECT_EQ(again->GetWidth(), 16);
    EXPECT_FALSE(TextureCache()["tile"].Expired());
    EXPECT_EQ(again.StrongCount(), 1);
}

TEST_F(TextureTest, AlphaMapIndexingAndRgbMapSwitch) {
    // 3 x 2, alpha = 10 * (index + 1).
    ASSERT_TRUE(testsupport::WriteImage(Asset("grid.png"), 3, 2, [](int x, int y) {
        return Rgba{static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 50), 7,
                    static_cast<uint8_t>(10 * (y * 3 + x + 1))};
    }));
    RefPtr<TTexture> t = LoadTexture("grid");
    ASSERT_TRUE(t.IsValid());
    EXPECT_EQ(t->GetAlphaAt(0, 0), 10);
    EXPECT_EQ(t->GetAlphaAt(2, 1), 60);
    EXPECT_EQ(t->GetAlphaAt(3, 0), 40);  // x = width reads the first pixel of the next row
    EXPECT_EQ(t->GetAlphaAt(-1, 0), 0);
    EXPECT_EQ(t->GetAlphaAt(0, 2), 0);
    RgbEntry rgb{};
    EXPECT_FALSE(t->GetRgbAt(0, 0, rgb));  // no RGB map unless asked for
    t.Reset();

    BuildRgbMaps = true;
    BuildAlphaMaps = false;
    RefPtr<TTexture> withRgb = LoadTexture("grid");
    BuildRgbMaps = false;
    BuildAlphaMaps = true;
    ASSERT_TRUE(withRgb.IsValid());
    EXPECT_FALSE(withRgb->HasAlphaMap());
    EXPECT_EQ(withRgb->GetAlphaAt(0, 0), 0);
    ASSERT_TRUE(withRgb->GetRgbAt(2, 1, rgb));
    EXPECT_EQ(rgb.r, 100);
    EXPECT_EQ(rgb.g, 50);
    EXPECT_EQ(rgb.b, 7);
}

// The cache is keyed by name alone: a picture first loaded without maps (a window's
// background) and then by a loader that hit-tests its pixels or reads its colours must give
// that loader its maps while the first holder still lives. A later load asking for less
// takes nothing away.
TEST_F(TextureTest, CacheGivesEveryLoaderTheMapsItAsksFor) {
    ASSERT_TRUE(testsupport::WriteImage(Asset("shared.png"), 4, 2, [](int x, int y) {
        return Rgba{static_cast<uint8_t>(x * 60), static_cast<uint8_t>(y * 90), 3, static_cast<uint8_t>(x == 0 ? 0 : 200)};
    }));
    const auto load = [](bool alpha, bool rgb) {
        BuildAlphaMaps = alpha;
        BuildRgbMaps = rgb;
        RefPtr<TTexture> t = LoadTexture("shared");
        BuildAlphaMaps = true;
        BuildRgbMaps = false;
        return t;
    };
    RefPtr<TTexture> background = load(false, false);
    ASSERT_TRUE(background.IsValid());
    RgbEntry rgb{};
    EXPECT_EQ(background->GetAlphaAt(1, 0), 0);  // asked for nothing, read before anyone asked
    EXPECT_FALSE(background->GetRgbAt(1, 0, rgb));

    RefPtr<TTexture> object = load(true, false);
    ASSERT_EQ(object.Get(), background.Get());
    EXPECT_EQ(object->GetAlphaAt(0, 0), 0);
    EXPECT_EQ(object->GetAlphaAt(1, 0), 200);
    EXPECT_EQ(object->GetAlphaAt(3, 1), 200);
    EXPECT_FALSE(object->GetRgbAt(1, 0, rgb));

    RefPtr<TTexture> colours = load(false, true);
    ASSERT_EQ(colours.Get(), background.Get());
    ASSERT_TRUE(colours->GetRgbAt(3, 1, rgb));
    EXPECT_EQ(rgb.r, 180);
    EXPECT_EQ(rgb.g, 90);
    EXPECT_EQ(rgb.b, 3);
    EXPECT_EQ(colours->GetAlphaAt(2, 1), 200);  // still there after a load that did not ask

    // A pair keeps the mask's alpha as its map, whoever loads it by the same name.
    Solid("pairshared.jpg", 2, 2, kGreen);
    ASSERT_TRUE(testsupport::WriteImage(Asset("pairshared.png"), 2, 2, [](int, int) { return Rgba{255, 0, 0, 77}; }));
    RefPtr<TTexture> pair = LoadTextureWithMask("pairshared", "pairshared", true);
    ASSERT_TRUE(pair.IsValid());
    BuildAlphaMaps = false;
    BuildRgbMaps = true;
    RefPtr<TTexture> single = LoadTexture("pairshared");
    BuildAlphaMaps = true;
    BuildRgbMaps = false;
    ASSERT_EQ(single.Get(), pair.Get());
    EXPECT_EQ(single->GetAlphaAt(1, 1), 77);
    EXPECT_FALSE(single->GetRgbAt(1, 1, rgb));
}

// A description may name a picture with megabytes of text: no path can be that long, so
// the name is refused before any path, cache entry or log line is made of it whole, with
// one short log line, once however often it is asked for.
TEST_F(TextureTest, PictureNameOfMegabytesIsRefusedWithOneShortLogLine) {
    UseGameIdentity();
    DestroyLog();
    const std::string name = "textures/" + std::string(6u << 20, 'n');
    Solid("textures/short.png", 2, 2, kRed);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(LoadTexture(name).IsValid());
        EXPECT_FALSE(LoadTextureWithMask(name, name, true).IsValid());
        EXPECT_FALSE(LoadTextureByName(name + "_x", false).IsValid());
    }
    EXPECT_EQ(TextureCache().count(name), 0u);
    EXPECT_TRUE(LoadTexture("textures/short").IsValid());
    DestroyLog();
    const std::string log = ReadFile(UserFolder() + "/log.txt");
    const std::string expected = "picture " + name.substr(0, 256) + "... cannot be loaded: its name is " +
                                 std::to_string(name.size()) + " bytes long, longer than any path (4096 bytes)\n";
    EXPECT_EQ(log.substr(0, expected.size()), expected);
    EXPECT_LE(log.size(), 2 * expected.size() + 20) << "one line for the name, one for the name with _x";
}

TEST_F(TextureTest, ColourAndMaskPairTakesAlphaFromTheMaskRedChannel) {
    Solid("pair.jpg", 20, 10, kGreen);
    // Left half shows (red 255), right half hidden (red 0); the mask's own alpha (90) is the hit map.
    ASSERT_TRUE(testsupport::WriteImage(Asset("pair.png"), 20, 10, [](int x, int) {
        return x < 10 ? Rgba{255, 0, 0, 90} : Rgba{0, 0, 0, 90};
    }));
    RefPtr<TTexture> t = LoadTextureWithMask("pair", "pair", true);
    ASSERT_TRUE(t.IsValid());
    EXPECT_EQ(t->GetPath(), "assets/pair.jpg");
    EXPECT_EQ(t->GetMaskPath(), "assets/pair.png");
    EXPECT_EQ(t->GetAlphaAt(15, 5), 90);

    canvas.Clear(Rgba{0, 0, 0, 255});
    t->Draw(At(100, 100));
    testsupport::CanvasImage img = canvas.Capture();
    EXPECT_TRUE(img.At(105, 105).Near(Rgba{0, 255, 0, 255}, 4)) << testsupport::ToString(img.At(105, 105));
    EXPECT_EQ(img.At(115, 105), (Rgba{0, 0, 0, 255}));

    // The pair and a single image of the same name share one cache entry.
    EXPECT_EQ(LoadTexture("pair").Get(), t.Get());
}

TEST_F(TextureTest, MaskOnlyAndBrokenPairs) {
    ASSERT_TRUE(testsupport::WriteImage(
        Asset("glow.png"), 4, 4, [](int x, int) { return Rgba{static_cast<uint8_t>(x * 60), 9, 9, 255}; },
        testsupport::PngKind::Rgb));
    EXPECT_FALSE(LoadTextureWithMask("glow", "glow", true).IsValid());  // the colour image is required
    RefPtr<TTexture> white = LoadTextureWithMask("glow", "glow", false);
    ASSERT_TRUE(white.IsValid());
    EXPECT_EQ(white->GetAlphaAt(0, 0), 255);  // a mask without alpha channel hits everywhere
    canvas.Clear(Rgba{0, 0, 0, 255});
    white->Draw(At(0, 0));
    testsupport::CanvasImage img = canvas.Capture();
    EXPECT_EQ(img.At(0, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_TRUE(img.At(3, 0).Near(Rgba{180, 180, 180, 255}, 1)) << testsupport::ToString(img.At(3, 0));

    Solid("odd.jpg", 8, 8, kRed);
    Solid("odd.png", 8, 6, kRed);
    EXPECT_FALSE(LoadTextureWithMask("odd", "odd", true).IsValid());
    EXPECT_FALSE(LoadTextureWithMask("odd", "odd", false).IsValid());

    Solid("same.png", 4, 4, kRed);
    EXPECT_FALSE(LoadTextureWithMask("same.png", "same.png", false).IsValid());
    EXPECT_EQ(TextureCache().count("same.png"), 0u);
}

TEST_F(TextureTest, LoadTextureByNameLoadsPairsForNamesWithUnderscore) {
    Solid("plain.png", 4, 4, kRed);
    Solid("plain.jpg", 4, 4, kRed);
    Solid("with_mask.jpg", 4, 4, kRed);
    Solid("with_mask.png", 4, 4, kRed);
    RefPtr<TTexture> plain = LoadTextureByName("plain", true);
    ASSERT_TRUE(plain.IsValid());
    EXPECT_TRUE(plain->GetMaskPath().empty());
    RefPtr<TTexture> pair = LoadTextureByName("with_mask", true);
    ASSERT_TRUE(pair.IsValid());
    EXPECT_EQ(pair->GetMaskPath(), "assets/with_mask.png");
}

TEST_F(TextureTest, CreatedStreamingTextureLocksAndDraws) {
    RefPtr<TTexture> t = CreateTexture(4, 3, kTextureStreaming);
    ASSERT_TRUE(t.IsValid());
    EXPECT_EQ(t->GetWidth(), 4);
    EXPECT_TRUE(t->GetName().empty());
    uint32_t* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(t->Lock(pixels, pitch));
    EXPECT_TRUE(t->IsLocked());
    EXPECT_GE(pitch, 4);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) pixels[y * pitch + x] = 0xFF00FF00u;  // ARGB opaque green
    t->Unlock();
    EXPECT_FALSE(t->IsLocked());
    t->Draw(At(10, 10));
    ExpectBounds(10, 10, 13, 12);
    EXPECT_EQ(canvas.At(11, 11), kGreen);
    EXPECT_FALSE(CreateTexture(-5, 0, kTextureStatic).IsValid());
    TTexture empty;
    EXPECT_FALSE(empty.Lock(pixels, pitch));
}

TEST_F(TextureTest, AlphaAndColourModulationClamp) {
    Solid("white.png", 10, 10, Rgba{255, 255, 255, 255});
    RefPtr<TTexture> t = LoadTexture("white");
    ASSERT_TRUE(t.IsValid());
    struct Case {
        const char* what;
        float alpha, r, g, b;
        bool drawn;
        Rgba expected;  // over opaque grey (100, 100, 100)
    };
    const Case cases[] = {
        {"alpha 0 draws nothing", 0.0f, 1, 1, 1, false, {100, 100, 100, 255}},
        {"negative alpha draws nothing", -0.5f, 1, 1, 1, false, {100, 100, 100, 255}},
        {"NaN alpha draws nothing", std::nanf(""), 1, 1, 1, false, {100, 100, 100, 255}},
        {"alpha above 1 clamps to opaque", 1.5f, 1, 1, 1, true, {255, 255, 255, 255}},
        {"colour clamps at 0 and 255", 1.0f, -0.5f, 2.0f, 0.5f, true, {0, 255, 127, 255}},
        {"half alpha blends", 0.5f, 1, 1, 1, true, {177, 177, 177, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas.Clear(Rgba{100, 100, 100, 255});
        DrawParams p = At(5, 5, c.alpha);
        p.colorR = c.r;
        p.colorG = c.g;
        p.colorB = c.b;
        t->Draw(p);
        Rgba got = canvas.At(8, 8);
        EXPECT_TRUE(got.Near(c.expected, 1)) << testsupport::ToString(got);
    }
    TTexture unloaded;
    unloaded.Draw(At(0, 0));  // nothing, no crash
}

TEST_F(TextureTest, BlendModes) {
    Solid("half.png", 10, 10, Rgba{0, 128, 0, 128});
    RefPtr<TTexture> t = LoadTexture("half");
    ASSERT_TRUE(t.IsValid());
    struct Case {
        int32_t blend;
        Rgba expected;  // over opaque (200, 100, 0)
    };
    const Case cases[] = {
        {kBlendNone, {0, 128, 0, 128}},
        {kBlendAlpha, {100, 114, 0, 255}},
        {kBlendAdd, {200, 164, 0, 255}},
        {kBlendModulate, {0, 50, 0, 255}},
        {17, {0, 128, 0, 128}},  // unknown modes draw without blending
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blend);
        canvas.Clear(Rgba{200, 100, 0, 255});
        DrawParams p = At(0, 0);
        p.blend = c.blend;
        t->Draw(p);
        Rgba got = canvas.At(5, 5);
        EXPECT_TRUE(got.Near(c.expected, 2)) << testsupport::ToString(got);
    }
    // At an alpha that rounds to 0, blending and adding leave the canvas as it was (the draw
    // is left out); modulating ignores alpha and still darkens.
    const Case faint[] = {
        {kBlendAlpha, {200, 100, 0, 255}},
        {kBlendAdd, {200, 100, 0, 255}},
        {kBlendModulate, {0, 50, 0, 255}},
    };
    for (const Case& c : faint) {
        SCOPED_TRACE(c.blend);
        canvas.Clear(Rgba{200, 100, 0, 255});
        DrawParams p = At(0, 0, 0.002f);
        p.blend = c.blend;
        t->Draw(p);
        Rgba got = canvas.At(5, 5);
        EXPECT_TRUE(got.Near(c.expected, 2)) << testsupport::ToString(got);
    }
}

// A picture without an alpha channel is copied rather than blended when nothing would show
// through it; whatever alpha or blend comes after still applies.
TEST_F(TextureTest, OpaquePictureCoversExactlyAndStillBlendsWhenFaded) {
    Solid("opaque.png", 10, 10, Rgba{10, 200, 30, 255}, PngKind::Rgb);
    RefPtr<TTexture> t = LoadTexture("opaque");
    ASSERT_TRUE(t.IsValid());
    struct Case {
        const char* what;
        float alpha;
        int32_t blend;
        Rgba expected;  // over opaque (200, 100, 0)
        int tolerance;  // blending rounds; a cover is exact
    };
    const Case cases[] = {
        {"full alpha covers", 1.0f, kBlendAlpha, {10, 200, 30, 255}, 0},
        {"half alpha blends", 0.5f, kBlendAlpha, {105, 150, 15, 255}, 1},
        {"full alpha again covers", 1.0f, kBlendAlpha, {10, 200, 30, 255}, 0},
        {"adding still adds", 1.0f, kBlendAdd, {210, 255, 30, 255}, 1},
        {"modulating still modulates", 1.0f, kBlendModulate, {7, 78, 0, 255}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas.Clear(Rgba{200, 100, 0, 255});
        DrawParams p = At(0, 0, c.alpha);
        p.blend = c.blend;
        t->Draw(p);
        const Rgba got = canvas.At(5, 5);
        EXPECT_TRUE(got.Near(c.expected, c.tolerance)) << testsupport::ToString(got);
        EXPECT_EQ(canvas.At(12, 5), (Rgba{200, 100, 0, 255}));
    }
}

TEST_F(TextureTest, ScaleComesFromRowLengthsAndMirroringOnlyFromFlags) {
    Halves("halves.png", 40, 20);
    RefPtr<TTexture> t = LoadTexture("halves");
    ASSERT_TRUE(t.IsValid());

    DrawParams p = At(200, 100);
    p.transform.Scale(2.0f, 3.0f);
    t->Draw(p);
    ExpectBounds(200, 100, 279, 159);

    canvas.Clear(kClear);
    DrawParams mirrored = At(200, 100);
    mirrored.transform.SetMirrorX();  // a negative factor: drawn unmirrored
    t->Draw(mirrored);
    EXPECT_EQ(canvas.At(201, 101), kRed);
    mirrored.flags |= kDrawFlipX;
    canvas.Clear(kClear);
    t->Draw(mirrored);
    EXPECT_EQ(canvas.At(201, 101), kBlue);
    EXPECT_EQ(canvas.At(238, 101), kRed);

    canvas.Clear(kClear);
    DrawParams turned = At(200, 100);
    turned.transform.Rotate(kPi / 2);  // matrix rotation is lost, only the row length counts
    t->Draw(turned);
    ExpectBounds(200, 100, 239, 119);
}

TEST_F(TextureTest, AngleTurnsClockwiseAboutTheCornerOrTheCentre) {
    Halves("halves.png", 40, 20);
    RefPtr<TTexture> t = LoadTexture("halves");
    ASSERT_TRUE(t.IsValid());

    DrawParams corner = At(200, 100);
    corner.angle = kPi / 2;  // about the top-left corner: the picture hangs down-left of it
    t->Draw(corner);
    ExpectBounds(180, 100, 199, 139, 1);
    EXPECT_EQ(canvas.At(190, 105), kRed);
    EXPECT_EQ(canvas.At(190, 135), kBlue);

    canvas.Clear(kClear);
    DrawParams centred = At(200, 100, 1.0f, 2.0f);
    centred.SetCentre(20, 10);  // source pixels: the pivot is (240, 120) on the canvas
    centred.angle = kPi / 2;
    t->Draw(centred);
    ExpectBounds(220, 80, 259, 159, 1);
    EXPECT_EQ(canvas.At(240, 90), kRed);
    EXPECT_EQ(canvas.At(240, 150), kBlue);
}

TEST_F(TextureTest, SourceRectanglesWholeAndFractional) {
    // Four 10-pixel columns: red, green, blue, white.
    const Rgba cols[4] = {kRed, kGreen, kBlue, Rgba{255, 255, 255, 255}};
    ASSERT_TRUE(testsupport::WriteImage(Asset("cols.png"), 40, 10, [&](int x, int) { return cols[x / 10]; }));
    RefPtr<TTexture> t = LoadTexture("cols");
    ASSERT_TRUE(t.IsValid());

    DrawParams whole = At(100, 100);
    whole.SetSourceRect(10, 0, 20, 10);
    t->Draw(whole);
    ExpectBounds(100, 100, 119, 109);
    EXPECT_EQ(canvas.At(101, 105), kGreen);
    EXPECT_EQ(canvas.At(118, 105), kBlue);

    // A fractional source rectangle goes the quad way; it must land in the same place,
    // turn the same way and keep alpha modulation.
    canvas.Clear(kClear);
    DrawParams part = At(100, 100, 1.0f, 2.0f);
    part.SetSourceRect(10.5f, 0.0f, 19.0f, 10.0f);
    t->Draw(part);
    ExpectBounds(100, 100, 137, 119, 1);
    EXPECT_EQ(canvas.At(105, 110), kGreen);
    EXPECT_EQ(canvas.At(132, 110), kBlue);

    canvas.Clear(kClear);
    part.flags |= kDrawFlipX;
    part.angle = kPi / 2;
    t->Draw(part);
    ExpectBounds(80, 100, 99, 137, 1);
    EXPECT_EQ(canvas.At(90, 105), kBlue);  // flipped: blue first, then turned downwards
    EXPECT_EQ(canvas.At(90, 132), kGreen);

    canvas.Clear(Rgba{0, 0, 0, 255});
    DrawParams faint = At(0, 0, 0.5f);
    faint.SetSourceRect(0.5f, 0.0f, 9.0f, 10.0f);
    faint.colorG = 0.0f;
    t->Draw(faint);
    EXPECT_TRUE(canvas.At(4, 4).Near(Rgba{127, 0, 0, 255}, 2)) << testsupport::ToString(canvas.At(4, 4));
}

TEST_F(TextureTest, CanvasScaleAppliesToBothDrawingPaths) {
    Solid("block.png", 40, 20, kRed);
    RefPtr<TTexture> t = LoadTexture("block");
    ASSERT_TRUE(t.IsValid());
    canvas.SetScale(0.5f, 2.0f);
    t->Draw(At(200, 100));
    ExpectBounds(100, 200, 119, 239);

    canvas.Clear(kClear);
    DrawParams part = At(200, 100);
    part.SetSourceRect(0.5f, 0.5f, 39.0f, 19.0f);
    t->Draw(part);
    ExpectBounds(100, 200, 119, 237, 1);
}

TEST(Matrix3, OperationsFollowRowVectorConvention) {
    Matrix3 a;
    a.SetTranslation(5, 6);
    a.Scale(2.0f, 3.0f);
    EXPECT_FLOAT_EQ(a.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(a.m[1][1], 3.0f);
    EXPECT_FLOAT_EQ(a.m[2][0], 5.0f);  // translation survives
    a.Rotate(kPi / 2);
    EXPECT_NEAR(a.m[0][0], 0.0f, 1e-6);
    EXPECT_NEAR(a.m[0][1], 2.0f, 1e-6);
    EXPECT_NEAR(a.m[1][0], -3.0f, 1e-6);
    EXPECT_FLOAT_EQ(a.m[2][1], 6.0f);

    Matrix3 b;
    b.SetTranslation(100, 100);
    b.SetMirrorX();
    b.SetMirrorX();  // overwritten, not multiplied
    EXPECT_FLOAT_EQ(b.m[0][0], -1.0f);
    Matrix3 r;
    Matrix3::Multiply(a, b, r);
    EXPECT_FLOAT_EQ(r.m[2][0], 5.0f);  // the left operand's translation carries over
    EXPECT_NEAR(r.m[0][1], 2.0f, 1e-6);
    EXPECT_NEAR(r.m[1][0], 3.0f, 1e-6);

    DrawParams p;
    p.Init(PointF{7, 8}, 0.25f, 2.0f, kDrawFlipY);
    EXPECT_FLOAT_EQ(p.transform.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(p.transform.m[2][0], 7.0f);
    EXPECT_FLOAT_EQ(p.transform.m[2][2], 1.0f);
    EXPECT_EQ(p.blend, kBlendAlpha);
    EXPECT_EQ(p.flags, kDrawFlipY);
    EXPECT_FLOAT_EQ(p.alpha, 0.25f);
}

// The game's frames are recorded and left undrawn when nothing changed: writing a
// texture's pixels must make the next frame draw them, and a texture that goes away in the
// middle of a frame must be drawn before it goes.
TEST_F(TextureTest, RecordedFramesSeeTextureWritesAndDestruction) {
    auto paint = [](TTexture& t, uint32_t argb) {
        uint32_t* pixels = nullptr;
        int32_t pitch = 0;
        ASSERT_TRUE(t.Lock(pixels, pitch));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) pixels[y * pitch + x] = argb;
        t.Unlock();
    };
    TFrameRecorder& recorder = GetFrameRecorder();
    RefPtr<TTexture> t = CreateTexture(4, 3, kTextureStreaming);
    ASSERT_TRUE(t.IsValid());
    paint(*t, 0xFF00FF00u);
    auto frame = [&] {
        recorder.Begin(canvas.Renderer());
        t->Draw(At(10, 10));
        return recorder.End(false);
    };
    ASSERT_TRUE(frame());
    EXPECT_EQ(canvas.At(11, 11), kGreen);
    EXPECT_FALSE(frame());
    paint(*t, 0xFF0000FFu);
    EXPECT_TRUE(frame());
    EXPECT_EQ(canvas.At(11, 11), kBlue);

    recorder.Begin(canvas.Renderer());
    {
        RefPtr<TTexture> passing = CreateTexture(4, 3, kTextureStreaming);
        ASSERT_TRUE(passing.IsValid());
        paint(*passing, 0xFFFF0000u);
        passing->Draw(At(20, 10));
    }
    t->Draw(At(10, 10));
    EXPECT_TRUE(recorder.End(false));
    EXPECT_EQ(canvas.At(21, 11), kRed);
    EXPECT_EQ(canvas.At(11, 11), kBlue);
}

// A picture of one colour is drawn as a filled rectangle where that comes out the same:
// each pixel over a varied background must match the same picture drawn as a picture (a
// copy with one odd pixel outside the drawn part), on the test canvas and on a canvas in
// the window's format without alpha.
TEST_F(TextureTest, OneColourPictureComesOutAsThePictureWould) {
    constexpr int kSize = 48;
    ASSERT_TRUE(WriteImage(Asset("ground.png"), kSize, kSize, [](int x, int y) {
        return Rgba{static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 5), static_cast<uint8_t>((x + y) * 2), 255};
    }));
    RefPtr<TTexture> ground = LoadTexture("ground");
    ASSERT_TRUE(ground.IsValid());
    const Rgba colours[] = {{0, 0, 0, 255}, {0, 0, 0, 153}, {200, 120, 40, 90}, {30, 60, 90, 0}, {250, 250, 250, 255}};
    struct Modulation {
        float alpha, colour;
    };
    const Modulation modulations[] = {{1.0f, 1.0f}, {0.6f, 1.0f}, {0.25f, 1.0f}, {1.0f, 0.5f}, {0.4f, 0.7f}};
    SDL_Texture* windowFormat = SDL_CreateTexture(canvas.Renderer(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, kSize, kSize);
    ASSERT_NE(windowFormat, nullptr);
    SDL_Texture* testTarget = SDL_GetRenderTarget(canvas.Renderer());
    int index = 0;
    for (const Rgba& colour : colours) {
        const std::string name = "one" + std::to_string(index++);
        Solid(name + ".png", kSize, kSize, colour);
        ASSERT_TRUE(WriteImage(Asset(name + "odd.png"), kSize + 1, kSize + 1, [&](int x, int y) {
            return x == kSize && y == kSize ? Rgba{1, 2, 3, 4} : colour;
        }));
        RefPtr<TTexture> one = LoadTexture(name);
        RefPtr<TTexture> odd = LoadTexture(name + "odd");
        ASSERT_TRUE(one.IsValid() && odd.IsValid());
        for (const Modulation& m : modulations) {
            for (SDL_Texture* target : {testTarget, windowFormat}) {
                SCOPED_TRACE(ToString(colour) + " alpha " + std::to_string(m.alpha) + " colour " +
                             std::to_string(m.colour) + (target == windowFormat ? " window format" : " test canvas"));
                SDL_SetRenderTarget(canvas.Renderer(), target);
                const auto draw = [&](TTexture& picture, bool sourceRect) {
                    ground->Draw(At(0, 0));
                    DrawParams p = At(0, 0, m.alpha);
                    p.colorR = p.colorG = p.colorB = m.colour;
                    if (sourceRect) {
                        p.flags |= kDrawSourceRect;
                        p.srcX = p.srcY = 0;
                        p.srcW = p.srcH = kSize;
                    }
                    picture.Draw(p);
                    std::vector<Uint32> pixels(kSize * kSize);
                    const SDL_Rect area{0, 0, kSize, kSize};
                    SDL_RenderReadPixels(canvas.Renderer(), &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kSize * 4);
                    return pixels;
                };
                const std::vector<Uint32> filled = draw(*one, false);
                const std::vector<Uint32> drawn = draw(*odd, true);
                int differing = 0;
                for (size_t i = 0; i < filled.size(); ++i) differing += filled[i] != drawn[i];
                EXPECT_EQ(differing, 0);
            }
        }
    }
    SDL_SetRenderTarget(canvas.Renderer(), testTarget);
    SDL_DestroyTexture(windowFormat);
}

// A picture of one colour keeps no texture while it is drawn as fills (a shadow sheet the
// size of the canvas costs no memory); a draw that cannot be a fill makes the texture from
// the file then, and comes out as the same picture with its pixels kept would.
TEST_F(TextureTest, OneColourPictureGetsItsTextureOnlyWhenDrawnAsAPicture) {
    constexpr int kSize = 24;
    const Rgba colour{200, 120, 40, 180};
    Solid("sheet.png", kSize, kSize, colour);
    ASSERT_TRUE(WriteImage(Asset("sheetodd.png"), kSize + 1, kSize + 1, [&](int x, int y) {
        return x == kSize && y == kSize ? Rgba{1, 2, 3, 4} : colour;
    }));
    RefPtr<TTexture> sheet = LoadTexture("sheet");
    RefPtr<TTexture> odd = LoadTexture("sheetodd");
    ASSERT_TRUE(sheet.IsValid() && odd.IsValid());
    EXPECT_EQ(sheet->GetWidth(), kSize);
    EXPECT_EQ(sheet->GetHeight(), kSize);
    EXPECT_EQ(sheet->GetSdlTexture(), nullptr);
    EXPECT_EQ(LoadTexture("sheet").Get(), sheet.Get());  // shared through the cache all the same

    struct Case {
        const char* what;
        float scale, angle;
        int32_t flags;
        float x;
    };
    const Case cases[] = {
        {"fill", 1.0f, 0.0f, 0, 3.0f},         {"scaled", 1.5f, 0.0f, 0, 3.0f},
        {"turned", 1.0f, 0.4f, 0, 9.0f},       {"mirrored", 1.0f, 0.0f, kDrawFlipX, 3.0f},
        {"quad", 1.0f, 0.0f, kDrawAsQuad, 3.0f}, {"between pixels", 1.0f, 0.0f, 0, 3.5f},
    };
    const auto draw = [&](TTexture& picture, const Case& c, bool sourceRect) {
        canvas.Clear(Rgba{10, 200, 90, 255});
        DrawParams p = At(c.x, 4.0f, 0.7f, c.scale);
        p.flags |= c.flags;
        p.angle = c.angle;
        if (sourceRect) p.SetSourceRect(0, 0, kSize, kSize);
        picture.Draw(p);
        return canvas.Capture();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CanvasImage deferred = draw(*sheet, c, false);
        EXPECT_TRUE(deferred == draw(*odd, c, true));
        EXPECT_NE(deferred.CountDifferent(Rgba{10, 200, 90, 255}), 0);
        if (c.scale == 1.0f && c.flags == 0 && c.angle == 0.0f && c.x == 3.0f) {
            EXPECT_EQ(sheet->GetSdlTexture(), nullptr);  // a fill so far
        }
    }
    EXPECT_NE(sheet->GetSdlTexture(), nullptr);

    // The file replaced by another picture once it was decoded (at its first draw): the
    // sheet stays the fill it was decoded as, and drawing it as a picture draws nothing
    // rather than other pixels.
    Solid("gone.png", kSize, kSize, colour);
    RefPtr<TTexture> gone = LoadTexture("gone");
    ASSERT_TRUE(gone.IsValid());
    draw(*gone, cases[0], false);
    Solid("gone.png", kSize + 2, kSize, kRed);
    EXPECT_TRUE(draw(*gone, cases[0], false) == draw(*odd, cases[0], true));
    const CanvasImage turned = draw(*gone, cases[2], false);
    EXPECT_EQ(turned.CountDifferent(Rgba{10, 200, 90, 255}), 0);
    EXPECT_EQ(gone->GetSdlTexture(), nullptr);
}

// A description can place a picture anywhere, at a place that is not a number included:
// at such a place, turned by such an angle or about such a centre, or scaled that far, a
// whole picture draws nothing (SDL leaves such copies out, and the turns it would crash
// on are left out before it), and under the sanitizers no conversion overflows.
TEST_F(TextureTest, PlacesThatAreNoNumbersOrFarAwayDrawNothing) {
    Solid("odd.png", 8, 8, kRed);
    RefPtr<TTexture> t = LoadTexture("odd");
    ASSERT_TRUE(t.IsValid());
    const float inf = std::numeric_limits<float>::infinity();
    for (const float v : {std::nanf(""), inf, -inf, 3e9f, -3e9f, 2147483520.0f}) {
        SCOPED_TRACE(v);
        std::vector<std::pair<const char*, DrawParams>> cases = {
            {"x", At(v, 10)},
            {"y", At(10, v)},
            {"scale", At(10, 10, 1.0f, v)},
            {"turned place", [&] { DrawParams p = At(v, v); p.angle = 0.5f; return p; }()},
            {"centre", [&] { DrawParams p = At(10, 10); p.SetCentre(v, 4); p.angle = 0.5f; return p; }()},
        };
        // An angle is no place: a finite one, however large, turns the picture.
        if (!std::isfinite(v)) cases.push_back({"angle", [&] { DrawParams p = At(10, 10); p.angle = v; return p; }()});
        for (const auto& c : cases) {
            SCOPED_TRACE(c.first);
            canvas.Clear(kClear);
            t->Draw(c.second);
            EXPECT_EQ(canvas.Capture().CountDifferent(kClear), 0);
        }
    }
}

TEST_F(TextureTest, SourcesPastThePictureAndPlacesFarPastTheCanvasDrawOnlyWhatShows) {
    // Four 10-pixel columns: red, green, blue, white.
    const Rgba white{255, 255, 255, 255};
    const Rgba cols[4] = {kRed, kGreen, kBlue, white};
    ASSERT_TRUE(testsupport::WriteImage(Asset("cols.png"), 40, 10, [&](int x, int) { return cols[x / 10]; }));
    RefPtr<TTexture> t = LoadTexture("cols");
    ASSERT_TRUE(t.IsValid());

    // A frame reaching millions of rows below the picture (a cursor file's rectangle) shows
    // the rows the picture has, at their own size, and nothing below them.
    DrawParams tall = At(100, 100);
    tall.SetSourceRect(20, -5, 40, 4000000);
    t->Draw(tall);
    ExpectBounds(100, 105, 119, 114);
    EXPECT_EQ(canvas.At(101, 110), kBlue);
    EXPECT_EQ(canvas.At(118, 110), white);

    // Blown up a hundred thousand times, the picture still lands where its pixels belong:
    // the green and blue columns meet at x 50 and both fill the canvas from top to bottom.
    canvas.Clear(kClear);
    t->Draw(At(50.0f - 2000000.0f, -100.0f, 1.0f, 100000.0f));
    EXPECT_EQ(canvas.At(0, 0), kGreen);
    EXPECT_EQ(canvas.At(48, 767), kGreen);
    EXPECT_EQ(canvas.At(52, 0), kBlue);
    EXPECT_EQ(canvas.At(1359, 767), kBlue);
    EXPECT_EQ(canvas.Capture().CountDifferent(kClear), 1360 * 768);
}
