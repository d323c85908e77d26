/*
 * Plays particle bursts over a group of tiles and reports when the effect goes away.
 * EffectBonusChange owns the bursts, moves them on together and draws those still running.
 * Deleting it early reports to the listener just the same.
 */
#include "board/EffectBonusChange.h"

#include "core/Random.h"
#include "board/BoardListeners.h"
#include "mahjong/Layout.h"

EffectParticle::EffectParticle(const std::string& file, float x, float y) {
    mSystem.Load(file);
    mSystem.SetPosition(x, y);
}

bool EffectParticle::Update(float dt) {
    if (mFinished) return true;
    if (mSystem.Update(dt)) mFinished = 1;
    return mFinished != 0;
}

const char* const EffectBonusChange::kFlashFiles[4] = {"particles/flashfxred.ini", "particles/flashfxblue.ini",
                                                       "particles/flashfxgreen.ini", "particles/flashfxyellow.ini"};

EffectBonusChange::EffectBonusChange(const std::vector<TileQuarter*>& tiles, void* tag, BonusChangeListener* listener)
    : mTag(tag), mListener(listener) {
    for (TileQuarter* tile : tiles) {
        if (!tile || !tile->mTileImage) continue;
        // Drops the fraction, so 64.9 becomes 64.
        const float x = static_cast<float>(static_cast<int32_t>(tile->mTileImage->GetX()));
        const float y = static_cast<float>(static_cast<int32_t>(tile->mTileImage->GetY()));
        // The two colours are drawn independently and may be the same.
        for (int k = 0; k < 2; ++k) mFlashes.push_back(new EffectParticle(kFlashFiles[Rand() % 4], x, y));
    }
}

EffectBonusChange::~EffectBonusChange() {
    for (EffectParticle* flash : mFlashes) delete flash;
    mFlashes.clear();
    if (mListener) mListener->OnChangeFinished(mTag);
}

bool EffectBonusChange::Update(float dt) {
    if (mFinished) return true;
    // Every burst is updated on each call, with no early exit, so they run side by side. With no
    // bursts the effect finishes on its first update.
    bool all = true;
    for (EffectParticle* flash : mFlashes)
        if (!flash->Update(dt)) all = false;
    if (all) mFinished = 1;
    return mFinished != 0;
}

void EffectBonusChange::Draw(float /*alphaFactor*/) {
    for (EffectParticle* flash : mFlashes)
        if (!flash->IsFinished()) flash->mSystem.DrawParticles();
}
