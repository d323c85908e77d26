/*
 * Checks how an XML element's attributes are copied into a StaticImage. One test supplies each
 * attribute and reads back the converted values. The other starts from an image with unusual
 * settings, so it shows which fields the loader resets and which it leaves alone when attributes
 * are missing.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "XmlFixture.h"
#include "graphics/StaticImage.h"
#include "graphics/StaticImageXml.h"

using testsupport::XmlElement;

TEST(StaticImageXml, ReadsEveryAttribute) {
    XmlElement e("<img filename=\"tile.png\" pos_is_center=\"1\" x=\"10\" y=\"20\" angle=\"90\" alpha=\"0.5\" v=\"0\""
              " scx=\"2\" scy=\"3\" tcx=\"4\" tcy=\"5\" additive=\"true\"/>");
    StaticImage image;
    LoadStaticImageFromXml(image, e.get(), "rooms/one/");
    // The folder is put directly before the filename, so the caller's folder must end in a slash.
    EXPECT_EQ(image.mTextureName, "rooms/one/tile.png");
    EXPECT_FALSE(image.GetTexture().IsValid());  // the owner loads the texture later
    EXPECT_TRUE(image.IsCentred());
    EXPECT_FLOAT_EQ(image.mImageX, 10.0f);
    EXPECT_FLOAT_EQ(image.mImageY, 20.0f);
    // The attribute is in degrees and the image holds radians: 90 * pi / 180 = 1.5707963.
    EXPECT_NEAR(image.GetAngle(), 1.5707963f, 1e-6f);
    EXPECT_FLOAT_EQ(image.GetAlpha(), 0.5f);
    EXPECT_FALSE(image.IsVisible());
    EXPECT_FLOAT_EQ(image.mImageScaleX, 2.0f);
    EXPECT_FLOAT_EQ(image.mImageScaleY, 3.0f);
    EXPECT_EQ(image.mCustomCentre, 1);
    EXPECT_TRUE(image.mDrawParams.flags & kDrawCentre);
    EXPECT_FLOAT_EQ(image.mDrawParams.centreX, 4.0f);
    EXPECT_FLOAT_EQ(image.mDrawParams.centreY, 5.0f);
    EXPECT_EQ(image.mDrawParams.blend, kBlendAdd);
}

TEST(StaticImageXml, DefaultsKeepScaleCentreAndBlend) {
    const struct {
        const char* xml;
        // A missing or empty additive keeps the earlier blend, while "0" overwrites it with
        // kBlendAlpha.
        int blend;
        float scaleX;
        // Needs both tcx and tcy; a pair of zeros still counts, so presence decides, not value.
        bool customCentre;
    } cases[] = {
        {"<img/>", kBlendModulate, 7.0f, false},
        {"<img additive=\"0\" scx=\"2\"/>", kBlendAlpha, 7.0f, false},  // one scale alone keeps both
        {"<img additive=\"\" tcx=\"3\"/>", kBlendModulate, 7.0f, false},
        {"<img scx=\"0.5\" scy=\"0.5\" tcx=\"0\" tcy=\"0\"/>", kBlendModulate, 0.5f, true},
    };
    for (const auto& c : cases) {
        XmlElement e(c.xml);
        StaticImage image;
        image.mDrawParams.blend = kBlendModulate;
        image.SetScale(7.0f, 7.0f);
        // Hidden beforehand, so the visible result below proves that a missing v is written as
        // visible.
        image.SetVisible(false);
        LoadStaticImageFromXml(image, e.get(), "f/");
        EXPECT_EQ(image.mTextureName, "f/") << c.xml;
        EXPECT_EQ(image.mDrawParams.blend, c.blend) << c.xml;
        EXPECT_FLOAT_EQ(image.mImageScaleX, c.scaleX) << c.xml;
        EXPECT_EQ(image.mCustomCentre != 0, c.customCentre) << c.xml;
        EXPECT_TRUE(image.IsVisible()) << c.xml;
        EXPECT_FLOAT_EQ(image.GetAlpha(), 1.0f) << c.xml;
        EXPECT_FALSE(image.IsCentred()) << c.xml;
    }
    StaticImage untouched;
    untouched.mTextureName = "keep";
    // A null element must leave the image as it was, without even the folder written to its name.
    LoadStaticImageFromXml(untouched, nullptr, "f/");
    EXPECT_EQ(untouched.mTextureName, "keep");
}
