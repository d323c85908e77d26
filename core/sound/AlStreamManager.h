// The only unit that talks to OpenAL: every sound, effect or music, is an Ogg Vorbis file
// decoded into two buffers queued on a source and refilled by the audio thread. One
// recursive mutex (the audio mutex) covers every operation here.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>

#include "core/sound/SoundBackend.h"

// Size of one stream buffer and of the shared decode buffer.
constexpr int32_t kStreamBufferBytes = 0xC000;
// Decoding errors in a row after which a refill gives up and the stream counts as ended.
constexpr int kMaxDecodeErrors = 8;

enum TAlStreamState { kStreamOpen = 0, kStreamPlaying = 1, kStreamStopped = 2, kStreamPaused = 3 };

struct TAlStream {
    ALuint source = 0;  // from the first Play until Stop or Close; kept, stopped, at the end
    ALuint buffers[2] = {0, 0};
    OggVorbis_File decoder;  // refers to itself inside: a stream never moves once open
    FILE* file = nullptr;
    vorbis_info* info = nullptr;
    bool loop = false;
    ALenum format = AL_FORMAT_MONO16;
    int state = kStreamOpen;
    float volume = 1.0f;
    // Set when decoding kept failing: the data ends there until the next Play.
    bool broken = false;
};

// Reads up to size bytes of PCM; > 0 bytes read, 0 at the end, < 0 a decoding error.
using TPcmReader = long (*)(void* context, char* dst, int size);

// Fills dst from the reader until it is full, the data ends, or kMaxDecodeErrors errors
// come in a row (each one logged); failed tells the last case. Returns the bytes filled.
int32_t DecodePcm(char* dst, int32_t size, TPcmReader read, void* context, bool& failed);

class TAlStreamManager : public TSoundBackend {
public:
    TAlStreamManager();
    ~TAlStreamManager() override;
    TAlStreamManager(const TAlStreamManager&) = delete;
    TAlStreamManager& operator=(const TAlStreamManager&) = delete;

    bool HasDevice() const { return mContext != nullptr; }

    TStreamHandle OpenStream(const std::string& path) override;
    TSourceId Play(TStreamHandle handle, bool loop, float volume) override;
    bool Update() override;
    void Stop(TSourceId source) override;
    void Pause(TSourceId source, bool pause) override;
    bool IsPlaying(TSourceId source) override;
    bool IsPaused(TSourceId source) override;
    void SetVolume(TSourceId source, float volume) override;
    void CloseStream(TStreamHandle handle) override;
    void RequestStop() override;
    void Lock() override;
    void Unlock() override;

    // Whether the device is paused now: no playing stream needs it (StreamNeedsDevice).
    bool IsDevicePaused();

    // The stream playing on a source; null when none. Call with the mutex held.
    TAlStream* FindBySource(ALuint source);
    size_t StreamCount();

private:
    bool FillBuffer(ALuint buffer, TAlStream& stream);
    void UnqueueAll(ALuint source);
    // Stops, empties and deletes the stream's source; the stream is stopped.
    void DropSource(TAlStream& stream);
    void ReleaseStream(TAlStream& stream);
    // On a device that nobody hears (the null output) a playing stream needs the device
    // running only when it ends: a sound that does not loop must end in its own time. A
    // loop gives nothing away by standing still, and the device's mixer then costs nothing.
    bool StreamNeedsDevice(const TAlStream& stream) const;
    // On the null output: pauses the device when no stream needs it and resumes it when
    // one does. Call with the mutex held. A device that is heard, or one without OpenAL
    // Soft's device pause, always runs.
    void SettleDevice();
    // A source is asked for the stream's state, any other source OpenAL's.
    bool SourceIs(TSourceId source, int streamState, ALint alState);

    ALCcontext* mContext = nullptr;
    ALCdevice* mDevice = nullptr;
    std::map<TStreamHandle, std::unique_ptr<TAlStream>> mStreams;
    SDL_mutex* mMutex = nullptr;
    std::atomic<bool> mStopFlag{false};
    LPALCDEVICEPAUSESOFT mPauseDevice = nullptr;
    LPALCDEVICERESUMESOFT mResumeDevice = nullptr;
    // False on OpenAL Soft's null output ("No Output"): mixed in real time, heard by nobody.
    bool mOutputHeard = true;
    bool mDevicePaused = false;
    char mDecodeBuffer[kStreamBufferBytes];
};

// The back end, created on first use; DestroyAlStreamManager deletes it (after the audio
// thread has ended).
TAlStreamManager* GetAlStreamManager();
void DestroyAlStreamManager();

// Writes "OpenAL error: ..." when OpenAL has an error pending.
void CheckAlError();
const char* AlErrorText(ALenum code);
