/*
 * Changes numbers over time in steps of dt. IncValue moves linearly between two numbers; IncPoint
 * drives both coordinates from one IncValue running 0 to 1; SwingValue plays four IncValue runs in
 * a row as one cycle; GameTimer counts time up or down. After Start, the owner calls Update with
 * each step, and listeners or the callback are told from inside it. Load reads fields in the order
 * in which Save writes them, so the two must change together.
 */
#include "core/ValueAnimators.h"

#include <cmath>
#include <cstdint>

#include "core/BufferBin.h"

void IncValue::Start(float from, float to, float seconds, bool restart) {
    mFrom = mCurrent = from;
    mTo = to;
    mElapsed = 0.0f;
    mDuration = std::fabs(seconds);
    // With nothing to move, the value is finished at once and the listener is not told.
    if (from == to && mFinishWhenEqual) {
        mFinished = 1;
        mRunning = 0;
        return;
    }
    // Without restart the three flags stay as they were, so a finished or paused value gets its
    // new ends but is not moved by Update.
    if (restart) {
        mFinished = 0;
        mRunning = 1;
        mPaused = 0;
    }
}

void IncValue::Start(int from, int to, float seconds, bool restart) {
    Start(static_cast<float>(from), static_cast<float>(to), seconds, restart);
}

void IncValue::StartUnit(float seconds) {
    mFrom = mCurrent = 0.0f;
    mTo = 1.0f;
    mElapsed = 0.0f;
    mDuration = std::fabs(seconds);
    mFinished = 0;
    mRunning = 1;
    mPaused = 0;
}

void IncValue::Set(float v) {
    mFrom = mCurrent = mTo = v;
    mElapsed = 0.0f;
    mFinished = 1;
    mRunning = 0;
}

bool IncValue::Update(float dt) {
    // A finished value goes on returning true at each call, without telling the listener again.
    if (mPaused || mFinished) return mFinished != 0;
    if (mDelay > 0.0f) {
        // With a delay of 0.5 and steps of 0.3, the first step leaves 0.2 and moves nothing; the
        // second uses up the delay and adds its full 0.3 to the elapsed time.
        mDelay -= dt;
        if (mDelay > 0.0f) return false;
        mDelay = 0.0f;  // the rest of this step still moves the value, with the whole dt
    }
    mElapsed += dt;
    if (mElapsed > mDuration) mElapsed = mDuration;
    // A duration of zero would divide by zero; it counts as complete, so the first step reaches
    // the target.
    float t = mDuration == 0.0f ? 1.0f : mElapsed / mDuration;
    mCurrent = mFrom + (mTo - mFrom) * t;
    mFinished = mDuration <= mElapsed ? 1 : 0;
    if (mFinished) {
        mRunning = 0;
        mPaused = 0;
        // Set outright, because the interpolation may miss the target by a rounding error.
        mCurrent = mTo;
        // The state is final before the listener runs and the result is read afterwards, so if the
        // listener restarts the value, this call returns false.
        if (mListener) mListener->OnIncValue(*this);
    }
    return mFinished != 0;
}

// current, from, to, duration, elapsed, then the four state bytes; the delay and the
// listener are not stored.
void IncValue::Save(TBaseBuffer& b) const {
    b.WriteFixed(mCurrent);
    b.WriteFixed(mFrom);
    b.WriteFixed(mTo);
    b.WriteFixed(mDuration);
    b.WriteFixed(mElapsed);
    b.WriteBool(mFinished != 0);
    b.WriteBool(mRunning != 0);
    b.WriteBool(mPaused != 0);
    b.WriteBool(mFinishWhenEqual != 0);
}

void IncValue::Load(TBaseBuffer& b) {
    mCurrent = b.ReadFixed();
    mFrom = b.ReadFixed();
    mTo = b.ReadFixed();
    mDuration = std::fabs(b.ReadFixed());
    mElapsed = b.ReadFixed();
    mFinished = b.ReadBool() ? 1 : 0;
    mRunning = b.ReadBool() ? 1 : 0;
    mPaused = b.ReadBool() ? 1 : 0;
    mFinishWhenEqual = b.ReadBool() ? 1 : 0;
}

void IncPoint::Start(float x1, float y1, float x2, float y2, float seconds) {
    mFromX = mCurrentX = x1;
    mFromY = mCurrentY = y1;
    mToX = x2;
    mToY = y2;
    mDuration = seconds;
    mDone = 0;
    mRunning = 1;
    mProgress.StartUnit(seconds);
}

void IncPoint::Start(int x1, int y1, int x2, int y2, float seconds) {
    Start(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2), seconds);
}

// Neither running nor done: Update returns false for a point that was merely placed, and no
// listener is told.
void IncPoint::SetPosition(int x, int y) {
    mFromX = mToX = mCurrentX = static_cast<float>(x);
    mFromY = mToY = mCurrentY = static_cast<float>(y);
    mDone = 0;
    mRunning = 0;
    mProgress.Set(0.0f);
}

bool IncPoint::Update(float dt) {
    // Arrival clears mRunning, so true is returned for the arriving step and false after it,
    // unlike IncValue, which keeps returning true.
    if (!mRunning) return false;
    mProgress.Update(dt);
    float t = mProgress.mCurrent;
    mCurrentX = mFromX + (mToX - mFromX) * t;
    mCurrentY = mFromY + (mToY - mFromY) * t;
    if (mProgress.IsFinished()) {
        mCurrentX = mToX;
        mCurrentY = mToY;
        mDone = 1;
        mRunning = 0;
        if (mListener) mListener->OnIncPoint(*this);
    }
    return mDone != 0;
}

void IncPoint::Save(TBaseBuffer& b) const {
    mProgress.Save(b);
    b.WriteFixed(mCurrentX);
    b.WriteFixed(mCurrentY);
    b.WriteBool(mDone != 0);
    b.WriteBool(mRunning != 0);
    b.WriteFixed(mFromX);
    b.WriteFixed(mFromY);
    b.WriteFixed(mToX);
    b.WriteFixed(mToY);
    b.WriteFixed(mDuration);
}

void IncPoint::Load(TBaseBuffer& b) {
    mProgress.Load(b);
    mCurrentX = b.ReadFixed();
    mCurrentY = b.ReadFixed();
    mDone = b.ReadBool() ? 1 : 0;
    mRunning = b.ReadBool() ? 1 : 0;
    mFromX = b.ReadFixed();
    mFromY = b.ReadFixed();
    mToX = b.ReadFixed();
    mToY = b.ReadFixed();
    mDuration = b.ReadFixed();
}

void SwingValue::Start(float a, float centre, float b, float secondsPerQuarter) {
    mA = a;
    mCentre = centre;
    mB = b;
    mQuarterTime = secondsPerQuarter;
    // One cycle goes out and back: with a = 0, centre = 5 and b = 10 the value runs 0, 5, 10, 5,
    // 0.
    mQuarters = {{a, centre}, {centre, b}, {b, centre}, {centre, a}};
    mQuarter = 0;
    mCyclesDone = 0;
    mFinished = 0;
    mState = kMoving;
    mPauseElapsed = 0.0f;
    StartQuarter();
}

void SwingValue::StartQuarter() {
    // With an index outside the list mMotion is left as it is.
    if (mQuarter < 0 || mQuarter >= static_cast<int32_t>(mQuarters.size())) return;
    const Quarter& q = mQuarters[static_cast<size_t>(mQuarter)];
    mMotion.Start(q.start, q.end, std::fabs(mQuarterTime), true);
}

bool SwingValue::Update(float dt) {
    if (mFinished) return true;
    if (mState == kPausing) {
        // The step that ends a pause only starts the next quarter; the value moves from the
        // following Update on.
        mPauseElapsed += dt;
        if (mPause <= mPauseElapsed) {
            mPauseElapsed = 0.0f;
            mState = kMoving;
            StartQuarter();
        }
        return mFinished != 0;
    }
    // A quarter whose ends are equal is finished from its start; it still counts as
    // ending here, so such a swing moves on instead of sticking.
    if (mMotion.Update(dt) && mState == kMoving) {
        // Counted without overflow: a damaged saved state may hold any quarter and count.
        if (mQuarter >= 3) {
            mQuarter = 0;
            if (mCyclesDone < INT32_MAX) ++mCyclesDone;
        } else {
            ++mQuarter;
        }
        // mQuarter already names the next quarter here. With mCycles at 1, the end of the fourth
        // quarter gives quarter 0 and one cycle done, which finishes the swing; -1 never matches,
        // so it runs on. mStopAtHalf ends it at quarter 2, when the value has reached mB.
        if ((mCycles != -1 && mCyclesDone == mCycles && mQuarter == 0) || (mStopAtHalf && mQuarter == 2)) {
            mFinished = 1;
            return true;
        }
        if (mPause == 0.0f) {
            StartQuarter();
        } else {
            mPauseElapsed = 0.0f;
            mState = kPausing;
        }
    }
    return mFinished != 0;
}

void SwingValue::Save(TBaseBuffer& b) const {
    b.WriteInt(mQuarter);
    b.WriteInt(mCyclesDone);
    b.WriteInt(mCycles);
    b.WriteFixed(mA);
    b.WriteFixed(mB);
    b.WriteFixed(mCentre);
    b.WriteInt(mState);
    b.WriteFixed(mPauseElapsed);
    b.WriteFixed(mQuarterTime);
    b.WriteFixed(mPause);
    b.WriteBool(mFinished != 0);
    b.WriteBool(mStopAtHalf != 0);
    mMotion.Save(b);
    // The count goes ahead of the quarters so that Load can check it before reading them.
    b.WriteInt(static_cast<int32_t>(mQuarters.size()));
    for (const Quarter& q : mQuarters) {
        b.WriteFixed(q.start);
        b.WriteFixed(q.end);
    }
}

void SwingValue::Load(TBaseBuffer& b) {
    mQuarter = b.ReadInt();
    mCyclesDone = b.ReadInt();
    mCycles = b.ReadInt();
    mA = b.ReadFixed();
    mB = b.ReadFixed();
    mCentre = b.ReadFixed();
    mState = b.ReadInt();
    mPauseElapsed = b.ReadFixed();
    mQuarterTime = b.ReadFixed();
    mPause = b.ReadFixed();
    mFinished = b.ReadBool() ? 1 : 0;
    mStopAtHalf = b.ReadBool() ? 1 : 0;
    mMotion.Load(b);
    const int32_t count = b.ReadInt();
    mQuarters.clear();
    if (count < 0 || count > kQuarters) {
        // A damaged record: nothing after the count can be trusted.
        StopDamaged();
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        Quarter q;
        q.start = b.ReadFixed();
        q.end = b.ReadFixed();
        mQuarters.push_back(q);
    }
    // An unfinished swing needs a quarter inside the list, or StartQuarter would do nothing. A
    // finished one is let through, as Update returns before it uses the index.
    if (!mFinished && (mQuarter < 0 || mQuarter >= count)) StopDamaged();
}

// Leaves a state in which Update returns true at once and StartQuarter has nothing to start.
void SwingValue::StopDamaged() {
    mQuarters.clear();
    mQuarter = 0;
    mState = kIdle;
    mFinished = 1;
}

void GameTimer::Update(float dt) {
    if (mStopped) return;
    // A countdown does not halt at zero here; the value goes on below it until mStopped is set.
    if (mCountingDown)
        mValue -= dt;
    else
        mValue += dt;
    // A callback that returns false is dropped and not called on later steps.
    if (mCallback && !mCallback->OnGameTimer(*this)) mCallback = nullptr;
}

int GameTimer::GetSeconds() const {
    int t = static_cast<int>(std::trunc(mValue));
    return t % 60;
}

int GameTimer::GetMinutes() const {
    int t = static_cast<int>(std::trunc(mValue));
    // Whole hours are taken out: 3725.9 is cut to 3725, which gives 62 - 60 = 2 minutes, and
    // GetSeconds gives 5.
    return t / 60 - (t / 3600) * 60;
}
