/*
 * Turns keys, characters and mouse events into changes of one text, its caret and its selection,
 * and draws the result. OnKeyDown and OnTextInput ask the listener and pass what it accepts to
 * HandleInput, which edits, applies the limits, clamps the caret, scrolls, and last offers the new
 * text to the listener, putting the old one back if it is refused. The mouse handlers set caret
 * and anchor directly through CaretIndexAt. Caret, anchor and scroll offset are indexes into mText
 * in UTF-16 units, so code that shortens the text must mind their range.
 */
#include "ui/EditBox.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "core/Termins.h"
#include "render/Display.h"
#include "graphics/GameCursors.h"
#include "graphics/fonts/ImageFont.h"
#include "ui/SimpleTextImage.h"
#include "ui/UIBaseBox.h"

namespace {

// The caret and the text keep this far from the box's left edge; the caret may go as far
// as the width less twice that.
constexpr int kTextInset = 4;
constexpr int kCaretInset = 8;
// Pixels past the middle of a character before a click lands after it.
constexpr int kClickBias = 5;

int Length(const std::u16string& text) { return static_cast<int>(text.size()); }

}  // namespace

TMyEditWindow::TMyEditWindow(TMyWindow* parent) {
    mW = 300;
    mH = 100;
    if (parent) parent->AddChild(this);
    mLabel = new TSimpleTextImage();
    mLabel->SetFont("default");
    mLabel->mColor = mColors[kTextColor];
    mLabel->mAlignment = -1;
}

TMyEditWindow::~TMyEditWindow() { delete mLabel; }

TMyEditWindow* TMyEditWindow::CreateFromInfo(const TUIEdit* info, TMyWindow* parent) {
    auto* edit = new TMyEditWindow(parent);
    edit->ApplyInfo(info);
    return edit;
}

// The length and width limits are not part of the description: mMaxLength stays 10 and mMaxWidth
// stays off until the owner sets them.
void TMyEditWindow::ApplyInfo(const TUIEdit* info) {
    if (!info) return;
    mX = info->mX;
    mY = info->mY;
    mW = info->mW;
    mH = info->mH;
    // DrawSelf hands the label only the draw offsets, so the label needs the box's own point from
    // here.
    mLabel->SetPosition(info->mX, info->mY);
    mLabel->SetFont(info->mFont);
    mLabel->SetSize(info->mW, info->mH);
    mLabel->mAlignment = info->mFlags;
    mLabel->mColor = info->mColor;
    mId = info->mId;
    mName = info->mName;
    mHandCursor = info->mDoFinger;
    mDrawOutline = info->mDrawOutline ? 1 : 0;
    mColors[kBackColor] = info->mBackColor;
    mColors[kOutlineColor] = info->mOutlineColor;
    mColors[kTextColor] = info->mTextColor;
    mColors[kHiliteColor] = info->mHiliteColor;
    mColors[kHiliteTextColor] = info->mHiliteTextColor;
}

bool TMyEditWindow::AcceptKey(int32_t key) { return !mEditListener || mEditListener->AcceptEditKey(mId, key); }

bool TMyEditWindow::AcceptChar(int32_t code) { return !mEditListener || mEditListener->AcceptEditChar(mId, code); }

bool TMyEditWindow::AcceptText() { return !mEditListener || mEditListener->AcceptEditText(mId, mText); }

int TMyEditWindow::TextWidth(const std::u16string& text) const {
    return mLabel && mLabel->mFont ? mLabel->mFont->StringWidthW(text) : 0;
}

// Clamping the start first and the end against it keeps each std::clamp range valid; an end before
// the start gives an empty run.
int TMyEditWindow::RunWidth(int from, int to) const {
    const int length = Length(mText);
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    return TextWidth(mText.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

void TMyEditWindow::TrimToMaxWidth() {
    if (mMaxWidth <= 0) return;
    while (!mText.empty() && TextWidth(mText) > mMaxWidth) mText.pop_back();
}

bool TMyEditWindow::IsWordChar(int32_t code) const {
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9') || code == '_';
}

// With the anchor at 0 and the caret at the end, the next typed character replaces the whole text.
// The limits are not applied here but by the next HandleInput.
void TMyEditWindow::SetText(const std::u16string& text, bool scrollToStart) {
    mText = text;
    mCaret = Length(mText);
    mAnchor = 0;
    if (scrollToStart)
        mScrollOffset = 0;
    else
        ScrollToCaret(true);
}

void TMyEditWindow::SetNarrowText(const std::string& text, bool scrollToStart) {
    SetText(GetTermins()->ToWide(text), scrollToStart);
}

// Works for a selection made in either direction. The clamps matter because the anchor may lie
// past the end of a text that was cut after it was set.
void TMyEditWindow::EraseSelection() {
    const int length = Length(mText);
    const int from = std::clamp(std::min(mAnchor, mCaret), 0, length);
    const int to = std::clamp(std::max(mAnchor, mCaret), from, length);
    mText.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    mCaret = from;
    mAnchor = -1;
}

// OnKeyDown calls this with character 0 and OnTextInput with key 0, so a typed character matches
// no key case and reaches the default one.
void TMyEditWindow::HandleInput(int32_t key, int32_t character) {
    const std::u16string oldText = mText;
    const int32_t oldCaret = mCaret, oldAnchor = mAnchor;
    bool clearSelection = true;
    bool recordUndo = false;

    // Swapping rather than copying makes a second undo bring the undone text back.
    if (character == kUndoCode) {
        std::swap(mText, mUndoText);
        std::swap(mCaret, mUndoCaret);
        std::swap(mAnchor, mUndoAnchor);
        mLastEditPos = -1;
        clearSelection = false;
    } else {
        switch (key) {
            // With an anchor set, Left and Right go to that end of the selection instead of moving
            // by one: anchor 2 and caret 5 give 2 for Left and 5 for Right. The anchor is dropped
            // further down.
            case SDLK_LEFT: mCaret = mAnchor != -1 ? std::min(mCaret, mAnchor) : mCaret - 1; break;
            case SDLK_RIGHT: mCaret = mAnchor != -1 ? std::max(mCaret, mAnchor) : mCaret + 1; break;
            case SDLK_HOME: mCaret = 0; break;
            case SDLK_END: mCaret = Length(mText); break;
            case SDLK_RETURN:
                if (mEditListener) mEditListener->OnEditEnter(mId, mText);
                break;
            case SDLK_BACKSPACE:
                if (mText.empty()) break;
                if (HasSelection()) {
                    EraseSelection();
                    recordUndo = true;
                } else {
                    // At caret 0 nothing is erased and the caret becomes -1 until the clamp after
                    // the switch.
                    if (mCaret > 0 && mCaret <= Length(mText)) mText.erase(static_cast<size_t>(mCaret - 1), 1);
                    --mCaret;
                    // Stores the place the next Backspace would reach, so a run keeps its first
                    // undo record: from caret 5 the caret goes to 4 and 3 is stored, and the next
                    // Backspace arrives at 3 and records nothing.
                    recordUndo = mCaret != mLastEditPos;
                    mAnchor = -1;
                    mLastEditPos = mCaret - 1;
                }
                break;
            case SDLK_DELETE:
                if (mText.empty()) break;
                if (HasSelection()) {
                    EraseSelection();
                    recordUndo = true;
                } else {
                    if (mCaret >= 0 && mCaret < Length(mText)) mText.erase(static_cast<size_t>(mCaret), 1);
                    recordUndo = mCaret != mLastEditPos;
                    // Delete leaves the caret where it is, so a repeated Delete finds the same
                    // position and joins the run.
                    mLastEditPos = mCaret;
                }
                break;
            default: {
                // Only a character the font can show goes in (a text event's first UTF-8
                // byte of a character outside ASCII names no glyph).
                const std::u16string one(1, static_cast<char16_t>(character & 0xFFFF));
                // Without a font each width is 0 and nothing can be typed. A refused character, or
                // a key with no case of its own, leaves the selection alone.
                if (TextWidth(one) <= 0 || !AcceptChar(character)) {
                    clearSelection = false;
                    break;
                }
                if (HasSelection()) {
                    EraseSelection();
                    mText.insert(static_cast<size_t>(mCaret), one);
                    ++mCaret;
                    recordUndo = true;
                } else {
                    mCaret = std::clamp(mCaret, 0, Length(mText));
                    mText.insert(static_cast<size_t>(mCaret), one);
                    // Typing at 3 stores 3 and moves the caret to 4; the next character goes in at
                    // 3 + 1 and so belongs to the same undo step.
                    recordUndo = mCaret != mLastEditPos + 1;
                    mLastEditPos = mCaret;
                    ++mCaret;
                    mAnchor = -1;
                }
                ScrollToCaret(false);
                break;
            }
        }
    }

    // The cut is made at the end, wherever the caret is: with a limit of 10 and a full text, a
    // character typed at 3 stays and the last one falls off.
    if (mMaxLength >= 0 && Length(mText) > mMaxLength) mText.resize(static_cast<size_t>(mMaxLength));
    TrimToMaxWidth();
    mCaret = std::clamp(mCaret, 0, Length(mText));
    // A caret that moved is shown at once for a full blink period, so it can be followed while
    // keys repeat.
    if (mCaret != oldCaret) {
        mBlinkElapsed = 0.0f;
        mCaretVisible = 1;
    }
    ScrollToCaret(true);
    if (clearSelection || mAnchor == mCaret) mAnchor = -1;

    // Asked after each step, even one that only moved the caret. The undo record is written only
    // once the text is accepted, and holds the state from before the step.
    if (!AcceptText()) {
        mText = oldText;
        mCaret = oldCaret;
        mAnchor = oldAnchor;
    } else if (recordUndo) {
        mUndoText = oldText;
        mUndoCaret = oldCaret;
        mUndoAnchor = oldAnchor;
    }
}

// Scrolls back while the caret is left of the view, then forward until the caret is less than mW -
// 8 pixels from the first shown character. With mW 300, characters 10 wide and the caret at 40,
// large steps from 0 stop at 20 (200 pixels), since 10 still leaves 300, not below 292.
void TMyEditWindow::ScrollToCaret(bool largeSteps) {
    const int step = largeSteps ? 10 : 1;
    while (mCaret < mScrollOffset && mScrollOffset > 0) mScrollOffset = std::max(0, mScrollOffset - step);
    const int room = mW - kCaretInset;
    while (room > 0) {
        if (RunWidth(0, mCaret) - RunWidth(0, mScrollOffset) < room) break;
        const int next = std::min(mScrollOffset + step, Length(mText) - 1);
        // The offset stops at the last character; without this test a caret that still does not
        // fit would loop forever.
        if (next <= mScrollOffset) break;
        mScrollOffset = next;
    }
}

// Measures from the first shown character and keeps the last one whose biased middle x has
// reached. Unscrolled, with characters 10 wide, x 9 gives 0 and x 10 gives 1, as 5 + 5 is the
// first threshold.
int TMyEditWindow::CaretIndexAt(int x, int) {
    const int length = Length(mText);
    int result = 0;
    for (int i = mScrollOffset; i < length; ++i) {
        const int before = RunWidth(mScrollOffset, i), after = RunWidth(mScrollOffset, i + 1);
        if (x >= (before + after) / 2 + kClickBias) result = i + 1;
    }
    return result;
}

// In "ab cd" with the caret at 1, the anchor goes to 0 and the caret to 2, then past the space to
// 3. At the end of the text nothing changes.
void TMyEditWindow::SelectWord() {
    const int length = Length(mText);
    if (mCaret < 0 || mCaret >= length) return;
    mAnchor = mCaret;
    while (mAnchor > 0 && IsWordChar(mText[static_cast<size_t>(mAnchor - 1)])) --mAnchor;
    while (mCaret < length && IsWordChar(mText[static_cast<size_t>(mCaret)])) ++mCaret;
    // The character that ended the word (a space, usually) goes with it.
    if (mCaret < length) ++mCaret;
}

bool TMyEditWindow::OnKeyDown(const KeyInfo& info) {
    if (AcceptKey(info.key)) HandleInput(info.key, 0);
    return true;
}

void TMyEditWindow::OnTextInput(int32_t code) {
    if (AcceptChar(code)) HandleInput(0, code);
}

void TMyEditWindow::OnMouseDown(const MouseInfo& info) {
    TMyWindow::OnMouseDown(info);
    // Dropping the anchor here lets the first drag plant a new one at the pressed place.
    mAnchor = -1;
    mCaret = CaretIndexAt(info.x, info.y);
    ScrollToCaret(false);
}

void TMyEditWindow::OnMouseDrag(const MouseInfo& info) {
    // Must come before the caret moves, or the selection would start at the drag point.
    if (mAnchor == -1) mAnchor = mCaret;
    mCaret = CaretIndexAt(info.x, info.y);
    ScrollToCaret(false);
}

void TMyEditWindow::OnMouseUp(const MouseInfo& info) {
    TMyWindow::OnMouseUp(info);
    // A drag that returned to its start selects nothing, but an anchor left set would make the
    // next Left or Right stay in place instead of moving by one.
    if (mAnchor == mCaret) mAnchor = -1;
}

void TMyEditWindow::OnMouseEnter() {
    TMyWindow::OnMouseEnter();
    GetGameCursors()->Select("text");
}

void TMyEditWindow::OnMouseLeave() {
    TMyWindow::OnMouseLeave();
    GetGameCursors()->SetDefault();
}

bool TMyEditWindow::Update(float dt) {
    TMyWindow::Update(dt);
    mBlinkElapsed += dt;
    if (mBlinkElapsed >= mBlinkPeriod) {
        // Set to 0 rather than reduced by the period, so one long frame toggles the caret only
        // once.
        mBlinkElapsed = 0.0f;
        mCaretVisible = mCaretVisible ? 0 : 1;
    }
    return false;
}

void TMyEditWindow::FillBar(int x, int y, int w, int h, const ColorF& color) const {
    if (!gRenderer) return;
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    gRenderer->FillRect(SDL_Rect{x, y, w, h}, rgba);
}

void TMyEditWindow::DrawSelf() {
    const int x = mX + mDrawOffsetX, y = mY + mDrawOffsetY;
    // The label is no child of the box: it draws at full alpha wherever the box is.
    const size_t first = std::min(static_cast<size_t>(std::max(mScrollOffset, 0)), mText.size());
    // The label takes its colour from mColors at each draw; a colour set on the label alone is
    // lost.
    mLabel->mColor = mColors[kTextColor];
    // Scrolling is done by leaving out the characters before the offset. The offset is limited
    // first because substr throws when it starts past the end.
    mLabel->mText = mText.substr(first);
    mLabel->mDrawOffsetX = mDrawOffsetX + kTextInset;
    mLabel->mDrawOffsetY = mDrawOffsetY;
    mLabel->mAlpha = 1.0f;
    mLabel->DrawSelf();

    const ColorF& outline = mColors[kOutlineColor];
    if (mCaretVisible) {
        // Capped at mW - 8 and then moved by the inset of 4, the caret stands at most at 296 in a
        // box 300 wide.
        const int caretX = std::max(0, std::min(RunWidth(0, mCaret) - RunWidth(0, mScrollOffset), mW - kCaretInset));
        if (y + 5 > 0) FillBar(x + caretX + kTextInset, y + 5, 1, mH - 10, outline);
    }
    // Again over the caret, so that the bar never covers a glyph.
    mLabel->DrawSelf();

    if (mDrawOutline) {
        if (y > 0) FillBar(x, y, mW, 1, outline);
        // Tested on its own edge, so the bottom line still shows when the top of the box is above
        // the screen.
        if (y + mH > 0) FillBar(x, y + mH, mW, 1, outline);
        if (y > 0) FillBar(x, y, 1, mH, outline);
        if (y > 0) FillBar(x + mW, y, 1, mH, outline);
    }
}
