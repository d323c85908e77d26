/*
 * Builds the repeater from its element and runs its timer. The constructor reads the times and
 * arms the start delay; from then on each expiry in Update starts the effector and arms the next
 * interval from the repeat times. A clone copies the running timer, so it continues the wait
 * instead of beginning with the start delay.
 */
#include "scene/Repeater.h"

#include "core/BufferBin.h"
#include "core/Random.h"
#include "core/Xml.h"
#include "scene/Effector.h"

TRepeater* CreateRepeater(const TiXmlElement* element, TEffector* effector) {
    if (!element) return nullptr;
    if (GetXmlString(element, "type", "vartime") != "vartime") return nullptr;
    return new TVariousTimeRepeater(element, effector);
}

TVariousTimeRepeater::TVariousTimeRepeater(const TiXmlElement* element, TEffector* effector) : mEffector(effector) {
    Load(element);
    Arm(mStartTime, mStartOffset);
}

void TVariousTimeRepeater::Load(const TiXmlElement* element) {
    mTime = GetXmlFloat(element, "time", mTime);
    mOffset = GetXmlFloat(element, "offset", mOffset);
    mStartTime = GetXmlFloat(element, "stime", mStartTime);
    mStartOffset = GetXmlFloat(element, "soffset", mStartOffset);
}

void TVariousTimeRepeater::Arm(float time, float spread) {
    // A time of 2 with a spread of 0.5 gives 1.5 to 2.5. If the spread exceeds the time, the draw
    // can be zero or less; the timer then stays unarmed and the next Update starts the effector at
    // once.
    const float interval = RandomFloat(time - spread, time + spread);
    if (interval > 0.0f) {
        mTimer.mInterval = interval;
        mTimer.mElapsed = 0.0f;
        mTimer.mActive = true;
    }
}

void TVariousTimeRepeater::Update(float dt) {
    if (mTimer.mActive) {
        mTimer.mElapsed += dt;
        if (mTimer.mElapsed < mTimer.mInterval) return;
        mTimer.mActive = false;
    }
    if (mEffector) mEffector->Start();
    Arm(mTime, mOffset);
}

void TVariousTimeRepeater::SaveState(TBaseBuffer& buffer) const {
    buffer.WriteFixed(mTimer.mInterval);
    buffer.WriteBool(mTimer.mActive);
}

void TVariousTimeRepeater::LoadState(TBaseBuffer& buffer) { mTimer.Load(buffer); }

TRepeater* TVariousTimeRepeater::CloneFor(TEffector* effector) const {
    TVariousTimeRepeater* copy = new TVariousTimeRepeater();
    copy->mEffector = effector;
    copy->mTimer.mInterval = mTimer.mInterval;
    copy->mTimer.mElapsed = mTimer.mElapsed;
    copy->mTimer.mActive = mTimer.mActive;
    copy->mTime = mTime;
    copy->mOffset = mOffset;
    copy->mStartTime = mStartTime;
    copy->mStartOffset = mStartOffset;
    return copy;
}
