/*
 * Rates a finished level, merges the result into the profile, feeds the reward counters and saves.
 * RunLevelEnd and CompleteLevel both use RecordLevelEnd, which changes shared state without
 * saving, so each caller saves once after all its changes. The LevelEndRecord passed in stops an
 * outcome from being recorded twice, whichever of EndLevelPlay and CompleteLevel comes first.
 * RunLevelEnd itself has no such guard: a second call would count the level again.
 */
#include "board/LevelEnd.h"

#include <algorithm>
#include <map>

#include "core/AppState.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"

namespace {

constexpr int32_t kMaxLevelScore = 99999;
constexpr int32_t kMinLevelScore = 100;
constexpr int32_t kScoreGameType = 21;  // keeps its own small scores

void SaveSettingsAndProfile() {
    // The single call to TSettings::Save is the whole save; without a settings object nothing is
    // written.
    if (TSettings* settings = gAppState.mSettings) settings->Save();
}

// Whole hours are dropped: 3725 seconds give 62 - 60 = 2 minutes here and 5 from Seconds.
int Minutes(int v) { return (v / 60) - (v / 3600) * 60; }
int Seconds(int v) { return v % 60; }

}  // namespace

float LevelTimeFor(const TBaseMahjongSettings& preset, int gameType, int tiles, const std::vector<int32_t>& slotLayers) {
    const float pairTime = preset.GetPairTime(gameType);
    // The halving is in integers: 144 slots at a pair time of 5 give 72 * 5 = 360 seconds, and an
    // odd slot adds nothing.
    if (gameType != 26) return pairTime * static_cast<float>(tiles / 2);
    // max_element on an empty list returns end, which must not be dereferenced.
    if (slotLayers.empty()) return 0.0f;
    const int32_t top = *std::max_element(slotLayers.begin(), slotLayers.end());
    std::map<int32_t, int> perLayer;
    for (int32_t layer : slotLayers) ++perLayer[layer];
    // With a pair time of 10, layers of 42, 21 and 4 slots give 10 + 5 = 15 seconds, as the top
    // layer adds nothing. A layout with one layer therefore gets 0.
    float total = 0.0f;
    for (const auto& [layer, count] : perLayer)
        if (layer >= 0 && layer < top) total += static_cast<float>(count) / 42.0f * pairTime;
    return total;
}

namespace {

// The outcome without the save.
LevelEndOutcome RecordLevelEnd(const LevelEndInput& input) {
    LevelEndOutcome outcome;
    LevelCompleteInfo& info = outcome.mInfo;
    TUserInfo* profile = GetUserInfo();
    UserProgress& progress = profile->GetCurrentProgress();

    LevelPlayResult result;
    result.mWon = input.mWon;
    result.mTiles = input.mTiles;
    result.mGameType = input.mGameType;
    // Cut to whole seconds, like info.mTime below, so the rating and the stored time agree: 59.9
    // counts as 59 in both.
    result.mTime = static_cast<float>(static_cast<int32_t>(input.mClock));
    result.mLayerCount = input.mLayerCount;
    result.mBonusUnits = input.mBonusUnits;

    info.mWon = input.mWon;
    info.mTiles = input.mTiles;
    info.mGameType = input.mGameType;
    info.mTime = static_cast<int32_t>(input.mClock);
    if (input.mWon) {
        LayoutInfoTable table;
        table.Build(profile->GetMahjongSettings());
        info.mStars = table.Rate(result);
        info.mScore = progress.mLevelScore;
    }

    // The result list's length comes from the profile file: an index it does not reach
    // counts as a level not played, and nothing is recorded for it.
    LevelResult notPlayed;
    LevelResult* entry =
        profile->GetLevelResult(GetGlobalLevelIndex(input.mStageIndex, input.mLevelIndex, gStageCatalog.mStages));
    if (!entry) {
        GetLog()->Write("level end: no result for stage %d level %d", input.mStageIndex, input.mLevelIndex);
        // A local entry spares the code below its null checks. What is written to it is lost on
        // return, but the reward counters and the profile's score still change.
        entry = &notPlayed;
    }
    // Both tests need the old best, so they come before it is raised below. Going from 0 to 2
    // stars counts a completed level, 2 to 3 counts a three-star level, and 3 again counts
    // neither.
    if (entry->mBestStars == 0 && info.mStars > 0) gRewardConnector.mLevelsCompleted += 1;
    if (info.mStars == 3 && entry->mBestStars != 3) gRewardConnector.m3StarLevels += 1;

    // A score of 120000 becomes 99999 and one of 40 becomes 100, except that game type 21 keeps
    // its 40.
    info.mScore = std::min(info.mScore, kMaxLevelScore);
    if (input.mGameType != kScoreGameType) info.mScore = std::max(info.mScore, kMinLevelScore);
    if (input.mWon) profile->AddScore(info.mScore);
    if (input.mNoHintUsed) gRewardConnector.mLevelsWithoutHint += 1;
    if (input.mNoShuffleUsed) gRewardConnector.mLevelsWithoutShuffle += 1;
    gRewardConnector.mLevelScore = info.mScore;
    gRewardConnector.mTotalScore = progress.mScore;

    // Compared before mBestScore is raised, otherwise it could never be true. The time, unlike
    // score and stars, is simply that of the latest play.
    info.mNewBest = info.mScore > entry->mBestScore;
    entry->mTime = info.mTime;
    entry->mBestScore = std::max(entry->mBestScore, info.mScore);
    entry->mBestStars = std::max(entry->mBestStars, info.mStars);

    // Has to follow the counter updates above, since it judges the rewards by them.
    outcome.mRewardGranted = EvaluateRewards(gRewardConnector, outcome.mGranted);

    const MahjongSettingsTable* presets = GetMahjongSettingsTable();
    auto levelTime = [&](int preset) {
        // A missing table or a preset beyond its end gives 0; these times go into the log line and
        // nowhere else.
        if (!presets || preset >= presets->PresetCount()) return 0;
        return static_cast<int>(
            LevelTimeFor(presets->mPresets[static_cast<size_t>(preset)], input.mGameType, input.mTiles, input.mSlotLayers));
    };
    const int normal = levelTime(1), expert = levelTime(2);
    GetLog()->Write("complete gametype=%2d  stars=%d layout %20s time min=%2d sec=%2d    normal mode  min=%2d sec=%2d   "
                    "expert mode  min=%2d sec=%2d",
                    input.mGameType, info.mStars, input.mLayoutName.c_str(), Minutes(info.mTime), Seconds(info.mTime),
                    Minutes(normal), Seconds(normal), Minutes(expert), Seconds(expert));
    return outcome;
}

}  // namespace

LevelEndOutcome RunLevelEnd(const LevelEndInput& input) {
    LevelEndOutcome outcome = RecordLevelEnd(input);
    SaveSettingsAndProfile();
    return outcome;
}

bool CompleteLevel(bool& levelDone, int32_t& advanceResult, const LevelEndInput& input, LevelEndRecord& record) {
    if (levelDone) return false;
    levelDone = true;
    TUserInfo* profile = GetUserInfo();
    // Advancing first does not misplace the result, because the input carries the stage and level
    // that were played.
    advanceResult = profile->AdvanceStage();
    profile->GetCurrentProgress().mLevelInProgress = false;
    gRewardConnector.mLevelsCompletedThisRun += 1;
    // When EndLevelPlay has already filled the record, its outcome stands, yet the save below is
    // still needed for the advanced stage.
    if (!record.mRecorded) {
        record.mOutcome = RecordLevelEnd(input);
        record.mRecorded = true;
    }
    SaveSettingsAndProfile();
    return true;
}

void EndLevelPlay(const LevelEndInput& input, LevelEndRecord& record) {
    if (record.mRecorded) return;
    record.mOutcome = RunLevelEnd(input);
    record.mRecorded = true;
}
