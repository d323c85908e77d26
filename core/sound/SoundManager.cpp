#include "core/sound/SoundManager.h"

static TSoundManager* gSoundManager = nullptr;

TSoundManager* GetSoundManager() {
    if (!gSoundManager) gSoundManager = new TSoundManager();
    return gSoundManager;
}

void DestroySoundManager() {
    delete gSoundManager;
    gSoundManager = nullptr;
}

bool TSoundManager::LoadSounds(const std::string&) { return true; }
void TSoundManager::Update(float) {}
void TSoundManager::Pause(bool) {}
void TSoundManager::PlaySound(const std::string&) {}
void TSoundManager::SetSoundVolume(float, int) {}
void TSoundManager::SetMusicVolume(float) {}
