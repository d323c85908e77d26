/*
 * Drives room scripts by time and by counting activations. The timer, the show sequence and the
 * delayed sounds each add dt to an elapsed time in Update and act once it reaches their limit; the
 * counter acts from Activate alone. Results go out as clicks, event step lists, sounds or the
 * visibility of children. Time left over when a wait ends is dropped, so each new wait starts from
 * zero.
 */
#include "scene_objects/visual/TimerObjects.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/BufferBin.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"

// --- timer ---

void TTimerObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mDelay = GetXmlFloat(e, "time", 0.0f);
    mActivationLimit = GetXmlInt(e, "maxactive", 1);
    // A timer waits for its activation whatever its description says.
    mActive = 0;
}

// Activation is that of every scene object. The limit read from "maxactive" is kept and
// saved but refuses nothing: an activation while the timer runs leaves it running, and a
// timer clicks again after every further activation until its click steps are used up.
bool TTimerObject::Update(float dt) {
    const bool result = TObject::Update(dt);
    if (!mActive) return result;
    mElapsed += dt;
    // With mMaxClicks at 3, steps 0 and 1 may still click and step 2 may not. The 64-bit
    // subtraction keeps the smallest int32 value from overflowing.
    if (mElapsed >= mDelay && static_cast<int64_t>(mClickStep) < static_cast<int64_t>(mMaxClicks) - 1) {
        ++mClickStep;
        mElapsed = 0.0f;
        // Cleared before the click, so that if the click's own events activate this timer again,
        // that activation is not wiped out.
        mActive = 0;
        ClickAction(SceneMouseEvent());
        MarkToolUsed(0, mTools);
    }
    return result;
}

void TTimerObject::ResetState() {
    mActive = 0;
    // The delay goes too, so until it is set again the wait of an activated timer is over at its
    // next update.
    mDelay = 0.0f;
    mElapsed = 0.0f;
    mActivationCount = 0;
    mActivationLimit = 1;
}

void TTimerObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteBool(mActive != 0);
    buffer.WriteFixed(mElapsed);
    buffer.WriteInt(mActivationCount);
}

void TTimerObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mActive = buffer.ReadBool() ? 1 : 0;
    const float elapsed = buffer.ReadFixed();
    // A NaN would never compare as reaching the delay and the timer would hang; such values, and
    // negative ones, restart the wait from zero.
    mElapsed = std::isfinite(elapsed) && elapsed > 0.0f ? elapsed : 0.0f;
    mActivationCount = buffer.ReadInt();
}

// --- counter ---

void TActivateCounter::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mRemaining = GetXmlInt(e, "count", mRemaining);
}

// With a count of 3 the third activation reaches zero and runs the lists. Later ones go on to -1
// and below, so zero is not met again; a count that starts at 0 or less never runs them.
void TActivateCounter::Activate(int32_t, int32_t, int32_t) {
    if (mRemaining == INT32_MIN) return;  // counted far below zero: stays there
    --mRemaining;
    if (mRemaining != 0) return;
    RunEventStepLists(0);
    MarkToolUsed(0, mTools);
}

void TActivateCounter::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteInt(mRemaining);
}

void TActivateCounter::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mRemaining = buffer.ReadInt();
}

// --- show sequence ---

void TShowSequenceObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mShowTime = GetXmlFloat(e, "showtime", 1.0f);
    mDelayTime = GetXmlFloat(e, "delaytime", 0.5f);
    mRepeat = GetXmlInt(e, "count", 1);
    mSequenceActive = GetXmlBool(e, "active", false) ? 1 : 0;
    if (mSequenceActive) ActivateNoArgs();
}

void TShowSequenceObject::OnLoaded() {
    if (mPhase == kShowing) ShowItem(mIndex);
}

void TShowSequenceObject::ShowItem(int32_t index) {
    const int32_t count = static_cast<int32_t>(GetChildren().size());
    // Sounds play only for an existing child, so hiding all with -1 is silent, and so is a start
    // made before the children are read.
    if (index >= 0 && index < count)
        for (const std::string& sound : mActivateSounds) PlaySoundThroughSpace(sound);
    for (int32_t i = 0; i < count; ++i) GetChildren()[static_cast<size_t>(i)]->SetVisible(i == index);
}

void TShowSequenceObject::StartPhase(int32_t phase, float length) {
    mPhase = phase;
    mPhaseElapsed = 0.0f;
    // A negative time counts as its positive length: -2 lasts 2 seconds.
    mPhaseLength = std::fabs(length);
}

void TShowSequenceObject::ActivateNoArgs() {
    if (IsLocked()) return;
    mCycles = 0;
    mIndex = 0;
    StartPhase(kShowing, mShowTime);
    ShowItem(0);
}

// With two children, a show time of 1, a delay of 0.5 and a count of 1, each child is shown for 1
// second and followed by 0.5 seconds of nothing, so the sequence goes idle after about 3 seconds.
// The last child has its pause too.
bool TShowSequenceObject::Update(float dt) {
    bool pauseJustStarted = false;
    if (mPhase == kShowing) {
        mPhaseElapsed += dt;
        if (mPhaseElapsed >= mPhaseLength) {
            ShowItem(-1);
            StartPhase(kPausing, mDelayTime);
            pauseJustStarted = true;
        }
    }
    if (mPhase == kPausing) {
        // A pause that started in this update ends in it only when it lasts nothing.
        if (!pauseJustStarted) mPhaseElapsed += dt;
        if (mPhaseElapsed >= mPhaseLength) {
            ++mIndex;
            if (mIndex >= static_cast<int32_t>(GetChildren().size())) {
                ++mCycles;
                mIndex = 0;
                // The test comes after a full cycle, so a count of 0 still shows the children
                // once.
                if (mRepeat != -1 && mCycles >= mRepeat) {
                    mPhase = kIdle;
                    const bool result = TObject::Update(dt);
                    // Hides the children after the base update, so a visibility change made during
                    // it does not outlast the sequence.
                    ShowItem(-1);
                    return result;
                }
            }
            ShowItem(mIndex);
            StartPhase(kShowing, mShowTime);
        }
    }
    return TObject::Update(dt);
}

// --- delayed sound loops ---

void TDelayLoopsSoundObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mLoop = GetXmlInt(e, "loop", 1);
    mSoundName = GetXmlString(e, "sound");
    std::vector<std::string> items;
    GetXmlList(e, "delays", ',', items);
    mDelays.clear();
    for (const std::string& item : items) {
        const float delay = static_cast<float>(std::atof(item.c_str()));
        // Text that is not a number reads as 0, and an infinite or NaN delay is turned into 0,
        // which ends the chain instead of waiting for ever.
        mDelays.push_back(std::isfinite(delay) ? delay : 0.0f);
    }
}

void TDelayLoopsSoundObject::Activate(int32_t step, int32_t x, int32_t y) {
    TObject::Activate(step, x, y);
    Restart();
}

void TDelayLoopsSoundObject::StartDelay(float seconds) {
    mTimerElapsed = 0.0f;
    mTimerLength = seconds;
    mTimerRunning = 1;
}

void TDelayLoopsSoundObject::Restart() {
    if (mDelays.empty()) return;
    // The first delay is started here, so the one to follow is at index 1. If the first is 0 or
    // less, no wait is started.
    mNextDelay = 1;
    if (mDelays[0] > 0.0f) StartDelay(mDelays[0]);
}

bool TDelayLoopsSoundObject::Update(float dt) {
    const bool result = TObject::Update(dt);
    if (mTimerRunning) {
        mTimerElapsed += dt;
        if (mTimerElapsed >= mTimerLength) {
            // Must be cleared before OnTimerEnd, which may start the next delay and set the flag
            // again.
            mTimerRunning = 0;
            OnTimerEnd();
        }
    }
    return result;
}

void TDelayLoopsSoundObject::PlayDelaySound() { GetSoundManager()->PlaySound(mSoundName); }

// Delays of 2 and 5 play the sound after 2 seconds and again 5 seconds later. By then mNextDelay
// is 2, the size of the list, so the round is over: -1 begins another, and other loop values run
// the event lists.
void TDelayLoopsSoundObject::OnTimerEnd() {
    PlayDelaySound();
    if (mNextDelay >= mDelays.size()) {
        if (mLoop == -1)
            Restart();
        else
            RunEventStepLists(0);
        return;
    }
    const float delay = mDelays[mNextDelay++];
    // A delay of 0 or less ends the object's activity.
    if (delay > 0.0f) StartDelay(delay);
}
