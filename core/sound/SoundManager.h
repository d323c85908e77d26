// The game's one entry point to sound: the named play lists ("music", "music1", "sound",
// "voice" from "sounds.xml", plus lists that game spaces add), play by id, the three
// volumes, pause on focus loss, and the "audio" thread that refills the streams.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "OrvaneCommon/SharedPtr.h"
#include "core/sound/PlayList.h"

class TiXmlElement;
class TSoundBackend;

class TSoundManager {
public:
    // Starts the audio thread on the back end in use.
    TSoundManager();
    ~TSoundManager();
    TSoundManager(const TSoundManager&) = delete;
    TSoundManager& operator=(const TSoundManager&) = delete;

    // Stops and joins the audio thread, then releases every list (music lists first).
    void Shutdown();
    // Reads the four start-up lists; a missing file leaves the manager without lists.
    void LoadSounds(const std::string& path);
    // Stores a new list under the name, replacing any list of that name; it gets the
    // voice volume when type is not 0, else the sound volume.
    void AddSoundList(const std::string& name, const TiXmlElement* element, const char* childName, bool preload,
                      int type);
    void AddMusicList(const std::string& name, const TiXmlElement* element, const char* childName);
    SharedPtr<TSoundPlayList> GetSoundList(const std::string& name) const;
    SharedPtr<TMusicPlayList> GetMusicList(const std::string& name) const;

    // The first list (in name order, streams open) that has the id plays it.
    void PlaySound(const std::string& id);
    void PlayMusic(const std::string& id);
    void PlayMusicList(const std::string& listName, bool random);
    // Stops the id in the first list (in name order) that holds it.
    void StopSound(const std::string& id);
    void StopAllMusic();
    // type 0: sound lists, otherwise voice lists. Lists get the volume clamped to 0..1;
    // the value as given is kept for lists added later.
    void SetSoundVolume(float volume, int type);
    void SetMusicVolume(float volume);
    bool IsSoundPlaying(const std::string& id);
    bool IsMusicPlaying(const std::string& id);
    bool IsAnyMusicPlaying();
    // Once per frame: every sound list, then every music list.
    void Update(float dt);
    // Focus lost (true) or regained (false).
    void Pause(bool pause);

    float GetSoundVolume() const { return mSoundVolume; }
    float GetMusicVolume() const { return mMusicVolume; }
    float GetVoiceVolume() const { return mVoiceVolume; }
    bool IsAudioThreadRunning() const { return mAudioThread != nullptr; }

private:
    std::map<std::string, SharedPtr<TSoundPlayList>> mSoundLists;
    std::map<std::string, SharedPtr<TMusicPlayList>> mMusicLists;
    float mSoundVolume = 1.0f;
    float mMusicVolume = 1.0f;
    float mVoiceVolume = 1.0f;
    TSoundBackend* mBackend = nullptr;  // the one the audio thread refills
    SDL_Thread* mAudioThread = nullptr;
    // The audio thread sleeps on this between refill passes, so that a shutdown wakes it at
    // once instead of waiting out the sleep.
    std::mutex mWakeMutex;
    std::condition_variable mWake;
    bool mStopping = false;

    static int AudioThreadMain(void* data);
};

// The manager, created on first use after the back end (so the audio mutex exists before
// the thread starts).
TSoundManager* GetSoundManager();
// Shuts the manager down and deletes it, then the OpenAL back end.
void DestroySoundManager();

// Plays the named sound of the start-up lists; a null or empty name plays nothing.
void PlaySoundByName(const char* name);
void PlaySoundIfNamed(const std::string& name);
