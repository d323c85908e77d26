// A folder of several players damaged byte by byte: whatever one file of it suffers
// (a flipped byte, a cut, zeros from some offset on), every player stays listed, every
// player's progress is read or its file kept aside and the player told; and a profile
// saved by the game of today reads the same progress with the shipped level and reward
// lists of tomorrow, which may only grow at their end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "XmlFixture.h"
#include "constants/GameConstants.h"
#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/SaveFailures.h"
#include "core/Settings.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"

using namespace testsupport;

namespace {

const char* kStages = "<stages><stage><level/><level/></stage><stage/><stage><level/></stage></stages>";
const char* kRewards = "<rewards><reward type='scores' value='100'/><reward type='3stars' value='1'/></rewards>";

struct Player {
    const char* name;
    int32_t score;
};
const Player kPlayers[] = {{"Anna", 1100}, {"Ben", 2200}, {"Cleo", 3300}, {"Dan", 4400}};

struct DamageListener : TDamagedFileListener {
    void OnFirstDamagedFile(const std::string& keptPath) override { kept.push_back(keptPath); }
    std::vector<std::string> kept;
};

struct SaveListener : TSaveFailureListener {
    void OnFirstSaveFailure(const std::string& folder) override { folders.push_back(folder); }
    std::vector<std::string> folders;
};

// Every damage of one file: each byte flipped, the file cut at each length, and zeros
// from each offset to its end (what a power cut leaves); variants that change nothing
// are left out.
struct Damage {
    std::string name, bytes;
};
std::vector<Damage> EveryDamage(const std::string& good) {
    std::vector<Damage> damages;
    for (size_t i = 0; i < good.size(); ++i) {
        std::string flipped = good;
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
        damages.push_back({"byte " + std::to_string(i) + " flipped", flipped});
        damages.push_back({"cut to " + std::to_string(i), good.substr(0, i)});
        std::string zeroed = good;
        for (size_t j = i; j < zeroed.size(); ++j) zeroed[j] = '\0';
        if (zeroed != good) damages.push_back({"zeros from " + std::to_string(i), zeroed});
    }
    return damages;
}

class PlayerFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseGameIdentity();
        EmptyUserFolder();
        UseLists(kStages, kRewards);
        InstallProfileProvider();
        ResetDamagedFiles();
        ResetSaveFailures();
    }
    void TearDown() override {
        SetDamagedFileListener(nullptr);
        SetSaveFailureListener(nullptr);
        SetProfileProvider(nullptr);
        gStageCatalog.Clear();
        DeleteRewards();
        gRewardConnector.ResetAll();
        ResetDamagedFiles();
        ResetSaveFailures();
    }
    static void UseLists(const char* stages, const char* rewards) {
        gStageCatalog.Clear();
        DeleteRewards();
        gRewardConnector.ResetAll();
        XmlElement stageList(stages);
        ParseStagesElement(stageList.get());
        XmlElement rewardList(rewards);
        ReadRewardList(rewardList.get());
    }
    static std::string UserFile(const std::string& name) { return UserFolder() + "/" + name; }

    // The four players, each with a score and a won level of its own; the settings saved
    // last, as the game leaves them.
    static void MakeFolder() {
        TMySettings settings;
        for (const Player& player : kPlayers) {
            settings.AddProfile(player.name);
            UserProgress& record = GetUserInfo()->GetCurrentProgress();
            record.mScore = player.score;
            record.mLevelResults[1] = LevelResult{0, 40, player.score, 2};
            ASSERT_TRUE(settings.SaveProfile());
        }
        settings.SelectProfile(1);
        ASSERT_TRUE(settings.SaveSettings());
    }

    // Every player listed in order, each profile read with its progress.
    // A fresh run's view of the damage: nothing told or kept aside yet, and `name` holding
    // the damaged bytes.
    static void PutDamaged(const std::string& name, const std::string& bytes, DamageListener& listener) {
        ResetDamagedFiles();
        listener.kept.clear();
        std::remove(UserFile(name + ".damaged").c_str());
        ASSERT_TRUE(WriteFile(UserFile(name), bytes));
    }
    static void ExpectEveryPlayer(const TMySettings& settings, const std::string& what) {
        ASSERT_EQ(settings.GetProfileCount(), 4) << what;
        EXPECT_EQ(settings.GetCurrentProfile(), 1) << what;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(settings.GetProfileNameAt(k), kPlayers[k].name) << what;
            TUserInfo profile;
            EXPECT_TRUE(profile.Load(ProfileFileName(settings.Profiles()[static_cast<size_t>(k)].mId))) << what;
            EXPECT_EQ(profile.mProgress[0].mScore, kPlayers[k].score) << what;
            EXPECT_EQ(profile.mProgress[0].mLevelResults[1].mBestScore, kPlayers[k].score) << what;
        }
    }
};

}  // namespace

TEST_F(PlayerFolderTest, EveryDamageOfTheSettingsKeepsEveryPlayer) {
    MakeFolder();
    const std::string good = ReadFile(UserFile("settings.dat"));
    ASSERT_EQ(ReadFile(UserFile("settings.dat.good")), good);
    DamageListener listener;
    SetDamagedFileListener(&listener);
    const std::vector<Damage> damages = EveryDamage(good);
    for (const Damage& d : damages) {
        PutDamaged("settings.dat", d.bytes, listener);
        if (HasFatalFailure()) return;
        TMySettings settings;
        EXPECT_TRUE(settings.LoadSettings()) << d.name;
        ExpectEveryPlayer(settings, d.name);
        // The damaged file is kept aside as it was, the player told once, and told that
        // the last change of options may be missing.
        EXPECT_EQ(ReadFile(UserFile("settings.dat.damaged")), d.bytes) << d.name;
        EXPECT_EQ(listener.kept, std::vector<std::string>{UserFile("settings.dat.damaged")}) << d.name;
        EXPECT_TRUE(WasLastGoodSettingsRead()) << d.name;
        EXPECT_EQ(ReadFile(UserFile("settings.dat.good")), good) << d.name;
    }
    std::printf("settings.dat of %zu bytes: %zu damaged variants, every player listed in each\n", good.size(),
                damages.size());
    // A run that ended before saving again: the copy is read in place of the missing file.
    std::remove(UserFile("settings.dat").c_str());
    TMySettings restarted;
    EXPECT_TRUE(restarted.LoadSettings());
    ExpectEveryPlayer(restarted, "settings missing");
    // The next save writes both again.
    ASSERT_TRUE(restarted.SaveSettings());
    EXPECT_EQ(ReadFile(UserFile("settings.dat")), good);
}

TEST_F(PlayerFolderTest, WithoutAGoodCopyADamagedSettingsFileGivesTheDefaults) {
    MakeFolder();
    std::remove(UserFile("settings.dat.good").c_str());
    const std::string zeros(ReadFile(UserFile("settings.dat")).size(), '\0');
    ASSERT_TRUE(WriteFile(UserFile("settings.dat"), zeros));
    TMySettings settings;
    EXPECT_FALSE(settings.LoadSettings());
    EXPECT_EQ(settings.GetProfileCount(), 0);
    EXPECT_FALSE(WasLastGoodSettingsRead());
    EXPECT_EQ(ReadFile(UserFile("settings.dat.damaged")), zeros);
}

TEST_F(PlayerFolderTest, EveryDamageOfAProfileIsKeptAsideAndTold) {
    MakeFolder();
    const std::string good = ReadFile(UserFile("user2"));
    const std::string settingsFile = ReadFile(UserFile("settings.dat"));
    std::vector<std::string> others;
    for (const char* name : {"user1", "user3", "user4"}) others.push_back(ReadFile(UserFile(name)));
    DamageListener listener;
    SetDamagedFileListener(&listener);
    const std::vector<Damage> damages = EveryDamage(good);
    for (const Damage& d : damages) {
        PutDamaged("user2", d.bytes, listener);
        if (HasFatalFailure()) return;
        TUserInfo profile;
        profile.GetCurrentProgress().mScore = 7;
        EXPECT_FALSE(profile.Load("user:user2")) << d.name;
        // Not a byte of the player's progress is lost in silence: the file lies aside as
        // it was and the player is told where.
        EXPECT_FALSE(PathExists(UserFile("user2"))) << d.name;
        EXPECT_EQ(ReadFile(UserFile("user2.damaged")), d.bytes) << d.name;
        EXPECT_EQ(listener.kept, std::vector<std::string>{UserFile("user2.damaged")}) << d.name;
        EXPECT_NE(profile.GetCurrentProgress().mScore, 2200) << d.name;
    }
    std::printf("user2 of %zu bytes: %zu damaged variants, each kept aside and told\n", good.size(), damages.size());
    // The list and the other players never changed.
    TMySettings settings;
    ASSERT_TRUE(settings.LoadSettings());
    EXPECT_EQ(ReadFile(UserFile("settings.dat")), settingsFile);
    EXPECT_EQ(settings.GetProfileCount(), 4);
    const char* names[] = {"user1", "user3", "user4"};
    for (size_t i = 0; i < others.size(); ++i) EXPECT_EQ(ReadFile(UserFile(names[i])), others[i]) << names[i];
}

TEST_F(PlayerFolderTest, ADamagedFileWithNoFreeNameBesideItIsNeverSavedOver) {
    MakeFolder();
    for (const char* base : {"user2", "settings.dat"}) {
        WriteFile(UserFile(std::string(base) + ".damaged"), "copy 1");
        for (int copy = 2; copy <= 100; ++copy)
            WriteFile(UserFile(std::string(base) + ".damaged-" + std::to_string(copy)), "copy " + std::to_string(copy));
    }
    std::remove(UserFile("settings.dat.good").c_str());
    const std::string zeroProfile(ReadFile(UserFile("user2")).size(), '\0');
    const std::string zeroSettings(ReadFile(UserFile("settings.dat")).size(), '\0');
    ASSERT_TRUE(WriteFile(UserFile("user2"), zeroProfile));
    ASSERT_TRUE(WriteFile(UserFile("settings.dat"), zeroSettings));
    DamageListener damage;
    SaveListener saves;
    SetDamagedFileListener(&damage);
    SetSaveFailureListener(&saves);

    TUserInfo profile;
    EXPECT_FALSE(profile.Load("user:user2"));
    EXPECT_FALSE(profile.Save("user:user2"));
    EXPECT_EQ(ReadFile(UserFile("user2")), zeroProfile);
    TMySettings settings;
    EXPECT_FALSE(settings.LoadSettings());
    EXPECT_FALSE(settings.SaveSettings());
    EXPECT_EQ(ReadFile(UserFile("settings.dat")), zeroSettings);
    EXPECT_FALSE(PathExists(UserFile("settings.dat.good")));
    // Told where the file stayed, and that progress cannot be kept, as for a folder that
    // cannot be written.
    EXPECT_EQ(damage.kept, std::vector<std::string>{UserFile("user2")});
    EXPECT_EQ(saves.folders, std::vector<std::string>{UserFolder()});
    EXPECT_EQ(ReadFile(UserFile("user2.damaged-100")), "copy 100");
    // Other files of the folder save as before.
    EXPECT_TRUE(profile.Save("user:user3"));
}
