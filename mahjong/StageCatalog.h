// The stage catalogue of "stages.xml": the stages of the map with their levels, the board
// backgrounds and the tilesets each game type uses. Read once at start-up, read-only after.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Uncopyable.h"

class TiXmlElement;

// Level kinds kept in the catalogue; only mahjong levels are played by this game.
enum TLevelKind { kLevelM3 = 0, kLevelXo = 1, kLevelClick = 2, kLevelMahjong = 3 };

class TLevelInfo {
public:
    explicit TLevelInfo(int32_t kind) : mKind(kind) {}
    virtual ~TLevelInfo() = default;
    // mFileName := folder + "filename" (plain concatenation).
    virtual void LoadFromXml(const TiXmlElement* element, const std::string& folder);

    int32_t mKind;
    std::string mFileName;
    std::string mName;
    std::string mTilesetName;
};

class TLevelInfoMahjong : public TLevelInfo {
public:
    TLevelInfoMahjong() : TLevelInfo(kLevelMahjong) {}
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;

    int32_t mLayType = 0;
    float mLevelTime = 20.0f;
    std::string mBaseName;
};

class StageInfo : TUncopyable {
public:
    ~StageInfo();
    // Drops the levels held, then makes one entry per "level" child whose "type" is known.
    void LoadFromXml(const TiXmlElement* element, const std::string& folder);
    int LevelCount() const { return static_cast<int>(mLevels.size()); }

    std::vector<TLevelInfo*> mLevels;
    std::string mMapImage;
    std::string mSlideShow;
    std::string mTempleInfo;
};

struct GameTypeTilesets {
    void LoadFromXml(const TiXmlElement* element);

    int32_t mGameType = 0;
    bool mCanChange = false;
    bool mNeedReshuffle = false;
    std::vector<std::string> mTilesetNames;
};

using StageList = std::vector<StageInfo*>;

// The levels one stage may hold: the map shows a stage as two rows of seven level buttons,
// and a third row would lie over its stage label and buttons. A stage list with a stage of
// more is refused whole, with log lines: no stage is read from it.
constexpr int kStageLevelsShown = 14;

class StageCatalog : TUncopyable {
public:
    ~StageCatalog() { Clear(); }
    void Clear();
    int StageCount() const { return static_cast<int>(mStages.size()); }
    // Null for an index outside the list.
    StageInfo* GetStage(int index) const;
    // 0 for a stage index outside the list.
    int LevelCount(int stageIndex) const;
    // The first rule for the game type; null when none.
    const GameTypeTilesets* FindGameTypeTilesets(int gameType) const;

    StageList mStages;
    std::vector<std::string> mBacks;
    std::vector<GameTypeTilesets> mGameTypeTilesets;
};

extern StageCatalog gStageCatalog;

// Loads "stages.xml" into gStageCatalog (its first "stages" element); the caller logs the step.
void LoadStages(const char* path = "stages.xml");
// Reads a "stages" element into gStageCatalog, after what it already holds; null reads nothing.
// A stage of more than kStageLevelsShown levels refuses every stage of the element: left out
// alone, the stages after it would close up onto its levels' places, where profiles keep
// results.
void ParseStagesElement(const TiXmlElement* stages);

int CountAllLevels(const StageList& stages);
// Null when the index is negative or at or past the total.
TLevelInfo* GetLevelByIndex(int index, const StageList& stages);
// Levels in the stages before stageIndex plus levelIndex; the total for a stage index at or
// past the end.
int GetGlobalLevelIndex(int stageIndex, int levelIndex, const StageList& stages);
// The same over gStageCatalog.
const GameTypeTilesets* FindGameTypeTilesets(int gameType);
