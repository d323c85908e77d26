// The level end's bookkeeping: a level completes once however often the board is told, the
// outcome and the profile's best results, the statistics, rewards granted once, the saves,
// a result index the profile does not reach, and the countdown of a level.
#include <gtest/gtest.h>

#include <vector>

#include "core/AppState.h"
#include "core/Settings.h"
#include "board/LevelEnd.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"

namespace {

// Counts the saves and keeps what the profile held at each: what a kill right after it
// would leave in the file.
struct CountingSettings : TSettings {
    struct Saved {
        int32_t bestScore[3] = {};
        int32_t totalScore = 0;
        int32_t levelsCompleted = 0;
        bool levelInProgress = false;
    };
    int saves = 0;
    std::vector<Saved> saved;
    void Save() override {
        ++saves;
        const UserProgress& progress = GetUserInfo()->GetCurrentProgress();
        Saved s;
        for (size_t i = 0; i < 3 && i < progress.mLevelResults.size(); ++i) s.bestScore[i] = progress.mLevelResults[i].mBestScore;
        s.totalScore = progress.mScore;
        s.levelsCompleted = gRewardConnector.mLevelsCompleted;
        s.levelInProgress = progress.mLevelInProgress;
        saved.push_back(s);
    }
};

class LevelEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        gStageCatalog.Clear();
        for (int s = 0; s < 2; ++s) {
            auto* stage = new StageInfo();
            for (int i = 0; i < 3; ++i) stage->mLevels.push_back(new TLevelInfoMahjong());
            gStageCatalog.mStages.push_back(stage);
        }
        TUserInfo* profile = GetUserInfo();
        profile->Reset();
        TBaseMahjongSettings preset;
        preset.mPairTimes = {PairTime{5.0f, 0}};
        profile->SetMahjongSettings(preset);
        gRewardConnector.ResetAll();
        gAppState.mSettings = &settings;
    }
    void TearDown() override {
        gAppState.mSettings = nullptr;
        for (TReward* reward : gRewardList) delete reward;
        gRewardList.clear();
        gStageCatalog.Clear();
    }
    static UserProgress& Progress() { return GetUserInfo()->GetCurrentProgress(); }
    static LevelEndInput Level(int level, bool won, float clock, int levelScore) {
        Progress().mLevelScore = levelScore;
        LevelEndInput in;
        in.mWon = won;
        in.mClock = clock;
        in.mTiles = 72;
        in.mGameType = 0;
        in.mStageIndex = 0;
        in.mLevelIndex = level;
        in.mLayoutName = "demo";
        return in;
    }
    CountingSettings settings;
};

TEST_F(LevelEndTest, TheCompletionsOneSaveHoldsTheWholeOutcome) {
    Progress().mStage = 0;
    Progress().mLevel = 1;
    Progress().mLevelInProgress = true;
    bool levelDone = false;
    int32_t advance = -1;
    LevelEndRecord record;
    EXPECT_TRUE(CompleteLevel(levelDone, advance, Level(1, true, 54.0f, 1500), record));
    EXPECT_EQ(advance, 1);
    ASSERT_TRUE(record.mRecorded);
    EXPECT_EQ(record.mOutcome.mInfo.mStars, 3);
    EXPECT_EQ(record.mOutcome.mInfo.mScore, 1500);
    // One save, and it already holds the result, the score and the statistics.
    ASSERT_EQ(settings.saves, 1);
    EXPECT_EQ(settings.saved[0].bestScore[1], 1500);
    EXPECT_EQ(settings.saved[0].totalScore, 1500);
    EXPECT_EQ(settings.saved[0].levelsCompleted, 1);
    EXPECT_FALSE(settings.saved[0].levelInProgress);
    EXPECT_EQ(gRewardConnector.mLevelsCompletedThisRun, 1);

    // After the caption the level end finds the outcome recorded: nothing is counted twice.
    EndLevelPlay(Level(1, true, 80.0f, 1500), record);
    EXPECT_EQ(settings.saves, 1);
    EXPECT_EQ(Progress().mScore, 1500);
    EXPECT_EQ(gRewardConnector.mLevelsCompleted, 1);
}

TEST_F(LevelEndTest, ASecondCompletionCallNeverAdvancesAgain) {
    Progress().mStage = 0;
    Progress().mLevel = 2;  // the last level of the first stage
    Progress().mLevelInProgress = true;
    // The first stage's other levels done: its last one opens the next stage.
    for (int i = 0; i < 2; ++i) GetUserInfo()->GetLevelResult(i)->mBestScore = 100;
    bool levelDone = false;
    int32_t advance = -1;
    LevelEndRecord record;
    EXPECT_TRUE(CompleteLevel(levelDone, advance, Level(2, true, 30.0f, 500), record));
    EXPECT_EQ(advance, 0);
    EXPECT_EQ(Progress().mStage, 1);
    EXPECT_EQ(Progress().mLevel, -1);
    EXPECT_FALSE(Progress().mLevelInProgress);
    EXPECT_EQ(gRewardConnector.mLevelsCompletedThisRun, 1);
    EXPECT_EQ(settings.saves, 1);
    // The developer key or Finish after the normal end: nothing moves.
    Progress().mLevel = 0;  // the host has moved on within the new stage meanwhile
    EXPECT_FALSE(CompleteLevel(levelDone, advance, Level(2, true, 30.0f, 500), record));
    EXPECT_EQ(advance, 0);
    EXPECT_EQ(Progress().mStage, 1);
    EXPECT_EQ(Progress().mLevel, 0);
    EXPECT_EQ(Progress().mScore, 500);
    EXPECT_EQ(gRewardConnector.mLevelsCompletedThisRun, 1);
    EXPECT_EQ(settings.saves, 1);
}

TEST_F(LevelEndTest, AnEndWithoutCompletionIsRecordedOnceAndAdvancesNothing) {
    Progress().mStage = 0;
    Progress().mLevel = 0;
    LevelEndRecord record;
    // Time up: rated like a completion, saved at once.
    EndLevelPlay(Level(0, true, 40.0f, 700), record);
    ASSERT_TRUE(record.mRecorded);
    EXPECT_EQ(settings.saves, 1);
    EXPECT_EQ(settings.saved[0].bestScore[0], 700);
    EXPECT_EQ(Progress().mLevel, 0);
    // A completion reported after it (a developer key) advances but records nothing again.
    bool levelDone = false;
    int32_t advance = -1;
    EXPECT_TRUE(CompleteLevel(levelDone, advance, Level(0, true, 90.0f, 900), record));
    EXPECT_EQ(settings.saves, 2);
    EXPECT_EQ(Progress().mScore, 700);
    EXPECT_EQ(Progress().mLevelResults.at(0).mBestScore, 700);
}

TEST_F(LevelEndTest, AWonLevelIsRatedRecordedAndSaved) {
    auto* reward = new TRewardScores();
    reward->mValue = 1000;
    gRewardList.push_back(reward);
    LevelEndInput in = Level(1, true, 54.9f, 1500);
    in.mNoHintUsed = true;
    LevelEndOutcome out = RunLevelEnd(in);
    EXPECT_TRUE(out.mInfo.mWon);
    EXPECT_EQ(out.mInfo.mStars, 3);
    EXPECT_EQ(out.mInfo.mScore, 1500);
    EXPECT_EQ(out.mInfo.mTime, 54);
    EXPECT_TRUE(out.mInfo.mNewBest);
    EXPECT_TRUE(out.mRewardGranted);
    EXPECT_EQ(Progress().mScore, 1500);
    const LevelResult& r = Progress().mLevelResults.at(1);
    EXPECT_EQ(r.mBestScore, 1500);
    EXPECT_EQ(r.mBestStars, 3);
    EXPECT_EQ(r.mTime, 54);
    EXPECT_EQ(gRewardConnector.mLevelsCompleted, 1);
    EXPECT_EQ(gRewardConnector.m3StarLevels, 1);
    EXPECT_EQ(gRewardConnector.mLevelsWithoutHint, 1);
    EXPECT_EQ(gRewardConnector.mLevelsWithoutShuffle, 0);
    EXPECT_EQ(gRewardConnector.mTotalScore, 1500);
    EXPECT_EQ(settings.saves, 1);

    // Replayed slower for 2 stars and less: the best stays, the time is the last play's,
    // and the reward is not granted twice.
    out = RunLevelEnd(Level(1, true, 100.0f, 900));
    EXPECT_EQ(out.mInfo.mStars, 2);
    EXPECT_FALSE(out.mInfo.mNewBest);
    EXPECT_FALSE(out.mRewardGranted);
    EXPECT_EQ(r.mBestScore, 1500);
    EXPECT_EQ(r.mBestStars, 3);
    EXPECT_EQ(r.mTime, 100);
    EXPECT_EQ(gRewardConnector.mLevelsCompleted, 1);
    EXPECT_EQ(gRewardConnector.m3StarLevels, 1);
    EXPECT_EQ(Progress().mScore, 2400);
}

// The stars rate the whole seconds played, as the popup shows them: 72 tiles at 5 s a pair
// give 180 s, and a clock just short of the next second stays within the star it shows.
TEST_F(LevelEndTest, StarsRateTheWholeSecondsPlayed) {
    const struct {
        float clock;
        int seconds, stars;
    } cases[] = {
        {55.9f, 55, 3},    // 55 s: 30.5 % floors to 30; 55.9 s would be 31 %
        {109.99f, 109, 2},  // 109 s: 60.5 % floors to 60; 109.99 s would be 61 %
    };
    for (const auto& c : cases) {
        const LevelEndOutcome out = RunLevelEnd(Level(2, true, c.clock, 500));
        EXPECT_EQ(out.mInfo.mTime, c.seconds) << c.clock;
        EXPECT_EQ(out.mInfo.mStars, c.stars) << c.clock;
    }
}

TEST_F(LevelEndTest, ThreeStarsAfterTwoCountOnlyAsAThreeStarLevel) {
    RunLevelEnd(Level(0, true, 100.0f, 500));
    EXPECT_EQ(gRewardConnector.mLevelsCompleted, 1);
    EXPECT_EQ(gRewardConnector.m3StarLevels, 0);
    RunLevelEnd(Level(0, true, 10.0f, 500));
    EXPECT_EQ(gRewardConnector.mLevelsCompleted, 1);
    EXPECT_EQ(gRewardConnector.m3StarLevels, 1);
}

TEST_F(LevelEndTest, ScoresAreBoundedAndALossAddsNothing) {
    struct Case {
        bool won;
        int gameType;
        int levelScore;
        int shown;
    };
    const Case cases[] = {{true, 0, 40, 100}, {true, 21, 40, 40}, {true, 0, 250000, 99999},
                          {false, 0, 5000, 100}, {false, 21, 5000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.won << " " << c.gameType << " " << c.levelScore);
        // A profile that has scored before: a won level adds to its score.
        Progress().mScore = 1000;
        LevelEndInput in = Level(2, c.won, 30.0f, c.levelScore);
        in.mGameType = c.gameType;
        in.mNoShuffleUsed = true;
        const int before = gRewardConnector.mLevelsWithoutShuffle;
        LevelEndOutcome out = RunLevelEnd(in);
        EXPECT_EQ(out.mInfo.mScore, c.shown);
        EXPECT_EQ(Progress().mScore, 1000 + (c.won ? c.shown : 0));
        EXPECT_EQ(out.mInfo.mStars, c.won && c.gameType == 0 ? 3 : 0);
        EXPECT_EQ(gRewardConnector.mLevelsWithoutShuffle, before + 1);  // also after a loss
    }
}

TEST_F(LevelEndTest, AResultIndexThatTheProfileDoesNotReachCountsAsNotPlayed) {
    // Stage 5 is past the catalogue: its global index has no entry in the profile.
    LevelEndInput in = Level(0, true, 10.0f, 500);
    in.mStageIndex = 5;
    LevelEndOutcome out = RunLevelEnd(in);
    EXPECT_EQ(out.mInfo.mStars, 3);
    EXPECT_TRUE(out.mInfo.mNewBest);
    EXPECT_EQ(gRewardConnector.mLevelsCompleted, 1);
    EXPECT_EQ(Progress().mLevelResults.size(), 6u);
    for (const LevelResult& r : Progress().mLevelResults) EXPECT_EQ(r.mBestScore, 0);
}

TEST_F(LevelEndTest, LevelTimes) {
    TBaseMahjongSettings preset;
    preset.mPairTimes = {PairTime{5.0f, 0}, PairTime{4.2f, 26}};
    EXPECT_FLOAT_EQ(LevelTimeFor(preset, 0, 72, {}), 180.0f);
    EXPECT_FLOAT_EQ(LevelTimeFor(preset, 0, 73, {}), 180.0f);
    // Type 26: the layers below the top one, 42 slots a pair time.
    EXPECT_FLOAT_EQ(LevelTimeFor(preset, 26, 4, {0, 0, 0, 0}), 0.0f);
    std::vector<int32_t> layers(84, 0);
    layers.insert(layers.end(), 42, 1);
    layers.insert(layers.end(), 10, 2);
    EXPECT_NEAR(LevelTimeFor(preset, 26, 136, layers), (84 + 42) / 42.0f * 4.2f, 1e-4);
    EXPECT_FLOAT_EQ(LevelTimeFor(preset, 26, 0, {}), 0.0f);
}

}  // namespace
