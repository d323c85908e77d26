// The value animators that owners embed and step with the frame's dt: IncValue (a float
// moving linearly), IncPoint (a point moving linearly), SwingValue (a -> centre -> b ->
// centre -> a in four timed quarters) and GameTimer (a seconds counter). Nothing here
// draws; the first three save to and load from the engine's byte buffers (reals in thousandths).
#pragma once

#include <cstdint>
#include <vector>

class TBaseBuffer;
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
    void Save(TBaseBuffer& buffer) const;
    void Load(TBaseBuffer& buffer);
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

    void Save(TBaseBuffer& buffer) const;
    void Load(TBaseBuffer& buffer);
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

    void Save(TBaseBuffer& buffer) const;
    void Load(TBaseBuffer& buffer);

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
