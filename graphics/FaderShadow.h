// The screen fader and the shadows: full-canvas darkening layers drawn from the image
// "textures/gui/sh1". The fader tells its listener (the window manager, or a room) when
// the canvas is covered and when it is clear again; a shadow tells its owner when it has
// appeared and when it is gone. Times are seconds of the dt given to Update.
#pragma once

#include <cstdint>

#include "graphics/StaticImage.h"
#include "core/ValueAnimators.h"

class TFader;

// The full-canvas black sheet both layers draw at their current alpha.
constexpr const char* kShadowImageName = "textures/gui/sh1";

class TFaderListener {
public:
    virtual void OnFaderStart(TFader* fader) {}
    // The canvas is fully covered: the moment to swap screens.
    virtual void OnFaderMiddle(TFader* fader) {}
    virtual void OnFaderEnd(TFader* fader) {}

protected:
    ~TFaderListener() = default;
};

// The fader interface; every operation is empty here.
class TFader {
public:
    virtual ~TFader() = default;
    virtual void Update(float dt) {}
    virtual void Draw() {}
    virtual void Start() {}
    // Loads the image again after the graphics were released.
    virtual void Reload() {}
    void SetListener(TFaderListener* listener) { mListener = listener; }
    TFaderListener* GetListener() const { return mListener; }

protected:
    TFaderListener* mListener = nullptr;
};

// Darkens over half the fade time, reports its middle, clears over the other half, holds
// a moment and reports its end: with the defaults the middle comes after 0.5 s and the
// end after 1.2 s.
class TFaderShadow : public TFader {
public:
    enum Phase : int32_t { kFadingIn = 0, kFadingOut = 1, kHolding = 2, kIdle = 3 };

    TFaderShadow();
    ~TFaderShadow() override;
    void Update(float dt) override;
    void Draw() override;
    void Start() override;
    void Reload() override;
    // Fades from one alpha to another; with mStay set it stops there and reports no middle.
    void StartRange(float from, float to, float seconds);

    float GetAlpha() const { return mFade.GetValue(); }
    int32_t GetPhase() const { return mPhase; }

    StaticImage mImage;
    int32_t mPhase = kIdle;
    IncValue mFade;
    float mHoldTime = 0.2f;
    // The whole in-and-out time; each half takes half of it.
    float mFadeTime = 1.0f;
    uint8_t mStay = 0;
    float mHoldCountdown = 0.2f;

private:
    void End();
};

class TShadowListener {
public:
    virtual void OnShadowShown() {}
    virtual void OnShadowGone() {}

protected:
    ~TShadowListener() = default;
};

// Fades in to a target alpha, reports it, then fades out unless told to stay.
class TShadow {
public:
    enum Phase : int32_t { kAppearing = 0, kDisappearing = 1, kDone = 2 };

    TShadow();
    TShadow(const TShadow&) = delete;
    TShadow& operator=(const TShadow&) = delete;
    virtual ~TShadow();
    // True only in the update that reports the shadow gone.
    virtual bool Update(float dt);
    virtual void Draw();
    void FadeIn();
    void FadeOut();

    TShadowListener* mListener = nullptr;
    uint8_t mStay = 0;
    StaticImage mImage;
    uint8_t mGone = 0;
    int32_t mPhase = kAppearing;
    float mAlpha = 0.0f;
    float mTargetAlpha = 1.0f;
    float mFadeTime = 1.0f;
    IncValue mFade;
};
