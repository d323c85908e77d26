/*
 * Fills style records and the attribute groups they share with descriptions from XML attributes.
 * Each derived style reads the common attributes through TUIStyle::Read and then its own group.
 * That order matters where a group takes the style's mColor, which the base call has just set.
 */
#include "ui/UIStyle.h"

#include "core/Xml.h"

bool ReadUIRect(const TiXmlElement* element, const char* name, TUIRect& rect) {
    int v[4] = {rect.x, rect.y, rect.w, rect.h};
    const bool ok = GetXmlRect(element, name, v, ".");
    rect.x = v[0];
    rect.y = v[1];
    rect.w = v[2];
    rect.h = v[3];
    return ok;
}

// The caller must have read its own colour already, because it stands in for a missing hover or
// selected colour.
void TUITextLook::ReadTextLook(const TiXmlElement* element, const ColorF& color) {
    mWrapped = GetXmlBool(element, "wrapped", false);
    mOverColor = GetXmlColor(element, "overcolor", color);
    mSelectedColor = GetXmlColor(element, "selectedcolor", color);
}

void TUIButtonLook::ReadCells(const TiXmlElement* element) {
    // A complete "normalrect" decides the whole branch: without it the other three cells are not
    // read and the count comes from "states".
    if (ReadUIRect(element, "normalrect", mNormalRect)) {
        ReadUIRect(element, "overrect", mOverRect);
        ReadUIRect(element, "downrect", mDownRect);
        ReadUIRect(element, "disabledrect", mDisabledRect);
        // Only a negative width gives three states; width 0, the rectangle's default, gives four.
        mStates = mDisabledRect.w >= 0 ? 4 : 3;
    } else {
        mStates = GetXmlInt(element, "states", 3);
    }
}

void TUISliderLook::ReadSliderLook(const TiXmlElement* element) {
    mImage = GetXmlString(element, "image");
    // The keys are spelled "tumb" in the description files; respelling them here would make
    // existing thumbs go unread.
    mThumb = GetXmlString(element, "tumb");
    mYOffset = GetXmlPlace(element, "yoffset", 0);
    mXOffset = GetXmlPlace(element, "xoffset", 0);
    mValue = GetXmlFloat(element, "value", 0.0f);
    mYThumbOffset = GetXmlPlace(element, "ytumboffset", 0);
    mThumbW = GetXmlPlace(element, "tumbw", 0);
    mThumbH = GetXmlPlace(element, "tumbh", 0);
}

void TUILineColors::ReadLineColors(const TiXmlElement* element, const ColorF& color) {
    // Unlike ReadTextLook, missing colours stay kNoColor instead of taking the element's own, so
    // IsColorGiven can still tell that they were not given.
    mLineOverColor = GetXmlColor(element, "overcolor", kNoColor);
    mBackColor = GetXmlColor(element, "backcolor", kNoColor);
    mLineSelectedColor = GetXmlColor(element, "selectedcolor", kNoColor);
    mFrameColor = GetXmlColor(element, "framecolor", kNoColor);
    mNormalColor = color;
}

void TUIStyle::Read(const TiXmlElement* element) {
    mW = GetXmlPlace(element, "w", 0);
    mH = GetXmlPlace(element, "h", 0);
    mColor = GetXmlColor(element, "color", kNoColor);
    mDoFinger = GetXmlBool(element, "dofinger", false);
    mFont = GetXmlString(element, "font");
    mFlags = GetXmlInt(element, "flags", 0);
    mSoundMouseEnter = GetXmlString(element, "soundmouseenter");
    mSoundMouseLeave = GetXmlString(element, "soundmouseleave");
    mSoundMouseDown = GetXmlString(element, "soundmousedown");
    // Absent anchors stay "not set", so a style never moves an anchor it does not name.
    mVAlign = GetXmlInt(element, "valign", mVAlign);
    mHAlign = GetXmlInt(element, "halign", mHAlign);
}

void TUITextStyle::Read(const TiXmlElement* element) {
    // Must come first: ReadTextLook uses mColor as its default.
    TUIStyle::Read(element);
    ReadTextLook(element, mColor);
}

void TUIButtonStyle::Read(const TiXmlElement* element) {
    TUIStyle::Read(element);
    mImage = GetXmlString(element, "image");
    ReadCells(element);
    mCaptionOffX = GetXmlPlace(element, "captionoffx", 0);
    mCaptionOffY = GetXmlPlace(element, "captionoffy", 0);
    // The result is not needed: without the attribute the rectangle stays all zero.
    ReadUIRect(element, "textrect", mTextRect);
    mMinAlpha = GetXmlFloat(element, "minalpha", 0.0f);
    mVH = GetXmlPlace(element, "vh", 0);
    mVW = GetXmlPlace(element, "vw", 0);
    mDownTextOff = GetXmlPlace(element, "downtextoff", 2);
    mCheckbox = GetXmlBool(element, "checkbox", false);
    mWrapped = GetXmlBool(element, "wrapped", false);
    // The current value serves as the default, so a missing "scale" leaves 1.
    mScale = GetXmlFloat(element, "scale", mScale);
}

void TUISliderStyle::Read(const TiXmlElement* element) {
    TUIStyle::Read(element);
    ReadSliderLook(element);
}

void TUISelectedTextStyle::Read(const TiXmlElement* element) {
    // Must come first: ReadLineColors copies mColor into mNormalColor.
    TUIStyle::Read(element);
    ReadLineColors(element, mColor);
}
