// The sound manager: the named sound lists of "sounds.xml" and the audio thread.
#pragma once

#include <string>

class TSoundManager {
public:
    bool LoadSounds(const std::string& path);
    void Update(float dt);
    void Pause(bool pause);
    void PlaySound(const std::string& name);
    // Volume 0..1 of the sound lists of one type (0 sounds, 1 voices).
    void SetSoundVolume(float volume, int type);
    void SetMusicVolume(float volume);
};

TSoundManager* GetSoundManager();
void DestroySoundManager();
