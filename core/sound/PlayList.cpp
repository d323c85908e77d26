/*
 * Builds sound entries from XML children and passes play, stop and volume calls on to them,
 * directly or through the sound back end. Time moves only in Update: the base class advances the
 * volume envelope, then the sound list updates its entries, while the music list steps one fade
 * level. A music track change is a small state machine: PlayTrack parks the new entry in mPending,
 * Update swaps it in once the fade reaches 0, and an ending track comes back through
 * OnSoundFinished.
 */
#include "core/sound/PlayList.h"

#include <tinyxml.h>

#include "core/Random.h"
#include "core/Xml.h"

TPlayList::TPlayList(const TiXmlElement* element, const char* childName, bool preload) {
    Load(element, childName, preload);
}

TPlayList::~TPlayList() {
    // An entry held elsewhere must not call back into a list that is gone.
    for (auto& entry : mEntries) entry->mOwner = nullptr;
}

// Appends to mEntries without clearing it, so a second call adds to the list. The entry gets a
// plain pointer to this list, which the destructor has to reset.
void TPlayList::Load(const TiXmlElement* element, const char* childName, bool preload) {
    std::vector<TiXmlElement*> children;
    GetXmlChildren(element, childName, children);
    for (const TiXmlElement* child : children) {
        SharedPtr<TAlSoundInfo> entry = CreateSoundInfo(child, preload);
        entry->mOwner = this;
        mEntries.push_back(entry);
    }
    mStreamsOpen = preload;
}

void TPlayList::OpenStreams() {
    for (auto& entry : mEntries) entry->Open();
    mStreamsOpen = true;
}

void TPlayList::CloseStreams() {
    for (auto& entry : mEntries) entry->Close();
    mStreamsOpen = false;
}

SharedPtr<TAlSoundInfo> TPlayList::Find(const std::string& id) const {
    for (const auto& entry : mEntries)
        if (entry->mId == id) return entry;
    return SharedPtr<TAlSoundInfo>();
}

float TPlayList::EnvelopeFactor() const { return mEnvelope.mValues.empty() ? 1.0f : mEnvelope.GetValue(); }

// The time is scaled by the distance left: from 0.4 the rise takes 0.6 * 5 = 3 s. The value is
// read first because the old keys are then replaced by two new ones.
void TPlayList::RaiseEnvelope() {
    if (mEnvelope.mValues.empty()) return;
    float v = mEnvelope.GetValue();
    if (v == 1.0f) return;
    mEnvelope.Clear();
    mEnvelope.AddKey(0.0f, v);
    mEnvelope.AddKey((1.0f - v) * kMusicFadeTime, 1.0f);
    mEnvelope.Play(1);
}

void TPlayList::Update(float dt) {
    if (!mEnvelope.mFinished) {
        mEnvelope.Update(dt);
        mVolume = Clamp01(mVolume);
        SetVolume(mVolume * EnvelopeFactor());
        if (!mEnvelope.mFinished) return;
    }
    // Without keys EnvelopeFactor gives 1, so a finished curve no longer scales the volume.
    mEnvelope.Clear();
}

// --- sound lists ---

TSoundPlayList::TSoundPlayList(const TiXmlElement* element, const char* childName, bool preload, int type)
    : TPlayList(element, childName, preload), mType(type) {}

bool TSoundPlayList::Play(const std::string& id) {
    SharedPtr<TAlSoundInfo> entry = Find(id);
    if (!entry) return false;
    entry->Play();
    return true;
}

void TSoundPlayList::Pause(bool pause) {
    for (auto& entry : mEntries) GetSoundBackend()->Pause(entry->mSource, pause);
}

void TSoundPlayList::Stop() {
    for (auto& entry : mEntries) {
        GetSoundBackend()->Stop(entry->mSource);
        // 0 means no source; a stopped source's number must not be used for later calls.
        entry->mSource = 0;
    }
}

bool TSoundPlayList::IsPlaying(const std::string& id) {
    SharedPtr<TAlSoundInfo> entry = Find(id);
    return entry && GetSoundBackend()->IsPlaying(entry->mSource);
}

void TSoundPlayList::Update(float dt) {
    TPlayList::Update(dt);
    for (auto& entry : mEntries) entry->Update(dt);
}

void TSoundPlayList::SetVolume(float volume) {
    // One lock for the whole list, so the audio thread sees all gains change together.
    TAudioLock lock(GetSoundBackend());
    for (auto& entry : mEntries) entry->SetVolume(volume);
}

// --- music lists ---

TMusicPlayList::TMusicPlayList(const TiXmlElement* element, const char* childName)
    : TPlayList(element, childName, true) {
    mFade.mFinishWhenEqual = 0;
}

TMusicPlayList::~TMusicPlayList() {
    mPending = nullptr;
    mCurrent = nullptr;
}

// Only an explicit request raises the envelope; the automatic step to the next track calls
// PlayTrack directly and leaves it alone.
bool TMusicPlayList::Play(const std::string& id) {
    RaiseEnvelope();
    return PlayTrack(id);
}

bool TMusicPlayList::PlayFirstOrRandom(bool random) {
    // An empty list has nothing to pick from (and nothing to take a remainder by).
    if (mEntries.empty()) return false;
    // The remainder keeps the index in range: 17 with 5 entries picks entry 2.
    size_t index = random ? static_cast<size_t>(Rand()) % mEntries.size() : 0;
    RaiseEnvelope();
    return PlayTrack(mEntries[index]->mId);
}

bool TMusicPlayList::PlayTrack(const std::string& id) {
    SharedPtr<TAlSoundInfo> entry = Find(id);
    if (!entry) return false;
    if (entry == mCurrent) {
        // Asked again while playing or fading out: back up from where the fade stands.
        mPending = nullptr;
        float f = mFade.GetValue();
        // From 0.6 the way back up takes 0.4 * 5 = 2 s; at exactly 1 that product would be 0, so
        // the minimum time is used.
        mFade.Start(f, 1.0f, f == 1.0f ? kMusicMinFadeTime : (1.0f - f) * kMusicFadeTime, true);
    } else if (mCurrent) {
        // A later request replaces one still waiting, so only the last one asked for follows the
        // fade-out.
        mPending = entry;
        FadeOut();
    } else {
        StartTrack(entry);
    }
    return true;
}

void TMusicPlayList::StartTrack(const SharedPtr<TAlSoundInfo>& entry) {
    mCurrent = entry;
    mCurrent->Play();
    mCurrent->SetVolume(0.0f);
    mFade.Start(0.0f, 1.0f, kMusicFadeTime, true);
}

void TMusicPlayList::FadeOut() {
    float f = mFade.GetValue();
    mFade.Start(f, 0.0f, f == 0.0f ? kMusicMinFadeTime : f * kMusicFadeTime, true);
}

void TMusicPlayList::Stop() {
    if (!mCurrent) return;
    // With nothing pending, Update leaves mCurrent null when the fade ends.
    mPending = nullptr;
    FadeOut();
}

void TMusicPlayList::Pause(bool pause) {
    if (!mCurrent) return;
    mPaused = pause;
    GetSoundBackend()->Pause(mCurrent->mSource, pause);
}

bool TMusicPlayList::IsPlaying(const std::string& id) {
    return mCurrent && mCurrent->mId == id && mCurrent->IsPlaying();
}

void TMusicPlayList::SetVolume(float volume) {
    if (mCurrent) mCurrent->SetVolume(mFade.GetValue() * volume);
}

void TMusicPlayList::Update(float dt) {
    // While paused, the envelope, the fade and the track's own update all stand still.
    if (mPaused) return;
    TPlayList::Update(dt);
    if (mFade.IsRunning()) {
        mFade.Update(dt);
        // A fade-in also finishes, but at 1; the test for 0 tells the two apart.
        if (mFade.IsFinished() && mFade.GetValue() == 0.0f && mCurrent) {
            // A fade-out is complete: the pending track, if any, takes over.
            mCurrent->Stop();
            mCurrent = nullptr;
            if (mPending) {
                // StartTrack takes a reference, so a local copy keeps the entry while mPending is
                // cleared.
                SharedPtr<TAlSoundInfo> next = mPending;
                mPending = nullptr;
                StartTrack(next);
            }
        }
    }
    if (mCurrent) {
        // Held here: the track's end hands the list on to the next track.
        SharedPtr<TAlSoundInfo> track = mCurrent;
        // The three factors multiply: 0.8 * 0.5 * 0.5 gives 0.2.
        track->SetVolume(mVolume * EnvelopeFactor() * mFade.GetValue());
        track->Update(dt);
    }
}

void TMusicPlayList::OnSoundFinished() {
    size_t i = IndexOf(mCurrent);
    // Cleared after the lookup that needs it and before PlayTrack, which then starts the next
    // track at once instead of fading out the ended one. After the last entry it wraps to the
    // first, so a single track repeats.
    mCurrent = nullptr;
    if (mEntries.empty()) return;
    size_t next = i + 1 < mEntries.size() ? i + 1 : 0;
    PlayTrack(mEntries[next]->mId);
}

size_t TMusicPlayList::IndexOf(const SharedPtr<TAlSoundInfo>& entry) const {
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i] == entry) return i;
    return 0;
}
