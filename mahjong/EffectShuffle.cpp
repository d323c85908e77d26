/*
 * Runs the shuffle sprite's spin, its swell and shrink, and the midpoint report that its owner
 * polls and answers.
 */
#include "mahjong/EffectShuffle.h"

EffectShuffle::EffectShuffle(float x, float y) {
    mImage.Load("textures/effect/shuffle");
    mImage.SetPosition(x, y, true);
    mSwing.mStopAtHalf = 1;
    mSwing.Start(0.1f, 1.5f, 0.1f, 1.0f);
    mImage.SetScale(mSwing.GetValue());
}

bool EffectShuffle::Update(float dt) {
    if (mFinished) return true;
    if (mElapsed < mMidpointTime) mElapsed += dt;
    if (mElapsed >= mMidpointTime && mElapsed < 2.0f * mMidpointTime) mMidpointReached = true;
    mSwing.Update(dt);
    mImage.SetAngle(mImage.GetAngle() - 5.0f * dt);
    mImage.SetScale(mSwing.GetValue());
    if (mSwing.IsFinished()) mFinished = 1;
    return mFinished != 0;
}

void EffectShuffle::AcknowledgeMidpoint() {
    mMidpointReached = false;
    // Moves the clock past the window Update tests, so the report stays down while the swing plays
    // on to its end.
    mElapsed = 2.0f * mMidpointTime;
}
