// The star rule of a finished level: the share of the level's budget that the rated time
// used, at the edges of each star, with the bonus credit, and budgets of zero.
#include <gtest/gtest.h>

#include "mahjong/LevelStars.h"
#include "mahjong/MahjongSettings.h"

namespace {

TBaseMahjongSettings Preset(float usualPairTime) {
    TBaseMahjongSettings preset;
    preset.mPairTimes = {PairTime{usualPairTime, 0}, PairTime{0.0f, 4}, PairTime{6.0f, 14}};
    return preset;
}

int Rate(const TBaseMahjongSettings& preset, LevelPlayResult result) {
    LayoutInfoTable table;
    table.Build(preset);
    return table.Rate(result);
}

LevelPlayResult Won(int gameType, int tiles, float seconds, int bonusUnits = 0) {
    LevelPlayResult r;
    r.mWon = true;
    r.mGameType = gameType;
    r.mTiles = tiles;
    r.mTime = seconds;
    r.mBonusUnits = bonusUnits;
    return r;
}

TEST(LevelStarsTest, StarsAtTheEdgesOfTheBudget) {
    // 72 tiles at 5 s a pair: 180 s.
    struct Case {
        float seconds;
        int bonusUnits;
        int stars;
    };
    const Case cases[] = {
        {0, 0, 3},   {54, 0, 3},  {55, 0, 3},  // 30.5 % floors to 30
        {56, 0, 2},  {108, 0, 2}, {109, 0, 2},  // 60.5 % floors to 60
        {110, 0, 1}, {900, 0, 1},
        {66, 3, 3},   // 66 - 12 = 54 s
        {10, 5, 3},   // below 0 counts as 0
        {113, 1, 2},  // 109 s: 60.5 %
        {114, 1, 1},  // 110 s: 61 %
    };
    const TBaseMahjongSettings preset = Preset(5.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, " << c.bonusUnits << " units");
        EXPECT_EQ(Rate(preset, Won(0, 72, c.seconds, c.bonusUnits)), c.stars);
    }
}

TEST(LevelStarsTest, LostLevelsAndUnratedTypesEarnNothing) {
    const TBaseMahjongSettings preset = Preset(5.0f);
    LevelPlayResult lost = Won(0, 72, 10);
    lost.mWon = false;
    EXPECT_EQ(Rate(preset, lost), 0);
    for (int type : {1, 21, 26, 29, 99}) EXPECT_EQ(Rate(preset, Won(type, 72, 10)), 0) << type;
    // Rated types that the preset does not list take the default pair time.
    for (int type : {6, 9, 10, 11}) EXPECT_EQ(Rate(preset, Won(type, 72, 1)), 3) << type;
}

TEST(LevelStarsTest, ABudgetOfZeroEarnsOneStar) {
    // A pair time of 0 (game type 4 here), a negative one, and layouts of 0 or 1 tiles:
    // no share can be computed, and no undefined conversion happens.
    EXPECT_EQ(Rate(Preset(5.0f), Won(4, 72, 30)), 1);
    EXPECT_EQ(Rate(Preset(-2.0f), Won(0, 72, 30)), 1);
    EXPECT_EQ(Rate(Preset(5.0f), Won(0, 1, 30)), 1);
    EXPECT_EQ(Rate(Preset(5.0f), Won(0, 0, 0)), 1);
    EXPECT_LT(StarPercent(10.0f, 1, 5.0f), 0);
    EXPECT_EQ(StarPercent(1e30f, 72, 5.0f), 1000000000);
}

TEST(LevelStarsTest, TheTableRatesByTheFirstEntryOfTheType) {
    LayoutInfoTable table;
    const TBaseMahjongSettings preset = Preset(5.0f);
    table.Build(preset);
    // One entry per rated row of the game-type table, with the preset's pair time.
    size_t rated = 0;
    for (const GameTypeRow& row : AllGameTypes()) {
        if (!row.mRated) continue;
        SCOPED_TRACE(row.mCode);
        ASSERT_LT(rated, table.mEntries.size());
        EXPECT_EQ(table.mEntries[rated]->mGameType, row.mCode);
        EXPECT_EQ(table.mEntries[rated]->mPairTime, preset.GetPairTime(row.mCode));
        EXPECT_EQ(table.mEntries[rated]->mBonusCredit, 4.0f);
        // A won level of the type earns stars.
        EXPECT_GT(Rate(Preset(5.0f), Won(row.mCode, 72, 1.0f)), 0);
        ++rated;
    }
    EXPECT_EQ(table.mEntries.size(), rated);
    EXPECT_EQ(rated, GameTypeCount());  // every game type of today is rated
    // Rainbow at 6 s a pair: 10 tiles allow 30 s; 10 s is 33 %.
    EXPECT_EQ(table.Rate(Won(14, 10, 10)), 2);
    for (const auto& entry : table.mEntries) EXPECT_EQ(entry->mResult, nullptr);  // no pointer to the caller's record kept
}

}  // namespace
