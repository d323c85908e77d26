#include "scene_objects/visual/LightObject.h"

#include <cmath>

#include "core/Random.h"
#include "core/Xml.h"

namespace {
// A fresh random fraction, as every scene object draws them.
float Fraction() { return static_cast<float>(Rand() % 100000) / 100000.0f; }
}  // namespace

void TLightObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mBand = GetXmlFloat(e, "da", 0.2f);
    mMinAlpha = GetXmlFloat(e, "mina", 0.0f);
    mMaxAlpha = GetXmlFloat(e, "maxa", 1.0f);
    mMinTime = GetXmlFloat(e, "mint", 0.5f);
    mMaxTime = GetXmlFloat(e, "maxt", 1.0f);
    mCurrentAlpha = mAlpha;
    PickTarget();
}

// The threshold is half the width of the range, not its middle: with a range of 0.4 to
// 1.0 the light turns down from any alpha above 0.3.
void TLightObject::PickTarget() {
    if (mCurrentAlpha > (mMaxAlpha - mMinAlpha) * 0.5f)
        mTargetAlpha = mMinAlpha + Fraction() * mBand;
    else
        mTargetAlpha = mMaxAlpha - mBand + Fraction() * mBand;
    mDuration = mMinTime + Fraction() * (mMaxTime - mMinTime);
    const float shape = 3.0f + 2.0f * Fraction();
    mStartAlpha = mCurrentAlpha;
    // A move that takes no time (or a broken one) lands on its target at the next update.
    const bool timed = std::isfinite(mDuration) && mDuration > 0.0f;
    mStartSpeed = timed ? (mTargetAlpha - mStartAlpha) * 2.0f / ((shape + 1.0f) * mDuration) : 0.0f;
    mAcceleration = timed ? mStartSpeed * (shape - 1.0f) / mDuration : 0.0f;
    mElapsed = 0.0f;
    mMoving = 1;
}

bool TLightObject::Update(float dt) {
    const bool result = TObject::Update(dt);
    if (!mMoving) return result;
    mElapsed += dt;
    if (!(mElapsed < mDuration)) {
        mCurrentAlpha = mTargetAlpha;
        mMoving = 0;
    } else {
        mCurrentAlpha = mStartAlpha + mStartSpeed * mElapsed + mAcceleration * mElapsed * mElapsed / 2.0f;
    }
    SetAlpha(mCurrentAlpha);
    if (!mMoving) PickTarget();
    return result;
}
