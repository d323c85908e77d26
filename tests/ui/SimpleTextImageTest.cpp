#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "BlockFont.h"
#include "DrawingTest.h"
#include "core/Termins.h"
#include "graphics/fonts/FontManager.h"
#include "ui/SimpleTextImage.h"
#include "ui/UIInfoHolder.h"

using namespace testsupport;

namespace {

class TextLabelTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        InstallBlockFont();
        label.SetFont("block");
    }
    void TearDown() override { TFontManager::Destroy(); }

    // The columns of the blocks drawn on one canvas row, as "x-x x-x ...".
    std::string Row(int y) {
        CanvasImage image = canvas.Capture();
        std::string out;
        int start = -1;
        for (int x = 0; x <= image.Width(); ++x) {
            const bool on = x < image.Width() && image.At(x, y).a != 0;
            if (on && start < 0) start = x;
            if (!on && start >= 0) {
                out += (out.empty() ? "" : " ") + std::to_string(start) + "-" + std::to_string(x - 1);
                start = -1;
            }
        }
        return out;
    }
    // Draws a wrapped label at (0, 0) with its block filling the box exactly.
    int Wrapped(const std::string& text, int width, int alignment = -1) {
        label.SetText(text);
        label.mWrapped = 1;
        label.mAlignment = alignment;
        const int height = label.MeasureWrappedHeight(width, label.mText);
        label.SetRect(0, 0, width, height + 2);  // (box - height) / 2 - 1 puts the block at 0
        label.Draw();
        return height;
    }
    TSimpleTextImage label;
};

}  // namespace

TEST_F(TextLabelTest, OneLineAlignsInItsBox) {
    struct Case {
        int alignment;
        int left;
    };
    // "ab" is 18 pixels of ink over a 20 pixel advance in a 300 x 30 box at (100, 200).
    for (const Case& c : {Case{0, 100 + 140}, Case{1, 100 + 280}, Case{-1, 100}, Case{5, 100}}) {
        SCOPED_TRACE(c.alignment);
        canvas.Clear(Rgba{});
        label.SetText("ab");
        label.mAlignment = c.alignment;
        label.SetPosition(100, 200);
        label.Draw();
        // Baseline (30 + ascent 10) / 2 - 1 = 19 below the top; blocks rise 10 above it.
        ExpectBounds(c.left, 209, c.left + 17, 218);
    }
}

TEST_F(TextLabelTest, NothingToDrawDrawsNothing) {
    label.SetText("");
    label.Draw();
    label.SetText("ab");
    label.SetFont("nope");
    EXPECT_EQ(label.mFont, nullptr);
    label.Draw();
    label.SetFont("block");
    label.mVisible = false;
    label.Draw();
    ExpectNothingDrawn();
}

TEST_F(TextLabelTest, WrapCases) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> rows;  // blocks per line, top line first
    };
    const Case cases[] = {
        // An automatic break at a space drops the spaces after it.
        {"aaa   bbb", 50, {"0-7 10-17 20-27", "0-7 10-17 20-27"}},
        {"aaaa   bb", 42, {"0-7 10-17 20-27 30-37", "0-7 10-17"}},
        // A word wider than the box breaks between characters.
        {"aaaaaaa", 35, {"0-7 10-17 20-27", "0-7 10-17 20-27", "0-7"}},
        // A character wider than the box stands alone.
        {"ab", 5, {"0-7", "0-7"}},
        // A line feed breaks even when both words would fit; spaces after it stay.
        {"ab\n  cd", 200, {"0-7 10-17", "10-17 20-27"}},
        {"ab cd", 200, {"0-7 10-17 25-32 35-42"}},
        // A text that ends at a break ends with an empty line.
        {"ab\n", 200, {"0-7 10-17", ""}},
        {"aaaa ", 40, {"0-7 10-17 20-27 30-37", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        canvas.Clear(Rgba{});
        const int height = Wrapped(c.text, c.width);
        const int lines = int(c.rows.size());
        EXPECT_EQ(height, kBlockAscent + (lines - 1) * kBlockLineSpacing);
        for (int i = 0; i < lines; ++i) EXPECT_EQ(Row(i * kBlockLineSpacing + 5), c.rows[size_t(i)]) << "line " << i;
        EXPECT_EQ(Row(lines * kBlockLineSpacing + 5), "");
    }
}

// A path breaks after its slashes, at the last place a space or a slash allows, and no line's
// pictures (the halo that reaches past the advance on either side, too) leave the label,
// whatever its alignment: a line that fits by its advance but not by its halo wraps, and one
// that would stick out by its halo moves in. A folder name wider than the label is cut
// after its last character that fits; a slash that begins a line does not end one.
TEST_F(TextLabelTest, APathBreaksAfterItsSlashesAndNoLineLeavesTheLabel) {
    InstallHaloBlockFont();
    label.SetFont("haloblock");
    struct Case {
        const char* text;
        int width, alignment;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {"aaa/bbb/ccc", 95, -1, {u"aaa/bbb/", u"ccc"}},
        // The later of a space and a slash.
        {"ab cd/ef", 65, -1, {u"ab cd/", u"ef"}},
        {"ab/cd ef", 65, -1, {u"ab/cd", u"ef"}},
        // 70 pixels of advance, 74 with the halo.
        {"aaaaaaa", 70, -1, {u"aaaaaa", u"a"}},
        {"aaaaaaa", 74, 0, {u"aaaaaaa"}},
        {"aaaaa", 56, 1, {u"aaaaa"}},
        {"aa/bbbbbbbbbb/cc", 64, 0, {u"aa/", u"bbbbbb", u"bbbb/", u"cc"}},
        {"/aaaaaaaaa", 55, -1, {u"/aaaa", u"aaaaa"}},
    };
    constexpr int kLeft = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width) + " pixels");
        canvas.Clear(Rgba{});
        label.SetText(c.text);
        label.mWrapped = 1;
        label.mAlignment = c.alignment;
        const int height = label.MeasureWrappedHeight(c.width, label.mText);
        label.SetRect(kLeft, 0, c.width, height + 2);
        EXPECT_EQ(label.GetLines(), c.lines);
        label.Draw();
        const CanvasImage image = canvas.Capture();
        for (size_t line = 0; line < c.lines.size(); ++line) {
            const int y = int(line) * kBlockLineSpacing + 5;
            int first = -1, last = -1;
            for (int x = 0; x < image.Width(); ++x)
                if (image.At(x, y).a != 0) {
                    if (first < 0) first = x;
                    last = x;
                }
            EXPECT_GE(first, kLeft) << "line " << line << " leaves the label on the left";
            EXPECT_LT(last, kLeft + c.width) << "line " << line << " leaves the label on the right";
            // Drawn whole: every character's block and its halo.
            int advance = 0;
            for (char16_t ch : c.lines[line]) advance += ch == u' ' ? kBlockSpace : kBlockAdvance;
            EXPECT_EQ(last - first + 1, advance + 2 * kHaloOverhang) << "line " << line;
        }
    }
}

TEST_F(TextLabelTest, WrappedLinesAlignAndCentreVertically) {
    Wrapped("aa bbbb", 50, 0);
    EXPECT_EQ(Row(5), "15-22 25-32");
    EXPECT_EQ(Row(19), "5-12 15-22 25-32 35-42");
    canvas.Clear(Rgba{});
    Wrapped("aa bbbb", 50, 1);
    EXPECT_EQ(Row(5), "30-37 40-47");

    // A 60 pixel box around a 24 pixel block: (60 - 24) / 2 - 1 = 17 from the top.
    canvas.Clear(Rgba{});
    label.SetText("aa bbbb");
    label.mAlignment = -1;
    label.SetRect(10, 100, 50, 60);
    label.Draw();
    ExpectBounds(10, 117, 10 + 37, 117 + 23);

    // The empty last line of a text ending in a line feed is centred with the rest.
    canvas.Clear(Rgba{});
    label.SetText("ab\n");
    label.Draw();
    ExpectBounds(10, 117, 10 + 17, 117 + 9);
}

TEST_F(TextLabelTest, ColoursHoverAndAlpha) {
    TMyWindow parent;
    parent.mAlpha = 0.5f;
    parent.AddChild(&label);
    label.mAlpha = 0.5f;
    label.mColor = ColorF{1, 0, 0, 1};
    label.mOverColor = ColorF{0, 1, 0, 0.2f};
    EXPECT_EQ(label.PackedColor(), 0x3FFF0000u);  // alpha 0.25 x 255 = 63; the colour's alpha is not used
    label.OnMouseEnter();
    EXPECT_EQ(label.PackedColor(), 0x3F00FF00u);
    label.OnMouseLeave();
    EXPECT_EQ(label.PackedColor(), 0x3FFF0000u);
    parent.mChildren.clear();

    label.mAlpha = 1.0f;
    label.mParent = nullptr;
    label.SetText("a");
    label.mAlignment = -1;
    label.Draw();
    EXPECT_EQ(canvas.At(0, 9), (Rgba{255, 0, 0, 255}));
}

TEST_F(TextLabelTest, TextComesFromTermsOrAsGiven) {
    label.SetTerm("no_such_key");
    EXPECT_EQ(label.mText, u"no_such_key");
    label.SetText("plain \xE9");
    EXPECT_EQ(label.mText, u"plain \u00E9");
    EXPECT_EQ(label.mTermKey, "no_such_key");
    label.RefreshText();
    EXPECT_EQ(label.mText, u"no_such_key");
    label.ClearText();
    EXPECT_EQ(label.mText, u"");
    EXPECT_EQ(label.GetKind(), kWindowTextLabel);
    EXPECT_EQ(TSimpleTextImage().GetWidth(), 300);
    EXPECT_EQ(TSimpleTextImage().GetHeight(), 30);
}

TEST_F(TextLabelTest, SelectableLine) {
    TSimpleTextSelected line;
    line.SetFont("block");
    line.SetText("a");
    line.mAlignment = -1;
    line.mColor = line.mSavedColor = ColorF{1, 1, 1, 1};
    line.mOverColor = ColorF{0, 0, 1, 1};
    line.mBackColor = ColorF{0, 1, 0, 1};
    line.SetRect(20, 20, 40, 30);

    // Not selected and no frame: only the text.
    line.Draw();
    ExpectBounds(20, 29, 27, 38);

    line.OnMouseEnter();
    EXPECT_EQ(line.mColor.b, 1.0f);
    EXPECT_EQ(line.mColor.r, 0.0f);
    line.OnMouseLeave();
    EXPECT_EQ(line.mColor.r, 1.0f);

    // Selected: the back colour fills the box, the frame surrounds it, hover changes nothing.
    line.mSelected = 1;
    line.mFrameColor = ColorF{1, 0, 0, 1};
    line.OnMouseEnter();
    EXPECT_EQ(line.mColor.r, 1.0f);
    canvas.Clear(Rgba{});
    line.Draw();
    ExpectBounds(20, 20, 59, 49);
    EXPECT_EQ(canvas.At(20, 20), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(canvas.At(30, 45), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(canvas.At(22, 32), (Rgba{255, 255, 255, 255}));
}

namespace {

// Reads one object of the given type and attributes into the holder.
template <class Info>
const Info* DescribeLabel(TUIInfoHolder& holder, const std::string& type, const std::string& attributes) {
    TiXmlDocument doc;
    doc.Parse(("<ui><object name='lbl' type='" + type + "' " + attributes + "/></ui>").c_str());
    holder.Load(doc.RootElement());
    return dynamic_cast<const Info*>(holder.FindInfo("lbl"));
}

}  // namespace

TEST_F(TextLabelTest, BuiltFromAnImageTextDescription) {
    TUIInfoHolder holder;
    const auto* info = DescribeLabel<TUIImageText>(
        holder, "imagetext",
        "x='200' y='100' w='80' h='40' halign='0' valign='1' font='block' flags='1' color='255.0.0.255' "
        "overcolor='0.255.0.255' text='no_such_key' wrapped='1' id='12' dofinger='1'");
    ASSERT_NE(info, nullptr);
    TMyWindow parent;
    TSimpleTextImage* made = TSimpleTextImage::CreateFromInfo(info, &parent);
    ASSERT_EQ(parent.mChildren.size(), 1u);
    EXPECT_EQ(made->mParent, &parent);
    // The anchors apply to the description's point: centred across, bottom edge on it.
    EXPECT_EQ(made->GetX(), 160);
    EXPECT_EQ(made->GetY(), 60);
    EXPECT_EQ(made->GetWidth(), 80);
    EXPECT_EQ(made->GetHeight(), 40);
    EXPECT_NE(made->mFont, nullptr);
    EXPECT_EQ(made->mAlignment, 1);
    EXPECT_EQ(made->mColor.r, 1.0f);
    EXPECT_EQ(made->mOverColor.g, 1.0f);
    EXPECT_EQ(made->mText, u"no_such_key");
    EXPECT_EQ(made->mTermKey, "no_such_key");
    EXPECT_EQ(made->mWrapped, 1);
    EXPECT_EQ(made->mId, 12);
    EXPECT_EQ(made->mName, "lbl");
    EXPECT_TRUE(made->mHandCursor);

    // Applying nothing changes nothing.
    made->ApplyInfo(static_cast<const TUIText*>(nullptr));
    EXPECT_EQ(made->mId, 12);
}

TEST_F(TextLabelTest, PlainTextDescriptionKeepsItsColourUnderThePointer) {
    TUIInfoHolder holder;
    const auto* info = DescribeLabel<TUIText>(holder, "text", "font='block' color='0.0.255.255' text='ab' flags='-1'");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(dynamic_cast<const TUIImageText*>(info), nullptr);
    label.mWrapped = 0;
    label.ApplyInfo(info);
    EXPECT_EQ(label.mWrapped, 0);
    label.OnMouseEnter();
    EXPECT_EQ(label.PackedColor(), 0xFF0000FFu);
    label.OnMouseLeave();
}

TEST_F(TextLabelTest, SelectableLineTakesTheLineColours) {
    TUIInfoHolderSelectUser holder;
    const auto* info = DescribeLabel<TUITextSelected>(
        holder, "textselectuser",
        "font='block' text='ab' color='10.20.30.255' overcolor='0.0.255.255' backcolor='0.255.0.255' "
        "selectedcolor='255.255.0.255' framecolor='255.0.0.255'");
    ASSERT_NE(info, nullptr);
    TSimpleTextSelected* line = TSimpleTextSelected::CreateFromInfo(info, nullptr);
    EXPECT_EQ(line->mParent, nullptr);
    EXPECT_EQ(line->mText, u"ab");
    EXPECT_EQ(line->mOverColor.b, 1.0f);
    EXPECT_EQ(line->mOverColor.r, 0.0f);
    EXPECT_EQ(line->mBackColor.g, 1.0f);
    EXPECT_EQ(line->mLineSelectedColor.r, 1.0f);
    EXPECT_EQ(line->mLineSelectedColor.g, 1.0f);
    EXPECT_EQ(line->mFrameColor.r, 1.0f);
    EXPECT_NEAR(line->mSavedColor.g, 20 / 255.0f, 1e-6);
    // Hover and leave go between the line over colour and the saved colour.
    line->OnMouseEnter();
    EXPECT_EQ(line->mColor.b, 1.0f);
    line->OnMouseLeave();
    EXPECT_NEAR(line->mColor.r, 10 / 255.0f, 1e-6);

    // Without "overcolor" a line has no hover colour of its own (the line colour is zero).
    TUIInfoHolderSelectUser bare;
    const auto* plain = DescribeLabel<TUITextSelected>(bare, "textselectuser", "color='10.20.30.255'");
    ASSERT_NE(plain, nullptr);
    line->ApplyInfo(plain);
    EXPECT_EQ(line->mOverColor.a, 0.0f);
    delete line;
}
