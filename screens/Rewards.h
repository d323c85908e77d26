// The rewards and the run statistics they are granted against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TReward {
public:
    void ClearNew() {
        mGot = false;
        mNew = false;
    }
    bool mGot = false;
    bool mNew = false;
};

extern std::vector<TReward*> gRewardList;
void LoadRewards(const std::string& path);
void DeleteRewards();

struct TRewardConnector {
    static int32_t mLevelScore;
    static int32_t mPairsIn10Sec;
    static int32_t mLevelsCompletedThisRun;
    // Clears the counters that live for one run of the program.
    static void ResetRunCounters();
    // Clears every counter (a progress reset).
    static void ResetAllCounters();
};
