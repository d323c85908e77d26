// The player profile as the engine sees it: the file frame the settings load and save
// through, and the volumes. The game's profile (screens/UserInfo) derives from it and is
// reached through the profile provider the game installs at start-up.
#pragma once

#include <string>

class TBaseUserInfo {
public:
    TBaseUserInfo() { TBaseUserInfo::Reset(); }
    virtual ~TBaseUserInfo() = default;
    // Reads the profile file ("user:user%d"); false leaves the profile as it was.
    virtual bool Load(const std::string& path) { return false; }
    virtual bool Save(const std::string& path) { return true; }
    // Back to the defaults of a new player.
    virtual void Reset();

    float mMusicVolume = 0.4f;
    float mSoundVolume = 0.5f;
    float mVoiceVolume = 0.5f;
    float mExtraVolume = 0.5f;
};

// What the engine needs of the game's profile layer.
class TProfileProvider {
public:
    virtual ~TProfileProvider() = default;
    // The one profile object, created on first use and kept for the whole run.
    virtual TBaseUserInfo* GetProfile() = 0;
    // Clears what a progress reset clears besides the profile: the rewards' got and new
    // flags and the run statistics.
    virtual void OnProgressReset() {}
};

// Not owned; null removes it.
void SetProfileProvider(TProfileProvider* provider);
TProfileProvider* GetProfileProvider();
// The provider's profile; a plain base profile while no provider is installed.
TBaseUserInfo* GetProfile();
