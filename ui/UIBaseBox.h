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

// The strip, cells, caption numbers and hit area are the button style's (TUIButtonLook).
class TUIMyButton : public TUIBaseBox, public TUIButtonLook {
public:
    void Read(const TiXmlElement* element) override;
    // Only a button style merges; any other class is logged and leaves the description as is.
    void ApplyStyle(const TUIStyle* style) override;

    bool mDisabled = false;
    bool mVisible = true;
    std::string mText;
    std::string mFont;
    bool mTextAsHint = false;
    int32_t mHintX = 0;
    int32_t mHintY = 0;
    int32_t mFlags = 0;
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

class TUIImageText : public TUIText, public TUITextLook {
public:
    void Read(const TiXmlElement* element) override;
    // The text merge; the wrap flag and hover colours only from a text style.
    void ApplyStyle(const TUIStyle* style) override;
};

// One line of the profile list. "overcolor" and "selectedcolor" are read twice: as the
// image text's hover colours and, without their default, as the line's colours.
class TUITextSelected : public TUIImageText, public TUILineColors {
public:
    void Read(const TiXmlElement* element) override;
    // The text merge; the line colours only from a selected-text style.
    void ApplyStyle(const TUIStyle* style) override;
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

class TUIBaseSlider : public TUIBaseBox, public TUISliderLook {
public:
    void Read(const TiXmlElement* element) override;
    // Only a slider style merges, and without the common part.
    void ApplyStyle(const TUIStyle* style) override;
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
