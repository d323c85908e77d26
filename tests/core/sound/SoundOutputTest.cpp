// Real sound: OpenAL Soft writes its output to a wave file, and a generated Ogg played by
// id through the sound manager, the OpenAL back end and the audio thread must show up in
// it. OpenAL reads its configuration once per process, so this file holds one test.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>

#include "OggWriter.h"
#include "TestSupport.h"
#include "WaveFile.h"
#include "core/Log.h"
#include "core/Platform.h"
#include "core/sound/AlStreamManager.h"
#include "core/sound/SoundManager.h"

using namespace testsupport;

namespace {

TEST(SoundOutput, GeneratedOggReachesTheWaveWriterAndBadFilesDoNotHang) {
    TempDir out;
    const std::string wavePath = out / "out.wav";
    // Before the first alc call: the process-wide ALSOFT_DRIVERS=null would override the
    // configuration's driver.
    WriteFile(out / "alsoft.conf", "[general]\ndrivers = wave\nsample-type = int16\n\n[wave]\nfile = " + wavePath + "\n");
    unsetenv("ALSOFT_DRIVERS");
    setenv("ALSOFT_CONF", (out / "alsoft.conf").c_str(), 1);

    GetPlatform()->SetCompanyName("Orvane Games");
    GetPlatform()->SetGameName("KelvaraMahjong");
    GetPlatform()->CreateUserFolders();
    ScopedWorkDir work;
    work.Write("assets/sounds.xml", R"(<sounds>
        <sound id="tone" name="tone"/>
        <sound id="bad" name="bad" loop="-1"/>
        <sound id="text" name="text"/>
        <music id="theme" name="tone"/>
    </sounds>)");
    work.Write("assets/tone.ogg", MakeOggTone(0.6f, 440.0f));
    // Valid headers, then a second link that ends after its headers: decoding errors.
    // Silent, so that every loud sample in the output is the tone's.
    std::string tone = MakeOggTone(0.2f, 660.0f, 2, 44100, 0.0f);
    work.Write("assets/bad.ogg", tone + tone.substr(0, tone.find("OggS", tone.find("OggS", 4) + 4)));
    work.Write("assets/text.ogg", "not an ogg file");

    TSoundManager* manager = GetSoundManager();
    const char* devices = alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER);
    if (!devices || std::string(devices) != "Wave File Writer")
        GTEST_SKIP() << "OpenAL was configured earlier in this process";
    ASSERT_TRUE(GetAlStreamManager()->HasDevice());
    manager->LoadSounds("sounds.xml");
    EXPECT_TRUE(manager->IsAudioThreadRunning());
    manager->PlaySound("bad");
    manager->PlaySound("text");
    manager->PlaySound("tone");
    EXPECT_TRUE(manager->IsSoundPlaying("tone"));
    // The main thread only steps the lists; the audio thread refills the streams.
    auto start = std::chrono::steady_clock::now();
    while (manager->IsSoundPlaying("tone") && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
        manager->Update(0.02f);
        SDL_Delay(20);
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(manager->IsSoundPlaying("tone"));
    EXPECT_GE(ms, 450);  // its whole length came out in real time

    // Joins the audio thread and closes the device, which completes the wave file.
    DestroySoundManager();
    DestroyLog();

    WaveData wave = ReadWave(wavePath);
    ASSERT_TRUE(wave.ok) << ReadFile(wavePath).size();
    ASSERT_GT(wave.rate, 0);
    size_t loud = CountLoudSamples(wave, 0.05f);
    // At least 0.4 s of the 0.6 s tone on every channel.
    EXPECT_GE(loud, static_cast<size_t>(0.4 * wave.rate * wave.channels));
    std::string log = ReadFile(UserFolder() + "/log.txt");
    EXPECT_NE(log.find("Cannot open og file assets/text.ogg"), std::string::npos) << log;
}

}  // namespace
