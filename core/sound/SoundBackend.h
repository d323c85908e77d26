// What the sound entries and play lists need from a stream player: open a file as a
// stream, play it on a source, and ask about that source. The game uses the OpenAL back
// end (core/sound/AlStreamManager.h); tests put a recording fake here instead.
#pragma once

#include <cstdint>
#include <string>

// A stream is named by the handle OpenStream returns, one play of it by its source.
// 0 means "none" for both.
using TStreamHandle = uint32_t;
using TSourceId = uint32_t;

class TSoundBackend {
public:
    virtual ~TSoundBackend() = default;

    // 0 when the file cannot be opened as a stream.
    virtual TStreamHandle OpenStream(const std::string& path) = 0;
    // Plays the stream from its start; a stream already playing restarts on its source.
    // 0 when nothing could be played.
    virtual TSourceId Play(TStreamHandle handle, bool loop, float volume) = 0;
    virtual void Stop(TSourceId source) = 0;
    virtual void Pause(TSourceId source, bool pause) = 0;
    virtual bool IsPlaying(TSourceId source) = 0;
    virtual bool IsPaused(TSourceId source) = 0;
    virtual void SetVolume(TSourceId source, float volume) = 0;
    virtual void CloseStream(TStreamHandle handle) = 0;

    // One refill pass over every stream, run by the audio thread; false once the stop
    // flag is set.
    virtual bool Update() = 0;
    // Sets the stop flag under the audio mutex; the audio thread ends after its pass.
    virtual void RequestStop() = 0;

    // The audio mutex. It is recursive: a caller holding it may call any operation.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

// The back end every sound entry talks to: the one installed by SetSoundBackend, else the
// OpenAL back end (created on first use).
TSoundBackend* GetSoundBackend();
// Installs a back end that the caller owns (tests); null goes back to OpenAL.
void SetSoundBackend(TSoundBackend* backend);

// Holds the audio mutex of a back end for a scope.
class TAudioLock {
public:
    explicit TAudioLock(TSoundBackend* backend) : mBackend(backend) { mBackend->Lock(); }
    ~TAudioLock() { mBackend->Unlock(); }
    TAudioLock(const TAudioLock&) = delete;
    TAudioLock& operator=(const TAudioLock&) = delete;

private:
    TSoundBackend* mBackend;
};
