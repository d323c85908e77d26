/*
 * Fills plain description records from the attributes of XML elements and merges shared styles
 * into them. A derived Read runs its base class's Read first, adds its own attributes and stores
 * mKind last, so the most derived class decides the kind. ApplyStyle belongs after Read: several
 * merges fill only what the element left at zero, and a later Read would overwrite merged values
 * such as the font. A merge casts the style to the class it needs; a style of another class is
 * logged, and what was merged before the cast stays.
 */
#include "ui/UIBaseBox.h"

#include "core/Log.h"
#include "core/Xml.h"

void TUIBaseBox::Read(const TiXmlElement* element) {
    // A full "rect" wins over the four separate keys; a partial one leaves nothing behind.
    TUIRect rect;
    if (ReadUIRect(element, "rect", rect)) {
        mX = rect.x;
        mY = rect.y;
        mW = rect.w;
        mH = rect.h;
    } else {
        mX = GetXmlPlace(element, "x", 0);
        mY = GetXmlPlace(element, "y", 0);
        mW = GetXmlPlace(element, "w", 0);
        mH = GetXmlPlace(element, "h", 0);
    }
    // kNoColor stands for a missing attribute, so no real colour has to serve as the "not given"
    // mark.
    mColor = GetXmlColor(element, "color", kNoColor);
    mStyle = GetXmlString(element, "style");
    mId = GetXmlInt(element, "id", 0);
    mParam = GetXmlString(element, "param");
    mFloatParam = GetXmlFloat(element, "float_param", 0.0f);
    mSoundMouseEnter = GetXmlString(element, "soundmouseenter", "btnmouseenter");
    mSoundMouseLeave = GetXmlString(element, "soundmouseleave");
    mSoundMouseDown = GetXmlString(element, "soundmousedown", "btnmousedown");
    mCreate = GetXmlBool(element, "create", true);
    // The default is the field's own value, so on a new record a missing attribute keeps the -1
    // set at construction.
    mVAlign = GetXmlInt(element, "valign", mVAlign);
    mHAlign = GetXmlInt(element, "halign", mHAlign);
    mKind = kUIBox;
}

// Size and the other properties follow opposite rules. The element's own width and height win, and
// the style only fills a zero: w="120" stays 120 under a style width of 200, while a missing or
// zero w becomes 200. Alignment, colour and sounds go the other way: whatever the style sets
// replaces the element's value, even one written out in the element.
void TUIBaseBox::ApplyStyle(const TUIStyle* style) {
    if (!style) return;
    if (style->mW != TUIStyle::kNotSet && mW == 0) mW = style->mW;
    if (style->mH != TUIStyle::kNotSet && mH == 0) mH = style->mH;
    if (style->mVAlign != TUIStyle::kNotSet) mVAlign = style->mVAlign;
    if (style->mHAlign != TUIStyle::kNotSet) mHAlign = style->mHAlign;
    if (IsColorGiven(style->mColor)) mColor = style->mColor;
    // An empty name means the style has no say, so a style can swap a sound but cannot silence
    // one, including the default names filled in by Read.
    if (!style->mSoundMouseEnter.empty()) mSoundMouseEnter = style->mSoundMouseEnter;
    if (!style->mSoundMouseLeave.empty()) mSoundMouseLeave = style->mSoundMouseLeave;
    if (!style->mSoundMouseDown.empty()) mSoundMouseDown = style->mSoundMouseDown;
}

void TUIMyButton::Read(const TiXmlElement* element) {
    TUIBaseBox::Read(element);
    mImage = GetXmlString(element, "image");
    mDisabled = GetXmlBool(element, "disabled", false);
    mVisible = GetXmlBool(element, "visible", true);
    ReadCells(element);
    mText = GetXmlString(element, "text");
    mFont = GetXmlString(element, "font");
    mDownTextOff = GetXmlPlace(element, "downtextoff", 2);
    mCheckbox = GetXmlBool(element, "checkbox", false);
    // The result is ignored because the text rectangle is optional, unlike "rect" in the base,
    // where it selects between two ways of reading.
    ReadUIRect(element, "textrect", mTextRect);
    mTextAsHint = GetXmlBool(element, "textashint", false);
    mHintX = GetXmlPlace(element, "hintx", 0);
    mHintY = GetXmlPlace(element, "hinty", 0);
    mCaptionOffX = GetXmlPlace(element, "captionoffx", 0);
    mCaptionOffY = GetXmlPlace(element, "captionoffy", 0);
    mMinAlpha = GetXmlFloat(element, "minalpha", 0.0f);
    mVH = GetXmlPlace(element, "vh", 0);
    mVW = GetXmlPlace(element, "vw", 0);
    mFlags = GetXmlInt(element, "flags", 0);
    mWrapped = GetXmlBool(element, "wrapped", false);
    mScale = GetXmlFloat(element, "scale", 1.0f);
    mKind = kUIButton;
}

void TUIMyButton::ApplyStyle(const TUIStyle* style) {
    if (!style) return;
    // The cast comes before the common merge, so a style of the wrong class changes nothing at
    // all. TUIImageText casts after its merge and keeps the common part.
    const auto* button = dynamic_cast<const TUIButtonStyle*>(style);
    if (!button) {
        GetLog()->Write("TUIMyButton  wrong style conversion");
        return;
    }
    TUIBaseBox::ApplyStyle(button);
    if (!button->mFont.empty()) mFont = button->mFont;
    // Copied without a test: the style's number replaces the element's "downtextoff" even if the
    // style merely holds its default.
    mDownTextOff = button->mDownTextOff;
    if (!button->mImage.empty()) mImage = button->mImage;
    // The cells go together: a style either describes the whole strip or none of it.
    if (button->mNormalRect.w != 0) {
        // The normal cell's width decides for all four: if it is 0, the style's over, down and
        // disabled rectangles are ignored too.
        mNormalRect = button->mNormalRect;
        mOverRect = button->mOverRect;
        mDownRect = button->mDownRect;
        mDisabledRect = button->mDisabledRect;
    }
    mStates = button->mStates;
    // Here a nonzero style offset beats the element's: 3 in the element and 5 in the style give 5.
    // A style cannot bring an offset back to 0.
    if (button->mCaptionOffX != 0) mCaptionOffX = button->mCaptionOffX;
    if (button->mCaptionOffY != 0) mCaptionOffY = button->mCaptionOffY;
    mMinAlpha = button->mMinAlpha;
    // The reverse of the caption offsets: the element's value wins and the style only fills a
    // zero, so 30 in the element and 40 in the style give 30.
    if (mVH == 0) mVH = button->mVH;
    if (mVW == 0) mVW = button->mVW;
    // From here on the style always wins. An element that needs its own checkbox, flags, wrap or
    // scale value cannot keep it under a button style: scale="2" with a style scale of 1 ends as
    // 1.
    mCheckbox = button->mCheckbox;
    mFlags = button->mFlags;
    mWrapped = button->mWrapped;
    mScale = button->mScale;
}

// This class has no merge of its own, so a style reaches only the base fields; the image names and
// draw settings stay as read.
void TUIMyImage::Read(const TiXmlElement* element) {
    TUIBaseBox::Read(element);
    mImage = GetXmlString(element, "image");
    mImage2 = GetXmlString(element, "image2");
    mDoFinger = GetXmlBool(element, "dofinger", false);
    mCursorOver = GetXmlString(element, "cursorover", "handspot");
    mDrawMode = GetXmlInt(element, "drawmode", 0);
    mA = GetXmlFloat(element, "a", 1.0f);
    mNeedCache = GetXmlBool(element, "needcache", false);
    mImageChecked = GetXmlString(element, "imagechecked");
    mCheckedX = GetXmlPlace(element, "checkedx", 0);
    mCheckedY = GetXmlPlace(element, "checkedy", 0);
    mDraw2X = GetXmlPlace(element, "draw2x", 0);
    mDraw2Y = GetXmlPlace(element, "draw2y", 0);
    mChecked = GetXmlBool(element, "checked", false);
    mDraw2 = GetXmlBool(element, "draw2", false);
    mKind = kUIImage;
}

void TUIText::Read(const TiXmlElement* element) {
    TUIBaseBox::Read(element);
    mFont = GetXmlString(element, "font");
    mFlags = GetXmlInt(element, "flags", 0);
    mText = GetXmlString(element, "text");
    mDoFinger = GetXmlBool(element, "dofinger", false);
    mKind = kUIText;
}

void TUIText::ApplyStyle(const TUIStyle* style) {
    if (!style) return;
    TUIBaseBox::ApplyStyle(style);
    if (!style->mFont.empty()) mFont = style->mFont;
    // Flags are taken whole or not at all, never combined bit by bit: any nonzero flags in the
    // element shut out the style's.
    if (style->mFlags != 0 && mFlags == 0) mFlags = style->mFlags;
    // A style can only switch this on; a false in the style leaves the element's choice alone.
    if (style->mDoFinger) mDoFinger = true;
}

void TUIImageText::Read(const TiXmlElement* element) {
    TUIText::Read(element);
    // mColor is handed over as an input, so the base Read must already have filled it.
    ReadTextLook(element, mColor);
    mKind = kUIImageText;
}

void TUIImageText::ApplyStyle(const TUIStyle* style) {
    if (!style) return;
    TUIText::ApplyStyle(style);
    // What every style class holds is merged above; the rest exists only in a text style.
    const auto* text = dynamic_cast<const TUITextStyle*>(style);
    if (!text) {
        GetLog()->Write("TUIImageText wrong style conversion");
        return;
    }
    // Taken even when false, so a text style also turns off wrapping that the element asked for.
    mWrapped = text->mWrapped;
    if (IsColorGiven(text->mOverColor)) mOverColor = text->mOverColor;
    if (IsColorGiven(text->mSelectedColor)) mSelectedColor = text->mSelectedColor;
}

void TUITextSelected::Read(const TiXmlElement* element) {
    TUIImageText::Read(element);
    ReadLineColors(element, mColor);
    mKind = kUITextSelected;
}

void TUITextSelected::ApplyStyle(const TUIStyle* style) {
    if (!style) return;
    // Calls TUIText's merge directly and passes over TUIImageText's, so the wrap flag and that
    // class's hover colours stay as they were read.
    TUIText::ApplyStyle(style);
    const auto* line = dynamic_cast<const TUISelectedTextStyle*>(style);
    if (!line) {
        GetLog()->Write("TUITextSelected wrong style conversion");
        return;
    }
    // For the line colours an alpha of exactly 0 means "not given", whatever the other channels
    // hold. A style can therefore not make one of them fully transparent, while an alpha of 0.01
    // already replaces the element's colour.
    if (line->mLineOverColor.a != 0.0f) mLineOverColor = line->mLineOverColor;
    if (line->mBackColor.a != 0.0f) mBackColor = line->mBackColor;
    if (line->mFrameColor.a != 0.0f) mFrameColor = line->mFrameColor;
    if (line->mLineSelectedColor.a != 0.0f) mLineSelectedColor = line->mLineSelectedColor;
    if (line->mNormalColor.a != 0.0f) mNormalColor = line->mNormalColor;
}

void TUIEdit::Read(const TiXmlElement* element) {
    TUIText::Read(element);
    mBackColor = GetXmlColor(element, "backcolor", kNoColor);
    mOutlineColor = GetXmlColor(element, "outlinecolor", kNoColor);
    // A copy made at reading time: a style colour merged later changes mColor but not this field.
    mTextColor = mColor;
    mHiliteColor = GetXmlColor(element, "hilitecolor", kNoColor);
    mHiliteTextColor = GetXmlColor(element, "hilitetextcolor", kNoColor);
    mDrawOutline = GetXmlBool(element, "drawoutline", true);
    mKind = kUIEdit;
}

void TUIBaseSlider::Read(const TiXmlElement* element) {
    TUIBaseBox::Read(element);
    ReadSliderLook(element);
    mKind = kUISlider;
}

void TUIBaseSlider::ApplyStyle(const TUIStyle* style) {
    // The cast of a null style gives null as well, so one test covers both cases; the message is
    // written only for a real style of the wrong class.
    const auto* slider = dynamic_cast<const TUISliderStyle*>(style);
    if (!slider) {
        if (style) GetLog()->Write("TUIBaseSlider wrong style conversion");
        return;
    }
    if (!slider->mImage.empty()) mImage = slider->mImage;
    if (!slider->mThumb.empty()) mThumb = slider->mThumb;
    // The numbers, the start value included, are copied untested: value="0.7" in the element is
    // lost to a slider style whose value is 0. TBaseSlider::ApplyInfo then takes the result as its
    // position without clamping it.
    mYOffset = slider->mYOffset;
    mXOffset = slider->mXOffset;
    mYThumbOffset = slider->mYThumbOffset;
    mThumbW = slider->mThumbW;
    mThumbH = slider->mThumbH;
    mValue = slider->mValue;
}

void TUIClassicWindow::Read(const TiXmlElement* element) {
    TUIBaseBox::Read(element);
    mFade = GetXmlBool(element, "fade", false);
    mImage = GetXmlString(element, "image");
    mAlphaTime = GetXmlFloat(element, "alphatime", 0.0f);
    mKind = kUIClassicWindow;
}

void TUIFlyWindow::Read(const TiXmlElement* element) {
    TUIClassicWindow::Read(element);
    mX1 = GetXmlPlace(element, "x1", 0);
    mY1 = GetXmlPlace(element, "y1", 0);
    mX2 = GetXmlPlace(element, "x2", 0);
    mY2 = GetXmlPlace(element, "y2", 0);
    // The same "x" and "y" attributes that the base may have read into mX and mY, but with -1 for
    // a missing one. With a full "rect" and no "x", mX holds the rectangle's x while mFlyX is -1
    // and the window is centred on that axis.
    mFlyX = GetXmlPlace(element, "x", -1);
    mFlyY = GetXmlPlace(element, "y", -1);
    mTime = GetXmlFloat(element, "time", 0.0f);
    mStay = GetXmlFloat(element, "stay", 0.0f);
    mFlyInSound = GetXmlString(element, "flyinsound", "flywindow");
    mFlyOutSound = GetXmlString(element, "flyoutsound", "flywindow");
    mKind = kUIFlyWindow;
}
