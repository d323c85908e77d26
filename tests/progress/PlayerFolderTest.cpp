// A folder of several players damaged byte by byte: whatever one file of it suffers
// (a flipped byte, a cut, zeros from some offset on), every player stays listed, every
// player's progress is read or its file kept aside and the player told. The settings file
// and its copy damaged together, in every combination: no damaged byte is saved over,
// every player a readable file lists comes back, whole names come back from damaged files,
// and the player hears once what may be missing and whose progress has no name.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "XmlFixture.h"
#include "app/UserFolderNotices.h"
#include "constants/GameConstants.h"
#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/File.h"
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
    void OnUnreadableProfile(const std::string& player, const TUnreadableFile& file) override {
        unreadable.push_back(player + " " + file.path);
    }
    void OnMendedProfile(const std::string& player, const std::string& keptPath, bool saved) override {
        mended.push_back(player + " " + keptPath + (saved ? " saved" : " not saved"));
    }
    std::vector<std::string> kept;
    std::vector<TPlayerListReport> lists;
    std::vector<std::string> profiles, unreadable, mended;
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
        flipped[i] = static_cast<char>(flipped[i] ^ (1 << (i % 8)));
        damages.push_back({"a bit of byte " + std::to_string(i) + " flipped", flipped});
        std::string changed = good;
        changed[i] = static_cast<char>(changed[i] ^ 0x5A);
        damages.push_back({"byte " + std::to_string(i) + " changed", changed});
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
            gRewardConnector.mLevelsCompleted = 1;  // as the level end counts it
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
    // The players' profile copies go, as in a folder an older build left: damaged profiles
    // are then mended or kept aside (tests/progress/ProfileFilesTest.cpp reads them from
    // their copies). A whole profile read, or mended, has its copy again.
    static void RemoveProfileCopies() {
        for (int id = 1; id <= 5; ++id) std::remove(UserFile("user" + std::to_string(id) + ".good").c_str());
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
    // A file there that the game cannot read: another user's (an injected open failure, as
    // the tests may run as root), a named pipe or a folder.
    enum class Unreadable { kOwner, kPipe, kFolder };
    static const char* NameOf(Unreadable kind) {
        return kind == Unreadable::kOwner ? "another user's" : kind == Unreadable::kPipe ? "a pipe" : "a folder";
    }
    static void MakeUnreadable(const std::string& name, Unreadable kind, const std::string& bytes) {
        RemoveTree(UserFile(name));
        if (kind == Unreadable::kOwner) {
            ASSERT_TRUE(WriteFile(UserFile(name), bytes));
            InjectFileFailure(UserFile(name), EACCES);
        } else if (kind == Unreadable::kPipe) {
            ASSERT_EQ(mkfifo(UserFile(name).c_str(), 0644), 0);
        } else {
            MakeDirs(UserFile(name));
        }
    }
    // Still there as it was made.
    static void ExpectUntouched(const std::string& name, Unreadable kind, const std::string& bytes,
                                const std::string& what) {
        InjectFileFailure(UserFile(name), 0);
        const auto type = std::filesystem::symlink_status(UserFile(name)).type();
        if (kind == Unreadable::kPipe) {
            EXPECT_EQ(type, std::filesystem::file_type::fifo) << what;
        }
        if (kind == Unreadable::kFolder) {
            EXPECT_EQ(type, std::filesystem::file_type::directory) << what;
        }
        if (kind == Unreadable::kOwner) {
            EXPECT_EQ(ReadFile(UserFile(name)), bytes) << what;
        }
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
    // and the player told so, as for a damaged one. (With a damaged file kept aside beside
    // the missing one, that is read back first: AKeptFileWithoutItsOwnIsReadBackAndTold.)
    std::remove(UserFile("settings.dat").c_str());
    std::remove(UserFile("settings.dat.damaged").c_str());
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

// Without a copy beside it, one flipped bit of a profile (of its data or of its checksum) is
// put back as the settings' is: the player's progress loads as it was saved, the mended file
// is written in place at once and the damaged one kept aside. Any other damage is kept aside
// and told.
TEST_F(PlayerFolderTest, EveryDamageOfAProfileIsMendedOrKeptAsideAndTold) {
    MakeFolder();
    const std::string good = ReadFile(UserFile("user2"));
    const std::string settingsFile = ReadFile(UserFile("settings.dat"));
    std::vector<std::string> others;
    for (const char* name : {"user1", "user3", "user4"}) others.push_back(ReadFile(UserFile(name)));
    DamageListener listener;
    SetDamagedFileListener(&listener);
    const std::vector<Damage> damages = EveryDamage(good);
    size_t mended = 0;
    for (const Damage& d : damages) {
        PutDamaged("user2", d.bytes, listener);
        if (HasFatalFailure()) return;
        RemoveProfileCopies();
        TUserInfo profile;
        profile.GetCurrentProgress().mScore = 7;
        // (Zeros from near the end may flip a single bit too.)
        size_t changed = d.bytes.size() == good.size() ? 0 : 2;
        for (size_t i = 0; i < d.bytes.size() && changed < 2; ++i)
            changed += static_cast<size_t>(__builtin_popcount(uint8_t(d.bytes[i] ^ good[i])));
        const bool oneBit = changed == 1;
        EXPECT_EQ(profile.Load("user:user2"), oneBit) << d.name;
        // Not a byte of the player's progress is lost in silence: the file lies aside as
        // it was and the player is told where.
        EXPECT_EQ(ReadFile(UserFile("user2.damaged")), d.bytes) << d.name;
        if (oneBit) {
            ++mended;
            EXPECT_EQ(profile.GetCurrentProgress().mScore, 2200) << d.name;
            EXPECT_EQ(profile.GetCurrentProgress().mLevelResults[1].mBestScore, 2200) << d.name;
            EXPECT_EQ(ReadFile(UserFile("user2")), good) << d.name;
            continue;
        }
        EXPECT_FALSE(PathExists(UserFile("user2"))) << d.name;
        EXPECT_EQ(listener.kept, std::vector<std::string>{UserFile("user2.damaged")}) << d.name;
        EXPECT_NE(profile.GetCurrentProgress().mScore, 2200) << d.name;
    }
    std::printf("user2 of %zu bytes: %zu damaged variants, %zu with one flipped bit mended, the others kept aside "
                "and told\n",
                good.size(), damages.size(), mended);
    // The list and the other players never changed.
    TMySettings settings;
    ASSERT_TRUE(settings.LoadSettings());
    EXPECT_EQ(ReadFile(UserFile("settings.dat")), settingsFile);
    EXPECT_EQ(settings.GetProfileCount(), 4);
    const char* names[] = {"user1", "user3", "user4"};
    for (size_t i = 0; i < others.size(); ++i) EXPECT_EQ(ReadFile(UserFile(names[i])), others[i]) << names[i];
}

// With every kept name of a damaged file taken (a hundred damages kept), the oldest kept
// file gives up its name: the damaged file is kept aside all the same, and the saves of the
// run go through, where it would otherwise stay unsaved over for ever.
TEST_F(PlayerFolderTest, WithEveryKeptNameTakenTheOldestGivesUpItsName) {
    MakeFolder();
    RemoveProfileCopies();
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* base : {"user2", "settings.dat"}) {
        WriteFile(UserFile(std::string(base) + ".damaged"), "copy 1");
        for (int copy = 2; copy <= 100; ++copy)
            WriteFile(UserFile(std::string(base) + ".damaged-" + std::to_string(copy)), "copy " + std::to_string(copy));
        std::filesystem::last_write_time(UserFile(std::string(base) + ".damaged-64"), past);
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
    EXPECT_TRUE(profile.Save("user:user2"));
    TMySettings settings;
    EXPECT_FALSE(settings.LoadSettings());
    EXPECT_TRUE(settings.SaveSettings());
    EXPECT_EQ(ReadFile(UserFile("user2.damaged-64")), zeroProfile);
    EXPECT_EQ(ReadFile(UserFile("settings.dat.damaged-64")), zeroSettings);
    EXPECT_EQ(ReadFile(UserFile("user2.damaged")), "copy 1");
    EXPECT_EQ(ReadFile(UserFile("user2.damaged-100")), "copy 100");
    EXPECT_NE(ReadFile(UserFile("user2")), zeroProfile);
    EXPECT_NE(ReadFile(UserFile("settings.dat")), zeroSettings);
    // Told where the file lies now; no save failed.
    EXPECT_EQ(damage.kept, std::vector<std::string>{UserFile("user2.damaged-64")});
    EXPECT_TRUE(saves.folders.empty());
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
// folder, and where; names a damaged file still holds whole (one flipped bit is put back
// by its checksum) come back, but never a name changed by the damage.
TEST_F(PlayerFolderTest, WithNoListReadThePlayersProgressIsToldAndWholeNamesComeBack) {
    MakeFolder();
    const std::string good = ReadFile(UserFile("settings.dat"));
    const std::string zeros(good.size(), '\0');
    // Bytes of Cleo's name, Dan's record and the last byte.
    const size_t cleo = good.find("Cleo"), dan = good.find("Dan");
    ASSERT_NE(dan, std::string::npos);
    std::string twoChanged = good;
    twoChanged[cleo + 1] ^= 0x20;
    twoChanged[dan + 1] ^= 0x20;
    struct Case {
        std::string name, own, copy;
        std::vector<std::string> listed, unlisted;
    };
    const std::vector<Case> cases = {
        {"both zero-filled", zeros, zeros, {}, {"user1", "user2", "user3", "user4"}},
        // Two bits flipped in place: no name can be trusted.
        {"two bits of each flipped", twoChanged, twoChanged, {}, {"user1", "user2", "user3", "user4"}},
        {"one bit flipped, copy zero-filled", twoChanged.substr(0, dan) + good.substr(dan), zeros,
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

// A list whose checksum holds but that holds a value no save of the game writes (more
// players than the list's screen shows, two players on one id, which would share one
// progress file, a name the name entry cannot give or one taken in another letter case, a
// current player off the list, an option byte other than 0 or 1) is damaged: it is kept
// aside and the list read from its copy; without a copy the players of it that are valid
// and have their files come back, up to the screen's six, and the player is told either
// way. What a start writes back reads whole again.
TEST_F(PlayerFolderTest, AListHoldingAValueNoSaveHoldsIsReadFromItsCopyOrWhatIsValidOfItComesBack) {
    MakeFolder();
    const std::string good = ReadFile(UserFile("settings.dat"));
    TSettingsFileContent folder;
    ASSERT_EQ(ReadSettingsFile("user:settings.dat", folder), SettingsFileRead::kRead);
    // The data of the list with a checksum that holds, one byte of it changed when asked.
    const auto saved = [](const TSettingsFileContent& list, size_t byte = 0, uint8_t value = 0) {
        TBufferBin buffer;
        WriteSettingsFile(list, buffer);
        std::string data(buffer.Bytes().begin(), buffer.Bytes().end());
        if (byte > 0) data[byte] = static_cast<char>(value);
        const uint32_t crc = Crc32(reinterpret_cast<const uint8_t*>(data.data()), data.size(), 0);
        return std::string{char(crc), char(crc >> 8), char(crc >> 16), char(crc >> 24)} + data;
    };
    const auto with = [&](const std::function<void(TSettingsFileContent&)>& change) {
        TSettingsFileContent list = folder;
        change(list);
        return saved(list);
    };
    const auto bensName = [&](const std::string& name) {
        return with([&](TSettingsFileContent& list) { list.mProfiles[1].mName = name; });
    };
    // Six players more, each with a file of their own.
    const char* const more[] = {"Eve", "Fay", "Gus", "Hal", "Ida", "Jon"};
    for (int id = 5; id <= 10; ++id) ASSERT_TRUE(WriteFile(UserFile("user" + std::to_string(id)), "progress"));
    const std::vector<std::string> all = {"Anna", "Ben", "Cleo", "Dan"}, withoutBen = {"Anna", "Cleo", "Dan"};
    // Byte offsets in the data: the option bytes from 4, the player count at 13.
    const struct {
        std::string name, file;
        std::vector<std::string> valid;  // the players that come back without a copy
    } cases[] = {
        {"ten players", with([&](TSettingsFileContent& list) {
             for (int32_t id = 5; id <= 10; ++id) list.mProfiles.push_back(ProfileRecord{id, more[id - 5]});
         }),
         {"Anna", "Ben", "Cleo", "Dan", "Eve", "Fay"}},
        {"a player count of -252", saved(folder, 14, 0xFF), all},
        {"two players with one id", with([](TSettingsFileContent& list) { list.mProfiles[1].mId = 1; }), withoutBen},
        {"an id of 0", with([](TSettingsFileContent& list) { list.mProfiles[1].mId = 0; }), withoutBen},
        {"a name of 30,000 bytes", bensName(std::string(30000, 'B')), withoutBen},
        {"a name of 11 letters", bensName("Benediktine"), withoutBen},
        {"an empty name", bensName(""), withoutBen},
        {"a name with a control byte", bensName("Be\x01n"), withoutBen},
        {"a name with a space", bensName("Ben B"), withoutBen},
        {"a name cut inside a letter", bensName("Ben\xD0"), withoutBen},
        {"a name in Cyrillic letters, which the name field never gives", bensName("\xD0\x91\xD0\xB5\xD0\xBD"),
         withoutBen},
        {"a name taken in another letter case", bensName("ANNA"), withoutBen},
        {"a current player past the list", with([](TSettingsFileContent& list) { list.mCurrent = 4; }), all},
        {"a current player below none", with([](TSettingsFileContent& list) { list.mCurrent = -2; }), all},
        {"an option byte of 2", saved(folder, 4, 2), all},
        {"fullscreen stored as 7", saved(folder, 6, 7), all},
        {"the custom cursor stored as 255", saved(folder, 8, 255), all},
    };
    DamageListener listener;
    SetDamagedFileListener(&listener);
    for (bool withCopy : {true, false})
        for (const auto& c : cases) {
            const std::string what = c.name + (withCopy ? ", beside a whole copy" : ", no copy");
            KeepOnlyProfiles();
            ResetDamagedFiles();
            listener.lists.clear();
            ASSERT_TRUE(WriteFile(UserFile("settings.dat"), c.file));
            if (withCopy) {
                ASSERT_TRUE(WriteFile(UserFile("settings.dat.good"), good));
            }
            TMySettings settings;
            EXPECT_EQ(settings.LoadSettings(), withCopy) << what;
            std::vector<std::string> listed;
            for (const ProfileRecord& record : settings.Profiles()) listed.push_back(record.mName);
            if (withCopy) {
                // The copy's players as it lists them, those the damaged file adds after them.
                ASSERT_GE(listed.size(), 4u) << what;
                EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 4), all) << what;
                EXPECT_EQ(settings.GetCurrentProfile(), 1) << what;
            } else {
                EXPECT_EQ(listed, c.valid) << what;
                const int current = settings.GetCurrentProfile();
                EXPECT_TRUE(listed.empty() ? current == -1 : current >= 0 && current < settings.GetProfileCount())
                    << what;
            }
            EXPECT_TRUE(KeptAside("settings.dat", c.file)) << what;
            ASSERT_EQ(listener.lists.size(), 1u) << what;
            EXPECT_EQ(listener.lists[0].listFrom,
                      withCopy ? TPlayerListReport::Source::kLastGoodCopy : TPlayerListReport::Source::kNone)
                << what;
            // What was read back is written at once, whole; nothing read back writes nothing.
            TSettingsFileContent written;
            EXPECT_EQ(ReadSettingsFile("user:settings.dat", written),
                      listed.empty() ? SettingsFileRead::kMissing : SettingsFileRead::kRead)
                << what;
            EXPECT_EQ(written.mProfiles.size(), listed.size()) << what;
        }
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
// start, or another one picked) mends one flipped bit, or keeps the file aside and starts
// the player afresh.
TEST_F(PlayerFolderTest, ADamagedProfileIsToldWithItsPlayersName) {
    MakeFolder();
    RemoveProfileCopies();
    DamageListener listener;
    SetDamagedFileListener(&listener);
    std::string ben = ReadFile(UserFile("user2"));
    ben[ben.size() / 2] ^= 0x10;
    ASSERT_TRUE(WriteFile(UserFile("user2"), ben));
    const std::string cleo = ReadFile(UserFile("user3"));
    ASSERT_TRUE(WriteFile(UserFile("user3"), cleo.substr(0, cleo.size() - 3)));
    TMySettings settings;
    ASSERT_TRUE(settings.LoadSettings());
    EXPECT_TRUE(settings.LoadProfile());
    EXPECT_EQ(GetUserInfo()->GetCurrentProgress().mScore, 2200);
    settings.SelectProfile(2);
    EXPECT_EQ(GetUserInfo()->GetCurrentProgress().mScore, 0);
    EXPECT_EQ(listener.mended, (std::vector<std::string>{"Ben " + UserFile("user2.damaged") + " saved"}));
    EXPECT_EQ(listener.profiles, (std::vector<std::string>{"Cleo " + UserFile("user3.damaged")}));
    EXPECT_TRUE(listener.kept.empty());
    // In the player's words.
    GetTermins()->LoadXml(BuildDir() + "/assets/termins.xml");
    EXPECT_EQ(DamagedProfileText("Cleo", UserFile("user3.damaged")),
              "The progress of Cleo could not be read and starts afresh. The damaged file is kept as " +
                  UserFile("user3.damaged"));
    EXPECT_EQ(MendedProfileText("Ben", UserFile("user2.damaged"), true),
              "The progress file of Ben had one damaged bit, which the game put back. In case a result looks wrong, "
              "the damaged file is kept as " +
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
                // A list that was not there is told as missing, not as one that could not be read.
                if (own.kind == kMissing) {
                    const std::string said = copy.kind == kMissing ? ": The player list and its backup were missing"
                                                                   : ": The player list was missing";
                    EXPECT_EQ(notices[0].find(said), notices[0].find(": ")) << what << ": " << notices[0];
                }
            }
            std::string players;
            for (const std::string& name : listed) players += (players.empty() ? "" : ", ") + name;
            table += what.substr(0, what.find(" / ")) + " | " + copy.name + " | " + (players.empty() ? "-" : players) +
                     " | " + (kept.empty() ? "-" : kept) + " | " + (notices.empty() ? "-" : notices[0]) + "\n";
        }
    std::printf("%s", table.c_str());
    DestroyTermins();
}

// What a start reads back of a list that did not come whole from its own file (from the
// copy, or names from a damaged file) is written at once, with its copy: a start that ends
// right after it (killed before any change of players) leaves the list whole for the next
// one, which has nothing to tell.
TEST_F(PlayerFolderTest, AListReadBackIsWrittenAtOnce) {
    MakeFolder();
    const std::string good = ReadFile(UserFile("settings.dat"));
    const std::string stale = StaleCopy(good);
    std::string changed = good;
    changed[good.find("Cleo") + 1] ^= 0x20;
    const std::string zeros(good.size(), '\0');
    struct Case {
        const char* name;
        std::string own, copy;  // empty: missing
    };
    const std::vector<Case> cases = {
        {"one byte changed, no copy", changed, ""},
        {"one bit flipped, copy zero-filled", changed, zeros},
        {"one byte changed, copy a player behind", changed, stale},
        {"zero-filled, copy whole", zeros, good},
        {"missing, copy whole", "", good},
    };
    DamageListener listener;
    SetDamagedFileListener(&listener);
    for (const Case& c : cases) {
        KeepOnlyProfiles();
        ASSERT_TRUE(c.own.empty() || WriteFile(UserFile("settings.dat"), c.own));
        ASSERT_TRUE(c.copy.empty() || WriteFile(UserFile("settings.dat.good"), c.copy));
        {
            ResetDamagedFiles();
            listener.lists.clear();
            TMySettings settings;
            settings.LoadSettings();
            EXPECT_EQ(settings.GetProfileCount(), 4) << c.name;
            ASSERT_EQ(listener.lists.size(), 1u) << c.name;
            EXPECT_FALSE(listener.lists[0].notSaved) << c.name;
        }
        // Ended here, nothing else saved: the next start reads the list whole from its own file.
        ResetDamagedFiles();
        listener.lists.clear();
        TMySettings next;
        EXPECT_TRUE(next.LoadSettings()) << c.name;
        ExpectEveryPlayer(next, c.name);
        EXPECT_TRUE(listener.lists.empty()) << c.name;
        EXPECT_EQ(ReadFile(UserFile("settings.dat.good")), ReadFile(UserFile("settings.dat"))) << c.name;
        if (!c.own.empty()) {
            EXPECT_TRUE(KeptAside("settings.dat", c.own)) << c.name;
        }
        if (c.copy == zeros) {
            EXPECT_TRUE(KeptAside("settings.dat.good", zeros)) << c.name;
        }
    }
}

// A list read back that cannot be written (a full disk: an injected failure of the
// temporary file) leaves the damaged file where the next start reads it back again, and the
// player is told that the list could not be saved; once there is room, the next start
// writes it. Where the file system gives a file no second name, the damaged file is copied
// aside for the save and stays under its own name when it fails. It is kept aside once,
// however many starts read it.
TEST_F(PlayerFolderTest, AListReadBackThatCannotBeSavedIsReadBackAgain) {
    MakeFolder();
    const std::string good = ReadFile(UserFile("settings.dat"));
    std::string changed = good;
    changed[good.find("Ben")] ^= 0x01;
    DamageListener listener;
    SaveListener saves;
    SetDamagedFileListener(&listener);
    SetSaveFailureListener(&saves);
    GetTermins()->LoadXml(BuildDir() + "/assets/termins.xml");
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "second names" : "no second names");
        KeepOnlyProfiles();
        ASSERT_TRUE(WriteFile(UserFile("settings.dat"), changed));
        if (!links) InjectLinkFailure(UserFolder(), EPERM);
        InjectFileFailure(UserFile("settings.dat.tmp"), ENOSPC);
        // The disk is still full at the next start.
        for (int start = 0; start < 2; ++start) {
            ResetDamagedFiles();
            ResetSaveFailures();
            listener.lists.clear();
            saves.folders.clear();
            TMySettings settings;
            settings.LoadSettings();
            EXPECT_EQ(settings.GetProfileCount(), 4) << "start " << start;
            ASSERT_EQ(listener.lists.size(), 1u);
            const TPlayerListReport& report = listener.lists[0];
            EXPECT_TRUE(report.notSaved);
            EXPECT_EQ(report.namesReadBack.size(), 4u);
            const std::string text = PlayerListText(report);
            EXPECT_NE(text.find("The list could not be saved: the game reads it back again at its next start."),
                      std::string::npos)
                << text;
            EXPECT_EQ(saves.folders, std::vector<std::string>{UserFolder()});
            EXPECT_EQ(ReadFile(UserFile("settings.dat")), changed);
            EXPECT_FALSE(settings.SaveSettings());
            EXPECT_EQ(ReadFile(UserFile("settings.dat")), changed);
        }
        InjectFileFailure(UserFile("settings.dat.tmp"), 0);
        for (int start = 0; start < 2; ++start) {
            ResetDamagedFiles();
            listener.lists.clear();
            TMySettings settings;
            settings.LoadSettings();
            ExpectEveryPlayer(settings, "room again, start " + std::to_string(start));
            EXPECT_EQ(listener.lists.size(), start == 0 ? 1u : 0u);
            if (start == 0 && !listener.lists.empty()) {
                EXPECT_FALSE(listener.lists[0].notSaved);
            }
        }
        EXPECT_TRUE(KeptAside("settings.dat", changed));
        EXPECT_FALSE(PathExists(UserFile("settings.dat.damaged-2")));
        InjectLinkFailure(UserFolder(), 0);
    }
    DestroyTermins();
}

// A settings file or copy that is there but cannot be read (another user's: an injected
// open failure, as the tests may run as root; a named pipe; a folder) is neither missing
// nor damaged: the list comes from the other file for the run, nothing is saved over it
// (so no player is lost once it is mended), and the player is told which file and why.
// Nothing blocks on the pipe.
TEST_F(PlayerFolderTest, AListFileThatCannotBeReadIsNeverSavedOver) {
    alarm(120);
    MakeFolder();
    const std::string good = ReadFile(UserFile("settings.dat"));
    const std::string stale = StaleCopy(good);
    DamageListener listener;
    SetDamagedFileListener(&listener);
    GetTermins()->LoadXml(BuildDir() + "/assets/termins.xml");
    for (const Unreadable kind : {Unreadable::kOwner, Unreadable::kPipe, Unreadable::kFolder})
        for (const char* file : {"settings.dat", "settings.dat.good"}) {
            const std::string what = std::string(NameOf(kind)) + " " + file;
            const bool own = std::string(file) == "settings.dat";
            KeepOnlyProfiles();
            ASSERT_TRUE(WriteFile(UserFile("settings.dat"), good));
            ASSERT_TRUE(WriteFile(UserFile("settings.dat.good"), own ? stale : good));
            MakeUnreadable(file, kind, good);
            const std::string why = kind == Unreadable::kOwner  ? "its permissions ("
                                    : kind == Unreadable::kPipe ? "it is a named pipe, not a plain file"
                                                                : "it is a folder, not a plain file";
            ResetDamagedFiles();
            listener.lists.clear();
            {
                TMySettings settings;
                settings.LoadSettings();
                ASSERT_EQ(listener.lists.size(), 1u) << what;
                const TPlayerListReport& report = listener.lists[0];
                ASSERT_EQ(report.unreadable.size(), 1u) << what;
                EXPECT_EQ(report.unreadable[0].path, UserFile(file)) << what;
                EXPECT_EQ(report.ownFileUnreadable, own) << what;
                const std::string text = PlayerListText(report);
                EXPECT_NE(text.find(std::string(file) + " cannot be read: " + why), std::string::npos)
                    << what << ": " << text;
                EXPECT_NE(text.find(UserFolder()), std::string::npos) << what << ": " << text;
                EXPECT_EQ(GetTermins()->GetTerm(PlayerListTitleKey(report)),
                          own ? "Changes cannot be kept" : "Save file cannot be read")
                    << what;
                if (own) {
                    // The copy, a player behind, for this run; Dan's progress told of.
                    EXPECT_EQ(settings.GetProfileCount(), 3) << what;
                    EXPECT_EQ(report.unlistedProfiles, std::vector<std::string>{"user4"}) << what;
                    EXPECT_NE(text.find("Until the list is mended, changes of players and options cannot be kept."),
                              std::string::npos)
                        << text;
                    EXPECT_FALSE(settings.SaveSettings()) << what;
                    settings.AddProfile("Eve");
                } else {
                    EXPECT_EQ(settings.GetProfileCount(), 4) << what;
                    EXPECT_TRUE(settings.SaveSettings()) << what;
                }
            }
            // The file was never replaced, and neither was the copy behind a file that
            // could not be read.
            ExpectUntouched(file, kind, good, what);
            if (own) {
                EXPECT_EQ(ReadFile(UserFile("settings.dat.good")), stale) << what;
            }
            // Mended (the file readable again), the next start lists every player.
            if (kind == Unreadable::kOwner) {
                ResetDamagedFiles();
                TMySettings mended;
                EXPECT_TRUE(mended.LoadSettings()) << what;
                ExpectEveryPlayer(mended, what);
            }
            std::remove(UserFile("user5").c_str());
        }
    DestroyTermins();
    alarm(0);
}

// While the list cannot be kept (its file there but unreadable; a list read back that
// cannot be written), no change of players is made that the next start would not see: a
// new player plays in this run only and no profile file is written for them (no list would
// name it); a listed player is neither deleted nor renamed, and their files stay; a player
// of this run only may go. The next start lists every player as before, and the folder
// holds no profile that no list names. Once the list is saved, the new player is kept.
TEST_F(PlayerFolderTest, WhileTheListCannotBeKeptNoChangeOfPlayersIsLostOrLeavesAFile) {
    MakeFolder();
    const std::string good = ReadFile(UserFile("settings.dat"));
    std::string damaged = good;
    damaged[good.find("Ben")] ^= 0x01;
    std::vector<std::string> profiles;
    for (int id = 1; id <= 4; ++id) profiles.push_back(ReadFile(UserFile("user" + std::to_string(id))));
    DamageListener listener;
    SaveListener saves;
    SetDamagedFileListener(&listener);
    SetSaveFailureListener(&saves);
    for (const bool unreadable : {true, false}) {
        SCOPED_TRACE(unreadable ? "the list unreadable" : "the list read back cannot be saved");
        KeepOnlyProfiles();
        ASSERT_TRUE(WriteFile(UserFile("settings.dat"), unreadable ? good : damaged));
        ASSERT_TRUE(WriteFile(UserFile("settings.dat.good"), good));
        InjectFileFailure(UserFile(unreadable ? "settings.dat" : "settings.dat.tmp"), unreadable ? EACCES : ENOSPC);
        ResetDamagedFiles();
        ResetSaveFailures();
        {
            TMySettings settings;
            settings.LoadSettings();
            ASSERT_EQ(settings.GetProfileCount(), 4);
            // Known from the start: the file left unreadable, or the save of the list read back.
            EXPECT_FALSE(settings.CanSaveList());
            EXPECT_FALSE(settings.AddProfile("Eve"));
            ASSERT_EQ(settings.GetProfileCount(), 5);
            EXPECT_EQ(settings.GetProfileNameAt(4), "Eve");
            EXPECT_EQ(settings.GetCurrentProfile(), 4);
            EXPECT_TRUE(settings.IsPlayerForThisRunOnly(4));
            EXPECT_FALSE(settings.IsPlayerForThisRunOnly(0));
            GetUserInfo()->GetCurrentProgress().mScore = 77;
            EXPECT_FALSE(settings.SaveProfile());
            settings.ResetProgress();
            // Anna stays, with her files, and Cleo keeps her name.
            EXPECT_FALSE(settings.DeleteProfile(0));
            EXPECT_EQ(settings.GetProfileCount(), 5);
            EXPECT_EQ(settings.GetProfileNameAt(0), "Anna");
            EXPECT_EQ(settings.GetCurrentProfile(), 4);
            settings.SelectProfile(2);
            EXPECT_FALSE(settings.RenameProfile("Clio"));
            EXPECT_EQ(settings.GetProfileNameAt(2), "Cleo");
            // Eve, of this run only, goes.
            EXPECT_TRUE(settings.DeleteProfile(4));
            EXPECT_EQ(settings.GetProfileCount(), 4);
            EXPECT_FALSE(settings.AddProfile("Fay"));
        }
        EXPECT_FALSE(PathExists(UserFile("user5")));
        for (int id = 1; id <= 4; ++id)
            EXPECT_EQ(ReadFile(UserFile("user" + std::to_string(id))), profiles[static_cast<size_t>(id - 1)]) << id;
        InjectFileFailure(UserFile(unreadable ? "settings.dat" : "settings.dat.tmp"), 0);
        ResetDamagedFiles();
        listener.lists.clear();
        TMySettings next;
        next.LoadSettings();
        ExpectEveryPlayer(next, "the next start");
        for (const TPlayerListReport& report : listener.lists) EXPECT_TRUE(report.unlistedProfiles.empty());
    }
    // A list that can be saved again keeps the player of this run from then on.
    KeepOnlyProfiles();
    ASSERT_TRUE(WriteFile(UserFile("settings.dat"), good));
    InjectFileFailure(UserFile("settings.dat.tmp"), ENOSPC);
    ResetDamagedFiles();
    TMySettings settings;
    settings.LoadSettings();
    EXPECT_TRUE(settings.CanSaveList());
    EXPECT_FALSE(settings.AddProfile("Eve"));
    EXPECT_FALSE(settings.CanSaveList());
    InjectFileFailure(UserFile("settings.dat.tmp"), 0);
    EXPECT_TRUE(settings.SaveSettings());
    EXPECT_TRUE(settings.CanSaveList());
    EXPECT_FALSE(settings.IsPlayerForThisRunOnly(4));
    GetUserInfo()->GetCurrentProgress().mScore = 77;
    EXPECT_TRUE(settings.SaveProfile());
    TUserInfo eve;
    EXPECT_TRUE(eve.Load(ProfileFileName(settings.Profiles()[4].mId)));
    EXPECT_EQ(eve.mProgress[0].mScore, 77);
}

// A profile that is there but cannot be read is left as it is: the player is told with
// their name which file and why, plays from the start, and no save replaces the file (the
// progress is back once it is mended); no new player takes the id of such a file.
TEST_F(PlayerFolderTest, AProfileThatCannotBeReadIsNeverSavedOverNorItsIdTaken) {
    alarm(120);
    MakeFolder();
    const std::string ben = ReadFile(UserFile("user2"));
    const std::string list = ReadFile(UserFile("settings.dat"));
    DamageListener listener;
    SetDamagedFileListener(&listener);
    GetTermins()->LoadXml(BuildDir() + "/assets/termins.xml");
    for (const Unreadable kind : {Unreadable::kOwner, Unreadable::kPipe, Unreadable::kFolder}) {
        const std::string what = NameOf(kind);
        for (const char* file : {"user2", "user5"}) MakeUnreadable(file, kind, ben);
        for (const char* file : {"settings.dat", "settings.dat.good"}) ASSERT_TRUE(WriteFile(UserFile(file), list));
        ResetDamagedFiles();
        listener.unreadable.clear();
        {
            TMySettings settings;
            ASSERT_TRUE(settings.LoadSettings()) << what;
            settings.SelectProfile(1);
            EXPECT_EQ(GetUserInfo()->GetCurrentProgress().mScore, 0) << what;
            settings.LoadProfile();  // told once a run
            EXPECT_EQ(listener.unreadable, std::vector<std::string>{"Ben " + UserFile("user2")}) << what;
            GetUserInfo()->GetCurrentProgress().mScore = 5;
            EXPECT_FALSE(settings.SaveProfile()) << what;
            settings.AddProfile("Eve");
            EXPECT_EQ(settings.Profiles().back().mId, 6) << what;
            settings.DeleteProfile(4);
        }
        for (const char* file : {"user2", "user5"}) ExpectUntouched(file, kind, ben, what);
        // In the player's words: whose progress, which file, why and what follows.
        const TUnreadableFile unreadable =
            DescribeUnreadableFile(UserFile("user2"), kind == Unreadable::kOwner ? EACCES : ENXIO);
        const std::string text = UnreadableProfileText("Ben", unreadable);
        EXPECT_EQ(text.rfind("The progress of Ben cannot be read: ", 0), 0u) << text;
        EXPECT_NE(text.find("Ben plays from the start, and this progress cannot be kept until the file is mended. "
                            "The file is " +
                            UserFile("user2")),
                  std::string::npos)
            << text;
    }
    // Mended, the progress is there.
    RemoveTree(UserFile("user2"));
    ASSERT_TRUE(WriteFile(UserFile("user2"), ben));
    TUserInfo profile;
    EXPECT_TRUE(profile.Load("user:user2"));
    EXPECT_EQ(profile.mProgress[0].mScore, 2200);
    DestroyTermins();
    alarm(0);
}

// A profile mended at the start whose mended file cannot be written (a full disk) stays
// damaged under its own name; the player is told that it is mended again at the next start,
// which then writes it.
TEST_F(PlayerFolderTest, AMendedProfileThatCannotBeSavedIsMendedAgainAtTheNextStart) {
    MakeFolder();
    const std::string good = ReadFile(UserFile("user2"));
    std::string changed = good;
    changed[good.size() - 5] ^= 0x40;
    DamageListener listener;
    SetDamagedFileListener(&listener);
    GetTermins()->LoadXml(BuildDir() + "/assets/termins.xml");
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "second names" : "no second names");
        std::remove(UserFile("user2.damaged").c_str());
        ASSERT_TRUE(WriteFile(UserFile("user2"), changed));
        if (!links) InjectLinkFailure(UserFolder(), EPERM);
        InjectFileFailure(UserFile("user2.tmp"), ENOSPC);
        for (int start = 0; start < 2; ++start) {
            if (start == 1) InjectFileFailure(UserFile("user2.tmp"), 0);
            RemoveProfileCopies();
            ResetDamagedFiles();
            listener.mended.clear();
            TMySettings settings;
            ASSERT_TRUE(settings.LoadSettings());
            settings.SelectProfile(1);
            settings.LoadProfile();  // read again, as the start does: told once
            EXPECT_EQ(GetUserInfo()->GetCurrentProgress().mScore, 2200) << start;
            EXPECT_EQ(listener.mended, std::vector<std::string>{"Ben " + UserFile("user2.damaged") +
                                                                 (start == 0 ? " not saved" : " saved")});
            EXPECT_EQ(ReadFile(UserFile("user2")), start == 0 ? changed : good);
        }
        EXPECT_EQ(ReadFile(UserFile("user2.damaged")), changed);
        EXPECT_FALSE(PathExists(UserFile("user2.damaged-2")));
        InjectLinkFailure(UserFolder(), 0);
    }
    EXPECT_NE(MendedProfileText("Ben", UserFile("user2"), false).find("the game mends it again at its next start"),
              std::string::npos);
    DestroyTermins();
}

// A start that ended after a damaged file was moved aside and before a file was written in
// its place (an earlier build moved it so where the folder has no second names) leaves the
// kept file and nothing under its own name. The next start reads it back as if it lay
// there: mended, or kept aside and the player starting afresh, and told either way; never a
// player with no progress and no word. Of several kept files the newest is read; none is
// kept twice. With and without second names.
TEST_F(PlayerFolderTest, AKeptFileWithoutItsOwnIsReadBackAndTold) {
    MakeFolder();
    const std::string ben = ReadFile(UserFile("user2"));
    const std::string list = ReadFile(UserFile("settings.dat"));
    std::string benChanged = ben;
    benChanged[ben.size() - 5] ^= 0x40;
    std::string listChanged = list;
    listChanged[list.find("Ben")] ^= 0x01;
    DamageListener listener;
    SetDamagedFileListener(&listener);
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "second names" : "no second names");
        if (!links) InjectLinkFailure(UserFolder(), EPERM);
        for (const bool mendable : {true, false}) {
            SCOPED_TRACE(mendable ? "one flipped bit" : "cut short");
            const std::string damaged = mendable ? benChanged : ben.substr(0, ben.size() / 2);
            for (const char* name : {"user2", "user2.damaged", "user2.damaged-2", "user2.damaged-3"})
                std::remove(UserFile(name).c_str());
            RemoveProfileCopies();
            for (const char* name : {"settings.dat", "settings.dat.good"}) ASSERT_TRUE(WriteFile(UserFile(name), list));
            ASSERT_TRUE(WriteFile(UserFile("user2.damaged"), "an older damaged profile"));
            std::filesystem::last_write_time(UserFile("user2.damaged"), past);
            ASSERT_TRUE(WriteFile(UserFile("user2.damaged-2"), damaged));
            ResetDamagedFiles();
            listener.mended.clear();
            listener.profiles.clear();
            TMySettings settings;
            ASSERT_TRUE(settings.LoadSettings());
            ASSERT_EQ(settings.GetCurrentProfile(), 1);
            settings.SelectProfile(1);  // from a fresh profile, as at the start
            settings.LoadProfile();     // read again, as the start does: told once
            const std::string kept = UserFile("user2.damaged-2");
            if (mendable) {
                EXPECT_EQ(GetUserInfo()->GetCurrentProgress().mScore, 2200);
                EXPECT_EQ(listener.mended, std::vector<std::string>{"Ben " + kept + " saved"});
                EXPECT_EQ(ReadFile(UserFile("user2")), ben);
            } else {
                EXPECT_EQ(GetUserInfo()->GetCurrentProgress().mScore, 0);
                EXPECT_EQ(listener.profiles, std::vector<std::string>{"Ben " + kept});
                EXPECT_FALSE(PathExists(UserFile("user2")));
            }
            EXPECT_EQ(ReadFile(kept), damaged);
            EXPECT_EQ(ReadFile(UserFile("user2.damaged")), "an older damaged profile");
            EXPECT_FALSE(PathExists(UserFile("user2.damaged-3")));
        }
        // The list, its copy gone too: every player read back from the kept file, told, and
        // written at once.
        KeepOnlyProfiles();
        ASSERT_TRUE(WriteFile(UserFile("user2"), ben));
        ASSERT_TRUE(WriteFile(UserFile("settings.dat.damaged"), listChanged));
        ResetDamagedFiles();
        listener.lists.clear();
        {
            TMySettings settings;
            settings.LoadSettings();
            ExpectEveryPlayer(settings, "list read back");
            ASSERT_EQ(listener.lists.size(), 1u);
            const TPlayerListReport& report = listener.lists[0];
            EXPECT_FALSE(report.ownFileMissing);
            EXPECT_EQ(report.namesReadBack.size(), 4u);
            EXPECT_EQ(report.kept, std::vector<std::string>{UserFile("settings.dat.damaged")});
            EXPECT_FALSE(report.notSaved);
        }
        EXPECT_EQ(ReadFile(UserFile("settings.dat.damaged")), listChanged);
        EXPECT_FALSE(PathExists(UserFile("settings.dat.damaged-2")));
        ResetDamagedFiles();
        listener.lists.clear();
        TMySettings next;
        EXPECT_TRUE(next.LoadSettings());
        ExpectEveryPlayer(next, "the start after");
        EXPECT_TRUE(listener.lists.empty());
        InjectLinkFailure(UserFolder(), 0);
    }
}

// A kept list that reads whole (a backup put back under the kept name, with a newer time)
// beside a whole copy that differs: nothing tells which is the later save, so the list is
// read from the copy as for a missing file, and neither save is written over.
TEST_F(PlayerFolderTest, AWholeKeptListNeverReplacesAWholeCopyThatDiffers) {
    MakeFolder();
    const std::string first = ReadFile(UserFile("settings.dat"));
    {
        TMySettings settings;
        ASSERT_TRUE(settings.LoadSettings());
        settings.SelectProfile(2);
        ASSERT_TRUE(settings.SaveSettings());
    }
    const std::string later = ReadFile(UserFile("settings.dat"));
    ASSERT_NE(first, later);
    std::remove(UserFile("settings.dat").c_str());
    ASSERT_TRUE(WriteFile(UserFile("settings.dat.good"), later));
    ASSERT_TRUE(WriteFile(UserFile("settings.dat.damaged"), first));
    std::filesystem::last_write_time(UserFile("settings.dat.good"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    ResetDamagedFiles();
    DamageListener listener;
    SetDamagedFileListener(&listener);
    TMySettings settings;
    EXPECT_TRUE(settings.LoadSettings());
    EXPECT_EQ(settings.GetCurrentProfile(), 2);
    EXPECT_EQ(ReadFile(UserFile("settings.dat.good")), later);
    EXPECT_EQ(ReadFile(UserFile("settings.dat")), later);
    EXPECT_EQ(ReadFile(UserFile("settings.dat.damaged")), first);
    ASSERT_EQ(listener.lists.size(), 1u);
    EXPECT_EQ(listener.lists[0].listFrom, TPlayerListReport::Source::kLastGoodCopy);
    EXPECT_TRUE(listener.lists[0].ownFileMissing);
}

// Where the folder has no second names, a damaged file about to be replaced is copied
// aside, whole, and keeps its own name until its replacement is written: then the copy
// holds the damaged bytes and the name the mended ones.
TEST_F(PlayerFolderTest, WithoutSecondNamesADamagedFileIsCopiedAsideNeverMoved) {
    MakeFolder();
    const std::string ben = ReadFile(UserFile("user2"));
    std::string changed = ben;
    changed[ben.size() - 5] ^= 0x40;
    ASSERT_TRUE(WriteFile(UserFile("user2"), changed));
    struct stat before {};
    ASSERT_EQ(stat(UserFile("user2").c_str(), &before), 0);
    InjectLinkFailure(UserFolder(), EPERM);
    EXPECT_EQ(KeepDamagedFileAsideUntilReplaced("user:user2", "profile"), UserFile("user2.damaged"));
    struct stat kept {}, own {};
    ASSERT_EQ(stat(UserFile("user2.damaged").c_str(), &kept), 0);
    ASSERT_EQ(stat(UserFile("user2").c_str(), &own), 0);
    EXPECT_EQ(own.st_ino, before.st_ino);  // still the damaged file itself under its name
    EXPECT_NE(kept.st_ino, before.st_ino);
    EXPECT_EQ(kept.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(ReadFile(UserFile("user2.damaged")), changed);
    EXPECT_FALSE(PathExists(UserFile("user2.damaged.tmp")));
    // Not replaced yet: settled as not written, both there.
    EXPECT_FALSE(SettleDamagedFile("user:user2", UserFile("user2.damaged"), "profile"));
    EXPECT_EQ(ReadFile(UserFile("user2")), changed);
    // Asked again, the copy holding the same bytes is the kept file; replaced, it settles.
    EXPECT_EQ(KeepDamagedFileAsideUntilReplaced("user:user2", "profile"), UserFile("user2.damaged"));
    ASSERT_TRUE(WriteFile(UserFile("user2.new"), ben));
    ASSERT_EQ(std::rename(UserFile("user2.new").c_str(), UserFile("user2").c_str()), 0);
    EXPECT_TRUE(SettleDamagedFile("user:user2", UserFile("user2.damaged"), "profile"));
    EXPECT_FALSE(PathExists(UserFile("user2.damaged-2")));
    InjectLinkFailure(UserFolder(), 0);
}
