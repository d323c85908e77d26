/*
 * Replaces audio output with plain maps: OpenStream hands out a handle, Play turns it into a
 * source id and logs the call, and later calls change that source's state. A stopped, finished or
 * closed source is only marked gone and stays in the map, so its last volume can still be read.
 * Lock and Unlock keep a depth that tells SetVolume which of its two counters to raise.
 */
#include "FakeSoundBackend.h"

namespace testsupport {

// The length test comes first because the unsigned subtraction would wrap for a text shorter than
// the ending; an empty ending matches every path.
static bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

FakeSoundBackend::FakeSoundBackend() { SetSoundBackend(this); }

FakeSoundBackend::~FakeSoundBackend() { SetSoundBackend(nullptr); }

TStreamHandle FakeSoundBackend::OpenStream(const std::string& path) {
    if (mMissing.count(path)) return 0;
    TStreamHandle handle = mNextHandle++;
    mStreams[handle] = path;
    return handle;
}

TSourceId FakeSoundBackend::Play(TStreamHandle handle, bool loop, float volume) {
    auto stream = mStreams.find(handle);
    if (stream == mStreams.end()) return 0;
    // Like OpenAL: a stream that still has its source restarts on it.
    TSourceId id = 0;
    // A playing or paused source keeps its id. If handle 100 is the only stream, its first Play
    // gives source 1, a second before Stop gives 1 again, and one after Stop gives 2.
    for (auto& [source, s] : mSources)
        if (s.stream == handle && s.state != kGone) id = source;
    if (id == 0) id = mNextSource++;
    mSources[id] = Source{handle, loop, volume, kPlaying};
    mPlays.push_back(PlayCall{stream->second, id, loop, volume});
    return id;
}

void FakeSoundBackend::Stop(TSourceId source) {
    auto it = mSources.find(source);
    if (it != mSources.end()) it->second.state = kGone;
}

void FakeSoundBackend::Pause(TSourceId source, bool pause) {
    auto it = mSources.find(source);
    // Without the test for kGone, resuming a finished source would bring it back to playing.
    if (it != mSources.end() && it->second.state != kGone) it->second.state = pause ? kPaused : kPlaying;
}

bool FakeSoundBackend::IsPlaying(TSourceId source) {
    auto it = mSources.find(source);
    return it != mSources.end() && it->second.state == kPlaying;
}

bool FakeSoundBackend::IsPaused(TSourceId source) {
    auto it = mSources.find(source);
    return it != mSources.end() && it->second.state == kPaused;
}

void FakeSoundBackend::SetVolume(TSourceId source, float volume) {
    auto it = mSources.find(source);
    if (it == mSources.end() || it->second.state == kGone) return;
    it->second.volume = volume;
    if (mLockDepth > 0)
        ++mLockedVolumeChanges;
    else
        ++mUnlockedVolumeChanges;
}

void FakeSoundBackend::CloseStream(TStreamHandle handle) {
    // Sources go before the handle does, so none still counts as playing on a closed stream;
    // mPlays keeps its own copy of the path.
    for (auto& [source, s] : mSources)
        if (s.stream == handle) s.state = kGone;
    mStreams.erase(handle);
}

bool FakeSoundBackend::Update() {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (mStopRequested) {
        mUpdatedAfterStop = true;
        return false;
    }
    ++mUpdates;
    return true;
}

void FakeSoundBackend::RequestStop() {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mStopRequested = true;
}

void FakeSoundBackend::Lock() {
    mMutex.lock();
    // The depth changes only while the mutex is held: raised after locking, lowered before
    // unlocking.
    ++mLockDepth;
}

void FakeSoundBackend::Unlock() {
    --mLockDepth;
    mMutex.unlock();
}

void FakeSoundBackend::Finish(TSourceId source) { Stop(source); }

std::vector<FakeSoundBackend::PlayCall> FakeSoundBackend::PlaysOf(const std::string& fileEnd) const {
    std::vector<PlayCall> plays;
    for (const PlayCall& p : mPlays)
        if (EndsWith(p.path, fileEnd)) plays.push_back(p);
    return plays;
}

TSourceId FakeSoundBackend::LastSourceOf(const std::string& fileEnd) const {
    std::vector<PlayCall> plays = PlaysOf(fileEnd);
    return plays.empty() ? 0 : plays.back().source;
}

float FakeSoundBackend::VolumeOf(TSourceId source) const {
    auto it = mSources.find(source);
    return it == mSources.end() ? -1.0f : it->second.volume;
}

bool FakeSoundBackend::IsOpen(const std::string& fileEnd) const {
    for (const auto& [handle, path] : mStreams)
        if (EndsWith(path, fileEnd)) return true;
    return false;
}

}  // namespace testsupport
