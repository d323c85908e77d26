// A folder of several players damaged byte by byte: whatever one file of it suffers
// (a flipped byte, a cut, zeros from some offset on), every player stays listed, every
// player's progress is read or its file kept aside and the player told. The settings file
// and its copy damaged together, in every combination: no damaged byte is saved over,
// every player a readable file lists comes back, whole names come back from damaged files,
// and the player hears once what may be missing and whose progress has no name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "XmlFixture.h"
#include "app/UserFolderNotices.h"
#include "constants/GameConstants.h"
#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/SaveFailures.h"
#include "core/Settings.h"
#include "core/Termins.h"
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
    void OnPlayerListReport(const TPlayerListReport& report) override { lists.push_back(report); }
    void OnDamagedProfile(const std::string& player, const std::string& keptPath) override {
        profiles.push_back(player + " " + keptPath);
    }
    std::vector<std::string> kept;
    std::vector<TPlayerListReport> lists;
    std::vector<std::string> profiles;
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
        listener.lists.clear();
        std::remove(UserFile(name + ".damaged").c_str());
        ASSERT_TRUE(WriteFile(UserFile(name), bytes));
    }
    // The settings file as it was one change earlier: before Dan was added.
    static std::string StaleCopy(const std::string& good) {
        WriteFile(UserFile("stale.dat"), good);
        TSettingsFileContent content;
        EXPECT_EQ(ReadSettingsFile("user:stale.dat", content), SettingsFileRead::kRead);
        content.mProfiles.pop_back();
        content.mIdCounter = 3;
        TBufferBin buffer;
        WriteSettingsFile(content, buffer);
        EXPECT_TRUE(buffer.SaveToFile("user:stale.dat", true, 0));
        const std::string stale = ReadFile(UserFile("stale.dat"));
        std::remove(UserFile("stale.dat").c_str());
        return stale;
    }
    // Every file of the folder but the players' profiles and the log goes.
    static void KeepOnlyProfiles() {
        for (const auto& entry : std::filesystem::directory_iterator(UserFolder())) {
            const std::string name = entry.path().filename().string();
            if (name != "log.txt" && name.find('.') != std::string::npos) std::filesystem::remove(entry.path());
        }
    }
    // Whether a file kept aside under the name (or a numbered one) holds the bytes.
    static bool KeptAside(const std::string& name, const std::string& bytes) {
        for (int copy = 1; copy <= 5; ++copy) {
            const std::string kept = UserFile(name + (copy == 1 ? ".damaged" : ".damaged-" + std::to_string(copy)));
            if (PathExists(kept) && ReadFile(kept) == bytes) return true;
        }
        return false;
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
        // the list came from the copy (which may lack the last change).
        EXPECT_EQ(ReadFile(UserFile("settings.dat.damaged")), d.bytes) << d.name;
        ASSERT_EQ(listener.lists.size(), 1u) << d.name;
        EXPECT_TRUE(listener.kept.empty()) << d.name;
        const TPlayerListReport& report = listener.lists[0];
        EXPECT_EQ(report.kept, std::vector<std::string>{UserFile("settings.dat.damaged")}) << d.name;
        EXPECT_EQ(report.listFrom, TPlayerListReport::Source::kLastGoodCopy) << d.name;
        EXPECT_FALSE(report.ownFileMissing) << d.name;
        EXPECT_TRUE(report.unlistedProfiles.empty()) << d.name;
        EXPECT_EQ(ReadFile(UserFile("settings.dat.good")), good) << d.name;
    }
    std::printf("settings.dat of %zu bytes: %zu damaged variants, every player listed in each\n", good.size(),
                damages.size());
    // A run that ended before saving again: the copy is read in place of the missing file,
    // and the player told so, as for a damaged one.
    std::remove(UserFile("settings.dat").c_str());
    ResetDamagedFiles();
    listener.lists.clear();
    TMySettings restarted;
    EXPECT_TRUE(restarted.LoadSettings());
    ExpectEveryPlayer(restarted, "settings missing");
    ASSERT_EQ(listener.lists.size(), 1u);
    EXPECT_EQ(listener.lists[0].listFrom, TPlayerListReport::Source::kLastGoodCopy);
    EXPECT_TRUE(listener.lists[0].ownFileMissing);
    EXPECT_TRUE(listener.lists[0].kept.empty());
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
    DamageListener listener;
    SetDamagedFileListener(&listener);
    EXPECT_FALSE(settings.LoadSettings());
    EXPECT_EQ(settings.GetProfileCount(), 0);
    EXPECT_EQ(ReadFile(UserFile("settings.dat.damaged")), zeros);
    // The players' progress is still in the folder, without names: the player is told so.
    ASSERT_EQ(listener.lists.size(), 1u);
    EXPECT_EQ(listener.lists[0].listFrom, TPlayerListReport::Source::kNone);
    EXPECT_EQ(listener.lists[0].unlistedProfiles, (std::vector<std::string>{"user1", "user2", "user3", "user4"}));
    EXPECT_EQ(listener.lists[0].folder, UserFolder());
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

// The copy is a save file like any other: found damaged it is kept aside before the run
// saves, and the player told, whether the settings file beside it reads, is damaged too or
// is missing; the saves of that run and of the next one never replace what was kept.
TEST_F(PlayerFolderTest, ADamagedCopyIsKeptAsideAndNeverSavedOver) {
    MakeFolder();
    const std::string good = ReadFile(UserFile("settings.dat"));
    const std::string zeros(good.size(), '\0');
    DamageListener listener;
    SetDamagedFileListener(&listener);
    struct Case {
        const char* name;
        bool ownThere;
        TPlayerListReport::Source listFrom;
    };
    for (const Case& c : {Case{"settings good", true, TPlayerListReport::Source::kOwnFile},
                          Case{"settings damaged too", true, TPlayerListReport::Source::kNone},
                          Case{"settings missing", false, TPlayerListReport::Source::kNone}}) {
        KeepOnlyProfiles();
        const bool ownDamaged = c.listFrom == TPlayerListReport::Source::kNone && c.ownThere;
        if (c.ownThere) {
            ASSERT_TRUE(WriteFile(UserFile("settings.dat"), ownDamaged ? zeros : good));
        }
        ASSERT_TRUE(WriteFile(UserFile("settings.dat.good"), zeros));
        for (int start = 0; start < 2; ++start) {
            ResetDamagedFiles();
            listener.lists.clear();
            TMySettings settings;
            settings.LoadSettings();
            ASSERT_TRUE(settings.SaveSettings()) << c.name;
            settings.AddProfile("Eve");
            EXPECT_TRUE(KeptAside("settings.dat.good", zeros)) << c.name << ", start " << start;
            if (start == 1) {
                EXPECT_TRUE(listener.lists.empty()) << c.name << ": told again";
                continue;
            }
            ASSERT_EQ(listener.lists.size(), 1u) << c.name;
            const TPlayerListReport& report = listener.lists[0];
            EXPECT_EQ(report.listFrom, c.listFrom) << c.name;
            EXPECT_TRUE(report.copyDamaged) << c.name;
            EXPECT_NE(std::find(report.kept.begin(), report.kept.end(), UserFile("settings.dat.good.damaged")),
                      report.kept.end())
                << c.name;
            EXPECT_EQ(report.kept.size(), ownDamaged ? 2u : 1u) << c.name;
            if (ownDamaged) {
                EXPECT_TRUE(KeptAside("settings.dat", zeros)) << c.name;
            }
        }
    }
}

// With neither file readable the player hears how many players' progress is still in the
// folder, and where; names a damaged file still holds whole (one changed byte is put back
// by its checksum) come back, but never a name changed by the damage.
TEST_F(PlayerFolderTest, WithNoListReadThePlayersProgressIsToldAndWholeNamesComeBack) {
    MakeFolder();
    const std::string good = ReadFile(UserFile("settings.dat"));
    const std::string zeros(good.size(), '\0');
    // Bytes of Cleo's name, Dan's record and the last byte.
    const size_t cleo = good.find("Cleo"), dan = good.find("Dan");
    ASSERT_NE(dan, std::string::npos);
    std::string twoChanged = good;
    twoChanged[cleo + 1] = 'X';
    twoChanged[dan + 1] = 'X';
    struct Case {
        std::string name, own, copy;
        std::vector<std::string> listed, unlisted;
    };
    const std::vector<Case> cases = {
        {"both zero-filled", zeros, zeros, {}, {"user1", "user2", "user3", "user4"}},
        // Two bytes changed in place: no name can be trusted.
        {"two bytes of each changed", twoChanged, twoChanged, {}, {"user1", "user2", "user3", "user4"}},
        {"one byte changed, copy zero-filled", twoChanged.substr(0, dan) + good.substr(dan), zeros,
         {"Anna", "Ben", "Cleo", "Dan"}, {}},
        {"cut in Dan's name, copy missing", good.substr(0, good.size() - 2), "", {"Anna", "Ben", "Cleo"}, {"user4"}},
    };
    DamageListener listener;
    SetDamagedFileListener(&listener);
    GetTermins()->LoadXml(BuildDir() + "/assets/termins.xml");
    for (const Case& c : cases) {
        KeepOnlyProfiles();
        ResetDamagedFiles();
        listener.lists.clear();
        ASSERT_TRUE(WriteFile(UserFile("settings.dat"), c.own));
        if (!c.copy.empty()) {
            ASSERT_TRUE(WriteFile(UserFile("settings.dat.good"), c.copy));
        }
        TMySettings settings;
        EXPECT_FALSE(settings.LoadSettings()) << c.name;
        std::vector<std::string> listed;
        for (const ProfileRecord& record : settings.Profiles()) {
            listed.push_back(record.mName);
            // Each name comes back with its own progress.
            TUserInfo profile;
            EXPECT_TRUE(profile.Load(ProfileFileName(record.mId))) << c.name;
            const auto player = std::find_if(std::begin(kPlayers), std::end(kPlayers),
                                             [&](const Player& p) { return record.mName == p.name; });
            ASSERT_NE(player, std::end(kPlayers)) << c.name << ": " << record.mName;
            EXPECT_EQ(profile.mProgress[0].mScore, player->score) << c.name;
        }
        EXPECT_EQ(listed, c.listed) << c.name;
        EXPECT_GE(settings.GetCurrentProfile(), c.listed.empty() ? -1 : 0) << c.name;
        ASSERT_EQ(listener.lists.size(), 1u) << c.name;
        const TPlayerListReport& report = listener.lists[0];
        EXPECT_EQ(report.listFrom, TPlayerListReport::Source::kNone) << c.name;
        EXPECT_EQ(report.namesReadBack, c.listed) << c.name;
        EXPECT_EQ(report.unlistedProfiles, c.unlisted) << c.name;
        // In the player's words: the count of unnamed players and the folder they are in.
        const std::string text = PlayerListText(report);
        if (c.unlisted.size() > 1) {
            EXPECT_NE(text.find("The progress of " + std::to_string(c.unlisted.size()) + " players is kept"),
                      std::string::npos)
                << text;
        }
        EXPECT_NE(text.find(UserFolder()), std::string::npos) << text;
        EXPECT_NE(text.find("may be missing"), std::string::npos) << text;
    }
    DestroyTermins();
}

// A save stopped between its two files leaves the copy a change behind: the next start
// writes it again from the settings file. When the settings file is damaged before that
// start, the list comes from the copy, the player added last is read back from the damaged
// file when it still holds him, and is otherwise told of as progress without a name.
TEST_F(PlayerFolderTest, ACopyAChangeBehindIsWrittenAgainOrItsGapTold) {
    MakeFolder();
    const std::string good = ReadFile(UserFile("settings.dat"));
    const std::string stale = StaleCopy(good);
    DamageListener listener;
    SetDamagedFileListener(&listener);
    ASSERT_TRUE(WriteFile(UserFile("settings.dat.good"), stale));
    {
        TMySettings settings;
        EXPECT_TRUE(settings.LoadSettings());
        ExpectEveryPlayer(settings, "stale copy");
        EXPECT_EQ(ReadFile(UserFile("settings.dat.good")), good);
        EXPECT_TRUE(listener.lists.empty());
    }
    std::string flipped = good;
    flipped[good.find("Dan")] ^= 0x20;
    struct Case {
        const char* name;
        std::string own;
        size_t listed;
        std::vector<std::string> readBack, unlisted;
    };
    for (const Case& c : {Case{"settings with a changed byte", flipped, 4, {"Dan"}, {}},
                          Case{"settings zero-filled", std::string(good.size(), '\0'), 3, {}, {"user4"}}}) {
        KeepOnlyProfiles();
        ResetDamagedFiles();
        listener.lists.clear();
        ASSERT_TRUE(WriteFile(UserFile("settings.dat"), c.own));
        ASSERT_TRUE(WriteFile(UserFile("settings.dat.good"), stale));
        TMySettings settings;
        EXPECT_TRUE(settings.LoadSettings()) << c.name;
        ASSERT_EQ(settings.GetProfileCount(), static_cast<int>(c.listed)) << c.name;
        EXPECT_EQ(settings.GetProfileName(), "Ben") << c.name;
        ASSERT_EQ(listener.lists.size(), 1u) << c.name;
        const TPlayerListReport& report = listener.lists[0];
        EXPECT_EQ(report.listFrom, TPlayerListReport::Source::kLastGoodCopy) << c.name;
        EXPECT_EQ(report.namesReadBack, c.readBack) << c.name;
        EXPECT_EQ(report.unlistedProfiles, c.unlisted) << c.name;
        EXPECT_TRUE(KeptAside("settings.dat", c.own)) << c.name;
    }
}

// A damaged profile is told with its player's name: loading it (the current player at the
// start, or another one picked) keeps the file aside and starts the player afresh.
TEST_F(PlayerFolderTest, ADamagedProfileIsToldWithItsPlayersName) {
    MakeFolder();
    DamageListener listener;
    SetDamagedFileListener(&listener);
    for (const char* file : {"user2", "user3"}) {
        std::string bytes = ReadFile(UserFile(file));
        bytes[bytes.size() / 2] ^= 0x10;
        ASSERT_TRUE(WriteFile(UserFile(file), bytes));
    }
    TMySettings settings;
    ASSERT_TRUE(settings.LoadSettings());
    EXPECT_FALSE(settings.LoadProfile());
    settings.SelectProfile(2);
    EXPECT_EQ(GetUserInfo()->GetCurrentProgress().mScore, 0);
    EXPECT_EQ(listener.profiles, (std::vector<std::string>{"Ben " + UserFile("user2.damaged"),
                                                           "Cleo " + UserFile("user3.damaged")}));
    EXPECT_TRUE(listener.kept.empty());
    // In the player's words.
    GetTermins()->LoadXml(BuildDir() + "/assets/termins.xml");
    EXPECT_EQ(DamagedProfileText("Ben", UserFile("user2.damaged")),
              "The progress of Ben could not be read and starts afresh. The damaged file is kept as " +
                  UserFile("user2.damaged"));
    DestroyTermins();
}

// Every combination of a settings file and its copy, each whole, damaged, or missing, in a
// folder of four players, over two starts (each saving as the game does):
// - every player a readable file lists is listed again, with the id of their own file, and
//   every player not listed has their file told of (no name is made up, none lost unsaid);
// - every damaged file's bytes lie kept aside after both starts' saves;
// - the player is told, once, whenever a player or an option may be missing, and then the
//   notice says so; with the settings file whole nothing is told but a damaged copy.
TEST_F(PlayerFolderTest, EveryCombinationOfTheListAndItsCopy) {
    MakeFolder();
    const std::string good = ReadFile(UserFile("settings.dat"));
    const std::string stale = StaleCopy(good);
    auto flip = [](std::string bytes) {
        bytes[bytes.size() / 2] ^= 0x5A;
        return bytes;
    };
    const std::string zeros(good.size(), '\0');
    enum Kind { kGood, kStale, kDamaged, kMissing };
    struct State {
        const char* name;
        Kind kind;
        std::string bytes;
    };
    const std::vector<State> owns = {{"good", kGood, good},
                                     {"one byte flipped", kDamaged, flip(good)},
                                     {"zero-filled", kDamaged, zeros},
                                     {"cut short", kDamaged, good.substr(0, good.size() - 2)},
                                     {"missing", kMissing, ""}};
    const std::vector<State> copies = {{"good", kGood, good},
                                       {"stale by one player", kStale, stale},
                                       {"damaged", kDamaged, flip(good)},
                                       {"zero-filled", kDamaged, zeros},
                                       {"missing", kMissing, ""}};
    const std::vector<std::string> allNames = {"Anna", "Ben", "Cleo", "Dan"};
    DamageListener listener;
    SetDamagedFileListener(&listener);
    GetTermins()->LoadXml(BuildDir() + "/assets/termins.xml");
    std::string table = "settings.dat | settings.dat.good | players listed | files kept aside | notice shown\n";
    for (const State& own : owns)
        for (const State& copy : copies) {
            const std::string what = std::string(own.name) + " / " + copy.name;
            KeepOnlyProfiles();
            ASSERT_TRUE(own.kind == kMissing || WriteFile(UserFile("settings.dat"), own.bytes));
            ASSERT_TRUE(copy.kind == kMissing || WriteFile(UserFile("settings.dat.good"), copy.bytes));
            std::vector<std::string> listed, notices;
            for (int start = 0; start < 2; ++start) {
                ResetDamagedFiles();
                listener.lists.clear();
                TMySettings settings;
                settings.LoadSettings();
                std::vector<std::string> names;
                for (const ProfileRecord& record : settings.Profiles()) {
                    names.push_back(record.mName);
                    const auto at = std::find(allNames.begin(), allNames.end(), record.mName);
                    ASSERT_NE(at, allNames.end()) << what << ": a name made up: " << record.mName;
                    EXPECT_EQ(record.mId, at - allNames.begin() + 1) << what << ": " << record.mName;
                }
                ASSERT_TRUE(settings.SaveSettings()) << what;
                if (start == 1) {
                    EXPECT_EQ(names, listed) << what << ": the next start lists others";
                    EXPECT_TRUE(listener.lists.empty()) << what << ": told again at the next start";
                    break;
                }
                listed = names;
                for (const TPlayerListReport& report : listener.lists) {
                    std::string text = PlayerListText(report);
                    // A term missing from the table would show its key.
                    EXPECT_EQ(text.find("PlayerList"), std::string::npos) << text;
                    EXPECT_EQ(GetTermins()->GetTerm(PlayerListTitleKey(report)).find("Title"), std::string::npos);
                    const size_t folder = text.find(UserFolder());
                    if (folder != std::string::npos) text.replace(folder, UserFolder().size(), "<folder>");
                    notices.push_back(GetTermins()->GetTerm(PlayerListTitleKey(report)) + ": " + text);
                }
                // Whose progress the list lacks is told.
                std::vector<std::string> unlisted;
                for (size_t k = 0; k < allNames.size(); ++k)
                    if (std::find(names.begin(), names.end(), allNames[k]) == names.end())
                        unlisted.push_back("user" + std::to_string(k + 1));
                if (!unlisted.empty()) {
                    ASSERT_EQ(listener.lists.size(), 1u) << what;
                    EXPECT_EQ(listener.lists[0].unlistedProfiles, unlisted) << what;
                }
            }
            // Every player a readable file lists is listed.
            std::vector<std::string> readable;
            if (own.kind == kGood || copy.kind == kGood) readable = allNames;
            else if (copy.kind == kStale) readable = {"Anna", "Ben", "Cleo"};
            for (const std::string& name : readable)
                EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << what << ": " << name;
            // Every damaged file's bytes are kept.
            std::string kept;
            if (own.kind == kDamaged) {
                EXPECT_TRUE(KeptAside("settings.dat", own.bytes)) << what;
                kept = "settings.dat.damaged";
            }
            if (copy.kind == kDamaged) {
                EXPECT_TRUE(KeptAside("settings.dat.good", copy.bytes)) << what;
                kept += std::string(kept.empty() ? "" : ", ") + "settings.dat.good.damaged";
            }
            // Told once when something may be missing or a file was damaged, and what.
            const bool mayMiss = own.kind != kGood;
            EXPECT_EQ(notices.size(), mayMiss || copy.kind == kDamaged ? 1u : 0u) << what;
            if (mayMiss && !notices.empty()) {
                EXPECT_NE(notices[0].find(" may "), std::string::npos) << what << ": " << notices[0];
            }
            std::string players;
            for (const std::string& name : listed) players += (players.empty() ? "" : ", ") + name;
            table += what.substr(0, what.find(" / ")) + " | " + copy.name + " | " + (players.empty() ? "-" : players) +
                     " | " + (kept.empty() ? "-" : kept) + " | " + (notices.empty() ? "-" : notices[0]) + "\n";
        }
    std::printf("%s", table.c_str());
    DestroyTermins();
}
