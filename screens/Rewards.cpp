/*
 * Holds the reward list and run counters; the list owns its rewards, so pointers kept elsewhere
 * dangle after DeleteRewards.
 */
#include "screens/Rewards.h"

std::vector<TReward*> gRewardList;

int32_t TRewardConnector::mLevelScore = 0;
int32_t TRewardConnector::mPairsIn10Sec = 0;
int32_t TRewardConnector::mLevelsCompletedThisRun = 0;

void TRewardConnector::ResetRunCounters() {
    mLevelScore = 0;
    mPairsIn10Sec = 0;
    mLevelsCompletedThisRun = 0;
}

void TRewardConnector::ResetAllCounters() { ResetRunCounters(); }

void LoadRewards(const std::string&) {}

void DeleteRewards() {
    for (TReward* r : gRewardList) delete r;
    // Emptied so that a second call finds nothing to free.
    gRewardList.clear();
}
