// The end of a level and the popups the board opens over play: the completion, the level
// end proper with its result record, the level-complete popup, the game menu, the help
// page of a game type and the first stage's tips.
#include "core/Log.h"
#include "core/sound/SoundManager.h"
#include "mahjong/BoardMahjong.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "screens/Rewards.h"
#include "screens/UserInfo.h"
#include "ui/MessageBox.h"
#include "ui/WindowManager.h"

namespace {

// Until the level-complete popup exists: a message box whose button goes on.
class LevelDoneNotice : public TMessageBoxOkWindow {
public:
    explicit LevelDoneNotice(TFlyWindowListener* listener)
        : TMessageBoxOkWindow(listener, "LevelComplete", "LevelCompleteText", kLevelCompleteWindowId) {}
    void OnButtonClick(int, TMyWindow*, int, TMyButton*) override {
        // Whichever button is clicked, the result is set to 3 before the fly-out starts.
        mResult = 3;
        StartFlyOut();
    }
};

}  // namespace

float TBoardMahjong::GetLevelTime(const TBaseMahjongSettings& preset) {
    const float pairTime = preset.GetPairTime(mGameType);
    // Integer division counts whole pairs: 144 tiles at 2.5 per pair give 72 * 2.5 = 180, and 145
    // tiles give the same. A current layout must exist when this is called.
    return pairTime * static_cast<float>(GetCurrentLayout()->mTileCount / 2);
}

void TBoardMahjong::OnLevelComplete(Layout_t* layout) {
    if (layout) layout->OnLevelComplete();
    mAdvanceResult = GetUserInfo()->AdvanceStage();
    // The layout's own handler and AdvanceStage run on every call; this flag lets the rest, such
    // as the count, the caption and the sound, happen once while it stays set.
    if (mLevelDone) return;
    mLevelDone = true;
    GetUserInfo()->GetCurrentProgress().mLevelInProgress = false;
    ++gRewardConnector.mLevelsCompletedThisRun;
    SaveAll();
    AddCaption("textures/loc/levelcompletetext", kCaptionComplete);
    if (layout) layout->mBonusMode = kBonusNone;
    GetSoundManager()->PlaySound("levelcomplete");
    DeleteArmedBonusEffect();
    mHintMarks.Clear();
    mPairWindow = IncValue();
    mPairRun = 0;
}

void TBoardMahjong::RunLevelEnd() {
    DeleteBonusTimeEffect();
    TUserInfo* user = GetUserInfo();
    UserProgress& progress = user->GetCurrentProgress();
    Layout_t* layout = GetCurrentLayout();
    LevelCompleteInfo& info = mLevelOutcome;
    info.mWon = mState == kBoardComplete;
    info.mTiles = layout->mTileCount;
    info.mGameType = mGameType;
    info.mTime = static_cast<int32_t>(mClock);
    info.mStars = 0;
    info.mScore = info.mWon ? progress.mLevelScore : 0;
    // The score is held to 100..99999, except that type 21 has no lower bound: 120000 becomes
    // 99999, and 40 becomes 100, or stays 40 in type 21. The zero of a lost level passes the same
    // floor, but only a win reaches AddScore.
    if (info.mScore > 99999) info.mScore = 99999;
    if (mGameType != 21 && info.mScore < 100) info.mScore = 100;
    if (info.mWon) user->AddScore(info.mScore);
    gRewardConnector.mLevelScore = info.mScore;
    gRewardConnector.mTotalScore = progress.mScore;
    LevelResult* result = user->GetLevelResult(GetGlobalLevelIndex(mStageIndex, mLevelIndex, gStageCatalog.mStages));
    // Compared before the record is raised below, since afterwards no score could beat it. An
    // equal score is no new best, and neither is a level without a record.
    info.mNewBest = result && info.mScore > result->mBestScore;
    if (result) {
        // The time is that of the latest run, replaced even when the best score stands.
        result->mTime = info.mTime;
        if (info.mScore > result->mBestScore) result->mBestScore = info.mScore;
    }
    // Minutes wrap at the hour: 3725 seconds print as 2 min 5 sec.
    GetLog()->Write("complete gametype=%2d  stars=%d layout %20s time min=%2d sec=%2d", mGameType, info.mStars,
                    layout->mLayoutName.c_str(), info.mTime / 60 % 60, info.mTime % 60);
    SaveAll();
    CloseTips();
    delete mShadow;
    mShadow = new TShadow();
    mShadow->mTargetAlpha = 0.6f;
    mShadow->mStay = 1;
    mShadow->FadeIn();
    // The outcome is filled in completely by now, so the trace receives final values.
    if (mTrace) mTrace->OnTraceLevelEnded(info);
    mLevelCompleteWindow = new LevelDoneNotice(this);
    SaveAll();
    GetWindowManager()->ShowPopup(mLevelCompleteWindow);
}

void TBoardMahjong::OpenGameMenu() {}

void TBoardMahjong::OpenHelpPageOnce(int32_t) {}

void TBoardMahjong::CloseTips() {}

void TBoardMahjong::CloseTipsShownLong() {}

void TBoardMahjong::ShowFirstStageTips(Layout_t*) {}
