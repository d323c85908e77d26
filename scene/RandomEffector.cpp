/*
 * Turns a description of ranges and times into key tracks and replays them. Binding a target
 * collects the start values, writes one sequence of keys into the channels and, if the effector is
 * playing, starts it with a timer set to the sequence's length. When that timer runs out, the
 * update writes a new sequence and starts again. mTracks, mRanges and mStartValues are matched by
 * position, so Load has to come before the target is bound.
 */
#include "scene/RandomEffector.h"

#include <algorithm>
#include <string>

#include "core/Random.h"
#include "core/Xml.h"

FloatPair TRandomEffector::RangeOf(const std::vector<FloatPair>& ranges, size_t j) const {
    return j < ranges.size() ? ranges[j] : FloatPair{0.0f, 0.0f};
}

void TRandomEffector::Load(const TiXmlElement* element) {
    TEffector::Load(element);
    if (!element) return;
    std::vector<std::string> names;
    GetXmlList(element, "tracks", ',', names);
    mTracks.clear();
    for (const std::string& name : names) {
        // An unknown name takes no place in mTracks, so the "minmax" pairs go by position among
        // the kept channels.
        const int32_t channel = ChannelByName(name);
        if (channel >= 0) mTracks.push_back(channel);
    }
    mRanges.clear();
    GetXmlFloatPairs(element, "minmax", mRanges);
    mChanges = std::min(GetXmlInt(element, "changes", mChanges), kMaxChanges);
    mRegen = GetXmlBool(element, "regen", mRegen);
    mReturnToStart = GetXmlBool(element, "rts", mReturnToStart);
    mRelative = GetXmlBool(element, "relative", mRelative);
    mStartAfterHold = GetXmlBool(element, "rst", mStartAfterHold);
    mMoveTime = GetXmlFloat(element, "dt", mMoveTime);
    mMoveSpread = GetXmlFloat(element, "dtd", mMoveSpread);
    mHold = GetXmlFloat(element, "tbc", mHold);
    mHoldSpread = GetXmlFloat(element, "tbcd", mHoldSpread);
    // The end hold defaults to the hold read just above, so "tbc" and "tbcd" must come first: with
    // "tbc" 2 and no "tbr" it is 2.
    mEndHold = GetXmlFloat(element, "tbr", mHold);
    mEndHoldSpread = GetXmlFloat(element, "tbrd", mHoldSpread);
}

void TRandomEffector::SetTarget(DrawObject* target) {
    mTarget = target;
    CaptureStartValues();
    PickTargets();
    if (mPlaying) Start();
}

void TRandomEffector::CaptureStartValues() {
    for (int32_t channel : mTracks) mStartValues.push_back(ReadChannel(channel));
}

// Both holds are drawn once per sequence, the move time once per change, and all channels share
// the key times. With two changes, moves of 1, a hold of 0.5 and an end hold of 2, the keys fall
// at 0, 1, 1.5, 2.5 and 4.5, and the total is 4.5. With mStartAfterHold everything shifts by 2, to
// a total of 6.5.
void TRandomEffector::PickTargets() {
    const float changeHold = RandomFloat(mHold, mHold + mHoldSpread);
    const float endHold = RandomFloat(mEndHold, mEndHold + mEndHoldSpread);
    float time = mStartAfterHold ? endHold : 0.0f;
    const size_t k = mTracks.size();
    for (size_t j = 0; j < k; ++j) {
        EffectorChannel& channel = mChannels[mTracks[j]];
        channel.mUsed = true;
        channel.mTrack.AddKey(time, j < mStartValues.size() ? mStartValues[j] : 0.0f);
    }
    for (int32_t i = 0; i < mChanges; ++i) {
        time += RandomFloat(mMoveTime, mMoveTime + mMoveSpread);
        const bool last = i == mChanges - 1;
        const float hold = last ? endHold : changeHold;
        for (size_t j = 0; j < k; ++j) {
            float v = 0.0f;
            if (last && mReturnToStart) {
                v = j < mStartValues.size() ? mStartValues[j] : 0.0f;
            } else {
                const FloatPair range = RangeOf(mRanges, j);
                // The base is the channel's value while the keys are being written, not the
                // previous target, so relative steps do not add up within a sequence.
                const float base = mRelative ? ReadChannel(mTracks[j]) : 0.0f;
                v = RandomFloat(base + range.x, base + range.y);
            }
            KeyTrack& track = mChannels[mTracks[j]].mTrack;
            track.AddKey(time, v);
            track.AddKey(time + hold, v);
        }
        time += hold;
    }
    mTotalTime = time;
}

void TRandomEffector::Start() {
    TEffector::Start();
    // A sequence of zero length arms no timer; otherwise it would be regenerated on every update.
    if (mRegen && mTotalTime > 0.0f) {
        mRegenTimer.mInterval = mTotalTime;
        mRegenTimer.mElapsed = 0.0f;
        mRegenTimer.mActive = true;
    }
}

void TRandomEffector::Update(float dt) {
    TEffector::Update(dt);
    if (!mRegenTimer.mActive) return;
    mRegenTimer.mElapsed += dt;
    if (mRegenTimer.mElapsed < mRegenTimer.mInterval) return;
    mRegenTimer.mActive = false;
    // New start values must be in place before PickTargets reads them, and the old keys cleared
    // because it only adds keys. Start then arms the timer again with the new total.
    OnRegenerate();
    Stop();
    Clear();
    PickTargets();
    Start();
}

void TRandomEffector::CopyRandomTo(TRandomEffector& other) const {
    CopyBaseTo(other);
    other.mTracks = mTracks;
    other.mRanges = mRanges;
    other.mStartValues = mStartValues;
    other.mChanges = mChanges;
    other.mRegen = mRegen;
    other.mReturnToStart = mReturnToStart;
    other.mRelative = mRelative;
    other.mStartAfterHold = mStartAfterHold;
    other.mHold = mHold;
    other.mHoldSpread = mHoldSpread;
    other.mEndHold = mEndHold;
    other.mEndHoldSpread = mEndHoldSpread;
    other.mMoveTime = mMoveTime;
    other.mMoveSpread = mMoveSpread;
    other.mRegenTimer.mInterval = mRegenTimer.mInterval;
    other.mRegenTimer.mElapsed = mRegenTimer.mElapsed;
    other.mRegenTimer.mActive = mRegenTimer.mActive;
    other.mTotalTime = mTotalTime;
}

TEffector* TRandomEffector::Clone() const {
    TRandomEffector* copy = new TRandomEffector();
    CopyRandomTo(*copy);
    return copy;
}

void TRandomEffectorOwnSV::Load(const TiXmlElement* element) {
    TRandomEffector::Load(element);
    mStartRanges.clear();
    GetXmlFloatPairs(element, "sminmax", mStartRanges);
}

void TRandomEffectorOwnSV::CaptureStartValues() {
    // This runs again for each regeneration; without the clear, PickTargets would go on reading
    // the first sequence's values at the front of the list.
    mStartValues.clear();
    for (size_t j = 0; j < mTracks.size(); ++j) {
        const FloatPair range = RangeOf(mStartRanges, j);
        mStartValues.push_back(RandomFloat(range.x, range.y));
    }
}

TEffector* TRandomEffectorOwnSV::Clone() const {
    TRandomEffectorOwnSV* copy = new TRandomEffectorOwnSV();
    CopyRandomTo(*copy);
    copy->mStartRanges = mStartRanges;
    return copy;
}
