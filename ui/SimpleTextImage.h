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

    // Lays out and draws the text word-wrapped into the rectangle's width, the first
    // baseline at its y + ascent - ascent padding; returns the height of the block.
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
    int LayoutWrapped(const Rect& rect, const std::u16string& text, uint32_t color, int alignment, bool draw,
                      std::vector<Rect>* lines = nullptr);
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
