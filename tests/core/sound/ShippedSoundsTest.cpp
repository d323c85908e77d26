// The demo "sounds.xml" and the generated sounds it names: every entry opens as a stream,
// the ids the game plays exist, and no sound clips.
#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdlib>
#include <unistd.h>

#include "TestSupport.h"
#include "core/Log.h"
#include "core/Platform.h"
#include "core/sound/AlStreamManager.h"
#include "core/sound/SoundManager.h"

using namespace testsupport;

namespace {

// Largest sample magnitude of a decoded file, 0..1; -1 when it does not decode.
float PeakOf(const std::string& path) {
    OggVorbis_File vf;
    // A failed open leaves nothing to clear, so the function may return before ov_clear. The
    // negative result fails the lower bound in the test, so such a file cannot pass as a quiet
    // one.
    if (ov_fopen(path.c_str(), &vf) < 0) return -1.0f;
    char buffer[8192];
    int bitstream = 0;
    long n;
    int peak = 0;
    // The arguments ask for little-endian, 16-bit, signed samples. ov_read returns a count of
    // bytes, hence n / 2 samples below, with the channels interleaved and all counted towards one
    // peak.
    while ((n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &bitstream)) > 0) {
        const int16_t* s = reinterpret_cast<const int16_t*>(buffer);
        for (long i = 0; i < n / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    }
    ov_clear(&vf);
    // Dividing by 32768 maps the most negative sample, -32768, to exactly 1.0.
    return static_cast<float>(peak) / 32768.0f;
}

TEST(ShippedSounds, EveryEntryOpensAndTheGamesIdsExist) {
    // The names are set before the user folders are created, and the log is read from the user
    // folder at the end.
    GetPlatform()->SetCompanyName("Orvane Games");
    GetPlatform()->SetGameName("KelvaraMahjong");
    GetPlatform()->CreateUserFolders();
    // The sound paths are relative, so the working directory decides which assets are found.
    ASSERT_EQ(chdir(BuildDir().c_str()), 0);
    TSoundManager* manager = GetSoundManager();
    // This test uses the real stream manager, not a fake, and stops here when there is no audio
    // device.
    ASSERT_TRUE(GetAlStreamManager()->HasDevice());
    manager->LoadSounds("sounds.xml");
    SharedPtr<TSoundPlayList> sounds = manager->GetSoundList("sound");
    ASSERT_TRUE(sounds);
    for (const char* id : {"btnmouseenter", "btnmousedown", "flywindow", "removecoll", "selectcoll", "levelcomplete",
                           "hint", "shuffle", "tipwindow", "gamename", "collappear", "clockticking"})
        EXPECT_TRUE(sounds->Find(id)) << id;
    ASSERT_TRUE(manager->GetMusicList("music"));
    EXPECT_TRUE(manager->GetMusicList("music")->Find("mainmenu"));
    ASSERT_TRUE(manager->GetMusicList("music1"));
    EXPECT_FALSE(manager->GetMusicList("music1")->mEntries.empty());

    // A copy of the vector, so adding the music entries leaves the sound list itself unchanged.
    std::vector<SharedPtr<TAlSoundInfo>> all = sounds->mEntries;
    for (auto& entry : manager->GetMusicList("music")->mEntries) all.push_back(entry);
    for (auto& entry : manager->GetMusicList("music1")->mEntries) all.push_back(entry);
    for (auto& entry : all) {
        EXPECT_NE(entry->mStream, 0u) << entry->mId;
        float peak = PeakOf(entry->mFile);
        // The lower bound rejects silent files and the upper one keeps peaks clear of full scale,
        // where clipping begins.
        EXPECT_GT(peak, 0.1f) << entry->mFile;
        EXPECT_LT(peak, 0.95f) << entry->mFile;
    }
    DestroySoundManager();
    // The log is read only after the manager has been destroyed and before the log itself is.
    std::string log = ReadFile(UserFolder() + "/log.txt");
    DestroyLog();
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

}  // namespace
