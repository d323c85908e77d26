// The floating score text of the board's effect queue: the points won or lost fade in
// beside the match, hold, then rise and fade out, and the text finishes after 1.3 s.
// It lives with the UI because it draws through a text label.
#pragma once

#include <cstdint>

#include "graphics/DrawObject.h"
#include "core/ValueAnimators.h"
#include "ui/SimpleTextImage.h"

class TBonusText : public DrawObject {
public:
    // value may be negative; (x, y) is where the text is centred horizontally (kept on the
    // canvas) and its top.
    TBonusText(int value, int x, int y);
    ~TBonusText() override = default;

    // The owner's alpha factor is not used: the text has its own fade.
    void Draw(float alphaFactor) override;
    bool Update(float dt) override;

    enum Phase : int32_t { kAppearing = 0, kHolding = 1, kRising = 2 };
    // From the text's start to its end: fading in, holding, rising as it fades out.
    static float LifeSeconds();

    float mTextY;
    float mTextX;
    IncValue mFade;
    TSimpleTextImage mText;
    int32_t mPhase = kAppearing;
    IncValue mHold;  // a timer only
    float mPeakAlpha = 0.6f;
};
