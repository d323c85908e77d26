/*
 * Builds image fonts from short descriptor texts and checks what they measure, lay out and paint.
 * A test writes its descriptor under a scratch folder, makes the font from it, then asks for
 * widths and metrics or lets a draw call fill the shared glyph pool and buckets. Those two are
 * global and refilled by the next layout, so a test has to read them straight after the draw it is
 * about. The last tests put real sheets behind the layers and look at pixels on a software canvas.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ImageFixtures.h"
#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "graphics/fonts/FontData.h"
#include "graphics/fonts/GlyphQuadPool.h"
#include "graphics/fonts/ImageFont.h"
#include "core/Log.h"

using namespace testsupport;

namespace {

// Holds the scratch folder for the length of one test. The fonts are made inside the test bodies,
// so they are gone before the folder is.
class ImageFontTest : public ::testing::Test {
protected:
    // A font made from descriptor text (commands without images measure and lay out fine).
    std::unique_ptr<ImageFont> Font(const std::string& descriptor, const std::string& path = "f.txt") {
        // The file goes under assets/, while the font gets the path without that folder. Calls
        // without a path rewrite the same f.txt, so a second font in one test depends on its new
        // text being read, not that of the first.
        dir.Write("assets/" + path, descriptor);
        return std::make_unique<ImageFont>(path);
    }
    // The quads of the last layout in draw order, as "bucket:x,y" items.
    static std::string DrawOrder() {
        // Walks the buckets from lowest to highest and follows the links inside each, which is the
        // order of painting: what comes later in the string lies on top.
        std::string out;
        for (int b = 0; b < kGlyphBuckets; ++b)
            for (GlyphQuad* q = gGlyphBuckets.first[b]; q; q = q->next)
                out += (out.empty() ? "" : " ") + std::to_string(b) + ":" + std::to_string(q->x) + "," +
                       std::to_string(q->y);
        return out;
    }
    ScopedWorkDir dir;
};

// Only layer A has spacing, so the layers tie on a lone 'a' (10 and 10) but differ once a
// character follows another: 'b' after 'a' takes 12 + 1 in A against 12 in B.
const char* kTwoLayers =
    "CreateLayer A; LayerSetCharWidths A ('a' 'b') (10 12); LayerSetSpacing A 1;\n"
    "CreateLayer B; LayerSetCharWidths B ('a' 'b') (10 12);\n";

}  // namespace

TEST_F(ImageFontTest, WidestLayerAdvanceWins) {
    auto f = Font(kTwoLayers);
    // 'a' has nothing before it and counts 10; 'b' counts the larger of 13 and 12. The total is
    // the sum of the widest advance per character, not the widest layer's total.
    EXPECT_EQ(f->StringWidthW(u"ab"), 10 + 13);
    EXPECT_EQ(f->StringWidth(u"ab"), 23);
    EXPECT_EQ(f->CharWidthW(u'b'), 12);
    EXPECT_EQ(f->CharWidthKernW(u'b', u'a'), 13);
    EXPECT_EQ(f->CharWidth(u'a'), 10);
    // No data in any layer: no advance; a first character without data still gets spacing.
    EXPECT_EQ(f->StringWidthW(u"z"), 0);
    // 'z' adds 0 itself, yet 'a' now stands after a character, so layer A gives 10 + 1.
    EXPECT_EQ(f->StringWidthW(u"za"), 11);
    EXPECT_EQ(f->StringWidthW(u""), 0);
    // The 8-bit measure takes the low byte: U+0161 measures as 'a'.
    EXPECT_EQ(f->StringWidth(u"\u0161"), 10);
    // The 16-bit measure looks up the whole code, for which neither layer has a width.
    EXPECT_EQ(f->StringWidthW(u"\u0161"), 0);
}

TEST_F(ImageFontTest, KerningCharMapAndPages) {
    auto f = Font(
        "CreateLayer A; LayerSetCharWidths A ('A' 'V' 'x') (10 10 4);\n"
        "LayerSetKerningPairs A ('AV') (-3);\n"
        "SetCharMap ('x') ('V');\n");
    // The pair AV takes 3 off 10 + 10, giving 17, and works in that order only: VA stays 20.
    // Mapping comes before both width and kerning, so "Ax" is also 17; with the own width 4 of 'x'
    // and no pair it would be 14.
    ASSERT_TRUE(f->GetData()->mLoaded);
    EXPECT_EQ(f->StringWidthW(u"AV"), 17);
    EXPECT_EQ(f->StringWidthW(u"VA"), 20);
    EXPECT_EQ(f->StringWidthW(u"Ax"), 17);  // x is drawn and measured as V
    EXPECT_EQ(f->StringWidth(u"Ax"), 17);
}

TEST_F(ImageFontTest, FailedDescriptorMeasuresNothing) {
    // The bad command stands once at the end and once at the start. In the first text the width of
    // 'a' was already read, so a half-read descriptor would measure 30 for "aaa"; a failure must
    // leave nothing usable behind.
    for (const char* text : {"CreateLayer A; LayerSetCharWidths A ('a') (10); Nonsense;",
                              "Nonsense; CreateLayer A; LayerSetCharWidths A ('a') (10);"}) {
        auto f = Font(text);
        EXPECT_FALSE(f->GetData()->mLoaded);
        EXPECT_EQ(f->StringWidthW(u"aaa"), 0);
        EXPECT_EQ(f->GetHeight(), 0);
        // One stale box and a width of -1 go in, so the checks show that the draw call resets both
        // outputs even when the font has no layers to lay out.
        std::vector<GlyphRect> rects{{1, 2, 3, 4}};
        int32_t width = -1;
        f->DrawStringEx2(0, 0, u"aaa", nullptr, nullptr, &rects, &width, false);
        EXPECT_EQ(width, 0);
        EXPECT_TRUE(rects.empty());
    }
    ImageFont missing("fonts/none.txt");
    EXPECT_EQ(missing.StringWidthW(u"a"), 0);
}

TEST_F(ImageFontTest, MetricsFromTheTakingPartLayers) {
    // Layer C needs a tag that is not set, so its ascent of 30 must not count yet. Between A and B
    // the results are 20 out of 20 and 18, padding 5 out of 5 and 7, and offset -4 out of -4 and
    // -6.
    auto f = Font(
        "CreateLayer A; LayerSetAscent A 20; LayerSetAscentPadding A 5; LayerSetLineSpacingOffset A -4;\n"
        "  LayerSetCharWidths A ('a') (10);\n"
        "CreateLayer B; LayerSetAscent B 18; LayerSetAscentPadding B 7; LayerSetLineSpacingOffset B -6;\n"
        "CreateLayer C; LayerSetAscent C 30; LayerRequireTags C ('big');\n");
    EXPECT_EQ(f->GetAscent(), 20);
    EXPECT_EQ(f->GetAscentPadding(), 5);
    EXPECT_EQ(f->GetLineSpacingOffset(), -4);
    EXPECT_EQ(f->GetHeight(), 0);
    // There are no glyph boxes, so the height is 0. Descent is height less ascent, 0 - 20, and
    // line spacing is height plus offset, 0 - 4.
    EXPECT_EQ(f->GetDescent(), -20);
    EXPECT_EQ(f->GetLineSpacing(), -4);
    EXPECT_EQ(f->GetActiveLayers().size(), 2u);

    // A tag change is seen by the metrics only after a width or draw operation.
    EXPECT_TRUE(f->AddTag("Big"));
    EXPECT_EQ(f->GetAscent(), 20);
    // Called for its side effect: measuring applies the pending tag change, after which layer C
    // takes part and its ascent of 30 wins.
    f->CharWidthW(u'a');
    EXPECT_EQ(f->GetAscent(), 30);
    EXPECT_EQ(f->GetActiveLayers().size(), 3u);
}

TEST_F(ImageFontTest, PointRangesAndTagsSelectLayers) {
    auto f = Font(
        "SetDefaultPointSize 24;\n"
        "CreateLayer R; LayerPointRange R 20 30; LayerSetCharWidths R ('a') (10);\n"
        "CreateLayer Open; LayerPointRange Open 22 -1; LayerSetCharWidths Open ('a') (11);\n"
        "CreateLayer Out; LayerRequireTags Out ('outline'); LayerSetCharWidths Out ('a') (14);\n"
        "CreateLayer NoOut; LayerExcludeTags NoOut ('OUTLINE'); LayerSetCharWidths NoOut ('a') (12);\n");
    EXPECT_EQ(f->GetDefaultPointSize(), 24);
    EXPECT_EQ(f->GetPointSize(), 24);
    // Names each active layer by its width for 'a', which differs in all four. The width is read
    // from the base layer, so it stays the same at any point size. EnsurePrepared comes first
    // because a changed size or tag does not reach the active list by itself.
    auto names = [&] {
        f->EnsurePrepared();
        std::string out;
        for (const auto& a : f->GetActiveLayers()) out += std::to_string(a->mBaseLayer->FindChar(u'a')->mWidth) + " ";
        return out;
    };
    // Size 24 lies in R's 20 to 30 and above Open's lower limit 22; an upper limit of -1 means
    // none, so Open stays in at 500. At 31 R drops out, and at 21 Open does.
    EXPECT_EQ(names(), "10 11 12 ");
    f->SetPointSize(31);
    EXPECT_EQ(names(), "11 12 ");
    f->SetPointSize(500);
    EXPECT_EQ(names(), "11 12 ");
    f->SetPointSize(21);
    EXPECT_EQ(names(), "10 12 ");

    EXPECT_TRUE(f->AddTag("outline"));
    EXPECT_TRUE(f->HasTag("OUTLINE"));
    EXPECT_TRUE(f->HasTag("outline"));
    // Tags compare without regard to case, so this is the same tag again: adding reports false, as
    // does removing one that is already gone.
    EXPECT_FALSE(f->AddTag("Outline"));
    // The size is still 21, which keeps Open out. The tag brings in Out (14) and shuts out NoOut
    // (12), whose excluded tag is written in capitals.
    EXPECT_EQ(names(), "10 14 ");
    EXPECT_TRUE(f->RemoveTag("OUTLINE"));
    EXPECT_FALSE(f->RemoveTag("outline"));
    EXPECT_FALSE(f->HasTag("outline"));
    EXPECT_EQ(names(), "10 12 ");
}

TEST_F(ImageFontTest, PointSizeAndScaleConvertLayerValues) {
    auto f = Font(
        "CreateLayer S; LayerSetPointSize S 20; LayerSetAscent S 15; LayerSetSpacing S 2;\n"
        "  LayerSetCharWidths S ('a' 'b') (10 7);\n"
        "CreateLayer Z; LayerSetAscent Z 9; LayerSetCharWidths Z ('c') (5);\n");
    // Default point size 0: layer S (made for 20) is scaled by 0/20, layer Z is not scaled.
    EXPECT_EQ(f->StringWidthW(u"c"), 5);
    EXPECT_EQ(f->StringWidthW(u"ab"), 0);
    f->SetPointSize(30);
    EXPECT_EQ(f->StringWidthW(u"ab"), 15 + 3 + 10);  // trunc(10 x 30 / 20) + trunc(2 x 30 / 20) + trunc(7 x 1.5)
    EXPECT_EQ(f->GetAscent(), 22);                    // trunc(15 x 1.5)
    f->SetScale(2.0f);
    EXPECT_EQ(f->StringWidthW(u"c"), 10);
    // 15 x 1.5 x 2 is 45. Cutting to a whole number happens once, on the full product; doubling
    // the earlier 22 would give 44.
    EXPECT_EQ(f->GetAscent(), 45);
    // Layers at another size keep their glyph boxes but show nothing.
    for (const auto& a : f->GetActiveLayers()) EXPECT_FALSE(a->mImage.IsValid());
    const GlyphRect* b = f->GetActiveLayers()[0]->FindGlyph(u'b');
    ASSERT_NE(b, nullptr);
}

TEST_F(ImageFontTest, ScaleTwoDoublesAPlainLayer) {
    auto f = Font("CreateLayer Z; LayerSetAscent Z 9; LayerSetAscentPadding Z 2; LayerSetCharWidths Z ('c') (5);");
    // No point size is set anywhere, so the scale alone acts: each 'c' goes from 5 to 10, the
    // ascent from 9 to 18 and the padding from 2 to 4.
    f->SetScale(2.0f);
    EXPECT_EQ(f->StringWidthW(u"cc"), 20);
    EXPECT_EQ(f->GetAscent(), 18);
    EXPECT_EQ(f->GetAscentPadding(), 4);
}

TEST_F(ImageFontTest, DuplicateSharesTheData) {
    auto f = Font(kTwoLayers);
    f->AddTag("x");
    // The caller owns the copy. Both fonts count as users of one data object, which has to outlive
    // the first font: after the reset the count falls to 1 and the copy still measures 23. Tags
    // set before copying come along.
    std::unique_ptr<TMyFont> copy(f->Duplicate());
    EXPECT_EQ(f->GetData()->mRefCount, 2);
    f.reset();
    auto* image = static_cast<ImageFont*>(copy.get());
    EXPECT_EQ(image->GetData()->mRefCount, 1);
    EXPECT_TRUE(image->HasTag("X"));
    EXPECT_EQ(image->StringWidthW(u"ab"), 23);
}

TEST_F(ImageFontTest, DefinitionsReadBack) {
    // Definition names are found without regard to case. A list reads back as text with its quotes
    // dropped, and an unknown name gives an empty string.
    auto f = Font("Define Size 24; Define Pair (1, 'a b');");
    EXPECT_EQ(f->GetDefine("size"), u"24");
    EXPECT_EQ(f->GetDefine("PAIR"), u"(1, a b)");
    EXPECT_EQ(f->GetDefine("none"), u"");
}

TEST_F(ImageFontTest, LayoutPlacesGlyphsOnTheBaseline) {
    auto f = Font(
        "CreateLayer A; LayerSetAscent A 20; LayerSetOffset A (1 2); LayerSetSpacing A 3;\n"
        "LayerSetCharWidths A ('a' 'b') (10 12); LayerSetCharOffsets A ('b') ((4 5));\n");
    std::vector<GlyphRect> rects;
    int32_t width = 0;
    f->DrawStringEx2(100, 50, u"aba", nullptr, nullptr, &rects, &width, false);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].x, 101);  // pen + layer offset
    EXPECT_EQ(rects[0].y, 32);   // baseline - ascent + layer offset
    // The pen stands at 113 after 10 of width and 3 of spacing. The character's own offset adds to
    // the layer's, but does not move the pen, so the third glyph starts from 113 + 12 + 3 = 128.
    EXPECT_EQ(rects[1].x, 100 + 13 + 4 + 1);
    EXPECT_EQ(rects[1].y, 50 - 20 + 5 + 2);
    EXPECT_EQ(rects[2].x, 100 + 13 + 15 + 1);
    EXPECT_EQ(width, 13 + 15 + 10);  // no spacing after the last character
    EXPECT_EQ(width, f->StringWidthW(u"aba"));

    // Another size: positions and advances scale about the baseline.
    f->SetPointSize(0);
    f->SetScale(2.0f);
    // With 'b' first the pen is at 0, so its x is purely the doubled offsets. 'a' then starts from
    // (12 + 3) x 2 = 30.
    f->DrawStringEx2(0, 100, u"ba", nullptr, nullptr, &rects, &width, false);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].x, 10);                      // (4 + 1) x 2
    EXPECT_EQ(rects[0].y, 100 - (20 - 5 - 2) * 2);  // y - (ascent - offsets) x 2
    EXPECT_EQ(rects[1].x, 30 + 2);
    EXPECT_EQ(width, 30 + 20);

    width = -1;
    // The boxes and buckets still hold the two glyphs of the draw before. Empty text must clear
    // them as well as the width.
    f->DrawStringEx2(5, 5, u"", nullptr, nullptr, &rects, &width, false);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(rects.empty());
    EXPECT_EQ(DrawOrder(), "");
}

TEST_F(ImageFontTest, BucketsStackShadowsUnderFaces) {
    auto f = Font(
        "CreateLayer Shadow; LayerSetBaseOrder Shadow 0; LayerSetOffset Shadow (1 1);\n"
        "  LayerSetCharWidths Shadow ('a' 'b') (10 10);\n"
        "CreateLayer Face; LayerSetBaseOrder Face 1; LayerSetCharWidths Face ('a' 'b') (10 10);\n"
        "  LayerSetCharOrders Face ('b') (-200);\n");
    // A glyph's bucket is its character order plus the layer's base order plus 128, held within 0
    // to 255. Shadows land in 128 and faces in 129, so no shadow covers a neighbouring letter's
    // face.
    f->DrawStringEx2(0, 0, u"ab", nullptr, nullptr, nullptr, nullptr, false);
    // Face 'b' drops to bucket 0 (-200 + 1 + 128 clamps), then every shadow, then face 'a'.
    EXPECT_EQ(DrawOrder(), "0:10,0 128:1,1 128:11,1 129:0,0");

    // Both ends of the range: 300 + 128 is held at 255 and -300 + 128 at 0, so 'b' is painted
    // before 'a' although it comes later in the text.
    auto g = Font("CreateLayer L; LayerSetCharWidths L ('a' 'b') (1 1); LayerSetCharOrders L ('a' 'b') (300 -300);");
    g->DrawStringEx2(0, 0, u"ab", nullptr, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(DrawOrder(), "0:1,0 255:0,0");
}

TEST_F(ImageFontTest, ColourArithmetic) {
    auto f = Font(
        "CreateLayer M; LayerSetColorMult M (0.502 0.502 0.502 1); LayerSetCharWidths M ('a') (1);\n"
        "CreateLayer P; LayerSetColorMult P (0.502 0.502 0.502 1); LayerSetColorAdd P (0.6275 0 0 0);\n"
        "  LayerSetCharWidths P ('a') (1);\n");
    // Colours are packed as alpha, red, green, blue. 0.502 x 255 gives 128, or 80 in hex; the pool
    // holds the quad of layer M first, then that of P, whose addition touches red alone.
    const uint32_t white = 0xFFFFFFFFu;
    f->DrawStringEx2(0, 0, u"a", &white, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(GlyphQuadPool[0].color, 0xFF808080u);
    EXPECT_EQ(GlyphQuadPool[1].color, 0xFFFF8080u);  // 128 + 160 clamps to 255
    const uint32_t half = 0x80FF0000u;
    // A new draw fills the pool from its start again, so index 0 is the quad of this call. Alpha
    // is multiplied by 1 and keeps its 80 hex.
    f->DrawStringEx2(0, 0, u"a", &half, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(GlyphQuadPool[0].color, 0x80800000u);
}

TEST_F(ImageFontTest, PoolLimitStopsTheLayout) {
    auto f = Font("CreateLayer A; LayerSetCharWidths A ('a') (2); CreateLayer B; LayerSetCharWidths B ('a') (1);");
    std::vector<GlyphRect> rects;
    int32_t width = 0;
    // Each 'a' takes two quads, one per layer, so the pool is full after half its size in
    // characters. The rest of the text adds neither boxes nor width.
    f->DrawStringEx2(0, 0, std::u16string(3000, u'a'), nullptr, nullptr, &rects, &width, false);
    EXPECT_EQ(rects.size(), size_t(kGlyphQuadPoolSize));
    EXPECT_EQ(width, 2 * kGlyphQuadPoolSize / 2);
    // Every character that got its quads advanced by its widest layer.
    auto g = Font("CreateLayer A; LayerSetCharWidths A ('a') (2); CreateLayer B; LayerSetCharWidths B ('a') (3);");
    // Here the wider layer comes second, which shows that the advance is the larger of the two
    // whatever the layer order.
    g->DrawStringEx2(0, 0, std::u16string(3000, u'a'), nullptr, nullptr, &rects, &width, false);
    EXPECT_EQ(width, 3 * kGlyphQuadPoolSize / 2);
}

TEST_F(ImageFontTest, EightBitDrawUsesPageZeroOnly) {
    auto f = Font(kTwoLayers);
    std::vector<GlyphRect> rects;
    int32_t width = 0;
    // The low byte of U+0161 is 'a', so two characters in two layers give four boxes and 10 + 13
    // of width.
    f->DrawStringEx(0, 0, u"\u0161b", nullptr, nullptr, &rects, &width, false);
    EXPECT_EQ(rects.size(), 4u);
    EXPECT_EQ(width, 23);
    // Only 'b' has data here. Its drawn width is 12, without spacing for the character before it,
    // whereas the measuring functions do count that spacing ("za" measures 11).
    f->DrawStringEx2(0, 0, u"\u0161b", nullptr, nullptr, &rects, &width, false);
    EXPECT_EQ(rects.size(), 2u);
    EXPECT_EQ(width, 12);
}

TEST_F(ImageFontTest, RenderedTextShowsGlyphsWhereTheyBelong) {
    SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.Ok());
    ASSERT_TRUE(WriteSolidImage(dir.Path() + "/assets/fonts/t/sheet.png", 20, 10, Rgba{255, 255, 255, 255}));
    // The sheet is named without folder or extension and lies beside the descriptor. Face starts
    // as a copy of Shadow and keeps its sheet and ascent, so only offset, colour and order need
    // changing.
    auto font = Font(
        "CreateLayer Shadow; LayerSetImage Shadow 'sheet'; LayerSetAscent Shadow 10; LayerSetOffset Shadow (2 2);\n"
        "  LayerSetColorMult Shadow (0 0 0 1); LayerSetCharWidths Shadow ('a' 'b') (12 12);\n"
        "  LayerSetImageMap Shadow ('a' 'b') ((0 0 10 10) (10 0 10 10));\n"
        "CreateLayerFrom Face Shadow; LayerSetOffset Face (0 0); LayerSetColorMult Face (1 1 1 1);\n"
        "  LayerSetBaseOrder Face 1; LayerSetCharWidths Face ('a' 'b') (12 12);\n"
        "  LayerSetImageMap Face ('a' 'b') ((0 0 10 10) (10 0 10 10));\n",
        "fonts/t/font.txt");
    ASSERT_TRUE(font->GetData()->mLoaded);

    const Rgba blue{0, 0, 255, 255}, red{255, 0, 0, 255}, black{0, 0, 0, 255};
    canvas.Clear(blue);
    const uint32_t colour = 0xFFFF0000u;
    // With the last argument false the text is laid out but not painted, so the canvas must stay
    // blue.
    font->DrawStringShort2(100, 50, u"ab", &colour, nullptr, false);
    EXPECT_EQ(canvas.Capture().CountDifferent(blue), 0);

    font->DrawStringShort2(100, 50, u"ab", &colour, nullptr, true);
    CanvasImage image = canvas.Capture();
    EXPECT_EQ(image.At(100, 40), red);    // face of 'a': baseline 50 - ascent 10
    EXPECT_EQ(image.At(105, 45), red);    // face over its own shadow
    // The face of 'a' covers 100 to 109 by 40 to 49. Its shadow covers 102 to 111 by 42 to 51, so
    // this is the shadow's last corner.
    EXPECT_EQ(image.At(111, 51), black);  // shadow only, 2 pixels down and right
    EXPECT_EQ(image.At(99, 45), blue);
    EXPECT_EQ(image.At(115, 45), red);    // 'b' one advance (12) further
    EXPECT_EQ(image.At(123, 51), black);
    int left, top, right, bottom;
    // The bounds include their last pixel: 'b' starts at 112, and its shadow ends at 112 + 2 + 9 =
    // 123 and 40 + 2 + 9 = 51.
    ASSERT_TRUE(image.Bounds(blue, left, top, right, bottom));
    EXPECT_EQ(left, 100);
    EXPECT_EQ(top, 40);
    EXPECT_EQ(right, 123);
    EXPECT_EQ(bottom, 51);
}

TEST_F(ImageFontTest, ASheetIsDecodedWhenItsFontFirstDrawsAndShowsItsGlyphs) {
    SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.Ok());
    const Rgba blue{0, 0, 255, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255};
    // A different colour per half tells which glyph rectangle a pixel came from.
    ASSERT_TRUE(WriteImage(dir.Path() + "/assets/fonts/t/sheet.png", 20, 10,
                           [&](int x, int) { return x < 10 ? red : green; }));
    auto font = Font(
        "CreateLayer Face; LayerSetImage Face 'sheet'; LayerSetAscent Face 10; LayerSetCharWidths Face ('a' 'b') (12 12);\n"
        "  LayerSetImageMap Face ('a' 'b') ((0 0 10 10) (10 0 10 10));\n",
        "fonts/t/font.txt");
    ASSERT_TRUE(font->GetData()->mLoaded);
    const RefPtr<TTexture> sheet = font->GetData()->mLayers[0]->mImage;
    ASSERT_TRUE(sheet.IsValid());
    EXPECT_EQ(sheet->GetWidth(), 20);  // the header's size bounds the glyph rectangles
    EXPECT_FALSE(sheet->IsDecoded());
    // Neither measuring nor laying out needs pixels, so both must leave the sheet undecoded; the
    // first painted draw decodes it.
    EXPECT_EQ(font->StringWidthW(u"ab"), 24);
    font->DrawStringShort2(100, 50, u"ab", nullptr, nullptr, false);  // laid out only
    EXPECT_FALSE(sheet->IsDecoded());

    canvas.Clear(blue);
    font->DrawStringShort2(100, 50, u"ab", nullptr, nullptr, true);
    EXPECT_TRUE(sheet->IsDecoded());
    CanvasImage image = canvas.Capture();
    EXPECT_EQ(image.At(100, 40), red);
    EXPECT_EQ(image.At(109, 49), red);
    EXPECT_EQ(image.At(112, 40), green);
    EXPECT_EQ(image.At(121, 49), green);
    // The glyphs are 10 wide and advance 12, so columns 110 and 111 stay background. Row 50 is the
    // baseline, just below the last glyph row 49.
    EXPECT_EQ(image.At(111, 45), blue);
    EXPECT_EQ(image.At(100, 50), blue);
}

TEST_F(ImageFontTest, ASheetWhosePixelsAreBrokenIsLoggedWhenItsFontFirstDraws) {
    UseGameIdentity();
    DestroyLog();
    SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.Ok());
    // A whole picture's header, then bytes that are no picture.
    std::string png;
    ASSERT_TRUE(WriteImage(dir.Path() + "/whole.png", 20, 10, [](int, int) { return Rgba{255, 0, 0, 255}; }));
    // The first 33 bytes of a PNG are its 8-byte signature and the 25-byte header chunk. The size
    // can thus be read and the descriptor loads, while decoding the pixels must fail.
    png = ReadFile(dir.Path() + "/whole.png").substr(0, 33) + std::string(40, 'x');
    ASSERT_TRUE(WriteFile(dir.Path() + "/assets/fonts/t/sheet.png", png));
    auto font = Font(
        "CreateLayer Face; LayerSetImage Face 'sheet'; LayerSetAscent Face 10; LayerSetCharWidths Face ('a') (12);\n"
        "  LayerSetImageMap Face ('a') ((0 0 10 10));\n",
        "fonts/t/font.txt");
    ASSERT_TRUE(font->GetData()->mLoaded);
    EXPECT_EQ(font->StringWidthW(u"aa"), 24);
    const Rgba blue{0, 0, 255, 255};
    canvas.Clear(blue);
    font->DrawStringShort2(100, 50, u"aa", nullptr, nullptr, true);
    // The second draw meets the same broken sheet and must not log it again.
    font->DrawStringShort2(100, 50, u"aa", nullptr, nullptr, true);
    EXPECT_EQ(canvas.Capture().CountDifferent(blue), 0);
    const std::string log = ReadFile(UserFolder() + "/log.txt");
    const std::string line = "picture fonts/t/sheet cannot be loaded: assets/fonts/t/sheet.png";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    // The first and the last match are at the same place only if the line occurs once.
    EXPECT_EQ(log.find(line), log.rfind(line)) << log;
}
