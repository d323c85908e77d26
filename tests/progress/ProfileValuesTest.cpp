// A profile is played on only with values some save of the game holds. A file whose checksum
// holds but whose values no save holds is damage: told with the player's name, kept aside
// byte for byte, and the progress starts afresh. A file its checksum mends (one flipped bit)
// is taken only when its fields then also agree with each other as every save leaves them,
// since wider damage can pass for one flipped bit. The fixture folder
// (fixtures/profile-two-changed-bytes) holds one player, Ada, and her profile as the game
// saved it with the shipped lists, and three copies with two changed bytes each, whose
// checksum difference equals that of one other changed byte.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AdasFolderFixture.h"
#include "ProfileBytes.h"
#include "TestSupport.h"
#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/Settings.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"

using namespace testsupport;
using namespace profilebytes;

namespace {

// File offsets of the fields of Ada's profile (one named value, 21 level results, 6 rewards).
constexpr size_t kMusicVolume = 8, kPoints = 20, kFlagByte = 24, kSpareFlag = 25, kStage = 44, kLevel = 48,
                 kLevelScore = 52, kScore = 56, kStarted = 66, kInProgress = 67, kFirstTip = 69, kResults = 86,
                 kRewardFlags = kResults + 21 * 12, kStatistics = kRewardFlags + 6, kLevelsCompleted = kStatistics + 8,
                 kThreeStarLevels = kStatistics + 20, kPresetFlags = kStatistics + 24 + 12;
// The statistics' counters in the file's order, each of four bytes from kStatistics on.
const char* const kCounters[] = {"total score",         "removed tiles",        "levels completed",
                                 "levels without shuffle", "levels without hint", "levels with three stars"};
// The time, best score and stars of a level's result.
size_t Time(size_t level) { return kResults + 12 * level; }
size_t Score(size_t level) { return Time(level) + 4; }
size_t Stars(size_t level) { return Time(level) + 8; }

struct Listener : TDamagedFileListener {
    void OnFirstDamagedFile(const std::string& keptPath) override { kept.push_back(keptPath); }
    void OnDamagedProfile(const std::string& player, const std::string& keptPath) override {
        damaged.push_back(player + " " + keptPath);
    }
    void OnMendedProfile(const std::string& player, const std::string& keptPath, bool saved) override {
        mended.push_back(player + " " + keptPath);
    }
    std::vector<std::string> kept, damaged, mended;
};

class ProfileValuesTest : public AdasFolderTest<Listener> {
protected:
    // Ada's folder with her profile holding `profile`, loaded as a start loads it: true when
    // her progress was taken.
    bool StartWith(const std::string& profile) {
        ResetDamagedFiles();
        mListener = Listener();
        // No copy of the profile beside it, as an older build left the folder.
        for (const char* name : {"user1.damaged", "user1.good"}) std::remove(UserFile(name).c_str());
        EXPECT_TRUE(WriteFile(UserFile("settings.dat"), Fixture("settings.dat")));
        EXPECT_TRUE(WriteFile(UserFile("settings.dat.good"), Fixture("settings.dat.good")));
        EXPECT_TRUE(WriteFile(UserFile("user1"), profile));
        // As a fresh start has them.
        GetUserInfo()->ResetAll();
        gRewardConnector.ResetAll();
        TMySettings settings;
        EXPECT_TRUE(settings.LoadSettings());
        EXPECT_EQ(settings.GetProfileName(), "Ada");
        return settings.LoadProfile();
    }
    // What the original holds: four levels won with three stars.
    static bool HoldsAdasProgress() {
        const UserProgress& record = GetUserInfo()->mProgress[0];
        if (record.mLevel != 3 || record.mScore != 510) return false;
        for (size_t i = 0; i < record.mLevelResults.size(); ++i)
            if (record.mLevelResults[i].mBestStars != (i < 4 ? 3 : 0)) return false;
        return true;
    }
    // Kept aside as it was, told with Ada's name, and her progress started afresh.
    void ExpectKeptAside(const std::string& bytes, const std::string& what) {
        EXPECT_EQ(ReadFile(UserFile("user1.damaged")), bytes) << what;
        EXPECT_FALSE(PathExists(UserFile("user1"))) << what;
        EXPECT_EQ(mListener.damaged, std::vector<std::string>{"Ada " + UserFile("user1.damaged")}) << what;
        EXPECT_TRUE(mListener.mended.empty()) << what;
        const UserProgress& record = GetUserInfo()->mProgress[0];
        EXPECT_EQ(record.mScore, 0) << what;
        for (const LevelResult& result : record.mLevelResults) EXPECT_EQ(result.mBestScore, 0) << what;
        EXPECT_EQ(gRewardConnector.mLevelsCompleted, 0) << what;
    }

};

}  // namespace

// Two changed bytes whose checksum difference is that of one other changed byte: read as
// that byte they would give a level 955121667 stars, another level a time of 22017 and a
// result to a level never played, or the current level -1. They are never taken for
// progress: each is kept aside and told, and the original loads whole.
TEST_F(ProfileValuesTest, TwoChangedBytesThatPassForOneOtherAreKeptAside) {
    EXPECT_TRUE(StartWith(mOriginal));
    EXPECT_TRUE(HoldsAdasProgress());
    EXPECT_TRUE(mListener.damaged.empty());
    for (const char* name : {"user1-a", "user1-b", "user1-c"}) {
        const std::string damaged = Fixture(name);
        ASSERT_EQ(damaged.size(), mOriginal.size()) << name;
        EXPECT_FALSE(StartWith(damaged)) << name;
        ExpectKeptAside(damaged, name);
    }
}

// Each field at a value no save holds, behind a checksum that matches.
TEST_F(ProfileValuesTest, AFileWithAValueNoSaveHoldsIsKeptAsideAndTold) {
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"music volume 1.001", WithInt(mOriginal, kMusicVolume, 1001)},
        {"points -1", WithInt(mOriginal, kPoints, -1)},
        {"flag byte 2", WithByte(mOriginal, kFlagByte, 2)},
        {"spare flag 2", WithByte(mOriginal, kSpareFlag, 2)},
        {"stage -1", WithInt(mOriginal, kStage, -1)},
        {"level -2", WithInt(mOriginal, kLevel, -2)},
        {"level score -1", WithInt(mOriginal, kLevelScore, -1)},
        {"score -510", WithInt(mOriginal, kScore, -510)},
        {"started stored as 0x81", WithByte(mOriginal, kStarted, 0x81)},
        {"a tip flag 2", WithByte(mOriginal, kFirstTip, 2)},
        {"stars 4", WithInt(mOriginal, Stars(0), 4)},
        {"stars 955121667", WithInt(mOriginal, Stars(0), 955121667)},
        {"stars -1", WithInt(mOriginal, Stars(1), -1)},
        {"a time -1", WithInt(mOriginal, Time(2), -1)},
        {"a best score -130", WithInt(mOriginal, Score(2), -130)},
        {"a reward flag 2", WithByte(mOriginal, kRewardFlags, 2)},
        {"the flag of a reward past the list 2",
         WithChecksum(WithMoreRewardFlags(mOriginal.substr(4), "\x02", kPairTimesWithoutRecord))},
        {"levels completed -4", WithInt(mOriginal, kLevelsCompleted, -4)},
        {"a preset flag 2", WithByte(mOriginal, kPresetFlags, 2)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(StartWith(c.file)) << c.name;
        ExpectKeptAside(c.file, c.name);
    }
    // Every counter of the statistics only grows from 0.
    for (size_t i = 0; i < sizeof(kCounters) / sizeof(kCounters[0]); ++i) {
        const std::string file = WithInt(mOriginal, kStatistics + 4 * i, -1);
        EXPECT_FALSE(StartWith(file)) << kCounters[i];
        ExpectKeptAside(file, kCounters[i]);
    }
}

// Fields that disagree as no save leaves them load from a file whose checksum holds (earlier
// games and hand-made files may hold them), but a mended file holding them is not taken:
// the flipped bit put back is only the likeliest reading. What some save holds is mended
// whatever bit of it flipped, however unlike a player's progress it looks: a level ended in
// its first second keeps a time of 0 with its score and stars (the developer keys end a
// level at once), a level lost then a score alone.
TEST_F(ProfileValuesTest, AMendedFileIsTakenOnlyWhenItsFieldsAgree) {
    const std::string fiveWithStars = WithInt(WithInt(WithInt(mOriginal, Stars(8), 1), Score(8), 100), Time(8), 40);
    const struct {
        const char* name;
        std::string file;
    } disagreeing[] = {
        {"more levels with stars than counted", fiveWithStars},
        {"more levels with three stars than counted, one won in its first second",
         WithInt(WithInt(mOriginal, Time(3), 0), kThreeStarLevels, 3)},
        {"a level in progress never started", WithByte(WithByte(mOriginal, kStarted, 0), kInProgress, 1)},
    };
    for (const auto& c : disagreeing) {
        EXPECT_TRUE(StartWith(c.file)) << c.name;
        EXPECT_TRUE(mListener.damaged.empty()) << c.name;
        std::string flipped = c.file;
        flipped[kMusicVolume] ^= 0x04;
        EXPECT_FALSE(StartWith(flipped)) << c.name;
        ExpectKeptAside(flipped, c.name);
    }
    const struct {
        const char* name;
        std::string file;
    } saved[] = {
        {"a level won with three stars in its first second", WithInt(mOriginal, Time(3), 0)},
        {"a level lost in its first second", WithInt(mOriginal, Score(8), 100)},
        {"a level of a type without stars won in its first second", WithInt(mOriginal, Score(8), 30720)},
        {"a level with stars won in its first second", WithInt(WithInt(fiveWithStars, Time(8), 0), kLevelsCompleted, 5)},
        {"every level with stars counted", WithInt(WithInt(fiveWithStars, kLevelsCompleted, 5), kThreeStarLevels, 4)},
        {"more levels counted than have stars", WithInt(WithInt(mOriginal, kLevelsCompleted, 9), kThreeStarLevels, 7)},
    };
    for (const auto& c : saved)
        for (size_t at : {size_t(0), kMusicVolume, Time(3), Score(8), kLevelsCompleted, c.file.size() - 1}) {
            std::string flipped = c.file;
            flipped[at] ^= 0x08;
            EXPECT_TRUE(StartWith(flipped)) << c.name << ", byte " << at;
            EXPECT_TRUE(mListener.damaged.empty()) << c.name << ", byte " << at;
            EXPECT_EQ(ReadFile(UserFile("user1")), c.file) << c.name << ", byte " << at;
            EXPECT_EQ(mListener.mended, std::vector<std::string>{"Ada " + UserFile("user1.damaged")})
                << c.name << ", byte " << at;
        }
    for (size_t at : {size_t(0), kMusicVolume, kStage, Stars(3), kLevelsCompleted, mOriginal.size() - 1}) {
        std::string flipped = mOriginal;
        flipped[at] ^= 0x10;
        EXPECT_TRUE(StartWith(flipped)) << at;
        EXPECT_TRUE(HoldsAdasProgress()) << at;
        EXPECT_EQ(ReadFile(UserFile("user1")), mOriginal) << at;
        EXPECT_EQ(ReadFile(UserFile("user1.damaged")), flipped) << at;
        EXPECT_EQ(mListener.mended, std::vector<std::string>{"Ada " + UserFile("user1.damaged")}) << at;
    }
}
