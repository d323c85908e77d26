#include "core/BaseUserInfo.h"

static TProfileProvider* gProfileProvider = nullptr;

void TBaseUserInfo::Reset() {
    mMusicVolume = 0.4f;
    mSoundVolume = 0.5f;
    mVoiceVolume = 0.5f;
    mExtraVolume = 0.5f;
}

void SetProfileProvider(TProfileProvider* provider) { gProfileProvider = provider; }

TProfileProvider* GetProfileProvider() { return gProfileProvider; }

TBaseUserInfo* GetProfile() {
    if (gProfileProvider) return gProfileProvider->GetProfile();
    // Like the game's profile, the stand-in is never deleted.
    static TBaseUserInfo* standIn = new TBaseUserInfo();
    return standIn;
}
