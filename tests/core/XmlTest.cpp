/*
 * Checks the XML helpers from both ends: loading a description file into a document, and reading
 * typed values out of an element's attributes. The loading tests write files into a scratch work
 * folder, load them by a path relative to its assets folder, and then look at the returned root,
 * the shared document slot and the text of the log. LoadXml fills that one slot, so a test that
 * loads through it releases it before going on. The getter tests need no files: they parse a short
 * literal and compare the result with a table of expected values.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "TestSupport.h"
#include "XmlFixture.h"
#include "core/File.h"
#include "core/Log.h"
#include "core/Xml.h"

using namespace testsupport;

TEST(XmlLoad, SkipsDeclarationAndOpensThroughThePathRule) {
    ScopedWorkDir work;
    // Written under assets/ but loaded as "ui/x.xml", so the loader has to add the folder itself.
    // The declaration and the comment come before the root, which shows that the first element is
    // returned, not the first node.
    work.Write("assets/ui/x.xml", "<?xml version=\"1.0\"?>\n<!-- c -->\n<root a=\"1\"><child/></root>");
    TiXmlElement* root = LoadXml("ui/x.xml");
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Value(), "root");
    EXPECT_NE(gSharedXmlDocument, nullptr);
    // The root belongs to the shared document, so it must not be touched after this call.
    ReleaseSharedXml();
    EXPECT_EQ(gSharedXmlDocument, nullptr);
}

TEST(XmlLoad, MissingOrMalformedFileLogsTwoLinesAndLeavesNoDocument) {
    UseGameIdentity();
    ScopedWorkDir work;
    work.Write("assets/bad.xml", "<root>\n<open>\n</root>");
    const struct {
        const char* path;
        const char* firstLine;
    } cases[] = {
        {"missing.xml", "File not found missing.xml error=Failed to open file line = 1"},
        {"bad.xml", "File not found bad.xml error="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadXml(c.path), nullptr) << c.path;
        EXPECT_EQ(gSharedXmlDocument, nullptr);
        // A non-null junk value, never dereferenced: the null check below can only pass if
        // LoadXmlDocument writes the pointer on failure too.
        TiXmlDocument* own = reinterpret_cast<TiXmlDocument*>(1);
        EXPECT_EQ(LoadXmlDocument(c.path, own), nullptr);
        EXPECT_EQ(own, nullptr);
    }
    DestroyLog();
    std::string log = ReadFile(UserFolder() + "/log.txt");
    EXPECT_NE(log.find(cases[0].firstLine), std::string::npos) << log;
    // The expected text stops at "error=" for the malformed file, so the parser's own wording is
    // not pinned down.
    EXPECT_NE(log.find(cases[1].firstLine), std::string::npos) << log;
    // The space and line end right after the name match only the second line, the one without an
    // error= part.
    EXPECT_NE(log.find("File not found missing.xml \n"), std::string::npos) << log;
}

// The parser steps over a multi-byte character whole; where the text ends inside one, it
// must not go on past the end. Each cut-off text below is followed by bytes that would
// complete the document if the parser read on, as it read on into the heap once.
TEST(XmlLoad, DocumentEndsAtItsFirstZeroByteEvenInsideAMultiByteCharacter) {
    ScopedWorkDir work;
    using namespace std::string_literals;
    // The declared encoding makes TinyXML step by UTF-8 character lengths. Lead byte 0xed claims
    // three bytes, so a blind step would cover ed, 00 and 'A' and carry on at B"/>, which closes
    // the element neatly.
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const struct {
        const char* what;
        // A std::string with the s suffix keeps the bytes after \0; a plain C string would end
        // there and the file would lack the bait.
        std::string bytes;
        bool loads;
    } cases[] = {
        {"attribute cut after a 3-byte lead", utf8 + "<root a=\"\xed\0AB\"/>"s, false},
        {"attribute cut after a 4-byte lead", utf8 + "<root a=\"\xf4\0ABC\"/>"s, false},
        {"text cut after a 3-byte lead", utf8 + "<root>\xe4\0x</root>"s, false},
        {"whole document before the zero byte", utf8 + "<root/>\0<<garbage"s, true},
        {"line ends of either kind", "<root>\r\n<a/>\r<b/>\n</root>", true},
    };
    for (const auto& c : cases) {
        work.Write("assets/cut.xml", c.bytes);
        TiXmlElement* root = LoadXml("cut.xml");
        EXPECT_EQ(root != nullptr, c.loads) << c.what;
        // Runs for refused texts as well, so releasing an empty slot has to be harmless.
        ReleaseSharedXml();
    }
}

TEST(XmlLoad, SecondLoadReplacesTheSharedDocument) {
    ScopedWorkDir work;
    work.Write("assets/a.xml", "<a/>");
    work.Write("assets/b.xml", "<b/>");
    ASSERT_NE(LoadXml("a.xml"), nullptr);
    TiXmlDocument* first = gSharedXmlDocument;
    TiXmlDocument* own = nullptr;
    ASSERT_NE(LoadXmlDocument("b.xml", own), nullptr);
    EXPECT_EQ(gSharedXmlDocument, first);  // a document of one's own leaves the slot alone
    // A document loaded through LoadXmlDocument belongs to the caller, who deletes it.
    delete own;
    // No release comes before this second shared load: LoadXml replaces the old document itself,
    // so elements and pointers taken from a.xml are dead from here on.
    TiXmlElement* b = LoadXml("b.xml");
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->Value(), "b");
    ReleaseSharedXml();
}

// Places are clamped to 16777216 either way: -2147483648 becomes -16777216, and twenty nines, too
// large for an int, still end at the upper limit instead of wrapping. The default 7 is used only
// for the missing attribute.
TEST(XmlGetters, PlacesAreCutFarPastAnyScreen) {
    const struct {
        const char* xml;
        int expected;
    } places[] = {
        {"<e x=\"-240\"/>", -240},
        {"<e x=\"16777216\"/>", 1 << 24},
        {"<e x=\"-2147483648\"/>", -(1 << 24)},
        {"<e x=\"99999999999999999999\"/>", 1 << 24},
        {"<e x=\"12abc\"/>", 12},
        {"<e/>", 7},
    };
    // The temporary XmlElement lives until the end of the whole expression, so the pointer from
    // get() stays valid during the call.
    for (const auto& c : places) EXPECT_EQ(GetXmlPlace(XmlElement(c.xml).get(), "x", 7), c.expected) << c.xml;
}

TEST(XmlGetters, NumbersAndBooleansFallBackToTheAlternativeName) {
    // An empty width counts as missing, so w="7" is taken. A width that is present but not a
    // number does not fall back: "abc" gives 0, neither the alternative nor the default -1.
    const struct {
        const char* xml;
        int expected;
    } ints[] = {
        {"<e w=\"5\"/>", 5},
        {"<e width=\"\" w=\"7\"/>", 7},
        {"<e width=\"3\" w=\"7\"/>", 3},
        {"<e/>", -1},
        {"<e width=\"12abc\"/>", 12},
        {"<e width=\"abc\"/>", 0},
        {"<e width=\" -4\"/>", -4},
    };
    for (const auto& c : ints) EXPECT_EQ(GetXmlInt(XmlElement(c.xml).get(), "width", -1, "w"), c.expected) << c.xml;
    EXPECT_EQ(GetXmlInt(nullptr, "width", 9, "w"), 9);
    EXPECT_EQ(GetXmlInt(XmlElement("<e w=\"5\"/>").get(), "width", -1), -1);  // no alternative given

    EXPECT_FLOAT_EQ(GetXmlFloat(XmlElement("<e s=\"0.25\"/>").get(), "scale", 1.0f, "s"), 0.25f);
    EXPECT_FLOAT_EQ(GetXmlFloat(XmlElement("<e/>").get(), "scale", 1.5f, "s"), 1.5f);

    // Only "1" and lower-case "true" are true. The default passed is true, so each false row
    // proves that the value was read and not defaulted.
    const struct {
        const char* value;
        bool expected;
    } bools[] = {{"1", true}, {"true", true}, {"TRUE", false}, {"yes", false}, {"0", false}, {"false", false}};
    for (const auto& c : bools) {
        std::string xml = std::string("<e v=\"") + c.value + "\"/>";
        EXPECT_EQ(GetXmlBool(XmlElement(xml.c_str()).get(), "visible", true, "v"), c.expected) << c.value;
    }
    EXPECT_TRUE(GetXmlBool(XmlElement("<e/>").get(), "visible", true, "v"));
    EXPECT_FALSE(GetXmlBool(XmlElement("<e visible=\"\"/>").get(), "visible", false));
}

TEST(XmlGetters, StringsKeepEmptyAttributesAndDefaultOtherwise) {
    XmlElement e("<e name=\"\" title=\"Hi\"/>");
    // Unlike the number getters, which pass over an empty attribute, this one returns it as it is.
    EXPECT_EQ(GetXmlString(e.get(), "name", "def"), "");
    EXPECT_EQ(GetXmlString(e.get(), "title", "def"), "Hi");
    EXPECT_EQ(GetXmlString(e.get(), "none", "def"), "def");
    EXPECT_EQ(GetXmlString(nullptr, "title", "def"), "def");
}

TEST(XmlGetters, ColoursFromDottedDecimalOrHex) {
    // Four different channels, so a default returned with channels swapped would show.
    const ColorF def{0.1f, 0.2f, 0.3f, 0.4f};
    const struct {
        const char* xml;
        ColorF expected;
    } cases[] = {
        {"<e c=\"ff0000\"/>", {1, 0, 0, 1}},
        {"<e c=\"80ff0000\"/>", {1, 0, 0, 128 / 255.0f}},
        {"<e c=\"255.0.0.128\"/>", {1, 0, 0, 128 / 255.0f}},
        {"<e c=\"0x0000ff\"/>", {0, 0, 1, 1}},
        {"<e c=\"00FF00\"/>", {0, 1, 0, 1}},
        {"<e/>", def},
        {"<e c=\"\"/>", def},
        {"<e c=\"#ff0000\"/>", def},  // neither form: the default
    };
    for (const auto& c : cases) {
        ColorF got = GetXmlColor(XmlElement(c.xml).get(), "c", def);
        EXPECT_FLOAT_EQ(got.r, c.expected.r) << c.xml;
        EXPECT_FLOAT_EQ(got.g, c.expected.g) << c.xml;
        EXPECT_FLOAT_EQ(got.b, c.expected.b) << c.xml;
        EXPECT_FLOAT_EQ(got.a, c.expected.a) << c.xml;
    }
}

// Numbers are stored as they are read, so a failed call can leave the array half filled: "1,2,3"
// returns false with {1, 2, 3, 9}. Callers must check the result before using the values.
TEST(XmlGetters, RectNeedsFourNumbers) {
    const struct {
        const char* value;
        const char* sep;
        bool ok;
        int out[4];
    } cases[] = {
        {"1,2,3,4", ",", true, {1, 2, 3, 4}},
        {"1.2.3.4", ".", true, {1, 2, 3, 4}},
        {"-1, -2, 3,4", ",", true, {-1, -2, 3, 4}},
        {"1,2,3", ",", false, {1, 2, 3, 9}},
        {"1.2.3.4", ",", false, {1, 9, 9, 9}},
        {"", ",", false, {9, 9, 9, 9}},
    };
    for (const auto& c : cases) {
        // Reset for each row, so a 9 left over marks a slot the getter did not write.
        int out[4] = {9, 9, 9, 9};
        std::string xml = std::string("<e r=\"") + c.value + "\"/>";
        EXPECT_EQ(GetXmlRect(XmlElement(xml.c_str()).get(), "r", out, c.sep), c.ok) << c.value;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.out[i]) << c.value << " #" << i;
    }
}

TEST(XmlGetters, ListsPointsPairsTextAndChildren) {
    XmlElement e("<e list=\"a, b,,c \" pts=\"10,20;30,40;7;\" fp=\"0.5,1.5; -2,3\">hello<c id=\"1\"/><d/><c id=\"2\"/></e>");
    // Starts non-empty to show that the list getter replaces its output, and empties it when the
    // attribute is missing. Items are trimmed and empty ones dropped, so "a, b,,c " yields three.
    std::vector<std::string> list{"old"};
    GetXmlList(e.get(), "list", ',', list);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
    GetXmlList(e.get(), "none", ',', list);
    EXPECT_TRUE(list.empty());

    std::vector<IntPoint> points{{1, 1}};
    GetXmlPoints(e.get(), "pts", points);  // appends; "7" lacks a y and is skipped
    // One point from before plus two parsed. The assertion stops the test before the indexing
    // below could run past the end.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].x, 10);
    EXPECT_EQ(points[1].y, 20);
    EXPECT_EQ(points[2].x, 30);
    EXPECT_EQ(points[2].y, 40);

    std::vector<FloatPair> pairs;
    GetXmlFloatPairs(e.get(), "fp", pairs);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_FLOAT_EQ(pairs[0].x, 0.5f);
    EXPECT_FLOAT_EQ(pairs[1].x, -2.0f);
    EXPECT_FLOAT_EQ(pairs[1].y, 3.0f);

    EXPECT_EQ(GetXmlText(e.get()), "hello");
    // Text counts only when it is the element's first child; here <c/> comes first, so the result
    // is empty.
    EXPECT_EQ(GetXmlText(XmlElement("<e><c/>text</e>").get()), "");
    EXPECT_EQ(GetXmlText(nullptr), "");

    std::vector<TiXmlElement*> children;
    GetXmlChildren(e.get(), "c", children);
    GetXmlChildren(e.get(), "c", children);  // appends again
    // Two matches per call, twice, with <d/> left out. The pointers belong to e's document and
    // last only as long as it does.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_STREQ(children[0]->Attribute("id"), "1");
    EXPECT_STREQ(children[1]->Attribute("id"), "2");
    GetXmlChildren(nullptr, "c", children);
    EXPECT_EQ(children.size(), 4u);
}

// The parser descends one stack level per level of nesting: a document nested deeper than
// the bound is refused before it is parsed, as a broken file, with one line saying so.
// Comments, character data and quoted attribute values holding tags nest nothing; empty
// elements and closed ones give their level back.
TEST(XmlLoad, DocumentsNestedPastTheBoundAreRefusedBeforeParsing) {
    UseGameIdentity();
    ScopedWorkDir work;
    // Wraps inner in the given number of open elements: nested(2, "<leaf/>") gives two <e> tags,
    // the leaf, then two </e> tags.
    const auto nested = [](int levels, const std::string& inner) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += "<e a='1'>";
        text += inner;
        for (int i = 0; i < levels; ++i) text += "</e>";
        return text;
    };
    const std::string bound = std::to_string(kDeepestXmlNesting);
    // Tag-like text in every place where it must not count, including a '>' inside quotes that
    // must not end its tag. With bound - 1 levels around it, only one level is spare, so counting
    // two of these would refuse the file.
    const std::string noise = "<!-- <x><x><x> --><![CDATA[<y><y>]]><?pi <z>?><!DOCTYPE <w>><q a='>' b=\"<r>\"/>";
    std::string siblings;
    // Four thousand elements but never more than three levels deep, root included: depth is what
    // counts, not the number of elements.
    for (int i = 0; i < 2000; ++i) siblings += "<s><t/></s>";
    const struct {
        const char* what;
        std::string text;
        bool loads;
    } cases[] = {
        {"at the bound", nested(kDeepestXmlNesting, "<leaf/>"), true},
        {"noise at the bound", nested(kDeepestXmlNesting - 1, noise + "<leaf/>" + noise), true},
        {"many shallow siblings", "<root>" + siblings + "</root>", true},
        {"one past the bound", nested(kDeepestXmlNesting + 1, ""), false},
        {"forty thousand levels", nested(40000, ""), false},
        {"opened and never closed", std::string("\n") + [] {
             std::string t;
             for (int i = 0; i < 100000; ++i) t += "<a>";
             return t;
         }(), false},
    };
    for (const auto& c : cases) {
        work.Write("assets/deep.xml", c.text);
        DestroyLog();
        // The log is shut down before its file is removed, so each row starts with no lines from
        // the one before.
        std::remove((UserFolder() + "/log.txt").c_str());
        TiXmlElement* root = LoadXml("deep.xml");
        EXPECT_EQ(root != nullptr, c.loads) << c.what;
        ReleaseSharedXml();
        DestroyLog();
        const std::string log = ReadFile(UserFolder() + "/log.txt");
        if (c.loads) {
            EXPECT_EQ(log, "") << c.what;
        } else {
            // rfind with position 0 tests whether the log starts with this text. The line number
            // is left out because it differs between rows.
            EXPECT_EQ(log.rfind("description deep.xml refused: its elements nest deeper than " + bound +
                                    " levels, from line ",
                                0),
                      0u)
                << c.what << ": " << log.substr(0, 300);
            EXPECT_EQ(log.find("File not found"), std::string::npos) << c.what << ": the file is there";
        }
    }
    // The line named is the one of the first element past the bound.
    work.Write("assets/deep.xml", "<r>\n\n" + nested(kDeepestXmlNesting, ""));
    DestroyLog();
    EXPECT_EQ(LoadXml("deep.xml"), nullptr);
    DestroyLog();
    EXPECT_NE(ReadFile(UserFolder() + "/log.txt").find(" levels, from line 3\n"), std::string::npos);
}

// A description file far larger than any description is refused unread, as a broken file:
// read, its objects, pictures and log lines would keep a load busy for minutes.
TEST(XmlLoad, FilesPastTheLargestDescriptionAreRefusedUnread) {
    UseGameIdentity();
    ScopedWorkDir work;
    // The tags around the filler take 20 bytes, so the file is exactly 8388608 bytes long: the
    // largest size still accepted.
    const std::string big = "<root><!--" + std::string((8u << 20) - 20, 'c') + "--></root>";
    work.Write("assets/big.xml", big);
    // Trailing blanks leave the XML well formed, so only the size, 64 bytes over, can be the
    // reason for refusal.
    work.Write("assets/bigger.xml", big + std::string(64, ' '));
    DestroyLog();
    std::remove((UserFolder() + "/log.txt").c_str());
    EXPECT_NE(LoadXml("big.xml"), nullptr);
    ReleaseSharedXml();
    EXPECT_EQ(LoadXml("bigger.xml"), nullptr);
    EXPECT_EQ(gSharedXmlDocument, nullptr);
    DestroyLog();
    EXPECT_EQ(ReadFile(UserFolder() + "/log.txt"), "description bigger.xml refused: it is " +
                                                       std::to_string(big.size() + 64) +
                                                       " bytes, larger than any description (8388608 bytes)\n");
}

// A file of 4 GiB and a few bytes (sparse: it takes no room on the disk) is refused for its
// size, not taken for the few bytes its size cut to 32 bits would give.
TEST(XmlLoad, AFileOfGigabytesIsRefusedForItsSize) {
    UseGameIdentity();
    ScopedWorkDir work;
    work.Write("assets/huge.xml", "<root/>");
    // Cut to 32 bits, this size would be 7, exactly the length of "<root/>", and the load would
    // wrongly succeed. The relative path works because the scratch folder is the current
    // directory.
    ASSERT_EQ(truncate("assets/huge.xml", (int64_t{4} << 30) + 7), 0);
    DestroyLog();
    std::remove((UserFolder() + "/log.txt").c_str());
    EXPECT_EQ(LoadXml("huge.xml"), nullptr);
    TFile file("huge.xml", "rb");
    // GetSize stops at its largest value, 2147483647, for bigger files, which is why the message
    // below says "or more".
    EXPECT_EQ(file.GetSize(), TFile::kLargestSize);
    DestroyLog();
    EXPECT_EQ(ReadFile(UserFolder() + "/log.txt"),
              "description huge.xml refused: it is 2147483647 bytes or more, larger than any description "
              "(8388608 bytes)\n");
}
