/*
 * Shows an image whose scale swings while a lifetime counter running from 0 to 1 decides when
 * Update reports the end.
 */
#include "scene/EffectBackHint.h"

TEffectBackHint::TEffectBackHint(int x, int y, const std::string& textureName, float lifetime) {
    mImage.Load(textureName);
    mImage.SetPosition(static_cast<float>(x), static_cast<float>(y), true);
    // The swing repeats without end, so mLifetime alone finishes the effect.
    mScale.mCycles = -1;
    mScale.Start(1.0f, 0.95f, 0.9f, 1.0f);
    mLifetime.Start(0.0f, 1.0f, lifetime);
    SetPosition(static_cast<float>(x), static_cast<float>(y), false);
}

bool TEffectBackHint::Update(float dt) {
    mLifetime.Update(dt);
    mScale.Update(dt);
    mImage.SetScale(mScale.GetValue());
    return IsFinished();
}

void TEffectBackHint::Draw(float) { mImage.Draw(1.0f); }
