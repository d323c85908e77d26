// Element descriptions: the plain records that the "object" elements of the UI description
// files are read into, with the style merges. Widgets copy from them and keep no pointer.
#pragma once

#include <cstdint>
#include <string>

#include "core/ValueTypes.h"
#include "ui/UIStyle.h"

class TiXmlElement;

// The kind a description stores; described windows choose the widget by it.
enum UIInfoKind : int32_t {
    kUIButton = 0,
    kUIListBox = 4,
    kUIToolHolder = 5,
    kUIRegenerateButton2 = 6,
    kUITextSelected = 7,
    kUIText = 8,
    kUIImageText = 9,
    kUITutorialWindow = 10,
    kUITutorial = 11,
    kUIClassicWindow = 12,
    kUIFlyWindow = 13,
    kUISlider = 14,
    kUIEdit = 15,
    kUIImage = 16,
    kUIBox = 17,
    kUILockInterfButton = 18,
};

class TUIBaseBox {
public:
    TUIBaseBox() = default;
    TUIBaseBox(const TUIBaseBox&) = default;
    TUIBaseBox& operator=(const TUIBaseBox&) = default;
    virtual ~TUIBaseBox() = default;
    // Reads the base attributes, then the class's own, then stores the kind.
    virtual void Read(const TiXmlElement* element);
    virtual void ApplyStyle(const TUIStyle* style);

    int32_t mKind = kUIBox;
    std::string mName;
    std::string mParam;
    float mFloatParam = 0.0f;
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mW = 0;
    int32_t mH = 0;
    int32_t mId = 0;
    ColorF mColor = kNoColor;
    int32_t mVAlign = -1;
    int32_t mHAlign = -1;
    std::string mStyle;
    std::string mSoundMouseEnter;
    std::string mSoundMouseLeave;
    std::string mSoundMouseDown;
    bool mCreate = true;
};

class TUIMyButton : public TUIBaseBox {
public:
    void Read(const TiXmlElement* element) override;
    // Only a button style merges; any other class is logged and leaves the description as is.
    void ApplyStyle(const TUIStyle* style) override;

    std::string mImage;
    bool mDisabled = false;
    bool mVisible = true;
    TUIRect mNormalRect;
    TUIRect mOverRect;
    TUIRect mDownRect;
    TUIRect mDisabledRect;
    int32_t mStates = 3;
    std::string mText;
    std::string mFont;
    int32_t mDownTextOff = 2;
    bool mTextAsHint = false;
    int32_t mHintX = 0;
    int32_t mHintY = 0;
    int32_t mCaptionOffX = 0;
    int32_t mCaptionOffY = 0;
    TUIRect mTextRect;
    float mMinAlpha = 0.0f;
    bool mCheckbox = false;
    int32_t mVH = 0;
    int32_t mVW = 0;
    int32_t mFlags = 0;
    bool mWrapped = false;
    float mScale = 1.0f;
};

class TUIMyImage : public TUIBaseBox {
public:
    void Read(const TiXmlElement* element) override;

    std::string mImage;
    std::string mImageChecked;
    std::string mImage2;
    int32_t mDrawMode = 0;
    bool mDoFinger = false;
    std::string mCursorOver;
    float mA = 1.0f;
    bool mNeedCache = false;
    int32_t mCheckedX = 0;
    int32_t mCheckedY = 0;
    bool mChecked = false;
    bool mDraw2 = false;
    int32_t mDraw2X = 0;
    int32_t mDraw2Y = 0;
};

class TUIText : public TUIBaseBox {
public:
    void Read(const TiXmlElement* element) override;
    // The common merge, then font, flags and the hand cursor.
    void ApplyStyle(const TUIStyle* style) override;

    std::string mFont;
    int32_t mFlags = 0;
    std::string mText;
    bool mDoFinger = false;
};

class TUIImageText : public TUIText {
public:
    void Read(const TiXmlElement* element) override;
    // The text merge; the wrap flag and hover colours only from a text style.
    void ApplyStyle(const TUIStyle* style) override;

    bool mWrapped = false;
    ColorF mOverColor = kNoColor;
    ColorF mSelectedColor = kNoColor;
};

// One line of the profile list.
class TUITextSelected : public TUIImageText {
public:
    void Read(const TiXmlElement* element) override;
    // The text merge; the line colours only from a selected-text style.
    void ApplyStyle(const TUIStyle* style) override;

    ColorF mLineOverColor = kNoColor;
    ColorF mBackColor = kNoColor;
    ColorF mLineSelectedColor = kNoColor;
    ColorF mNormalColor = kNoColor;
    ColorF mFrameColor = kNoColor;
};

class TUIEdit : public TUIText {
public:
    void Read(const TiXmlElement* element) override;

    ColorF mBackColor = kNoColor;
    ColorF mOutlineColor = kNoColor;
    ColorF mTextColor = kNoColor;
    ColorF mHiliteColor = kNoColor;
    ColorF mHiliteTextColor = kNoColor;
    bool mDrawOutline = true;
};

class TUIBaseSlider : public TUIBaseBox {
public:
    void Read(const TiXmlElement* element) override;
    // Only a slider style merges, and without the common part.
    void ApplyStyle(const TUIStyle* style) override;

    std::string mImage;
    std::string mTumb;
    int32_t mYOffset = 0;
    int32_t mXOffset = 0;
    int32_t mYTumbOffset = 0;
    int32_t mTumbW = 0;
    int32_t mTumbH = 0;
    float mValue = 0.0f;
};

class TUIClassicWindow : public TUIBaseBox {
public:
    void Read(const TiXmlElement* element) override;

    std::string mImage;
    bool mFade = false;
    float mAlphaTime = 0.0f;
};

class TUIFlyWindow : public TUIClassicWindow {
public:
    void Read(const TiXmlElement* element) override;

    int32_t mX1 = 0;
    int32_t mY1 = 0;
    int32_t mX2 = 0;
    int32_t mY2 = 0;
    // Where the window rests; -1 centres it on that axis.
    int32_t mFlyX = -1;
    int32_t mFlyY = -1;
    float mTime = 0.0f;
    float mStay = 0.0f;
    std::string mFlyInSound = "flywindow";
    std::string mFlyOutSound = "flywindow";
};
