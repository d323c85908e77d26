// The bookkeeping of a level's end, kept apart from the board's effects: the first
// completion of a level (counted once however often the board is told) and the level's
// outcome: stars and score, the best results in the profile, the statistics, the rewards,
// the log line and the saves. The outcome is recorded and saved as soon as the level's end
// is decided (when its caption shows); the board shows it once the caption has played.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mahjong/LevelStars.h"

class TBaseMahjongSettings;

struct LevelEndInput {
    bool mWon = false;            // state 8: completed or out of time
    float mClock = 0.0f;          // seconds played
    int32_t mTiles = 0;           // tile slots of the layout
    int32_t mGameType = 0;
    int32_t mLayerCount = 0;
    int32_t mBonusUnits = 0;
    int32_t mStageIndex = 0;
    int32_t mLevelIndex = 0;
    std::string mLayoutName;
    bool mNoHintUsed = false;
    bool mNoShuffleUsed = false;
    // The layer of each tile slot in use, for the level time of game type 26.
    std::vector<int32_t> mSlotLayers;
};

struct LevelEndOutcome {
    LevelCompleteInfo mInfo;
    bool mRewardGranted = false;
    std::vector<class TReward*> mGranted;
};

// A level's outcome once it is recorded; the board keeps one per level.
struct LevelEndRecord {
    bool mRecorded = false;
    LevelEndOutcome mOutcome;
};

// The outcome of a level, once per level: rates the level, records the best results,
// updates the statistics, grants rewards, writes the log line and saves.
LevelEndOutcome RunLevelEnd(const LevelEndInput& input);

// The first completion call of a level: when levelDone is still clear it is set, the
// profile advances (advanceResult gets what TUserInfo::AdvanceStage says), the level is no
// longer in progress, the run's completed-level counter grows, the outcome is recorded
// from the input unless the record holds one already, and the settings and the profile are
// saved once with all of it, so that a level shown as completed never lacks its result,
// score and statistics in the file; true then. Any later call for the same level changes
// nothing and answers false, so a second completion (a developer key after a normal end,
// or Finish) never skips a level.
bool CompleteLevel(bool& levelDone, int32_t& advanceResult, const LevelEndInput& input, LevelEndRecord& record);

// The end of a level's play without a completion (time up, lost): the outcome is recorded
// and saved (RunLevelEnd) unless the record holds one already.
void EndLevelPlay(const LevelEndInput& input, LevelEndRecord& record);

// The countdown of a level: the preset's pair time for every pair of slots; for game type
// 26 a share per layer below the top one (the slots of the layer / 42 pair times).
float LevelTimeFor(const TBaseMahjongSettings& preset, int gameType, int tiles, const std::vector<int32_t>& slotLayers);
