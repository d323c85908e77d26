// The "image" element of the screen descriptions: a main image that can be fitted to its
// box, a checked image and a second image drawn over it, and a hover cursor. Passive: input
// reaches the window listener through the window base.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/StaticImage.h"
#include "ui/Window.h"

class TUIMyImage;

class TMyImage : public TMyWindow {
public:
    enum DrawMode : int32_t { kDrawAsIs = 0, kDrawFit = 1 };

    // A given parent takes the widget as its child.
    explicit TMyImage(TMyWindow* parent = nullptr);

    static TMyImage* CreateFromInfo(const TUIMyImage* info, TMyWindow* parent);
    // Null does nothing.
    void ApplyInfo(const TUIMyImage* info);

    int GetKind() const override { return kWindowImage; }
    void DrawSelf() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;

    StaticImage mImage;
    StaticImage mCheckedImage;
    StaticImage mSecondImage;
    int32_t mDrawMode = kDrawAsIs;
    // Where the fitted image starts inside the box; set by each draw in fit mode.
    int32_t mFitOffsetX = 0;
    int32_t mFitOffsetY = 0;
    std::string mCursorName;
    bool mChecked = false;
    bool mDrawSecond = false;
    int32_t mCheckedOffsetX = 0;
    int32_t mCheckedOffsetY = 0;
    int32_t mSecondOffsetX = 0;
    int32_t mSecondOffsetY = 0;
};
