// The image button of every screen: a strip with one cell per state (normal, over, down,
// disabled), an optional caption, checkbox toggling, an enlargeable hit area and a position
// tween. It reports each step of an interaction to its TMyButtonListener.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/StaticImage.h"
#include "core/ValueAnimators.h"
#include "ui/ButtonListener.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

class TSimpleTextImage;
class TUIMyButton;

class TMyButton : public TMyWindow {
public:
    enum State : int { kNormal = 0, kOver = 1, kDown = 2, kDisabled = 3 };

    // A given parent takes the button as its child.
    explicit TMyButton(TMyWindow* parent = nullptr);
    ~TMyButton() override;

    static TMyButton* CreateFromInfo(TUIMyButton* info, TMyWindow* parent);
    // Writes back into the description the width and height taken from the image when it
    // gives 0. Null does nothing.
    void ApplyInfo(TUIMyButton* info);
    // A label of the description's term, font and colour; none for an empty "text".
    void CreateCaption(const TUIMyButton* info);
    // Places the button and cuts n cells of w x h stacked from the top of the strip; a strip
    // with fewer states repeats its last cell.
    void SetupStateCells(int x, int y, int w, int h, int states);

    int GetKind() const override { return kWindowButton; }
    bool Update(float dt) override;
    void ReleaseGraphics() override;
    void DrawSelf() override;
    void OnMouseDown(const MouseInfo& info) override;
    void OnMouseMove(const MouseInfo& info) override;
    void OnMouseUp(const MouseInfo& info) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    bool ContainsPoint(int x, int y) const override;
    bool HitTestPixel(int x, int y) override;

    // Draws the cell of a state; a width override other than 0 narrows the cell.
    virtual void SelectStateImage(int state, int widthOverride);
    // Pressed, still over the button and not disabled.
    virtual bool IsPushed() const { return mPressed && mHovered && !mDisabled; }
    virtual void SetDown(bool down) { mForcedDown = down; }
    virtual bool IsDown() const { return mForcedDown; }
    virtual void MoveTo(int x, int y, float seconds);
    // Back to the position the description gave.
    virtual void MoveBack(float seconds);
    virtual void ApplyTweenPosition();
    virtual void ReservedButtonHook1(int32_t) {}
    virtual void ReservedButtonHook2(int32_t) {}
    // 0 normal, 1 over, 2 down, 3 disabled; a listener may decide instead.
    virtual int GetState();

    void SetButtonListener(TMyButtonListener* listener) { mButtonListener = listener; }
    TMyButtonListener* GetButtonListener() const { return mButtonListener; }
    const TUIRect& GetCell(int state) const { return mCells[state < 0 || state > 3 ? 0 : state]; }
    StaticImage& GetImage() { return mImage; }
    TSimpleTextImage* GetCaption() const { return mCaption; }
    // The caption's lines where the button draws them (a hint caption as while the pointer
    // is on the button), in canvas pixels; none without a caption.
    std::vector<TMyWindow::Rect> GetCaptionLineBoxes();

    StaticImage mImage;
    bool mPressed = false;
    bool mForcedDown = false;
    bool mCheckbox = false;
    bool mChecked = false;
    int32_t mMinHitWidth = 0;
    int32_t mMinHitHeight = 0;
    TUIRect mCells[4];
    TMyButtonListener* mButtonListener = nullptr;
    // Owned; drawn by the button, not a child window.
    TSimpleTextImage* mCaption = nullptr;
    int32_t mDownTextOffset = 0;
    int32_t mHomeX = 0;
    int32_t mHomeY = 0;
    bool mTextAsHint = false;
    // The caption is not drawn while set: its place is lent to another text (an aid's cost
    // shows where the aid's name would).
    bool mCaptionHidden = false;
    int32_t mHintX = 0;
    int32_t mHintY = 0;
    int32_t mCaptionX = 0;
    int32_t mCaptionY = 0;
    TUIRect mTextRect;
    int32_t mCaptionAlign = 0;
    IncPoint mTween;
    float mMinAlpha = 0.0f;
    float mScale = 1.0f;

private:
    int ParentId() const;
    void DrawCaption();
    // Puts the caption where it is drawn for the button's top-left corner at (x, y).
    void PlaceCaption(int x, int y);
};
