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

void TSimpleTextImage::SetText(const std::string& text) { mText = WidenBytes(text); }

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
    LayOut(x, y, 0, &lines);
    return lines;
}

int TSimpleTextImage::GetTextWidth() const { return mFont ? mFont->StringWidthW(mText) : 0; }

void TSimpleTextImage::LayOut(int x, int y, uint32_t color, std::vector<Rect>* lines) {
    if (mWrapped) {
        // Each line is aligned by DrawWrapped; the block is centred vertically.
        const int dy = (mH - MeasureWrappedHeight(mW, mText)) / 2 - 1;
        LayoutWrapped(Rect{x, y + dy, mW, mH}, mText, color, mAlignment, lines == nullptr, lines);
        return;
    }
    const int textWidth = mFont->StringWidthW(mText);
    int dx = 0;
    if (mAlignment == 0)
        dx = (mW - textWidth) / 2;
    else if (mAlignment == 1)
        dx = mW - textWidth;
    const int baseline = y + (mH + mFont->GetAscent()) / 2 - 1;
    if (lines) {
        AddInkBox(mText, x + dx, baseline, *lines);
        return;
    }
    mFont->DrawStringShort2(x + dx, baseline, mText, &color, nullptr, true);
}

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

int TSimpleTextImage::DrawWrapped(const Rect& rect, const std::u16string& text, uint32_t color, int alignment) {
    return LayoutWrapped(rect, text, color, alignment, true);
}

int TSimpleTextImage::MeasureWrappedHeight(int width, const std::u16string& text) {
    return LayoutWrapped(Rect{0, 0, width, 0}, text, 0, -1, false);
}

int TSimpleTextImage::LayoutWrapped(const Rect& rect, const std::u16string& text, uint32_t color, int alignment,
                                    bool draw, std::vector<Rect>* boxes) {
    if (!mFont) return 0;
    const int step = mFont->GetLineSpacing();
    int y = mFont->GetAscent() - mFont->GetAscentPadding();
    int lines = 0;
    bool cutAtBreak = false;  // the last line ended at a space or a line feed
    auto emit = [&](size_t from, size_t to) {
        ++lines;
        if (draw) DrawLine(text, rect.x, rect.y + y, color, rect.w, alignment, true, int(from), int(to - from), true);
        if (boxes) {
            const std::u16string run = text.substr(from, to - from);
            const int width = mFont->StringWidthW(run);
            int x = rect.x;
            if (alignment == 0)
                x += (rect.w - width) / 2;
            else if (alignment == 1)
                x += rect.w - width;
            AddInkBox(run, x, rect.y + y, *boxes);
        }
        y += step;
    };

    const size_t n = text.size();
    size_t start = 0, i = 0;
    long long width = 0;
    bool hasBreak = false;
    size_t brk = 0;
    char16_t previous = 0;
    while (i < n) {
        const char16_t c = text[i];
        if (c == u' ') {
            hasBreak = true;
            brk = i;
        } else if (c == u'\n') {
            // A line feed always ends the line: it counts as wider than the box.
            hasBreak = true;
            brk = i;
            width = (long long)rect.w + 1;
        }
        width += mFont->CharWidthKernW(c, previous);
        previous = c;
        if (width <= rect.w) {
            ++i;
            continue;
        }
        size_t next;
        cutAtBreak = hasBreak;
        if (hasBreak) {
            emit(start, brk);
            next = brk + 1;
            // Spaces after an automatic break vanish; after a line feed they stay.
            if (c != u'\n')
                while (next < n && text[next] == u' ') ++next;
        } else if (i == start) {
            // One character wider than the box stands alone, so that the walk advances.
            emit(start, i + 1);
            next = i + 1;
        } else {
            emit(start, i);
            next = i;
        }
        width = 0;
        previous = 0;
        hasBreak = false;
        start = i = next;
    }
    // The rest is the last line. It is there also when empty after a break (a text ending in
    // a line feed, or in a space where the line was full) and counts in the measured height;
    // an empty text is one line too.
    if (start < n || cutAtBreak || lines == 0) emit(start, n);
    return mFont->GetDescent() + y - step;
}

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
    mOverColor = info->mLineOverColor;
    mBackColor = info->mBackColor;
    mLineSelectedColor = info->mLineSelectedColor;
    mSavedColor = info->mNormalColor;
    mFrameColor = info->mFrameColor;
}

void TSimpleTextSelected::DrawSelf() {
    const int x = mX + mDrawOffsetX, y = mY + mDrawOffsetY;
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
    if (!mSelected) mColor = mOverColor;
}

void TSimpleTextSelected::OnMouseLeave() {
    if (!mSelected) mColor = mSavedColor;
}
