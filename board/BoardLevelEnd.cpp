// The end of a level: the level's time, the completion (whose save holds the level's
// outcome) and the level end proper (the bookkeeping lives in board/LevelEnd), which opens
// the level-complete popup once the end's caption has played.
#include "board/BoardMahjong.h"
#include "board/EffectBonusTime.h"
#include "board/LevelEnd.h"
#include "core/sound/SoundManager.h"
#include "mahjong/MahjongSettings.h"
#include "progress/UserInfo.h"
#include "ui/SimpleTextImage.h"
#include "ui/WindowManager.h"

namespace {

// The layer of every tile slot the layout file filled.
std::vector<int32_t> SlotLayers(const Layout_t& layout) {
    std::vector<int32_t> layers;
    for (int32_t i = 0; i < layout.GetUsedSlots() && i < kLayoutSlots; ++i) layers.push_back(layout.First(i).mLayer);
    return layers;
}

}  // namespace

float TBoardMahjong::GetLevelTime(const TBaseMahjongSettings& preset) {
    const Layout_t* layout = GetCurrentLayout();
    return LevelTimeFor(preset, mGameType, layout->mTileCount, SlotLayers(*layout));
}

LevelEndInput TBoardMahjong::MakeLevelEndInput(bool won) {
    Layout_t* layout = GetCurrentLayout();
    LevelEndInput input;
    input.mWon = won;
    input.mClock = mClock;
    input.mTiles = layout->mTileCount;
    input.mGameType = mGameType;
    input.mLayerCount = layout->mLayerCount;
    input.mBonusUnits = mBonusTimeUnits;
    // A counter still running credits the pairs it counted, as it does when it ends.
    if (mBonusTimeEffect && GetUserInfo()->GetMahjongSettings().mUseTimer) input.mBonusUnits += mBonusTimeEffect->GetCount();
    input.mStageIndex = mStageIndex;
    input.mLevelIndex = mLevelIndex;
    input.mLayoutName = layout->mLayoutName;
    input.mNoHintUsed = mNoHintUsed;
    input.mNoShuffleUsed = mNoShuffleUsed;
    input.mSlotLayers = SlotLayers(*layout);
    return input;
}

void TBoardMahjong::TraceRecorded(const LevelEndInput& input, bool recordedBefore) {
    if (mTrace && !recordedBefore && IsLevelDecided()) mTrace->OnTraceLevelRecorded(input, mLevelEndRecord.mOutcome);
}

void TBoardMahjong::OnLevelComplete(Layout_t* layout) {
    // A level whose clock ran out or that was lost is decided already: a completion then
    // (a developer key, Finish) would advance the profile past a level rated otherwise.
    if (IsLevelDecided() && !mLevelDone) return;
    if (layout) layout->OnLevelComplete();
    // Counted once per level: a second report (a developer key, Finish) changes nothing.
    // The completion's save holds the whole outcome before its caption shows.
    if (mLevelDone) return;
    const bool recordedBefore = IsLevelDecided();
    const LevelEndInput input = MakeLevelEndInput(true);
    if (!CompleteLevel(mLevelDone, mAdvanceResult, input, mLevelEndRecord)) return;
    TraceRecorded(input, recordedBefore);
    AddCaption("textures/loc/levelcompletetext", kCaptionComplete);
    if (layout) layout->mBonusMode = kBonusNone;
    GetSoundManager()->PlaySound("levelcomplete");
    DeleteArmedBonusEffect();
    mHintMarks.Clear();
    mPairWindow = IncValue();
    mPairRun = 0;
}

void TBoardMahjong::RunLevelEnd() {
    // A counter still running credits its pairs before the level is rated.
    DeleteBonusTimeEffect();
    // The outcome was recorded when the level's end was decided; an end that came another
    // way is recorded now.
    const bool recordedBefore = IsLevelDecided();
    const LevelEndInput input = MakeLevelEndInput(mState == kBoardComplete);
    EndLevelPlay(input, mLevelEndRecord);
    TraceRecorded(input, recordedBefore);
    const LevelEndOutcome& outcome = mLevelEndRecord.mOutcome;
    mLevelOutcome = outcome.mInfo;
    CloseTips();
    delete mShadow;
    mShadow = new TShadow();
    mShadow->mTargetAlpha = 0.6f;
    mShadow->mStay = 1;
    mShadow->FadeIn();
    if (mGameTypeLabel) mGameTypeLabel->ClearText();
    if (mTimerValueLabel) mTimerValueLabel->ClearText();
    if (mTrace) {
        mTrace->OnTraceLevelEnded(mLevelOutcome);
        mTrace->OnTraceRewardsGranted(outcome.mGranted);
    }
    BoardWindows* windows = GetBoardWindows();
    mLevelCompleteWindow = windows ? windows->MakeLevelCompleteWindow(mLevelOutcome, this, mAdvanceResult != 2,
                                                                      outcome.mRewardGranted)
                                   : nullptr;
    SaveAll();
    if (mLevelCompleteWindow) GetWindowManager()->ShowPopup(mLevelCompleteWindow);
}
