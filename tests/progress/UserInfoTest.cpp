#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ProfileBytes.h"
#include "TestSupport.h"
#include "XmlFixture.h"
#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "mahjong/GameTypes.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"

using namespace testsupport;
using namespace profilebytes;

namespace {

// Three stages of 2, 0 and 1 levels, and two rewards.
const char* kStages = "<stages><stage><level/><level/></stage><stage/><stage><level/></stage></stages>";
const char* kRewards = "<rewards><reward type='scores' value='100'/><reward type='3stars' value='1'/></rewards>";

// The file of a fresh profile with that catalogue and those rewards, byte by byte, up to
// the preset's pair times (FreshData adds them and, for a game-type table that outgrows
// the layout, the help-page record).
const char kFreshData[] =
    "\xE8\x03\x00\x00"                  // header 1000
    "\x90\x01\x00\x00"                  // music volume 0.4
    "\xF4\x01\x00\x00"                  // voice volume 0.5
    "\xF4\x01\x00\x00"                  // sound volume 0.5
    "\x00\x00\x00\x00"                  // points
    "\x00"                              // flag byte
    "\x00"                              // spare flag
    "\x00\x00"                          // no named values
    "\x04"                              // no difficulty chosen
    "\x00\x00\x00\x00"                  // stage 0
    "\xFF\xFF\xFF\xFF"                  // level -1
    "\x00\x00\x00\x00"                  // level score
    "\x00\x00\x00\x00"                  // score
    "\x00\x00\x00\x00"                  // reserved
    "\x00\x00\x00\x00\x01"              // spare, no-moves box, started, in progress, free tiles
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"  // thirteen tips
    "\x03\x00\x00\x00"                  // three level results
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00"                          // two reward flags
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"  // six statistics counters
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x1E\x00\x00\x00"                  // preset: shuffle recharge 30
    "\x1E\x00\x00\x00"                  // hint recharge 30
    "\x03\x00\x00\x00"                  // glitter recharge 3
    "\x00\x01\x01";                     // timer, free tiles, bonus time

// Where the reward flags end in kFreshData.
constexpr size_t kAfterRewardFlags = 105;

std::string U16(size_t value) { return std::string{char(value & 0xFF), char((value >> 8) & 0xFF)}; }

// A pair time of the preset's binary form: thousandths of a second, then the game type.
std::string PairTimeBytes(int32_t thousandths, int32_t type) {
    std::string bytes;
    for (int32_t v : {thousandths, type})
        for (int i = 0; i < 4; ++i) bytes += char((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return bytes;
}

// `count` pair times of a preset never chosen: 5.0 s for game type 0.
std::string UnchosenPairTimes(size_t count) {
    std::string bytes;
    for (size_t i = 0; i < count; ++i) bytes += PairTimeBytes(5000, 0);
    return bytes;
}

// The help-page record that ends a profile holding more than the file's layout has room for:
// the flags of the pages from 8 on, their number, the number of pair times, the tag.
std::string HelpPageRecord(size_t pairTimes, const std::string& pages = std::string(kHelpRecordPages, '\0')) {
    return pages + U16(pages.size()) + U16(pairTimes) + "more";
}

// The game-type table has help pages past the tips' flags, or another number of types than
// the layout's seven: every profile then ends with the record.
bool TableOutgrowsTheLayout() {
    for (const GameTypeRow& row : AllGameTypes())
        if (row.mHelpPage >= kFirstPageOfHelpRecord) return true;
    return GameTypeCount() != kPairTimesWithoutRecord;
}

// What a profile of this game holds after its preset's pair times: nothing, or the record
// with no page shown.
std::string RecordOfThisTable() { return TableOutgrowsTheLayout() ? HelpPageRecord(GameTypeCount()) : ""; }

// The whole file: then one pair time for every row of the game-type table, each 5.0 s for
// game type 0.
std::string FreshData() { return std::string(kFreshData, sizeof(kFreshData) - 1) + UnchosenPairTimes(GameTypeCount()) + RecordOfThisTable(); }

// A fresh profile as the game saved it while the shipped table's seven game types were all
// it had, with the earlier form of the help-page record after the reward flags: `pages`
// flags set to `flag`, their number and the tag "help".
std::string EarlierFreshData(size_t pages = kHelpRecordPages, char flag = '\0') {
    std::string data = std::string(kFreshData, sizeof(kFreshData) - 1) + UnchosenPairTimes(7);
    return data.insert(kAfterRewardFlags, std::string(pages, flag) + U16(pages) + "help");
}

// The data without the help-page record that ends it, if one does.
std::string WithoutHelpPageRecord(const std::string& data) {
    if (data.size() < 8 || data.compare(data.size() - 4, 4, "more") != 0) return data;
    const size_t pages = size_t(uint8_t(data[data.size() - 8])) | size_t(uint8_t(data[data.size() - 7])) << 8;
    return data.substr(0, data.size() - 8 - pages);
}

std::string LogText() {
    DestroyLog();
    return ReadFile(UserFolder() + "/log.txt");
}

// Lines of earlier tests of the process go; the log starts again with the next line.
void ClearLog() {
    DestroyLog();
    std::remove((UserFolder() + "/log.txt").c_str());
}

class RecordingListener : public TBaseUserInfoListener {
public:
    void OnUserValueAdded(const std::string& name, const std::string& value) override {
        calls.push_back("added " + name + "=" + value);
    }
    void OnUserValueChanged(const std::string& name, const std::string& value) override {
        calls.push_back("changed " + name + "=" + value);
    }
    void OnMahjongSettingsChanged() override { calls.push_back("preset"); }
    std::vector<std::string> calls;
};

class UserInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseGameIdentity();
        EmptyUserFolder();
        gStageCatalog.Clear();
        DeleteRewards();
        gRewardConnector.ResetAll();
        XmlElement stages(kStages);
        ParseStagesElement(stages.get());
        XmlElement rewards(kRewards);
        ReadRewardList(rewards.get());
    }
    void TearDown() override {
        gStageCatalog.Clear();
        DeleteRewards();
        gRewardConnector.ResetAll();
    }
    static std::string UserFile(const std::string& name) { return UserFolder() + "/" + name; }

    // A profile with something in every field of the file.
    static void FillIn(TUserInfo& profile) {
        profile.mMusicVolume = 0.4567f;
        profile.mVoiceVolume = 0.25f;
        profile.mSoundVolume = 1.0f;
        profile.mPoints = 77;
        profile.SetFlagByte();
        profile.mSpareFlag = true;
        profile.AddValue("NewGame", "true");
        profile.AddValue("T", "");
        profile.mDifficultyMode = 2;
        UserProgress& record = profile.GetCurrentProgress();
        record.mStage = 2;
        record.mLevel = 0;
        record.mLevelScore = 15;
        record.mScore = 1234;
        record.mReserved = 9;
        record.mHideNoMovesBox = true;
        record.mStarted = true;
        record.mShowFreeTiles = false;
        record.mTipShown[0] = record.mTipShown[12] = true;
        *record.HelpPageShown(3) = true;  // among the tips' flags
        record.mLevelResults[1] = LevelResult{0, 61, 900, 3};
        gRewardList[1]->mGot = true;
        gRewardConnector.mTotalScore = 1234;
        gRewardConnector.mLevelsCompleted = 1;
        gRewardConnector.m3StarLevels = 1;
        gRewardConnector.mRemovedColls = 40;
        TBaseMahjongSettings preset;
        preset.mHintRecharge = 12;
        preset.mUseTimer = true;
        preset.NormalisePairTimes();
        preset.mPairTimes[3].mTime = 2.5f;
        profile.SetMahjongSettings(preset);
    }
};

}  // namespace

TEST_F(UserInfoTest, FreshProfileSavesAsTheFileLayoutAndLoadsBackEqual) {
    TUserInfo fresh;
    ASSERT_TRUE(fresh.Save("user:user1"));
    const std::string golden = WithChecksum(FreshData());
    EXPECT_EQ(ReadFile(UserFile("user1")), golden);
    EXPECT_FALSE(PathExists(UserFile("user1.tmp")));

    // Filled in, with two pages of the help-page record shown.
    TUserInfo filled;
    FillIn(filled);
    *filled.GetCurrentProgress().HelpPageShown(8) = *filled.GetCurrentProgress().HelpPageShown(31) = true;
    ASSERT_TRUE(filled.Save("user:user2"));
    gRewardList[1]->mGot = false;
    gRewardConnector.ResetAll();

    TUserInfo back;
    EXPECT_TRUE(back.Load("user:user2"));
    EXPECT_FLOAT_EQ(back.mMusicVolume, 0.456f);  // thousandths, truncated
    EXPECT_FLOAT_EQ(back.mVoiceVolume, 0.25f);
    EXPECT_FLOAT_EQ(back.mSoundVolume, 1.0f);
    EXPECT_EQ(back.mPoints, 77);
    EXPECT_EQ(back.mFlagByte, 1);
    EXPECT_TRUE(back.mSpareFlag);
    ASSERT_EQ(back.mValues.size(), 2u);
    EXPECT_EQ(back.mValues[0].mName, "NewGame");
    EXPECT_EQ(back.mValues[1].mValue, "");
    EXPECT_EQ(back.mDifficultyMode, 2);
    const UserProgress& record = back.mProgress[0];
    EXPECT_EQ(record.mStage, 2);
    EXPECT_EQ(record.mLevel, 0);
    EXPECT_EQ(record.mLevelScore, 15);
    EXPECT_EQ(record.mScore, 1234);
    EXPECT_EQ(record.mReserved, 9);
    EXPECT_TRUE(record.mHideNoMovesBox);
    EXPECT_TRUE(record.mStarted);
    EXPECT_FALSE(record.mLevelInProgress);
    EXPECT_FALSE(record.mShowFreeTiles);
    EXPECT_TRUE(record.mTipShown[0]);
    EXPECT_FALSE(record.mTipShown[1]);
    EXPECT_TRUE(record.mTipShown[12]);
    EXPECT_TRUE(record.mTipShown[3]);  // help page 3
    for (int page = kFirstPageOfHelpRecord; page < kFirstPageOfHelpRecord + kHelpRecordPages; ++page)
        EXPECT_EQ(record.mHelpPageShown[page - kFirstPageOfHelpRecord], page == 8 || page == 31) << page;
    ASSERT_EQ(record.mLevelResults.size(), 3u);
    EXPECT_EQ(record.mLevelResults[1].mTime, 61);
    EXPECT_EQ(record.mLevelResults[1].mBestScore, 900);
    EXPECT_EQ(record.mLevelResults[1].mBestStars, 3);
    EXPECT_FALSE(gRewardList[0]->mGot);
    EXPECT_TRUE(gRewardList[1]->mGot);
    EXPECT_FALSE(gRewardList[1]->mNew);
    EXPECT_EQ(gRewardConnector.mTotalScore, 1234);
    EXPECT_EQ(gRewardConnector.mRemovedColls, 40);
    EXPECT_EQ(gRewardConnector.m3StarLevels, 1);
    EXPECT_EQ(back.GetMahjongSettings().mHintRecharge, 12);
    EXPECT_TRUE(back.GetMahjongSettings().mUseTimer);
    EXPECT_FLOAT_EQ(back.GetMahjongSettings().mPairTimes[3].mTime, 2.5f);
    EXPECT_EQ(back.GetMahjongSettings().mPairTimes[3].mGameType, 9);

    // Saved again, the loaded profile gives the same file.
    ASSERT_TRUE(back.Save("user:user3"));
    EXPECT_EQ(ReadFile(UserFile("user3")), ReadFile(UserFile("user2")));
}

// The shipped game's profiles are the file's layout byte for byte: a fresh one with no
// level and no reward is 166 bytes with the checksum F6F89495, and a played one holds no
// byte more than its fields.
TEST_F(UserInfoTest, AFreshProfileOfNoLevelsAndNoRewardsIsTheLayoutsBytes) {
    gStageCatalog.Clear();
    DeleteRewards();
    TUserInfo fresh;
    ASSERT_TRUE(fresh.Save("user:user1"));
    const std::string data = std::string(
        "\xE8\x03\x00\x00" "\x90\x01\x00\x00" "\xF4\x01\x00\x00" "\xF4\x01\x00\x00"  // header, volumes
        "\x00\x00\x00\x00" "\x00" "\x00" "\x00\x00"                                  // points, flags, no values
        "\x04" "\x00\x00\x00\x00" "\xFF\xFF\xFF\xFF" "\x00\x00\x00\x00"              // mode, stage, level, level score
        "\x00\x00\x00\x00" "\x00\x00\x00\x00"                                        // score, reserved
        "\x00\x00\x00\x00\x01" "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"  // flags, tips
        "\x00\x00\x00\x00"                                                           // no level results
        "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"                           // statistics
        "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x1E\x00\x00\x00" "\x1E\x00\x00\x00" "\x03\x00\x00\x00" "\x00\x01\x01"      // preset
        "\x88\x13\x00\x00\x00\x00\x00\x00" "\x88\x13\x00\x00\x00\x00\x00\x00"
        "\x88\x13\x00\x00\x00\x00\x00\x00" "\x88\x13\x00\x00\x00\x00\x00\x00"
        "\x88\x13\x00\x00\x00\x00\x00\x00" "\x88\x13\x00\x00\x00\x00\x00\x00"
        "\x88\x13\x00\x00\x00\x00\x00\x00",
        162);
    if (!TableOutgrowsTheLayout()) {
        EXPECT_EQ(ReadFile(UserFile("user1")), std::string("\x95\x94\xF8\xF6", 4) + data);
    } else {
        // A table grown past the layout adds its pair times and the record.
        EXPECT_EQ(ReadFile(UserFile("user1")), WithChecksum(data + UnchosenPairTimes(GameTypeCount() - 7) + RecordOfThisTable()));
    }
}

TEST_F(UserInfoTest, APlayedProfileSavesAsTheFileLayoutByteForByte) {
    TUserInfo played;
    FillIn(played);
    ASSERT_TRUE(played.Save("user:user1"));
    std::string data = std::string(
        "\xE8\x03\x00\x00"                  // header
        "\xC8\x01\x00\x00"                  // music volume 0.456
        "\xFA\x00\x00\x00"                  // voice volume 0.25
        "\xE8\x03\x00\x00"                  // sound volume 1.0
        "\x4D\x00\x00\x00"                  // points 77
        "\x01" "\x01"                       // flag byte, spare flag
        "\x02\x00"                          // two named values
        "\x07\x00" "NewGame" "\x04\x00" "true" "\x01\x00" "T" "\x00\x00"
        "\x02"                              // expert
        "\x02\x00\x00\x00" "\x00\x00\x00\x00" "\x0F\x00\x00\x00"  // stage 2, level 0, level score 15
        "\xD2\x04\x00\x00" "\x09\x00\x00\x00"                      // score 1234, reserved 9
        "\x00\x01\x01\x00\x00"              // spare, no-moves box, started, in progress, free tiles
        "\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x01"  // tips 0 and 12, help page 3
        "\x03\x00\x00\x00"                  // three level results, the second played
        "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x3D\x00\x00\x00\x84\x03\x00\x00\x03\x00\x00\x00"
        "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x01"                          // the second reward got
        "\xD2\x04\x00\x00" "\x28\x00\x00\x00" "\x01\x00\x00\x00"  // total score, collected tiles, levels
        "\x00\x00\x00\x00" "\x00\x00\x00\x00" "\x01\x00\x00\x00"  // no shuffle, no hint, three stars
        "\x1E\x00\x00\x00" "\x0C\x00\x00\x00" "\x03\x00\x00\x00"  // recharges 30, 12, 3
        "\x01\x01\x01",                     // timer, free tiles, bonus time
        164);
    // One pair time per game type in the table's order, 5.0 s, the fourth 2.5 s.
    for (size_t i = 0; i < GameTypeCount(); ++i) data += PairTimeBytes(i == 3 ? 2500 : 5000, GameTypeRows()[i].mCode);
    if (!TableOutgrowsTheLayout()) {
        EXPECT_EQ(data.substr(164), PairTimeBytes(5000, 0) + PairTimeBytes(5000, 4) + PairTimeBytes(5000, 6) +
                                        PairTimeBytes(2500, 9) + PairTimeBytes(5000, 10) + PairTimeBytes(5000, 11) +
                                        PairTimeBytes(5000, 14));
    }
    EXPECT_EQ(ReadFile(UserFile("user1")), WithChecksum(data + RecordOfThisTable()));
}

// The record ends the file only when the profile holds what the layout has no room for; it
// then reads back whole and saves again the same.
TEST_F(UserInfoTest, TheHelpPageRecordIsWrittenOnlyForWhatTheLayoutHasNoRoomFor) {
    const std::string layout = std::string(kFreshData, sizeof(kFreshData) - 1) + UnchosenPairTimes(GameTypeCount());
    std::string page8(kHelpRecordPages, '\0'), page31(kHelpRecordPages, '\0');
    page8[0] = '\x01';
    page31[23] = '\x01';
    const struct {
        const char* name;
        std::function<void(TUserInfo&)> change;
        std::string expected;
    } cases[] = {
        {"nothing more", [](TUserInfo&) {}, layout + RecordOfThisTable()},
        {"help page 8 shown", [](TUserInfo& p) { *p.GetCurrentProgress().HelpPageShown(8) = true; },
         layout + HelpPageRecord(GameTypeCount(), page8)},
        {"help page 31 shown", [](TUserInfo& p) { *p.GetCurrentProgress().HelpPageShown(31) = true; },
         layout + HelpPageRecord(GameTypeCount(), page31)},
        {"pages past the record's own kept", [](TUserInfo& p) { p.GetCurrentProgress().mLaterHelpPages = {1, 0, 7}; },
         layout + HelpPageRecord(GameTypeCount(), std::string(kHelpRecordPages, '\0') + std::string("\x01\x00\x07", 3))},
        {"a pair time of a game type the table lacks",
         [](TUserInfo& p) { p.GetMahjongSettings().mPairTimes.push_back(PairTime{3.5f, 99}); },
         layout + PairTimeBytes(3500, 99) + HelpPageRecord(GameTypeCount() + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUserInfo profile;
        c.change(profile);
        ASSERT_TRUE(profile.Save("user:user1"));
        EXPECT_EQ(ReadFile(UserFile("user1")), WithChecksum(c.expected));
        TUserInfo back;
        back.GetCurrentProgress().mLaterHelpPages = {5};
        EXPECT_TRUE(back.Load("user:user1"));
        EXPECT_EQ(back.GetMahjongSettings().mPairTimes.size(), profile.GetMahjongSettings().mPairTimes.size());
        EXPECT_EQ(back.GetCurrentProgress().mLaterHelpPages, profile.GetCurrentProgress().mLaterHelpPages);
        ASSERT_TRUE(back.Save("user:user2"));
        EXPECT_EQ(ReadFile(UserFile("user2")), ReadFile(UserFile("user1")));
    }
}

// A profile a game with more game types saved: that game's record gives its number of pair
// times, so this game reads the reward flags, the statistics and the preset where they are,
// keeps the pair times and help pages it does not know, and writes them back unchanged.
// (tests/progress/ShippedListsTest.cpp reads such a profile as the game with one more type
// saved it.)
TEST_F(UserInfoTest, AProfileOfAGameWithMoreGameTypesIsReadWhereItLiesAndWrittenBackUnchanged) {
    ClearLog();
    TUserInfo source;
    FillIn(source);
    ASSERT_TRUE(source.Save("user:user1"));
    const std::string layout = WithoutHelpPageRecord(ReadFile(UserFile("user1")).substr(4));
    for (size_t more : {size_t(1), size_t(3)}) {
        for (size_t pages : {size_t(kHelpRecordPages), size_t(kHelpRecordPages + 5)}) {
            SCOPED_TRACE(std::to_string(more) + " more types, " + std::to_string(pages) + " pages");
            // Its types after ours, and page flags: ours for pages 8 and 10, the rest past ours.
            std::string newer = layout;
            for (size_t i = 0; i < more; ++i) newer += PairTimeBytes(int32_t(3000 + 500 * i), int32_t(100 + i));
            std::string flags(pages, '\0');
            flags[0] = flags[2] = '\x01';
            if (pages > size_t(kHelpRecordPages)) flags[pages - 1] = '\x01';
            newer += HelpPageRecord(GameTypeCount() + more, flags);
            ASSERT_TRUE(WriteFile(UserFile("user2"), WithChecksum(newer)));
            gRewardList[1]->mGot = false;
            gRewardConnector.ResetAll();
            TUserInfo back;
            EXPECT_TRUE(back.Load("user:user2"));
            EXPECT_TRUE(gRewardList[1]->mGot);
            EXPECT_FALSE(gRewardList[0]->mGot);
            EXPECT_EQ(gRewardConnector.mTotalScore, 1234);
            EXPECT_EQ(gRewardConnector.mRemovedColls, 40);
            EXPECT_EQ(gRewardConnector.m3StarLevels, 1);
            const TBaseMahjongSettings& preset = back.GetMahjongSettings();
            EXPECT_EQ(preset.mHintRecharge, 12);
            EXPECT_EQ(preset.mShuffleRecharge, 30);
            EXPECT_TRUE(preset.mUseTimer);
            EXPECT_FLOAT_EQ(preset.GetPairTime(GameTypeRows()[3].mCode), 2.5f);
            EXPECT_FLOAT_EQ(preset.GetPairTime(100), 3.0f);
            ASSERT_EQ(preset.mPairTimes.size(), GameTypeCount() + more);
            const UserProgress& record = back.mProgress[0];
            EXPECT_TRUE(record.mTipShown[3]);  // help page 3
            for (int page = kFirstPageOfHelpRecord; page < kFirstPageOfHelpRecord + kHelpRecordPages; ++page)
                EXPECT_EQ(record.mHelpPageShown[page - kFirstPageOfHelpRecord], page == 8 || page == 10) << page;
            EXPECT_EQ(record.mLaterHelpPages.size(), pages - kHelpRecordPages);
            EXPECT_EQ(record.mLevelResults[1].mBestScore, 900);

            ASSERT_TRUE(back.Save("user:user3"));
            EXPECT_EQ(ReadFile(UserFile("user3")), WithChecksum(newer));

            // A difficulty chosen here: its preset replaces the pair times, the other game
            // gives its types those of the difficulty; the page flags stay.
            back.SetMahjongSettings(TBaseMahjongSettings());
            ASSERT_TRUE(back.Save("user:user3"));
            TUserInfo chosen;
            EXPECT_TRUE(chosen.Load("user:user3"));
            EXPECT_EQ(chosen.GetMahjongSettings().mPairTimes.size(), GameTypeCount());
            EXPECT_TRUE(*chosen.GetCurrentProgress().HelpPageShown(10));
            EXPECT_EQ(chosen.GetCurrentProgress().mLaterHelpPages, record.mLaterHelpPages);
        }
    }
    EXPECT_NE(LogText().find("profile preset holds " + std::to_string(GameTypeCount() + 1) +
                             " pair times, 1 of game types this game does not know, kept"),
              std::string::npos);
}

// A profile a build with one saved value more saved: the value lies in the added-values
// block after the reward flags. This build reads every field where it lies, keeps the
// value's bytes and writes them back in their place, in the file and in its copy; a new
// game drops them with the progress. With the help-page record after the preset or
// without it, and with the pair time of a game type this build lacks.
TEST_F(UserInfoTest, AProfileWithAValueOfALaterBuildReadsWholeAndIsSavedBackWithTheValue) {
    const struct {
        const char* name;
        std::function<void(TUserInfo&)> change;
    } cases[] = {
        {"the file's layout", [](TUserInfo&) {}},
        {"help page 8 shown", [](TUserInfo& p) { *p.GetCurrentProgress().HelpPageShown(8) = true; }},
        {"a pair time of a game type the table lacks",
         [](TUserInfo& p) { p.GetMahjongSettings().mPairTimes.push_back(PairTime{3.5f, 99}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUserInfo source;
        FillIn(source);
        c.change(source);
        ASSERT_TRUE(source.Save("user:user1"));
        const std::string saved = ReadFile(UserFile("user1"));
        const std::string data = saved.substr(4);
        const size_t pairTimes = source.GetMahjongSettings().mPairTimes.size();
        const size_t recordBytes = data.size() - WithoutHelpPageRecord(data).size();
        const std::string newer = WithChecksum(WithAddedValues(data, ValuesOfALaterBuild(), pairTimes, recordBytes));
        ASSERT_TRUE(WriteFile(UserFile("user2"), newer));
        gRewardList[1]->mGot = false;
        gRewardConnector.ResetAll();

        TUserInfo back;
        EXPECT_TRUE(back.Load("user:user2"));
        EXPECT_EQ(back.mAddedValues.mLater, std::vector<uint8_t>({0x2A, 0, 0, 0}));
        EXPECT_EQ(back.mProgress[0].mLevelResults[1].mBestScore, 900);
        EXPECT_TRUE(gRewardList[1]->mGot);
        EXPECT_EQ(gRewardConnector.mRemovedColls, 40);
        EXPECT_EQ(back.GetMahjongSettings().mHintRecharge, 12);
        EXPECT_FLOAT_EQ(back.GetMahjongSettings().mPairTimes[3].mTime, 2.5f);
        ASSERT_TRUE(back.Save("user:user3"));
        EXPECT_EQ(ReadFile(UserFile("user3")), newer);
        EXPECT_EQ(ReadFile(UserFile("user3.good")), newer);
        // Every other field as the build saved it: without the value, the file this build
        // saved before.
        back.mAddedValues.mLater.clear();
        ASSERT_TRUE(back.Save("user:user4"));
        EXPECT_EQ(ReadFile(UserFile("user4")), saved);

        // A new game (a new player too) starts without the later build's values.
        EXPECT_TRUE(back.Load("user:user3"));
        back.Reset();
        FillIn(back);
        c.change(back);
        ASSERT_TRUE(back.Save("user:user5"));
        EXPECT_EQ(ReadFile(UserFile("user5")), saved);
    }
}

// A value of the added-values table through the profile's file, on a table of the test's
// own (the game's has no row yet; progress/AddedValues.h): at its default the file is the
// layout byte for byte, no block; set, it is saved in the block right after the reward
// flags, before a later build's bytes, and loads back; a new game sets it back to its
// default; a value outside its row's range makes the file damaged.
TEST_F(UserInfoTest, AValueOfTheAddedValuesTableIsSavedInTheBlockAndLoadsBack) {
    static const std::vector<AddedValueRow> rows = {{"Count", 4, 5, 0, 1000}};
    const auto block = [](int32_t value, const std::string& later = "") {
        const std::string values = std::string{char(value), char(value >> 8), char(value >> 16), char(value >> 24)} + later;
        return values + std::string{char(values.size()), 0, 0, 0} + "adds";
    };
    TUserInfo source;
    source.mAddedValues = TAddedValues(rows);
    source.Reset();
    EXPECT_EQ(source.mAddedValues.Value(0), 5);
    ASSERT_TRUE(source.Save("user:user1"));
    EXPECT_EQ(ReadFile(UserFile("user1")), WithChecksum(FreshData()));

    source.mAddedValues.Value(0) = 77;
    ASSERT_TRUE(source.Save("user:user2"));
    EXPECT_EQ(ReadFile(UserFile("user2")), WithChecksum(FreshData().insert(kAfterRewardFlags, block(77))));
    TUserInfo back;
    back.mAddedValues = TAddedValues(rows);
    EXPECT_TRUE(back.Load("user:user2"));
    EXPECT_EQ(back.mAddedValues.Value(0), 77);
    // With a later build's value after it: kept and written back after it.
    const std::string later = WithChecksum(FreshData().insert(kAfterRewardFlags, block(77, "\x2A")));
    ASSERT_TRUE(WriteFile(UserFile("user3"), later));
    EXPECT_TRUE(back.Load("user:user3"));
    EXPECT_EQ(back.mAddedValues.mLater, std::vector<uint8_t>{0x2A});
    ASSERT_TRUE(back.Save("user:user4"));
    EXPECT_EQ(ReadFile(UserFile("user4")), later);
    back.Reset();
    EXPECT_EQ(back.mAddedValues.Value(0), 5);
    EXPECT_TRUE(back.mAddedValues.mLater.empty());

    ASSERT_TRUE(WriteFile(UserFile("user5"), WithChecksum(FreshData().insert(kAfterRewardFlags, block(1001)))));
    TUserInfo outside;
    outside.mAddedValues = TAddedValues(rows);
    EXPECT_FALSE(outside.Load("user:user5"));
    EXPECT_EQ(outside.mAddedValues.Value(0), 5);
}

TEST_F(UserInfoTest, DamagedFilesNeverCrashAndAreKeptAside) {
    TUserInfo source;
    FillIn(source);
    *source.GetCurrentProgress().HelpPageShown(9) = true;  // the file ends with the help-page record
    ASSERT_TRUE(source.Save("user:user1"));
    const std::string good = ReadFile(UserFile("user1"));
    const std::string data = good.substr(4);

    struct Variant {
        std::string name, bytes;
        bool checksumOk;
        bool oneBitFlipped = false;  // mended by its checksum
    };
    std::vector<Variant> variants = {{"empty", "", false}, {"checksum only", "\0\0\0\0", true}};
    variants[1].bytes.assign(4, '\0');
    for (size_t cut = 1; cut < good.size(); ++cut)
        variants.push_back({"cut to " + std::to_string(cut), good.substr(0, cut), false});
    for (size_t i = 0; i < good.size(); ++i) {
        std::string oneBit = good;
        oneBit[i] = static_cast<char>(oneBit[i] ^ (0x80 >> (i % 8)));
        variants.push_back({"a bit of byte " + std::to_string(i) + " flipped", oneBit, false, true});
        std::string flipped = good;
        flipped[i] = static_cast<char>(~flipped[i]);
        variants.push_back({"byte " + std::to_string(i) + " flipped", flipped, false});
        if (i < 4) continue;
        // The same flip behind a matching checksum reaches the reader itself.
        variants.push_back({"byte " + std::to_string(i) + " flipped, checksum fixed", WithChecksum(flipped.substr(4)), true});
    }
    for (size_t cut = 0; cut < data.size(); ++cut)
        variants.push_back({"data cut to " + std::to_string(cut) + ", checksum fixed", WithChecksum(data.substr(0, cut)), true});

    for (const Variant& v : variants) {
        // With no copy beside it, as an older build left the folder (a file read whole
        // leaves one: tests/progress/ProfileFilesTest.cpp reads damaged files from it).
        std::remove(UserFile("user5.good").c_str());
        ASSERT_TRUE(WriteFile(UserFile("user5"), v.bytes));
        TUserInfo profile;
        profile.mMusicVolume = 0.75f;
        profile.AddValue("kept", "yes");
        profile.GetCurrentProgress().mScore = 55;
        bool loaded = profile.Load("user:user5");
        // A file that loads stays where it is; a damaged one is kept aside, byte for byte,
        // and nothing lies under its name for a save to replace; one flipped bit is put
        // back and the mended file written in its place.
        if (v.oneBitFlipped) {
            EXPECT_TRUE(loaded) << v.name;
            EXPECT_EQ(ReadFile(UserFile("user5")), good) << v.name;
            EXPECT_EQ(ReadFile(UserFile("user5.damaged")), v.bytes) << v.name;
            std::remove(UserFile("user5.damaged").c_str());
            continue;
        }
        if (PathExists(UserFile("user5"))) {
            EXPECT_EQ(ReadFile(UserFile("user5")), v.bytes) << v.name;
            EXPECT_TRUE(v.checksumOk) << v.name;
        } else {
            EXPECT_EQ(ReadFile(UserFile("user5.damaged")), v.bytes) << v.name;
            EXPECT_FALSE(loaded) << v.name;
            std::remove(UserFile("user5.damaged").c_str());
        }
        EXPECT_LE(profile.mDifficultyMode, 4) << v.name;
        EXPECT_EQ(profile.mProgress[0].mLevelResults.size() >= 3, true) << v.name;
        if (!v.checksumOk) {
            EXPECT_FALSE(loaded) << v.name;
            EXPECT_FLOAT_EQ(profile.mMusicVolume, 0.75f) << v.name;
            EXPECT_TRUE(profile.HasPair("kept", "yes")) << v.name;
            EXPECT_EQ(profile.GetCurrentProgress().mScore, 55) << v.name;
        }
        // Whatever was read, the profile saves a file that loads back whole.
        ASSERT_TRUE(profile.Save("user:user6")) << v.name;
        TUserInfo again;
        EXPECT_TRUE(again.Load("user:user6")) << v.name;
    }
}

TEST_F(UserInfoTest, TwoFlippedBitsAreKeptAsideToldOnceAndLogged) {
    struct Listener : TDamagedFileListener {
        void OnFirstDamagedFile(const std::string& keptPath) override { kept.push_back(keptPath); }
        std::vector<std::string> kept;
    } listener;
    SetDamagedFileListener(&listener);
    ResetDamagedFiles();
    ClearLog();
    TUserInfo source;
    FillIn(source);
    ASSERT_TRUE(source.Save("user:user1"));
    ASSERT_TRUE(source.Save("user:user2"));
    // No copies beside them, as an older build left the folder.
    for (const char* copy : {"user1.good", "user2.good"}) std::remove(UserFile(copy).c_str());
    std::string flipped = ReadFile(UserFile("user1"));
    // Two bytes: one alone would be put back by the checksum.
    flipped[40] = static_cast<char>(flipped[40] ^ 0x10);
    flipped[44] = static_cast<char>(flipped[44] ^ 0x01);
    for (const char* name : {"user1", "user2"}) {
        ASSERT_TRUE(WriteFile(UserFile(name), flipped));
        TUserInfo profile;
        EXPECT_FALSE(profile.Load(std::string("user:") + name));
        EXPECT_EQ(ReadFile(UserFile(std::string(name) + ".damaged")), flipped);
    }
    // The player is told of the first one; the log names both.
    ASSERT_EQ(listener.kept.size(), 1u);
    EXPECT_EQ(listener.kept[0], UserFile("user1.damaged"));
    const std::string log = LogText();
    for (const char* name : {"user1", "user2"})
        EXPECT_NE(log.find("damaged profile file " + UserFile(name) + " kept aside as " + UserFile(name) + ".damaged"),
                  std::string::npos)
            << log;
    SetDamagedFileListener(nullptr);
}

TEST_F(UserInfoTest, CountsThatDoNotFitLoadAFreshProfileAndKeepTheFileAside) {
    const std::string data = FreshData();
    // Offsets in the data: the pair count, the level-result count and the reward flags.
    const size_t kPairCount = 22, kResultCount = 63;
    struct Case {
        const char* name;
        std::string data;
    };
    std::vector<Case> cases;
    std::string pairs = data;
    pairs[kPairCount] = '\xFF';
    pairs[kPairCount + 1] = '\xFF';
    cases.push_back({"65535 named values", pairs});
    std::string longString = data.substr(0, kPairCount) + std::string("\x01\x00\x00\x30", 4) + "ab" +
                             data.substr(kPairCount + 2);
    cases.push_back({"a name longer than the file", longString});
    // The fewest results of 12 bytes that no longer fit in the bytes after their count,
    // whatever the file's size, and counts far beyond.
    const uint32_t justTooMany = static_cast<uint32_t>((data.size() - kResultCount - 4) / 12 + 1);
    for (uint32_t count : {justTooMany, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u}) {
        std::string results = data;
        for (size_t i = 0; i < 4; ++i) results[kResultCount + i] = static_cast<char>(count >> (8 * i));
        cases.push_back({"level results", results});
    }
    std::string longValue = data.substr(0, kPairCount) + std::string("\x01\x00\x01\x00" "a" "\x05\x00" "ab", 9);
    cases.push_back({"a value longer than the file", longValue});

    for (const Case& c : cases) {
        const std::string file = WithChecksum(c.data);
        ASSERT_TRUE(WriteFile(UserFile("user4"), file));
        TUserInfo profile;
        FillIn(profile);
        EXPECT_FALSE(profile.Load("user:user4")) << c.name;
        // The player's volumes and values stay; progress, rewards and statistics start afresh.
        EXPECT_FLOAT_EQ(profile.mMusicVolume, 0.4567f) << c.name;
        EXPECT_TRUE(profile.HasPair("NewGame", "true")) << c.name;
        EXPECT_EQ(profile.mDifficultyMode, 4) << c.name;
        EXPECT_EQ(profile.mProgress[0].mScore, 0) << c.name;
        EXPECT_EQ(profile.mProgress[0].mLevel, -1) << c.name;
        EXPECT_EQ(profile.mProgress[0].mLevelResults.size(), 3u) << c.name;
        EXPECT_EQ(profile.mProgress[0].mLevelResults[1].mBestScore, 0) << c.name;
        EXPECT_FALSE(gRewardList[1]->mGot) << c.name;
        EXPECT_EQ(gRewardConnector.mTotalScore, 0) << c.name;
        EXPECT_FALSE(PathExists(UserFile("user4"))) << c.name;
        EXPECT_EQ(ReadFile(UserFile("user4.damaged")), file) << c.name;
        std::remove(UserFile("user4.damaged").c_str());
    }
    EXPECT_NE(LogText().find("damaged profile " + UserFolder() + "/user4: its counts do not fit in it, loaded as a new profile"),
              std::string::npos);
}

// Older and newer files of the same player: a file ends early where fields, rewards or
// levels were added since it was saved, and runs on where some were taken away.
TEST_F(UserInfoTest, ProfilesKeepProgressAcrossChangedRewardsAndLevels) {
    ClearLog();
    const std::string shipped = ReadFile(BuildDir() + "/assets/rewards.xml");
    TiXmlDocument asShipped;
    asShipped.Parse(shipped.c_str());
    ASSERT_TRUE(asShipped.RootElement());
    TiXmlDocument oneRemoved(asShipped), oneAdded(asShipped);
    TiXmlElement* third = oneRemoved.RootElement()->FirstChildElement("reward")->NextSiblingElement("reward")->NextSiblingElement("reward");
    oneRemoved.RootElement()->RemoveChild(third);
    TiXmlElement added("reward");
    added.SetAttribute("type", "scores");
    added.SetAttribute("value", "99999");
    oneAdded.RootElement()->InsertEndChild(added);
    auto useRewards = [](const TiXmlDocument& doc) {
        DeleteRewards();
        ReadRewardList(doc.RootElement());
    };
    useRewards(asShipped);
    const size_t shippedCount = gRewardList.size();
    ASSERT_GE(shippedCount, 4u);

    TUserInfo source;
    FillIn(source);
    source.mProgress[0].mStage = 0;
    source.mProgress[0].mLevel = 1;
    *source.mProgress[0].HelpPageShown(8) = *source.mProgress[0].HelpPageShown(31) = true;  // the file ends with the record
    gRewardList.back()->mGot = true;  // the last flag, which a list one shorter has no reward for
    gRewardConnector.mLevelsCompleted = 2;  // read back over the reset below
    ASSERT_TRUE(source.Save("user:user1"));
    const std::string saved = ReadFile(UserFile("user1"));

    const char* kMoreLevels = "<stages><stage><level/><level/></stage><stage/><stage><level/><level/><level/></stage></stages>";
    const char* kFewerLevels = "<stages><stage><level/><level/></stage></stages>";
    const struct {
        const char* name;
        const TiXmlDocument* rewards;
        const char* stages;
        bool whole;  // nothing left over after the last field
        size_t results;
        bool savedAsRead;  // saved again, the bytes of the file: nothing of it is dropped
    } cases[] = {
        {"as saved", &asShipped, kStages, true, 3, true},
        {"one reward removed", &oneRemoved, kStages, true, 3, true},
        {"one reward added", &oneAdded, kStages, true, 3, false},
        {"more levels", &asShipped, kMoreLevels, true, 5, false},
        {"fewer levels", &asShipped, kFewerLevels, true, 3, true},
        {"one reward added and fewer levels", &oneAdded, kFewerLevels, true, 3, false},
    };
    for (const auto& c : cases) {
        useRewards(*c.rewards);
        // Whatever the list, every flag and counter comes from the file.
        for (TReward* reward : gRewardList) reward->mGot = true;
        gRewardConnector.ResetAll();
        gStageCatalog.Clear();
        XmlElement stages(c.stages);
        ParseStagesElement(stages.get());
        TUserInfo back;
        EXPECT_EQ(back.Load("user:user1"), c.whole) << c.name;
        EXPECT_EQ(back.mPoints, 77) << c.name;
        EXPECT_TRUE(back.HasPair("NewGame", "true")) << c.name;
        EXPECT_EQ(back.mDifficultyMode, 2) << c.name;
        const UserProgress& record = back.mProgress[0];
        EXPECT_EQ(record.mStage, 0) << c.name;
        EXPECT_EQ(record.mLevel, 1) << c.name;
        EXPECT_EQ(record.mScore, 1234) << c.name;
        EXPECT_TRUE(record.mStarted) << c.name;
        EXPECT_TRUE(record.mTipShown[12]) << c.name;
        EXPECT_TRUE(record.mHelpPageShown[8 - kFirstPageOfHelpRecord]) << c.name;
        EXPECT_TRUE(record.mHelpPageShown[31 - kFirstPageOfHelpRecord]) << c.name;
        ASSERT_EQ(record.mLevelResults.size(), c.results) << c.name;
        EXPECT_EQ(record.mLevelResults[1].mTime, 61) << c.name;
        EXPECT_EQ(record.mLevelResults[1].mBestScore, 900) << c.name;
        EXPECT_EQ(record.mLevelResults[1].mBestStars, 3) << c.name;
        EXPECT_TRUE(gRewardList[1]->mGot) << c.name;
        EXPECT_FALSE(gRewardList[0]->mGot) << c.name;
        // A reward the file does not list is not got; a flag the list has no reward for is kept.
        if (c.rewards == &oneAdded) {
            EXPECT_FALSE(gRewardList.back()->mGot) << c.name;
        }
        EXPECT_EQ(back.mLaterRewardFlags, c.rewards == &oneRemoved ? std::vector<uint8_t>{1} : std::vector<uint8_t>{})
            << c.name;
        // The statistics and the preset after the flags read whole, whatever the list.
        EXPECT_EQ(gRewardConnector.mTotalScore, 1234) << c.name;
        EXPECT_EQ(gRewardConnector.mRemovedColls, 40) << c.name;
        EXPECT_EQ(gRewardConnector.m3StarLevels, 1) << c.name;
        EXPECT_EQ(gRewardConnector.mLevelsCompleted, 2) << c.name;
        const TBaseMahjongSettings& preset = back.GetMahjongSettings();
        EXPECT_EQ(preset.mHintRecharge, 12) << c.name;
        EXPECT_EQ(preset.mShuffleRecharge, 30) << c.name;
        EXPECT_TRUE(preset.mUseTimer) << c.name;
        EXPECT_TRUE(preset.mShowBonusTime) << c.name;
        ASSERT_EQ(preset.mPairTimes.size(), GameTypeCount()) << c.name;
        EXPECT_FLOAT_EQ(preset.mPairTimes[3].mTime, 2.5f) << c.name;
        EXPECT_EQ(preset.mPairTimes[6].mGameType, 14) << c.name;
        EXPECT_EQ(ReadFile(UserFile("user1")), saved) << c.name;
        // Saved with the list of now, it loads back whole with that list; with no reward or
        // level added, it is the file it was read from, the flag of the reward the list lacks
        // and the results of the levels it lacks written back as they were.
        ASSERT_TRUE(back.Save("user:user2")) << c.name;
        if (c.savedAsRead) {
            EXPECT_TRUE(ReadFile(UserFile("user2")) == saved) << c.name;
        }
        TUserInfo again;
        EXPECT_TRUE(again.Load("user:user2")) << c.name;
        EXPECT_EQ(gRewardConnector.mRemovedColls, 40) << c.name;
        EXPECT_EQ(again.GetMahjongSettings().mHintRecharge, 12) << c.name;
    }
    EXPECT_EQ(LogText().find("damaged profile"), std::string::npos);
}

// A profile saved before the game types at the end of the table existed holds fewer pair
// times: its reward flags, statistics and preset still read whole, and each type it lacks
// gets the pair time of the profile's difficulty from the rules (the row's own when the
// rules have no such preset), not the default of a type without an entry.
TEST_F(UserInfoTest, APresetSavedBeforeLaterGameTypesGetsTheirPairTimesFromTheRules) {
    TUserInfo source;
    FillIn(source);  // difficulty 2
    ASSERT_TRUE(source.Save("user:user1"));
    // Such games wrote no help-page record.
    const std::string data = WithoutHelpPageRecord(ReadFile(UserFile("user1")).substr(4));
    const size_t types = GameTypeCount();
    std::string rules = "<rules><settings/><settings/><settings>";
    for (size_t i = 0; i < types; ++i)
        rules += "<time type='" + std::to_string(GameTypeRows()[i].mCode) + "' time='" + std::to_string(7 + i) + "'/>";
    rules += "</settings></rules>";
    XmlElement xml(rules.c_str());
    for (bool withRules : {true, false}) {
        DestroyMahjongSettingsTable();
        if (withRules) GetMahjongSettingsTable()->LoadFromXml(xml.get());
        for (size_t dropped : {size_t(1), size_t(2)}) {
            SCOPED_TRACE(std::to_string(dropped) + (withRules ? " with rules" : " without rules"));
            ASSERT_TRUE(WriteFile(UserFile("user2"), WithChecksum(data.substr(0, data.size() - 8 * dropped))));
            gRewardList[1]->mGot = false;
            gRewardConnector.ResetAll();
            TUserInfo back;
            EXPECT_TRUE(back.Load("user:user2"));
            EXPECT_TRUE(gRewardList[1]->mGot);
            EXPECT_FALSE(gRewardList[0]->mGot);
            EXPECT_TRUE(*back.mProgress[0].HelpPageShown(3));
            EXPECT_EQ(gRewardConnector.mRemovedColls, 40);
            EXPECT_EQ(gRewardConnector.mTotalScore, 1234);
            const TBaseMahjongSettings& preset = back.GetMahjongSettings();
            EXPECT_EQ(preset.mHintRecharge, 12);
            EXPECT_TRUE(preset.mUseTimer);
            ASSERT_EQ(preset.mPairTimes.size(), types);
            for (size_t i = 0; i < types; ++i) {
                const GameTypeRow& row = GameTypeRows()[i];
                EXPECT_EQ(preset.mPairTimes[i].mGameType, row.mCode) << i;
                const float saved = i == 3 ? 2.5f : row.mPairTime;
                const float added = withRules ? static_cast<float>(7 + i) : row.mPairTime;
                EXPECT_FLOAT_EQ(preset.mPairTimes[i].mTime, i + dropped < types ? saved : added) << i;
            }
            // Saved again, it holds every type and reads back the same.
            ASSERT_TRUE(back.Save("user:user3"));
            TUserInfo again;
            EXPECT_TRUE(again.Load("user:user3"));
            EXPECT_EQ(ReadFile(UserFile("user3")).size(), ReadFile(UserFile("user1")).size());
            EXPECT_FLOAT_EQ(again.GetMahjongSettings().mPairTimes.back().mTime, preset.mPairTimes.back().mTime);
        }
    }
    DestroyMahjongSettingsTable();
    EXPECT_NE(LogText().find("profile preset holds"), std::string::npos);
}

// A profile that never chose a difficulty keeps the preset it was made with (every entry of
// type 0): cut to fewer entries, it still reads its reward flags whole.
TEST_F(UserInfoTest, AnUnchosenPresetSavedWithFewerGameTypesReadsWhole) {
    DestroyMahjongSettingsTable();
    TUserInfo source;
    source.mDifficultyMode = kNoDifficultyChosen;
    gRewardList[1]->mGot = true;
    gRewardConnector.mRemovedColls = 40;
    ASSERT_TRUE(source.Save("user:user1"));
    // Such a game wrote no help-page record.
    const std::string data = WithoutHelpPageRecord(ReadFile(UserFile("user1")).substr(4));
    ASSERT_TRUE(WriteFile(UserFile("user2"), WithChecksum(data.substr(0, data.size() - 8))));
    gRewardList[1]->mGot = false;
    gRewardConnector.ResetAll();
    TUserInfo back;
    EXPECT_TRUE(back.Load("user:user2"));
    EXPECT_TRUE(gRewardList[1]->mGot);
    EXPECT_EQ(gRewardConnector.mRemovedColls, 40);
    const TBaseMahjongSettings& preset = back.GetMahjongSettings();
    ASSERT_EQ(preset.mPairTimes.size(), GameTypeCount());
    EXPECT_EQ(preset.mShuffleRecharge, 30);
    // The entry it lacks is added for the last row, with that row's pair time (no rules).
    const GameTypeRow& last = GameTypeRows()[GameTypeCount() - 1];
    EXPECT_EQ(preset.mPairTimes.back().mGameType, last.mCode);
    EXPECT_FLOAT_EQ(preset.mPairTimes.back().mTime, last.mPairTime);
}

// Each game type's help page has a flag of its own: on no tip's flag and on no other
// type's page.
TEST(TipFlags, EveryGameTypesHelpPageHasAFlagOfItsOwn) {
    UserProgress record;
    std::set<const bool*> used;
    for (int tip : kTipIds) used.insert(&record.mTipShown[tip]);
    for (const GameTypeRow& row : AllGameTypes()) {
        const bool* flag = record.HelpPageShown(row.mHelpPage);
        EXPECT_NE(flag, nullptr) << row.mCode << ": help page " << row.mHelpPage
                                 << " has no flag (raise kHelpRecordPages in progress/UserInfo.h)";
        EXPECT_TRUE(!flag || used.insert(flag).second) << row.mCode << ": help page " << row.mHelpPage
                                                       << " shares its flag";
    }
}

// Every help page up to the last of the record has a flag of its own, none of them a tip's,
// so a table that grows keeps finding free ones; pages outside have none.
TEST(TipFlags, EveryHelpPageOfTheRecordHasAFlagOfItsOwn) {
    UserProgress record;
    std::set<const bool*> used;
    for (int tip : kTipIds) used.insert(&record.mTipShown[tip]);
    const int lastPage = kFirstPageOfHelpRecord + kHelpRecordPages - 1;
    for (int page = 1; page <= lastPage; ++page) {
        const bool* flag = record.HelpPageShown(page);
        ASSERT_NE(flag, nullptr) << page;
        EXPECT_TRUE(used.insert(flag).second) << "help page " << page << " shares its flag";
    }
    EXPECT_EQ(record.HelpPageShown(0), nullptr);
    EXPECT_EQ(record.HelpPageShown(lastPage + 1), nullptr);
    EXPECT_EQ(record.HelpPageShown(-1), nullptr);
}

// A profile saved before the help-page record existed (the file as the game saved it until
// then, fixed here byte by byte) reads every field as it did and the pages of the record as
// not shown. One the game saved with the earlier form of the record after its reward flags
// reads the same. Its reward flags are told from a record by the record's tag: with eight
// rewards, the last six flags would read as a record of no pages without it. Saved again,
// either is the file's layout again, with no record (the table's own pair times and record,
// if it outgrew the layout since).
TEST_F(UserInfoTest, AProfileSavedBeforeTheHelpPageRecordOrWithItsEarlierFormReadsUnchanged) {
    ClearLog();
    const std::string fresh = EarlierFreshData(0).erase(kAfterRewardFlags, 6);  // no record
    std::string head = fresh.substr(0, kAfterRewardFlags - 2);
    std::string tail = fresh.substr(kAfterRewardFlags);
    // Tip flags 0, 9 and 12 and help pages 1 and 7 shown; 40 collected tiles, a hint
    // recharge of 12, a pair time of 2.44 s (0x0988) for the fourth type.
    const size_t kTips = 50;
    for (size_t flag : {0, 1, 7, 9, 12}) head[kTips + flag] = '\x01';
    tail[4] = 40;
    tail[24 + 4] = 12;
    tail[24 + 15 + 3 * 8 + 1] = '\x09';  // after the statistics and the preset's fixed fields
    std::string eightRewards = "<rewards>";
    for (int i = 1; i <= 8; ++i) eightRewards += "<reward type='scores' value='" + std::to_string(i * 100) + "'/>";
    eightRewards += "</rewards>";
    const struct {
        std::string rewards, flags;
    } lists[] = {{kRewards, std::string("\x00\x01", 2)}, {eightRewards, std::string("\x00\x01\x00\x00\x00\x00\x00\x01", 8)}};
    const std::string earlierRecord = std::string(kHelpRecordPages, '\0') + U16(kHelpRecordPages) + "help";
    for (const auto& list : lists) {
        for (const std::string& record : {std::string(), earlierRecord}) {
            SCOPED_TRACE(std::to_string(list.flags.size()) + (record.empty() ? " rewards, no record" : " rewards, earlier record"));
            DeleteRewards();
            XmlElement rewards(list.rewards.c_str());
            ReadRewardList(rewards.get());
            ASSERT_EQ(gRewardList.size(), list.flags.size());
            const std::string before = head + list.flags + record + tail;
            ASSERT_TRUE(WriteFile(UserFile("user1"), WithChecksum(before)));
            gRewardConnector.ResetAll();
            TUserInfo back;
            for (bool& shown : back.mProgress[0].mHelpPageShown) shown = true;
            back.mProgress[0].mLaterHelpPages = {1};
            EXPECT_TRUE(back.Load("user:user1"));
            const UserProgress& progress = back.mProgress[0];
            for (int flag = 0; flag < kTipCount; ++flag)
                EXPECT_EQ(progress.mTipShown[flag], flag == 0 || flag == 1 || flag == 7 || flag == 9 || flag == 12) << flag;
            for (bool shown : progress.mHelpPageShown) EXPECT_FALSE(shown);
            EXPECT_TRUE(progress.mLaterHelpPages.empty());
            for (size_t i = 0; i < gRewardList.size(); ++i) EXPECT_EQ(gRewardList[i]->mGot, list.flags[i] == 1) << i;
            EXPECT_EQ(gRewardConnector.mRemovedColls, 40);
            EXPECT_EQ(back.GetMahjongSettings().mHintRecharge, 12);
            ASSERT_EQ(back.GetMahjongSettings().mPairTimes.size(), GameTypeCount());
            EXPECT_FLOAT_EQ(back.GetMahjongSettings().mPairTimes[3].mTime, 2.44f);
            EXPECT_EQ(progress.mLevelResults.size(), 3u);

            ASSERT_TRUE(back.Save("user:user2"));
            const std::string saved = ReadFile(UserFile("user2")).substr(4);
            if (!TableOutgrowsTheLayout()) {
                EXPECT_EQ(saved, head + list.flags + tail);
            } else {
                EXPECT_EQ(saved.substr(0, head.size() + list.flags.size() + tail.size()), head + list.flags + tail);
                EXPECT_EQ(saved.substr(saved.size() - 4), "more");
            }
        }
    }
    EXPECT_EQ(LogText().find("damaged profile"), std::string::npos);
}

// An earlier record of another length, as a game with a longer or a shorter one would have
// saved it: the pages it holds read, the ones it lacks read as not shown, the ones past ours
// are kept, and what follows reads whole.
TEST_F(UserInfoTest, AnEarlierHelpPageRecordOfAnotherLengthReadsThePagesItHolds) {
    for (size_t pages : {size_t(0), size_t(3), size_t(40), size_t(300)}) {
        SCOPED_TRACE(pages);
        std::string data = EarlierFreshData(pages, '\x01');
        const size_t record = pages + 6;
        data[kAfterRewardFlags - 1] = '\x01';                    // the second reward got
        data[kAfterRewardFlags + record + 4] = 40;               // collected tiles
        data[kAfterRewardFlags + record + 24 + 4] = 12;          // hint recharge
        ASSERT_TRUE(WriteFile(UserFile("user1"), WithChecksum(data)));
        gRewardList[1]->mGot = false;
        gRewardConnector.ResetAll();
        TUserInfo back;
        EXPECT_TRUE(back.Load("user:user1"));
        for (size_t i = 0; i < size_t(kHelpRecordPages); ++i)
            EXPECT_EQ(back.mProgress[0].mHelpPageShown[i], i < pages) << i;
        EXPECT_EQ(back.mProgress[0].mLaterHelpPages,
                  std::vector<uint8_t>(pages > size_t(kHelpRecordPages) ? pages - kHelpRecordPages : 0, 1));
        EXPECT_TRUE(gRewardList[1]->mGot);
        EXPECT_FALSE(gRewardList[0]->mGot);
        EXPECT_EQ(gRewardConnector.mRemovedColls, 40);
        EXPECT_EQ(back.GetMahjongSettings().mHintRecharge, 12);
        // Saved again, the pages shown go into the record at the end.
        ASSERT_TRUE(back.Save("user:user2"));
        TUserInfo again;
        EXPECT_TRUE(again.Load("user:user2"));
        EXPECT_EQ(again.mProgress[0].mHelpPageShown[0], pages > 0);
        EXPECT_EQ(again.mProgress[0].mLaterHelpPages, back.mProgress[0].mLaterHelpPages);
        EXPECT_EQ(again.GetMahjongSettings().mHintRecharge, 12);
    }
}

// Files cut where a field begins, as an older game wrote them, load what they hold and zeros
// for the rest; a string whose stored length has its top bit set is damage.
TEST_F(UserInfoTest, FilesThatEndEarlyLoadZerosForWhatTheyLack) {
    ClearLog();
    TUserInfo source;
    FillIn(source);
    ASSERT_TRUE(source.Save("user:user1"));
    // The games that wrote such files wrote no help-page record.
    const std::string whole = ReadFile(UserFile("user1")).substr(4);
    const std::string data = WithoutHelpPageRecord(whole);
    // With the two values "NewGame"="true" and "T"="": where the blocks after them begin.
    const size_t kAfterValues = 22 + 2 + (2 + 7 + 2 + 4) + (2 + 1 + 2);
    const size_t kResults = kAfterValues + 1 + 20 + 5 + 13, kRewards = kResults + 4 + 36;
    const struct {
        const char* name;
        size_t cut;
        bool results, rewards, statistics, preset;
    } cases[] = {
        {"before the level results", kResults, false, false, false, false},
        {"before the rewards", kRewards, true, false, false, false},
        {"before the statistics", kRewards + 2, true, true, false, false},
        {"before the preset", kRewards + 2 + 24, true, true, true, false},
    };
    for (const auto& c : cases) {
        gRewardList[1]->mGot = false;
        gRewardConnector.ResetAll();
        ASSERT_TRUE(WriteFile(UserFile("user2"), WithChecksum(data.substr(0, c.cut))));
        TUserInfo back;
        EXPECT_TRUE(back.Load("user:user2")) << c.name;
        EXPECT_EQ(back.mPoints, 77) << c.name;
        EXPECT_EQ(back.mProgress[0].mScore, 1234) << c.name;
        EXPECT_EQ(back.mProgress[0].mStage, 2) << c.name;
        EXPECT_TRUE(back.mProgress[0].mTipShown[12]) << c.name;
        ASSERT_EQ(back.mProgress[0].mLevelResults.size(), 3u) << c.name;
        EXPECT_EQ(back.mProgress[0].mLevelResults[1].mBestScore, c.results ? 900 : 0) << c.name;
        EXPECT_EQ(gRewardList[1]->mGot, c.rewards) << c.name;
        EXPECT_EQ(gRewardConnector.mRemovedColls, c.statistics ? 40 : 0) << c.name;
        EXPECT_EQ(back.GetMahjongSettings().mHintRecharge, c.preset ? 12 : 0) << c.name;
    }

    EXPECT_EQ(LogText().find("damaged profile"), std::string::npos);

    // The empty value of "T" stored with the top bit of its length set, in the file as this
    // game saved it: no writer stores such a length (the strings it would stand for are cut
    // at 32767 bytes), and what follows it cannot be read in step, so the file is damaged,
    // as every other reader of strings takes it.
    std::string topBit = whole;
    ASSERT_EQ(topBit.substr(kAfterValues - 3, 3), std::string("T\0\0", 3));
    topBit[kAfterValues - 1] = '\x80';
    ASSERT_TRUE(WriteFile(UserFile("user2"), WithChecksum(topBit)));
    std::remove(UserFile("user2.good").c_str());  // no copy to read it from
    TUserInfo back;
    back.mPoints = 5;
    EXPECT_FALSE(back.Load("user:user2"));
    EXPECT_FALSE(back.HasPair("T", ""));
    EXPECT_EQ(back.mPoints, 5);
    EXPECT_EQ(back.mProgress[0].mScore, 0);
    EXPECT_EQ(ReadFile(UserFile("user2.damaged")), WithChecksum(topBit));
    EXPECT_NE(LogText().find("damaged profile " + UserFolder() + "/user2: its counts do not fit in it"), std::string::npos);
}

// A game killed while it saves a profile leaves the old file or the new one, never a broken
// one, and its temporary file goes with the next save.
TEST_F(UserInfoTest, KilledWhileSavingLeavesTheOldOrTheNewFile) {
    TUserInfo fresh, filled;
    FillIn(filled);
    ASSERT_TRUE(filled.Save("user:user1"));
    const std::string newer = ReadFile(UserFile("user1"));
    ASSERT_TRUE(fresh.Save("user:user1"));
    const std::string older = ReadFile(UserFile("user1"));
    ASSERT_NE(older, newer);

    // How long a save takes on this machine as loaded as it is now: the kills are drawn
    // within a few saves, so that some land inside one however slow the machine (a fixed
    // window of 50 ms once saw none land under a heavy load).
    const auto timed = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE((i % 2 ? filled : fresh).Save("user:user1"));
    const auto saveMicros = std::max<int64_t>(
        1, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - timed).count() / 4);

    std::minstd_rand delays(548485);
    int killedMidSave = 0;
    // Forty kills, and more (up to 400) until one has landed inside a save.
    for (int round = 0; round < 40 || (killedMidSave == 0 && round < 400); ++round) {
        ASSERT_TRUE(WriteFile(UserFile("started"), ""));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The two profiles saved in turn, as the game saves one; the mark taken away
            // once the first save is done, so the child is in its loop when the kill comes.
            fresh.Save("user:user1");
            std::remove(UserFile("started").c_str());
            for (int i = 1;; ++i) (i % 2 ? filled : fresh).Save("user:user1");
        }
        // The child is saving once it has taken the mark away; then it is killed at a
        // moment drawn from the generator, within three saves.
        while (PathExists(UserFile("started"))) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(delays()) % (3 * saveMicros)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        if (PathExists(UserFile("user1.tmp"))) ++killedMidSave;
        const std::string left = ReadFile(UserFile("user1"));
        ASSERT_TRUE(left == older || left == newer) << "round " << round << ": " << left.size() << " bytes";
        TUserInfo back;
        EXPECT_TRUE(back.Load("user:user1")) << round;
    }
    EXPECT_GT(killedMidSave, 0);  // some kills did land inside a save
    ASSERT_TRUE(filled.Save("user:user1"));
    EXPECT_FALSE(PathExists(UserFile("user1.tmp")));
}

TEST_F(UserInfoTest, SettingsSelectingADamagedProfileKeepItAsideAndTheList) {
    InstallProfileProvider();
    TMySettings settings;
    settings.AddProfile("Anna");
    settings.AddProfile("Ben");
    FillIn(*GetUserInfo());
    settings.SaveProfile();
    const std::string data = FreshData();
    std::string damaged = data;
    damaged.replace(63, 4, "\x00\x00\x00\x10", 4);
    ASSERT_TRUE(WriteFile(UserFile("user1"), WithChecksum(damaged)));
    std::remove(UserFile("user1.good").c_str());  // no copy to read it from
    settings.SelectProfile(0);
    EXPECT_EQ(GetUserInfo()->mProgress[0].mScore, 0);
    EXPECT_FALSE(PathExists(UserFile("user1")));
    EXPECT_EQ(ReadFile(UserFile("user1.damaged")), WithChecksum(damaged));
    // The next save of the player writes a fresh file and leaves the damaged one be.
    settings.SaveProfile();
    EXPECT_TRUE(PathExists(UserFile("user1")));
    EXPECT_EQ(ReadFile(UserFile("user1.damaged")), WithChecksum(damaged));
    std::remove(UserFile("user1.damaged").c_str());
    EXPECT_EQ(settings.GetProfileCount(), 2);
    EXPECT_EQ(settings.GetProfileName(), "Anna");
    settings.SelectProfile(1);
    EXPECT_EQ(GetUserInfo()->mProgress[0].mScore, 1234);  // the other player is untouched
    SetProfileProvider(nullptr);
}

TEST_F(UserInfoTest, LoadFollowsTheStageCatalogue) {
    TUserInfo source;
    FillIn(source);
    source.mDifficultyMode = 3;
    ASSERT_TRUE(source.Save("user:user1"));

    // Two more levels since the file was saved: they start without a result.
    XmlElement more("<stages><stage><level/><level/></stage></stages>");
    ParseStagesElement(more.get());
    TUserInfo grown;
    EXPECT_TRUE(grown.Load("user:user1"));
    ASSERT_EQ(grown.mProgress[0].mLevelResults.size(), 5u);
    EXPECT_EQ(grown.mProgress[0].mLevelResults[1].mBestScore, 900);
    EXPECT_EQ(grown.mProgress[0].mLevelResults[4].mBestScore, 0);

    // Stage and level indices outside the catalogue (a game with more stages saved them) go
    // back to a start, and so does a difficulty past those known. A stage below 0, which no
    // save holds, is damage: the file is kept aside and the progress starts afresh.
    const struct {
        int32_t stage, level, expectStage, expectLevel;
        int mode, expectMode;
        bool keptAside;
    } cases[] = {{3, 1, 3, 1, 3, 3, false},  {4, 0, 0, -1, 9, 4, false},   {-1, 0, 0, -1, 255, 4, true},
                 {0, 2, 0, -1, 0, 0, false}, {4, 0, 0, -1, 255, 4, false}, {1, 0, 1, -1, 1, 1, false}};
    for (const auto& c : cases) {
        source.mProgress[0].mStage = c.stage;
        source.mProgress[0].mLevel = c.level;
        source.mDifficultyMode = static_cast<uint8_t>(c.mode);
        ASSERT_TRUE(source.Save("user:user1"));
        std::remove(UserFile("user1.damaged").c_str());
        TUserInfo back;
        EXPECT_EQ(back.Load("user:user1"), !c.keptAside) << c.stage << "/" << c.level;
        EXPECT_EQ(PathExists(UserFile("user1.damaged")), c.keptAside) << c.stage << "/" << c.level;
        EXPECT_EQ(back.mProgress[0].mLevelResults[1].mBestScore, c.keptAside ? 0 : 900) << c.stage << "/" << c.level;
        EXPECT_EQ(back.mProgress[0].mStage, c.expectStage) << c.stage << "/" << c.level;
        EXPECT_EQ(back.mProgress[0].mLevel, c.expectLevel) << c.stage << "/" << c.level;
        EXPECT_EQ(back.mDifficultyMode, c.expectMode) << c.mode;
    }
    // The reward flags take what the fixed tail leaves: a byte more after them is the flag
    // of a reward no longer listed, and the file reads whole.
    const size_t kResultCountOfFillIn = 44 + 1 + 20 + 5 + 13, kAfterRewardFlagsOfFillIn = kResultCountOfFillIn + 4 + 3 * 12 + 2;
    std::string data = ReadFile(UserFile("user1")).substr(4);
    ASSERT_EQ(data.substr(kResultCountOfFillIn, 4), std::string("\x03\x00\x00\x00", 4));
    data.insert(kAfterRewardFlagsOfFillIn, 1, '\0');
    ASSERT_TRUE(WriteFile(UserFile("user1"), WithChecksum(data)));
    TUserInfo surplus;
    EXPECT_TRUE(surplus.Load("user:user1"));
    EXPECT_EQ(surplus.mDifficultyMode, 1);
}

TEST_F(UserInfoTest, NamedValuesAndTheListener) {
    TUserInfo profile;
    RecordingListener listener;
    profile.mListener = &listener;
    profile.AddValue("A", "1");
    profile.AddValue("A", "1");
    profile.AddValue("A", "2");
    profile.SetValue("A", "3");
    profile.SetValue("A", "3");
    profile.SetValue("B", "x");
    EXPECT_TRUE(profile.HasPair("A", "2"));
    EXPECT_TRUE(profile.HasPair("A", "3"));
    EXPECT_FALSE(profile.HasPair("A", "1"));
    EXPECT_TRUE(profile.HasKey("B"));
    EXPECT_FALSE(profile.HasKey("b"));
    TBaseMahjongSettings preset;
    preset.mPairTimes.resize(2);
    preset.mShuffleRecharge = 5;
    profile.SetMahjongSettings(preset);
    EXPECT_EQ(profile.GetMahjongSettings().mPairTimes.size(), 2u);
    EXPECT_EQ(profile.GetMahjongSettings().mShuffleRecharge, 5);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"added A=1", "added A=2", "changed A=3", "added B=x", "preset"}));

    // The progress reset leaves the player's values, volumes and points alone.
    profile.mMusicVolume = 0.9f;
    profile.AddCounter(10);
    profile.AddCounter(-25);
    EXPECT_EQ(profile.mPoints, 0);
    profile.AddCounter(4);
    profile.GetCurrentProgress().mStarted = true;
    profile.mDifficultyMode = 0;
    profile.Reset();
    EXPECT_FALSE(profile.GetCurrentProgress().mStarted);
    EXPECT_EQ(profile.mDifficultyMode, 4);
    EXPECT_EQ(profile.mPoints, 4);
    EXPECT_FLOAT_EQ(profile.mMusicVolume, 0.9f);
    EXPECT_TRUE(profile.HasKey("B"));
    profile.ResetAll();  // through the same slot
    EXPECT_TRUE(profile.HasKey("B"));
}

TEST_F(UserInfoTest, ScoreStagesAndFirstStageProgress) {
    TUserInfo profile;
    profile.AddScore(30);
    profile.AddScore(-50);
    EXPECT_EQ(profile.GetCurrentProgress().mScore, 0);
    EXPECT_EQ(gRewardConnector.mTotalScore, 0);
    profile.AddScore(120);
    EXPECT_EQ(gRewardConnector.mTotalScore, 120);

    // Stages of 2, 0 and 1 levels.
    const struct {
        int32_t stage, level;
        int32_t firstLevelScore;  // the first stage's other level
        int result;
        int32_t stageAfter, levelAfter;
    } cases[] = {
        {0, 0, 0, 1, 0, 0},    // more levels in the stage: nothing changes
        {0, -1, 0, 1, 0, -1},
        {0, 1, 50, 0, 1, -1},  // last level of the first stage, the other one done
        {0, 1, 0, 0, 0, -1},   // played first: the later stages stay locked, the map follows
        {1, -1, 0, 0, 2, -1},  // an empty stage is done at once
        {2, 0, 0, 2, 0, -1},   // last level of the last stage
        {7, -1, 0, 2, 0, -1},  // a stage past the list has no levels
    };
    for (const auto& c : cases) {
        profile.GetCurrentProgress().mLevelResults[0].mBestScore = c.firstLevelScore;
        profile.GetCurrentProgress().mStage = c.stage;
        profile.GetCurrentProgress().mLevel = c.level;
        EXPECT_EQ(profile.AdvanceStage(), c.result) << c.stage << "/" << c.level;
        EXPECT_EQ(profile.GetCurrentProgress().mStage, c.stageAfter) << c.stage << "/" << c.level;
        EXPECT_EQ(profile.GetCurrentProgress().mLevel, c.levelAfter) << c.stage << "/" << c.level;
    }

    EXPECT_EQ(profile.GetLevelResult(3), nullptr);
    EXPECT_EQ(profile.GetLevelResult(-1), nullptr);
    profile.GetCurrentProgress().mLevelResults.clear();
    ASSERT_NE(profile.GetLevelResult(2), nullptr);
    EXPECT_EQ(profile.GetCurrentProgress().mLevelResults.size(), 3u);

    // Five completed levels among the first stage's: a first stage of seven levels.
    gStageCatalog.Clear();
    XmlElement seven("<stages><stage><level/><level/><level/><level/><level/><level/><level/></stage>"
                     "<stage><level/></stage></stages>");
    ParseStagesElement(seven.get());
    UserProgress record;
    EXPECT_FALSE(profile.HasFiveLevelsDone(record));
    record.mLevelResults.resize(8);
    for (int i : {0, 2, 3, 6}) record.mLevelResults[static_cast<size_t>(i)].mBestScore = 1;
    record.mLevelResults[7].mBestScore = 5;  // second stage: does not count
    EXPECT_FALSE(profile.HasFiveLevelsDone(record));
    record.mLevelResults[5].mBestScore = 1;
    EXPECT_TRUE(profile.HasFiveLevelsDone(record));
    record.mLevelResults.resize(5);  // shorter than the first stage
    EXPECT_FALSE(profile.HasFiveLevelsDone(record));
    EXPECT_EQ(GetModeProgress(), &GetUserInfo()->mProgress[0]);
}
