// The splash screen: the numbered pictures "branding/splash<n>.jpg" (or ".png") one after
// the other, each fading in, resting while it grows a little, and fading out; a click cuts
// the current one short. After the last one the main menu comes in through the fader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ValueAnimators.h"
#include "graphics/StaticImage.h"
#include "ui/ClassicWindow.h"

struct SplashEntry {
    std::string mName;
    float mTime = 2.0f;
};

class TLogosWindow : public TClassicWindow {
public:
    enum Phase : int32_t { kFadingIn = 0, kShowing = 1, kFadingOut = 2, kPause = 3, kLoadNext = 4 };
    static constexpr int32_t kFinished = -2;

    TLogosWindow();

    int GetKind() const override { return kWindowDescribed; }
    void DrawSelf() override;
    void OnMouseDown(const MouseInfo& info) override;
    bool Update(float dt) override;

    // The splash files from number 1 on, up to the first number that has neither file.
    void CollectSplashes();
    void NextLogo();

    int32_t mPhase = kLoadNext;
    int32_t mIndex = -1;
    std::vector<SplashEntry> mSplashes;
    AlphaStaticImage mImage;
    float mElapsed = 0.0f;
    bool mDrawn = false;
    IncValue mScale;
};
