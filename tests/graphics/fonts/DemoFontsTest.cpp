#include <gtest/gtest.h>

#include <tinyxml.h>

#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "core/TextUtils.h"
#include "core/Xml.h"
#include "graphics/fonts/FontData.h"
#include "graphics/fonts/FontManager.h"
#include "graphics/fonts/ImageFont.h"

using namespace testsupport;

// The shipped fonts.xml names every font the engine and the screens ask for, and each one
// loads completely, covering printable ASCII and the Latin-1 letters.
TEST(DemoFontsTest, EveryShippedFontLoadsAndCoversItsCharacters) {
    SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.Ok());
    ScopedWorkDir dir;  // keeps the build folder's files untouched
    ASSERT_EQ(chdir(BuildDir().c_str()), 0);
    TiXmlElement* root = LoadXml("fonts.xml");
    ASSERT_NE(root, nullptr);
    GetFontManager()->Load(root);
    ReleaseSharedXml();

    std::u16string all;
    for (char16_t c = 33; c <= 126; ++c) all += c;
    for (char16_t c = 0xC0; c <= 0xFF; ++c) all += c;
    for (const char* id : {"default", "default1", "small", "big", "numbers", "scores", "maproomname", "title"}) {
        SCOPED_TRACE(id);
        ImageFont* font = GetFontManager()->GetFont(id);
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->GetData()->mLoaded);
        EXPECT_GT(font->GetAscent(), 0);
        EXPECT_GT(font->GetLineSpacing(), font->GetAscent());
        for (char16_t c : all) EXPECT_GT(font->CharWidthW(c), 0) << int(c);
        EXPECT_GT(font->CharWidthW(u' '), 0);
        // Two layers: the halo under the face, and the face tinted by the caller's colour.
        EXPECT_EQ(font->GetActiveLayers().size(), 2u);
    }
    TFontManager::Destroy();
}
