// What a finished level is worth: the record the level-complete popup shows, and the star
// rating of a won level from its play time against the level's budget (the pair time of
// the game type for every pair of tiles), with the bonus-time units taken off.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TBaseMahjongSettings;

struct LevelCompleteInfo {
    bool mWon = false;       // completed, or out of time
    int32_t mScore = 0;      // the level score shown
    int32_t mTime = 0;       // whole seconds played
    int32_t mTiles = 0;      // tile slots of the layout
    int32_t mGameType = 0;
    int32_t mStars = 0;      // 0..3
    bool mNewBest = false;   // beats the profile's best score of the level
};

// The level as the star table rates it.
struct LevelPlayResult {
    bool mWon = false;
    int32_t mTiles = 0;
    int32_t mGameType = 0;
    float mTime = 0.0f;  // whole seconds
    int32_t mLayerCount = 0;
    int32_t mBonusUnits = 0;
};

class TLayoutInfoComplete {
public:
    TLayoutInfoComplete(int32_t gameType, float pairTime, float bonusCredit)
        : mGameType(gameType), mPairTime(pairTime), mBonusCredit(bonusCredit) {}
    virtual ~TLayoutInfoComplete() = default;
    // 0 for no result or a lost level; else 3 when the rated time used at most 30 % of the
    // budget, 2 up to 60 %, else 1. A budget of 0 or less (a pair time of 0, fewer than two
    // tiles) earns 1 star.
    virtual int GetStars() const;

    int32_t mGameType;
    float mPairTime;
    float mBonusCredit;
    const LevelPlayResult* mResult = nullptr;
};

class LayoutInfoTable {
public:
    // One entry per rated game type (the game-type table's rated rows, in its order), each
    // with the pair time of the preset and 4 seconds of credit per bonus unit.
    void Build(const TBaseMahjongSettings& preset);
    // The stars of the result by the entry of its game type; 0 for a type without one.
    int Rate(const LevelPlayResult& result);

    std::vector<std::unique_ptr<TLayoutInfoComplete>> mEntries;
};

// The percentage of the budget that a rated time used, floored; the rule behind the stars.
// Negative when the budget is 0 or less.
int StarPercent(float ratedTime, int tiles, float pairTime);
