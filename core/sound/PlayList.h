// Play lists: named groups of sound entries read from one kind of child element. A sound
// list plays any number of its entries at once; a music list plays one track at a time,
// cross-fades track changes over 5 s and moves on to the next track when one ends.
#pragma once

#include <string>
#include <vector>

#include "OrvaneCommon/SharedPtr.h"
#include "core/Uncopyable.h"
#include "core/sound/KeyTrack.h"
#include "core/sound/SoundInfo.h"
#include "core/ValueAnimators.h"

class TiXmlElement;

// A full cross-fade and the shortest one.
constexpr float kMusicFadeTime = 5.0f;
constexpr float kMusicMinFadeTime = 0.1f;

// A list's volume as its entries receive it.
inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

class TPlayList : public TSoundInfoListener, private TUncopyable {
public:
    TPlayList(const TiXmlElement* element, const char* childName, bool preload);
    ~TPlayList() override;

    // One entry per child element of that name, in document order.
    void Load(const TiXmlElement* element, const char* childName, bool preload);
    void OpenStreams();
    void CloseStreams();
    // The first entry with exactly this id, or null.
    SharedPtr<TAlSoundInfo> Find(const std::string& id) const;
    // Restarts a volume envelope that holds keys from where it stands up to 1.0.
    void RaiseEnvelope();
    // The envelope's value, 1 while it holds no keys.
    float EnvelopeFactor() const;

    void OnSoundFinished() override = 0;
    virtual bool Play(const std::string& id) = 0;
    virtual void Pause(bool pause) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying(const std::string& id) = 0;
    virtual void Update(float dt);
    virtual void SetVolume(float volume) = 0;

    std::vector<SharedPtr<TAlSoundInfo>> mEntries;
    float mVolume = 1.0f;
    bool mStreamsOpen = false;
    KeyTrack mEnvelope;
};

class TSoundPlayList : public TPlayList {
public:
    // type 0 is a sound list, 1 a voice list.
    TSoundPlayList(const TiXmlElement* element, const char* childName, bool preload, int type);

    void OnSoundFinished() override {}
    bool Play(const std::string& id) override;
    void Pause(bool pause) override;
    void Stop() override;
    bool IsPlaying(const std::string& id) override;
    void Update(float dt) override;
    void SetVolume(float volume) override;

    int mType = 0;
};

class TMusicPlayList : public TPlayList {
public:
    // Music lists always open their streams at once.
    TMusicPlayList(const TiXmlElement* element, const char* childName);
    ~TMusicPlayList() override;

    void OnSoundFinished() override;
    bool Play(const std::string& id) override;
    void Pause(bool pause) override;
    // Fades the current track out and leaves the list idle.
    void Stop() override;
    bool IsPlaying(const std::string& id) override;
    void Update(float dt) override;
    void SetVolume(float volume) override;
    // The first track, or a random one; false for an empty list.
    virtual bool PlayFirstOrRandom(bool random);

    bool PlayTrack(const std::string& id);
    void StartTrack(const SharedPtr<TAlSoundInfo>& entry);
    void FadeOut();
    // Position of the entry in the list, 0 when absent.
    size_t IndexOf(const SharedPtr<TAlSoundInfo>& entry) const;
    float FadeLevel() const { return mFade.GetValue(); }

    IncValue mFade;  // the current track's cross-fade level, 0..1
    bool mPaused = false;
    SharedPtr<TAlSoundInfo> mCurrent;
    SharedPtr<TAlSoundInfo> mPending;  // starts once the current track has faded out
};
