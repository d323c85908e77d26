// A picture that turns by a number of full turns each time the object is activated and
// runs its completion step when the turn ends. A state saved during a turn completes at
// the first update after loading, without turning again.
#pragma once

#include <string>

#include "graphics/StaticImage.h"
#include "scene/Object.h"
#include "scene/RotationEffect.h"

class TRotatorObject : public TObject, public TRotationEffectListener {
public:
    ~TRotatorObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 46; }
    void LoadTextures() override;
    void UnloadTextures() override;
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Starts a turn unless one is running.
    void Activate(int32_t step, int32_t x, int32_t y) override;
    void DrawTree() override;

    void OnRotationDone(const std::string& name) override;

    bool IsTurning() const { return mTurns.Find(kTurnName) != nullptr; }

    static constexpr const char* kTurnName = "rotator";

    float mTurnCount = 0.0f;  // full turns per activation
    float mTurnTime = -1.0f;  // seconds, taken as its absolute value
    uint8_t mCompletionPending = 0;
    StaticImage mWheel;
    RotationEffectList mTurns;
};
