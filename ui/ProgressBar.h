// A three-slice bar cut from one image (left cap, a middle shown as wide as value / maximum,
// right cap following the fill) drawn over a frame image. The owner loads both images,
// places the bar, calls SetLayout once and sets value and maximum directly.
#pragma once

#include <cstdint>

#include "graphics/StaticImage.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

class TProgressBar : public TMyWindow {
public:
    TProgressBar() = default;

    // Cuts the bar image into caps of equal width around a middle of the given width.
    void SetLayout(int middleWidth, int frameOffsetX, int frameOffsetY);
    // The shown part of the middle slice; 0 for a maximum of 0 or a quotient that is not finite.
    int GetFillWidth() const;
    void DrawSelf() override;

    TUIRect mLeftCap;
    TUIRect mRightCap;
    TUIRect mMiddle;
    float mValue = 0.0f;
    float mMaximum = 1.0f;
    StaticImage mBarImage;
    StaticImage mFrameImage;
    int32_t mFrameOffsetX = 0;
    int32_t mFrameOffsetY = 0;
};
