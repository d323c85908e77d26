// progress/: the player's progress (profile, rewards, statistics), data that the board and
// the screens share. It may use mahjong/ and everything below, and must not know the board,
// any screen or window.
//
// The player's profile: the base block (volumes, flags, points) plus the progress records,
// the chosen difficulty and the rule preset in force. One object for the whole run; the
// rewards' got flags and the lasting statistics travel in its file too.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/BaseUserInfo.h"
#include "progress/AddedValues.h"

class TBaseMahjongSettings;

// The profile's tip flags (UserProgress::mTipShown): one per tip, set once it was shown,
// and one for each of the help pages 1 to 7 (the first game types' pages; set the first
// time a level of the type opens it). The tips have these; flag 8 is free.
constexpr int kTipCount = 13;
constexpr int kTipGameTypeLabel = 0;  // the board's game-type label, in the first stage
constexpr int kTipHintButton = 9;     // the board's hint button, in the first stage
constexpr int kTipClickToPlay = 10;   // the map's next level to play
constexpr int kTipNextStage = 11;     // the map's next-stage button
constexpr int kTipLockedStages = 12;  // the map's locked stages
constexpr int kTipIds[] = {kTipGameTypeLabel, kTipHintButton, kTipClickToPlay, kTipNextStage, kTipLockedStages};
// Help pages from 8 on record that they were shown in a record of their own
// (UserProgress::mHelpPageShown, saved at the end of the file: progress/HelpPageRecord.h),
// which a profile of a game whose table has no such page does without. Pages past 31 need
// a longer record: raise kHelpRecordPages (the file keeps the record's length, so profiles
// saved with a shorter or a longer one still read).
constexpr int kFirstPageOfHelpRecord = 8;
constexpr int kHelpRecordPages = 24;
// The pair times a profile file holds without that record: one for each of the first
// seven game types.
constexpr size_t kPairTimesWithoutRecord = 7;
// Difficulty modes: 0 casual, 1 normal, 2 expert, 3 custom, 4 none chosen yet.
constexpr uint8_t kNoDifficultyChosen = 4;

struct LevelResult {
    int32_t mReserved = 0;   // not saved
    int32_t mTime = 0;       // play time of the last completion, whole seconds
    int32_t mBestScore = 0;  // above 0: the level was completed
    int32_t mBestStars = 0;  // 0..3
};

struct UserProgress {
    int32_t mStage = 0;
    int32_t mLevel = -1;  // -1 before the first level of the stage
    int32_t mLevelScore = 0;
    int32_t mScore = 0;
    int32_t mReserved = 0;
    bool mLevelInProgress = false;
    bool mShowFreeTiles = true;
    bool mStarted = false;
    bool mSpare = false;
    bool mHideNoMovesBox = false;
    bool mTipShown[kTipCount] = {};
    bool mHelpPageShown[kHelpRecordPages] = {};  // help pages kFirstPageOfHelpRecord and on
    // The flags of the pages past those, as a game with more pages saved them: written back
    // unchanged.
    std::vector<uint8_t> mLaterHelpPages;
    // Indexed by the global level index of the stage catalogue.
    std::vector<LevelResult> mLevelResults;

    // The flag that records that help page `page` (1-based) was shown; null for a page
    // without one.
    bool* HelpPageShown(int page);
    // Every tip and every help page counted as shown (or none): nothing of the kind opens.
    void SetEveryTipAndHelpPageShown(bool shown);
    // The tips and help pages shown in the earlier record count as shown here too.
    void KeepShownFrom(const UserProgress& earlier);
};

class TUserInfo : public TBaseUserInfo {
public:
    TUserInfo();
    ~TUserInfo() override;

    // Only the progress part: difficulty, both records, level results sized to the stage
    // catalogue, the flags of rewards this game does not list, the added values. Volumes,
    // values, points and the base flags stay.
    void Reset() override;
    bool ReadExtra(TBaseBuffer& buffer) override;
    void WriteExtra(TBaseBuffer& buffer) const override;
    // A damaged file: the progress part, the rewards and the lasting statistics start afresh.
    void OnDamagedFile() override;
    // A level in progress in a game never started, or fewer levels with stars (or with three
    // stars) counted in the statistics than the results hold: what no save writes.
    std::string FindDisagreeingFields() const override;
    // Each level's best stars and best score, each reward's got flag, and the counts of
    // levels with stars and with three stars: what the level end only ever raises (a reset
    // of the progress lowers them).
    std::vector<int64_t> ProgressMarks() const override;

    // Total score of the current record += delta, never below 0; mirrored into the statistics.
    void AddScore(int32_t delta);
    // After a completed level: 1 when the stage has further levels (nothing changes), 0 when
    // it moved to the next stage, 2 when the last stage was done (back to the first). The
    // last level of the first stage completed while others of it have no result also
    // answers 0 (the map follows) but stays on the first stage.
    int AdvanceStage();
    // Every level of the first stage has a result in the record, the level of that index
    // counted as done (-1: none).
    bool IsFirstStageDone(const UserProgress& record, int justCompleted = -1) const;
    // Five or more levels of the first stage completed in the record.
    bool HasFiveLevelsDone(const UserProgress& record) const;
    // Copies the whole preset (pair times included) and tells the listener. Pair times kept
    // from a game with more game types go with the preset they belonged to: that game gives
    // its types those of the new preset's difficulty.
    void SetMahjongSettings(const TBaseMahjongSettings& preset);
    TBaseMahjongSettings& GetMahjongSettings() { return *mMahjongSettings; }
    UserProgress& GetCurrentProgress() { return mProgress[mCurrent]; }
    // The result of a level by global index, the list grown to the stage catalogue's size
    // when it is shorter; null for an index outside both.
    LevelResult* GetLevelResult(int globalIndex);

    UserProgress mProgress[2];
    int32_t mCurrent = 0;  // always 0: only record 0 is used and saved
    // One pair time per game type of the table, in its order; read from a profile a game
    // with more game types saved, the pair times of those follow, written back unchanged.
    std::unique_ptr<TBaseMahjongSettings> mMahjongSettings;
    uint8_t mDifficultyMode = kNoDifficultyChosen;
    // The got flags past this game's reward list, as a game with more rewards saved them
    // (0 or 1 each): written back after this game's own, as the results of levels past its
    // stage list are. A reset drops them with the progress.
    std::vector<uint8_t> mLaterRewardFlags;
    // The values of the added-values block (progress/AddedValues.h), and those of a later
    // build past them, written back unchanged. A reset drops them with the progress.
    TAddedValues mAddedValues;

private:
    // The record's fields from the stage to the tips' flags; the level results (false
    // when their count does not fit the file).
    static void ReadRecordFields(TBaseBuffer& buffer, UserProgress& record);
    static bool ReadLevelResults(TBaseBuffer& buffer, UserProgress& record);
    // `stored` reward flags: this game's rewards first (those past them not got), the rest
    // kept in mLaterRewardFlags.
    void ReadRewardFlags(TBaseBuffer& buffer, size_t stored);
    // The preset of `pairTimes` pair times, those of types the file lacks from the rules.
    void ReadPreset(TBaseBuffer& buffer, size_t pairTimes);
    // The difficulty, the stage and the level brought inside what the game has now, and the
    // results grown to its stage list.
    void BringInsideTheLists(UserProgress& record);
};

TUserInfo* GetUserInfo();
// The current progress record of the profile (created on first use).
UserProgress* GetModeProgress();
// Makes the game's profile and rewards the ones the engine's settings work on.
void InstallProfileProvider();
