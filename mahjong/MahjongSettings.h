// The mahjong rule presets: how generous a game is (aid recharge times, timer, shading,
// bonus time, seconds per pair by game type). The presets come from "settings.xml"; each
// profile keeps its own copy in binary form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mahjong/GameTypes.h"

class TiXmlElement;
class TBaseBuffer;

// Seconds a pair is worth when a preset names no time for a game type.
constexpr float kDefaultPairTime = 5.0f;

struct PairTime {
    float mTime = kDefaultPairTime;
    int32_t mGameType = 0;
};

class TBaseMahjongSettings {
public:
    TBaseMahjongSettings() : mPairTimes(GameTypeCount()) {}

    // The size of the binary form of a record with that many pair times (by default one
    // per game type).
    static size_t BinarySize(size_t pairTimes = GameTypeCount()) { return 3 * 4 + 3 + pairTimes * 8; }

    // Reads the entries the record holds now, in order; the binary form has no count.
    virtual void Read(TBaseBuffer& buffer);
    // Attributes over the current values (absent or empty keeps a value); the "time"
    // children replace the pair-time list.
    virtual void LoadFromXml(const TiXmlElement* element);
    virtual void Write(TBaseBuffer& buffer) const;
    // The profile deletes its record through this type; the preset table copies records.
    virtual ~TBaseMahjongSettings() = default;
    TBaseMahjongSettings(const TBaseMahjongSettings&) = default;
    TBaseMahjongSettings& operator=(const TBaseMahjongSettings&) = default;
    TBaseMahjongSettings(TBaseMahjongSettings&&) = default;
    TBaseMahjongSettings& operator=(TBaseMahjongSettings&&) = default;

    // The first entry for the game type; kDefaultPairTime when none.
    float GetPairTime(int gameType) const;
    // Rebuilds the pair-time list as one entry per game type in the order of the game-type
    // table, each taking the time GetPairTime gives now (the row's pair time when the list
    // has no entry for it), so the binary form has its fixed size.
    void NormalisePairTimes();

    bool mShowFreeTiles = true;
    bool mShowBonusTime = true;
    bool mUseTimer = false;
    int32_t mShuffleRecharge = 30;
    int32_t mHintRecharge = 30;
    int32_t mGlitterRecharge = 3;
    std::vector<PairTime> mPairTimes;
};

class MahjongSettingsTable {
public:
    // The range attributes of the root of "settings.xml", then one preset per "settings"
    // child, each normalised to one pair time per game type. Always true.
    bool LoadFromXml(const TiXmlElement* root);

    int PresetCount() const { return static_cast<int>(mPresets.size()); }
    // Preset index (0 casual, 1 normal, 2 expert, 3 custom); a missing preset logs a line
    // and gives a default record instead.
    const TBaseMahjongSettings& GetPreset(int index) const;

    int32_t mShuffleMin = 0;
    int32_t mShuffleMax = 0;
    int32_t mHintMin = 0;
    int32_t mHintMax = 0;
    int32_t mGlitterMin = 0;
    int32_t mGlitterMax = 0;
    std::vector<TBaseMahjongSettings> mPresets;
};

// The table, created empty on first use.
MahjongSettingsTable* GetMahjongSettingsTable();
void DestroyMahjongSettingsTable();
// Loads "settings.xml" (or the given description) into the table and logs the step.
void LoadMahjongSettings(const char* path = "settings.xml");
