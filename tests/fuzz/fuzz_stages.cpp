// "stages.xml", the stage catalogue: loaded as at start-up, then walked the ways the map,
// the board and the profile walk it: level counts, every global index and back, the tileset
// rule of each game type, the backgrounds, and a fresh profile advanced through the stages.
// fuzz-dict: xml.dict
#include "FuzzSupport.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "progress/UserInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    LoadStages(input.Write("fuzz/stages.xml").c_str());
    const StageList& stages = gStageCatalog.mStages;
    const int total = CountAllLevels(stages);
    for (int i = -1; i <= total; ++i) GetLevelByIndex(i, stages);
    for (int s = -1; s <= gStageCatalog.StageCount(); ++s) {
        for (int l = -1; l <= gStageCatalog.LevelCount(s); ++l) {
            const int global = GetGlobalLevelIndex(s, l, stages);
            // An index and its level must agree both ways.
            if (s >= 0 && l >= 0 && l < gStageCatalog.LevelCount(s) &&
                GetLevelByIndex(global, stages) != gStageCatalog.GetStage(s)->mLevels[static_cast<size_t>(l)])
                __builtin_trap();
        }
    }
    size_t names = 0;
    for (int type : GameTypeCodes())
        if (const GameTypeTilesets* rule = FindGameTypeTilesets(type)) names += rule->mTilesetNames.size();
    if (names > 0 && gStageCatalog.mGameTypeTilesets.empty()) __builtin_trap();
    {
        TUserInfo profile;
        for (int step = 0; step < 64; ++step) {
            UserProgress& record = profile.GetCurrentProgress();
            if (profile.AdvanceStage() == 1) ++record.mLevel;
            profile.GetLevelResult(GetGlobalLevelIndex(record.mStage, record.mLevel, stages));
        }
        profile.HasFiveLevelsDone(profile.GetCurrentProgress());
    }
    gStageCatalog.Clear();
    return 0;
}
