// "rewards.xml": the rewards are read and their pictures loaded as at start-up, then
// evaluated against a few statistics blocks (counters from the input's last bytes), their
// got flags saved and loaded, and deleted as at shutdown.
// fuzz-dict: xml.dict
#include "FuzzSupport.h"
#include "core/BufferBin.h"
#include "progress/Rewards.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::UseRenderer();
    fuzzsupport::Input input(data, size);
    LoadRewards(input.Write("fuzz/rewards.xml"));
    fuzzsupport::ByteReader tail(data + (size > 16 ? size - 16 : 0), size > 16 ? 16 : size);
    for (int round = 0; round < 3; ++round) {
        TRewardConnector stats;
        stats.mTotalScore = static_cast<int32_t>(tail.U32());
        stats.mLevelsCompleted = tail.Byte() - 128;
        stats.mRemovedColls = tail.Byte() * 1000;
        stats.m3StarLevels = tail.Byte();
        stats.mLevelsWithoutHint = round * 100;
        stats.mLevelsWithoutShuffle = INT32_MAX;
        std::vector<TReward*> granted;
        EvaluateRewards(stats, granted);
    }
    TBaseBuffer flags;
    for (TReward* reward : gRewardList) reward->SaveState(flags);
    for (TReward* reward : gRewardList) reward->LoadState(flags);
    for (TReward* reward : gRewardList) reward->ReleaseImages();
    DeleteRewards();
    return 0;
}
