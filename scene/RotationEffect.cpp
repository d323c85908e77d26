/*
 * Advances image rotations and a point moving along an ellipse, both driven by the time passed to
 * Update. A rotation copies its animated angle into the image and tells its listener when it ends;
 * the list that owns it deletes it in the same pass. The arc motion must be given its geometry
 * through Start before Update, and its saved state covers only progress, not geometry.
 */
#include "scene/RotationEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/BufferBin.h"
#include "graphics/StaticImage.h"

TRotationEffect::TRotationEffect(float targetAngle, float time, StaticImage* image, const std::string& name,
                                 TRotationEffectListener* listener)
    : mImage(image), mListener(listener) {
    mName = name;
    mAngle.mFinishWhenEqual = 1;
    // A missing image starts from angle 0, and the rotation still runs and reports. The sign of
    // the time is ignored, so -2 lasts as long as 2.
    mAngle.Start(image ? image->GetAngle() : 0.0f, targetAngle, std::fabs(time));
}

void TRotationEffect::Update(float dt) {
    mAngle.Update(dt);
    if (mImage) {
        mImage->SetAngle(mAngle.GetValue());
        mImage->mDirty = 1;
    }
    if (!mAngle.IsFinished()) return;
    mFinished = true;
    // The finished flag is already set here, so a listener that looks this effect up sees it as
    // done.
    if (mListener) mListener->OnRotationDone(mName);
}

TRotationEffect* RotationEffectList::Find(const std::string& name) const {
    for (TRotationEffect* effect : mEffects) {
        if (effect->mName == name) return effect;
    }
    return nullptr;
}

void RotationEffectList::Update(float dt) {
    // A listener may add or remove effects while it is told: walk a copy.
    const std::vector<TRotationEffect*> walk = mEffects;
    for (TRotationEffect* effect : walk) {
        // An effect the listener has removed may already be deleted, so membership is checked by
        // address before it is touched. Effects added during the walk wait for the next update.
        if (std::find(mEffects.begin(), mEffects.end(), effect) != mEffects.end()) effect->Update(dt);
    }
    auto finished = std::stable_partition(mEffects.begin(), mEffects.end(),
                                          [](const TRotationEffect* effect) { return !effect->mFinished; });
    for (auto it = finished; it != mEffects.end(); ++it) delete *it;
    mEffects.erase(finished, mEffects.end());
}

void RotationEffectList::Clear() {
    for (TRotationEffect* effect : mEffects) delete effect;
    mEffects.clear();
}

namespace {

// Truncates toward zero; descriptions far beyond the screen stay at the integer range's ends.
int32_t ClampToInt32(double v) {
    // Written as a negation so that NaN also ends here, not in the undefined cast below.
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(v);
}

}  // namespace

void ArcMotion::Start(int32_t x, int32_t y, int32_t width, int32_t height, float startAngle, float endAngle,
                      float time, bool clockwise, bool play, int32_t loops) {
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    mClockwise = clockwise;
    mLoops = loops;
    mTime = time;
    mStartAngle = mAngle = startAngle;
    mEndAngle = endAngle;
    mElapsed = 0.0f;
    // The sum is made in double so that large coordinates cannot overflow the integer addition.
    mCentreX = ClampToInt32(static_cast<double>(x) + width / 2);
    mCentreY = ClampToInt32(static_cast<double>(y) + height / 2);
    mRunning = false;
    if (play) {
        mRunning = true;
        mDone = false;
        mPass = 0;
    }
}

float ArcMotion::RadiusAt(float angle) const {
    const float a = std::max(mWidth, mHeight) / 2.0f;
    const float b = std::min(mWidth, mHeight) / 2.0f;
    // A flat rectangle has no ellipse: every direction reaches the centre.
    if (a <= 0.0f || b <= 0.0f) return 0.0f;
    // For a 200 by 100 rectangle a is 100, b is 50 and e2 is 0.75: angle 0 gives 50 / 0.5 = 100,
    // and angle 90 gives 50.
    const float e2 = 1.0f - (b * b) / (a * a);
    const float c = std::cos(angle * 3.14159265f / 180.0f);
    return b / std::sqrt(1.0f - e2 * c * c);
}

bool ArcMotion::Update(float dt) {
    // A time of zero ends here, which keeps the division by mTime below from seeing it.
    if (!mRunning || mElapsed >= mTime) {
        mRunning = false;
        mDone = true;
        return true;
    }
    float diff = mClockwise ? mEndAngle - mStartAngle : mStartAngle - mEndAngle;
    // Crossing zero is handled here: clockwise from 350 to 10 gives -340, which becomes 20
    // degrees.
    if (diff < 0.0f) diff += 360.0f;
    const float step = diff * dt / mTime;
    mAngle = mClockwise ? mAngle + step : mAngle - step;
    if (mAngle >= 360.0f) mAngle -= 360.0f;
    if (mAngle < 0.0f) mAngle += 360.0f;
    const float r = RadiusAt(mAngle);
    const float radians = mAngle * 3.14159265f / 180.0f;
    mPosX = ClampToInt32(mCentreX - std::cos(radians) * r);
    mPosY = ClampToInt32(mCentreY - std::sin(radians) * r);
    mElapsed += dt;
    if (mElapsed < mTime) return false;
    ++mPass;
    if (mLoops == -1 || mPass < mLoops - 1) {
        mRunning = true;
        mDone = false;
        mElapsed = 0.0f;
        return true;
    }
    mRunning = false;
    mDone = true;
    return true;
}

void ArcMotion::Save(TBaseBuffer& buffer) const {
    buffer.WriteFixed(mAngle);
    buffer.WriteFixed(mElapsed);
    buffer.WriteBool(mRunning);
    buffer.WriteBool(mDone);
}

void ArcMotion::Load(TBaseBuffer& buffer) {
    mAngle = buffer.ReadFixed();
    mElapsed = buffer.ReadFixed();
    mRunning = buffer.ReadBool();
    mDone = buffer.ReadBool();
}
