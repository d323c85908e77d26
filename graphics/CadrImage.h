// Frame strips: one texture cut into equal cells (left to right, top to bottom) shown one
// at a time through an embedded StaticImage. TCadrImage steps with one delay for every
// frame; TTimeCadrImage gives each frame its own duration. Both save and restore their
// play state so that a saved scene resumes its animations. Owners load and place the image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ValueTypes.h"
#include "core/sound/SoundInfo.h"
#include "graphics/DrawObject.h"
#include "graphics/StaticImage.h"

class TBaseBuffer;
class TiXmlElement;

class TCadrImage : public DrawObject {
public:
    // More cells than this is not a strip any description holds.
    static constexpr int32_t kMaxFrames = 65536;

    TCadrImage() = default;
    ~TCadrImage() override = default;

    void Draw(float alphaFactor) override { mImage.Draw(alphaFactor); }
    // True while stopped. At most one frame advances per call, whatever dt is.
    bool Update(float dt) override;
    void SetVisible(bool visible) override { mImage.SetVisible(visible); }
    bool IsVisible() const override { return mImage.IsVisible(); }
    float GetX() const override { return mImage.GetX(); }
    float GetY() const override { return mImage.GetY(); }
    void SetScale(float s) override { mImage.SetScale(s); }
    void SetScale(float sx, float sy) override { mImage.SetScale(sx, sy); }

    // A state that does not fit this strip (frame out of range, a loop counter below 0 or
    // past the loop count) is clamped into it; a truncated one leaves the strip as it was.
    virtual void LoadState(TBaseBuffer& stream);
    // Starts from frame 0, or resumes where it stood when the owner set paused.
    virtual void Play(int32_t loops);
    // The current frame stays on show.
    virtual void Stop();
    // playing (byte), elapsed in thousandths, frame, loop counter, loops (32-bit each).
    virtual void SaveState(TBaseBuffer& stream) const;

    void SetFrames(float delay, int32_t count, int32_t frameWidth, int32_t frameHeight);
    // The cell of frame i; an empty rectangle when the sheet holds no whole column (such a
    // strip draws nothing rather than dividing by zero) or the cell lies beyond the 32-bit range.
    RectI GetFrameRect(int32_t i) const;
    void BuildFrameRects(int32_t n);
    // Shows frame i when the strip has it; other values are kept but show nothing new.
    void SetFrame(int32_t i);

    virtual bool IsPlaying() const { return mPlaying != 0; }
    int32_t GetFrame() const { return mCurrentFrame; }
    int32_t GetFrameCount() const { return mFrameCount; }
    int32_t GetLoopCounter() const { return mLoopCounter; }
    float GetElapsed() const { return mElapsed; }
    const std::vector<RectI>& GetFrameRects() const { return mFrameRects; }

    uint8_t mPlaying = 0;
    int32_t mSpare[2] = {0, 0};
    int32_t mFrameWidth = 0;
    int32_t mFrameHeight = 0;
    int32_t mFrameCount = 1;
    float mFrameDelay = 0.0f;
    float mElapsed = 0.0f;
    int32_t mCurrentFrame = 0;
    StaticImage mImage;
    std::string mCadrName;
    int32_t mLoops = 1;  // -1 endless
    int32_t mLoopCounter = 0;
    // The sheet's full size, set by owners; the width makes the grid before a texture exists.
    int32_t mSheetWidth = 0;
    int32_t mSheetHeight = 0;
    uint8_t mPaused = 0;  // the next Play resumes instead of restarting
    uint8_t mStayOnLast = 0;
    std::vector<RectI> mFrameRects;

protected:
    // The saved play state, read whole before any of it is applied.
    struct SavedState {
        uint8_t playing = 0;
        float elapsed = 0.0f;
        int32_t frame = 0;
        int32_t loopCounter = 0;
        int32_t loops = 0;
    };
    static void ReadSavedState(TBaseBuffer& stream, SavedState& state);
    // Clamps what does not fit this strip and shows the frame when playing.
    void ApplySavedState(const SavedState& state);
    void ApplyFrame(int32_t i);
};

class TTimeCadrImage : public TCadrImage {
public:
    TTimeCadrImage() = default;
    ~TTimeCadrImage() override = default;

    bool Update(float dt) override;
    void LoadState(TBaseBuffer& stream) override;
    // Does not start a strip without durations.
    void Play(int32_t loops) override;
    void Stop() override { mTimePlaying = 0; }
    // The base state, then frame index, loops left (32-bit), playing (byte), cursor (32-bit).
    void SaveState(TBaseBuffer& stream) const override;
    // Appends the seconds listed in "ctime" (comma-separated; text that is not a number gives 0).
    virtual void ReadTimes(const TiXmlElement* element);

    bool IsPlaying() const override { return mTimePlaying != 0; }
    int32_t GetFrameIndex() const { return mFrameIndex; }

    std::vector<float> mDurations;
    int32_t mCursor = 0;  // index into mDurations
    TTimer mTimer;  // the frame on show; no listener here
    uint8_t mTimePlaying = 0;
    int32_t mFrameIndex = 0;
    int32_t mLoopsLeft = -1;  // -1 endless

private:
    void StartTimerAtCursor();
};
