/*
 * Drives the global reward list through its life: read from XML, evaluated against hand-set
 * statistics, saved and loaded. A TRewardConnector supplies the counters, and each reward compares
 * one of them, or a share of the catalogue's levels, with its own value. Got and new marks live in
 * the rewards and not in the statistics, so successive evaluations in a test depend on each other.
 * Tests that expect a percentage must fill the stage catalogue before they evaluate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "XmlFixture.h"
#include "core/BufferBin.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"

using namespace testsupport;

namespace {

// Forty levels in four stages (no more than the map shows in one), the size of the percent
// examples.
const char* kFortyLevels =
    "<stages><stage><level/><level/><level/><level/><level/><level/><level/><level/><level/><level/></stage>"
    "<stage><level/><level/><level/><level/><level/><level/><level/><level/><level/><level/></stage>"
    "<stage><level/><level/><level/><level/><level/><level/><level/><level/><level/><level/></stage>"
    "<stage><level/><level/><level/><level/><level/><level/><level/><level/><level/><level/></stage></stages>";

// The reward list, the stage catalogue and the connector are process-wide, so they are emptied on
// both sides of each test; otherwise rewards already got, or a leftover level count, would change
// what the next test grants.
class RewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteRewards();
        gStageCatalog.Clear();
        gRewardConnector.ResetAll();
    }
    void TearDown() override {
        DeleteRewards();
        gStageCatalog.Clear();
        gRewardConnector.ResetAll();
    }
    // The hints of the rewards granted by one evaluation, in list order.
    static std::vector<std::string> Evaluate(const TRewardConnector& stats) {
        // The list starts empty, so it holds this evaluation's grants alone, and the returned flag
        // must agree with it. Granting also marks the rewards themselves, so calling this twice
        // with the same statistics gives different results.
        std::vector<TReward*> granted;
        bool any = EvaluateRewards(stats, granted);
        EXPECT_EQ(any, !granted.empty());
        std::vector<std::string> hints;
        for (TReward* reward : granted) {
            EXPECT_TRUE(reward->mGot);
            EXPECT_TRUE(reward->mNew);
            hints.push_back(reward->mHint);
        }
        return hints;
    }
};

using Hints = std::vector<std::string>;

}  // namespace

TEST_F(RewardsTest, ReadsKnownTypesInFileOrderWithTheirAttributes) {
    XmlElement xml(
        "<rewards>"
        "  <reward type='scores' hint='h' hintcomplete='hc' value='1000' image='rewards/a' imagenotget='rewards/b'"
        "          small='rewards/c' x='10' y='20' tipx='30' tipy='-40'/>"
        "  <reward type='Scores' hint='skipped'/>"
        "  <reward hint='no type'/>"
        "  <reward type='pairs10'/><reward type='percent'/><reward type='removecolls'/>"
        "  <reward type='3stars'/><reward type='hint'/><reward type='shuffle'/>"
        "  <other type='scores'/>"
        "</rewards>");
    ReadRewardList(xml.get());
    // A null element adds nothing and leaves the list as read. Seven remain of the ten children:
    // "Scores" fails because types are case-sensitive, one reward has no type, and the element
    // named "other" is passed over.
    ReadRewardList(nullptr);
    ASSERT_EQ(gRewardList.size(), 7u);
    const TReward* first = gRewardList[0];
    EXPECT_EQ(first->mHint, "h");
    EXPECT_EQ(first->mHintComplete, "hc");
    EXPECT_EQ(first->mValue, 1000);
    EXPECT_EQ(first->mImage.GetTextureName(), "rewards/a");
    EXPECT_EQ(first->mImageNotGet.GetTextureName(), "rewards/b");
    EXPECT_EQ(first->mSmall.GetTextureName(), "rewards/c");
    EXPECT_EQ(first->mX, 10);
    EXPECT_EQ(first->mY, 20);
    EXPECT_EQ(first->mTipX, 30);
    EXPECT_EQ(first->mTipY, -40);
    const int kinds[] = {1, 2, 1, 2, 1, 1, 1};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(gRewardList[i]->GetKind(), kinds[i]) << i;
    // Five of the seven share kind 1, so the kind alone cannot tell that the right class was made.
    EXPECT_NE(dynamic_cast<TRewardPercentComplete*>(gRewardList[2]), nullptr);
    EXPECT_NE(dynamic_cast<TRewardNotUseShuffle*>(gRewardList[6]), nullptr);
}

TEST_F(RewardsTest, StatisticsGrantEachRewardOnceByItsCounter) {
    // The percent reward divides by the catalogue's level count, so the forty levels must be in
    // place before the first evaluation.
    XmlElement stages(kFortyLevels);
    ParseStagesElement(stages.get());
    XmlElement xml(
        "<rewards>"
        "  <reward type='scores' hint='score' value='1000'/>"
        "  <reward type='percent' hint='percent' value='33'/>"
        "  <reward type='removecolls' hint='colls' value='50'/>"
        "  <reward type='3stars' hint='stars' value='2'/>"
        "  <reward type='hint' hint='nohint' value='3'/>"
        "  <reward type='shuffle' hint='noshuffle' value='3'/>"
        "  <reward type='pairs10' hint='pairs' value='4'/>"
        "</rewards>");
    ReadRewardList(xml.get());

    // Each row is the statistics at one level end, and the rewards that level end grants.
    const struct {
        // The rows run in order against the same rewards, so moving one changes what later rows
        // grant. Thresholds are inclusive: 49 removed against a value of 50 grants nothing, 50
        // grants "colls".
        int32_t totalScore, levelsCompleted, removedColls, threeStars, noHint, noShuffle, pairs10;
        Hints granted;
    } rows[] = {
        {999, 13, 49, 1, 2, 2, 3, {}},                          // 1300 / 40 = 32 % is below 33
        {1000, 14, 49, 1, 2, 2, 3, {"score", "percent"}},       // 1400 / 40 = 35 %; both in file order
        {5000, 40, 49, 1, 2, 2, 3, {}},                         // once got, never again
        {5000, 40, 50, 2, 3, 3, 4, {"colls", "stars", "nohint", "noshuffle", "pairs"}},
        {0, 0, 0, 0, 0, 0, 0, {}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        TRewardConnector stats;
        stats.mTotalScore = r.totalScore;
        stats.mLevelsCompleted = r.levelsCompleted;
        stats.mRemovedColls = r.removedColls;
        stats.m3StarLevels = r.threeStars;
        stats.mLevelsWithoutHint = r.noHint;
        stats.mLevelsWithoutShuffle = r.noShuffle;
        stats.mPairsIn10Sec = r.pairs10;
        EXPECT_EQ(Evaluate(stats), r.granted) << "row " << i;
    }

    // A progress reset lets them be granted again; loading got flags keeps "new" as it was.
    for (TReward* reward : gRewardList) reward->ClearNew();
    // Only the total score is set, so "score" alone comes back: ClearNew made it grantable again,
    // while the other counters stay at 0, below their values.
    TRewardConnector stats;
    stats.mTotalScore = 1000;
    EXPECT_EQ(Evaluate(stats), Hints{"score"});
    // Each LoadState takes the next byte. The first reward loses its got mark but stays new from
    // the grant just above; the second becomes got from 7, any nonzero byte counting, and is
    // written back as 1.
    TBaseBuffer flags;
    flags.PutByte(0);
    flags.PutByte(7);
    gRewardList[0]->LoadState(flags);
    gRewardList[1]->LoadState(flags);
    EXPECT_FALSE(gRewardList[0]->mGot);
    EXPECT_TRUE(gRewardList[0]->mNew);
    EXPECT_TRUE(gRewardList[1]->mGot);
    EXPECT_FALSE(gRewardList[1]->mNew);
    TBaseBuffer saved;
    for (TReward* reward : gRewardList) reward->SaveState(saved);
    EXPECT_EQ(saved.Bytes(), (std::vector<uint8_t>{0, 1, 0, 0, 0, 0, 0}));
}

TEST_F(RewardsTest, ZeroValueIsGrantedAtOnceAndPercentWithoutLevelsCountsAsNone) {
    XmlElement xml(
        "<rewards><reward type='percent' hint='p0'/><reward type='percent' hint='p1' value='1'/>"
        "<reward type='removecolls' hint='c0'/></rewards>");
    ReadRewardList(xml.get());
    TRewardConnector stats;
    // The share counts as 0 despite five completed levels, which meets p0's missing value, read as
    // 0, but not p1's value of 1.
    stats.mLevelsCompleted = 5;  // no stage catalogue: no share can be computed
    EXPECT_EQ(Evaluate(stats), (Hints{"p0", "c0"}));
    EXPECT_EQ(Evaluate(stats), Hints{});
}

TEST_F(RewardsTest, ConnectorSavesSixCountersInTheirOrder) {
    // Every counter gets a different number, so two swapped fields would show. 11, 12 and 13
    // belong to the run counters and must not appear among the saved bytes.
    TRewardConnector stats;
    stats.mLevelScore = 11;
    stats.mTotalScore = 1;
    stats.mLevelsWithoutShuffle = 4;
    stats.mLevelsWithoutHint = 5;
    stats.mPairsIn10Sec = 12;
    stats.mRemovedColls = 2;
    stats.mLevelsCompletedThisRun = 13;
    stats.mLevelsCompleted = 3;
    stats.m3StarLevels = -6;
    TBaseBuffer buffer;
    stats.Save(buffer);
    std::vector<uint8_t> expected;
    // Four bytes each, lowest first; -6 becomes FA FF FF FF, so the sign survives the round trip.
    for (int32_t v : {1, 2, 3, 4, 5, -6})
        for (int i = 0; i < 4; ++i) expected.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    EXPECT_EQ(buffer.Bytes(), expected);

    TRewardConnector back;
    back.Load(buffer);
    EXPECT_EQ(back.mTotalScore, 1);
    EXPECT_EQ(back.mRemovedColls, 2);
    EXPECT_EQ(back.mLevelsCompleted, 3);
    EXPECT_EQ(back.mLevelsWithoutShuffle, 4);
    EXPECT_EQ(back.mLevelsWithoutHint, 5);
    EXPECT_EQ(back.m3StarLevels, -6);
    EXPECT_EQ(back.mLevelScore, 0);

    // Clears the run counters and keeps the saved totals; ResetAll clears those too.
    stats.ResetRunCounters();
    EXPECT_EQ(stats.mLevelScore, 0);
    EXPECT_EQ(stats.mPairsIn10Sec, 0);
    EXPECT_EQ(stats.mLevelsCompletedThisRun, 0);
    EXPECT_EQ(stats.mTotalScore, 1);
    stats.ResetAll();
    EXPECT_EQ(stats.mTotalScore, 0);
    EXPECT_EQ(stats.m3StarLevels, 0);
}

TEST_F(RewardsTest, DemoRewardsHoldOneOfEachGrantableKindWithPictures) {
    ScopedWorkDir work;
    // Only the list is copied into the work folder, so the pictures are looked up in the build
    // folder below.
    work.Write("assets/rewards.xml", ReadFile(BuildDir() + "/assets/rewards.xml"));
    LoadRewards("rewards.xml");
    // "pairs10" is left out: nothing counts quick pairs, so it could never be granted.
    ASSERT_EQ(gRewardList.size(), 6u);
    std::vector<std::string> types;
    for (TReward* reward : gRewardList) {
        EXPECT_FALSE(reward->mHint.empty());
        EXPECT_FALSE(reward->mHintComplete.empty());
        // A value of 0 would be granted at the first evaluation.
        EXPECT_GT(reward->mValue, 0);
        for (const StaticImage* image : {&reward->mImage, &reward->mImageNotGet, &reward->mSmall}) {
            const std::string& name = image->GetTextureName();
            EXPECT_EQ(name.rfind("rewards/", 0), 0u) << name;
            EXPECT_TRUE(PathExists(BuildDir() + "/assets/" + name + ".png")) << name;
        }
    }
    const char* classes[] = {"scores", "percent", "removecolls", "3stars", "hint", "shuffle"};
    for (size_t i = 0; i < 6; ++i) {
        TReward* fresh = CreateReward(classes[i]);
        // typeid gives the dynamic class only through a reference to the object; applied to the
        // pointers it would compare TReward* with itself and pass for any type. The created reward
        // belongs to the caller, hence the delete.
        const TReward& made = *fresh;
        const TReward& listed = *gRewardList[i];
        EXPECT_EQ(typeid(made), typeid(listed)) << classes[i];
        delete fresh;
    }
}
