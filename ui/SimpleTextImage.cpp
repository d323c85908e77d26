/*
 * Draws a localised or directly set text as one line or as a wrapped block, and measures it by the
 * same layout code. DrawSelf and GetLineBoxes both go through LayOut, which either places one line
 * itself or passes the lines found by WrapLines to LayoutWrapped. Wrapping goes by the glyphs'
 * pictures as well as their advances, so shadows stay inside the width where possible. A font must
 * be set before anything is drawn or measured; without one the measures are 0 and nothing is
 * drawn. TSimpleTextSelected adds a back, a frame and its own hover colours.
 */
#include "ui/SimpleTextImage.h"

#include <SDL.h>

#include <algorithm>

#include "core/Termins.h"
#include "core/TextUtils.h"
#include "render/Display.h"
#include "graphics/GameCursors.h"
#include "graphics/fonts/FontManager.h"
#include "graphics/fonts/ImageFont.h"
#include "ui/UIBaseBox.h"

TSimpleTextImage::TSimpleTextImage() {
    mW = 300;
    mH = 30;
}

TSimpleTextImage* TSimpleTextImage::CreateFromInfo(const TUIText* info, TMyWindow* parent) {
    auto* label = new TSimpleTextImage();
    // The label joins its parent before ApplyInfo sets its anchors and position. A null info
    // leaves the constructor's 300 by 30 size.
    if (parent) parent->AddChild(label);
    label->ApplyInfo(info);
    return label;
}

void TSimpleTextImage::ApplyInfo(const TUIText* info) {
    if (!info) return;
    mVAnchor = info->mVAlign;
    mHAnchor = info->mHAlign;
    mW = info->mW;
    mH = info->mH;
    SetPosition(info->mX, info->mY);
    SetFont(info->mFont);
    mAlignment = info->mFlags;
    mColor = info->mColor;
    const auto* imageText = dynamic_cast<const TUIImageText*>(info);
    // A plain TUIText has no hover colour, so its normal one is used for both and hovering changes
    // nothing.
    mOverColor = imageText ? imageText->mOverColor : info->mColor;
    SetTerm(info->mText);
    if (imageText) mWrapped = imageText->mWrapped ? 1 : 0;
    mId = info->mId;
    mName = info->mName;
    mHandCursor = info->mDoFinger;
}

void TSimpleTextImage::SetFont(const std::string& id) { mFont = GetFontManager()->GetFont(id); }

void TSimpleTextImage::SetTerm(const std::string& key) {
    mTermKey = key;
    RefreshText();
}

void TSimpleTextImage::ClearText() {
    mTermKey.clear();
    RefreshText();
}

void TSimpleTextImage::RefreshText() { mText = GetTermins()->GetTermW(mTermKey); }

// mTermKey stays as it was, so a later RefreshText replaces this text with the term's.
void TSimpleTextImage::SetText(const std::string& text) { mText = WidenBytes(text); }

// Packs alpha into the top byte, then red, green and blue: opaque red is 0xFFFF0000. The alpha
// comes from the window's fading, not from the chosen colour's own alpha.
uint32_t TSimpleTextImage::PackedColor() const {
    const ColorF& c = mHovered ? mOverColor : mColor;
    const uint32_t alpha = ColorByteFromFloat(GetInheritedAlpha() * mAlpha);
    return alpha << 24 | ColorByteFromFloat(c.r) << 16 | ColorByteFromFloat(c.g) << 8 | ColorByteFromFloat(c.b);
}

void TSimpleTextImage::DrawSelf() {
    if (mText.empty() || !mFont || !mVisible) return;
    LayOut(mX + mDrawOffsetX, mY + mDrawOffsetY, PackedColor(), nullptr);
}

std::vector<TMyWindow::Rect> TSimpleTextImage::GetLineBoxes() {
    std::vector<Rect> lines;
    if (mText.empty() || !mFont) return lines;
    int x = 0, y = 0;
    GetAbsolutePosition(x, y);
    // Passing a list makes LayOut collect boxes instead of drawing, so the colour 0 is never used.
    LayOut(x, y, 0, &lines);
    return lines;
}

int TSimpleTextImage::GetTextWidth() const { return mFont ? mFont->StringWidthW(mText) : 0; }

void TSimpleTextImage::LayOut(int x, int y, uint32_t color, std::vector<Rect>* lines) {
    if (mWrapped) {
        // Each line is aligned by LayoutWrapped; the block is centred vertically.
        const std::vector<WrappedLine> wrapped = WrapLines(mW, mText);
        // A label 60 high with a block of 40 starts the text 9 rows down. With a block taller than
        // the label dy turns negative and the text starts above the label's top.
        const int dy = (mH - WrappedHeight(wrapped.size())) / 2 - 1;
        LayoutWrapped(Rect{x, y + dy, mW, mH}, mText, wrapped, color, mAlignment, lines);
        return;
    }
    const int textWidth = mFont->StringWidthW(mText);
    int dx = 0;
    // 0 centres, 1 aligns right, and other values leave the text at the left: a text 60 wide in a
    // label of 100 moves by 20, 40 or 0.
    if (mAlignment == 0)
        dx = (mW - textWidth) / 2;
    else if (mAlignment == 1)
        dx = mW - textWidth;
    // The font draws from the baseline, not the top: a height of 30 and an ascent of 14 put it at
    // y + 21.
    const int baseline = y + (mH + mFont->GetAscent()) / 2 - 1;
    if (lines) {
        AddInkBox(mText, x + dx, baseline, *lines);
        return;
    }
    mFont->DrawStringShort2(x + dx, baseline, mText, &color, nullptr, true);
}

std::vector<std::u16string> TSimpleTextImage::GetLines() {
    std::vector<std::u16string> lines;
    if (mText.empty() || !mFont) return lines;
    if (!mWrapped) return {mText};
    for (const WrappedLine& line : WrapLines(mW, mText)) lines.push_back(mText.substr(line.from, line.to - line.from));
    return lines;
}

// Adds the smallest box around the glyphs' pictures. Glyphs without a picture are left out, and a
// run with none adds no box, so there can be fewer boxes than lines.
void TSimpleTextImage::AddInkBox(const std::u16string& run, int x, int baseline, std::vector<Rect>& boxes) {
    std::vector<GlyphRect> glyphs;
    mFont->DrawStringEx2(x, baseline, run, nullptr, nullptr, &glyphs, nullptr, false);
    int left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (const GlyphRect& g : glyphs) {
        if (g.w <= 0 || g.h <= 0) continue;
        left = any ? std::min(left, g.x) : g.x;
        top = any ? std::min(top, g.y) : g.y;
        right = any ? std::max(right, g.x + g.w) : g.x + g.w;
        bottom = any ? std::max(bottom, g.y + g.h) : g.y + g.h;
        any = true;
    }
    if (any) boxes.push_back(Rect{left, top, right - left, bottom - top});
}

// Starts at the rectangle's top, without the vertical centring LayOut does, and returns the
// block's height.
int TSimpleTextImage::DrawWrapped(const Rect& rect, const std::u16string& text, uint32_t color, int alignment) {
    return LayoutWrapped(rect, text, WrapLines(rect.w, text), color, alignment, nullptr);
}

int TSimpleTextImage::MeasureWrappedHeight(int width, const std::u16string& text) {
    return mFont ? WrappedHeight(WrapLines(width, text).size()) : 0;
}

int TSimpleTextImage::WrappedHeight(size_t lines) const {
    if (!mFont) return 0;
    return mFont->GetAscent() - mFont->GetAscentPadding() + (int(lines) - 1) * mFont->GetLineSpacing() +
           mFont->GetDescent();
}

// Fills in the extent but not from and to. The extent covers at least 0 to the advance and grows
// with pictures that stick out: an advance of 50 with pictures from -2 to 53 measures 55 wide.
void TSimpleTextImage::MeasureRun(const std::u16string& run, WrappedLine& line) {
    line.advance = mFont->StringWidthW(run);
    line.left = 0;
    line.right = line.advance;
    std::vector<GlyphRect> glyphs;
    mFont->DrawStringEx2(0, 0, run, nullptr, nullptr, &glyphs, nullptr, false);
    for (const GlyphRect& g : glyphs) {
        if (g.w <= 0 || g.h <= 0) continue;
        line.left = std::min(line.left, g.x);
        line.right = std::max(line.right, g.x + g.w);
    }
}

// Breaks greedily, line by line: a quick walk by advances lists possible ends, then the first
// whose measured pictures fit is taken. With characters 10 wide and a width of 50, "ab cde"
// overflows at "e", so the space is tried before any cut inside the word, giving "ab" and "cde".
std::vector<TSimpleTextImage::WrappedLine> TSimpleTextImage::WrapLines(int width, const std::u16string& text) {
    std::vector<WrappedLine> lines;
    if (!mFont) return lines;
    const size_t n = text.size();
    // Where a line may end: the run [from, to) drawn, the next line starting at next.
    struct Candidate {
        size_t to, next;
        bool atBreak;  // at a space or a line feed
    };
    std::vector<Candidate> breaks, candidates;
    bool endedAtBreak = false;  // the last line ended at a space or a line feed
    size_t start = 0;
    while (start < n) {
        // Walk by the characters' advances while they fit, noting each place the line may end.
        breaks.clear();
        long long advance = 0;
        char16_t previous = 0;
        size_t i = start;
        bool over = false;
        for (; i < n && text[i] != u'\n'; ++i) {
            const char16_t c = text[i];
            if (c == u' ') {
                // Spaces after an automatic break vanish.
                size_t next = i + 1;
                while (next < n && text[next] == u' ') ++next;
                // Noted before the width test below, so a word that exactly fills the line can
                // still end at the space after it.
                breaks.push_back({i, next, true});
            }
            advance += mFont->CharWidthKernW(c, previous);
            previous = c;
            if (advance > width) {
                over = true;
                break;
            }
            // After a slash that is not the line's first character: a path's next folder.
            if (c == u'/' && i > start) breaks.push_back({i + 1, i + 1, false});
        }
        // The longest first: all that fit by their advances (up to a line feed, whose
        // spaces after it stay), the last space or slash, then cut between characters.
        candidates.clear();
        if (!over) candidates.push_back({i, i < n ? i + 1 : n, i < n});
        candidates.insert(candidates.end(), breaks.rbegin(), breaks.rend());
        // After an overflow the run before i fits by its advances; otherwise the run up to i is
        // already the first candidate, so cuts begin one shorter.
        const size_t longestCut = over ? i : (i > start ? i - 1 : start);
        for (size_t cut = longestCut; cut > start + 1; --cut) candidates.push_back({cut, cut, false});
        // Down to one character, which stands alone even when wider than the width, so that
        // the walk advances.
        candidates.push_back({start + 1, start + 1, false});
        WrappedLine line;
        line.from = start;
        size_t k = 0;
        for (;; ++k) {
            line.to = candidates[k].to;
            MeasureRun(text.substr(start, line.to - start), line);
            // A run that fits by advance may still be too wide with its pictures, and then the
            // next candidate is tried. The last one is accepted whatever its width, so k stays in
            // range.
            if (line.right - line.left <= width || k + 1 == candidates.size()) break;
        }
        lines.push_back(line);
        endedAtBreak = candidates[k].atBreak;
        // Each candidate's next lies past start, so the outer loop always ends.
        start = candidates[k].next;
    }
    // A text that ends at a break ends with an empty line (a line feed, or a space where the
    // line was full): it counts in the height. An empty text is one line too.
    if (lines.empty() || endedAtBreak) {
        WrappedLine empty;
        empty.from = empty.to = n;
        lines.push_back(empty);
    }
    return lines;
}

int TSimpleTextImage::LayoutWrapped(const Rect& rect, const std::u16string& text,
                                    const std::vector<WrappedLine>& lines, uint32_t color, int alignment,
                                    std::vector<Rect>* boxes) {
    if (!mFont) return 0;
    // Leaving out the ascent padding puts the top of the first line at rect.y, in step with
    // WrappedHeight.
    int baseline = rect.y + mFont->GetAscent() - mFont->GetAscentPadding();
    for (const WrappedLine& line : lines) {
        // Right-aligned in 100, a line with an advance of 60 and pictures reaching 63 starts at 40
        // and is moved back to 37. Pictures wider than the rectangle skip the clamp, whose lower
        // bound would then exceed its upper one.
        int x = rect.x;
        if (alignment == 0)
            x += (rect.w - line.advance) / 2;
        else if (alignment == 1)
            x += rect.w - line.advance;
        // Moved as little as keeps the glyphs' pictures inside (a shadow past the advance).
        if (line.right - line.left <= rect.w) x = std::clamp(x, rect.x - line.left, rect.x + rect.w - line.right);
        const std::u16string run = text.substr(line.from, line.to - line.from);
        if (boxes)
            AddInkBox(run, x, baseline, *boxes);
        else
            mFont->DrawStringShort2(x, baseline, run, &color, nullptr, true);
        baseline += mFont->GetLineSpacing();
    }
    return WrappedHeight(lines.size());
}

// Returns the run's width even when draw is false, so it also serves to measure. A negative first
// means the start and a negative count means the rest; both are cut to the text, so first 8 and
// count 5 of ten characters give the last two.
int TSimpleTextImage::DrawLine(const std::u16string& text, int x, int y, uint32_t color, int width, int alignment,
                               bool draw, int first, int count, bool fontDraw) {
    const size_t from = first < 0 ? 0 : std::min(size_t(first), text.size());
    const size_t to = count < 0 ? text.size() : std::min(text.size(), from + size_t(count));
    const std::u16string run = text.substr(from, to - from);
    const int runWidth = mFont ? mFont->StringWidthW(run) : 0;
    if (draw && mFont) {
        if (alignment == 0)
            x += (width - runWidth) / 2;
        else if (alignment == 1)
            x += width - runWidth;
        mFont->DrawStringShort2(x, y, run, &color, nullptr, fontDraw);
    }
    return runWidth;
}

void TSimpleTextImage::OnMouseEnter() {
    TMyWindow::OnMouseEnter();
    if (mHandCursor) GetGameCursors()->Select("handspot");
}

void TSimpleTextImage::OnMouseLeave() {
    if (mHandCursor) GetGameCursors()->SetDefault();
    // The base class is told last, the reverse of OnMouseEnter.
    TMyWindow::OnMouseLeave();
}

// ---------------------------------------------------------------------------------------

TSimpleTextSelected* TSimpleTextSelected::CreateFromInfo(const TUITextSelected* info, TMyWindow* parent) {
    auto* line = new TSimpleTextSelected();
    if (parent) parent->AddChild(line);
    line->ApplyInfo(info);
    return line;
}

void TSimpleTextSelected::ApplyInfo(const TUITextSelected* info) {
    if (!info) return;
    TSimpleTextImage::ApplyInfo(info);
    // Must follow the base call, which writes mOverColor too. mSavedColor is what OnMouseLeave
    // puts back.
    mOverColor = info->mLineOverColor;
    mBackColor = info->mBackColor;
    mLineSelectedColor = info->mLineSelectedColor;
    mSavedColor = info->mNormalColor;
    mFrameColor = info->mFrameColor;
}

void TSimpleTextSelected::DrawSelf() {
    const int x = mX + mDrawOffsetX, y = mY + mDrawOffsetY;
    // Back, frame and text are drawn in that order, so the text ends on top. An alpha of 0 turns
    // the back or the frame off.
    if (mSelected && mBackColor.a != 0.0f && x >= 0 && y >= 0 && gRenderer) {
        const float back[4] = {mBackColor.r, mBackColor.g, mBackColor.b, mBackColor.a};
        gRenderer->FillRect(SDL_Rect{x, y, mW, mH}, back);
    }
    if (mFrameColor.a != 0.0f && gRenderer) {
        const float frame[4] = {mFrameColor.r, mFrameColor.g, mFrameColor.b, mFrameColor.a};
        DrawRectOutline(x, y, mW, mH, frame);
    }
    TSimpleTextImage::DrawSelf();
}

void TSimpleTextSelected::OnMouseEnter() {
    // Replaces mColor itself, and a selected line keeps the colour it has.
    if (!mSelected) mColor = mOverColor;
}

void TSimpleTextSelected::OnMouseLeave() {
    if (!mSelected) mColor = mSavedColor;
}
