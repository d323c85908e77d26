/*
 * Checks the table of texts that the game looks up by key, filled from a spreadsheet in XML or
 * from an INI-like text file. The files are written into a scratch work folder, loaded through the
 * shared table that GetTermins() returns, and read back as narrow or wide text. That table lives
 * on from one test to the next until DestroyTermins() drops it, so a test that needs an empty one
 * must destroy it first.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/Log.h"
#include "core/Termins.h"

using namespace testsupport;

namespace {
const char* kSheet =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
    "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
    "<Worksheet ss:Name=\"T\"><Table>\n"
    "<Row><Cell><Data>GameName</Data></Cell><Cell><Data>Kelvara</Data></Cell></Row>\n"
    "<Row><Cell><Data>two</Data></Cell><Cell><Data>line#break</Data></Cell></Row>\n"
    "<Row><Cell><Data>rich</Data></Cell><Cell><ss:Data><Font>bold words</Font></ss:Data></Cell></Row>\n"
    "<Row><Cell><Data>single</Data></Cell></Row>\n"
    "<Row><Cell><Data></Data></Cell><Cell><Data>no key</Data></Cell></Row>\n"
    "<Row><Cell><Data>umlaut</Data></Cell><Cell><Data>\xC3\xA4\xE2\x82\xAC</Data></Cell></Row>\n"
    "<Row><Cell><Data>empty</Data></Cell><Cell/></Row>\n"
    "<Row><Cell ss:Index=\"2\"><Data>third</Data></Cell><Cell><Data>col</Data></Cell><Cell><Data>x</Data></Cell></Row>\n"
    "</Table></Worksheet>\n"
    "<Worksheet ss:Name=\"Second\"><Table><Row><Cell><Data>other</Data></Cell><Cell><Data>o</Data></Cell></Row></Table></Worksheet>\n"
    "</Workbook>\n";
}  // namespace

TEST(Termins, LoadsTheFirstWorksheetOfTheSpreadsheet) {
    ScopedWorkDir work;
    work.Write("assets/termins.xml", kSheet);
    TTermins* t = GetTermins();
    ASSERT_TRUE(t->LoadXml("termins.xml"));
    for (const char* key : {"GameName", "gamename", "GAMENAME"}) EXPECT_EQ(t->GetTerm(key), "Kelvara") << key;
    EXPECT_EQ(t->GetTerm("two"), "line\nbreak");
    EXPECT_EQ(t->GetTermW("two"), u"line\nbreak");
    EXPECT_EQ(t->GetTerm("rich"), "bold words");
    EXPECT_EQ(t->GetTermW("umlaut"), u"\u00E4\u20AC");  // UTF-8 decoded
    EXPECT_EQ(t->GetTerm("umlaut"), "");                 // holds a character above 255
    EXPECT_EQ(t->GetTerm("third"), "col");               // column indexes are ignored
    EXPECT_EQ(t->GetTerm("empty"), "");
    EXPECT_EQ(t->GetTerm("Single"), "Single");  // one cell: no entry, the key shows itself
    EXPECT_EQ(t->GetTermW("Single"), u"Single");
    EXPECT_EQ(t->GetTerm("other"), "other");    // only the first worksheet counts
    EXPECT_EQ(t->GetTermW(""), u"");
    // GameName, two, rich, umlaut, empty and third make six. The row with a single cell and the
    // row with an empty key add nothing.
    EXPECT_EQ(t->Count(), 6u);
    EXPECT_EQ(TTermins::Instance(), t);
}

TEST(Termins, MissingSpreadsheetOrTableGivesFalse) {
    DestroyTermins();  // a fresh table, whatever an earlier test of the process loaded
    ScopedWorkDir work;
    work.Write("assets/notable.xml", "<Workbook><Worksheet/></Workbook>");
    EXPECT_FALSE(GetTermins()->LoadXml("missing.xml"));
    // A readable file without a Table fails just like an absent one, and the lookup below then
    // falls back to the key.
    EXPECT_FALSE(GetTermins()->LoadXml("notable.xml"));
    EXPECT_EQ(GetTermins()->Count(), 0u);
    EXPECT_EQ(GetTermins()->GetTerm("GameName"), "GameName");
}

TEST(Termins, TextFileReplacesTheTableByteByByte) {
    UseGameIdentity();
    ScopedWorkDir work;
    work.Write("assets/termins.xml", kSheet);
    work.Write("assets/termins.txt",
               "[b]\r\nGameName=Txt Name\r\n=skipped\r\n[a]\r\nlatin=caf\xE9#ol\xE9\r\nGAMENAME=first\r\n");
    TTermins* t = GetTermins();
    ASSERT_TRUE(t->LoadXml("termins.xml"));
    ASSERT_TRUE(t->LoadTxt("termins.txt"));
    EXPECT_EQ(t->GetTerm("two"), "two");  // not repeated in the text file: gone
    // Bytes of the text file are taken as Latin-1, so 0xE9 becomes U+00E9, whereas the
    // spreadsheet's text is decoded as UTF-8.
    EXPECT_EQ(t->GetTermW("latin"), u"caf\u00E9\nol\u00E9");
    EXPECT_EQ(t->GetTerm("latin"), "caf\xE9\nol\xE9");
    // Both sections define this key, as case is ignored. The later section in name order wins, not
    // the later one in the file, so "first" is overwritten.
    EXPECT_EQ(t->GetTerm("gamename"), "Txt Name");  // section "b" comes after "a"
    EXPECT_EQ(t->Count(), 2u);

    // A failed load leaves the old entries in place, unlike a successful one, which replaces them
    // all.
    EXPECT_FALSE(t->LoadTxt("missing.txt"));
    EXPECT_EQ(t->Count(), 2u);
    DestroyLog();
    EXPECT_NE(ReadFile(UserFolder() + "/log.txt").find("termins not found missing.txt"), std::string::npos);

    DestroyTermins();
    EXPECT_EQ(GetTermins()->Count(), 0u);
}

TEST(Termins, WideAndNarrowConversionsAreLatin1) {
    EXPECT_EQ(GetTermins()->ToWide("a\xE9"), u"a\u00E9");
    EXPECT_EQ(GetTermins()->ToNarrow(u"a\u00E9"), "a\xE9");
    // One character above 255 empties the whole result.
    EXPECT_EQ(GetTermins()->ToNarrow(u"\u20AC"), "");
}
