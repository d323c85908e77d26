// Logic-only scene objects that drive a room's script over time: a timer that clicks
// itself a set time after it became active, a counter that runs its event lists on the
// n-th activation, a sequence that shows its children one after another with pauses, and
// a sound played after each of a list of delays, once through or in a loop.
#pragma once

#include <string>
#include <vector>

#include "scene/Object.h"

class TTimerObject : public TObject {
public:
    ~TTimerObject() override = default;
    bool Update(float dt) override;
    // It has no picture of its own.
    void LoadTextures() override {}
    void UnloadTextures() override {}
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void ResetState() override;

    float mDelay = 0.0f;
    float mElapsed = 0.0f;
    // Read and saved; activations are never refused (see the .cpp).
    int32_t mActivationCount = 0;
    int32_t mActivationLimit = 1;
};

class TActivateCounter : public TObject {
public:
    ~TActivateCounter() override = default;
    int32_t GetType() const override { return 48; }
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Counts down without the activation sounds; the event lists run once, at zero.
    void Activate(int32_t step, int32_t x, int32_t y) override;

    int32_t mRemaining = 1;
};

class TShowSequenceObject : public TObject {
public:
    enum Phase : int32_t { kIdle = 0, kShowing = 1, kPausing = 2 };

    ~TShowSequenceObject() override = default;
    bool Update(float dt) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // A sequence started by "active" began before its children were read: the item in
    // hand is shown again now that they exist.
    void OnLoaded() override;
    // Starts from the first child (unless locked).
    void ActivateNoArgs() override;

    // Shows child i alone; an index outside the children hides them all.
    void ShowItem(int32_t index);

    float mShowTime = 1.0f;
    float mDelayTime = 0.5f;
    float mPhaseElapsed = 0.0f;
    float mPhaseLength = 0.0f;
    int32_t mPhase = kIdle;
    int32_t mIndex = -1;
    int32_t mRepeat = 1;  // cycles through all children; -1 endless
    int32_t mCycles = 0;
    uint8_t mSequenceActive = 0;

private:
    void StartPhase(int32_t phase, float length);
};

class TDelayLoopsSoundObject : public TObject {
public:
    ~TDelayLoopsSoundObject() override = default;
    bool Update(float dt) override;
    // Starts the delays from the first one.
    void Restart() override;
    int32_t GetType() const override { return 62; }
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void Activate(int32_t step, int32_t x, int32_t y) override;
    // The delay in hand has run out: the sound, then the next delay.
    void OnTimerEnd();
    bool IsWaiting() const { return mTimerRunning != 0; }

    std::vector<float> mDelays;
    size_t mNextDelay = 0;
    std::string mSoundName;
    float mTimerElapsed = 0.0f;
    float mTimerLength = 0.0f;
    uint8_t mTimerRunning = 0;
    int32_t mLoop = 1;  // -1: start again after the last delay

protected:
    // Through the sound manager; a test can listen here.
    virtual void PlayDelaySound();

private:
    void StartDelay(float seconds);
};
