// The space's sound group, run sounds, music settings and the timed loading of its
// resources.
#include "core/Log.h"
#include "core/Ticks.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"
#include "scene/GameSpace.h"

// Routes the space's sound requests to the shared sound manager. LoadSounds registers the effects
// under mSpaceName, and LoadSoundGroup and UnloadSoundGroup look the list up by that name, doing
// nothing when it is not found. LoadMusic only stores settings, which ApplyMusicOnShow later reads
// to start, keep or stop music.
void TGameSpace::PlaySound(const std::string& name) { GetSoundManager()->PlaySound(name); }

void TGameSpace::PlayRunSounds() {
    for (const std::string& name : mRunSounds) PlaySound(name);
}

void TGameSpace::StopRunSounds() {
    for (const std::string& name : mRunSounds) GetSoundManager()->StopSound(name);
}

void TGameSpace::LoadSounds(const TiXmlElement* element) {
    GetSoundManager()->AddSoundList(mSpaceName, element, "sound", false, 0);
}

void TGameSpace::LoadSoundGroup() {
    if (SharedPtr<TSoundPlayList> list = GetSoundManager()->GetSoundList(mSpaceName)) list->OpenStreams();
}

void TGameSpace::UnloadSoundGroup() {
    if (SharedPtr<TSoundPlayList> list = GetSoundManager()->GetSoundList(mSpaceName)) list->CloseStreams();
}

void TGameSpace::LoadMusic(const TiXmlElement* e) {
    mStartMusicNow = GetXmlBool(e, "StartMusicNow", true) ? 1 : 0;
    mStartMusicAfterShows = GetXmlInt(e, "AnywayStartMusicAfterShowCount", 0);
    mStopPrevMusic = GetXmlBool(e, "StopPrevMusic", true) ? 1 : 0;
    GetXmlList(e, "music", ',', mMusic);
    if (mMusic.empty()) mStartMusicNow = 0;
}

void TGameSpace::ApplyMusicOnShow() {
    TSoundManager* sound = GetSoundManager();
    if (IsKind(kSpaceRoom | kSpaceRoomAlt)) {
        // With a count of 3 and StartMusicNow off, the first track is asked for once mShowCount
        // reaches 3. Until then mStopPrevMusic decides whether the earlier music is stopped or
        // plays on.
        const bool afterShows =
            mStartMusicAfterShows > 0 && !mMusic.empty() && mShowCount >= mStartMusicAfterShows;
        if ((mStartMusicNow && !mMusic.empty()) || afterShows)
            sound->PlayMusic(mMusic.front());
        else if (mStopPrevMusic)
            sound->StopAllMusic();
        return;
    }
    // A pocket leaves the music as it is, while the remaining kinds fall through to silence.
    if (IsKind(kSpacePocket)) return;
    sound->StopAllMusic();
}

void TGameSpace::LoadResources() {
    const uint32_t start = GetTicks();
    LoadTextures();
    LoadSoundGroup();
    const uint32_t end = GetTicks();
    // The unsigned difference stays right even if the tick counter wraps between the two readings.
    GetLog()->Write("loadresource %s time  = %d", GetName().c_str(), static_cast<int>(end - start));
}

void TGameSpace::UnloadResources() {
    const uint32_t start = GetTicks();
    UnloadTextures();
    StopRunSounds();
    UnloadSoundGroup();
    const uint32_t end = GetTicks();
    GetLog()->Write("unloadresource %s time  = %d", GetName().c_str(), static_cast<int>(end - start));
}
