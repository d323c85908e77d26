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

class TUITextStyle : public TUIStyle {
public:
    void Read(const TiXmlElement* element) override;

    bool mWrapped = false;
    ColorF mOverColor = kNoColor;
    ColorF mSelectedColor = kNoColor;
};

class TUIButtonStyle : public TUIStyle {
public:
    void Read(const TiXmlElement* element) override;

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
};

class TUISliderStyle : public TUIStyle {
public:
    void Read(const TiXmlElement* element) override;

    std::string mImage;
    std::string mTumb;
    int32_t mYOffset = 0;
    int32_t mXOffset = 0;
    int32_t mYTumbOffset = 0;
    int32_t mTumbW = 0;
    int32_t mTumbH = 0;
    float mValue = 0.0f;
};

// The style of the profile list's lines.
class TUISelectedTextStyle : public TUIStyle {
public:
    void Read(const TiXmlElement* element) override;

    ColorF mOverColor = kNoColor;
    ColorF mBackColor = kNoColor;
    ColorF mSelectedColor = kNoColor;
    ColorF mNormalColor = kNoColor;
    ColorF mFrameColor = kNoColor;
};

// The state cells of a button strip, shared by the button style and the button description:
// four given cells mean three or four states and "states" is not read; otherwise "states".
void ReadButtonCells(const TiXmlElement* element, TUIRect& normal, TUIRect& over, TUIRect& down, TUIRect& disabled,
                     int32_t& states);
