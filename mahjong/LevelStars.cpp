/*
 * Grades a won level by the share of its time budget that was used. Build makes the entries from a
 * preset and must run before Rate, which gives 0 when no entry fits. Rate lends the result to the
 * matching entry just for the GetStars call.
 */
#include "mahjong/LevelStars.h"

#include <cmath>

#include "mahjong/GameTypes.h"
#include "mahjong/MahjongSettings.h"

namespace {

constexpr float kBonusCredit = 4.0f;

}  // namespace

int StarPercent(float ratedTime, int tiles, float pairTime) {
    // Integer division: an odd tile adds no time.
    const float budget = static_cast<float>(tiles / 2) * pairTime;
    // Checked before dividing: a zero budget would make the share infinite or undefined,
    // and converting that to an integer is undefined behaviour.
    if (!(budget > 0.0f)) return -1;
    const double pct = std::floor(static_cast<double>(ratedTime) / budget * 100.0);
    // Keeps the conversion within the range of int.
    if (pct > 1e9) return 1000000000;
    return static_cast<int>(pct);
}

int TLayoutInfoComplete::GetStars() const {
    if (!mResult || !mResult->mWon) return 0;
    // With 100 seconds, 5 units, 144 tiles and 5 seconds a pair, 80 of 360 seconds is 22 %, so 3
    // stars.
    const float over = mResult->mTime - static_cast<float>(mResult->mBonusUnits) * mBonusCredit;
    const float rated = over > 0.0f ? over : 0.0f;
    const int pct = StarPercent(rated, mResult->mTiles, mPairTime);
    if (pct < 0) return 1;
    if (pct <= 30) return 3;
    if (pct <= 60) return 2;
    return 1;
}

void LayoutInfoTable::Build(const TBaseMahjongSettings& preset) {
    mEntries.clear();
    for (const GameTypeRow& row : AllGameTypes())
        if (row.mRated)
            mEntries.push_back(std::make_unique<TLayoutInfoComplete>(row.mCode, preset.GetPairTime(row.mCode), kBonusCredit));
}

int LayoutInfoTable::Rate(const LevelPlayResult& result) {
    for (auto& entry : mEntries) {
        if (entry->mGameType != result.mGameType) continue;
        entry->mResult = &result;
        const int stars = entry->GetStars();
        // The result belongs to the caller, so the entry must not keep the pointer.
        entry->mResult = nullptr;
        return stars;
    }
    return 0;
}
