#include "progress/UserInfo.h"

#include <algorithm>
#include <string>

#include "core/BufferBin.h"
#include "core/Log.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "progress/AddedValuesBlock.h"
#include "progress/HelpPageRecord.h"
#include "progress/Rewards.h"

namespace {
// The profile object lives for the whole run and is never deleted.
TUserInfo* gUserInfo = nullptr;

int32_t ClampToInt32(int64_t value) {
    return value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

// How many pair times the preset at the end of a file without a help-page record holds:
// the first seven game types' at most, fewer when the file was saved before the last of them
// were added (new types go at the end of the table, so such a preset lists the first rows'
// codes in order and nothing after). A preset that was never chosen holds only type 0
// entries. The count is that of the largest tail that fits after the statistics and reads
// as one of these; seven when none does (a damaged or cut file reads as it always has).
size_t SavedPairTimeCount(const TBaseBuffer& buffer) {
    const size_t most = std::min(GameTypeCount(), kPairTimesWithoutRecord);
    const std::vector<uint8_t>& bytes = buffer.Bytes();
    const auto typeAt = [&](size_t offset) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
        return static_cast<int32_t>(v);
    };
    for (size_t saved = most; saved >= 1; --saved) {
        if (buffer.Remaining() < TRewardConnector::kSavedBytes + TBaseMahjongSettings::BinarySize(saved)) continue;
        const size_t first = bytes.size() - saved * 8;
        bool inOrder = true, unchosen = true;
        for (size_t i = 0; i < saved; ++i) {
            const int32_t type = typeAt(first + i * 8 + 4);
            inOrder = inOrder && type == GameTypeRows()[i].mCode;
            unchosen = unchosen && type == 0;
        }
        if (inOrder || unchosen) return saved;
    }
    return kPairTimesWithoutRecord;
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
    mLaterValues.clear();
    const size_t levels = static_cast<size_t>(CountAllLevels(gStageCatalog.mStages));
    for (UserProgress& record : mProgress) {
        record = UserProgress();
        record.mLevelResults.assign(levels, LevelResult());
    }
}

bool TUserInfo::ReadExtra(TBaseBuffer& buffer) {
    mDifficultyMode = buffer.GetByte();
    UserProgress& record = mProgress[0];
    record.mStage = buffer.ReadInt();
    record.mLevel = buffer.ReadInt();
    record.mLevelScore = buffer.ReadInt();
    record.mScore = buffer.ReadInt();
    record.mReserved = buffer.ReadInt();
    // No save holds a value below these; the stage and level may lie past this game's stage
    // list (a game with more stages saved them) and are brought inside it below.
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

    const int32_t results = buffer.ReadInt();
    if (results < 0 || static_cast<size_t>(results) > buffer.Remaining() / 12) return false;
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
    // One got flag per reward, without a count of its own; what follows them (the
    // statistics, the preset and the help-page record, if any) has a size the file tells,
    // so the bytes left tell how many flags the file holds. A list grown since the file
    // was saved reads its new rewards as not got; a list that lost rewards at its end
    // passes over their flags. A file too short for what follows the flags reads one flag
    // per reward, zeros past its end.
    // The help-page record ends the file and gives the number of pair times. A file without
    // it holds the first game types' pair times, as many as the preset's tail shows. The
    // added-values block, when there is one, follows the flags; a file without it may hold
    // the earlier form of the record there.
    HelpPageRecordSize helpRecord = FindHelpPageRecord(buffer);
    if (helpRecord.bytes > 0 &&
        helpRecord.bytes + TRewardConnector::kSavedBytes + TBaseMahjongSettings::BinarySize(helpRecord.pairTimes) >
            buffer.Remaining())
        helpRecord = HelpPageRecordSize();
    const size_t savedPairTimes = helpRecord.bytes > 0 ? helpRecord.pairTimes : SavedPairTimeCount(buffer);
    const size_t fixedTail =
        TRewardConnector::kSavedBytes + TBaseMahjongSettings::BinarySize(savedPairTimes) + helpRecord.bytes;
    const size_t listed = gRewardList.size();
    const size_t span = buffer.Remaining() >= fixedTail ? buffer.Remaining() - fixedTail : 0;
    const size_t addedValues = AddedValuesBlockBytes(buffer, span);
    const size_t earlierRecord =
        helpRecord.bytes > 0 || addedValues > 0 ? 0 : EarlierHelpPageRecordBytes(buffer, span);
    const size_t stored = buffer.Remaining() >= fixedTail ? span - addedValues - earlierRecord : listed;
    for (size_t i = 0; i < listed; ++i) {
        if (i < stored)
            gRewardList[i]->LoadState(buffer);
        else
            gRewardList[i]->mGot = false;
    }
    for (size_t i = listed; i < stored; ++i) buffer.GetByte();
    ReadEarlierHelpPageRecord(buffer, earlierRecord, record.mHelpPageShown, kHelpRecordPages, record.mLaterHelpPages);
    TBaseBuffer values;
    ReadAddedValuesBlock(buffer, addedValues, values);
    ReadAddedValues(values);
    if (values.HasBadValue()) buffer.NoteBadValue(values.BadValue());
    gRewardConnector.Load(buffer);
    // The saved counters only ever grow from 0.
    for (const int32_t counter : {gRewardConnector.mTotalScore, gRewardConnector.mRemovedColls,
                                  gRewardConnector.mLevelsCompleted, gRewardConnector.mLevelsWithoutShuffle,
                                  gRewardConnector.mLevelsWithoutHint, gRewardConnector.m3StarLevels})
        buffer.NoteIfOutside("a statistics counter of", counter, 0, INT32_MAX);
    // The stored preset holds one pair time per game type of the game that saved it,
    // whatever the record held before: the types added since get theirs; those of types
    // this game does not know stay after its own.
    mMahjongSettings->mPairTimes.assign(savedPairTimes, PairTime());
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
    } else if (savedPairTimes > GameTypeCount()) {
        GetLog()->Write("profile preset holds %d pair times, %d of game types this game does not know, kept",
                        static_cast<int>(savedPairTimes), static_cast<int>(savedPairTimes - GameTypeCount()));
    }
    if (helpRecord.bytes > 0)
        ReadHelpPageRecord(buffer, helpRecord, record.mHelpPageShown, kHelpRecordPages, record.mLaterHelpPages);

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
    return true;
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
    if (HoldsAddedValues()) {
        TBaseBuffer values;
        WriteAddedValues(values);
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

void TUserInfo::WriteAddedValues(TBaseBuffer& values) const {
    // This build's own values go here, in the order they were added (none yet).
    for (uint8_t byte : mLaterValues) values.PutByte(byte);
}

void TUserInfo::ReadAddedValues(TBaseBuffer& values) {
    // This build's own values are read here, as WriteAddedValues writes them (none yet).
    const std::vector<uint8_t>& bytes = values.Bytes();
    mLaterValues.assign(bytes.end() - static_cast<std::ptrdiff_t>(values.Remaining()), bytes.end());
}

bool TUserInfo::HoldsAddedValues() const { return !mLaterValues.empty(); }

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
