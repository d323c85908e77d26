/*
 * Keeps the sound and music lists by name, passes play, stop, volume and pause requests on to
 * them, and runs the thread that refills the streams. Requests by id walk the map until a list
 * answers, while Update and Pause reach every list. The volumes are stored here as well as in the
 * lists, so a list added later takes the current one. The main and audio threads share the back
 * end and a stop flag guarded by mWakeMutex; Shutdown must join the thread before the lists are
 * released.
 */
#include "core/sound/SoundManager.h"

#include <tinyxml.h>

#include <chrono>

#include "core/Xml.h"
#include "core/sound/AlStreamManager.h"

static TSoundManager* gSoundManager = nullptr;

TSoundManager* GetSoundManager() {
    if (!gSoundManager) {
        GetSoundBackend();
        gSoundManager = new TSoundManager();
    }
    return gSoundManager;
}

void DestroySoundManager() {
    if (gSoundManager) {
        // Shutdown joins the audio thread here, because its loop still calls the back end that is
        // destroyed at the end.
        gSoundManager->Shutdown();
        delete gSoundManager;
        gSoundManager = nullptr;
    }
    DestroyAlStreamManager();
}

// The audio thread: one refill pass, then 100 ms of sleep, until the stop flag is seen.
// A shutdown cuts the sleep short.
int TSoundManager::AudioThreadMain(void* data) {
    auto* manager = static_cast<TSoundManager*>(data);
    while (manager->mBackend->Update()) {
        std::unique_lock<std::mutex> lock(manager->mWakeMutex);
        // The predicate is tested before sleeping too, so a stop raised during the refill pass is
        // not missed. It ends only the wait: the loop itself ends when Update returns false.
        manager->mWake.wait_for(lock, std::chrono::milliseconds(100), [manager] { return manager->mStopping; });
    }
    return 0;
}

TSoundManager::TSoundManager() {
    mBackend = GetSoundBackend();
    // Started last, since the thread reads mBackend straight away.
    mAudioThread = SDL_CreateThread(AudioThreadMain, "audio", this);
}

TSoundManager::~TSoundManager() { Shutdown(); }

void TSoundManager::Shutdown() {
    // The destructor calls this again after DestroySoundManager has; the null handle makes the
    // second pass skip the join.
    if (mAudioThread) {
        // Requested before the wake-up: with mStopping set the wait no longer sleeps, so the
        // thread would spin until Update saw the request.
        mBackend->RequestStop();
        {
            // Taking the mutex keeps the flag from changing between the thread's test and its
            // sleep, where the notification would be lost and the join could wait out the 100 ms.
            std::lock_guard<std::mutex> lock(mWakeMutex);
            mStopping = true;
        }
        mWake.notify_all();
        SDL_WaitThread(mAudioThread, nullptr);
        mAudioThread = nullptr;
    }
    mMusicLists.clear();
    mSoundLists.clear();
}

void TSoundManager::LoadSounds(const std::string& path) {
    TiXmlElement* root = LoadXml(path);
    if (!root) return;
    AddMusicList("music", root, "music");
    AddMusicList("music1", root, "music1");
    AddSoundList("sound", root, "sound", true, 0);
    AddSoundList("voice", root, "voice", true, 1);
    ReleaseSharedXml();
}

void TSoundManager::AddSoundList(const std::string& name, const TiXmlElement* element, const char* childName,
                                 bool preload, int type) {
    if (name.empty()) return;
    SharedPtr<TSoundPlayList> list(new TSoundPlayList(element, childName, preload, type));
    mSoundLists[name] = list;
    // A kept volume of 1.5 becomes 1.0 in the list, and an envelope factor of 0.5 then sets 0.5.
    list->mVolume = Clamp01(type != 0 ? mVoiceVolume : mSoundVolume);
    list->SetVolume(list->mVolume * list->EnvelopeFactor());
}

void TSoundManager::AddMusicList(const std::string& name, const TiXmlElement* element, const char* childName) {
    if (name.empty()) return;
    SharedPtr<TMusicPlayList> list(new TMusicPlayList(element, childName));
    mMusicLists[name] = list;
    list->mVolume = Clamp01(mMusicVolume);
    list->SetVolume(list->mVolume * list->EnvelopeFactor());
}

SharedPtr<TSoundPlayList> TSoundManager::GetSoundList(const std::string& name) const {
    auto it = mSoundLists.find(name);
    return it == mSoundLists.end() ? SharedPtr<TSoundPlayList>() : it->second;
}

SharedPtr<TMusicPlayList> TSoundManager::GetMusicList(const std::string& name) const {
    auto it = mMusicLists.find(name);
    return it == mMusicLists.end() ? SharedPtr<TMusicPlayList>() : it->second;
}

void TSoundManager::PlaySound(const std::string& id) {
    if (id.empty()) return;
    // The result of Play tells whether the list took the id, so with both lists open an id present
    // in "sound" and "voice" plays from "sound" alone.
    for (auto& [name, list] : mSoundLists)
        if (list->mStreamsOpen && list->Play(id)) return;
}

void TSoundManager::PlayMusic(const std::string& id) {
    if (id.empty()) return;
    for (auto& [name, list] : mMusicLists)
        if (list->mStreamsOpen && list->Play(id)) return;
}

void TSoundManager::PlayMusicList(const std::string& listName, bool random) {
    auto it = mMusicLists.find(listName);
    if (it != mMusicLists.end() && it->second->mStreamsOpen) it->second->PlayFirstOrRandom(random);
}

void TSoundManager::StopSound(const std::string& id) {
    for (auto& [name, list] : mSoundLists) {
        SharedPtr<TAlSoundInfo> entry = list->Find(id);
        if (!entry) continue;
        GetSoundBackend()->Stop(entry->mSource);
        // With no source, the entry's Update neither starts the plays left in the count nor
        // reports an end.
        entry->mSource = 0;
        return;
    }
}

void TSoundManager::StopAllMusic() {
    for (auto& [name, list] : mMusicLists) list->Stop();
}

void TSoundManager::SetSoundVolume(float volume, int type) {
    for (auto& [name, list] : mSoundLists) {
        if (list->mType != type) continue;
        list->mVolume = Clamp01(volume);
        list->SetVolume(list->mVolume * list->EnvelopeFactor());
    }
    if (type != 0)
        mVoiceVolume = volume;
    else
        mSoundVolume = volume;
}

void TSoundManager::SetMusicVolume(float volume) {
    for (auto& [name, list] : mMusicLists) {
        list->mVolume = Clamp01(volume);
        list->SetVolume(list->mVolume * list->EnvelopeFactor());
    }
    mMusicVolume = volume;
}

bool TSoundManager::IsSoundPlaying(const std::string& id) {
    for (auto& [name, list] : mSoundLists)
        if (list->IsPlaying(id)) return true;
    return false;
}

bool TSoundManager::IsMusicPlaying(const std::string& id) {
    for (auto& [name, list] : mMusicLists)
        if (list->IsPlaying(id)) return true;
    return false;
}

bool TSoundManager::IsAnyMusicPlaying() {
    for (auto& [name, list] : mMusicLists)
        if (list->mCurrent && GetSoundBackend()->IsPlaying(list->mCurrent->mSource)) return true;
    return false;
}

void TSoundManager::Update(float dt) {
    for (auto& [name, list] : mSoundLists) list->Update(dt);
    for (auto& [name, list] : mMusicLists) list->Update(dt);
}

void TSoundManager::Pause(bool pause) {
    for (auto& [name, list] : mSoundLists) list->Pause(pause);
    for (auto& [name, list] : mMusicLists) list->Pause(pause);
}

void PlaySoundByName(const char* name) {
    if (name) GetSoundManager()->PlaySound(name);
}

void PlaySoundIfNamed(const std::string& name) {
    // Tested before GetSoundManager, so an empty name does not create the manager and its thread.
    if (!name.empty()) GetSoundManager()->PlaySound(name);
}
