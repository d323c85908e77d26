// The bonus-time counter: after quick pairs a combo animation with a number flies in from
// the top of the screen, counts every further quick pair and waits a fixed time after
// each; when that time runs out it flies back and fades. Whenever it is deleted it reports
// the pairs it counted, which the board turns into extra seconds on the clock.
#pragma once

#include <cstdint>

#include "core/ValueAnimators.h"
#include "graphics/CadrImage2.h"
#include "graphics/DrawObject.h"
#include "board/BoardListeners.h"
#include "ui/SimpleTextImage.h"

struct BonusTimeParams {
    int32_t mStartX = 0, mStartY = 0;
    int32_t mTargetX = 0, mTargetY = 0;
    int32_t mTextOffsetX = 0, mTextOffsetY = 0;
    float mMoveTime = 0.5f;
    float mDuration = 5.0f;
};

class EffectBonusTime : public DrawObject {
public:
    enum State : int32_t { kFlyingIn = 0, kCounting = 1, kFlyingOut = 2 };

    EffectBonusTime(const BonusTimeParams& params, EffectBonusTimeListener* listener);
    ~EffectBonusTime() override;
    EffectBonusTime(const EffectBonusTime&) = delete;
    EffectBonusTime& operator=(const EffectBonusTime&) = delete;

    bool Update(float dt) override;
    // The owner draws the counter through this; Draw draws nothing.
    virtual void DrawEffect();
    // One more quick pair: counted in every state, the wait starts again.
    void AddPair();
    void FlyOut();

    int32_t GetCount() const { return mCount; }
    int32_t GetState() const { return mState; }
    const IncPoint& GetMotion() const { return mMotion; }
    const IncValue& GetAlphaValue() const { return mAlpha; }
    const GameTimer& GetCountdown() const { return mCountdown; }
    TSimpleTextImage& GetCountText() { return mCountText; }

private:
    void ShowCount();

    BonusTimeParams mParams;
    EffectBonusTimeListener* mListener = nullptr;
    GameTimer mCountdown;
    int32_t mCount = 2;
    int32_t mState = kFlyingIn;
    IncPoint mMotion;
    TCadrImage2 mComboAnim;
    TSimpleTextImage mCountText;
    IncValue mAlpha;
};
