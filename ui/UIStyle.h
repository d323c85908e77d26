// Named styles of the UI description files: records of defaults that element descriptions
// merge in once, while their holder loads. The merge rules live with the descriptions.
#pragma once

#include <cstdint>
#include <string>

#include "core/ValueTypes.h"

class TiXmlElement;

// A description rectangle: four integers x.y.w.h.
struct TUIRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

// Reads "x.y.w.h" into rect; true only for four numbers. A shorter value keeps the numbers
// read before the failure in rect and counts as absent.
bool ReadUIRect(const TiXmlElement* element, const char* name, TUIRect& rect);

// The colour descriptions start from: nothing given.
constexpr ColorF kNoColor{0.0f, 0.0f, 0.0f, 0.0f};
// A colour counts as given when any of its components is not zero.
inline bool IsColorGiven(const ColorF& c) { return c.r != 0.0f || c.g != 0.0f || c.b != 0.0f || c.a != 0.0f; }

// The attribute groups that a style class and the description class it styles both hold,
// with the same keys and defaults. Each class reads its other attributes around them in
// its own order.

// The wrap flag and hover colours of text: a text style and an image-text description.
struct TUITextLook {
    bool mWrapped = false;
    ColorF mOverColor = kNoColor;
    ColorF mSelectedColor = kNoColor;

    // "wrapped", "overcolor", "selectedcolor"; the colours default to the element's own.
    void ReadTextLook(const TiXmlElement* element, const ColorF& color);
};

// A button's strip, caption and hit area: a button style and a button description.
struct TUIButtonLook {
    std::string mImage;
    TUIRect mNormalRect;
    TUIRect mOverRect;
    TUIRect mDownRect;
    TUIRect mDisabledRect;
    int32_t mDownTextOff = 2;
    int32_t mCaptionOffX = 0;
    int32_t mCaptionOffY = 0;
    float mMinAlpha = 0.0f;
    int32_t mStates = 3;
    TUIRect mTextRect;
    int32_t mVW = 0;
    int32_t mVH = 0;
    bool mCheckbox = false;
    bool mWrapped = false;
    float mScale = 1.0f;

    // The state cells: four given cells mean three or four states and "states" is not
    // read; otherwise "states".
    void ReadCells(const TiXmlElement* element);
};

// A slider's track and thumb: a slider style and a slider description.
struct TUISliderLook {
    std::string mImage;
    std::string mThumb;
    int32_t mYOffset = 0;
    int32_t mXOffset = 0;
    int32_t mYThumbOffset = 0;
    int32_t mThumbW = 0;
    int32_t mThumbH = 0;
    float mValue = 0.0f;

    // "image", "tumb", "yoffset", "xoffset", "value", "ytumboffset", "tumbw", "tumbh".
    void ReadSliderLook(const TiXmlElement* element);
};

// The colours of a line of the profile list: its style and its description.
struct TUILineColors {
    ColorF mLineOverColor = kNoColor;
    ColorF mBackColor = kNoColor;
    ColorF mLineSelectedColor = kNoColor;
    // A copy of the element's own "color".
    ColorF mNormalColor = kNoColor;
    ColorF mFrameColor = kNoColor;

    // "overcolor", "backcolor", "selectedcolor", "framecolor", then the normal colour.
    void ReadLineColors(const TiXmlElement* element, const ColorF& color);
};

class TUIStyle {
public:
    // Marks a number the style leaves alone.
    static constexpr int32_t kNotSet = 2147483647;

    virtual ~TUIStyle() = default;
    virtual void Read(const TiXmlElement* element);

    int32_t mW = kNotSet;
    int32_t mH = kNotSet;
    int32_t mVAlign = kNotSet;
    int32_t mHAlign = kNotSet;
    ColorF mColor = kNoColor;
    std::string mFont;
    int32_t mFlags = 0;
    bool mDoFinger = false;
    std::string mSoundMouseEnter;
    std::string mSoundMouseLeave;
    std::string mSoundMouseDown;
};

class TUITextStyle : public TUIStyle, public TUITextLook {
public:
    void Read(const TiXmlElement* element) override;
};

class TUIButtonStyle : public TUIStyle, public TUIButtonLook {
public:
    void Read(const TiXmlElement* element) override;
};

class TUISliderStyle : public TUIStyle, public TUISliderLook {
public:
    void Read(const TiXmlElement* element) override;
};

// The style of the profile list's lines.
class TUISelectedTextStyle : public TUIStyle, public TUILineColors {
public:
    void Read(const TiXmlElement* element) override;
};
