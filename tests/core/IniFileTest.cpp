/*
 * Pins down how INI text becomes sections and keys, quirks included. Most tests parse a literal
 * through ParseText and then look at sections, entries and comments; one loads real files through
 * the path rule. Parsing replaces the earlier content unless told to merge, and a failed load
 * leaves it alone.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/IniFile.h"

using namespace testsupport;

namespace {
// Passes the size explicitly, so a zero byte inside the text reaches Parse instead of ending the
// string here.
void ParseText(IniFile_t& ini, const std::string& text, bool clear = true) {
    ini.Parse(text.data(), text.size(), clear);
}
// The "<absent>" default tells a missing key from one with an empty value. GetSection adds a
// section it can't find, so a mistyped section name here would change later section counts.
std::string Value(IniFile_t& ini, const std::string& section, const std::string& key) {
    std::string out;
    ini.GetSection(section).GetString(key, "<absent>", out);
    return out;
}
}  // namespace

TEST(IniFile, ParsesKeysValuesAndTheirQuirks) {
    IniFile_t ini;
    ParseText(ini,
              "[Main]\r\n"
              "Frames = 10\r\n"
              "a=b=c\r\n"
              "x=\r\n"
              "  flag  \r\n"
              "k=1\r\n"
              "k=2\r\n"
              "tab\t=v\r\n"
              "[Other]extra\r\n"
              "y = 2.5\r\n"
              "[Main]\r\n"
              "late=yes");
    EXPECT_EQ(ini.GetSectionCount(), 2u);
    IniSection_t& main = ini.GetSection("Main");
    // The space before '=' is trimmed from the key, but the one after it stays in the value;
    // GetInt still reads " 10" as 10.
    EXPECT_EQ(Value(ini, "Main", "Frames"), " 10");
    EXPECT_EQ(main.GetInt("Frames", -1), 10);
    // Only the first '=' splits the line.
    EXPECT_EQ(Value(ini, "Main", "a"), "b=c");
    EXPECT_EQ(Value(ini, "Main", "x"), "");
    // A key that is present but empty reads as 0; the default 5 is for missing keys only.
    EXPECT_EQ(main.GetInt("x", 5), 0);
    EXPECT_FLOAT_EQ(main.GetFloat("x", 5.0f), 0.0f);
    // A line without '=' becomes a key with an empty value.
    EXPECT_EQ(Value(ini, "Main", "flag"), "");
    // The later of two equal keys wins.
    EXPECT_EQ(Value(ini, "Main", "k"), "2");
    EXPECT_EQ(Value(ini, "Main", "tab\t"), "v");  // only spaces are trimmed
    EXPECT_EQ(Value(ini, "Main", "late"), "yes");  // a repeated header continues the section
    EXPECT_FLOAT_EQ(ini.GetSection("Other").GetFloat("y", 0.0f), 2.5f);
    EXPECT_EQ(main.GetInt("missing", 42), 42);
    EXPECT_FLOAT_EQ(main.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(Value(ini, "Main", "missing"), "<absent>");
}

TEST(IniFile, LinesEndOnlyAtCrLf) {
    IniFile_t ini;
    ParseText(ini, "[A]\nk=1\n[B]\nj=2\n");
    ASSERT_EQ(ini.GetSectionCount(), 1u);
    EXPECT_STREQ(ini.SectionsBegin().Name(), "A");  // one line: its first ']' ends the name, the rest is ignored
    EXPECT_EQ(ini.GetSection("A").GetKeyCount(), 0u);

    IniFile_t lone;
    // With no ']' the name runs to the end of the line, and neither a bare \n nor a bare \r ends
    // one.
    ParseText(lone, "[S\nk=1\rj=2");
    ASSERT_EQ(lone.GetSectionCount(), 1u);
    EXPECT_STREQ(lone.SectionsBegin().Name(), "S\nk=1\rj=2");
}

TEST(IniFile, CommentsAttachToTheNextHeaderOrKey) {
    IniFile_t ini;
    ParseText(ini,
              "; file\r\n"
              "stray=1\r\n"
              "[S]\r\n"
              ";about k\r\n"
              "k=;not a comment\r\n"
              "; detached\r\n"
              "\r\n"
              "j=[not a header\r\n");
    IniSection_t& s = ini.GetSection("S");
    // The pending comment survives the stray key line and goes to the next header, with its ';'
    // and line ending kept.
    EXPECT_EQ(s.mComment, "; file\r\n");
    EXPECT_EQ(s.mEntries["k"].mComment, ";about k\r\n");
    EXPECT_EQ(s.mEntries["k"].mValue, ";not a comment");
    // The blank line between drops the pending comment, so "; detached" reaches no key.
    EXPECT_EQ(s.mEntries["j"].mComment, "");
    EXPECT_EQ(s.mEntries["j"].mValue, "[not a header");
    EXPECT_EQ(s.GetKeyCount(), 2u);  // "stray" came before any header
}

TEST(IniFile, IteratesInByteOrderAndGrowsOnGetSection) {
    IniFile_t ini;
    ParseText(ini, "[b]\r\nz=1\r\nA=2\r\na=3\r\n[B]\r\n[a]\r\n");
    std::vector<std::string> names;
    for (IniSectionIter it = ini.SectionsBegin(); it != ini.SectionsEnd(); ++it) names.push_back(it.Name());
    // Byte order puts capitals first: 'B' is 66, 'a' 97 and 'b' 98.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "b"}));
    std::vector<std::string> keys;
    IniSection_t& b = ini.FindSection("b").Section();
    for (IniKeyIter it = b.Begin(); it != b.End(); ++it) keys.push_back(it.Key());
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "a", "z"}));
    EXPECT_TRUE(b.Find("Z") == b.End());
    EXPECT_EQ(b.Find("z").Value(), "1");

    // FindSection only looks, while GetSection adds the missing name and takes the count from 3 to
    // 4.
    EXPECT_TRUE(ini.FindSection("new") == ini.SectionsEnd());
    ini.GetSection("new");
    EXPECT_EQ(ini.GetSectionCount(), 4u);
}

TEST(IniFile, ParseClearsOrMergesAndStopsAtZeroByte) {
    IniFile_t ini;
    ParseText(ini, "[A]\r\nk=1\r\n");
    ParseText(ini, "[B]\r\nk=2\r\n", false);
    EXPECT_EQ(ini.GetSectionCount(), 2u);
    ParseText(ini, "", false);
    EXPECT_EQ(ini.GetSectionCount(), 2u);
    // The length 16 is needed because a plain literal would stop at the zero after 8 characters.
    // Parse itself stops there, so [D] is never seen, yet k keeps its value "3" without a line
    // ending. Clearing is on again, which removes A and B.
    ParseText(ini, std::string("[C]\r\nk=3\0\r\n[D]\r\n", 16));
    EXPECT_EQ(ini.GetSectionCount(), 1u);
    EXPECT_EQ(Value(ini, "C", "k"), "3");
}

TEST(IniFile, LoadsThroughThePathRuleAndKeepsStateWhenMissing) {
    ScopedWorkDir work;
    work.Write("assets/particles/p.ini", "[Main]\r\nspeed=3\r\n");
    work.Write("assets/empty.ini", "");
    IniFile_t ini;
    EXPECT_TRUE(ini.Load("particles/p.ini"));
    EXPECT_EQ(ini.GetSection("Main").GetInt("speed", 0), 3);
    EXPECT_FALSE(ini.Load("missing.ini"));
    // The section from the first load is still there after the failed one.
    EXPECT_EQ(ini.GetSectionCount(), 1u);
    IniFile_t empty;
    empty.Load("empty.ini");
    EXPECT_EQ(empty.GetSectionCount(), 0u);
}

TEST(IniFile, KeyPresenceAndHexValuesSkipTheirMark) {
    IniFile_t ini;
    ParseText(ini, "[Main]\r\nColor=#FF102030\r\nEmpty=\r\nShort=#\r\nMark=xff\r\n");
    const IniSection_t& main = ini.GetSection("Main");
    EXPECT_TRUE(main.HasKey("Empty"));
    EXPECT_FALSE(main.HasKey("color"));  // keys match byte by byte
    // GetHex drops the first character whatever it is, '#' here and 'x' in the next check, then
    // reads the rest as hex. If nothing is left the result is 0, and the default 7 comes back only
    // for an absent key.
    EXPECT_EQ(main.GetHex("Color", 7), 0xFF102030u);
    EXPECT_EQ(main.GetHex("Mark", 7), 0xFFu);
    EXPECT_EQ(main.GetHex("Absent", 7), 7u);
    EXPECT_EQ(main.GetHex("Empty", 7), 0u);
    EXPECT_EQ(main.GetHex("Short", 7), 0u);
}
