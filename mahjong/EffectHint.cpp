/*
 * Shows a hint as rings of turning, fading dots. EffectHint::Update adds one ring per call and
 * then advances its list, so it is the number of updates, not the time passed, that spaces the
 * rings. Each RollingParticle keeps its own angle and fade, works out its position from them in
 * Update and is drawn by DrawEffect. The effect ends when the list is empty, so a dot's finished
 * flag is what ends it in turn.
 */
#include "mahjong/EffectHint.h"

#include <cmath>

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kFadeSeconds = 2.5f;
constexpr float kDotScale = 0.3f;

}  // namespace

RollingParticle::RollingParticle(int32_t x, int32_t y, int32_t centreX, int32_t centreY, int32_t radius, float angle)
    : mCentreX(centreX), mCentreY(centreY), mPosX(x), mPosY(y), mRadius(radius), mAngle(angle) {
    mImage.Load("textures/effect/adot_alpha");
    mAlpha.Start(1.0f, 0.0f, kFadeSeconds);
}

bool RollingParticle::Update(float dt) {
    mElapsed += dt;
    mAngle += dt;
    const float r = static_cast<float>(mRadius);
    const float c = std::cos(mAngle), s = std::sin(mAngle);
    // This is the point (r, r) turned by the angle, hence the distance r * sqrt 2. With radius 50,
    // angle 0 gives the offset (50, 50) and a quarter turn gives (-50, 50).
    mPosX = mCentreX + static_cast<int32_t>(r * c - r * s);
    mPosY = mCentreY + static_cast<int32_t>(r * c + r * s);
    mAlpha.Update(dt);
    // The test is for exactly 0, so the fade has to land on its end value.
    if (mAlpha.GetValue() == 0.0f) mFinished = 1;
    return mFinished != 0;
}

void RollingParticle::DrawEffect() {
    mImage.SetPosition(static_cast<float>(mPosX), static_cast<float>(mPosY), true);
    mImage.SetAngle(mAngle);
    mImage.SetScale(kDotScale);
    DrawParams& p = mImage.mDrawParams;
    // The colour goes through bytes, as every colour the renderer takes does.
    p.colorR = static_cast<float>(static_cast<uint8_t>(mColor[0] * 255.0f)) / 255.0f;
    p.colorG = static_cast<float>(static_cast<uint8_t>(mColor[1] * 255.0f)) / 255.0f;
    p.colorB = static_cast<float>(static_cast<uint8_t>(mColor[2] * 255.0f)) / 255.0f;
    p.colorA = static_cast<float>(static_cast<uint8_t>(mColor[3] * 255.0f)) / 255.0f;
    mImage.SetAlpha(mAlpha.GetValue());
    p.blend = kBlendAdd;
    mImage.Draw(1.0f);
}

EffectHint::EffectHint(int32_t centreX, int32_t centreY, TObject* target)
    : mTarget(target), mCentreX(centreX), mCentreY(centreY) {}

bool EffectHint::Update(float dt) {
    if (mSpawnLeft > 0) {
        const float r = static_cast<float>(mRadius);
        // 0 to 360 degrees in steps of 72: the first and the last dot of a ring coincide
        // (360 is taken as 0, so that rounding cannot set them a pixel apart).
        for (int32_t i = 0; i < kDotsPerStep; ++i) {
            const float a = static_cast<float>(i * 72 % 360) * kDegToRad;
            const float c = std::cos(a), s = std::sin(a);
            const int32_t x = mCentreX + static_cast<int32_t>(r * s + r * c);
            const int32_t y = mCentreY + static_cast<int32_t>(r * c - r * s);
            mParticles.Add(new RollingParticle(x, y, mCentreX, mCentreY, mRadius, a));
        }
        --mSpawnLeft;
    }
    // New dots join before this call, so the list cannot look empty before the first ring is out.
    mParticles.Update(dt);
    if (mParticles.IsEmpty()) mFinished = 1;
    return mParticles.IsEmpty();
}

void EffectHint::Draw(float /*alphaFactor*/) {
    // The cast holds because Update adds nothing but RollingParticle objects.
    for (size_t i = 0; i < mParticles.GetCount(); ++i)
        static_cast<RollingParticle*>(mParticles.GetAt(i))->DrawEffect();
}
