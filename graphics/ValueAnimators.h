// The value animators that owners embed and step with the frame's dt: IncValue (a float
// moving linearly), IncPoint (a point moving linearly), SwingValue (a -> centre -> b ->
// centre -> a in four timed quarters) and GameTimer (a seconds counter). Nothing here
// draws; the first three save to and load from any byte stream with PutByte/GetByte.
#pragma once

#include <cstdint>
#include <vector>

struct IncValue;
struct IncPoint;
struct GameTimer;

class IncValueListener {
public:
    virtual ~IncValueListener() = default;
    // The value has reached its target.
    virtual void OnIncValue(IncValue& value) {}
};

class IncPointListener {
public:
    virtual ~IncPointListener() = default;
    // The point has arrived at its target.
    virtual void OnIncPoint(IncPoint& point) {}
};

class GameTimerListener {
public:
    virtual ~GameTimerListener() = default;
    // Called after every step; answering false stops further calls.
    virtual bool OnGameTimer(GameTimer& timer) { return true; }
};

// Real numbers travel in streams as 32-bit little-endian integers of the value times
// 1000, truncated toward zero.
namespace animio {
template <typename Stream>
void PutInt(Stream& s, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) s.PutByte(static_cast<uint8_t>((u >> (8 * i)) & 0xFF));
}
template <typename Stream>
int32_t GetInt(Stream& s) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(s.GetByte())) << (8 * i);
    return static_cast<int32_t>(u);
}
// Values beyond the 32-bit range saturate and NaN is stored as 0, instead of the
// undefined float-to-int conversion.
int32_t ToThousandths(float v);
inline float FromThousandths(int32_t v) { return static_cast<float>(v) / 1000.0f; }
template <typename Stream>
void PutFixed(Stream& s, float v) { PutInt(s, ToThousandths(v)); }
template <typename Stream>
float GetFixed(Stream& s) { return FromThousandths(GetInt(s)); }
template <typename Stream>
void PutFlag(Stream& s, uint8_t v) { s.PutByte(static_cast<uint8_t>(v != 0 ? 1 : 0)); }
template <typename Stream>
uint8_t GetFlag(Stream& s) { return static_cast<uint8_t>(s.GetByte()) != 0 ? 1 : 0; }
}  // namespace animio

struct IncValue {
    float mFrom = 0.0f;
    float mElapsed = 0.0f;
    float mCurrent = 0.0f;
    float mTo = 0.0f;
    float mDuration = 0.0f;  // always stored as an absolute value
    uint8_t mFinished = 1;
    uint8_t mRunning = 0;
    uint8_t mPaused = 0;       // while set, Update does nothing
    uint8_t mFinishWhenEqual = 1;  // a start whose from equals to finishes at once
    float mDelay = 0.0f;       // seconds to wait before the motion begins
    IncValueListener* mListener = nullptr;

    // Without the restart flag the finished/running/paused bytes keep their values.
    void Start(float from, float to, float seconds, bool restart = true);
    void Start(int from, int to, float seconds, bool restart = true);
    // 0 -> 1 over the given time, always (re)started.
    void StartUnit(float seconds);
    // Jumps to v and finishes.
    void Set(float v);
    // Returns the finished flag.
    bool Update(float dt);

    float GetValue() const { return mCurrent; }
    bool IsFinished() const { return mFinished != 0; }
    bool IsRunning() const { return mRunning != 0; }

    // current, from, to, duration, elapsed (thousandths), then finished, running, paused,
    // finish-when-equal. The delay and the listener are not stored.
    template <typename Stream>
    void Save(Stream& s) const {
        animio::PutFixed(s, mCurrent);
        animio::PutFixed(s, mFrom);
        animio::PutFixed(s, mTo);
        animio::PutFixed(s, mDuration);
        animio::PutFixed(s, mElapsed);
        animio::PutFlag(s, mFinished);
        animio::PutFlag(s, mRunning);
        animio::PutFlag(s, mPaused);
        animio::PutFlag(s, mFinishWhenEqual);
    }
    template <typename Stream>
    void Load(Stream& s) {
        mCurrent = animio::GetFixed(s);
        mFrom = animio::GetFixed(s);
        mTo = animio::GetFixed(s);
        mDuration = animio::GetFixed(s);
        mElapsed = animio::GetFixed(s);
        mFinished = animio::GetFlag(s);
        mRunning = animio::GetFlag(s);
        mPaused = animio::GetFlag(s);
        mFinishWhenEqual = animio::GetFlag(s);
        Sanitize();
    }

private:
    void Sanitize();
};

struct IncPoint {
    uint8_t mDone = 0;
    float mDuration = 0.0f;
    float mFromX = 0.0f, mFromY = 0.0f;
    float mToX = 0.0f, mToY = 0.0f;
    float mCurrentX = 0.0f, mCurrentY = 0.0f;
    uint8_t mRunning = 0;
    IncPointListener* mListener = nullptr;
    IncValue mProgress;  // 0 -> 1

    void Start(float x1, float y1, float x2, float y2, float seconds);
    void Start(int x1, int y1, int x2, int y2, float seconds);
    // Stands still at (x, y).
    void SetPosition(int x, int y);
    // Returns the done flag.
    bool Update(float dt);

    bool IsDone() const { return mDone != 0; }
    bool IsRunning() const { return mRunning != 0; }

    template <typename Stream>
    void Save(Stream& s) const {
        mProgress.Save(s);
        animio::PutFixed(s, mCurrentX);
        animio::PutFixed(s, mCurrentY);
        animio::PutFlag(s, mDone);
        animio::PutFlag(s, mRunning);
        animio::PutFixed(s, mFromX);
        animio::PutFixed(s, mFromY);
        animio::PutFixed(s, mToX);
        animio::PutFixed(s, mToY);
        animio::PutFixed(s, mDuration);
    }
    template <typename Stream>
    void Load(Stream& s) {
        mProgress.Load(s);
        mCurrentX = animio::GetFixed(s);
        mCurrentY = animio::GetFixed(s);
        mDone = animio::GetFlag(s);
        mRunning = animio::GetFlag(s);
        mFromX = animio::GetFixed(s);
        mFromY = animio::GetFixed(s);
        mToX = animio::GetFixed(s);
        mToY = animio::GetFixed(s);
        mDuration = animio::GetFixed(s);
    }
};

struct SwingValue {
    enum State : int32_t { kMoving = 0, kPausing = 1, kIdle = 3 };
    // A swing has these four quarters; more in a stream is damage.
    static constexpr int32_t kQuarters = 4;

    struct Quarter {
        float start;
        float end;
    };
    std::vector<Quarter> mQuarters;
    int32_t mQuarter = 0;
    int32_t mCyclesDone = 0;
    int32_t mCycles = 1;  // -1 swings for ever
    float mA = 0.0f, mB = 0.0f, mCentre = 0.0f;
    int32_t mState = kIdle;
    float mQuarterTime = 0.0f;
    uint8_t mFinished = 1;
    float mPause = 0.0f;  // between quarters
    float mPauseElapsed = 0.0f;
    uint8_t mStopAtHalf = 0;  // finish when b is reached
    IncValue mMotion;     // its current value is the swing's value

    void Start(float a, float centre, float b, float secondsPerQuarter);
    void StartQuarter();
    // Returns the finished flag.
    bool Update(float dt);

    float GetValue() const { return mMotion.mCurrent; }
    bool IsFinished() const { return mFinished != 0; }

    template <typename Stream>
    void Save(Stream& s) const {
        animio::PutInt(s, mQuarter);
        animio::PutInt(s, mCyclesDone);
        animio::PutInt(s, mCycles);
        animio::PutFixed(s, mA);
        animio::PutFixed(s, mB);
        animio::PutFixed(s, mCentre);
        animio::PutInt(s, mState);
        animio::PutFixed(s, mPauseElapsed);
        animio::PutFixed(s, mQuarterTime);
        animio::PutFixed(s, mPause);
        animio::PutFlag(s, mFinished);
        animio::PutFlag(s, mStopAtHalf);
        mMotion.Save(s);
        animio::PutInt(s, static_cast<int32_t>(mQuarters.size()));
        for (const Quarter& q : mQuarters) {
            animio::PutFixed(s, q.start);
            animio::PutFixed(s, q.end);
        }
    }
    template <typename Stream>
    void Load(Stream& s) {
        mQuarter = animio::GetInt(s);
        mCyclesDone = animio::GetInt(s);
        mCycles = animio::GetInt(s);
        mA = animio::GetFixed(s);
        mB = animio::GetFixed(s);
        mCentre = animio::GetFixed(s);
        mState = animio::GetInt(s);
        mPauseElapsed = animio::GetFixed(s);
        mQuarterTime = animio::GetFixed(s);
        mPause = animio::GetFixed(s);
        mFinished = animio::GetFlag(s);
        mStopAtHalf = animio::GetFlag(s);
        mMotion.Load(s);
        int32_t count = animio::GetInt(s);
        mQuarters.clear();
        if (count < 0 || count > kQuarters) {
            // A damaged record: nothing after the count can be trusted.
            StopDamaged();
            return;
        }
        for (int32_t i = 0; i < count; ++i) {
            Quarter q;
            q.start = animio::GetFixed(s);
            q.end = animio::GetFixed(s);
            mQuarters.push_back(q);
        }
        if (!mFinished && (mQuarter < 0 || mQuarter >= count)) StopDamaged();
    }

private:
    void StopDamaged();
};

struct GameTimer {
    float mValue = 0.0f;  // seconds
    uint8_t mStopped = 0;
    uint8_t mCountingDown = 0;
    GameTimerListener* mCallback = nullptr;

    void Update(float dt);
    // The seconds within the minute and the minutes within the hour (signed like the value).
    int GetSeconds() const;
    int GetMinutes() const;
};
