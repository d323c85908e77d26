/*
 * Reads the "stages" element into the global catalogue and answers index questions about it.
 * LoadStages opens the document, and ParseStagesElement builds the stages in a local list before
 * it hands them to gStageCatalog. A level is addressed either by its stage and its place there, or
 * by one global index that counts through the stages in order; GetGlobalLevelIndex and
 * GetLevelByIndex go from one to the other. Lists hold raw pointers: a StageInfo deletes its
 * levels and StageCatalog::Clear deletes the stages, so a pointer handed out lives no longer than
 * its owner.
 */
#include "mahjong/StageCatalog.h"

#include <tinyxml.h>

#include "core/Log.h"
#include "core/TextUtils.h"
#include "core/Xml.h"

StageCatalog gStageCatalog;

void TLevelInfo::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    // The folder has to bring its own slash: "levels/" and "a.xml" give "levels/a.xml". For the
    // kinds other than mahjong this is the whole load, so their mName and mTilesetName stay empty.
    mFileName = folder + GetXmlString(element, "filename");
}

void TLevelInfoMahjong::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TLevelInfo::LoadFromXml(element, folder);
    mLayType = GetXmlInt(element, "laytype", 0);
    mName = GetXmlString(element, "name");
    mLevelTime = GetXmlFloat(element, "time", 20.0f);
    // Derived from mFileName, so the base call has to come first.
    mBaseName = GetFileBaseName(mFileName);
    mTilesetName = GetXmlString(element, "tileset");
}

namespace {
// The entry for a level's "type"; null for a type this catalogue does not keep.
TLevelInfo* CreateLevelInfo(const std::string& type) {
    // An empty type counts as mahjong. The caller owns the new object.
    if (type.empty() || type == "mahjong") return new TLevelInfoMahjong();
    if (type == "xo") return new TLevelInfo(kLevelXo);
    if (type == "click") return new TLevelInfo(kLevelClick);
    if (type == "m3") return new TLevelInfo(kLevelM3);
    return nullptr;
}
}  // namespace

StageInfo::~StageInfo() {
    for (TLevelInfo* level : mLevels) delete level;
}

void StageInfo::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    mMapImage = GetXmlString(element, "mapimage");
    mSlideShow = GetXmlString(element, "slideshow");
    mTempleInfo = GetXmlString(element, "templeinfo");
    // The vector holds raw pointers, so clearing it alone would leak the levels of an earlier
    // load.
    for (TLevelInfo* level : mLevels) delete level;
    mLevels.clear();
    std::vector<TiXmlElement*> children;
    GetXmlChildren(element, "level", children);
    for (const TiXmlElement* child : children) {
        TLevelInfo* level = CreateLevelInfo(GetXmlString(child, "type"));
        // A skipped level takes no place: of the types mahjong, unknown and xo, the xo level gets
        // index 1. The global indexes shift with it.
        if (!level) continue;
        level->LoadFromXml(child, folder);
        mLevels.push_back(level);
    }
}

void GameTypeTilesets::LoadFromXml(const TiXmlElement* element) {
    mGameType = GetXmlInt(element, "gametype", 0);
    mCanChange = GetXmlBool(element, "canchange", false);
    mNeedReshuffle = GetXmlBool(element, "needreshuffle", false);
    GetXmlList(element, "tilesets", ',', mTilesetNames);
}

void StageCatalog::Clear() {
    for (StageInfo* stage : mStages) delete stage;
    mStages.clear();
    mBacks.clear();
    mGameTypeTilesets.clear();
}

StageInfo* StageCatalog::GetStage(int index) const {
    return index >= 0 && index < StageCount() ? mStages[static_cast<size_t>(index)] : nullptr;
}

int StageCatalog::LevelCount(int stageIndex) const {
    const StageInfo* stage = GetStage(stageIndex);
    return stage ? stage->LevelCount() : 0;
}

// The result points into mGameTypeTilesets, so a later parse, which resizes that vector, or a
// Clear can leave it dangling.
const GameTypeTilesets* StageCatalog::FindGameTypeTilesets(int gameType) const {
    for (const GameTypeTilesets& rule : mGameTypeTilesets)
        if (rule.mGameType == gameType) return &rule;
    return nullptr;
}

void ParseStagesElement(const TiXmlElement* stages) {
    if (!stages) return;
    std::string folder = GetXmlString(stages, "folder");
    std::vector<TiXmlElement*> children;
    GetXmlChildren(stages, "stage", children);
    StageList read;
    bool refused = false;
    for (size_t i = 0; i < children.size(); ++i) {
        StageInfo* stage = new StageInfo();
        stage->LoadFromXml(children[i], folder);
        read.push_back(stage);
        // Counts the levels kept, not the "level" children: 15 children with one of unknown type
        // make 14 and pass. The loop goes on after a refusal, so every stage that is too long gets
        // its log line.
        if (stage->LevelCount() > kStageLevelsShown) {
            // Its buttons past the second row would lie over the map's own buttons, where a
            // click changes the stage instead of opening the level.
            GetLog()->Write("stages: stage %d holds %d levels, more than the %d the map shows",
                            static_cast<int>(i) + 1, stage->LevelCount(), kStageLevelsShown);
            refused = true;
        }
    }
    if (refused) {
        // A profile keeps a level's results by its place in the whole list: without the stage
        // the later stages would move up onto its places, and their results be read and
        // saved onto other levels. No stage at all moves nothing.
        GetLog()->Write("stages: the stage list is refused, so that no player's results move to other levels");
        // Until the insert below, the local list is the only owner of these stages.
        for (StageInfo* stage : read) delete stage;
        read.clear();
    }
    // Copies the pointers, and with them the ownership, to the catalogue; `read` frees only its
    // own array when it goes.
    gStageCatalog.mStages.insert(gStageCatalog.mStages.end(), read.begin(), read.end());
    children.clear();
    GetXmlChildren(stages, "back", children);
    // Reached after a refusal too, so the backgrounds and tileset rules are read even when no
    // stage is.
    gStageCatalog.mBacks.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) gStageCatalog.mBacks[i] = GetXmlString(children[i], "back");
    children.clear();
    GetXmlChildren(stages, "tilesets", children);
    gStageCatalog.mGameTypeTilesets.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) gStageCatalog.mGameTypeTilesets[i].LoadFromXml(children[i]);
}

void LoadStages(const char* path) {
    if (TiXmlElement* root = LoadXml(path)) ParseStagesElement(root->FirstChildElement("stages"));
    // Comes after the parsing, which still walks the document's elements. The catalogue keeps no
    // pointer to an element.
    ReleaseSharedXml();
}

int CountAllLevels(const StageList& stages) {
    int total = 0;
    for (const StageInfo* stage : stages) total += stage->LevelCount();
    return total;
}

// Walks the stages, with `before` as the global index of each stage's first level. With stages of
// 3 and 5 levels, index 4 fails 4 < 3, then passes 4 < 8 and gives level 4 - 3 = 1 of the second
// stage. A stage without levels is passed over.
TLevelInfo* GetLevelByIndex(int index, const StageList& stages) {
    if (index < 0) return nullptr;
    int before = 0;
    for (StageInfo* stage : stages) {
        int count = stage->LevelCount();
        if (index < before + count) return stage->mLevels[static_cast<size_t>(index - before)];
        before += count;
    }
    return nullptr;
}

// With stages of 3 and 5 levels, stage 1 and level 1 give 3 + 1 = 4. levelIndex is added
// unchecked, and is ignored for a stage past the end: the total returned there is an index for
// which GetLevelByIndex gives null.
int GetGlobalLevelIndex(int stageIndex, int levelIndex, const StageList& stages) {
    if (stageIndex < 0 || static_cast<size_t>(stageIndex) >= stages.size()) {
        // A negative stage counts no stage before it, like the first stage.
        if (stageIndex >= 0) return CountAllLevels(stages);
        stageIndex = 0;
    }
    int before = 0;
    for (int i = 0; i < stageIndex; ++i) before += stages[static_cast<size_t>(i)]->LevelCount();
    return before + levelIndex;
}

const GameTypeTilesets* FindGameTypeTilesets(int gameType) { return gStageCatalog.FindGameTypeTilesets(gameType); }
