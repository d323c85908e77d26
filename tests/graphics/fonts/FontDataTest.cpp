#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "core/Log.h"
#include "core/TextUtils.h"
#include "graphics/fonts/FontData.h"

using namespace testsupport;

namespace {

// Font data that keeps its messages, so that tests can read the parser's own texts.
class RecordingFontData : public FontData {
public:
    bool Error(const std::u16string& message) override {
        messages.push_back(WideToUtf8(message));
        return false;
    }
    // Runs each ';'-separated command; the result of the last one.
    bool Run(const std::string& commands) {
        messages.clear();
        bool ok = true;
        for (const std::string& c : Split(commands)) ok = RunCommand(WidenBytes(c));
        return ok;
    }
    std::string Messages() const {
        std::string out;
        for (const auto& m : messages) out += (out.empty() ? "" : " / ") + m;
        return out;
    }
    std::string Define(const std::string& name) {
        const DataElement* d = GetDefine(WidenBytes(name));
        return d ? WideToUtf8(DataElementToText(d)) : "<none>";
    }
    FontLayer* Layer(const std::string& name) {
        auto it = mLayerTable.find(ToUpperW(WidenBytes(name)));
        return it == mLayerTable.end() ? nullptr : it->second;
    }
    std::vector<std::string> messages;

private:
    static std::vector<std::string> Split(const std::string& text) {
        std::vector<std::string> out;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find(';', start);
            if (end == std::string::npos) end = text.size();
            out.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return out;
    }
};

}  // namespace

TEST(FontDataTest, DefinitionsAndReaders) {
    RecordingFontData f;
    EXPECT_TRUE(f.Run("Define FOO 12;Define foo 13"));
    EXPECT_EQ(f.mDefines.size(), 1u);
    EXPECT_EQ(f.Define("Foo"), "13");

    for (const char* bad : {"Define 1X 2", "Define -a 2", "Define +a 2", "Define 'a' 2", "Define (a) 2"}) {
        EXPECT_FALSE(f.Run(bad)) << bad;
        EXPECT_EQ(f.Messages(), "Invalid Paramater Type") << bad;
    }
    EXPECT_FALSE(f.Run("Define A"));
    EXPECT_EQ(f.Messages(), "Invalid Number of Parameters");

    // A quoted value keeps its quotes in the table; GetString drops them, a list naming
    // it carries them on.
    ASSERT_TRUE(f.Run("Define Q 'x y';Define L (Q, 'z', 7)"));
    EXPECT_EQ(f.Define("Q"), "'x y'");
    std::u16string s;
    SingleDataElementW nameQ(u"q");
    EXPECT_TRUE(f.GetString(&nameQ, s));
    EXPECT_EQ(s, u"x y");
    std::vector<std::u16string> list;
    SingleDataElementW nameL(u"l");
    EXPECT_TRUE(f.GetStringList(&nameL, list));
    EXPECT_EQ(list, (std::vector<std::u16string>{u"'x y'", u"z", u"7"}));
    SingleDataElementW quoted(u"'it''s'");
    EXPECT_TRUE(f.GetString(&quoted, s));
    EXPECT_EQ(s, u"it's");

    // A definition is fixed when made.
    ASSERT_TRUE(f.Run("Define A 1;Define B (A, (A));Define C A;Define A 2"));
    EXPECT_EQ(f.Define("B"), "(1, (1))");
    EXPECT_EQ(f.Define("C"), "1");

    // Names that refer to nothing.
    EXPECT_FALSE(f.Run("Define D (1, zz)"));
    EXPECT_EQ(f.Messages(), "Unable to Dereference \"zz\"");
    EXPECT_EQ(f.Define("D"), "<none>");
    SingleDataElementW unknown(u"nothing");
    EXPECT_FALSE(f.GetStringList(&unknown, list));
    EXPECT_EQ(f.messages.back(), "Unable to Dereference \"nothing\"");
    f.messages.clear();
    EXPECT_FALSE(f.GetStringList(&nameQ, list));  // a single definition is no list: no message
    SingleDataElementW nameA(u"A");
    EXPECT_FALSE(f.GetStringList(&nameA, list));
    EXPECT_TRUE(f.messages.empty());

    ASSERT_TRUE(f.Run("CreateHorzSpanRectList R (10, 20, 0, 30) (5, 7);CreateHorzSpanRectList E (1 2 3 4) ()"));
    EXPECT_EQ(f.Define("R"), "((10, 20, 5, 30), (15, 20, 7, 30))");
    EXPECT_EQ(f.Define("E"), "()");
    for (const char* bad : {"CreateHorzSpanRectList R (1 2 3) (5)", "CreateHorzSpanRectList R (1 2 3 x4) (5)",
                            "CreateHorzSpanRectList (R) (1 2 3 4) (5)", "CreateHorzSpanRectList R (1 2 3 4) 5"}) {
        EXPECT_FALSE(f.Run(bad)) << bad;
        EXPECT_EQ(f.messages.back(), "Invalid Paramater Type") << bad;
    }
    EXPECT_EQ(f.Define("R"), "((10, 20, 5, 30), (15, 20, 7, 30))");

    std::vector<int32_t> ints;
    SingleDataElementW nameR(u"R");
    EXPECT_FALSE(f.GetIntList(&nameR, ints));  // items are lists
    ListDataElement numbers;
    f.Tokenize(u"1, 0x1F, -3, +4, 5", numbers, false);
    EXPECT_FALSE(f.GetIntList(&numbers, ints));
    EXPECT_EQ(ints, (std::vector<int32_t>{1, 31, -3}));  // the numbers before the bad one stay
    std::vector<float> floats;
    ListDataElement reals;
    f.Tokenize(u"0.5 '2' -1", reals, false);
    EXPECT_TRUE(f.GetFloatList(&reals, floats));
    EXPECT_EQ(floats, (std::vector<float>{0.5f, 2.0f, -1.0f}));
}

TEST(FontDataTest, AListIsReadAsItsResolvedCopyReads) {
    // A list of words is read straight, without its resolved copy: what it gives, and what
    // is reported, must be what resolving it first and reading the copy gives.
    RecordingFontData f;
    ASSERT_TRUE(f.Run("Define N 4;Define Q 'a b';Define L (1, 2)"));
    const char* lists[] = {
        "1, -2, +3", "'x', \"y z\", 0.5", "N, 5, N", "Q, 'q'", "",    // words alone
        "1, zz, 3", "1, (2), zz", "(1, zz), qq", "1, L, zz", "zz, L",  // names defined nowhere
        "1, (2, 3)", "N, L", "L",                                       // a list within
    };
    for (const char* text : lists) {
        ListDataElement list;
        ASSERT_TRUE(f.Tokenize(WidenBytes(text), list, false)) << text;
        f.messages.clear();
        std::vector<std::u16string> want;
        ListDataElement resolved;
        bool wantOk = f.Resolve(list, resolved);
        for (const DataElement* item : resolved.mItems) {
            if (!wantOk) break;
            if (item->IsList()) {
                want.clear();
                wantOk = false;
                break;
            }
            want.push_back(static_cast<const SingleDataElementW*>(item)->mText);
        }
        if (!wantOk) want.clear();
        const std::vector<std::string> wantMessages = f.messages;

        f.messages.clear();
        std::vector<std::u16string> got{u"stale"};
        EXPECT_EQ(f.GetStringList(&list, got), wantOk) << text;
        EXPECT_EQ(got, want) << text;
        EXPECT_EQ(f.messages, wantMessages) << text;
    }
}

TEST(FontDataTest, CommandCases) {
    struct Case {
        const char* commands;  // run after a layer L with data for 'A' exists
        bool ok;
        const char* messages;
    };
    const Case cases[] = {
        {"Bogus 1", false, "Unknown Command"},
        {"LayerSetAscent L", false, "Invalid Number of Parameters"},
        {"layersetascent l 20 1", false, "Invalid Number of Parameters"},
        {"LayerSetAscent Nope 3", false, "Undefined Layer / Invalid Paramater Type"},
        {"LayerSetAscent (L) 3", false, "Invalid Paramater Type"},
        {"LayerSetAscent L '5'", false, "Invalid Paramater Type"},
        {"Define N 5;LayerSetAscent L N", false, "Invalid Paramater Type"},
        {"LayerSetAscent L +5", false, "Invalid Paramater Type"},
        {"LayerSetDrawMode L 2", false, "Invalid Paramater Type"},
        {"LayerSetDrawMode L 1", true, ""},
        {"LayerSetColorMult L (1, 0.5, 0)", false, "Invalid Paramater Type"},
        {"LayerSetOffset L (1 2 3)", false, "Invalid Paramater Type"},
        {"LayerSetCharWidths L ('a' 'b') (1)", false, "List Size Mismatch"},
        {"LayerSetCharWidths L (a) (1)", false, "Unable to Dereference \"a\" / Invalid Paramater Type"},
        {"LayerSetCharOffsets L ('a' 'b') ((1 2) (3))", false, "Invalid Paramater Type"},
        {"LayerSetKerningPairs L ('AV' 'B') (1 2)", false, "Invalid Paramater Type"},
        {"SetCharMap ('a' 'b') ('c')", false, "List Size Mismatch"},
        {"SetCharMap ('ab') ('c')", false, "Invalid Paramater Type"},
        {"SetDefaultPointSize x", false, "Invalid Paramater Type"},
        {"CreateLayer (M)", false, "Invalid Paramater Type"},
        {"CreateLayerFrom M Nope", false, "Undefined Layer / Invalid Paramater Type"},
        {"CreateLayer l", true, "Layer Already Exists"},
        {"LayerSetImageMap L ('a') ((0 0 1 1))", false, "Layer image not set"},
        {"LayerSetImage L 'missing'", false, "Failed to Load Image"},
        {"LayerRequireTags L 'bold'", false, "Unable to Dereference \"'bold'\" / Invalid Paramater Type"},
        {"LayerPointRange L 1", false, "Invalid Number of Parameters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands);
        ScopedWorkDir dir;
        RecordingFontData f;
        ASSERT_TRUE(f.Run("CreateLayer L;LayerSetCharWidths L ('A') (3)"));
        EXPECT_EQ(f.Run(c.commands), c.ok);
        EXPECT_EQ(f.Messages(), c.messages);
    }
}

TEST(FontDataTest, LayerCommandsStoreTheirValues) {
    RecordingFontData f;
    ASSERT_TRUE(f.Run("createlayer Main;LayerSetAscent main 20;SetDefaultPointSize 0x10"));
    FontLayer* main = f.Layer("MAIN");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->mAscent, 20);
    EXPECT_EQ(f.mDefaultPointSize, 16);

    ASSERT_TRUE(f.Run("LayerSetColorMult Main (1, 0.5, 0, 1);LayerSetColorAdd Main (0.2 1.0 3 0)"));
    EXPECT_EQ(main->mColorMult, 0xFFFF7F00u);
    EXPECT_EQ(main->mColorAdd, 0x0033FFFDu);  // 3 x 255 = 765 keeps its low byte 0xFD

    ASSERT_TRUE(f.Run(
        "LayerSetOffset Main (2, -3);LayerSetSpacing Main 1;LayerPointRange Main 20 30;LayerSetPointSize Main 24;"
        "LayerSetAscentPadding Main 4;LayerSetLineSpacingOffset Main -2;LayerSetBaseOrder Main 5;"
        "LayerRequireTags Main ('bold' 'x');LayerExcludeTags Main ('Outline');"
        "LayerSetCharWidths Main ('a' 'b' '\\u') (10 12 7);LayerSetCharOrders Main ('a') (-200);"
        "LayerSetCharOffsets Main ('a') ((1 2))"));
    EXPECT_EQ(main->mOffsetX, 2);
    EXPECT_EQ(main->mOffsetY, -3);
    EXPECT_EQ(main->mSpacing, 1);
    EXPECT_EQ(main->mMinPointSize, 20);
    EXPECT_EQ(main->mMaxPointSize, 30);
    EXPECT_EQ(main->mPointSize, 24);
    EXPECT_EQ(main->mAscentPadding, 4);
    EXPECT_EQ(main->mLineSpacingOffset, -2);
    EXPECT_EQ(main->mBaseOrder, 5);
    EXPECT_EQ(main->mRequiredTags, (std::vector<std::u16string>{u"BOLD", u"X"}));
    EXPECT_EQ(main->mExcludedTags, (std::vector<std::u16string>{u"OUTLINE"}));
    ASSERT_NE(main->FindChar(u'a'), nullptr);
    EXPECT_EQ(main->FindChar(u'a')->mWidth, 10);
    EXPECT_EQ(main->FindChar(u'b')->mWidth, 12);
    EXPECT_EQ(main->FindChar(u'u')->mWidth, 7);
    EXPECT_EQ(main->FindChar(u'a')->mOrder, -200);
    EXPECT_EQ(main->FindChar(u'a')->mOffsetX, 1);
    EXPECT_EQ(main->FindChar(u'a')->mOffsetY, 2);
    EXPECT_EQ(main->FindChar(0x100), nullptr);

    // Good items stay applied when a bad one is skipped.
    EXPECT_FALSE(f.Run("LayerSetCharWidths Main ('c' 'dd' 'e') (1 2 3)"));
    EXPECT_EQ(main->FindChar(u'c')->mWidth, 1);
    EXPECT_EQ(main->FindChar(u'e')->mWidth, 3);
    // Mismatched lengths apply nothing.
    EXPECT_FALSE(f.Run("LayerSetCharWidths Main ('f' 'g') (1)"));
    EXPECT_EQ(main->FindChar(u'f')->mWidth, 0);

    // Kerning: signed bytes, only for characters whose page exists.
    ASSERT_TRUE(f.Run("LayerSetKerningPairs Main ('av' 'ab') (-2 200)"));
    ASSERT_TRUE(f.RunCommand(u"LayerSetKerningPairs Main ('a\u0416') (5)"));
    EXPECT_EQ(main->FindChar(u'a')->Kerning(u'\u0416'), 5);
    EXPECT_EQ(main->FindChar(u'a')->Kerning(u'v'), -2);
    EXPECT_EQ(main->FindChar(u'a')->Kerning(u'b'), -56);
    EXPECT_EQ(main->FindChar(u'a')->Kerning(u'c'), 0);
    ASSERT_TRUE(f.Run("CreateLayer Empty;LayerSetKerningPairs Empty ('av') (3)"));
    EXPECT_FALSE(f.Layer("empty")->HasPage(0));
    // Stops at the first pair whose first character has no page, successfully.
    std::u16string kern = u"LayerSetKerningPairs Main ('ax' '\u0416a' 'ay') (1 1 1)";
    ASSERT_TRUE(f.RunCommand(kern));
    EXPECT_EQ(main->FindChar(u'a')->Kerning(u'x'), 1);
    EXPECT_EQ(main->FindChar(u'a')->Kerning(u'y'), 0);

    ASSERT_TRUE(f.Run("SetCharMap ('a' 'x') ('b' 'y')"));
    EXPECT_EQ(f.mCharMap['a'], 'b');
    EXPECT_EQ(f.mCharMap['x'], 'y');
    EXPECT_EQ(f.mCharMap['c'], 'c');

    // A copied layer takes every field but the character data.
    ASSERT_TRUE(f.Run("CreateLayerFrom Shadow Main"));
    FontLayer* shadow = f.Layer("shadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->mColorMult, main->mColorMult);
    EXPECT_EQ(shadow->mOffsetY, -3);
    EXPECT_EQ(shadow->mRequiredTags, main->mRequiredTags);
    EXPECT_EQ(shadow->mBaseOrder, 5);
    EXPECT_FALSE(shadow->HasPage(0));

    // A second layer of a taken name is listed (and drawn) but not named.
    ASSERT_TRUE(f.Run("CreateLayer MAIN"));
    EXPECT_EQ(f.Messages(), "Layer Already Exists");
    EXPECT_EQ(f.mLayers.size(), 4u);
    EXPECT_EQ(f.Layer("main"), main);
}

TEST(FontDataTest, ImagesAndImageMaps) {
    ScopedWorkDir dir;
    SoftwareCanvas canvas;
    ASSERT_TRUE(WriteSolidImage(dir.Path() + "/assets/fonts/test/sheet.png", 40, 20, Rgba{255, 255, 255, 255}));
    RecordingFontData f;
    f.mPath = "fonts/test/font.txt";
    ASSERT_TRUE(f.Run("CreateLayer L;CreateLayer M;LayerSetImage L 'sheet';LayerSetImage M sheet"));
    FontLayer* l = f.Layer("L");
    ASSERT_TRUE(l->mImage.IsValid());
    EXPECT_EQ(l->mImage.Get(), f.Layer("M")->mImage.Get());  // loaded once per font
    EXPECT_EQ(f.mImages.count("fonts/test/sheet"), 1u);

    ASSERT_TRUE(f.Run("CreateHorzSpanRectList Row (0 0 0 20) (10 12);"
                      "LayerSetCharOffsets L ('b') ((0 -1));LayerSetImageMap L ('a' 'b') Row"));
    EXPECT_EQ(l->FindChar(u'b')->mX, 10);
    EXPECT_EQ(l->FindChar(u'b')->mW, 12);
    EXPECT_EQ(l->mHeight, 20);
    // The height counts the offsets set so far, and is not updated by later ones.
    ASSERT_TRUE(f.Run("LayerSetCharOffsets L ('a') ((0 5))"));
    EXPECT_EQ(l->mHeight, 20);
    ASSERT_TRUE(f.Run("LayerSetImageMap L ('c') ((0 0 1 1))"));
    EXPECT_EQ(l->mHeight, 25);

    // One pixel past an edge fails at once; the items before it stay.
    EXPECT_FALSE(f.Run("LayerSetImageMap L ('d' 'e' 'f') ((0 0 40 20) (30 0 11 1) (0 0 1 1))"));
    EXPECT_EQ(f.Messages(), "Image rectangle out of bounds");
    EXPECT_EQ(l->FindChar(u'd')->mW, 40);
    EXPECT_EQ(l->FindChar(u'f')->mW, 0);
    EXPECT_FALSE(f.Run("LayerSetImageMap L ('g') ((-1 0 1 1))"));
    EXPECT_FALSE(f.Run("LayerSetImageMap L ('g') ((0 0 2147483647 1))"));
    EXPECT_EQ(f.Messages(), "Image rectangle out of bounds");
    // A malformed rectangle is skipped and fails the command after the loop.
    EXPECT_FALSE(f.Run("LayerSetImageMap L ('h' 'i') ((0 0 1) (0 0 2 2))"));
    EXPECT_EQ(f.Messages(), "Invalid Paramater Type");
    EXPECT_EQ(l->FindChar(u'i')->mW, 2);
}

TEST(FontDataTest, LayerHeightOfExtremeOffsetsWrapsInsteadOfOverflowing) {
    ScopedWorkDir dir;
    SoftwareCanvas canvas;
    ASSERT_TRUE(WriteSolidImage(dir.Path() + "/assets/fonts/test/sheet.png", 4, 4, Rgba{255, 255, 255, 255}));
    RecordingFontData f;
    f.mPath = "fonts/test/font.txt";
    // An offset set before the image map counts towards the height; summed with the glyph
    // height it leaves the 32-bit range and wraps like the font's other sums.
    ASSERT_TRUE(f.Run("CreateLayer L;LayerSetImage L 'sheet';LayerSetCharOffsets L ('a') ((0 2147483647));"
                      "LayerSetImageMap L ('a') ((0 0 4 4))"));
    EXPECT_EQ(f.Layer("L")->mHeight, 0);
}

TEST(FontDataTest, LoadRunsTheDescriptorOnce) {
    ScopedWorkDir dir;
    dir.Write("assets/f.txt", "CreateLayer A;\nBogus;\nCreateLayer B;\n");
    FontData f;
    EXPECT_TRUE(f.Load("f.txt"));
    EXPECT_FALSE(f.mLoaded);
    EXPECT_EQ(f.mLayers.size(), 1u);  // what ran before the failure stays

    dir.Write("assets/g.txt", "CreateLayer A;\n");
    FontData g;
    EXPECT_TRUE(g.Load("g.txt"));
    EXPECT_TRUE(g.mLoaded);
    EXPECT_FALSE(g.Load("g.txt"));
    EXPECT_EQ(g.mLayers.size(), 1u);
}

// A list naming a definition copies it, so a chain of definitions that each wrap the last
// in more lists grew without bound, and copying one ran out of stack. A stored definition
// may be as deep as a list written out in one command, no deeper.
TEST(FontDataTest, DefinitionsNestOnlyAsDeepAsTheBound) {
    auto wrap = [](int levels, const std::string& inner) {
        return std::string(static_cast<size_t>(levels), '(') + inner + std::string(static_cast<size_t>(levels), ')');
    };
    RecordingFontData f;
    ASSERT_TRUE(f.Run("Define A " + wrap(32, "1") + ";Define B " + wrap(32, "A")));
    EXPECT_EQ(f.Define("B"), wrap(64, "1"));
    EXPECT_FALSE(f.Run("Define C (B)"));
    EXPECT_EQ(f.Messages(), "Definition Nested Too Deeply");
    EXPECT_EQ(f.Define("C"), "<none>");
    EXPECT_EQ(f.Define("B"), wrap(64, "1"));  // the earlier definitions stay

    // The chain that used to exhaust the stack: 500 definitions of 62 levels each.
    RecordingFontData chain;
    EXPECT_TRUE(chain.Run("Define D0 " + wrap(62, "1")));
    for (int i = 1; i < 500; ++i) chain.Run("Define D" + std::to_string(i) + " " + wrap(62, "D" + std::to_string(i - 1)));
    EXPECT_EQ(chain.Define("D0"), wrap(62, "1"));
    EXPECT_EQ(chain.Define("D1"), "<none>");
    EXPECT_EQ(chain.Define("D499"), "<none>");
}

// A descriptor the language cannot read is refused with a log line naming the file, what
// was wrong and the line of the command: a font without glyphs leaves every text entry
// that uses it refusing every key, which the log must explain. Nesting far past the bound
// (200,000 parentheses, in one line or across a million lines) is refused as quickly.
TEST(FontDataTest, UnreadableDescriptorIsNamedInTheLog) {
    UseGameIdentity();
    ScopedWorkDir dir;
    std::string acrossLines;
    for (int i = 0; i < 200000; ++i) acrossLines += "(\n";
    const struct {
        const char* file;
        std::string text;
        const char* line;
    } cases[] = {
        {"bogus.txt", "CreateLayer A;\n\nBogus;\n", "font file bogus.txt cannot be read: Unknown Command (the command on line 3)"},
        {"deep.txt", "CreateLayer A;\nDefine X " + std::string(200000, '(') + std::string(200000, ')') + ";",
         "font file deep.txt cannot be read: Unexpected List Start (the command on line 2)"},
        {"lines.txt", "Define X\n" + acrossLines, "font file lines.txt cannot be read: Unexpected List Start (the command on line 1)"},
    };
    for (const auto& c : cases) {
        DestroyLog();
        dir.Write(std::string("assets/") + c.file, c.text);
        FontData f;
        EXPECT_TRUE(f.Load(c.file));
        EXPECT_FALSE(f.mLoaded) << c.file;
        DestroyLog();
        EXPECT_EQ(ReadFile(UserFolder() + "/log.txt"), std::string(c.line) + "\n") << c.file;
    }
}
