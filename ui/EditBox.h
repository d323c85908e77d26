// The one-line text entry (the player's name): a wide text with a caret, a selection, a
// horizontal scroll, a length limit and a one-step undo, drawn through an embedded label
// with a blinking caret and an outline. It asks its TMyEditListener before it takes keys,
// characters and each new text; starting the platform's text input is the owner's job.
#pragma once

#include <cstdint>
#include <string>

#include "core/ValueTypes.h"
#include "ui/Window.h"

class TSimpleTextImage;
class TUIEdit;

// Every question is answered yes and every notice ignored by default.
class TMyEditListener {
public:
    // Not called by the edit box.
    virtual void ReservedEditHook(int32_t, int32_t) {}
    // Enter was pressed.
    virtual void OnEditEnter(int id, const std::u16string& text) {}
    // False ignores the key-down.
    virtual bool AcceptEditKey(int id, int32_t key) { return true; }
    // False drops the character.
    virtual bool AcceptEditChar(int id, int32_t code) { return true; }
    // False restores the previous text, caret and selection.
    virtual bool AcceptEditText(int id, const std::u16string& text) { return true; }
    // Not called by the edit box.
    virtual bool ReservedEditQuery(int32_t, int32_t) { return true; }

protected:
    ~TMyEditListener() = default;
};

class TMyEditWindow : public TMyWindow {
public:
    enum ColorIndex : int { kBackColor = 0, kOutlineColor, kTextColor, kHiliteColor, kHiliteTextColor, kColorCount };
    // The character code (Ctrl+Z) that swaps the text with the undo record.
    static constexpr int32_t kUndoCode = 26;

    // A given parent takes the edit box as its child.
    explicit TMyEditWindow(TMyWindow* parent = nullptr);
    ~TMyEditWindow() override;

    static TMyEditWindow* CreateFromInfo(const TUIEdit* info, TMyWindow* parent);
    // The box sits at the description's point (no anchoring) and its label fills it. Null
    // does nothing.
    void ApplyInfo(const TUIEdit* info);

    bool Update(float dt) override;
    void DrawSelf() override;
    void OnMouseDown(const MouseInfo& info) override;
    void OnMouseUp(const MouseInfo& info) override;
    void OnMouseDrag(const MouseInfo& info) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    // Always handled, so no later child is offered the key.
    bool OnKeyDown(const KeyInfo& info) override;
    void OnTextInput(int32_t code) override;

    // One editing step: a key code (SDL) or a character code (from a text event).
    virtual void HandleInput(int32_t key, int32_t character);
    // Selects the word around the caret.
    virtual void SelectWord();
    // The bytes as Latin-1 text.
    virtual void SetNarrowText(const std::string& text, bool scrollToStart);
    // Replaces the text and selects all of it; the listener is not asked.
    virtual void SetText(const std::u16string& text, bool scrollToStart);
    virtual bool IsWordChar(int32_t code) const;
    // The character boundary under a widget-local x.
    virtual int CaretIndexAt(int x, int y);
    // Scrolls by 10 characters (large) or 1 until the caret shows.
    virtual void ScrollToCaret(bool largeSteps);

    // The label font's width of the text; 0 without a font.
    int TextWidth(const std::u16string& text) const;
    // Drops characters from the end while the text is wider than the maximum width.
    void TrimToMaxWidth();
    void SetEditListener(TMyEditListener* listener) { mEditListener = listener; }
    TMyEditListener* GetEditListener() const { return mEditListener; }
    TSimpleTextImage* GetLabel() const { return mLabel; }
    bool HasSelection() const { return mAnchor != -1 && mAnchor != mCaret; }

    ColorF mColors[kColorCount] = {};
    std::u16string mText;
    TMyEditListener* mEditListener = nullptr;
    uint8_t mCaretVisible = 1;
    int32_t mCaret = 0;
    // -1: nothing selected; otherwise the selection runs between the anchor and the caret.
    int32_t mAnchor = -1;
    float mBlinkElapsed = 0.0f;
    float mBlinkPeriod = 1.0f;
    int32_t mScrollOffset = 0;
    // -1: unlimited.
    int32_t mMaxLength = 10;
    // Above 0 limits the text's drawn width.
    int32_t mMaxWidth = -1;
    std::u16string mUndoText;
    int32_t mUndoCaret = 0;
    int32_t mUndoAnchor = 0;
    // Joins runs of typing or deleting at successive places into one undo step.
    int32_t mLastEditPos = 0;
    uint8_t mDrawOutline = 1;
    // Owned; drawn by the edit box, not a child window.
    TSimpleTextImage* mLabel = nullptr;

private:
    // A missing listener accepts everything.
    bool AcceptKey(int32_t key);
    bool AcceptChar(int32_t code);
    bool AcceptText();
    // Width of text[from, to).
    int RunWidth(int from, int to) const;
    // Removes the selection; the caret goes to its start.
    void EraseSelection();
    void FillBar(int x, int y, int w, int h, const ColorF& color) const;
};
