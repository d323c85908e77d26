// A stream back end that plays nothing and records everything, for tests of the sound
// entries, play lists and the sound manager. Time passes only when a test says so:
// Finish() plays a source out, as the audio thread would notice at a stream's end.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/sound/SoundBackend.h"

namespace testsupport {

class FakeSoundBackend : public TSoundBackend {
public:
    enum State { kPlaying, kPaused, kGone };
    struct Source {
        TStreamHandle stream = 0;
        bool loop = false;
        float volume = 0.0f;
        State state = kPlaying;
    };
    struct PlayCall {
        std::string path;
        TSourceId source;
        bool loop;
        float volume;
    };

    // Installs itself as the back end; the destructor puts OpenAL back.
    FakeSoundBackend();
    ~FakeSoundBackend() override;

    TStreamHandle OpenStream(const std::string& path) override;
    TSourceId Play(TStreamHandle handle, bool loop, float volume) override;
    void Stop(TSourceId source) override;
    void Pause(TSourceId source, bool pause) override;
    bool IsPlaying(TSourceId source) override;
    bool IsPaused(TSourceId source) override;
    void SetVolume(TSourceId source, float volume) override;
    void CloseStream(TStreamHandle handle) override;
    bool Update() override;
    void RequestStop() override;
    void Lock() override;
    void Unlock() override;

    // The play on this source reached its end: the source is gone.
    void Finish(TSourceId source);
    // Plays of a file (its path ends with the given text), in order.
    std::vector<PlayCall> PlaysOf(const std::string& fileEnd) const;
    // The newest source of a file's plays; 0 when it never played.
    TSourceId LastSourceOf(const std::string& fileEnd) const;
    float VolumeOf(TSourceId source) const;
    bool IsOpen(const std::string& fileEnd) const;

    // Paths that fail to open.
    std::set<std::string> mMissing;
    std::map<TStreamHandle, std::string> mStreams;  // open streams
    std::map<TSourceId, Source> mSources;
    std::vector<PlayCall> mPlays;
    // Volume changes made while the audio mutex was held, and without it.
    int mLockedVolumeChanges = 0;
    int mUnlockedVolumeChanges = 0;
    std::atomic<int> mUpdates{0};
    std::atomic<bool> mStopRequested{false};
    std::atomic<bool> mUpdatedAfterStop{false};

private:
    std::recursive_mutex mMutex;
    int mLockDepth = 0;
    TStreamHandle mNextHandle = 100;
    TSourceId mNextSource = 1;
};

}  // namespace testsupport
