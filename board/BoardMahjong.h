// board/: the board that plays a level (controller, HUD, reactions, effects, level end).
// It may use progress/, mahjong/, scene_objects/ and everything below, and must not know
// the screens: the popups it opens and the screens it goes back to come through
// BoardWindows, which the screens implement and the game installs at start-up.
//
// The mahjong board: the one game object of the process. It owns a layout per game-type
// family, the effect queues, the background and the level clock, and leads a level from
// its start behind the level-name popup, through play, to its end. The board screen's host
// window drives it through TGameBase and the popups it opens come through BoardWindows; the
// layout in play reports to it through LayoutListener, its effects through the listeners of
// board/BoardListeners.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ValueAnimators.h"
#include "graphics/FaderShadow.h"
#include "graphics/ObjectsManager.h"
#include "graphics/StaticImage.h"
#include "board/BackgroundCrossfader.h"
#include "board/BoardListeners.h"
#include "board/BoardWindows.h"
#include "board/GameBase.h"
#include "board/HudWidgets.h"
#include "board/LevelEnd.h"
#include "mahjong/Layout.h"
#include "mahjong/LevelStars.h"
#include "scene_objects/visual/ParticleObject.h"
#include "ui/FlyWindowListener.h"

class StageInfo;
class TBaseMahjongSettings;
class TLevelInfoMahjong;
class TMyButton;
class TRegenerateButtonGT2;
class TSimpleTextImage;
class EffectBonusTime;
class BoardAppearEffect2;
class EffectChange3One;
class TMyWindow;

// Board states.
enum BoardState : int32_t {
    kBoardStarting = 1,  // the level-name popup is up, then the tiles appear
    kBoardIdle = 2,
    kBoardPlaying = 3,
    kBoardComplete = 8,  // cleared, or out of time
    kBoardLost = 9,
};

// Window ids the board opens or watches.
constexpr int kBoardHostWindowId = 4;
constexpr int kNoMovesWindowId = 102;

// Caption ids of the centred captions that end play.
enum BoardCaption : int32_t { kCaptionTimeBonus = 0, kCaptionComplete = 1, kCaptionTimeUp = 2, kCaptionLost = 3 };

// What the board does with the events it sees, for whoever watches play (the headless player).
class BoardTraceListener {
public:
    virtual ~BoardTraceListener() = default;
    virtual void OnTraceLevelStarted(int32_t stage, int32_t level, int32_t gameType) {}
    virtual void OnTracePlayBegins() {}
    // The level's layout has been read and dealt its first faces, before anything is taken.
    virtual void OnTraceFirstDeal() {}
    // A shuffle has dealt the tiles on the board new faces.
    virtual void OnTraceShuffled() {}
    virtual void OnTracePairRemoved(int32_t tileA, int32_t tileB, int32_t points, int32_t levelScore) {}
    virtual void OnTraceSpecial(int32_t bonus, int32_t tile) {}
    // A tile was selected, or a special tile clicked.
    virtual void OnTraceTileSelected(int32_t tile) {}
    virtual void OnTraceNoMoves() {}
    virtual void OnTraceLevelCleared() {}
    virtual void OnTraceState(int32_t state) {}
    virtual void OnTraceLevelEnded(const LevelCompleteInfo& info) {}
    // A centred caption started (kCaptionTimeBonus ... kCaptionLost).
    virtual void OnTraceCaption(int32_t id) {}
    // The rewards that a level end granted, once each.
    virtual void OnTraceRewardsGranted(const std::vector<class TReward*>& rewards) {}
    // A hint was given; charged when it cost its points (not with the developer keys on).
    virtual void OnTraceHint(bool charged) {}
    // A shuffle started: one the player asked for (charged) or a decided level's free deal
    // for a new tile set.
    virtual void OnTraceShuffleStarted(bool charged) {}
    // The layout restores one record of an undo step.
    virtual void OnTraceUndoRecord(const UndoRecord& record) {}
    // A bonus-time counter ended and reported the pairs it counted.
    virtual void OnTraceBonusTime(int32_t units) {}
    // The level's end was decided and its outcome recorded, worked out from that input.
    virtual void OnTraceLevelRecorded(const LevelEndInput& input, const LevelEndOutcome& outcome) {}
};

// Points per removed tile by the matching group of its face.
int32_t PointsForGroup(int32_t group);
// The help page a game type opens the first time it is played.
int32_t HelpPageForGameType(int32_t gameType);
// The background slot of a game type.
int32_t BackgroundSlotForGameType(int32_t gameType);
// The background picture of a game type among the given names: entry (slot + 1) modulo
// their number; empty when there are none.
std::string PickBackgroundName(int32_t gameType, const std::vector<std::string>& names);
// The localisation key of a game type's name.
const char* GetGameTypeName(int32_t gameType);
// Adds to the profile's level score (never below 0), mirrors it into the statistics and,
// when asked, saves the profile.
void AddScore(int32_t delta, bool save);

class TBoardMahjong : public TGameBase,
                      public TStandartRegenerateButtonListener,
                      public TFlyWindowListener,
                      public LayoutListener,
                      public EffectRemoverListener,
                      public SwapListener,
                      public BonusChangeListener,
                      public ObjectsManagerListener,
                      public EffectGoListener,
                      public BoardAppearEffect2Listener,
                      public TBaseUserInfoListener,
                      public EffectBonusTimeListener,
                      public GameMenuBoard {
public:
    TBoardMahjong();
    ~TBoardMahjong() override;

    // --- the game, as the host window drives it ---
    int32_t GetGameKind() const override { return 1; }
    void Show() override;
    void Start() override;
    void Hide() override;
    void Draw() override;
    void DrawOverlay() override;
    void Update(float dt) override;
    void OnMouseMove(const MouseInfo& info) override;
    void OnMouseUp(const MouseInfo& info) override;
    void OnMouseDown(const MouseInfo& info) override {}
    void OnKeyUp(const KeyInfo& info) override;
    void Finish() override;

    // Deals nothing yet: resets the board for the level and opens the level-name popup.
    // -1 takes the profile's stage or level. Indices outside the stage catalogue, or a
    // level that is not a mahjong level, start nothing and send the player to the map.
    virtual bool StartLevel(int32_t stage, int32_t level);
    virtual void OnLevelComplete(Layout_t* layout);
    virtual void NotifyLevelDone();
    virtual void ResetPairRun(int32_t) { mPairRun = 0; }

    Layout_t* GetCurrentLayout();
    Layout_t* GetLayoutForGameType(int32_t gameType);
    void CheckMoves(Layout_t* layout);
    // The level-name popup has closed: the layout is read, dealt and starts to appear.
    void BeginLevelPlay();
    void OpenNoMovesNotice();

    // --- the heads-up display, its buttons and the keys ---
    void CreateButtons();
    void CreateLabels();
    void SetGameTypeLabel(const std::string& key);
    void PreparePanel(float fadeTime, float startAlpha);
    void RefreshHud(float dt);
    void RefreshTimerText();
    void ShowScoreText(int32_t value, int32_t x, int32_t y, int32_t kind);
    // The hint button's press: partners of the selection first, then the next move.
    // False when no move exists (nothing happens then).
    bool GiveHint();
    // The undo button's press.
    void UndoMove();
    // The shuffle button's press; a tile-set change asks for the deal uncharged.
    void Shuffle(bool charged = true);
    void ForceTimeUp();
    void ForceLoss();
    // The level's countdown for a preset: the pair time of the game type per pair.
    float GetLevelTime(const TBaseMahjongSettings& preset);

    // --- listeners ---
    void OnButtonClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) override;
    void OnFlyWindowShow(TMyWindow* window, int id) override;
    void OnFlyWindowHide(TMyWindow* window, int id) override;
    void OnFlyWindowClosed(TMyWindow* window, int id, int result) override;
    void OnObjectsEmpty() override;
    void OnMahjongSettingsChanged() override;

    void OnPairRemoved(TileQuarter* tile, Layout_t* layout) override;
    void OnUndo(const UndoRecord& record) override;
    void OnTileSelected(TileQuarter* tile, Layout_t* layout) override;
    void OnBonusArmed(int32_t bonus, TileQuarter* tile) override;
    void OnBonusCancelled(int32_t bonus, TileQuarter* tile) override;
    void OnRowDrawn(int32_t layer) override;
    void OnSwapDone(TileQuarter* first, TileQuarter* second, TileQuarter* bonus, Layout_t* layout) override;
    void OnChangeDone(const std::vector<TileQuarter*>& tiles, TileQuarter* bonus, Layout_t* layout) override;
    void OnRemoverDone(const std::vector<TileQuarter*>& tiles, TileQuarter* bonus, Layout_t* layout) override;
    void OnSwapApplied() override { OnBonusApplied(); }
    void OnChangeApplied() override { OnBonusApplied(); }
    void OnRemoverApplied() override { OnBonusApplied(); }
    void OnShuffleApplied() override {
        if (mTrace) mTrace->OnTraceShuffled();
    }
    void OnShuffleFinished() override;
    void OnRainbowStep(Layout_t* layout) override { CheckMoves(layout); }
    void OnTimeBonus(TileQuarter* tile) override;
    void OnCollectorFilled(TileQuarter* slot, int32_t index) override;
    void OnCollectorCleared(TileQuarter* slot, int32_t index) override;
    void OnCollectorCompleted(TileQuarter* slot, int32_t index) override;

    void OnRemoverFinished(EffectRemover* effect, void* tag) override;
    void OnTargetReached(EffectRemover* effect, int32_t index, void* tag) override;
    void OnSwapFinished(void* tag) override;
    void OnChangeFinished(void* tag) override;
    void OnEffectGoFinished(EffectGo* effect) override;
    void OnAppearFinished() override;
    void OnBonusTime(int32_t units) override;
    int GetMenuGameType() const override { return mGameType; }
    // Once the level is decided the new tiles are dealt without cost: the score is kept.
    void ShuffleForNewTileset() override { Shuffle(!IsLevelDecided()); }
    void RetextureForNewTileset() override;
    void OnBonusTimeTarget(EffectBonusTime* effect) override;

    // The ends of the board's effects, by what they carry rather than by who reports them.
    void RemoverTargetReached(int32_t index, Layout_t* layout);
    void RemoverFinished(Layout_t* layout);
    void CaptionFinished(int32_t id);

    // The level end proper, once the end's caption has played: the level-complete popup
    // with the outcome recorded when the end was decided.
    void RunLevelEnd();
    // What the level's outcome is worked out from, as the board stands now.
    LevelEndInput MakeLevelEndInput(bool won);

    // --- the free-tiles caption, the aid buttons and the background ---
    void ShowFreeTilesHint();
    void UpdateFreeTilesHint(float dt);
    void DrawFreeTilesHint();
    void FreeTilesHintMouseMove(int32_t x, int32_t y);
    // Disables the hint and shuffle buttons while their preset recharge is below 1.
    void RefreshAidButtons();
    void SetAidButtonsCharged();
    // Loads the level's background; an empty name shows none.
    void StartBackground(const std::string& name);
    void UpdateBackground(float dt);
    void DrawBackground();
    void SwitchBackgroundWhenReady();

    // --- popups the board opens ---
    // The help page of a game type, the first time the profile plays that family.
    void OpenHelpPageOnce(int32_t page);
    void OpenGameMenu();
    void CloseTips();

    int32_t GetState() const { return mState; }
    // The level's end is decided (completed, out of time or lost) and its outcome recorded:
    // from then on the board takes no tile and no point, so what its caption and the
    // level-complete popup show is what was recorded.
    bool IsLevelDecided() const { return mLevelEndRecord.mRecorded; }
    int32_t GetStageIndex() const { return mStageIndex; }
    int32_t GetLevelIndex() const { return mLevelIndex; }
    int32_t GetGameType() const { return mGameType; }
    const LevelCompleteInfo& GetLevelOutcome() const { return mLevelOutcome; }
    void SetTraceListener(BoardTraceListener* trace) { mTrace = trace; }

    float mPartnerHintTime = 0.0f;
    bool mPartnersShown = false;
    ObjectsManager mHintMarks{true, nullptr};
    ObjectsManager mBoardEffects{true, nullptr};
    ObjectsManager mMessageEffects{true, nullptr};
    ObjectsManager mCollectorMarks{true, nullptr};
    EffectChange3One* mArmedBonusEffect = nullptr;
    bool mLevelDone = false;
    int32_t mMouseX = 0, mMouseY = 0;
    // The layout of each game type, made from its row of the game-type table and in its
    // order: a level plays on the one of its game type (codes without a row on the usual).
    std::vector<std::unique_ptr<Layout_t>> mLayouts;
    int32_t mGameType = 0;
    int32_t mState = kBoardIdle;
    // The appear effect of a starting level: owned, null when none runs.
    BoardAppearEffect2* mAppearEffect = nullptr;
    BackgroundCrossfader mBackground;
    std::string mBackgroundName;

    // The recharging hint and shuffle buttons.
    TRegenerateButtonGT2* mHintButton = nullptr;
    TRegenerateButtonGT2* mShuffleButton = nullptr;
    TMyButton* mMenuButton = nullptr;
    TMyButton* mUndoButton = nullptr;
    TMyButton* mFreeTilesBox = nullptr;
    TMyButton* mArrowButton = nullptr;
    TSimpleTextImage* mGameTypeLabel = nullptr;
    TSimpleTextImage* mMatchesLabel = nullptr;
    TSimpleTextImage* mTilesRemainingLabel = nullptr;
    TSimpleTextImage* mMatchesValueLabel = nullptr;
    TSimpleTextImage* mTilesRemainingValueLabel = nullptr;
    TSimpleTextImage* mTimerValueLabel = nullptr;
    TSimpleTextImage* mPokerTableLabel = nullptr;

    StageInfo* mStage = nullptr;
    int32_t mStageIndex = 0, mLevelIndex = 0;
    TLevelInfoMahjong* mLevel = nullptr;
    TMyWindow* mLevelCompleteWindow = nullptr;
    LevelCompleteInfo mLevelOutcome;
    float mClockRate = 1.0f;
    float mClock = 0.0f;
    bool mClockStopped = false;
    TShadow* mShadow = nullptr;
    bool mDeveloperKeys = false;
    int32_t mAdvanceResult = 1;
    // The outcome of the level in play, recorded and saved when its end is decided.
    LevelEndRecord mLevelEndRecord;
    FreeTilesHint mFreeTilesHint;
    AlphaStaticImage mPanelImage;
    StaticImage mPanelSolitare, mPanelRainbow, mPanelBottom;
    bool mNoShuffleUsed = true, mNoHintUsed = true;
    // An undo or a shuffle pressed while a bonus was in flight, run once that bonus has
    // finished.
    // Seconds the hint's and the shuffle's cost still show where the button's name would:
    // the name gives way meanwhile, so the two are never drawn over each other.
    float mHintCostShowing = 0.0f;
    float mShuffleCostShowing = 0.0f;
    bool mUndoPending = false;
    bool mShufflePending = false;
    bool mShufflePendingCharged = true;
    int32_t mPanelPosX = 554, mPanelPosY = 678;
    int32_t mPanelPosRainbowX = 529, mPanelPosRainbowY = 678;
    GameTimer mGameTimer;
    EffectBonusTime* mBonusTimeEffect = nullptr;
    int32_t mPairRun = 0;
    int32_t mBonusTimeUnits = 0;
    // The pair window: a run from 0 to 1 over 5 s that the first pair of a run starts.
    IncValue mPairWindow;
    // Kept loaded for the removal rings, which pick one of them every cycle.
    std::vector<StaticImage> mRingPictures;
    // The animated background object of "ui/mainback.xml".
    TParticleObject mBackParticles;
    bool mBackParticlesLoaded = false;

private:
    void OnBonusApplied();
    void ClearQueues();
    void DeleteArmedBonusEffect();
    void DeleteBonusTimeEffect();
    // The caption that ends play: time up (2) or loss (3).
    void EndPlay(const char* texture, int32_t captionId, const char* sound, bool zeroTimer);
    // Adds a centred caption to the message queue.
    void AddCaption(const char* texture, int32_t id);
    // The fading copy of a tile that leaves or changes.
    void AddTileCopy(TileQuarter* tile, float delay);
    // A ring pulse at a point; an endless one pulses until it is deleted.
    EffectChange3One* MakeRing(float x, float y, float offsetX, float offsetY, float endScale, float duration,
                         bool endless);
    // The two spinning marks on a tile or slot picture.
    void AddHintMarks(float x, float y);
    // A removed tile: its fading copy, a ring and its points rising.
    void AddRemovalEffects(TileQuarter* tile, int32_t points);
    // The pictures of a swap fly to each other's place; the second reports its arrival.
    void AddSwapFlights(TileQuarter* first, TileQuarter* second, Layout_t* layout);
    void AddChangeFlashes(const std::vector<TileQuarter*>& tiles, Layout_t* layout);
    // Lightning from the start along the targets' picture positions.
    void AddRemoverBolts(float x, float y, const std::vector<std::pair<int32_t, int32_t>>& targets,
                         Layout_t* layout);
    // The bonus-time counter: a new one replaces any running one; a pair raises its count.
    void StartBonusTimeCounter();
    void CountBonusTimePair();
    // Tips of the first stage after a pair; a tip that has been up a while closes.
    void ShowFirstStageTips(Layout_t* layout);
    void CloseTipsShownLong();
    void StartAppearEffect(Layout_t* layout);
    // Deletes the appear effect that finished (now, or after the update that reported it).
    void RetireAppearEffect(bool deferred = true);
    void SaveAll();
    void GoToMap(const char* why);
    void GoToMainMenu();
    void SetState(int32_t state);
    // Tells the trace of an outcome recorded by the call that made this input.
    void TraceRecorded(const LevelEndInput& input, bool recordedBefore);

    BoardTraceListener* mTrace = nullptr;
    bool mLevelEndRan = false;
    bool mClearingQueues = false;
    BoardAppearEffect2* mRetiredAppearEffect = nullptr;
};

// The one board, made on the first call.
TBoardMahjong* GetBoardMahjong();
// Deletes the board (application shutdown).
void DestroyBoardMahjong();
