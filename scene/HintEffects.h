// The effects that point the player at hint-worthy scene objects: the rising sparkles over
// an object that opens another room (the xo hint), the single sparkle that blinks over a
// hint target, the pulsing back arrow a room shows when nothing is left to hint at, and the
// optional hint text line. Every effect is a drawable its owner updates and draws each
// frame; none of them uses the owner's alpha factor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ValueAnimators.h"
#include "graphics/DrawObject.h"
#include "graphics/ObjectsManager.h"
#include "graphics/StaticImage.h"

class TSimpleTextImage;

// One sparkle of the xo hint: after a random start delay it rises 50 to 100 px while it
// swells and shrinks, and it is gone after 2 s of motion.
class TEffectRoomXoItemHint : public DrawObject {
public:
    TEffectRoomXoItemHint(int32_t x, int32_t y);

    bool Update(float dt) override;
    bool IsFinished() const override { return mFinished != 0; }
    void Draw(float alphaFactor) override;

    StaticImage mImage;
    int32_t mStartX = 0;
    int32_t mStartY = 0;
    float mStartDelay = 0.0f;
    float mElapsed = 0.0f;
    IncPoint mRise;
    SwingValue mScale;
    SwingValue mFade;
    IncValue mTurn;  // stepped but not applied to the picture
    uint8_t mStarted = 0;
};

// The xo hint over a rectangle: keeps at most 15 sparkles per 10,000 square pixels alive,
// adding at most one per update. It never finishes by itself.
class TEffectRoomXoHint : public DrawObject {
public:
    TEffectRoomXoHint(int32_t left, int32_t top, int32_t right, int32_t bottom);

    bool Update(float dt) override;
    bool IsFinished() const override { return false; }
    void Draw(float alphaFactor) override;

    int32_t mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;
    int32_t mLimit = 0;
    ObjectsManager mParticles{true, nullptr};
};

// One sparkle that waits a random part of its maximum delay, then turns half a circle while
// it swells in and out over two durations.
class EffectBlink : public DrawObject {
public:
    EffectBlink(int32_t x, int32_t y, float duration, const std::string& texture, float maxDelay);

    bool Update(float dt) override;
    bool IsFinished() const override;
    void Draw(float alphaFactor) override;

    StaticImage mImage;
    float mStartDelay = 0.0f;
    float mDuration = 0.0f;
    IncValue mTurn;
    SwingValue mScale;
    SwingValue mFade;

private:
    void Start();
};

// The back arrow that pulses gently for its lifetime.
class TEffectBackHint : public DrawObject {
public:
    TEffectBackHint(int32_t x, int32_t y, const std::string& texture, float lifetime);

    bool Update(float dt) override;
    bool IsFinished() const override { return mLife.IsFinished(); }
    void Draw(float alphaFactor) override;

    StaticImage mImage;
    SwingValue mPulse;
    IncValue mLife;
};

// The hint text line of a hidden-object game. This game creates none (gHintLine stays
// null); an embedding game that does supplies its construction, update and drawing, which
// move the state to 1 and run the fades and the display timer.
class HintLine {
public:
    enum State : int32_t { kHidden = 0, kReady = 1, kHiding = 2 };

    HintLine();
    virtual ~HintLine();

    // Shows the localised text of a term (an empty name hides the line); a display time of
    // 0 keeps it until the next call.
    void Show(const std::string& termName, float displayTime);
    void Reset();
    void Hide();
    // The line's own per-frame step: the fades and the display timer.
    virtual void Update(float dt);

    std::string mTermName;
    std::string mText;
    uint8_t mPendingHide = 0;
    int32_t mState = kHidden;
    float mFadeInTime = 0.5f;
    float mFadeOutTime = 0.5f;
    IncValue mFirstFade;
    IncValue mSecondFade;
    IncValue mDisplayTimer;
    std::unique_ptr<TSimpleTextImage> mTextWidget;
    std::unique_ptr<DrawObject> mDrawable;
    uint8_t mShowing = 0;
    int32_t mValue = 0;
};

extern HintLine* gHintLine;  // null unless an embedding game creates one
