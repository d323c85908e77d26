/*
 * Moves a target along a spline path and turns it as it goes. The mover reads paths and their
 * times, builds a motion for the chosen path in Start, advances it in Update, and keeps the last
 * position after arrival. The effector copies that position and angle to its target on each
 * running update, then repeats, hides the target or leaves it at the end. Load has to come before
 * Start, which does nothing without paths.
 */
#include "scene/TrajectoryEffector.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "core/Xml.h"

void TTrajectoryMover::Load(const TiXmlElement* element) {
    if (!element) return;
    mFileName = GetXmlString(element, "trajfile", mFileName);
    mCalcAngle = GetXmlBool(element, "calc_angle", mCalcAngle);
    mPathIndex = GetXmlInt(element, "trajindex", mPathIndex);
    if (mFileName == "ellipse") {
        const int32_t x1 = GetXmlInt(element, "elipsex1");
        const int32_t y1 = GetXmlInt(element, "elipsey1");
        const int32_t w = GetXmlInt(element, "elipsew");
        const int32_t h = GetXmlInt(element, "elipseh");
        const int32_t bulge = GetXmlInt(element, "amplituda");
        // Far corners beyond the integer range are no loop a description means.
        const int64_t x2 = int64_t{x1} + w;
        const int64_t y2 = int64_t{y1} + h;
        if (x2 >= INT32_MIN && x2 <= INT32_MAX && y2 >= INT32_MIN && y2 <= INT32_MAX)
            mPaths.CreateLoop(x1, y1, static_cast<int32_t>(x2), static_cast<int32_t>(y2), static_cast<float>(bulge));
    } else {
        mPaths.Load(mFileName);
    }
    if (GetXmlBool(element, "normalize")) {
        const int32_t x = GetXmlInt(element, "x");
        const int32_t y = GetXmlInt(element, "y");
        for (int32_t i = 0; i < mPaths.GetCount(); ++i) mPaths.GetPath(i)->Normalize(x, y);
    }
    mDurations.assign(static_cast<size_t>(mPaths.GetCount()), 0.0f);
    std::vector<std::string> items;
    GetXmlList(element, "time", ';', items);
    // Items beyond the number of paths have no path to time and are ignored.
    for (size_t i = 0; i < items.size() && i < mDurations.size(); ++i)
        mDurations[i] = static_cast<float>(std::atof(items[i].c_str()));
    // A missing or zero time takes the first path's time: "2;0;3" for four paths becomes 2, 2, 3,
    // 2.
    for (size_t i = 1; i < mDurations.size(); ++i) {
        if (mDurations[i] == 0.0f) mDurations[i] = mDurations[0];
    }
}

void TTrajectoryMover::Start() {
    if (mRunning || mPaths.GetCount() == 0) return;
    SplinePath* path = mPaths.GetPath(mPathIndex);
    if (!path) return;
    // A path 300 long with a time of 1.5 runs at a speed of 200.
    const float duration = mDurations[static_cast<size_t>(mPathIndex)];
    // No time at all arrives in the first update; a negative one moves backwards nowhere.
    const float speed = duration > 0.0f ? path->mLength / duration : std::numeric_limits<float>::max();
    mMotion.reset(new MoveObj_t(speed, path));
    mMotion->mFixedAngle = mCalcAngle ? 0 : 1;
    mMotion->Restart();
    mRunning = true;
}

void TTrajectoryMover::Update(float dt) {
    if (!mRunning || !mMotion) return;
    mMotion->Update(dt);
    // The motion object is kept after arrival, so GetX and GetY still answer from it until Stop or
    // the next Start replaces it.
    if (mMotion->IsArrived()) mRunning = false;
}

float TTrajectoryMover::GetX() const { return mMotion ? mMotion->GetX() : 0.0f; }
float TTrajectoryMover::GetY() const { return mMotion ? mMotion->GetY() : 0.0f; }
float TTrajectoryMover::GetAngle() const { return mMotion ? -mMotion->mAngle : 0.0f; }

void TTrajectoryMover::Stop() {
    mMotion.reset();
    mRunning = false;
}

void TTrajectoryMover::Clear() {
    // The motion was built on one of these paths, so it goes before they do.
    Stop();
    mPaths.Clear();
}

void TTrajectoryMover::CopyFrom(const TTrajectoryMover& other) {
    Stop();
    mPaths.CopyFrom(other.mPaths);
    mPathIndex = other.mPathIndex;
    mFileName = other.mFileName;
    mDurations = other.mDurations;
    mCalcAngle = other.mCalcAngle;
    // A copy of a running mover starts over from the beginning of the path, not from the point the
    // other has reached.
    if (other.mRunning) Start();
}

void TTrajectoryEffector::Load(const TiXmlElement* element) {
    if (!element) return;
    mHide = GetXmlBool(element, "hide", mHide);
    mMover.Load(element);
    TEffector::Load(element);
}

void TTrajectoryEffector::Start() {
    mMover.Start();
    if (mHide && mTarget) mTarget->SetVisible(true);
}

void TTrajectoryEffector::Update(float dt) {
    TEffector::Update(dt);
    if (!mMover.IsRunning() || !mTarget) return;
    mMover.Update(dt);
    // Applied before the test for arrival, so the target also gets its final position in the last
    // update.
    mTarget->SetPosition(mMover.GetX(), mMover.GetY(), true);
    mTarget->mAngle = mMover.GetAngle();
    if (mMover.IsRunning()) return;
    // Only -1 repeats, and a repeating run leaves the target visible between rounds; mHide takes
    // effect when a run ends without repeating.
    if (mLoops == -1) {
        mMover.Start();
    } else if (mHide) {
        mTarget->SetVisible(false);
    }
}

TEffector* TTrajectoryEffector::Clone() const {
    TTrajectoryEffector* copy = new TTrajectoryEffector();
    CopyBaseTo(*copy);
    copy->mHide = mHide;
    copy->mMover.CopyFrom(mMover);
    return copy;
}
