/*
 * Turns mouse events, flags and the listener's answers into one of four states and draws the
 * matching cell of an image strip. ApplyInfo fills the button from its description; after that
 * DrawSelf asks GetState on each draw, so no drawn state is stored. A click needs OnMouseDown and
 * then OnMouseUp with no OnMouseLeave between them, and the listener can still refuse it in
 * CanClick.
 */
#include "ui/Button.h"

#include <algorithm>
#include <cmath>

#include "graphics/GameCursors.h"
#include "ui/SimpleTextImage.h"
#include "ui/UIBaseBox.h"

TMyButton::TMyButton(TMyWindow* parent) {
    mVisible = true;
    mDisabled = false;
    mHovered = false;
    mId = 0;
    mHandCursor = true;
    if (parent) parent->AddChild(this);
}

TMyButton::~TMyButton() {
    delete mCaption;
    mImage.UnloadTexture();
}

TMyButton* TMyButton::CreateFromInfo(TUIMyButton* info, TMyWindow* parent) {
    auto* button = new TMyButton(parent);
    button->ApplyInfo(info);
    return button;
}

void TMyButton::ApplyInfo(TUIMyButton* info) {
    if (!info) return;
    mImage.Load(info->mImage);
    mVAnchor = info->mVAlign;
    mHAnchor = info->mHAlign;
    // A strip without a usable state count is one cell high rather than a division by zero.
    const int states = info->mStates < 1 ? 1 : info->mStates;
    const RefPtr<TTexture> texture = mImage.GetTexture();
    // A size of 0 is taken from the image: a strip of 120 x 160 with 4 states gives cells of 120 x
    // 40. Without a texture it stays 0.
    if (info->mW == 0) info->mW = texture.IsValid() ? texture->GetWidth() : 0;
    if (info->mH == 0) info->mH = (texture.IsValid() ? texture->GetHeight() : 0) / states;
    SetupStateCells(info->mX, info->mY, info->mW, info->mH, states);
    mTween.SetPosition(GetX(), GetY());
    // A normal rectangle with a width replaces all four cells together, so a description that
    // gives it must give the other three too.
    if (info->mNormalRect.w != 0) {
        mCells[kNormal] = info->mNormalRect;
        mCells[kOver] = info->mOverRect;
        mCells[kDown] = info->mDownRect;
        mCells[kDisabled] = info->mDisabledRect;
    }
    mDisabled = info->mDisabled;
    mCheckbox = info->mCheckbox;
    mId = info->mId;
    mName = info->mName;
    mTextAsHint = info->mTextAsHint;
    mHintX = info->mHintX;
    mHintY = info->mHintY;
    mCaptionX = info->mCaptionOffX;
    mCaptionY = info->mCaptionOffY;
    mDownSound = info->mSoundMouseDown;
    mEnterSound = info->mSoundMouseEnter;
    mLeaveSound = info->mSoundMouseLeave;
    mTextRect = info->mTextRect;
    mCaptionAlign = info->mFlags;
    mMinAlpha = info->mMinAlpha;
    mMinHitHeight = info->mVH;
    mMinHitWidth = info->mVW;
    mScale = info->mScale;
    // Comes last because the caption reads mTextRect, mCaptionAlign and the button's size, all set
    // above.
    CreateCaption(info);
}

void TMyButton::SetupStateCells(int x, int y, int w, int h, int states) {
    mHomeX = x;
    mHomeY = y;
    SetRect(x, y, w, h);
    const uint32_t n = static_cast<uint32_t>(states);
    for (TUIRect& cell : mCells) cell = TUIRect{0, 0, w, h};
    // With h 40, two states give the tops 0, 40, 40, 40 and three give 0, 40, 80, 80: each missing
    // state takes the cell before it.
    mCells[kOver].y = n > 1 ? h : 0;
    mCells[kDown].y = n > 2 ? TruncToInt32(2.0 * h) : mCells[kOver].y;
    mCells[kDisabled].y = n > 3 ? TruncToInt32(3.0 * h) : mCells[kDown].y;
}

void TMyButton::CreateCaption(const TUIMyButton* info) {
    // An empty text returns before the delete, so a caption made earlier stays.
    if (!info || info->mText.empty()) return;
    delete mCaption;
    mCaption = new TSimpleTextImage();
    mCaption->SetFont(info->mFont);
    mCaption->SetTerm(info->mText);
    if (mTextRect.w != 0)
        mCaption->SetSize(mTextRect.w, mTextRect.h);
    else
        mCaption->SetSize(GetWidth(), GetHeight());
    mCaption->mAlignment = mCaptionAlign;
    mCaption->mWrapped = info->mWrapped ? 1 : 0;
    mDownTextOffset = info->mDownTextOff;
    mCaption->mColor = info->mColor;
}

int TMyButton::ParentId() const { return mParent ? mParent->mId : -1; }

// The order of the tests is the priority. The listener comes first, and a state it writes while
// returning false is dropped. Down comes before disabled, so a checked checkbox that is disabled
// still draws its down cell.
int TMyButton::GetState() {
    int state = kNormal;
    if (mButtonListener && mButtonListener->GetButtonState(this, state)) return state;
    if (mChecked || mForcedDown || IsPushed()) return kDown;
    if (mDisabled) return kDisabled;
    if (mHovered || mPressed) return kOver;
    return kNormal;
}

void TMyButton::SelectStateImage(int state, int widthOverride) {
    // A listener may answer any number; an unknown state draws the normal cell.
    TUIRect cell = GetCell(state);
    if (widthOverride != 0) cell.w = widthOverride;
    const RefPtr<TTexture> texture = mImage.GetTexture();
    const int textureHeight = texture.IsValid() ? texture->GetHeight() : 0;
    // Catches cells below the image: with h 40 on a strip 80 high the down cell would start at 80,
    // so the normal cell is drawn, at its full width even if an override was given.
    if (cell.y >= textureHeight) cell = mCells[kNormal];
    mImage.SetScale(mScale);
    // In floats: the place and the offset both come from the description.
    mImage.SetPosition(static_cast<float>(GetX()) + static_cast<float>(mDrawOffsetX),
                       static_cast<float>(GetY()) + static_cast<float>(mDrawOffsetY), false);
    mImage.mDrawParams.SetSourceRect(static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.w),
                                     static_cast<float>(cell.h));
    mImage.Draw(GetInheritedAlpha() * mAlpha);
}

void TMyButton::DrawSelf() {
    if (!mVisible) return;
    SelectStateImage(GetState(), 0);
    if (mCaption) DrawCaption();
}

void TMyButton::DrawCaption() {
    // A hint caption shows only while the pointer is over the button.
    if (mCaptionHidden || (mTextAsHint && !mHovered)) return;
    PlaceCaption(GetX() + mDrawOffsetX, GetY() + mDrawOffsetY);
    mCaption->mAlpha = GetInheritedAlpha() * mAlpha;
    mCaption->DrawSelf();
}

// A hint caption takes only the hint offset. Otherwise the press offset is added to the text
// rectangle's corner or, without one, to the caption offset: a button at (100, 50) with press
// offset 2 and caption offset (5, 3) puts it at (107, 55). The shift follows mPressed, so a
// checked or forced-down button does not move its caption.
void TMyButton::PlaceCaption(int x, int y) {
    if (mTextAsHint) {
        x += mHintX;
        y += mHintY;
    } else {
        if (mPressed) {
            x += mDownTextOffset;
            y += mDownTextOffset;
        }
        if (mTextRect.w != 0) {
            x += mTextRect.x;
            y += mTextRect.y;
        } else {
            x += mCaptionX;
            y += mCaptionY;
        }
    }
    mCaption->SetPosition(x, y);
}

std::vector<TMyWindow::Rect> TMyButton::GetCaptionLineBoxes() {
    if (!mCaption) return {};
    int x = 0, y = 0;
    GetAbsolutePosition(x, y);
    // This moves the caption itself; DrawCaption places it again before drawing.
    PlaceCaption(x, y);
    return mCaption->GetLineBoxes();
}

bool TMyButton::Update(float dt) {
    if (mTween.IsRunning()) {
        const bool done = mTween.Update(dt);
        // The final position is applied before the listener hears of the end, so OnButtonMoveDone
        // finds the button in place.
        ApplyTweenPosition();
        if (done && mButtonListener) mButtonListener->OnButtonMoveDone(this);
    }
    return false;
}

void TMyButton::ReleaseGraphics() { mImage.UnloadTexture(); }

void TMyButton::MoveTo(int x, int y, float seconds) {
    // Starts from the current place, so a call during a move carries on from there. MoveBack does
    // the same but sends no start notice, only the one at the end.
    mTween.Start(GetX(), GetY(), x, y, seconds);
    if (mButtonListener) mButtonListener->OnButtonMoveStart(this);
}

void TMyButton::MoveBack(float seconds) { mTween.Start(GetX(), GetY(), mHomeX, mHomeY, seconds); }

void TMyButton::ApplyTweenPosition() {
    SetPosition(TruncToInt32(mTween.mCurrentX), TruncToInt32(mTween.mCurrentY));
}

// The right and bottom edges are outside. With mW 40, mMinHitWidth 100 and scale 1, halfW is 30,
// so the area starts 30 left of the button and is 100 wide. The 64-bit sums keep large positions
// from overflowing.
bool TMyButton::ContainsPoint(int x, int y) const {
    int64_t left = mX, top = mY, width, height;
    if (mMinHitWidth == 0 && mMinHitHeight == 0) {
        width = TruncToInt32(static_cast<float>(mW) * mScale);
        height = TruncToInt32(static_cast<float>(mH) * mScale);
    } else {
        // The extra room is shared by both sides; the scale grows it rightwards and down only.
        const int64_t halfW = std::max<int64_t>(int64_t{mMinHitWidth} - mW, 0) / 2;
        const int64_t halfH = std::max<int64_t>(int64_t{mMinHitHeight} - mH, 0) / 2;
        left -= halfW;
        top -= halfH;
        width = TruncToInt32(static_cast<float>(mW + 2 * halfW) * mScale);
        height = TruncToInt32(static_cast<float>(mH + 2 * halfH) * mScale);
    }
    return left <= x && x < left + width && top <= y && y < top + height;
}

bool TMyButton::HitTestPixel(int x, int y) {
    // With no minimum alpha the whole hit area counts, including the extra room outside the
    // picture. Otherwise 0.5 becomes a threshold of 127.
    if (mMinAlpha == 0.0f) return true;
    return mImage.IsOpaqueAt(x, y, TruncToInt32(mMinAlpha * 255.0f));
}

void TMyButton::OnMouseEnter() {
    TMyWindow::OnMouseEnter();
    if (mButtonListener) mButtonListener->OnButtonEnter(ParentId(), mParent, mId, this);
    GetGameCursors()->Select("handspot");
}

void TMyButton::OnMouseLeave() {
    GetGameCursors()->SetDefault();
    TMyWindow::OnMouseLeave();
    // Cancels the press: coming back with the mouse button still held and releasing it does not
    // click, because OnMouseUp requires mPressed.
    mPressed = false;
    mHovered = false;
    if (mButtonListener) mButtonListener->OnButtonLeave(ParentId(), mParent, mId, this);
}

void TMyButton::OnMouseMove(const MouseInfo& info) {
    if (mButtonListener) mButtonListener->BeforeButtonMouseMove(this);
    bool blocked = mDisabled;
    // A disabled button takes hover only if its listener agrees; without a listener it is blocked.
    if (mDisabled && mButtonListener) blocked = mButtonListener->IsDisabledHoverBlocked(ParentId(), mParent, mId, this);
    if (!mVisible || blocked) return;
    if (!mHovered) {
        OnMouseEnter();
        mHovered = true;
    }
    TMyWindow::OnMouseMove(info);
}

void TMyButton::OnMouseDown(const MouseInfo& info) {
    if (mButtonListener) mButtonListener->BeforeButtonMouseDown(this);
    if (!mVisible || mDisabled) return;
    TMyWindow::OnMouseDown(info);
    mPressed = true;
    // A press may come with no move before it. Without this IsPushed would stay false and
    // OnMouseUp would drop the click.
    mHovered = true;
    if (mButtonListener) mButtonListener->OnButtonDown(ParentId(), mParent, mId, this);
}

void TMyButton::OnMouseUp(const MouseInfo& info) {
    if (mButtonListener) mButtonListener->BeforeButtonMouseUp(this);
    if (!mVisible || !mPressed) return;
    TMyWindow::OnMouseUp(info);
    // Leaving the button while pressed cleared the press already (OnMouseLeave).
    if (!mHovered) return;
    // OnMouseDown refuses a disabled button, so this is reached when the button was disabled
    // during the press.
    if (mDisabled) {
        if (mButtonListener) mButtonListener->OnDisabledButtonClick(ParentId(), mParent, mId, this);
        return;
    }
    bool allow = true;
    if (mButtonListener) mButtonListener->CanClick(ParentId(), mParent, mId, this, allow);
    if (!allow) {
        mPressed = false;
        return;
    }
    // Toggled before the notice, so OnButtonClick reads the new mChecked.
    if (mCheckbox) mChecked = !mChecked;
    if (mButtonListener) mButtonListener->OnButtonClick(ParentId(), mParent, mId, this);
    // Written after the listener's call, so OnButtonClick must not delete the button.
    mPressed = false;
}
