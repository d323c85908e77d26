// Effectors that write their own keys: each listed channel moves from a start value to a
// number of random targets, holding each for a random time, and begins again with fresh
// targets once the sequence has run. "random" starts from the target's values at binding,
// "randomsv" from values drawn from its own start ranges.
#pragma once

#include <vector>

#include "core/ValueTypes.h"
#include "core/sound/SoundInfo.h"
#include "scene/Effector.h"

class TRandomEffector : public TEffector {
public:
    // More targets per sequence than this is no description's intent; larger counts are
    // cut here so that a damaged "changes" cannot stall the frame loop.
    static constexpr int32_t kMaxChanges = 4096;

    TRandomEffector() = default;

    void Update(float dt) override;
    // Captures the start values, generates the first sequence and starts when playing.
    void SetTarget(DrawObject* target) override;
    void Load(const TiXmlElement* element) override;
    // Plays the channels and arms the regeneration timer for the sequence's total time.
    void Start() override;
    TEffector* Clone() const override;

    // Generates the keys of one sequence and its total time.
    virtual void PickTargets();
    virtual void CaptureStartValues();
    virtual void OnRegenerate() {}

    std::vector<int32_t> mTracks;       // channel indices
    std::vector<FloatPair> mRanges;     // (low, high) per tracks entry
    std::vector<float> mStartValues;    // per tracks entry
    int32_t mChanges = 0;
    bool mRegen = true;
    bool mReturnToStart = false;        // "rts": the last target is the start value
    bool mRelative = false;             // ranges are added to the value of the moment
    bool mStartAfterHold = false;       // "rst": the first key waits for the end hold
    float mHold = 0.0f, mHoldSpread = 0.0f;        // "tbc", "tbcd"
    float mEndHold = 0.0f, mEndHoldSpread = 0.0f;  // "tbr", "tbrd"
    float mMoveTime = 0.0f, mMoveSpread = 0.0f;    // "dt", "dtd"
    TTimer mRegenTimer;
    float mTotalTime = 0.0f;

protected:
    void CopyRandomTo(TRandomEffector& other) const;
    // The range of a tracks entry; an entry without its own pair uses (0, 0).
    FloatPair RangeOf(const std::vector<FloatPair>& ranges, size_t j) const;
};

class TRandomEffectorOwnSV : public TRandomEffector {
public:
    TRandomEffectorOwnSV() { mChanges = 1; }

    void Load(const TiXmlElement* element) override;
    TEffector* Clone() const override;
    // Draws every start value from its start range.
    void CaptureStartValues() override;
    void OnRegenerate() override { CaptureStartValues(); }

    std::vector<FloatPair> mStartRanges;
};
