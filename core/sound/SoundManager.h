// The sound manager: the named sound lists of "sounds.xml" and the audio thread.
#pragma once

#include <string>

class TSoundManager {
public:
    bool LoadSounds(const std::string& path);
    void Update(float dt);
    void Pause(bool pause);
    void PlaySound(const std::string& name);
};

TSoundManager* GetSoundManager();
void DestroySoundManager();
