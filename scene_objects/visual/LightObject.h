// A light whose alpha wanders between a low and a high band like a flickering flame.
#pragma once

#include "scene/Object.h"

class TLightObject : public TObject {
public:
    ~TLightObject() override = default;
    bool Update(float dt) override;
    int32_t GetType() const override { return 58; }
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // A new target in the band away from the current alpha, and the move towards it.
    void PickTarget();

    float mBand = 0.2f;
    float mMinAlpha = 0.0f;
    float mMaxAlpha = 1.0f;
    float mMinTime = 0.5f;
    float mMaxTime = 1.0f;
    float mAcceleration = 0.0f;
    float mStartSpeed = 0.0f;
    float mStartAlpha = 0.0f;
    float mCurrentAlpha = 0.0f;
    float mTargetAlpha = 0.0f;
    float mDuration = 0.0f;
    float mElapsed = 0.0f;
    uint8_t mMoving = 0;
};
