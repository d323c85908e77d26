// The sparkle a room puts on the object its hint points at: for its first 20 updates it
// releases rings of six dots that circle the object's centre and fade out over 2.5 s. The
// effect is finished once its last dot has faded.
#pragma once

#include <cstdint>

#include "core/ValueAnimators.h"
#include "graphics/DrawObject.h"
#include "graphics/ObjectsManager.h"
#include "graphics/StaticImage.h"

class TObject;

// One dot: it turns round its centre at 1 radian per second, at the distance radius * sqrt 2.
class RollingParticle : public DrawObject {
public:
    RollingParticle(int32_t x, int32_t y, int32_t centreX, int32_t centreY, int32_t radius, float angle);
    ~RollingParticle() override = default;

    // Finished when the fade has reached 0.
    bool Update(float dt) override;
    // The dot, centred on its position, turned, scaled 0.3 and added onto what is below it.
    void DrawEffect();

    int32_t mCentreX = 0;
    int32_t mCentreY = 0;
    int32_t mPosX = 0;
    int32_t mPosY = 0;
    int32_t mRadius = 0;
    float mElapsed = 0.0f;
    float mAngle = 0.0f;  // radians
    StaticImage mImage;
    IncValue mAlpha;
    float mColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

class EffectHint : public DrawObject {
public:
    static constexpr int32_t kSpawnSteps = 20;
    static constexpr int32_t kDotsPerStep = 6;

    EffectHint(int32_t centreX, int32_t centreY, TObject* target);
    ~EffectHint() override = default;

    // Releases one ring while spawn steps are left, moves the dots and drops the faded ones;
    // finished when no dot is left.
    bool Update(float dt) override;
    // Draws every live dot.
    void Draw(float alphaFactor) override;

    TObject* mTarget = nullptr;  // not owned: the room keeps it to know what the hint shows
    ObjectsManager mParticles{true, nullptr};
    int32_t mSpawnLeft = kSpawnSteps;
    int32_t mCentreX = 0;
    int32_t mCentreY = 0;
    int32_t mRadius = 50;
};
