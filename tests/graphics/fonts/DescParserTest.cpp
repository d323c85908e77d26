/*
 * Feeds descriptor text to the parser and checks which commands, start lines and messages come
 * out. A probe subclass sits where a real command handler would and turns each element list back
 * into text, so expectations are plain strings. Single commands go straight through RunCommand,
 * while the fixture writes bytes under assets/ and runs ParseFile, which adds line counting,
 * comments, encodings and command endings.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/Log.h"
#include "core/TextUtils.h"
#include "graphics/fonts/DescParser.h"

using namespace testsupport;

namespace {

// Records every command as the text of its element list, and every message.
class ProbeParser : public DescParserW {
public:
    explicit ProbeParser(uint8_t flags = kSemicolonEndsCommand) { mFlags = flags; }
    bool Error(const std::u16string& message) override {
        messages.push_back(WideToUtf8(message));
        return DescParserW::Error(message);
    }
    bool HandleCommand(ListDataElement& elements) override {
        std::string text = WideToUtf8(DataElementToText(&elements));
        commands.push_back(text);
        lines.push_back(mCommandLine);
        // False only when the text starts with "(Fail"; a text without it gives npos, which counts
        // as success. The command is recorded first, so a refused one still appears in the list.
        return text.find("(Fail") != 0;
    }
    std::vector<std::string> commands;
    std::vector<int> lines;
    std::vector<std::string> messages;
};

// An empty result stands for an empty list here, which lets the case table write "" for no
// commands or no messages.
std::string Join(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : " | ") + s;
    return out;
}

}  // namespace

TEST(DescParserTest, TokenizerCases) {
    struct Case {
        const char* text;
        bool ok;
        const char* command;  // the element list handed over, "" when none
        const char* message;  // the parser's message, "" when none
    };
    const Case cases[] = {
        {"A (b)", true, "(A, (b))", ""},
        {"A(b)", false, "", "Unexpected List Start"},
        {"(A) b", false, "", "Missing Command"},
        {",", true, "", ""},
        {" \t,\n, ", true, "", ""},
        {"A b)", false, "", "Unexpected List End"},
        {"A (b", false, "", "Unterminated List"},
        {"A 'b", false, "", "Unterminated Single Quotes"},
        {"A \"b", false, "", "Unterminated Double Quotes"},
        {"A 'b\" c'", true, "(A, 'b\" c')", ""},
        {"A x'y z'w", true, "(A, x'y z'w)", ""},
        {"A (1,2)(3) ((4))", true, "(A, (1, 2), (3), ((4)))", ""},
        {"A (1)b", true, "(A, (1), b)", ""},
        {"A \"a\\\"b\"", true, "(A, \"a\"b\")", ""},
        {"A b\\ c \\(d\\)", true, "(A, b c, (d))", ""},
        {"A b\\", true, "(A, b)", ""},
        {"A '(x, y)'", true, "(A, '(x, y)')", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ProbeParser p;
        EXPECT_EQ(p.RunCommand(WidenBytes(c.text)), c.ok);
        EXPECT_EQ(Join(p.commands), c.command);
        EXPECT_EQ(Join(p.messages), c.message);
    }
}

// None of the lists is closed, so reaching the end would report "Unterminated List"; the other
// message shows that parsing stopped at the nesting bound.
TEST(DescParserTest, DeepNestingFailsInsteadOfExhaustingTheStack) {
    ProbeParser p;
    EXPECT_FALSE(p.RunCommand(u"A " + std::u16string(100000, u'(')));
    EXPECT_EQ(Join(p.messages), "Unexpected List Start");
    EXPECT_TRUE(p.commands.empty());
}

TEST(DescParserTest, UnquoteAndLiterals) {
    EXPECT_EQ(Unquote(u"'it''s'"), u"it's");
    EXPECT_EQ(Unquote(u"\"a\"b\""), u"ab");
    EXPECT_EQ(Unquote(u"\"'\""), u"'");
    EXPECT_EQ(Unquote(u"'say \"hi\"'"), u"say \"hi\"");
    EXPECT_EQ(Unquote(u"plain'x'"), u"plain'x'");
    // The first character decides: a digit, a sign or a quote makes a literal, even if the quote
    // is never closed.
    for (const char16_t* literal : {u"0", u"9x", u"-a", u"+1", u"'q", u"\"q"}) EXPECT_TRUE(IsLiteralToken(literal));
    for (const char16_t* name : {u"", u"a1", u"_x", u".5"}) EXPECT_FALSE(IsLiteralToken(name));
}

class DescParserFileTest : public ::testing::Test {
protected:
    ScopedWorkDir dir;
    std::vector<std::string> Parse(const std::string& bytes, bool expectOk = true, uint8_t flags = 1) {
        dir.Write("assets/f.txt", bytes);
        ProbeParser p(flags);
        EXPECT_EQ(p.ParseFile("f.txt"), expectOk);
        // The line number is back at 0 after success and failure alike, so the probe has to copy
        // it while a command is being handled.
        EXPECT_EQ(p.GetCommandLine(), 0);
        lines = p.lines;
        return p.commands;
    }
    std::vector<int> lines;
};

TEST_F(DescParserFileTest, CommandsCommentsAndLines) {
    // A # opens a comment only where a command could begin; inside a command it is part of a word.
    const std::string text =
        "# a comment line\r\n"
        "\r\n"
        "   CreateLayer Main; # comment after a command\r\n"
        "LayerSetCharWidths Main\r\n"
        "   ('a', 'b')\r\n"
        "   (1 2);\r\n"
        "  # indented comment ; not a command\n"
        "Define X #notacomment;Define Y 'a;b';\n"
        "Define Z \"\\\"\";;\n"
        "Last";
    auto commands = Parse(text);
    ASSERT_EQ(commands.size(), 6u);
    EXPECT_EQ(commands[0], "(CreateLayer, Main)");
    EXPECT_EQ(commands[1], "(LayerSetCharWidths, Main, ('a', 'b'), (1, 2))");
    EXPECT_EQ(commands[2], "(Define, X, #notacomment)");
    EXPECT_EQ(commands[3], "(Define, Y, 'a;b')");
    EXPECT_EQ(commands[4], "(Define, Z, \"\"\")");
    EXPECT_EQ(commands[5], "(Last)");
    EXPECT_EQ(lines, (std::vector<int>{3, 4, 8, 8, 9, 10}));
}

TEST_F(DescParserFileTest, FailingCommandStopsTheFile) {
    auto commands = Parse("A 1;\nFail here;\nB 2;\n", false);
    EXPECT_EQ(commands, (std::vector<std::string>{"(A, 1)", "(Fail, here)"}));
    commands = Parse("A 1;\nB (2;\nC 3;\n", false);
    // The unterminated list fails before the handler is called, so B is not recorded, unlike Fail
    // above.
    EXPECT_EQ(commands, (std::vector<std::string>{"(A, 1)"}));
}

TEST_F(DescParserFileTest, Encodings) {
    // UTF-16 little endian with its mark.
    std::string le = "\xFF\xFE";
    // Low byte first: U+0416 is written as 16 04 and comes back as UTF-8 D0 96.
    for (char16_t c : std::u16string(u"A \u0416;B 1")) le += char(c & 0xFF), le += char(c >> 8);
    EXPECT_EQ(Parse(le), (std::vector<std::string>{"(A, \xD0\x96)", "(B, 1)"}));
    // Big endian: every unit byte-swapped.
    std::string be = "\xFE\xFF";
    for (char16_t c : std::u16string(u"A \u00E9")) be += char(c >> 8), be += char(c & 0xFF);
    EXPECT_EQ(Parse(be), (std::vector<std::string>{"(A, \xC3\xA9)"}));
    // No mark: one byte, one character; a UTF-8 mark is just three more characters.
    EXPECT_EQ(Parse("A \xE9"), (std::vector<std::string>{"(A, \xC3\xA9)"}));
    EXPECT_EQ(Parse("\xEF\xBB\xBF" "A"), (std::vector<std::string>{"(\xC3\xAF\xC2\xBB\xC2\xBF" "A)"}));
    // 0xFFFF ends a command in UTF-16 mode; a dangling odd byte is dropped.
    const std::string split("\xFF\xFE" "A\0\xFF\xFF" "B\0" "C", 9);
    EXPECT_EQ(Parse(split), (std::vector<std::string>{"(A)", "(B)"}));
    EXPECT_TRUE(Parse("").empty());
    EXPECT_EQ(Parse("X"), (std::vector<std::string>{"(X)"}));
}

TEST_F(DescParserFileTest, FirstColumnFlagEndsCommands) {
    // The indented 2 continues the first command, while B in the first column ends it without any
    // semicolon.
    auto commands = Parse("A 1\n  2\nB 3\n# c\nC\n", true, DescParserW::kFirstColumnEndsCommand);
    EXPECT_EQ(commands, (std::vector<std::string>{"(A, 1, 2)", "(B, 3)", "(C)"}));
    EXPECT_EQ(lines, (std::vector<int>{1, 3, 5}));
}

TEST(DescParserTest, MissingFileIsLogged) {
    ScopedWorkDir dir;
    DestroyLog();
    UseGameIdentity();
    ProbeParser p;
    EXPECT_FALSE(p.ParseFile("fonts/none.txt"));
    DestroyLog();
    EXPECT_NE(ReadFile(UserFolder() + "/log.txt").find("error load font file fonts/none.txt\n"), std::string::npos);
}
