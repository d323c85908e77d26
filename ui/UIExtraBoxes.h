// Element descriptions that no widget of the engine builds: hint, back and task boxes, a list
// box, a tool holder, a tutorial with arrows, a tutorial window, a lock button and two
// recharge buttons. They are read and styled so that files holding them load and are found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/UIBaseBox.h"

class TUIHintBox : public TUIBaseBox {
public:
    void Read(const TiXmlElement* element) override;

    int32_t mTX = 0;
    int32_t mTY = 0;
    std::string mFont;
};

class TUIBackBox : public TUIBaseBox {
public:
    void Read(const TiXmlElement* element) override;

    std::string mImage;
};

class TUITaskBox : public TUIBaseBox {
public:
    void Read(const TiXmlElement* element) override;

    std::string mFont;
};

class TUIListBox : public TUIBaseBox {
public:
    void Read(const TiXmlElement* element) override;

    int32_t mRows = 0;
    int32_t mCols = 0;
    int32_t mTX = 0;
    int32_t mTY = 0;
    float mTime = 1.0f;
    std::string mFont;
};

class TUIToolHolder : public TUIBaseBox {
public:
    void Read(const TiXmlElement* element) override;

    int32_t mSlotCount = 0;
    int32_t mOffY = 0;
    int32_t mCellW = 0;
    int32_t mCellH = 0;
    int32_t mMaxY = 0;
    TUIRect mActiveBox;
    float mUpTime = 0.25f;
    float mHideTime = 1.5f;
    std::string mFont;
};

// One "arrow" child of a tutorial.
struct TUITutorialArrow {
    void Read(const TiXmlElement* element);

    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mCX = -1;
    int32_t mCY = -1;
    int32_t mA = 0;
    float mScale = 1.0f;
    float mScaleMin = -1.0f;
    float mScaleMax = -1.0f;
    float mScaleTime = 0.2f;
    float mAlphaMin = -1.0f;
    float mAlphaMax = -1.0f;
    float mAlphaTime = 0.2f;
    std::string mImage;
};

class TUITutorial : public TUIBaseBox {
public:
    void Read(const TiXmlElement* element) override;

    std::string mStateStr;
    std::string mText1;
    std::string mText2;
    bool mClickToContinue = true;
    bool mShowSkipBtn = true;
    bool mFinalize = false;
    bool mHideFast = false;
    bool mScale = false;
    std::vector<TUITutorialArrow> mArrows;
};

class TUITutorialWindow : public TUIBaseBox {
public:
    // The first rectangle's size comes from "w1"/"h1", or from "w2"/"h2" when those are absent.
    void Read(const TiXmlElement* element) override;

    int32_t mX1 = 0;
    int32_t mY1 = 0;
    int32_t mW1 = 0;
    int32_t mH1 = 0;
    int32_t mX2 = 0;
    int32_t mY2 = 0;
    int32_t mW2 = 0;
    int32_t mH2 = 0;
    int32_t mFS1 = 0;
    int32_t mFS2 = 0;
    std::string mFont;
};

class TUILockInterfButton : public TUIMyButton {
public:
    void Read(const TiXmlElement* element) override;
};

class TUIRegenerateButton2Info : public TUIMyButton {
public:
    // The second time comes from "time2", or from "time1" when that is absent.
    void Read(const TiXmlElement* element) override;

    int32_t mOffX = 0;
    int32_t mOffY = 0;
    float mTime1 = 5.0f;
    float mTime2 = 30.0f;
};

// Kind 0: a described window makes a plain button of it; the extra fields are only stored.
class TRegenerateVideoButton2Info : public TUIMyButton {
public:
    void Read(const TiXmlElement* element) override;

    std::string mFill;
    std::string mTop;
    std::string mBack;
    std::string mOver2;
    std::string mOver;
    std::string mBlocked;
    int32_t mOver2X = 0;
    int32_t mOver2Y = 0;
    int32_t mOverX = 0;
    int32_t mOverY = 0;
    int32_t mTopX = 0;
    int32_t mTopY = 0;
    int32_t mBlockedX = 0;
    int32_t mBlockedY = 0;
    int32_t mBackX = 0;
    int32_t mBackY = 0;
    float mFillAlpha = 1.0f;
};
