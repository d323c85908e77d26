#include "progress/UserInfo.h"

#include <algorithm>
#include <string>

#include "core/BufferBin.h"
#include "core/Log.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "progress/AddedValuesBlock.h"
#include "progress/HelpPageRecord.h"
#include "progress/ProfileTail.h"
#include "progress/Rewards.h"

namespace {
// The profile object lives for the whole run and is never deleted.
TUserInfo* gUserInfo = nullptr;

int32_t ClampToInt32(int64_t value) {
    return value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

// Whether the file's fixed layout lacks room for what the profile holds, so that it needs
// the help-page record: a table with help pages past the tips' flags or another number of
// game types than the layout's, pair times of a game with more types, or a page flag of the
// record set.
bool NeedsHelpPageRecord(const UserProgress& record, size_t pairTimes) {
    if (pairTimes != kPairTimesWithoutRecord) return true;
    for (const GameTypeRow& row : AllGameTypes())
        if (row.mHelpPage >= kFirstPageOfHelpRecord) return true;
    for (bool shown : record.mHelpPageShown)
        if (shown) return true;
    return !record.mLaterHelpPages.empty();
}

// The pair times of the game types a preset saved before they existed lacks: those of the
// difficulty the profile chose, as "settings.xml" gives them now, else the row's own.
void AddMissingPairTimes(TBaseMahjongSettings& preset, uint8_t difficulty) {
    const MahjongSettingsTable* table = GetMahjongSettingsTable();
    const bool known = difficulty < kNoDifficultyChosen && difficulty < table->PresetCount();
    for (size_t i = preset.mPairTimes.size(); i < GameTypeCount(); ++i) {
        const GameTypeRow& row = GameTypeRows()[i];
        PairTime entry;
        entry.mGameType = row.mCode;
        entry.mTime = known ? table->GetPreset(difficulty).GetPairTime(row.mCode) : row.mPairTime;
        preset.mPairTimes.push_back(entry);
    }
}

// Clears the rewards' flags and every statistics counter: what a new player starts with.
void ClearRewardsAndStatistics() {
    for (TReward* reward : gRewardList) reward->ClearNew();
    gRewardConnector.ResetAll();
}
}  // namespace

TUserInfo::TUserInfo() : mMahjongSettings(new TBaseMahjongSettings()) { TUserInfo::Reset(); }

TUserInfo::~TUserInfo() = default;

void TUserInfo::Reset() {
    mDifficultyMode = kNoDifficultyChosen;
    mCurrent = 0;
    mLaterRewardFlags.clear();
    mAddedValues.Reset();
    const size_t levels = static_cast<size_t>(CountAllLevels(gStageCatalog.mStages));
    for (UserProgress& record : mProgress) {
        record = UserProgress();
        record.mLevelResults.assign(levels, LevelResult());
    }
}

bool TUserInfo::ReadExtra(TBaseBuffer& buffer) {
    mDifficultyMode = buffer.GetByte();
    UserProgress& record = mProgress[0];
    ReadRecordFields(buffer, record);
    if (!ReadLevelResults(buffer, record)) return false;
    // What follows the results is laid out from the end of the file: the reward flags carry
    // no count.
    const ProfileTail tail = LayOutProfileTail(buffer, gRewardList.size());
    ReadRewardFlags(buffer, tail.rewardFlags);
    ReadEarlierHelpPageRecord(buffer, tail.earlierHelpRecord, record.mHelpPageShown, kHelpRecordPages,
                              record.mLaterHelpPages);
    TBaseBuffer values;
    ReadAddedValuesBlock(buffer, tail.addedValues, values);
    mAddedValues.Read(values);
    if (values.HasBadValue()) buffer.NoteBadValue(values.BadValue());
    gRewardConnector.Load(buffer);
    // The saved counters only ever grow from 0.
    for (const int32_t counter : {gRewardConnector.mTotalScore, gRewardConnector.mRemovedColls,
                                  gRewardConnector.mLevelsCompleted, gRewardConnector.mLevelsWithoutShuffle,
                                  gRewardConnector.mLevelsWithoutHint, gRewardConnector.m3StarLevels})
        buffer.NoteIfOutside("a statistics counter of", counter, 0, INT32_MAX);
    ReadPreset(buffer, tail.pairTimes);
    if (tail.helpRecord.bytes > 0)
        ReadHelpPageRecord(buffer, tail.helpRecord, record.mHelpPageShown, kHelpRecordPages, record.mLaterHelpPages);
    BringInsideTheLists(record);
    return true;
}

void TUserInfo::ReadRecordFields(TBaseBuffer& buffer, UserProgress& record) {
    record.mStage = buffer.ReadInt();
    record.mLevel = buffer.ReadInt();
    record.mLevelScore = buffer.ReadInt();
    record.mScore = buffer.ReadInt();
    record.mReserved = buffer.ReadInt();
    // No save holds a value below these; the stage and level may lie past this game's stage
    // list (a game with more stages saved them) and are brought inside it once read.
    buffer.NoteIfOutside("stage", record.mStage, 0, INT32_MAX);
    buffer.NoteIfOutside("level", record.mLevel, -1, INT32_MAX);
    buffer.NoteIfOutside("a level score of", record.mLevelScore, 0, INT32_MAX);
    buffer.NoteIfOutside("a score of", record.mScore, 0, INT32_MAX);
    record.mSpare = buffer.ReadBool();
    record.mHideNoMovesBox = buffer.ReadBool();
    record.mStarted = buffer.ReadBool();
    record.mLevelInProgress = buffer.ReadBool();
    record.mShowFreeTiles = buffer.ReadBool();
    for (bool& shown : record.mTipShown) shown = buffer.ReadBool();
}

bool TUserInfo::ReadLevelResults(TBaseBuffer& buffer, UserProgress& record) {
    const int32_t results = buffer.ReadInt();
    if (results < 0 || static_cast<size_t>(results) > buffer.Remaining() / 12) return false;
    // All of them, those of levels past this game's stage list too (a game with more levels
    // saved them): they are written back as they are.
    record.mLevelResults.assign(static_cast<size_t>(results), LevelResult());
    for (size_t i = 0; i < record.mLevelResults.size(); ++i) {
        LevelResult& result = record.mLevelResults[i];
        result.mTime = buffer.ReadInt();
        result.mBestScore = buffer.ReadInt();
        result.mBestStars = buffer.ReadInt();
        const std::string level = "level " + std::to_string(i);
        buffer.NoteIfOutside("a time of " + level + " of", result.mTime, 0, INT32_MAX);
        buffer.NoteIfOutside("a best score of " + level + " of", result.mBestScore, 0, INT32_MAX);
        buffer.NoteIfOutside("stars of " + level + ":", result.mBestStars, 0, 3);
    }
    return true;
}

void TUserInfo::ReadRewardFlags(TBaseBuffer& buffer, size_t stored) {
    // A list grown since the file was saved reads its new rewards as not got; the flags of
    // rewards a game with a longer list saved are kept to be written back after this game's.
    const size_t listed = gRewardList.size();
    for (size_t i = 0; i < listed; ++i) {
        if (i < stored)
            gRewardList[i]->LoadState(buffer);
        else
            gRewardList[i]->mGot = false;
    }
    mLaterRewardFlags.clear();
    for (size_t i = listed; i < stored; ++i) mLaterRewardFlags.push_back(buffer.ReadBool() ? 1 : 0);
}

void TUserInfo::ReadPreset(TBaseBuffer& buffer, size_t pairTimes) {
    // The stored preset holds one pair time per game type of the game that saved it,
    // whatever the record held before: the types added since get theirs; those of types
    // this game does not know stay after its own.
    mMahjongSettings->mPairTimes.assign(pairTimes, PairTime());
    const size_t presetFixed = TBaseMahjongSettings::BinarySize(0);
    const size_t wholePairTimes = buffer.Remaining() >= presetFixed ? (buffer.Remaining() - presetFixed) / 8 : 0;
    mMahjongSettings->Read(buffer);
    // Pair times the data ends before are none of the file's (zeros, game type 0): they come
    // from the rules, as for a preset saved with fewer, so that the profile saves a preset
    // the reader can place again.
    if (wholePairTimes < mMahjongSettings->mPairTimes.size()) mMahjongSettings->mPairTimes.resize(wholePairTimes);
    const size_t heldPairTimes = mMahjongSettings->mPairTimes.size();
    if (heldPairTimes < GameTypeCount()) {
        GetLog()->Write("profile preset holds %d of %d pair times, the rest from the rules",
                        static_cast<int>(heldPairTimes), static_cast<int>(GameTypeCount()));
        AddMissingPairTimes(*mMahjongSettings, mDifficultyMode);
    } else if (pairTimes > GameTypeCount()) {
        GetLog()->Write("profile preset holds %d pair times, %d of game types this game does not know, kept",
                        static_cast<int>(pairTimes), static_cast<int>(pairTimes - GameTypeCount()));
    }
}

void TUserInfo::BringInsideTheLists(UserProgress& record) {
    // Indices the screens look things up with are brought inside what exists now.
    if (mDifficultyMode > kNoDifficultyChosen) {
        GetLog()->Write("profile difficulty %d unknown, none chosen", mDifficultyMode);
        mDifficultyMode = kNoDifficultyChosen;
    }
    if (gStageCatalog.StageCount() > 0) {
        if (record.mStage < 0 || record.mStage >= gStageCatalog.StageCount()) {
            GetLog()->Write("profile stage %d not in the stage list, back to the first", record.mStage);
            record.mStage = 0;
            record.mLevel = -1;
        }
        if (record.mLevel < -1 || record.mLevel >= gStageCatalog.LevelCount(record.mStage)) {
            GetLog()->Write("profile level %d not in stage %d, back to its start", record.mLevel, record.mStage);
            record.mLevel = -1;
        }
    }
    // A catalogue that grew since the file was saved: the new levels have no result yet.
    const size_t levels = static_cast<size_t>(CountAllLevels(gStageCatalog.mStages));
    if (record.mLevelResults.size() < levels) record.mLevelResults.resize(levels);
}

void TUserInfo::WriteExtra(TBaseBuffer& buffer) const {
    buffer.PutByte(mDifficultyMode);
    const UserProgress& record = mProgress[0];
    buffer.WriteInt(record.mStage);
    buffer.WriteInt(record.mLevel);
    buffer.WriteInt(record.mLevelScore);
    buffer.WriteInt(record.mScore);
    buffer.WriteInt(record.mReserved);
    buffer.WriteBool(record.mSpare);
    buffer.WriteBool(record.mHideNoMovesBox);
    buffer.WriteBool(record.mStarted);
    buffer.WriteBool(record.mLevelInProgress);
    buffer.WriteBool(record.mShowFreeTiles);
    for (bool shown : record.mTipShown) buffer.WriteBool(shown);
    buffer.WriteInt(static_cast<int32_t>(record.mLevelResults.size()));
    for (const LevelResult& result : record.mLevelResults) {
        buffer.WriteInt(result.mTime);
        buffer.WriteInt(result.mBestScore);
        buffer.WriteInt(result.mBestStars);
    }
    for (const TReward* reward : gRewardList) reward->SaveState(buffer);
    for (uint8_t flag : mLaterRewardFlags) buffer.PutByte(flag);
    if (mAddedValues.HoldsAny()) {
        TBaseBuffer values;
        mAddedValues.Write(values);
        WriteAddedValuesBlock(buffer, values);
    }
    gRewardConnector.Save(buffer);
    // One pair time per game type of the table, then those a game with more types saved;
    // a preset with fewer is written in its normal form.
    const TBaseMahjongSettings* preset = mMahjongSettings.get();
    TBaseMahjongSettings normal;
    if (preset->mPairTimes.size() < GameTypeCount()) {
        normal = *preset;
        normal.NormalisePairTimes();
        preset = &normal;
    }
    preset->Write(buffer);
    if (NeedsHelpPageRecord(record, preset->mPairTimes.size()))
        WriteHelpPageRecord(buffer, record.mHelpPageShown, kHelpRecordPages, record.mLaterHelpPages,
                            preset->mPairTimes.size());
}

std::string TUserInfo::FindDisagreeingFields() const {
    const UserProgress& record = mProgress[0];
    // Each rule holds in every file a save writes, as the code that writes the fields leaves
    // them; anything a save may hold is taken. The board sets both flags when a level's
    // tiles have appeared, only the level's end clears the first and only a reset clears
    // the second.
    if (record.mLevelInProgress && !record.mStarted) return "a level in progress in a game never started";
    // The level end (board/LevelEnd) raises a level's stars, never lowers them, and counts
    // in the statistics the level that gets its first star and the one that gets its first
    // three; a reset clears the results with the counts (a new player of an earlier build
    // took over the counts of the one before: more, never fewer). A result's time, score
    // and stars agree in no other way: a level ended in its first second keeps a time of 0
    // with its score, a lost one a score without stars, and a level of a game type without
    // stars a score alone.
    int32_t withStars = 0, withThreeStars = 0;
    for (const LevelResult& result : record.mLevelResults) {
        withStars += result.mBestStars > 0 ? 1 : 0;
        withThreeStars += result.mBestStars == 3 ? 1 : 0;
    }
    if (gRewardConnector.mLevelsCompleted < withStars)
        return std::to_string(withStars) + " levels with stars counted as " +
               std::to_string(gRewardConnector.mLevelsCompleted);
    if (gRewardConnector.m3StarLevels < withThreeStars)
        return std::to_string(withThreeStars) + " levels with three stars counted as " +
               std::to_string(gRewardConnector.m3StarLevels);
    return std::string();
}

void TUserInfo::OnDamagedFile() {
    Reset();
    ClearRewardsAndStatistics();
}

void TUserInfo::AddScore(int32_t delta) {
    UserProgress& record = GetCurrentProgress();
    record.mScore = ClampToInt32(int64_t(record.mScore) + delta);
    if (record.mScore < 0) record.mScore = 0;
    gRewardConnector.mTotalScore = record.mScore;
}

bool TUserInfo::IsFirstStageDone(const UserProgress& record, int justCompleted) const {
    const int firstStage = gStageCatalog.LevelCount(0);
    for (int i = 0; i < firstStage; ++i) {
        if (i == justCompleted) continue;
        const size_t at = static_cast<size_t>(i);
        if (at >= record.mLevelResults.size() || record.mLevelResults[at].mBestScore <= 0) return false;
    }
    return true;
}

int TUserInfo::AdvanceStage() {
    UserProgress& record = GetCurrentProgress();
    if (int64_t(record.mLevel) + 1 != gStageCatalog.LevelCount(record.mStage)) return 1;
    record.mLevel = -1;
    // The levels of a stage play in any order: the first stage's last level may come
    // before the others. The later stages stay locked (as the map's Next button says)
    // until every level of the first one has a result: the map follows and the profile
    // stays on the first stage. The level completing now has no result yet, it counts as done.
    if (record.mStage == 0 && !IsFirstStageDone(record, gStageCatalog.LevelCount(0) - 1)) return 0;
    if (int64_t(record.mStage) + 1 < gStageCatalog.StageCount()) {
        ++record.mStage;
        return 0;
    }
    record.mStage = 0;
    return 2;
}

bool TUserInfo::HasFiveLevelsDone(const UserProgress& record) const {
    const size_t firstStage = static_cast<size_t>(gStageCatalog.LevelCount(0));
    int done = 0;
    for (size_t i = 0; i < firstStage && i < record.mLevelResults.size(); ++i)
        if (record.mLevelResults[i].mBestScore > 0) ++done;
    return done >= 5;
}

void TUserInfo::SetMahjongSettings(const TBaseMahjongSettings& preset) {
    *mMahjongSettings = preset;
    if (mListener) mListener->OnMahjongSettingsChanged();
}

LevelResult* TUserInfo::GetLevelResult(int globalIndex) {
    if (globalIndex < 0) return nullptr;
    std::vector<LevelResult>& results = GetCurrentProgress().mLevelResults;
    if (static_cast<size_t>(globalIndex) >= results.size()) {
        // Grown only as far as the stage catalogue reaches.
        const int levels = CountAllLevels(gStageCatalog.mStages);
        if (globalIndex >= levels) return nullptr;
        results.resize(static_cast<size_t>(levels));
    }
    return &results[static_cast<size_t>(globalIndex)];
}

bool* UserProgress::HelpPageShown(int page) {
    if (page >= 1 && page < kFirstPageOfHelpRecord) return &mTipShown[page];
    if (page >= kFirstPageOfHelpRecord && page < kFirstPageOfHelpRecord + kHelpRecordPages)
        return &mHelpPageShown[page - kFirstPageOfHelpRecord];
    return nullptr;
}

void UserProgress::SetEveryTipAndHelpPageShown(bool shown) {
    for (bool& flag : mTipShown) flag = shown;
    for (bool& flag : mHelpPageShown) flag = shown;
}

void UserProgress::KeepShownFrom(const UserProgress& earlier) {
    for (int i = 0; i < kTipCount; ++i) mTipShown[i] = mTipShown[i] || earlier.mTipShown[i];
    for (int i = 0; i < kHelpRecordPages; ++i) mHelpPageShown[i] = mHelpPageShown[i] || earlier.mHelpPageShown[i];
    if (mLaterHelpPages.empty()) mLaterHelpPages = earlier.mLaterHelpPages;
}

TUserInfo* GetUserInfo() {
    if (!gUserInfo) gUserInfo = new TUserInfo();
    return gUserInfo;
}

UserProgress* GetModeProgress() { return &GetUserInfo()->GetCurrentProgress(); }

namespace {
class TGameProfileProvider : public TProfileProvider {
public:
    TBaseUserInfo* GetProfile() override { return GetUserInfo(); }
    void OnProgressReset() override { ClearRewardsAndStatistics(); }
};
}  // namespace

void InstallProfileProvider() {
    static TGameProfileProvider provider;
    SetProfileProvider(&provider);
}

std::vector<int64_t> TUserInfo::ProgressMarks() const {
    std::vector<int64_t> marks = {gRewardConnector.mLevelsCompleted, gRewardConnector.m3StarLevels};
    for (const TReward* reward : gRewardList) marks.push_back(reward->mGot ? 1 : 0);
    for (const LevelResult& result : mProgress[0].mLevelResults) {
        marks.push_back(result.mBestStars);
        marks.push_back(result.mBestScore);
    }
    return marks;
}
