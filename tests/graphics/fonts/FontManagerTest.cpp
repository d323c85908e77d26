#include <gtest/gtest.h>

#include <tinyxml.h>

#include "TestSupport.h"
#include "core/Log.h"
#include "core/Xml.h"
#include "graphics/fonts/FontManager.h"
#include "graphics/fonts/ImageFont.h"

using namespace testsupport;

namespace {

class FontManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("assets/fonts/one.txt", "CreateLayer A; LayerSetCharWidths A ('a') (1);");
        dir.Write("assets/fonts/two.txt", "CreateLayer A; LayerSetCharWidths A ('a') (2);");
    }
    void TearDown() override {
        TFontManager::Destroy();
        ReleaseSharedXml();
    }
    void Load(const std::string& xml) {
        dir.Write("assets/fonts.xml", xml);
        GetFontManager()->Load(LoadXml("fonts.xml"));
        ReleaseSharedXml();
    }
    static int WidthOf(const std::string& id) {
        ImageFont* f = GetFontManager()->GetFont(id);
        return f ? f->StringWidthW(u"a") : -1;
    }
    ScopedWorkDir dir;
};

}  // namespace

TEST_F(FontManagerTest, FontsAreKeptUnderTheirExactIds) {
    Load("<fonts><font id=\"scores\" name=\"fonts/one.txt\"/><other id=\"x\" name=\"fonts/two.txt\"/>"
         "<font name=\"fonts/two.txt\"/><font id=\"gone\" name=\"fonts/none.txt\"/></fonts>");
    EXPECT_EQ(WidthOf("scores"), 1);
    EXPECT_EQ(WidthOf("Scores"), -1);
    EXPECT_EQ(WidthOf("x"), -1);
    EXPECT_EQ(WidthOf(""), 2);     // a font without id is kept under the empty id
    EXPECT_EQ(WidthOf("gone"), 0);  // a missing descriptor still gives a font, that measures 0
    GetFontManager()->Load(nullptr);
    EXPECT_EQ(WidthOf("scores"), 1);
    GetFontManager()->Clear();
    EXPECT_EQ(WidthOf("scores"), -1);
}

// Runs under LeakSanitizer: the replaced font must be deleted, not dropped.
TEST_F(FontManagerTest, DuplicateIdReplacesAndDeletesTheEarlierFont) {
    Load("<fonts><font id=\"d\" name=\"fonts/one.txt\"/><font id=\"d\" name=\"fonts/two.txt\"/></fonts>");
    EXPECT_EQ(WidthOf("d"), 2);
}

TEST_F(FontManagerTest, DestroyStartsAfreshManager) {
    Load("<fonts><font id=\"a\" name=\"fonts/one.txt\"/></fonts>");
    ASSERT_NE(GetFontManager()->GetFont("a"), nullptr);
    TFontManager::Destroy();
    EXPECT_EQ(GetFontManager()->GetFont("a"), nullptr);
}

// A list naming one descriptor many times (a fonts.xml of thousands of entries) reads it
// once: the fonts share its data. A broken descriptor shows it: one log line for all the
// fonts made of it, each of which measures as a fresh font of it would.
TEST_F(FontManagerTest, FontsOfOneDescriptorReadItOnce) {
    UseGameIdentity();
    DestroyLog();
    dir.Write("assets/fonts/broken.txt", "CreateLayer A; LayerSetCharWidths A ('a') (3); Bogus;");
    std::string xml = "<fonts>";
    for (int i = 0; i < 500; ++i) xml += "<font id=\"b" + std::to_string(i) + "\" name=\"fonts/broken.txt\"/>";
    xml += "<font id=\"one\" name=\"fonts/one.txt\"/><font id=\"again\" name=\"fonts/one.txt\"/></fonts>";
    Load(xml);
    EXPECT_EQ(WidthOf("b0"), 0);
    EXPECT_EQ(WidthOf("b499"), 0);
    EXPECT_EQ(WidthOf("one"), 1);
    EXPECT_EQ(WidthOf("again"), 1);
    DestroyLog();
    EXPECT_EQ(ReadFile(UserFolder() + "/log.txt"),
              "font file fonts/broken.txt cannot be read: Unknown Command (the command on line 1)\n");
}
