/*
 * Pins down the edge cases of the text helpers: conversions between bytes, UTF-8 and UTF-16,
 * in-place trimming, splitting, path handling, number parsing and formatting. Most tests run a
 * table of inputs and expected results, and print the input when a row fails. The helpers report
 * bad input by an empty string, a replacement character or a false result, and which of these
 * applies is part of what callers rely on.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "core/TextUtils.h"

// Bytes from 0x80 up must widen as unsigned values. Through a signed char, 0xE9 would be
// sign-extended to 0xFFE9 instead of U+00E9.
TEST(TextUtils, WidenBytesKeepsEveryByteValue) {
    EXPECT_EQ(WidenBytes(std::string("a\xE9\xFF", 3)), std::u16string(u"a\u00E9\u00FF"));
}

TEST(TextUtils, WideToNarrowMapsLatin1AndFailsAbove255) {
    EXPECT_EQ(WideToNarrow(u"a\u00E9\u00FF"), std::string("a\xE9\xFF"));
    EXPECT_EQ(WideToNarrow(u""), "");
    // The failure is total: the "abc" before the bad character is not returned. An empty result
    // can therefore mean either empty input or a failed conversion.
    EXPECT_EQ(WideToNarrow(u"abc\u0100def"), "");
    EXPECT_EQ(WideToNarrow(u"\u20AC"), "");
}

TEST(TextUtils, Utf8RoundTripsIncludingCharactersOutsideTheBmp) {
    struct Case {
        std::string utf8;
        std::u16string wide;
    } cases[] = {
        {"", u""},
        {"plain", u"plain"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\xE2\x82\xAC 5", u"\u20AC 5"},
        {"\xF0\x9F\x80\x84!", u"\U0001F004!"},  // a surrogate pair in UTF-16
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(WideToUtf8(c.wide), c.utf8) << c.utf8;
    }
    // U+1F004 lies above U+FFFF and so takes two units, 0xD83C and 0xDC04. Sizes on the wide side
    // count units, not characters.
    EXPECT_EQ(Utf8ToWide("\xF0\x9F\x80\x84").size(), 2u);
}

// Each rejected byte gives one U+FFFD and decoding resumes at the next byte. In E2 82 'x' the two
// bytes of the broken character give two marks and the 'x' survives. Some literals are split in
// two because a hex escape would otherwise swallow a following letter such as 'b'.
TEST(TextUtils, MalformedUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string wide;
    } cases[] = {
        {"a\x80" "b", u"a\uFFFDb"},                 // stray continuation byte
        {"a\xC3", u"a\uFFFD"},                      // truncated at the end
        {"\xE2\x82" "x", u"\uFFFD\uFFFDx"},         // truncated in the middle
        {"\xC0\xAF", u"\uFFFD\uFFFD"},              // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},    // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xFF", u"\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToWide(c.utf8), c.wide);
    // Lone surrogates on the wide side are not encodable either.
    EXPECT_EQ(WideToUtf8(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(WideToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

TEST(TextUtils, Utf8ConversionsStopAtTheirLimitsOnAWholeCharacter) {
    // 5,333 three-byte characters fill 15,999 bytes; the next one does not fit.
    std::u16string euros(5334, u'\u20AC');
    std::string utf8 = WideToUtf8(euros);
    EXPECT_EQ(utf8.size(), 15999u);
    // Had the output been cut in the middle of a character, the text decoded from it would end in
    // replacement characters. Text past the limit is dropped without any error.
    EXPECT_EQ(Utf8ToWide(utf8), std::u16string(5333, u'\u20AC'));

    // 9,998 units then a pair: the pair would pass 9,999 units and is left out whole.
    std::string text = std::string(9998, 'a') + "\xF0\x9F\x80\x84";
    std::u16string wide = Utf8ToWide(text);
    EXPECT_EQ(wide, std::u16string(9998, u'a'));
    // Characters of one unit can fill the limit exactly, while the pair above left its text one
    // unit short.
    EXPECT_EQ(Utf8ToWide(std::string(20000, 'b')).size(), kMaxUtf16Units);
}

// '@' and '[' are the neighbours of 'A' to 'Z' in ASCII, '`' and '{' those of 'a' to 'z', so a
// range that is off by one would show here.
TEST(TextUtils, CaseChangesTouchOnlyAsciiLetters) {
    EXPECT_EQ(ToLower(std::string("AbZ09\xC9[@")), std::string("abz09\xC9[@"));
    EXPECT_EQ(ToUpperW(u"azAZ\u00E9\u0430{`"), std::u16string(u"AZAZ\u00E9\u0430{`"));
}

TEST(TextUtils, StrEqualsComparesUpToTheFirstZero) {
    EXPECT_TRUE(StrEquals("abc", "abc"));
    EXPECT_FALSE(StrEquals("abc", "abd"));
    EXPECT_FALSE(StrEquals("abc", "ab"));
    EXPECT_TRUE(StrEquals("ab\0x", "ab\0y"));
    // Null equals only null. It is not treated as an empty string, whichever side it is on.
    EXPECT_TRUE(StrEquals(nullptr, nullptr));
    EXPECT_FALSE(StrEquals(nullptr, ""));
    EXPECT_FALSE(StrEquals("", nullptr));
}

// Trimming works inside the caller's buffer: trailing spaces are overwritten with zeros and the
// result points past the leading ones. The buffer must be writable, and the result is not the
// start of it.
TEST(TextUtils, TrimSpaces) {
    EXPECT_EQ(TrimSpaces(nullptr), nullptr);

    char empty[] = "";
    EXPECT_EQ(TrimSpaces(empty), empty);

    char spaces[] = "  ";
    // With nothing but spaces the result is the terminating zero itself, and the spaces before it
    // stay unchanged.
    EXPECT_EQ(TrimSpaces(spaces), spaces + 2);
    EXPECT_EQ(std::memcmp(spaces, "  \0", 3), 0);

    char padded[] = "  a b  ";
    char* r = TrimSpaces(padded);
    EXPECT_EQ(r, padded + 2);
    EXPECT_STREQ(r, "a b");
    EXPECT_EQ(std::memcmp(padded, "  a b\0\0", 8), 0);

    char tabs[] = "\ta\t";  // only ' ' counts as a space
    EXPECT_STREQ(TrimSpaces(tabs), "\ta\t");
}

TEST(TextUtils, SplitStringTrimsAndDropsEmptyPieces) {
    struct Case {
        const char* text;
        char sep;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a, b", ',', {"a", "b"}},
        {"a,,b,", ',', {"a", "b"}},
        {",a", ',', {"a"}},
        {"  one  ;two words ; ", ';', {"one", "two words"}},
        {" , ,", ',', {}},
        {"", ',', {}},
        {nullptr, ',', {}},
        {"x", ',', {"x"}},
    };
    for (const Case& c : cases) {
        // The old entry shows that the output is replaced, not appended to, even when the text is
        // null or yields no pieces.
        std::vector<std::string> out = {"stale"};
        EXPECT_EQ(SplitString(c.text, c.sep, out), int(c.pieces.size())) << (c.text ? c.text : "null");
        EXPECT_EQ(out, c.pieces) << (c.text ? c.text : "null");
    }
}

// Both kinds of slash separate folders, and the last one of either kind decides. The base name
// loses only what follows its last dot, so "file.tar.gz" gives "file.tar". A dot in a folder's
// name does not count, and ".hidden" has nothing before its dot, which leaves an empty name.
TEST(TextUtils, GetDirectoryAndFileBaseName) {
    EXPECT_EQ(GetDirectory("a/b\\c.txt", true), "a/b\\");
    EXPECT_EQ(GetDirectory("a/b\\c.txt", false), "a/b");
    EXPECT_EQ(GetDirectory("a\\b/c.txt", false), "a\\b");
    EXPECT_EQ(GetDirectory("c.txt", true), "");
    EXPECT_EQ(GetDirectory("/x", true), "/");

    struct Case {
        const char* path;
        const char* base;
    } cases[] = {
        {"a.d/b", "b"},          {"b.c", "b"},         {"abc", "abc"},
        {"dir/file.tar.gz", "file.tar"}, {"dir\\f.png", "f"}, {"dir/", ""},
        {".hidden", ""},         {"a/b.c/", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GetFileBaseName(c.path), c.base) << c.path;
}

// Each leading "../" takes one folder off the base, and any left over stay in front: "../../x"
// onto "a/" gives "../x". A ".." further inside the path is kept, and one in the base cannot be
// taken off. A path with a drive ignores the base, while one starting with a slash takes only the
// base's drive. A backslash on either side turns all separators of the joined path into
// backslashes.
TEST(TextUtils, JoinPath) {
    struct Case {
        const char* relative;
        const char* base;
        const char* result;
    } cases[] = {
        {"img.png", "fonts/", "fonts/img.png"},
        {"img.png", "fonts", "fonts/img.png"},
        {"../img.png", "fonts/big/", "fonts/img.png"},
        {"../../x", "a/", "../x"},
        {"a/../b", "f/", "f/a/../b"},
        {"./a/b", "f/", "f/a/b"},
        {"../x", "../", "../../x"},
        {"x", "C:\\data\\", "C:\\data\\x"},
        {"C:/x", "fonts/", "C:/x"},
        {"/x", "D:\\data\\", "D:\\x"},
        {"/x", "D:/data/", "D:/x"},
        {"sub\\img.png", "fonts/", "fonts\\sub\\img.png"},
        {"sub/img.png", "a\\b", "a\\b\\sub\\img.png"},
        {"img.png", "", "img.png"},
        {"../img.png", "", "../img.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinPath(c.relative, c.base), c.result) << c.relative << " onto " << c.base;
}

// An 'x' is accepted only as the second character, after '0' or '-', so "-x1F" is -31 while "-0x1"
// and "x1" fail. A prefix without digits counts as zero. Large values keep their low 32 bits:
// 4294967297 is 2^32 + 1 and gives 1.
TEST(TextUtils, ParseInt) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"0", true, 0},        {"42", true, 42},        {"-17", true, -17},
        {"0x1F", true, 31},    {"0XfF", true, 255},     {"-x1F", true, -31},
        {"0x", true, 0},       {"-", true, 0},          {"", false, 0},
        {"12a", false, 0},     {"x1", false, 0},        {"-0x1", false, 0},
        {"5x1", false, 0},     {"0x1x", false, 0},      {"1F", false, 0},
        {" 1", false, 0},      {"1 ", false, 0},        {"+1", false, 0},
        {"--1", false, 0},     {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"2147483648", true, INT_MIN},   // wraps as 32-bit arithmetic
        {"4294967297", true, 1},
        {"0xFFFFFFFF", true, -1},
        {"0x100000001", true, 1},
    };
    for (const Case& c : cases) {
        // Starting from 99 shows that a failed parse also writes the output, setting it to 0. A
        // caller's default does not survive a failure.
        int out = 99;
        EXPECT_EQ(ParseInt(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
        out = 99;
        EXPECT_EQ(ParseIntW(WidenBytes(c.text), out), c.ok) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
    int out = 99;
    EXPECT_FALSE(ParseIntW(u"1\u0661", out));  // a non-ASCII digit is no digit
    EXPECT_EQ(out, 0);
}

// Digits may be missing on either side of the point, or on both, so "." and "-" are valid zeros.
// Exponents, a plus sign, hex and surrounding spaces all fail, and a failure sets the output to 0.
TEST(TextUtils, ParseFloat) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    } cases[] = {
        {"3.25", true, 3.25f}, {"-.5", true, -0.5f}, {".", true, 0.0f},
        {"7", true, 7.0f},     {"7.", true, 7.0f},   {"-2.125", true, -2.125f},
        {"0.001", true, 0.001f}, {"-", true, 0.0f},
        {"", false, 0.0f},     {"1e5", false, 0.0f}, {"1.2.3", false, 0.0f},
        {"1.5 ", false, 0.0f}, {" 1", false, 0.0f},  {"abc", false, 0.0f},
        {"0x10", false, 0.0f}, {"+1", false, 0.0f},
    };
    for (const Case& c : cases) {
        float out = 99;
        EXPECT_EQ(ParseFloat(c.text, out), c.ok) << c.text;
        EXPECT_FLOAT_EQ(out, c.value) << c.text;
        out = 99;
        EXPECT_EQ(ParseFloatW(WidenBytes(c.text), out), c.ok) << c.text;
        EXPECT_FLOAT_EQ(out, c.value) << c.text;
    }
}

TEST(TextUtils, FormatStringAtEveryBufferSize) {
    EXPECT_EQ(FormatString("%s=%d", "level", 12), "level=12");
    EXPECT_EQ(FormatString("%s", ""), "");
    // Around the short buffer's edge, and far past the largest buffer a fixed scheme would use.
    for (size_t len : {159u, 160u, 161u, 320u, 321u, 5000u, 2000000u}) {
        std::string arg(len, 'q');
        std::string out = FormatString("<%s>", arg.c_str());
        ASSERT_EQ(out.size(), len + 2);
        // Length, both end characters and the middle are checked, so text that was cut or shifted
        // when the buffer grew would be noticed.
        EXPECT_EQ(out.front(), '<');
        EXPECT_EQ(out.back(), '>');
        EXPECT_EQ(out.substr(1, len), arg);
    }
}

TEST(TextUtils, FormatThousands) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},        {5, "5"},           {999, "999"},       {1000, "1,000"},
        {12345, "12,345"}, {123456, "123,456"}, {1234567, "1,234,567"},
        {INT_MAX, "2,147,483,647"}, {-5, ""}, {INT_MIN, ""},
    };
    // Groups of three are counted from the right, so 12345 becomes "12,345". A negative number
    // gives an empty string, not a signed one.
    for (const Case& c : cases) EXPECT_EQ(FormatThousands(c.value), c.text) << c.value;
}
