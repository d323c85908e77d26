// A profile file stores its level results and reward flags by position, with no names: a
// level or a reward put anywhere but at the end of its shipped list makes every player's
// file read another level's result or another reward's flag. A profile saved by the game
// with the lists as they are shipped now (fixtures/shipped-lists-profile) must read the
// same results and flags, found by the levels' and rewards' names, with the shipped lists
// of the build.
// A profile saved by a game with one more game type reads whole with them too, and is
// written back as that game wrote it.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ProfileBytes.h"
#include "ShippedListsFixture.h"
#include "TestSupport.h"
#include "core/BufferBin.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"
#include "tools/player/ProfileFlips.h"

using namespace testsupport;

namespace {

// The lists as shipped when the fixture was saved, in order: "stage/level name" and
// "reward type/value". New levels and rewards go after these, in the last stage.
const char* const kLevelsAtFixture[] = {
    "0/level_usual1", "0/level_pairs1",     "0/level_rivers1", "0/level_collectors1", "0/level_solitaire1",
    "0/level_wall1",  "0/level_rainbow1",   "0/level_usual2",  "0/level_pairs2",      "0/level_rivers2",
    "0/level_collectors2", "0/level_solitaire2", "0/level_wall2", "0/level_rainbow2", "1/level_usual3",
    "1/level_pairs3", "1/level_wall3",      "1/level_rainbow3", "2/level_usual4",     "2/level_rivers3",
    "2/level_solitaire3"};
const char* const kRewardsAtFixture[] = {"scores/20000", "percent/50", "removecolls/500",
                                         "3stars/5",     "hint/5",     "shuffle/5"};
constexpr size_t kLevelCount = sizeof(kLevelsAtFixture) / sizeof(kLevelsAtFixture[0]);
constexpr size_t kRewardCount = sizeof(kRewardsAtFixture) / sizeof(kRewardsAtFixture[0]);

// What the fixture holds for the level and the reward at each position of those lists.
LevelResult ResultAt(size_t position) {
    const int32_t p = static_cast<int32_t>(position);
    return LevelResult{0, 30 + p, 1000 + 10 * p, 1 + p % 3};
}
bool GotAt(size_t position) { return position % 2 == 0; }
constexpr int32_t kRemovedColls = 321;
constexpr int32_t kHintRecharge = 17;

std::string FixturePath() { return SourceDir() + "/tests/progress/fixtures/shipped-lists-profile"; }

// The shipped lists of this build, read from its assets as the game reads them.
class ShippedListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseGameIdentity();
        TiXmlDocument rewards;
        ASSERT_NO_FATAL_FAILURE(ReadShippedLists(rewards));
        for (const TiXmlElement* e = rewards.RootElement()->FirstChildElement("reward"); e;
             e = e->NextSiblingElement("reward"))
            mRewardNames.push_back(std::string(e->Attribute("type") ? e->Attribute("type") : "") + "/" +
                                   (e->Attribute("value") ? e->Attribute("value") : ""));
        for (int stage = 0; stage < gStageCatalog.StageCount(); ++stage)
            for (const TLevelInfo* level : gStageCatalog.mStages[static_cast<size_t>(stage)]->mLevels)
                mLevelNames.push_back(std::to_string(stage) + "/" + level->mName);
    }
    void TearDown() override {
        gStageCatalog.Clear();
        DeleteRewards();
        gRewardConnector.ResetAll();
    }
    static int Find(const std::vector<std::string>& names, const std::string& name) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<int>(i);
        return -1;
    }
    std::vector<std::string> mLevelNames, mRewardNames;
};

}  // namespace

TEST_F(ShippedListsTest, ASavedProfileReadsTheSameResultsAndRewardsWithTheShippedLists) {
    ASSERT_EQ(gRewardList.size(), mRewardNames.size());
    TUserInfo profile;
    const std::string fixture = ReadFile(FixturePath());
    ASSERT_FALSE(fixture.empty()) << FixturePath();
    ASSERT_TRUE(WriteFile(UserFolder() + "/user1", fixture));
    profile.Load("user:user1");
    const UserProgress& record = profile.mProgress[0];
    const char* rule = " (levels and rewards may only be added at the end of their lists: README, "
                       "\"Where your data lives\")";
    for (size_t k = 0; k < kLevelCount; ++k) {
        const int at = Find(mLevelNames, kLevelsAtFixture[k]);
        ASSERT_GE(at, 0) << kLevelsAtFixture[k] << " left the stage list" << rule;
        ASSERT_LT(static_cast<size_t>(at), record.mLevelResults.size());
        const LevelResult& result = record.mLevelResults[static_cast<size_t>(at)];
        EXPECT_EQ(result.mBestScore, ResultAt(k).mBestScore) << kLevelsAtFixture[k] << " reads another level's result" << rule;
        EXPECT_EQ(result.mBestStars, ResultAt(k).mBestStars) << kLevelsAtFixture[k] << rule;
        EXPECT_EQ(result.mTime, ResultAt(k).mTime) << kLevelsAtFixture[k] << rule;
    }
    // Levels added at the end have no result yet.
    for (size_t g = kLevelCount; g < record.mLevelResults.size(); ++g)
        EXPECT_EQ(record.mLevelResults[g].mBestScore, 0) << mLevelNames[g];
    for (size_t i = 0; i < kRewardCount; ++i) {
        const int at = Find(mRewardNames, kRewardsAtFixture[i]);
        ASSERT_GE(at, 0) << kRewardsAtFixture[i] << " left the reward list" << rule;
        EXPECT_EQ(gRewardList[static_cast<size_t>(at)]->mGot, GotAt(i))
            << kRewardsAtFixture[i] << " reads another reward's flag" << rule;
    }
    for (size_t i = kRewardCount; i < gRewardList.size(); ++i) EXPECT_FALSE(gRewardList[i]->mGot) << mRewardNames[i];
    // What follows the flags reads whole.
    EXPECT_EQ(gRewardConnector.mRemovedColls, kRemovedColls);
    EXPECT_EQ(profile.GetMahjongSettings().mHintRecharge, kHintRecharge);
}

// A profile as a game with one more game type than the shipped seven saved it
// (fixtures/one-more-game-type-profile): that game's table had an eighth row at its end,
// code 15 with help page 8, and its stage list two levels of it at the end of the last stage.
// It saved the profile with the shipped lists and those two levels, as a player leaves it
// who won every level once: a result for every level (ResultAt), their scores summed in the
// total, every level counted in the statistics (seven of them with three stars), the help
// pages of the eight game types shown with the tips a player meets on the way, the rewards
// those counters reached (all but the two for levels without a hint or a shuffle) and the
// normal difficulty's preset (its pair times one per type of its table, 7.0 s for type 15).
// This game reads every field where it lies, keeps what it has no place for (the two
// levels' results, the pair time of type 15, the page's flag) and, saving the profile,
// writes the file that game wrote, byte for byte.
const int32_t kOneMoreTotalScore = 25530, kOneMoreRemovedColls = 3312;
const bool kOneMoreRewardsGot[kRewardCount] = {true, true, true, true, false, false};
std::string OneMoreGameTypeFixture() {
    return ReadFile(SourceDir() + "/tests/progress/fixtures/one-more-game-type-profile");
}

TEST_F(ShippedListsTest, AProfileOfAGameWithOneMoreGameTypeReadsWholeAndSavesBackUnchanged) {
    const std::string fixture = OneMoreGameTypeFixture();
    ASSERT_FALSE(fixture.empty());
    ASSERT_TRUE(WriteFile(UserFolder() + "/user1", fixture));
    TUserInfo profile;
    EXPECT_TRUE(profile.Load("user:user1"));
    EXPECT_FLOAT_EQ(profile.mMusicVolume, 0.3f);
    EXPECT_TRUE(profile.HasPair("NewGame", "true"));
    EXPECT_EQ(profile.mDifficultyMode, 1);
    const UserProgress& record = profile.mProgress[0];
    EXPECT_EQ(record.mStage, 2);
    EXPECT_EQ(record.mLevel, 1);
    EXPECT_EQ(record.mScore, kOneMoreTotalScore);
    EXPECT_TRUE(record.mStarted);
    for (int flag = 0; flag < kTipCount; ++flag)
        EXPECT_EQ(record.mTipShown[flag], flag != 8 && flag != kTipLockedStages) << "tip flag " << flag;
    for (int page = kFirstPageOfHelpRecord; page < kFirstPageOfHelpRecord + kHelpRecordPages; ++page)
        EXPECT_EQ(record.mHelpPageShown[page - kFirstPageOfHelpRecord], page == 8) << "help page " << page;
    // Its levels, the shipped ones and its type's two after them.
    ASSERT_EQ(record.mLevelResults.size(), kLevelCount + 2);
    for (size_t g = 0; g < record.mLevelResults.size(); ++g) {
        EXPECT_EQ(record.mLevelResults[g].mBestScore, ResultAt(g).mBestScore) << g;
        EXPECT_EQ(record.mLevelResults[g].mBestStars, ResultAt(g).mBestStars) << g;
        EXPECT_EQ(record.mLevelResults[g].mTime, ResultAt(g).mTime) << g;
    }
    for (size_t i = 0; i < kRewardCount; ++i)
        EXPECT_EQ(gRewardList[i]->mGot, kOneMoreRewardsGot[i]) << kRewardsAtFixture[i];
    EXPECT_EQ(gRewardConnector.mTotalScore, kOneMoreTotalScore);
    EXPECT_EQ(gRewardConnector.mRemovedColls, kOneMoreRemovedColls);
    EXPECT_EQ(gRewardConnector.mLevelsCompleted, 23);
    EXPECT_EQ(gRewardConnector.mLevelsWithoutShuffle, 4);
    EXPECT_EQ(gRewardConnector.mLevelsWithoutHint, 4);
    EXPECT_EQ(gRewardConnector.m3StarLevels, 7);
    const TBaseMahjongSettings& preset = profile.GetMahjongSettings();
    EXPECT_EQ(preset.mShuffleRecharge, 40);
    EXPECT_EQ(preset.mHintRecharge, 30);
    EXPECT_EQ(preset.mGlitterRecharge, 3);
    EXPECT_FALSE(preset.mUseTimer);
    EXPECT_TRUE(preset.mShowFreeTiles);
    EXPECT_TRUE(preset.mShowBonusTime);
    const struct {
        int type;
        float time;
    } pairTimes[] = {{0, 6.0f}, {4, 6.0f}, {6, 7.0f}, {9, 7.0f}, {10, 8.0f}, {11, 6.0f}, {14, 7.0f}, {15, 7.0f}};
    ASSERT_EQ(preset.mPairTimes.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(preset.mPairTimes[i].mGameType, pairTimes[i].type) << i;
        EXPECT_FLOAT_EQ(preset.mPairTimes[i].mTime, pairTimes[i].time) << i;
    }

    ASSERT_TRUE(profile.Save("user:user2"));
    EXPECT_EQ(ReadFile(UserFolder() + "/user2"), fixture);

    // Played on here: a better result for the first level and a higher total score change
    // those fields of the file and nothing else.
    profile.GetLevelResult(0)->mBestScore = 5000;
    gRewardConnector.mTotalScore = kOneMoreTotalScore + 5000;
    ASSERT_TRUE(profile.Save("user:user3"));
    std::string expected = fixture.substr(4);
    const auto putInt = [&](size_t at, int32_t value) {
        for (size_t i = 0; i < 4; ++i) expected[at + i] = char((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    };
    // The data's offsets: the base block with its one named value ends at 39, the progress
    // record's fields at 78, the results' count, 23 results of 12 bytes, 6 reward flags.
    const size_t firstResult = 78 + 4, totalScore = firstResult + 23 * 12 + kRewardCount;
    ASSERT_EQ(expected.substr(totalScore, 4), std::string("\xBA\x63\x00\x00", 4));  // 25530
    putInt(firstResult + 4, 5000);
    putInt(totalScore, kOneMoreTotalScore + 5000);
    EXPECT_EQ(ReadFile(UserFolder() + "/user3").substr(4), expected);
}

// Every value of that profile is one some save holds, so each of its one-bit flips (of its
// data or its checksum) is mended and loads as that game saved it.
TEST_F(ShippedListsTest, AProfileOfAGameWithOneMoreGameTypeLoadsAsSavedAfterAnyOneFlippedBit) {
    const std::string fixture = OneMoreGameTypeFixture();
    ASSERT_FALSE(fixture.empty());
    const profileflips::FlipCount count = profileflips::LoadEveryOneBitFlip(fixture);
    std::printf("one-more-game-type profile of %zu bytes: %zu of %zu one-bit flips load as saved\n", fixture.size(),
                count.loadedAsSaved, count.flips);
    EXPECT_EQ(count.flips, fixture.size() * 8);
    EXPECT_EQ(count.loadedAsSaved, count.flips) << "first: " << count.firstMiss;
}

// The two fixtures as a build with one saved value more than this one saves them: the value
// in the added-values block after the reward flags (README, Recipes, "A saved value"). This
// build reads every field of them where it lies, as it reads the fixtures, keeps the value
// and writes the file back unchanged, and its copy; every one-bit flip of the one more game
// type's profile loads as saved (the shipped lists' holds stars its statistics do not count,
// which no play leaves: a mended file of it is refused).
TEST_F(ShippedListsTest, AProfileWithAValueOfALaterBuildReadsWholeAndSavesBackWithTheValue) {
    const struct {
        const char* name;
        std::string fixture;
        size_t pairTimes, recordBytes, levels;
    } cases[] = {
        {"shipped lists", ReadFile(FixturePath()), 7, 0, kLevelCount},
        {"one more game type", OneMoreGameTypeFixture(), 8, kHelpRecordPages + 8, kLevelCount + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.fixture.empty());
        const std::string newer = profilebytes::WithChecksum(profilebytes::WithAddedValues(
            c.fixture.substr(4), profilebytes::ValuesOfALaterBuild(), c.pairTimes, c.recordBytes));
        ASSERT_TRUE(WriteFile(UserFolder() + "/user1", newer));
        TUserInfo profile;
        EXPECT_TRUE(profile.Load("user:user1"));
        EXPECT_EQ(profile.mAddedValues.mLater, std::vector<uint8_t>({0x2A, 0, 0, 0}));
        const UserProgress& record = profile.mProgress[0];
        ASSERT_EQ(record.mLevelResults.size(), c.levels);
        for (size_t g = 0; g < c.levels; ++g)
            EXPECT_EQ(record.mLevelResults[g].mBestScore, ResultAt(g).mBestScore) << g;
        EXPECT_TRUE(gRewardList[0]->mGot);
        EXPECT_FALSE(gRewardList[kRewardCount - 1]->mGot);
        EXPECT_EQ(gRewardConnector.mRemovedColls, c.pairTimes == 7 ? kRemovedColls : kOneMoreRemovedColls);
        EXPECT_EQ(profile.GetMahjongSettings().mHintRecharge, c.pairTimes == 7 ? kHintRecharge : 30);
        EXPECT_EQ(profile.GetMahjongSettings().mPairTimes.size(), c.pairTimes);
        ASSERT_TRUE(profile.Save("user:user2"));
        EXPECT_EQ(ReadFile(UserFolder() + "/user2"), newer);
        EXPECT_EQ(ReadFile(UserFolder() + "/user2.good"), newer);
        // Every other field as the fixture holds it: saved without the value, the fixture.
        profile.mAddedValues.mLater.clear();
        ASSERT_TRUE(profile.Save("user:user3"));
        EXPECT_EQ(ReadFile(UserFolder() + "/user3"), c.fixture);
        if (c.pairTimes == 7) continue;
        const profileflips::FlipCount count = profileflips::LoadEveryOneBitFlip(newer);
        EXPECT_EQ(count.flips, newer.size() * 8);
        EXPECT_EQ(count.loadedAsSaved, count.flips) << "first: " << count.firstMiss;
    }
}

// Writes the fixture with the game's own save, the lists as shipped now; run by hand with
// --gtest_also_run_disabled_tests when the fixture is to be made again (never after a
// list changed other than at its end: the old players' files are what it stands for).
TEST_F(ShippedListsTest, DISABLED_WriteTheFixture) {
    ASSERT_EQ(mLevelNames.size(), kLevelCount);
    ASSERT_EQ(mRewardNames.size(), kRewardCount);
    for (size_t k = 0; k < kLevelCount; ++k) ASSERT_EQ(mLevelNames[k], kLevelsAtFixture[k]);
    for (size_t i = 0; i < kRewardCount; ++i) ASSERT_EQ(mRewardNames[i], kRewardsAtFixture[i]);
    TUserInfo profile;
    UserProgress& record = profile.GetCurrentProgress();
    for (size_t k = 0; k < kLevelCount; ++k) record.mLevelResults[k] = ResultAt(k);
    record.mScore = 12345;
    for (size_t i = 0; i < kRewardCount; ++i) gRewardList[i]->mGot = GotAt(i);
    gRewardConnector.mRemovedColls = kRemovedColls;
    TBaseMahjongSettings preset = profile.GetMahjongSettings();
    preset.mHintRecharge = kHintRecharge;
    profile.SetMahjongSettings(preset);
    ASSERT_TRUE(profile.Save("user:user1"));
    std::filesystem::create_directories(SourceDir() + "/tests/progress/fixtures");
    ASSERT_TRUE(WriteFile(FixturePath(), ReadFile(UserFolder() + "/user1")));
}
