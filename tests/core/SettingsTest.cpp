#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "FakeSoundBackend.h"
#include "TestSupport.h"
#include "constants/GameConstants.h"
#include "core/AppState.h"
#include "core/BaseUserInfo.h"
#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/DisplayControl.h"
#include "core/Platform.h"
#include "core/SaveFailures.h"
#include "core/SettingsFile.h"
#include "core/Settings.h"
#include "core/sound/SoundManager.h"

using namespace testsupport;

namespace {
// A profile that writes its path into its file and remembers what was asked of it.
class FakeProfile : public TBaseUserInfo {
public:
    bool Load(const std::string& path) override {
        loads.push_back(path);
        TBufferBin buffer;
        if (!buffer.LoadFromFile(path, true, 0)) return false;
        mMusicVolume = buffer.ReadFixed();
        return true;
    }
    bool Save(const std::string& path) override {
        saves.push_back(path);
        TBufferBin buffer;
        buffer.WriteFixed(mMusicVolume);
        return buffer.SaveToFile(path, true, 0);
    }
    void Reset() override {
        TBaseUserInfo::Reset();
        ++resets;
    }
    std::vector<std::string> loads, saves;
    int resets = 0;
};

class FakeProvider : public TProfileProvider {
public:
    TBaseUserInfo* GetProfile() override {
        ++profileRequests;
        return &profile;
    }
    int profileRequests = 0;
    void OnProgressReset() override { ++progressResets; }
    FakeProfile profile;
    int progressResets = 0;
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseGameIdentity();
        SetProfileProvider(&provider);
        EmptyUserFolder();
    }
    void TearDown() override { SetProfileProvider(nullptr); }
    static std::string UserFile(const std::string& name) { return UserFolder() + "/" + name; }
    static std::string SettingsBytes() { return ReadFile(UserFile("settings.dat")); }
    FakeProvider provider;
};

struct CountingDamageListener : TDamagedFileListener {
    void OnFirstDamagedFile(const std::string& keptPath) override { kept.push_back(keptPath); }
    void OnPlayerListReport(const TPlayerListReport& report) override { lists.push_back(report); }
    std::vector<std::string> kept;
    std::vector<TPlayerListReport> lists;
};

const std::string kDefaultFile = std::string("\xBB\x52\x70\xDD" "\xE8\x03\x00\x00" "\x00\x00\x01\x00\x01" "\xFF\xFF" "\x00\x00" "\x00\x00", 19);
}  // namespace

TEST_F(SettingsTest, FirstStartUsesDefaultsAndSavesNineteenBytes) {
    TMySettings settings;
    EXPECT_FALSE(settings.LoadSettings());
    EXPECT_TRUE(settings.IsFullscreen());
    EXPECT_TRUE(settings.IsCustomCursor());
    EXPECT_FALSE(settings.IsWindowResetPending());
    EXPECT_EQ(settings.GetProfileCount(), 0);
    EXPECT_EQ(settings.GetCurrentProfile(), -1);
    EXPECT_FALSE(settings.LoadProfile());
    EXPECT_FALSE(settings.SaveProfile());
    ASSERT_TRUE(settings.SaveSettings());
    EXPECT_EQ(SettingsBytes(), kDefaultFile);
    EXPECT_EQ(std::string(SETTINGS_FILE), "user:settings.dat");
}

// Without its last good copy (see tests/progress/PlayerFolderTest.cpp for the folder with one).
// A damaged list is kept aside; what it holds as saved comes back (the players whose file is
// there, and the options), the rest is the defaults.
TEST_F(SettingsTest, DamagedFileIsKeptAsideAndLoadsWhatItHoldsAsSavedElseTheDefaults) {
    {
        TMySettings settings;
        settings.AddProfile("Anna");
        settings.SetCustomCursor(false);
        ASSERT_TRUE(settings.SaveSettings());
    }
    const std::string good = SettingsBytes();
    const std::string profileFile = ReadFile(UserFile("user1"));
    ASSERT_FALSE(profileFile.empty());

    std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""}, {"truncated", good.substr(0, good.size() - 2)}, {"checksum only", good.substr(0, 4)}};
    for (size_t i = 0; i < good.size(); ++i) {
        std::string flipped = good;
        flipped[i] = static_cast<char>(flipped[i] ^ 0x01);
        cases.push_back({"byte " + std::to_string(i) + " flipped", flipped});
    }
    // A matching checksum over a list that ends early is damage too.
    TBufferBin shortList;
    for (int b : {0xE8, 0x03, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 1, 0, 5, 0, 1, 0, 3, 0, int('A')}) shortList.PutByte(static_cast<uint8_t>(b));
    ASSERT_TRUE(shortList.SaveToFile("user:short.dat", true, 0));
    cases.push_back({"list cut short", ReadFile(UserFile("short.dat"))});
    // Zeros pass the checksum (the checksum of zeros is 0) but lack the bytes a file opens with.
    cases.push_back({"zero-filled", std::string(good.size(), '\0')});
    cases.push_back({"an empty buffer", std::string(4, '\0')});
    TBufferBin noHeader;
    for (int b : {0xE8, 0x03, 0x00, 0x01, 0, 0, 1, 0, 1, 0xFF, 0xFF, 0, 0, 0, 0}) noHeader.PutByte(static_cast<uint8_t>(b));
    ASSERT_TRUE(noHeader.SaveToFile("user:short.dat", true, 0));
    cases.push_back({"another header", ReadFile(UserFile("short.dat"))});

    CountingDamageListener listener;
    SetDamagedFileListener(&listener);
    ResetDamagedFiles();
    for (const auto& c : cases) {
        std::remove(UserFile("settings.dat.good").c_str());
        WriteFile(UserFile("settings.dat"), c.second);
        listener.lists.clear();
        TMySettings settings;
        EXPECT_FALSE(settings.LoadSettings()) << c.first;
        // One changed byte is put back, so Anna (whose file is there) comes back as the
        // current player, and the options as saved (the custom cursor off); from a file cut,
        // zeroed or of another kind no name is read. The list whose checksum holds but that
        // ends early gives its options (all off), before the damage, as saved.
        const bool flipped = c.first.find("flipped") != std::string::npos;
        const bool endsEarly = c.first == "list cut short";
        EXPECT_EQ(settings.IsFullscreen(), !endsEarly) << c.first;
        EXPECT_EQ(settings.IsCustomCursor(), !flipped && !endsEarly) << c.first;
        EXPECT_EQ(settings.GetProfileCount(), flipped ? 1 : 0) << c.first;
        EXPECT_EQ(settings.GetProfileName(), flipped ? "Anna" : "") << c.first;
        EXPECT_EQ(settings.GetCurrentProfile(), flipped ? 0 : -1) << c.first;
        // Kept aside before anything is saved: a list read back (names or options) is
        // written in its place at once; otherwise the defaults saved later take the old name.
        EXPECT_EQ(PathExists(UserFile("settings.dat")), flipped || endsEarly) << c.first;
        EXPECT_EQ(ReadFile(UserFile("settings.dat.damaged")), c.second) << c.first;
        ASSERT_TRUE(settings.SaveSettings());
        EXPECT_EQ(ReadFile(UserFile("settings.dat.damaged")), c.second) << c.first;
        EXPECT_EQ(ReadFile(UserFile("user1")), profileFile) << c.first;
        std::remove(UserFile("settings.dat.damaged").c_str());
        // Told, each start, where the file lies and whose progress the list lacks.
        ASSERT_EQ(listener.lists.size(), 1u) << c.first;
        const TPlayerListReport& report = listener.lists[0];
        EXPECT_EQ(report.listFrom, TPlayerListReport::Source::kNone) << c.first;
        EXPECT_EQ(report.kept, std::vector<std::string>{UserFile("settings.dat.damaged")}) << c.first;
        EXPECT_EQ(report.namesReadBack, flipped ? std::vector<std::string>{"Anna"} : std::vector<std::string>{})
            << c.first;
        EXPECT_EQ(report.unlistedProfiles, flipped ? std::vector<std::string>{} : std::vector<std::string>{"user1"})
            << c.first;
    }
    // The list's own report is the only word: no file is told of on its own.
    EXPECT_TRUE(listener.kept.empty());
    EXPECT_NE(ReadFile(UserFile("log.txt")).find("damaged settings file " + UserFile("settings.dat") +
                                                  " kept aside as " + UserFile("settings.dat.damaged")),
              std::string::npos);
    SetDamagedFileListener(nullptr);

    WriteFile(UserFile("settings.dat"), good);
    TMySettings settings;
    ASSERT_TRUE(settings.LoadSettings());
    EXPECT_FALSE(settings.IsCustomCursor());
    EXPECT_EQ(settings.GetProfileName(), "Anna");
}

TEST_F(SettingsTest, AnEarlierDamagedCopyIsNeverReplaced) {
    WriteFile(UserFile("settings.dat.damaged"), "first");
    WriteFile(UserFile("settings.dat.damaged-2"), "second");
    WriteFile(UserFile("settings.dat"), "third");
    TMySettings settings;
    EXPECT_FALSE(settings.LoadSettings());
    EXPECT_EQ(ReadFile(UserFile("settings.dat.damaged")), "first");
    EXPECT_EQ(ReadFile(UserFile("settings.dat.damaged-2")), "second");
    EXPECT_EQ(ReadFile(UserFile("settings.dat.damaged-3")), "third");
    EXPECT_FALSE(PathExists(UserFile("settings.dat")));
    // A missing file is no damage.
    EXPECT_FALSE(settings.LoadSettings());
    EXPECT_FALSE(PathExists(UserFile("settings.dat.damaged-4")));
    for (const char* f : {"settings.dat.damaged", "settings.dat.damaged-2", "settings.dat.damaged-3"})
        std::remove(UserFile(f).c_str());
}

TEST_F(SettingsTest, ANewPlayerNeverTakesTheIdOfAFileStillThere) {
    // The player list was lost (a damaged settings file kept aside), the players' files stay.
    WriteFile(UserFile("user1"), "four won levels");
    WriteFile(UserFile("user2"), "another player");
    WriteFile(UserFile("user4"), "a third one");
    TMySettings settings;
    settings.AddProfile("Anna");
    settings.AddProfile("Ben");
    ASSERT_EQ(settings.GetProfileCount(), 2);
    EXPECT_EQ(settings.Profiles()[0].mId, 3);
    EXPECT_EQ(settings.Profiles()[1].mId, 5);
    EXPECT_EQ(ReadFile(UserFile("user1")), "four won levels");
    EXPECT_EQ(ReadFile(UserFile("user2")), "another player");
    EXPECT_EQ(ReadFile(UserFile("user4")), "a third one");
    EXPECT_EQ(settings.GetIdCounter(), 5);
    for (const char* f : {"user1", "user2", "user3", "user4", "user5"}) std::remove(UserFile(f).c_str());
}

// Ids are stored in 16 signed bits. The player added when the counter is at the limit takes
// the lowest free id, so every id saved reads back as the file its player's progress is in;
// a list written by a game that let the counter pass the limit (0x8000 for "user32768")
// still finds its player's file.
TEST_F(SettingsTest, PlayerIdsStayWithinWhatTheFileHolds) {
    TSettingsFileContent content;
    content.mIdCounter = kMaxProfileId - 1;
    content.mProfiles = {{1, "Anna"}, {kMaxProfileId - 1, "Ben"}};
    {
        TBufferBin buffer;
        WriteSettingsFile(content, buffer);
        ASSERT_TRUE(buffer.SaveToFile("user:settings.dat", true, 0));
    }
    WriteFile(UserFile("user1"), "Anna's progress");
    WriteFile(UserFile("user" + std::to_string(kMaxProfileId - 1)), "Ben's progress");
    TMySettings settings;
    ASSERT_TRUE(settings.LoadSettings());
    for (const char* name : {"Cleo", "Dan", "Eve"}) settings.AddProfile(name);
    TMySettings reloaded;
    ASSERT_TRUE(reloaded.LoadSettings());
    std::vector<int32_t> ids;
    for (const ProfileRecord& record : reloaded.Profiles()) {
        ids.push_back(record.mId);
        EXPECT_TRUE(PathExists(UserFile("user" + std::to_string(record.mId)))) << record.mName;
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{1, kMaxProfileId - 1, kMaxProfileId, 2, 3}));
    EXPECT_FALSE(PathExists(UserFile("user32768")));
    provider.profile.loads.clear();
    reloaded.SelectProfile(2);
    EXPECT_EQ(provider.profile.loads, std::vector<std::string>{"user:user32767"});

    // The list an earlier game wrote past the limit.
    EmptyUserFolder();
    std::string old = std::string("\xE8\x03\x00\x00" "\x00\x00\x01\x00\x01" "\x00\x00" "\x00\x80" "\x01\x00", 15) +
                      std::string("\x00\x80\x03\x00" "Zoe", 7);
    TBufferBin oldList;
    for (char c : old) oldList.PutByte(static_cast<uint8_t>(c));
    ASSERT_TRUE(oldList.SaveToFile("user:settings.dat", true, 0));
    WriteFile(UserFile("user32768"), "Zoe's progress");
    TMySettings earlier;
    ASSERT_TRUE(earlier.LoadSettings());
    provider.profile.loads.clear();
    earlier.LoadProfile();
    EXPECT_EQ(provider.profile.loads, std::vector<std::string>{"user:user32768"});
    provider.profile.saves.clear();
    earlier.AddProfile("Yan");
    EXPECT_EQ(earlier.Profiles().back().mId, 1);
    // Zoe's profile, read above (her bytes hold none: she plays afresh, as with a damaged
    // file kept aside), goes to her own file before Yan's is made in a file of its own.
    EXPECT_EQ(provider.profile.saves, (std::vector<std::string>{"user:user32768", "user:user1"}));
}

// With every id taken by a file in the folder no player is added, and the player hears that
// progress cannot be kept.
TEST_F(SettingsTest, WithNoIdFreeNoPlayerIsAdded) {
    for (int32_t id = 1; id <= kMaxProfileId; ++id) {
        std::FILE* file = std::fopen(UserFile("user" + std::to_string(id)).c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    struct Listener : TSaveFailureListener {
        void OnFirstSaveFailure(const std::string& folder) override { folders.push_back(folder); }
        std::vector<std::string> folders;
    } listener;
    ResetSaveFailures();
    SetSaveFailureListener(&listener);
    TMySettings settings;
    settings.AddProfile("Anna");
    EXPECT_EQ(settings.GetProfileCount(), 0);
    EXPECT_EQ(settings.GetCurrentProfile(), -1);
    EXPECT_TRUE(provider.profile.saves.empty());
    EXPECT_EQ(listener.folders, std::vector<std::string>{UserFolder()});
    SetSaveFailureListener(nullptr);
    ResetSaveFailures();
    EmptyUserFolder();
}

// The folder's files are replaced, never written through nor read through: a settings file
// that is a link is not read (the list comes from its copy, as for a missing file), and the
// save of the list read back puts a plain file in its place, leaving the file it pointed to
// as it was.
TEST_F(SettingsTest, ASavedFileReplacesALinkInItsPlace) {
    {
        TMySettings settings;
        settings.AddProfile("Anna");
    }
    TempDir elsewhere;
    const std::string target = elsewhere / "settings.dat";
    const std::string bytes = SettingsBytes();
    ASSERT_TRUE(WriteFile(target, bytes));
    std::remove(UserFile("settings.dat").c_str());
    std::filesystem::create_symlink(target, UserFile("settings.dat"));
    TMySettings settings;
    ASSERT_TRUE(settings.LoadSettings());
    EXPECT_EQ(settings.GetProfileName(), "Anna");
    settings.RenameProfile("Anne");
    EXPECT_FALSE(std::filesystem::is_symlink(UserFile("settings.dat")));
    EXPECT_EQ(ReadFile(target), bytes);
    TMySettings reloaded;
    ASSERT_TRUE(reloaded.LoadSettings());
    EXPECT_EQ(reloaded.GetProfileName(), "Anne");
}

// The list's copy is read only as a plain file of the folder's own: a link to another
// folder's list, or a second name of another file of the folder holding one, is passed over
// as no copy at all (whether the list beside it reads, is damaged or missing), never made
// the folder's own list, and replaced by the next save; the file it led to stays as it was.
TEST_F(SettingsTest, TheListsCopyIsNeverReadThroughALinkOrAnotherFilesName) {
    TSettingsFileContent mallorys;
    mallorys.mCurrent = 0;
    mallorys.mIdCounter = 9;
    mallorys.mProfiles = {ProfileRecord{9, "MALLORY"}};
    TBufferBin data;
    WriteSettingsFile(mallorys, data);
    const uint32_t crc = data.Checksum(0);
    const std::string mallory = std::string{char(crc), char(crc >> 8), char(crc >> 16), char(crc >> 24)} +
                                std::string(data.Bytes().begin(), data.Bytes().end());
    TempDir elsewhere;
    const std::string outside = elsewhere / "settings.dat";
    enum class Own { kWhole, kDamaged, kMissing };
    for (const Own own : {Own::kWhole, Own::kDamaged, Own::kMissing})
        for (const bool symbolic : {true, false}) {
            SCOPED_TRACE(std::string(own == Own::kWhole ? "list whole" : own == Own::kDamaged ? "list damaged" : "list missing") +
                         (symbolic ? ", copy a link outside" : ", copy a second name of a file of the folder"));
            EmptyUserFolder();
            {
                TMySettings settings;
                settings.AddProfile("Anna");
            }
            const std::string anna = SettingsBytes();
            ASSERT_TRUE(WriteFile(outside, mallory));
            ASSERT_TRUE(WriteFile(UserFile("mallory.dat"), mallory));
            std::remove(UserFile("settings.dat.good").c_str());
            if (symbolic) {
                std::filesystem::create_symlink(outside, UserFile("settings.dat.good"));
            } else {
                ASSERT_EQ(link(UserFile("mallory.dat").c_str(), UserFile("settings.dat.good").c_str()), 0);
            }
            if (own == Own::kDamaged) {
                ASSERT_TRUE(WriteFile(UserFile("settings.dat"), std::string(anna.size(), '\0')));
            }
            if (own == Own::kMissing) std::remove(UserFile("settings.dat").c_str());
            ResetDamagedFiles();
            TMySettings settings;
            EXPECT_EQ(settings.LoadSettings(), own == Own::kWhole);
            EXPECT_FALSE(settings.ProfileNameExists("MALLORY"));
            EXPECT_EQ(settings.GetProfileCount(), own == Own::kWhole ? 1 : 0);
            settings.AddProfile("Bea");
            EXPECT_FALSE(std::filesystem::is_symlink(UserFile("settings.dat.good")));
            EXPECT_EQ(ReadFile(UserFile("settings.dat.good")), SettingsBytes());
            EXPECT_EQ(ReadFile(outside), mallory);
            EXPECT_EQ(ReadFile(UserFile("mallory.dat")), mallory);
            ResetDamagedFiles();
        }
}

TEST_F(SettingsTest, ProfilesGetGrowingIdsAndTheirFiles) {
    TMySettings settings;
    for (const char* name : {"A", "B", "C"}) settings.AddProfile(name);
    ASSERT_EQ(settings.GetProfileCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(settings.Profiles()[i].mId, i + 1);
    for (const char* f : {"user1", "user2", "user3"}) EXPECT_TRUE(PathExists(UserFile(f))) << f;
    EXPECT_EQ(settings.GetCurrentProfile(), 2);
    EXPECT_EQ(provider.profile.resets, 3);  // each new player starts from a reset profile

    WriteFile(UserFile("user2_main"), "m");
    WriteFile(UserFile("user2_bonus"), "b");
    settings.DeleteProfile(1);  // before the current one: the same player stays current
    for (const char* f : {"user2", "user2_main", "user2_bonus"}) EXPECT_FALSE(PathExists(UserFile(f))) << f;
    EXPECT_TRUE(PathExists(UserFile("user3")));
    EXPECT_EQ(settings.GetCurrentProfile(), 1);
    EXPECT_EQ(settings.GetProfileName(), "C");
    EXPECT_EQ(settings.Profiles()[1].mId, 3);

    settings.AddProfile("D");
    EXPECT_EQ(settings.Profiles()[2].mId, 4);
    EXPECT_TRUE(PathExists(UserFile("user4")));

    settings.DeleteProfile(2);  // the current one: nobody is current
    EXPECT_EQ(settings.GetCurrentProfile(), -1);
    EXPECT_EQ(settings.GetProfileName(), "");
    settings.RenameProfile("nobody");  // no current profile: nothing happens
    settings.DeleteProfile(5);
    settings.DeleteProfile(-1);
    EXPECT_EQ(settings.GetProfileCount(), 2);

    TMySettings reloaded;
    ASSERT_TRUE(reloaded.LoadSettings());
    EXPECT_EQ(reloaded.GetProfileCount(), 2);
    EXPECT_EQ(reloaded.GetProfileNameAt(0), "A");
    EXPECT_EQ(reloaded.GetProfileNameAt(1), "C");
    EXPECT_EQ(reloaded.GetProfileNameAt(2), "");
    EXPECT_EQ(reloaded.GetIdCounter(), 4);
    EXPECT_EQ(reloaded.GetCurrentProfile(), -1);
}

TEST_F(SettingsTest, SelectingLoadsTheProfileByIdAndSavesTheChoice) {
    TMySettings settings;
    settings.AddProfile("Anna");
    provider.profile.mMusicVolume = 0.9f;
    settings.SaveProfile();
    settings.AddProfile("Ben");
    settings.DeleteProfile(0);
    settings.AddProfile("Cleo");  // id 3 at index 1
    EXPECT_TRUE(settings.ProfileNameExists("BEN"));
    EXPECT_TRUE(settings.ProfileNameExists("cleo"));
    EXPECT_FALSE(settings.ProfileNameExists("Anna"));

    provider.profile.loads.clear();
    settings.SelectProfile(1);
    ASSERT_EQ(provider.profile.loads.size(), 1u);
    EXPECT_EQ(provider.profile.loads[0], "user:user3");
    settings.SelectProfile(7);
    EXPECT_EQ(provider.profile.loads.size(), 1u);

    settings.RenameProfile("Clea");
    TMySettings reloaded;
    ASSERT_TRUE(reloaded.LoadSettings());
    EXPECT_EQ(reloaded.GetCurrentProfile(), 1);
    EXPECT_EQ(reloaded.GetProfileName(), "Clea");
    EXPECT_TRUE(reloaded.LoadProfile());
    EXPECT_EQ(provider.profile.loads.back(), "user:user3");
}

// What a player changed in memory (here the music volume) is saved before any profile is
// read over it: choosing another player, choosing the same one again, or adding a player.
TEST_F(SettingsTest, ASwitchOfPlayersKeepsWhatTheCurrentPlayerChanged) {
    TMySettings settings;
    settings.AddProfile("Anna");
    settings.AddProfile("Ben");
    settings.SelectProfile(0);
    struct Switch {
        const char* what;
        std::function<void()> act;
    } switches[] = {
        {"another player chosen", [&] { settings.SelectProfile(1); }},
        {"the same player chosen again", [&] { settings.SelectProfile(0); }},
        {"a player added", [&] { settings.AddProfile("Cleo"); }},
    };
    float volume = 0.6f;
    for (const Switch& change : switches) {
        SCOPED_TRACE(change.what);
        settings.SelectProfile(0);
        volume += 0.1f;
        provider.profile.mMusicVolume = volume;
        change.act();
        settings.SelectProfile(0);
        EXPECT_NEAR(provider.profile.mMusicVolume, volume, 0.002f);
    }
}

// A settings object that has read only the list holds no player's profile: choosing a
// player or adding one saves nothing over the current player's file first.
TEST_F(SettingsTest, AProfileNeverReadForThePlayerIsNotSavedOverTheirFile) {
    {
        TMySettings first;
        first.AddProfile("Anna");
        first.SaveSettings();
    }
    ASSERT_TRUE(WriteFile(UserFile("user1"), "Anna's progress"));
    for (const bool add : {false, true}) {
        TMySettings settings;
        ASSERT_TRUE(settings.LoadSettings());
        ASSERT_EQ(settings.GetCurrentProfile(), 0);
        provider.profile.saves.clear();
        if (add)
            settings.AddProfile("Ben");
        else
            settings.SelectProfile(0);
        EXPECT_EQ(std::count(provider.profile.saves.begin(), provider.profile.saves.end(), "user:user1"), 0) << add;
        EXPECT_EQ(ReadFile(UserFile("user1")), "Anna's progress");
    }
}

TEST_F(SettingsTest, ResettingProgressClearsProfileAndRewardsThenSaves) {
    TMySettings settings;
    settings.AddProfile("Anna");
    provider.profile.mMusicVolume = 0.1f;
    provider.profile.saves.clear();
    provider.progressResets = 0;  // the new player's own, at AddProfile
    settings.ResetProgress();
    EXPECT_FLOAT_EQ(provider.profile.mMusicVolume, 0.4f);
    EXPECT_EQ(provider.progressResets, 1);
    ASSERT_EQ(provider.profile.saves.size(), 1u);
    EXPECT_EQ(provider.profile.saves[0], "user:user1");
}

TEST(SettingsKinds, CreateSettingsMakesOneObject) {
    TSettings* first = CreateSettings("other");
    EXPECT_NE(dynamic_cast<TDummySettings*>(first), nullptr);
    EXPECT_EQ(first->GetProfileName(), "cheater");
    EXPECT_EQ(first->GetProfileCount(), 1);
    EXPECT_TRUE(first->IsFullscreen());
    EXPECT_TRUE(first->LoadSettings());
    EXPECT_EQ(CreateSettings("mysettings"), first);  // the object in use stays
    delete gAppState.mSettings;
    gAppState.mSettings = nullptr;
    EXPECT_NE(dynamic_cast<TMySettings*>(CreateSettings("mysettings")), nullptr);
    delete gAppState.mSettings;
    gAppState.mSettings = nullptr;
}

TEST(SettingsKinds, WithoutAProviderTheStandInProfileIsUsed) {
    UseGameIdentity();
    TMySettings settings;
    settings.AddProfile("Solo");
    EXPECT_EQ(GetProfile(), GetProfile());
    EXPECT_FLOAT_EQ(GetProfile()->mMusicVolume, 0.4f);
    GetProfile()->mMusicVolume = 0.8f;
    ASSERT_TRUE(settings.SaveProfile());
    GetProfile()->mMusicVolume = 0.1f;
    EXPECT_TRUE(settings.LoadProfile());  // the base profile reads back its own block
    EXPECT_FLOAT_EQ(GetProfile()->mMusicVolume, 0.8f);
    GetProfile()->Reset();
}


// What the settings ask of the window, carried out on a pretend window that may refuse
// fullscreen, as a window system without a window manager does.
class FakeDisplay : public TDisplayControl {
public:
    void SetDisplayMode(bool fullscreen, bool apply) override {
        asked.push_back(std::string(fullscreen ? "fullscreen" : "windowed") + (apply ? " applied" : ""));
        if (apply) windowFullscreen = fullscreen && !refusesFullscreen;
    }
    void ShowWindowedAtRealSize() override { asked.push_back("windowed at the real size"); }
    void ShowAtCanvasSize() override { asked.push_back("canvas size"); }
    bool IsWindowFullscreen() const override { return windowFullscreen; }
    std::vector<std::string> asked;
    bool windowFullscreen = false;
    bool refusesFullscreen = false;
};

// The settings reach the game: the start applies the display mode of the fullscreen option
// and the profile's volumes. The option is the player's choice: a toggle switches it and
// applies it, and a window system that cannot show a full-screen window (no window manager,
// or one that starts late) leaves the window windowed but the option as chosen, and saved
// so: the next start on a desktop that can is full screen again.
TEST_F(SettingsTest, StartAppliesDisplayModeAndVolumesAndTheOptionStaysThePlayersChoice) {
    FakeSoundBackend sound;
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    SDL_Window* window = SDL_CreateWindow("settings", 0, 0, 320, 200, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    GetPlatform()->SetWindow(window);
    FakeDisplay display;
    SetDisplayControl(&display);
    provider.profile.mMusicVolume = 0.125f;
    provider.profile.mSoundVolume = 0.25f;
    provider.profile.mVoiceVolume = 0.75f;
    // The full-screen option's byte of the saved list.
    const auto savedFullscreen = [] { return SettingsBytes().substr(10, 1); };

    TMySettings settings;
    ASSERT_TRUE(settings.IsFullscreen());  // the default option
    settings.InitGameToSettings();
    EXPECT_EQ(GetSoundManager()->GetMusicVolume(), 0.125f);
    EXPECT_EQ(GetSoundManager()->GetSoundVolume(), 0.25f);
    EXPECT_EQ(GetSoundManager()->GetVoiceVolume(), 0.75f);
    EXPECT_TRUE(display.windowFullscreen);
    EXPECT_TRUE(settings.IsFullscreen());

    EXPECT_TRUE(settings.ToggleFullscreen());
    EXPECT_FALSE(display.windowFullscreen);
    EXPECT_FALSE(settings.IsFullscreen());
    settings.ToggleFullscreen();
    EXPECT_TRUE(display.windowFullscreen);
    EXPECT_TRUE(settings.IsFullscreen());

    // A start where full screen cannot be had: the window stays windowed, the option and its
    // saved byte stay on.
    display.refusesFullscreen = true;
    display.windowFullscreen = false;
    settings.InitGameToSettings();
    EXPECT_FALSE(display.windowFullscreen);
    EXPECT_TRUE(settings.IsFullscreen());
    ASSERT_TRUE(settings.SaveSettings());
    EXPECT_EQ(savedFullscreen(), std::string(1, '\x01'));
    // The player's toggles there are kept as made, though the window cannot follow the second.
    settings.ToggleFullscreen();
    EXPECT_FALSE(settings.IsFullscreen());
    ASSERT_TRUE(settings.SaveSettings());
    EXPECT_EQ(savedFullscreen(), std::string(1, '\x00'));
    settings.ToggleFullscreen();
    EXPECT_FALSE(display.windowFullscreen);
    EXPECT_TRUE(settings.IsFullscreen());
    settings.ResetWindowSize();
    settings.SetDisplayMode(false, false);  // sizes chosen, nothing applied: the option stays
    EXPECT_TRUE(settings.IsFullscreen());
    ASSERT_TRUE(settings.SaveSettings());
    EXPECT_EQ(savedFullscreen(), std::string(1, '\x01'));
    EXPECT_EQ(display.asked,
              (std::vector<std::string>{"fullscreen applied", "windowed applied", "fullscreen applied",
                                        "fullscreen applied", "windowed applied", "fullscreen applied", "canvas size",
                                        "windowed"}));

    SetDisplayControl(nullptr);
    GetPlatform()->SetWindow(nullptr);
    SDL_DestroyWindow(window);
    DestroySoundManager();
}
