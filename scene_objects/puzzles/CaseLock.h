// A combination lock, a container of wheels: it compares the symbols its wheels show with
// its combination after every finished scroll and, on a match, runs its event lists 0 at
// once and 1 after its delay.
#pragma once

#include <string>
#include <vector>

#include "core/sound/SoundInfo.h"
#include "scene/SimpleObjects.h"
#include "scene_objects/puzzles/ImageRotators.h"

class TCaseLockObject : public TTransparentObject, public TSlideRotatorListener {
public:
    ~TCaseLockObject() override = default;

    // Counts down the delay that leads to the second step.
    bool Update(float dt) override;
    int32_t GetType() const override { return 44; }
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // Listens to its wheels (the rotators among its direct children).
    void OnLoaded() override;
    void Unlock() override;
    void Lock() override;
    void OnRotated() override;

    // The i-th wheel shows the combination's i-th value, for every wheel. A wheel without a
    // value never matches.
    bool Matches() const;

    std::vector<int32_t> mCombination;
    float mDelay = 1.0f;
    TTimer mDelayTimer;
};
