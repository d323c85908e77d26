// The INI sprite-animation controller: a list of frame numbers with a delay per frame
// counted in updates of the 16 ms step, per-frame scales and angles, colours and the
// end-of-list rule (loop, stay on the last frame, or finish). It neither draws nor moves:
// the owner calls Tick once per update and reads the current frame, scale and angle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/DrawObject.h"
#include "graphics/StaticImage.h"

class IniSection_t;

class AnimObject2 : public DrawObject {
public:
    // Paused and finished until Restart.
    AnimObject2();
    ~AnimObject2() override = default;

    // Stores the scale field only.
    void SetScale(float s) override { mSpriteScale = s; }
    using DrawObject::SetScale;
    // Back to the start frame, playing.
    void Restart() override;

    // Reads the sprite file; a file with no section changes nothing.
    virtual void Load(const std::string& path);
    // Every key comes from the main section; the sprite section and the path are not read.
    virtual void ReadSprite(const IniSection_t& main, const IniSection_t* sprite, const std::string& path);
    virtual bool IsPaused() const { return mPaused != 0; }
    virtual bool IsPlaying() const { return !mFinished && !mPaused; }
    using DrawObject::SetPosition;
    virtual void SetPosition(int x, int y) { SetPosition(static_cast<float>(x), static_cast<float>(y)); }
    virtual void SetPosition(float x, float y) {
        mPosX = x;
        mPosY = y;
        Apply();
    }
    // Hooks for owners that mirror the position or react to a value.
    virtual void Apply() {}
    virtual void Notify(int32_t value) {}
    virtual bool IsFinished2() const { return IsFinished(); }
    virtual void Stop() { mFinished = 1; }
    virtual void CopyFrom(const AnimObject2& other);

    // One update of the fixed step. Nothing while paused, finished or without frames.
    void Tick();

    // What the owner draws: the values of the current frame (0, 1.0 and 0 without one).
    int32_t GetFrameNumber() const;
    float GetFrameScale() const;
    float GetFrameAngle() const;  // radians
    int32_t GetCurrentFrame() const { return mCurrentFrame; }
    int32_t GetFrameCount() const { return mFrameCount; }
    bool HasStayed() const { return mStayed != 0; }

    int32_t mSpare1 = 0;
    uint8_t mDrawAdditive = 0;
    int32_t mDeltaAngle = 0;
    uint32_t mStartColor = 0;
    uint32_t mEndColor = 0;
    int32_t mSpare2 = 0;
    int32_t mColorDelay = 0;
    int32_t mStartFrame = 0;
    uint8_t mStayOnLast = 0;
    uint8_t mStayed = 0;
    uint8_t mPaused = 1;
    uint8_t mSpare3 = 0;
    float mPosX = 0.0f;
    float mPosY = 0.0f;
    int32_t mTickCounter = 0;  // updates spent in the current frame
    int32_t mTotalTicks = 0;
    float mRandomAngle = 0.0f;  // radians
    float mSpriteScale = 1.0f;
    int32_t mCurrentFrame = 0;  // index into mFrames
    std::vector<uint32_t> mColors;
    std::vector<int32_t> mFrames;
    std::vector<int32_t> mDelays;  // updates per frame
    std::vector<float> mScales;
    std::vector<float> mAngles;  // radians
    int32_t mFrameCount = 0;
    uint8_t mNeverEnding = 1;
    uint8_t mSpare4 = 1;
    StaticImage mImage;  // for the owner's use
};
