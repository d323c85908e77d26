/*
 * Loads the rule presets from XML and moves single records to and from a compact binary form.
 * LoadMahjongSettings fills one shared table, which is created on first use and lives until
 * DestroyMahjongSettingsTable. Each preset is read and then normalised, since the binary form
 * depends on a fixed number of pair times. Read and Write must stay in step field by field.
 */
#include "mahjong/MahjongSettings.h"

#include <tinyxml.h>

#include "core/BufferBin.h"
#include "core/Log.h"
#include "core/Xml.h"

void TBaseMahjongSettings::Read(TBaseBuffer& buffer) {
    mShuffleRecharge = buffer.ReadInt();
    mHintRecharge = buffer.ReadInt();
    mGlitterRecharge = buffer.ReadInt();
    mUseTimer = buffer.ReadBool();
    mShowFreeTiles = buffer.ReadBool();
    mShowBonusTime = buffer.ReadBool();
    // The list must already have the length it had when written. Each entry takes 8 bytes, time
    // first, so six entries make a record of 12 + 3 + 48 = 63 bytes.
    for (PairTime& entry : mPairTimes) {
        entry.mTime = buffer.ReadFixed();
        entry.mGameType = buffer.ReadInt();
    }
}

void TBaseMahjongSettings::LoadFromXml(const TiXmlElement* element) {
    mShuffleRecharge = GetXmlInt(element, "shufflerecharge", mShuffleRecharge);
    mHintRecharge = GetXmlInt(element, "hintrecharge", mHintRecharge);
    mGlitterRecharge = GetXmlInt(element, "glitterrecharge", mGlitterRecharge);
    mUseTimer = GetXmlBool(element, "usetimer", mUseTimer);
    mShowFreeTiles = GetXmlBool(element, "showfreetiles", mShowFreeTiles);
    mShowBonusTime = GetXmlBool(element, "showbonustime", mShowBonusTime);
    std::vector<TiXmlElement*> times;
    GetXmlChildren(element, "time", times);
    // Drops the old list, even when the element has no "time" child. A child without a time gets
    // 0, not the default pair time.
    mPairTimes.assign(times.size(), PairTime());
    for (size_t i = 0; i < times.size(); ++i) {
        mPairTimes[i].mTime = GetXmlFloat(times[i], "time", 0.0f);
        mPairTimes[i].mGameType = GetXmlInt(times[i], "type", 0);
    }
}

void TBaseMahjongSettings::Write(TBaseBuffer& buffer) const {
    buffer.WriteInt(mShuffleRecharge);
    buffer.WriteInt(mHintRecharge);
    buffer.WriteInt(mGlitterRecharge);
    buffer.WriteBool(mUseTimer);
    buffer.WriteBool(mShowFreeTiles);
    buffer.WriteBool(mShowBonusTime);
    for (const PairTime& entry : mPairTimes) {
        buffer.WriteFixed(entry.mTime);
        buffer.WriteInt(entry.mGameType);
    }
}

float TBaseMahjongSettings::GetPairTime(int gameType) const {
    for (const PairTime& entry : mPairTimes)
        if (entry.mGameType == gameType) return entry.mTime;
    return kDefaultPairTime;
}

// Entries for types outside the game-type table are dropped, and of duplicates the first wins, as
// in GetPairTime.
void TBaseMahjongSettings::NormalisePairTimes() {
    std::vector<PairTime> normalised;
    normalised.reserve(GameTypeCount());
    for (const GameTypeRow& row : AllGameTypes()) {
        PairTime entry;
        entry.mGameType = row.mCode;
        entry.mTime = row.mPairTime;
        for (const PairTime& have : mPairTimes)
            if (have.mGameType == row.mCode) {
                entry.mTime = have.mTime;
                break;
            }
        normalised.push_back(entry);
    }
    mPairTimes.swap(normalised);
}

bool MahjongSettingsTable::LoadFromXml(const TiXmlElement* root) {
    mShuffleMin = GetXmlInt(root, "shufflemin", 10);
    mShuffleMax = GetXmlInt(root, "shufflemax", 400);
    mHintMin = GetXmlInt(root, "hintmin", 10);
    mHintMax = GetXmlInt(root, "hintmax", 120);
    mGlitterMin = GetXmlInt(root, "glittermin", 1);
    mGlitterMax = GetXmlInt(root, "glittermax", 10);
    std::vector<TiXmlElement*> children;
    GetXmlChildren(root, "settings", children);
    // The references handed out by GetPreset point into this vector, so a reload can leave them
    // dangling.
    mPresets.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        mPresets[i].LoadFromXml(children[i]);
        // A profile stores a preset without a count and reads back one entry per game type: any
        // other number would shift every later field of the profile file.
        mPresets[i].NormalisePairTimes();
    }
    return true;
}

const TBaseMahjongSettings& MahjongSettingsTable::GetPreset(int index) const {
    if (index >= 0 && index < PresetCount()) return mPresets[static_cast<size_t>(index)];
    GetLog()->Write("rule preset %d missing in settings.xml, using the default rules", index);
    // Static, so the returned reference outlives the call. Its untouched pair list gives
    // kDefaultPairTime for any game type.
    static const TBaseMahjongSettings defaults;
    return defaults;
}

namespace {
MahjongSettingsTable* gMahjongSettingsTable = nullptr;
}  // namespace

MahjongSettingsTable* GetMahjongSettingsTable() {
    if (!gMahjongSettingsTable) gMahjongSettingsTable = new MahjongSettingsTable();
    return gMahjongSettingsTable;
}

void DestroyMahjongSettingsTable() {
    delete gMahjongSettingsTable;
    // Without the reset the next GetMahjongSettingsTable would return the deleted table; with it,
    // a new empty one is made.
    gMahjongSettingsTable = nullptr;
}

void LoadMahjongSettings(const char* path) {
    // If no root is returned the table keeps its values, and the closing log line is written all
    // the same. The XML is released only after the table has been filled from it.
    if (TiXmlElement* root = LoadXml(path)) GetMahjongSettingsTable()->LoadFromXml(root);
    ReleaseSharedXml();
    GetLog()->Write("load settings complete");
}
