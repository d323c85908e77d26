// "sounds.xml": the start-up play lists are read into the sound manager, over a back end
// that records instead of playing; then every id in them is played, stepped and stopped.
// fuzz-dict: xml.dict
#include "FakeSoundBackend.h"
#include "FuzzSupport.h"
#include "core/sound/SoundManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    testsupport::FakeSoundBackend backend;
    TSoundManager* sounds = GetSoundManager();
    sounds->LoadSounds(input.Write("fuzz/sounds.xml"));
    for (const char* id : {"btnmousedown", "hint", "calmloop", ""}) {
        sounds->PlaySound(id);
        sounds->PlayMusic(id);
    }
    sounds->PlayMusicList("music", false);
    for (int i = 0; i < 8; ++i) sounds->Update(0.25f);
    sounds->StopAllMusic();
    DestroySoundManager();
    return 0;
}
