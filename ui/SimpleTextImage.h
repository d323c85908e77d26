// Text labels: one localised text in an image font, a single line centred vertically in
// the box or a word-wrapped block; and the selectable line of the profile list. The font
// belongs to the font manager; a label only points at it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ValueTypes.h"
#include "ui/Window.h"

class ImageFont;
class TUIText;
class TUITextSelected;

class TSimpleTextImage : public TMyWindow {
public:
    TSimpleTextImage();
    ~TSimpleTextImage() override = default;

    // A given parent takes the label as its child (unless it has it already).
    static TSimpleTextImage* CreateFromInfo(const TUIText* info, TMyWindow* parent);
    // An "imagetext" description, or a plain "text" one: that has no wrap flag or hover
    // colour, so the label stays one line and keeps its colour under the pointer. Null does
    // nothing.
    void ApplyInfo(const TUIText* info);

    int GetKind() const override { return kWindowTextLabel; }
    void DrawSelf() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void SetPosition(int x, int y) override { SetRect(x, y, GetWidth(), GetHeight()); }
    // Text = the localised term of the key (the key itself when it has none).
    void RefreshText() override;

    // The font manager's font of that id (exact match); an unknown id draws nothing.
    void SetFont(const std::string& id);
    void SetTerm(const std::string& key);
    void ClearText();
    // Shows the bytes as they are, without localisation; the term key stays.
    void SetText(const std::string& text);

    // One line of a wrapped text: the run [from, to) of it, and the columns it takes drawn
    // from pen position 0: from `left` (0, or less where a glyph's picture reaches left of
    // the pen) to `right` (its advance, or more where a picture reaches past it).
    struct WrappedLine {
        size_t from = 0, to = 0;
        int advance = 0, left = 0, right = 0;
    };
    // The lines of the text wrapped into the width. A line ends at a line feed, or where the
    // next character would not fit: at the last space before it (the spaces there vanish)
    // or after the last '/' but one that begins the line (a path breaks between its
    // folders), whichever comes later; a
    // run with neither (a word or a folder name longer than the whole width) is cut after
    // its last character that still fits, and a single character wider than the width
    // stands alone. A line fits when its advance and the pictures of all its glyphs (every
    // layer of the font, shadows too) lie within the width, so no line drawn is wider than
    // the rectangle but such a character.
    std::vector<WrappedLine> WrapLines(int width, const std::u16string& text);
    // Lays out and draws the text word-wrapped into the rectangle's width, the first
    // baseline at its y + ascent - ascent padding; returns the height of the block. Each
    // line is aligned by its advance, then moved as little as keeps its pictures inside the
    // rectangle.
    int DrawWrapped(const Rect& rect, const std::u16string& text, uint32_t color, int alignment);
    // Draws (or only measures) text[first, first + count) (a negative count runs to the end)
    // aligned in width; returns the run's width.
    int DrawLine(const std::u16string& text, int x, int y, uint32_t color, int width, int alignment, bool draw,
                 int first, int count, bool fontDraw);
    // The height DrawWrapped gives for that width, drawing nothing.
    int MeasureWrappedHeight(int width, const std::u16string& text);
    // The lines of the text as DrawSelf lays them out, in canvas pixels (the label at its
    // absolute position): each line the rectangle its glyphs' pictures cover (every layer
    // of the font, the halo too). A line without a visible glyph has none; an empty text
    // or a label without font none at all.
    std::vector<Rect> GetLineBoxes();
    // The text of each line as DrawSelf lays it out (one line unless wrapped); none without
    // font or text.
    std::vector<std::u16string> GetLines();
    // The width of the text on one line, unwrapped; 0 without font.
    int GetTextWidth() const;
    // 0xAARRGGBB of the colour in use (the over colour while hovered) with the alpha of the
    // window chain.
    uint32_t PackedColor() const;

    ImageFont* mFont = nullptr;
    std::string mTermKey;
    std::u16string mText;
    ColorF mColor;
    ColorF mOverColor;
    // 0 centre, 1 right, anything else left.
    int32_t mAlignment = 0;
    uint8_t mWrapped = 0;

private:
    // Lays the label's text out at (x, y) as DrawSelf does: draws it, or only collects the
    // line boxes when lines is given.
    void LayOut(int x, int y, uint32_t color, std::vector<Rect>* lines);
    // Adds the rectangle the run's glyphs cover when drawn from x on the baseline, if any.
    void AddInkBox(const std::u16string& run, int x, int baseline, std::vector<Rect>& boxes);
    // Draws the lines (or only collects their boxes when boxes is given) in the rectangle;
    // returns the block's height.
    int LayoutWrapped(const Rect& rect, const std::u16string& text, const std::vector<WrappedLine>& lines,
                      uint32_t color, int alignment, std::vector<Rect>* boxes);
    // The height of a block of that many lines.
    int WrappedHeight(size_t lines) const;
    // The columns the run takes drawn from pen position 0 (its advance and its glyphs'
    // pictures), into the line's advance, left and right.
    void MeasureRun(const std::u16string& run, WrappedLine& line);
};

// One selectable line of the profile list. Its owner marks the current line and copies the
// selected or the saved colour into the label colour.
class TSimpleTextSelected : public TSimpleTextImage {
public:
    TSimpleTextSelected() = default;

    static TSimpleTextSelected* CreateFromInfo(const TUITextSelected* info, TMyWindow* parent);
    using TSimpleTextImage::ApplyInfo;
    // The label part, then the line colours. Null does nothing.
    void ApplyInfo(const TUITextSelected* info);
    void DrawSelf() override;
    // Hover changes the colour of a line that is not selected; no cursor, no listener.
    void OnMouseEnter() override;
    void OnMouseLeave() override;

    ColorF mBackColor{0, 0, 0, 0};
    ColorF mFrameColor{0, 0, 0, 0};
    ColorF mLineSelectedColor{0, 0, 0, 0};
    ColorF mSavedColor{0, 0, 0, 0};
    uint8_t mSelected = 0;
};
