// The board's hint and shuffle buttons, which recharge after use: disabled for the preset's
// recharge time, with the normal look growing back from the left edge as a fill, sparkles
// falling onto the button and a glow pulsing behind it; enabled again with a ready sound
// once full. The sparkles and the glow are drawables of their own that the button owns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ValueAnimators.h"
#include "graphics/DrawObject.h"
#include "graphics/Particle.h"
#include "graphics/StaticImage.h"
#include "ui/Button.h"
#include "ui/UIBaseBox.h"

class TMyWindow;
class TStandartRegenerateButtonListener;

// A button description made in code (never read from a file) with the recharge settings.
class TRegenerateButtonGT2Info : public TUIMyButton {
public:
    // Copies the button description part only.
    TRegenerateButtonGT2Info& operator=(const TUIMyButton& other) {
        TUIMyButton::operator=(other);
        return *this;
    }

    std::string mReadySound;
    float mRechargeTime = 0.0f;
};

// Sparkles that fall from a strip above the button for the life time, then fade out.
class TRegenerBtnOtl2Effect : public DrawObject {
public:
    TRegenerBtnOtl2Effect(int32_t x, int32_t y, int32_t w, int32_t h, float lifeTime);
    ~TRegenerBtnOtl2Effect() override;

    bool Update(float dt) override;
    void Draw(float alphaFactor) override {}
    virtual void DrawEffect();

    IncValue mLife;
    IncValue mSpawnTimer;
    int32_t mSpawnRect[4];
    int32_t mSecondRect[4];  // kept for the creator; not used
    float mSpawnInterval = 0.1f;
    std::vector<Particle*> mParticles;  // owned

private:
    void Spawn();
};

// Five glow frames behind the button, each pulsing on its own; they fade out together
// over 0.3 s when the life time is over.
class TRegenerBtnOtl2EffectBack : public DrawObject {
public:
    enum Phase : int32_t { kLiving = 0, kFading = 1 };

    TRegenerBtnOtl2EffectBack(int32_t x, int32_t y, float shortestPeriod, float longestPeriod, float lowAlpha,
                              const std::string& prefix, float lifeTime);

    bool Update(float dt) override;
    void Draw(float alphaFactor) override {}
    virtual void DrawEffect();

    IncValue mLife;
    IncValue mFade;
    AlphaStaticImage mGlowFrames[5];
    int32_t mAnchorX;
    int32_t mAnchorY;
    float mAlphaFactor = 1.0f;
    int32_t mPhase = kLiving;

private:
    void PlaceFrames();
};

class TRegenerateButtonGT2 : public TMyButton {
public:
    explicit TRegenerateButtonGT2(TMyWindow* parent = nullptr);
    ~TRegenerateButtonGT2() override;

    bool Update(float dt) override;
    void DrawSelf() override;
    // Stops or resumes the charge; the button's own paused flag stays as it is.
    void SetPaused(bool paused) override;

    // The ready sound and the recharge time; the button is charged afterwards.
    void ApplyRechargeInfo(const TRegenerateButtonGT2Info& info);
    void StartRecharge();
    // Full at once, without the ready sound; the sparkles and the glow go.
    void SetCharged();
    bool IsCharged() const { return mCharged; }
    // An aid switched off (a recharge time below one second in the player's rules) stays
    // disabled whatever its charge; switched on again, the charge decides once more.
    void SetSwitchedOff(bool off);
    bool IsSwitchedOff() const { return mSwitchedOff; }

    IncValue mProgress;
    float mRechargeTime = 0.0f;
    std::string mReadySound;
    bool mCharged = true;
    bool mSwitchedOff = false;
    std::unique_ptr<TRegenerBtnOtl2Effect> mSparkles;
    std::unique_ptr<TRegenerBtnOtl2EffectBack> mGlow;
};

// The two descriptions of the board's aid buttons.
enum class AidButton { kHint, kShuffle };
TRegenerateButtonGT2Info MakeAidButtonInfo(AidButton which, float rechargeTime);
// A recharge button in the host window from the description: charged, with the listener and
// a pixel hit threshold of 0.9.
TRegenerateButtonGT2* CreateAidButton(TMyWindow* host, AidButton which, float rechargeTime,
                                      TStandartRegenerateButtonListener* listener);
