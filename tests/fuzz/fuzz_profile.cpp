// "user:user<id>", the player's profile. The fuzzer's bytes become the payload of a file
// with a valid checksum (the checksum alone would stop nearly every input); it is loaded
// with the demo stage list and rewards in place, as the main menu loads it, then used as the
// map and the board use it, saved, and the saved file must load back whole.
#include <tinyxml.h>

#include <vector>

#include "FuzzSupport.h"
#include "core/BufferBin.h"
#include "core/Xml.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"

namespace {
void StartUp() {
    static bool done = false;
    if (done) return;
    done = true;
    fuzzsupport::Setup();
    LoadStages();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartUp();
    fuzzsupport::Input input(data, size);
    const uint32_t crc = Crc32(data, size, 0);
    std::vector<uint8_t> file = {uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)};
    file.insert(file.end(), data, data + size);
    const std::string path = input.Write("user:user1", file.data(), file.size());
    if (TiXmlElement* root = LoadXml("rewards.xml")) ReadRewardList(root);
    ReleaseSharedXml();
    {
        TUserInfo profile;
        profile.Load(path);
        UserProgress& record = profile.GetCurrentProgress();
        const int global = GetGlobalLevelIndex(record.mStage, record.mLevel, gStageCatalog.mStages);
        if (LevelResult* result = profile.GetLevelResult(global)) result->mBestStars = 3;
        profile.HasFiveLevelsDone(record);
        profile.AddScore(record.mLevelScore);
        std::vector<TReward*> granted;
        EvaluateRewards(gRewardConnector, granted);
        profile.AdvanceStage();
        GetMahjongSettingsTable()->GetPreset(profile.mDifficultyMode).GetPairTime(0);
        profile.Save("user:user2");
        TUserInfo again;
        if (!again.Load("user:user2")) __builtin_trap();  // what the game saves loads back whole
    }
    DeleteRewards();
    gRewardConnector.ResetAll();
    DestroyMahjongSettingsTable();
    return 0;
}
