// One sound entry of a play list (an Ogg file under "assets/" with its id, play count,
// volume and start delay, bound to a back-end stream), and the countdown timer that
// delays its first play. Main thread only; the back end does the OpenAL work.
#pragma once

#include <cstdint>
#include <string>

#include "OrvaneCommon/SharedPtr.h"
#include "core/Uncopyable.h"
#include "core/sound/SoundBackend.h"

class TBaseBuffer;
class TiXmlElement;

class TTimerListener {
public:
    virtual ~TTimerListener() = default;
    // The owner has started a timer.
    virtual void OnTimerStart() {}
    // The interval has been reached; OnTimerEnd follows at once.
    virtual void OnTimer() {}
    virtual void OnTimerEnd() {}
};

// A countdown stepped with frame time by its owner.
class TTimer {
public:
    virtual ~TTimer() = default;
    // Counts from 0 towards the interval and tells the listener it started.
    void Start(float interval);
    // An inactive timer answers true at once. Otherwise it counts; on first reaching the
    // interval it stops and calls OnTimer, then OnTimerEnd. True once the interval is reached.
    bool Update(float dt);
    // The interval in thousandths of a second (32-bit little-endian), then the active byte.
    void Load(TBaseBuffer& buffer);

    float mInterval = 0.0f;
    float mElapsed = 0.0f;
    bool mActive = false;
    TTimerListener* mListener = nullptr;
};

// What an entry's owner (its play list) hears from it.
class TSoundInfoListener {
public:
    virtual ~TSoundInfoListener() = default;
    // The entry's last play has ended.
    virtual void OnSoundFinished() {}
};

class TAlSoundInfo : public TTimerListener, private TUncopyable {
public:
    TAlSoundInfo();
    ~TAlSoundInfo() override;

    // Takes "id", "loop", "volume", "delay", "streamed" and "name"; opens the stream when
    // preload is set.
    void Read(const TiXmlElement* element, bool preload);
    // Opens the stream once; later calls change nothing while it is open.
    void Open();
    void Close();
    // Plays the whole count: the first play after the delay, the others back to back.
    void Play();
    void PlayNow();
    void Stop();
    // Clamps the value to 0..1; the gain is the entry's own volume times it.
    void SetVolume(float value);
    // Starts the next play of the count or tells the owner that the last one ended, and
    // steps the delay timer.
    void Update(float dt);
    bool IsPlaying() const;
    bool IsPaused() const;

    void OnTimerEnd() override;

    TStreamHandle mStream = 0;
    TSourceId mSource = 0;
    std::string mId;
    std::string mFile;
    int32_t mLoop = 1;  // plays per Play; -1 plays for ever
    int32_t mRemaining = 1;
    float mVolume = 1.0f;  // in use: base volume times the list's volume
    float mBaseVolume = 1.0f;
    float mDelay = 0.0f;
    TTimer mTimer;
    TSoundInfoListener* mOwner = nullptr;
    bool mStreamed = true;  // read and kept; every entry streams
};

SharedPtr<TAlSoundInfo> CreateSoundInfo(const TiXmlElement* element, bool preload);
