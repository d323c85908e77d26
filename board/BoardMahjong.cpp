// The board's life: the one object, level start, the frame, the checks after every change
// of the layout, the ends by time and by loss, and the popups it opens and hears from.
#include "board/BoardMahjong.h"

#include <tinyxml.h>

#include <algorithm>

#include "core/AppState.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Settings.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"
#include "graphics/GameCursors.h"
#include "board/AppearEffects.h"
#include "board/EffectBonusTime.h"
#include "board/TileEffects.h"
#include "mahjong/GameTypes.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "mahjong/Tileset.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"
#include "ui/Button.h"
#include "ui/FlyWindow.h"
#include "ui/SimpleTextImage.h"
#include "ui/WindowManager.h"

namespace {

void PlaySound(const char* name) { GetSoundManager()->PlaySound(name); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Tables and the one board.

int32_t PointsForGroup(int32_t group) {
    if (group == 1 || group == 2) return 10;
    if (group == 777) return 200;
    return 5;
}

int32_t HelpPageForGameType(int32_t gameType) { return GameTypeOrUsual(gameType).mHelpPage; }

int32_t BackgroundSlotForGameType(int32_t gameType) { return GameTypeOrUsual(gameType).mBackgroundSlot; }

std::string PickBackgroundName(int32_t gameType, const std::vector<std::string>& names) {
    // A stage list without backgrounds gives the board none rather than a division by zero.
    if (names.empty()) return std::string();
    const size_t slot = static_cast<size_t>(BackgroundSlotForGameType(gameType) + 1);
    return names[slot % names.size()];
}

const char* GetGameTypeName(int32_t gameType) { return GameTypeOrUsual(gameType).mNameTerm; }

void AddScore(int32_t delta, bool save) {
    UserProgress& progress = GetUserInfo()->GetCurrentProgress();
    progress.mLevelScore += delta;
    if (progress.mLevelScore < 0) progress.mLevelScore = 0;
    gRewardConnector.mLevelScore = progress.mLevelScore;
    if (save && gAppState.mSettings) gAppState.mSettings->Save();
}

namespace {
TBoardMahjong* gBoardMahjong = nullptr;
}  // namespace

TBoardMahjong* GetBoardMahjong() {
    if (!gBoardMahjong) gBoardMahjong = new TBoardMahjong();
    return gBoardMahjong;
}

void DestroyBoardMahjong() {
    delete gBoardMahjong;
    gBoardMahjong = nullptr;
}

// ---------------------------------------------------------------------------------------
// Construction.

TBoardMahjong::TBoardMahjong() {
    // One layout object per game type, in the order of the game-type table.
    for (const GameTypeRow& row : AllGameTypes()) mLayouts.emplace_back(row.mMakeRules());
    mBoardEffects.SetListener(this);
    mPanelSolitare.Load("textures/gui/gamescreen/solitare");
    mPanelRainbow.Load("textures/gui/gamescreen/rainbow");
    mPanelBottom.Load("textures/gui/gamescreen/bottom");
    mPanelImage.SetPosition(508.0f, 678.0f, false);
    mPanelImage.SetAlpha(0.0f);
    mRingPictures = EffectChange3One::LoadRingPictures();
    if (TiXmlElement* root = LoadXml("ui/mainback.xml")) {
        if (const TiXmlElement* object = root->FirstChildElement("object")) {
            mBackParticles.Load(object, "textures/");
            mBackParticles.LoadTextures();
            mBackParticlesLoaded = true;
        }
    }
    ReleaseSharedXml();
}

TBoardMahjong::~TBoardMahjong() {
    Hide();
    TUserInfo* user = GetUserInfo();
    if (user->mListener == this) user->mListener = nullptr;
    delete mAppearEffect;
    mAppearEffect = nullptr;
    DeleteArmedBonusEffect();
    delete mShadow;
    mShadow = nullptr;
    // The counter reports to the board as it goes: let it go while the board is whole.
    DeleteBonusTimeEffect();
    mBoardEffects.SetListener(nullptr);
    ClearQueues();
}

Layout_t* TBoardMahjong::GetLayoutForGameType(int32_t gameType) {
    return mLayouts[GameTypeIndexOrUsual(gameType)].get();
}

Layout_t* TBoardMahjong::GetCurrentLayout() { return GetLayoutForGameType(mGameType); }

// ---------------------------------------------------------------------------------------
// The visit of the board screen.

void TBoardMahjong::Show() {
    TGameBase::Show();
    TSoundManager* sound = GetSoundManager();
    sound->StopAllMusic();
    sound->PlayMusicList("music1", !(mStageIndex == 0 && mLevelIndex == 0));
}

void TBoardMahjong::Start() {
    GetUserInfo()->mListener = this;
    CreateButtons();
    CreateLabels();
    StartLevel(-1, -1);
    ShowFreeTilesHint();
}

void TBoardMahjong::Hide() {
    GetSoundManager()->StopAllMusic();
    if (TMyWindowManager* manager = FindWindowManager()) {
        delete manager->CloseWindow(kHelpWindowId);
        if (TMyWindow* host = manager->FindWindow(kBoardHostWindowId)) host->DetachChildren(true, true);
    }
    mHintButton = mShuffleButton = nullptr;
    mMenuButton = mUndoButton = mFreeTilesBox = mArrowButton = nullptr;
    mGameTypeLabel = mMatchesLabel = mTilesRemainingLabel = nullptr;
    mMatchesValueLabel = mTilesRemainingValueLabel = mTimerValueLabel = mPokerTableLabel = nullptr;
}

void TBoardMahjong::Finish() {
    TGameBase::Finish();
    OnLevelComplete(GetCurrentLayout());
}

// ---------------------------------------------------------------------------------------
// A level from its start to play.

bool TBoardMahjong::StartLevel(int32_t stage, int32_t level) {
    GetGameCursors()->SetDefault();
    SetState(kBoardStarting);
    Layout_t* previous = GetCurrentLayout();
    previous->mFadeState = 2;
    previous->mFadeAlpha = 1.0f;
    previous->Clear();
    mPauseCount = 0;

    UserProgress& progress = GetUserInfo()->GetCurrentProgress();
    if (stage == -1) stage = progress.mStage;
    if (level == -1) level = progress.mLevel;
    StageInfo* stageInfo = gStageCatalog.GetStage(stage);
    TLevelInfo* levelInfo = nullptr;
    if (stageInfo && level >= 0 && level < stageInfo->LevelCount()) levelInfo = stageInfo->mLevels[level];
    if (!levelInfo || levelInfo->mKind != kLevelMahjong) {
        GetLog()->Write(levelInfo ? "board: level %d of stage %d is not a mahjong level"
                                  : "board: no level %d of stage %d in the stage list",
                        level, stage);
        SetState(kBoardIdle);
        GoToMap("no level to play");
        return false;
    }
    mStageIndex = stage;
    mLevelIndex = level;
    mStage = stageInfo;
    mLevel = static_cast<TLevelInfoMahjong*>(levelInfo);
    mGameType = mLevel->mLayType;

    Layout_t* layout = GetCurrentLayout();
    layout->mFadeState = 2;
    layout->mFadeAlpha = 1.0f;
    layout->Clear();

    if (!mLevel->mTilesetName.empty()) {
        SelectTilesetByName(mLevel->mTilesetName);
    } else if (const GameTypeTilesets* rule = FindGameTypeTilesets(mGameType)) {
        if (!rule->mTilesetNames.empty()) SelectTilesetByName(rule->mTilesetNames.front());
    }

    StartBackground(PickBackgroundName(mGameType, gStageCatalog.mBacks));

    ClearQueues();
    delete mAppearEffect;
    mAppearEffect = nullptr;
    DeleteArmedBonusEffect();

    if (BoardWindows* windows = GetBoardWindows()) {
        if (TMyWindow* levelName = windows->MakeLevelNameWindow(this, stage + 1, level + 1, GetGameTypeName(mGameType)))
            GetWindowManager()->PushWindow(levelName, false, 0);
    }

    mLevelDone = false;
    mLevelEndRecord = LevelEndRecord();
    mLevelEndRan = false;
    mClock = 0.0f;
    mClockStopped = false;
    mLevelCompleteWindow = nullptr;
    mPartnerHintTime = 0.0f;
    mUndoPending = false;
    mShufflePending = false;

    const bool showFree = GetUserInfo()->GetMahjongSettings().mShowFreeTiles;
    if (mFreeTilesBox) mFreeTilesBox->mChecked = showFree;
    layout->mShadeBlocked = showFree;

    mPanelImage.SetAlpha(0.0f);
    mNoShuffleUsed = true;
    mNoHintUsed = true;
    mPairRun = 0;
    DeleteBonusTimeEffect();
    // A counter of the level before has just credited its pairs: they are not this level's,
    // even when this one is ended (a developer key) before its tiles appear.
    mBonusTimeUnits = 0;
    // Nor has this level advanced the profile: its level-complete popup offers the next
    // level unless its own completion says there is none.
    mAdvanceResult = 1;
    if (mTrace) mTrace->OnTraceLevelStarted(mStageIndex, mLevelIndex, mGameType);
    return true;
}

void TBoardMahjong::BeginLevelPlay() {
    if (mState != kBoardStarting || !mLevel) return;
    Layout_t* layout = GetCurrentLayout();
    layout->mLayoutListener = this;
    // The stage list names layouts in either form; the INI form by its extension.
    const std::string& file = mLevel->mFileName;
    const bool ini = file.size() > 4 && file.compare(file.size() - 4, 4, ".ini") == 0;
    if (!(ini ? layout->LoadIni(file) : layout->LoadXml(file))) {
        GetLog()->Write("board: layout %s refused, level %d of stage %d not played", mLevel->mFileName.c_str(),
                        mLevelIndex, mStageIndex);
        SetState(kBoardIdle);
        GoToMap("layout refused");
        return;
    }
    layout->Deal(true);
    layout->ComputeMoves();
    if (mTrace) mTrace->OnTraceFirstDeal();
    GetUserInfo()->GetCurrentProgress().mLevelScore = 0;
    layout->mBonusMode = kBonusNone;
    layout->mFadeState = 2;
    layout->mFadeAlpha = 1.0f;
    StartAppearEffect(layout);
    PreparePanel(2.0f, 0.01f);
}

void TBoardMahjong::OnAppearFinished() {
    // The effect may be the caller: it is let go after its update returns.
    RetireAppearEffect();
    SetGameTypeLabel(GetGameTypeName(mGameType));
    UserProgress& progress = GetUserInfo()->GetCurrentProgress();
    progress.mLevelInProgress = true;
    progress.mStarted = true;
    SetState(kBoardPlaying);
    Layout_t* layout = GetCurrentLayout();
    layout->SetVisible(true);
    layout->ResetPlayState();
    SwitchBackgroundWhenReady();
    gRewardConnector.mLevelScore = 0;
    gRewardConnector.mPairsIn10Sec = 0;
    if (mTrace) mTrace->OnTracePlayBegins();
    CheckMoves(layout);
    OpenHelpPageOnce(HelpPageForGameType(mGameType));
    SaveAll();
    mGameTimer.mValue = GetLevelTime(GetUserInfo()->GetMahjongSettings());
    mGameTimer.mStopped = 0;
    mGameTimer.mCountingDown = 1;
    mPairRun = 0;
    mBonusTimeUnits = 0;
    mPairWindow = IncValue();
    DeleteBonusTimeEffect();
}

void TBoardMahjong::CheckMoves(Layout_t* layout) {
    if (mLevelDone || !layout) return;
    // Once the clock has run out or the level is lost, play is over: the tiles taken while
    // that caption stands, or the tiles' fading copies leaving the queue, end nothing more.
    if (!GetUserInfo()->GetCurrentProgress().mLevelInProgress) return;
    if (layout->IsCleared()) {
        mClockStopped = true;
        if (mTrace) mTrace->OnTraceLevelCleared();
        OnLevelComplete(layout);
        return;
    }
    if (layout->HasNoMoves()) {
        PlaySound("nomoremoves");
        if (mTrace) mTrace->OnTraceNoMoves();
        layout->OnNoMoves();
        if (layout->ShowNoMovesBox()) OpenNoMovesNotice();
    }
}

void TBoardMahjong::OpenNoMovesNotice() {
    TMyWindowManager* manager = GetWindowManager();
    if (manager->FindWindow(kNoMovesWindowId) || GetUserInfo()->GetCurrentProgress().mHideNoMovesBox) return;
    TFlyWindow* notice = new TFlyWindow(this, true, "ui/onepara.xml");
    notice->mId = kNoMovesWindowId;
    // When no deal of the tiles left could clear them (two tiles left one on the other), a
    // shuffle would not help: the notice says that only undo does.
    Layout_t* layout = GetCurrentLayout();
    if (layout && layout->IsBeyondShuffle())
        if (auto* text = dynamic_cast<TSimpleTextImage*>(notice->FindChildByName("mess")))
            text->SetTerm("NoMovesUndoText");
    manager->ShowPopup(notice);
}

// ---------------------------------------------------------------------------------------
// The frame.

void TBoardMahjong::Update(float dt) {
    if (mBackParticlesLoaded) mBackParticles.Update(dt);
    Layout_t* layout = GetCurrentLayout();
    layout->Update(dt);
    layout->UpdateExtras(dt);
    mPanelImage.Update(dt);
    if (mShadow && mShadow->Update(dt)) {
        delete mShadow;
        mShadow = nullptr;
    }
    if (mPauseCount >= 1) return;

    UpdateFreeTilesHint(dt);
    UpdateBackground(dt);
    if (mAppearEffect) {
        mAppearEffect->Update(dt);
        RetireAppearEffect(false);
    }
    if (mArmedBonusEffect && mArmedBonusEffect->Update(dt)) DeleteArmedBonusEffect();

    mMessageEffects.Update(dt);
    mHintCostShowing = std::max(0.0f, mHintCostShowing - dt);
    mShuffleCostShowing = std::max(0.0f, mShuffleCostShowing - dt);
    mBoardEffects.Update(dt);
    mHintMarks.Update(dt);
    mCollectorMarks.Update(dt);
    if (mUndoPending && !layout->mBonusInFlight) {
        mUndoPending = false;
        if (mState == kBoardPlaying && !IsLevelDecided()) layout->Undo();
    }
    if (mShufflePending && !layout->mBonusInFlight) {
        mShufflePending = false;
        if (mState == kBoardPlaying) Shuffle(mShufflePendingCharged);
    }

    RefreshAidButtons();
    mPairWindow.Update(dt);

    if (mState == kBoardPlaying) {
        if (!mClockStopped) mClock += mClockRate * dt;
        if (mPartnerHintTime > 0.0f) {
            mPartnerHintTime -= dt;
            if (mPartnerHintTime < 0.0f) mPartnerHintTime = 0.0f;
        }
        const UserProgress& progress = GetUserInfo()->GetCurrentProgress();
        const TBaseMahjongSettings& preset = GetUserInfo()->GetMahjongSettings();
        if (progress.mLevelInProgress && preset.mUseTimer && !mGameTimer.mStopped && mGameTimer.mValue <= 0.0f)
            EndPlay("textures/loc/timeisover", kCaptionTimeUp, "timeup", true);
        if (mGameType == 29 && progress.mLevelInProgress && layout->IsLost())
            EndPlay("textures/loc/loselevel", kCaptionLost, "loselevel", false);
        if (!mAppearEffect) RefreshHud(dt);
    }
    if ((mState == kBoardComplete || mState == kBoardLost) && !mLevelCompleteWindow && mBoardEffects.IsEmpty() &&
        !mLevelEndRan) {
        mLevelEndRan = true;
        RunLevelEnd();
    }
    if (mBonusTimeEffect && mBonusTimeEffect->Update(dt)) DeleteBonusTimeEffect();
}

void TBoardMahjong::Draw() {
    DrawBackground();
    if (mBackParticlesLoaded) mBackParticles.DrawTree();
    mPanelImage.Draw(1.0f);
    Layout_t* layout = GetCurrentLayout();
    if (mState == kBoardStarting) {
        if (mAppearEffect)
            mAppearEffect->Draw();
        else
            layout->DrawTree();
    } else if (mState == kBoardPlaying) {
        layout->DrawTree();
        layout->DrawExtras();
    }
    if (mPauseCount < 1) {
        mHintMarks.Draw();
        mMessageEffects.Draw();
        mBoardEffects.Draw();
    }
    mCollectorMarks.Draw();
    DrawFreeTilesHint();
    if (mBonusTimeEffect) mBonusTimeEffect->DrawEffect();
}

void TBoardMahjong::DrawOverlay() {
    if (mShadow) mShadow->Draw();
}

void TBoardMahjong::OnMouseMove(const MouseInfo& info) {
    mMouseX = info.x;
    mMouseY = info.y;
    if (mState == kBoardPlaying) GetCurrentLayout()->OnPointerMove(static_cast<float>(info.x), static_cast<float>(info.y));
    FreeTilesHintMouseMove(info.x, info.y);
}

void TBoardMahjong::OnMouseUp(const MouseInfo& info) {
    // Once the level is decided its caption stands over tiles that are no longer played:
    // a pair taken then would show points the recorded outcome never had.
    if (mState != kBoardPlaying || IsLevelDecided()) return;
    Layout_t* layout = GetCurrentLayout();
    // A swap or remover that flies already runs to its end as one undo step: a click
    // meanwhile would take tiles into that step, and a right click gives up only a bonus
    // that is armed, not one that has started.
    if (layout->mBonusInFlight) return;
    if (info.buttons == 1) {
        // The click lands where it is released, even when no motion came before it.
        layout->OnPointerMove(static_cast<float>(info.x), static_cast<float>(info.y));
        layout->OnPointerUp();
    } else if (info.buttons == 2) {
        layout->mBonusMode = kBonusNone;
        DeleteArmedBonusEffect();
    }
}

// ---------------------------------------------------------------------------------------
// The ends of play.

void TBoardMahjong::EndPlay(const char* texture, int32_t captionId, const char* sound, bool zeroTimer) {
    // A level ends once: a loss after the clock ran out (or the other way round) would add
    // a second caption whose state the recorded outcome does not match.
    if (IsLevelDecided()) return;
    DeleteBonusTimeEffect();
    if (zeroTimer) mGameTimer.mValue = 0.0f;
    GetGameCursors()->SetDefault();
    GetCurrentLayout()->mBonusMode = kBonusNone;
    GetUserInfo()->GetCurrentProgress().mLevelInProgress = false;
    // The outcome is saved before its caption shows.
    const LevelEndInput input = MakeLevelEndInput(captionId != kCaptionLost);
    EndLevelPlay(input, mLevelEndRecord);
    TraceRecorded(input, false);
    AddCaption(texture, captionId);
    PlaySound(sound);
    SetAidButtonsCharged();
}

void TBoardMahjong::ForceTimeUp() { EndPlay("textures/loc/timeisover", kCaptionTimeUp, "timeup", true); }

void TBoardMahjong::ForceLoss() {
    if (IsLevelDecided()) return;
    if (TMyWindowManager* manager = FindWindowManager()) {
        // A help page up paused the board when it showed; taken away here it never hides,
        // so its pause ends with it (else the board stood paused for good).
        TMyWindow* help = manager->FindWindow(kHelpWindowId);
        const std::vector<TMyWindow*>& popups = manager->Popups();
        const bool shown = help && std::find(popups.begin(), popups.end(), help) != popups.end();
        delete manager->CloseWindow(kHelpWindowId);
        if (shown) OnFlyWindowHide(nullptr, kHelpWindowId);
    }
    DeleteArmedBonusEffect();
    EndPlay("textures/loc/loselevel", kCaptionLost, "loselevel", false);
}

void TBoardMahjong::CaptionFinished(int32_t id) {
    if (id < kCaptionComplete || id > kCaptionLost) return;
    Layout_t* layout = GetCurrentLayout();
    layout->BuildCollapseOrder();
    for (int32_t tile : layout->mCollapseOrder) {
        if (tile < 0 || tile >= kLayoutSlots) continue;
        const float delay = RandomFloat(0.0f, 0.5f);
        AddTileCopy(&layout->First(tile), delay);
    }
    layout->SetVisible(false);
    if (mPanelImage.GetAlpha() > 0.05f) mPanelImage.StartFade(mPanelImage.GetAlpha(), 0.01f, 2.0f);
    SetState(id == kCaptionLost ? kBoardLost : kBoardComplete);
}

void TBoardMahjong::OnObjectsEmpty() { CheckMoves(GetCurrentLayout()); }

// ---------------------------------------------------------------------------------------
// Popups.

void TBoardMahjong::OnFlyWindowShow(TMyWindow*, int) {
    ++mPauseCount;
    mGameTimer.mStopped = 1;
    delete mShadow;
    mShadow = new TShadow();
    mShadow->mTargetAlpha = 0.6f;
    mShadow->mStay = 1;
    mShadow->FadeIn();
}

void TBoardMahjong::OnFlyWindowHide(TMyWindow*, int) {
    if (mPauseCount > 0) {
        mGameTimer.mStopped = 0;
        --mPauseCount;
    }
    if (mShadow) mShadow->FadeOut();
}

void TBoardMahjong::OnFlyWindowClosed(TMyWindow* window, int id, int result) {
    Layout_t* layout = GetCurrentLayout();
    switch (id) {
    case kLevelNameWindowId:
        BeginLevelPlay();
        return;
    case kGameMenuWindowId:
        if (result == 5) {
            SaveAll();
            layout->RefreshExtras();
            StartLevel(-1, -1);
        } else if (result == 3) {
            CloseTips();
            GoToMainMenu();
        } else if (result == 9) {
            CloseTips();
            SaveAll();
            GoToMap("game menu");
        } else {
            layout->mFadeState = 0;
            layout->mFadeAlpha = 0.0f;
        }
        return;
    case kNoMovesWindowId:
        if (TMyWindow* box = window ? window->FindChildByName("checkbox") : nullptr)
            if (TMyButton* button = dynamic_cast<TMyButton*>(box))
                GetUserInfo()->GetCurrentProgress().mHideNoMovesBox = button->mChecked;
        return;
    case kLevelCompleteWindowId: {
        mLevelCompleteWindow = nullptr;
        SetState(kBoardIdle);
        layout->RefreshExtras();
        if (result == 1) {
            SaveAll();
            StartLevel(mStageIndex, mLevelIndex);
        } else if (result == 2) {
            if (mAdvanceResult == 2) SaveAll();
            if (mShadow) mShadow->FadeOut();
            GoToMainMenu();
        } else if (result == 3) {
            if (mShadow) mShadow->FadeOut();
            if (mAdvanceResult == 1) {
                NotifyLevelDone();
            } else {
                SaveAll();
                GoToMap("stage done");
            }
        }
        return;
    }
    default: return;
    }
}

void TBoardMahjong::NotifyLevelDone() {
    if (mListener) mListener->OnGameFinished(this);
}

// ---------------------------------------------------------------------------------------
// Small helpers.

void TBoardMahjong::SetState(int32_t state) {
    if (mState == state) return;
    mState = state;
    if (mTrace) mTrace->OnTraceState(state);
}

void TBoardMahjong::ClearQueues() {
    // A change's flashes report from their destructor; cleared away, they end nothing.
    mClearingQueues = true;
    mMessageEffects.Clear();
    mBoardEffects.Clear();
    mHintMarks.Clear();
    mCollectorMarks.Clear();
    mClearingQueues = false;
    // The costs went with the message queue: the names show again.
    mHintCostShowing = mShuffleCostShowing = 0.0f;
}

void TBoardMahjong::DeleteArmedBonusEffect() {
    delete mArmedBonusEffect;
    mArmedBonusEffect = nullptr;
}

void TBoardMahjong::DeleteBonusTimeEffect() {
    // Cleared first: the counter reports its count from its destructor.
    EffectBonusTime* effect = mBonusTimeEffect;
    mBonusTimeEffect = nullptr;
    delete effect;
}

void TBoardMahjong::SaveAll() {
    if (gAppState.mSettings) gAppState.mSettings->Save();
}

void TBoardMahjong::GoToMap(const char* why) {
    BoardWindows* windows = GetBoardWindows();
    if (!windows || !windows->GoToMap()) GetLog()->Write("board: no map screen to go back to (%s)", why);
}

void TBoardMahjong::GoToMainMenu() {
    BoardWindows* windows = GetBoardWindows();
    if (!windows || !windows->GoToMainMenu()) GetLog()->Write("board: no main menu to go back to");
}
