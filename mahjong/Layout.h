// mahjong/: the rules and their data (layouts and the game types, the deal, tilesets,
// stages, rule presets, stars). It may use scene/ and everything below, and must not know the
// board that plays it, the player's progress, any window or sound: it tells its owner
// through LayoutListener.
//
// The tile arrangement of one level and the rules of the usual game on it. Tiles lie on
// a layered grid of half-tile cells (10 layers, 24 rows, 40 columns; a tile covers 2 x 2
// cells of its layer), carry a face of the current tileset and a kind (ordinary or one of
// the special tiles). The layout decides which tiles are free, which faces match, what a
// click does, what an undo restores and how the stack is drawn; it tells its owner through
// LayoutListener. The game types derive from it and replace some of its operations.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/AnimObject2.h"
#include "graphics/StaticImage.h"
#include "core/ValueAnimators.h"
#include "mahjong/DealPlanner.h"
#include "mahjong/LayoutListener.h"
#include "scene/Object.h"

class DrawObject;
class TBaseBuffer;
class TileInfo;
class Tileset;

constexpr int32_t kLayoutLayers = 10;
constexpr int32_t kLayoutRows = 24;
constexpr int32_t kLayoutCols = 40;
constexpr int32_t kLayoutSlots = 500;
// The faces dealt to ordinary tiles: 144 entries of faces 1..42.
constexpr int32_t kFacePoolSize = 144;
// Tileset entries from this index on are special faces that match only themselves.
constexpr int32_t kFirstSpecialEntry = 44;
// A tile's picture box and hit box.
constexpr int32_t kTileBoxWidth = 58;
constexpr int32_t kTileBoxHeight = 69;

// The kind of a tile; a layout file stores kind + 1.
enum TileKind : int32_t {
    kTileOrdinary = 0,
    kTileSwap = 1,
    kTileChange = 2,
    kTilePlain = 3,
    kTileRemover = 4,
    kTileTimer = 5,
    kTileGoal = 6,
    kTileWall = 7,
    kTileRainbowFirst = 8,
    kTileRainbowLast = 14,
    kTileGoalToBe = 16,
};

// What an undo record restores.
enum UndoAction : int32_t {
    kUndoFace = 0,       // a face change or a removal
    kUndoKindChain = 1,  // removed by a kind chain
    kUndoShuffle = 2,    // the face a shuffle dealt over
    kUndoTimer = 3,      // a timer tile taken
};

// The bonus a special tile arms.
enum BonusMode : int32_t { kBonusNone = 0, kBonusSwap = 1, kBonusChange = 2, kBonusRemover = 3, kBonusTimer = 4 };

// One covered cell of a tile. The face, kind, layer and section are the same in all four
// quarters; the picture and tileset entry live in the first one.
struct TileQuarter {
    bool mExists = false;
    int32_t mCol = 0, mRow = 0, mLayer = 0;
    int32_t mFace = 0;
    int32_t mTileKind = kTileOrdinary;
    StaticImage* mTileImage = nullptr;     // owned by the layout
    DrawObject* mShuffleEffect = nullptr;  // owned by the layout's shuffle list
    TileInfo* mTileInfo = nullptr;
    float mImageX = 0.0f, mImageY = 0.0f;  // the picture's centre, whole pixels
    int32_t mTileIndex = 0;
    int32_t mSection = 0;
    bool mPlaced = false;
    DrawObject* mAttachedEffect = nullptr;  // owned; deleted when the tile leaves
    bool mPartlyVisible = true;
    // Used by the extra slots of some game types only.
    int32_t mAvailable = 0, mCollected = 0;
    float mHoldTimer = 0.0f;
    IncValue mSlotAnim;

    TileQuarter() { mSlotAnim.Set(1.0f); }
};

// The quarters in the order (row, col), (row, col+1), (row+1, col), (row+1, col+1).
struct LayoutTile {
    TileQuarter q[4];
};

struct UndoRecord {
    int32_t mTile = -1;
    int32_t mFace = 0;
    int32_t mAction = kUndoFace;
};
using UndoStep = std::vector<UndoRecord>;
// A move: two tile indices (a one-tile move holds the tile and -1).
using LayoutMove = std::vector<int32_t>;

// Canvas x, y, width, height of every cell; row 24 and column 40 stay zero.
extern int32_t gCellPositions[kLayoutLayers][kLayoutRows + 1][kLayoutCols + 1][4];
extern int32_t gFacePool[kFacePoolSize];
StaticImage& HoverMark();
StaticImage& SelectionMark();
StaticImage& ShadeImage();

// Builds the cell table and the face pool and loads the marks' pictures.
void LayoutsInit();
// Lets go of the marks' pictures (before the renderer goes).
void LayoutsShutdown();

class Layout_t : public TObject {
public:
    Layout_t();
    ~Layout_t() override;
    Layout_t(const Layout_t&) = delete;
    Layout_t& operator=(const Layout_t&) = delete;

    // --- scene-object operations ---
    // Clock, fade, time bonus, selection pulse, shuffle and attached effects. Always true.
    bool Update(float dt) override;
    // Every grid cell empty; every slot's cells reset.
    void Init() override;
    int32_t GetType() const override { return 3; }
    // Without a tool, the press of any scene object; a goal-to-be tile under an accepted
    // tool becomes a goal tile.
    bool OnMouseDown(const SceneMouseEvent& event) override;
    bool OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) override;
    bool OnMouseUp(const SceneMouseEvent& event) override;
    void LoadState(TBaseBuffer& buffer) override;
    // The scene object's attributes, then the INI layout named by "layout", dealt.
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // A tile under the point, when the layout is shown (and not locked, when asked).
    bool HitTest(int32_t x, int32_t y, bool respectLock) override;
    void DrawTree() override { DrawLayout(); }
    // Every tile on the board loses its attached effect and leaves; no tile is in use.
    void Clear() override { ClearTiles(); }

    // The tiles in drawing order with the marks and the grey shade.
    void DrawLayout();
    void ClearTiles();
    // The layout's part of the saved state, after the scene object's record.
    void SaveLayoutState(TBaseBuffer& buffer) const;
    // The layout file must have been read first: positions are not saved.
    void LoadLayoutState(TBaseBuffer& buffer);
    // The pointer over the layout: hover (true when a tile is under it) and release.
    virtual bool OnPointerMove(float x, float y);
    virtual bool OnPointerUp();

    // --- the layout's own operations ---
    virtual bool LoadIni(const std::string& path);
    virtual bool LoadXml(const std::string& path);
    virtual LayoutMove GetHintMove() const;
    virtual void CollectPartners(std::vector<TileQuarter*>& out);
    // Restores the last step; nothing while a bonus is in flight.
    virtual void Undo();
    virtual void DrawExtras() {}
    virtual void UpdateExtras(float dt) {}
    virtual void Deal(bool retry);
    virtual void RefreshExtras() {}
    virtual bool FacesMatch(int32_t a, int32_t b, bool facesGiven) const;
    virtual void ComputeMoves();
    virtual bool CanPair(int32_t a, int32_t b) const;
    virtual void OnPairRemoved(int32_t second, int32_t first) {}
    virtual bool HasNoMoves() const { return mMoves.empty(); }
    virtual bool IsCleared() const;
    virtual bool IsLost() const { return false; }
    virtual void SetTileFace(int32_t tile, int32_t face);
    virtual void ApplySwap();
    // SpareHook and SpareHook2 are empty slots kept so the virtual table keeps its layout:
    // nothing calls them, and a game type must not rely on them being called.
    virtual void SpareHook() {}
    virtual int32_t FindFaceByType(int32_t type) const;
    virtual void ResetPlayState();
    virtual void FillFacePool(std::vector<int32_t>& out) const;
    virtual void RemoveSelectedPair();
    // Whether a tile may be taken now: uncovered and open on one side in the usual game. The
    // one freeness: the click (CanPair), the moves and so the hint, the hover, the shade and
    // the deal all ask it, so a game type that frees tiles its own way overrides this alone.
    virtual bool IsTileFree(int32_t tile) const;
    virtual void SpareHook2(int32_t) {}  // empty slot, never called (see SpareHook)
    virtual bool IsTileShaded(const TileQuarter& first, int32_t tile) const;
    virtual void ApplyChange();
    virtual Tileset* GetTileset() const;
    virtual void OnLayoutRead() {}
    virtual void OnNoMoves() {}
    virtual void OnLevelComplete() {}
    virtual bool ShowNoMovesBox() const { return true; }
    virtual bool IsTileSelected(int32_t tile) const { return tile >= 0 && tile == mSelected; }

    // --- what the deal's plan asks of a game type (DealPlanner) ---
    // How a tile takes part in the deal: ordinary tiles on the board are dealt faces,
    // special tiles leave alone when free.
    virtual int32_t DealRoleOf(int32_t tile) const;
    // Whether two free dealt tiles could be taken together, whatever their faces.
    virtual bool CanDealPair(int32_t a, int32_t b) const { return true; }
    // The most pairs the dealt tiles can make, besides the tiles taken alone.
    virtual int32_t MaxDealPairs(const std::vector<int32_t>& faced, int32_t singles) const;
    // How many dealt tiles are taken alone (none in the usual game).
    virtual int32_t DealSingles() const { return 0; }
    // Special tiles that must leave in a fixed order: a tile's place in it, -1 for one that
    // leaves whenever it is free; and the place that is next.
    virtual int32_t DealOrderOf(int32_t tile) const { return -1; }
    virtual int32_t DealOrderNext() const { return 0; }
    // True when the shuffle's deal would find no deal of faces to the tiles left that lets
    // them all be taken: none exists, or (on a board beyond its search's bound) it found
    // none. A shuffle then does not help, only undo can.
    bool IsBeyondShuffle();
    // Takes a tile off the grid or puts it back, touching nothing else (a deal's trial).
    void SetTileOnGrid(int32_t tile, bool on);

    // --- mechanics the board and the game types call ---
    // Takes a tile off the board (its cells empty even when it was off already).
    void RemoveTile(int32_t tile, int32_t action, bool record, bool recount);
    void PushUndo(int32_t tile, int32_t action);
    int32_t CountPlayable() const;
    void Recount();
    // The tile whose hit box holds the point, higher layers first; -1 for none.
    int32_t TileAt(float x, float y) const;
    // The lowest-indexed tile with a quarter on the cell, on the board or not; -1 for none.
    int32_t FindTileAt(int32_t layer, int32_t row, int32_t col) const;
    void RebuildGrid();
    void UpdateVisibility();
    void RefreshSpecialFaces();
    // After the player changed the tileset: every picture takes its new entry's texture.
    void ApplyTileset();
    bool NextHint();
    int32_t GetTopLayer() const;
    void DeleteAttachedEffects();
    void StartShuffle();
    void BuildDrawOrder();
    void BuildCollapseOrder();
    // The board's end of a remover: the step is kept, moves recomputed, the mode ends.
    void FinishRemover();

    // Cover and side tests on the grid.
    bool IsUncovered(int32_t layer, int32_t row, int32_t col) const;
    bool IsTileUncovered(int32_t tile) const;
    bool IsSideFree(int32_t tile) const;
    // Grid cell test; a cell outside the grid is empty.
    bool IsCellCovered(int32_t layer, int32_t row, int32_t col) const;
    bool IsOnBoard(int32_t tile) const;
    int32_t KindOf(int32_t tile) const;
    TileQuarter& First(int32_t tile) { return mTileSlots[tile].q[0]; }
    const TileQuarter& First(int32_t tile) const { return mTileSlots[tile].q[0]; }
    // Kind chains: after a pair of special tiles left, the tiles of the next kind that
    // bridged them go too. Returns how many tiles were taken.
    int32_t RemoveKindChain(int32_t first, int32_t second);
    bool IsKindChainBridged(int32_t tile, int32_t kind) const;
    // Slots the last layout file filled (the tile count may say fewer or more).
    int32_t GetUsedSlots() const { return mUsedSlots; }

    int32_t mRemainingTiles = 0;
    int32_t mRemainingPlayable = 0;
    std::vector<LayoutMove> mMoves;
    std::vector<UndoStep> mUndoSteps;
    UndoStep mCurrentStep;
    std::string mLayoutName;
    int8_t mGrid[kLayoutLayers][kLayoutRows][kLayoutCols];
    LayoutTile mTileSlots[kLayoutSlots];
    int32_t mTileCount = 0;
    int32_t mLayerCount = 0, mRowCount = 0, mColCount = 0;
    int32_t mSelected = -1;
    int32_t mHovered = -1;
    int32_t mPointed = -1;
    int32_t mHintCursor = -1;
    LayoutListener* mLayoutListener = nullptr;
    AnimObject2 mSelectionPulse;
    float mClock = 0.0f;
    float mFadeAlpha = 1.0f;
    int32_t mFadeState = 2;  // 0 fading in, 1 fading out, 2 steady
    float mFadeStep = 0.1f;
    std::vector<DrawObject*> mShuffleEffects;  // owned
    bool mShuffleMidpoint = false;
    // The shuffle's midpoint has come and its new deal waits for a flying bonus to land.
    bool mShuffleDealDue = false;
    int32_t mShuffleMode = 0;
    int32_t mBonusMode = kBonusNone;
    std::vector<int32_t> mRemoverTargets;
    int32_t mSwapA = -1, mSwapB = -1;
    // A swap or remover has been chosen and its step is not finished yet (the board's
    // effects are still flying); an undo meanwhile would lose that step.
    bool mBonusInFlight = false;
    std::vector<int32_t> mCollapseOrder;
    bool mShadeBlocked = false;
    int32_t mBonusTile = -1;
    int32_t mComboCount = 0;
    float mLastPairTime = 0.0f;
    bool mTimeBonusActive = false;
    float mTimeBonusLeft = 0.0f;
    std::vector<std::vector<TileQuarter*>> mDrawRows;
    int32_t mExtrasKind = 0;
    std::vector<TileQuarter> mExtraSlots;
    // How the last deal's plan was found (a plan not found is also logged).
    DealPlanRecord mLastDealPlan;

protected:
    // The usual deal on a given pool (shuffled here, counter kept across attempts). Each pair
    // of the plan gets face f and f + secondOffset; keepPicks leaves the selection and hover
    // alone.
    void DealFromPool(bool retry, std::vector<int32_t> pool, int32_t secondOffset, bool keepPicks);
    // Plans the order the deal gives faces by (the singles taken alone), by the searches of
    // DealSearch in their order until one ends it: planned when the plan takes every dealt
    // tile that can be taken, else what the searches came to.
    DealPlanRecord PlanDeal(DealPlanner& planner, int32_t singles);
    // What every deal does first: no combo or time bonus running, the last pair's time now,
    // no effect left on a tile; the selection and hover go too unless keepPicks.
    void BeginDeal(bool keepPicks);
    // The deal's attempts: each plans the order the tiles can be taken in (singles of them
    // alone; after a plan that was not found, the attempts keep what its full search found),
    // lets giveFaces deal by that plan, then recomputes the moves and the playable count.
    // They stop at the first attempt that leaves a move, after one when retry is false, and
    // after the eleventh. mLastDealPlan says how the plan was found.
    void DealByPlan(bool retry, int32_t singles, const std::function<void(const DealPlanner&)>& giveFaces);
    // Extra slots (collectors, foundations, the rainbow bar): pictures owned by the layout,
    // centred on the given canvas points, all empty.
    void PlaceExtraSlots(const std::vector<std::pair<float, float>>& centres);
    // The slot shows the face (1-based) with that tileset entry's picture.
    void ShowFaceInSlot(TileQuarter& slot, int32_t face);
    // The current tileset's entry of a face (faces count from 1); null when the face names
    // none (0, negative, past the tileset, or no tileset).
    TileInfo* EntryOfFace(int32_t face) const;
    // Whether the tile holds a face of an ordinary or goal entry: the faces an extra slot
    // (a collector, a foundation) can take.
    bool HoldsOrdinaryOrGoalFace(int32_t tile) const;
    // No face, counters and timer back to 0.
    static void EmptySlot(TileQuarter& slot);
    // Every non-empty slot's fade advances.
    void StepSlotFades(float dt);
    // Every slot with a face (and not the hidden face, when given) at the layout's fade.
    void DrawSlots(int32_t hiddenFace[] = nullptr);
    // Shared by both file forms: one tile entry "layer;row;col;kind+1;section" into slot k.
    // Entries outside the grid are refused (false) with a log line.
    bool PlaceTile(int32_t slot, const int32_t entry[5], const std::string& path);
    // The header counts clamped to the grid, with a log line when one was out of range.
    void ClampCounts(const std::string& path);
    // The reading steps both forms share before and after the entries.
    void BeginRead();
    bool FinishRead(const std::string& path);
    void SelectTile();
    // The two halves of a pointer move: which tile is pointed at and hovered, then the one
    // report of the hover (and the hover mark moved onto a newly hovered tile).
    void PickHover(float x, float y);
    void ReportHover(int32_t previous);
    void ApplyRemover(int32_t target);
    void RemoveKindTiles(int32_t kind, int32_t& count);
    void BuildCellOwners();
    void ClearShuffleEffects();
    // The shuffle's new deal of the tiles on the board.
    void DealForShuffle();
    void Notify(void (LayoutListener::*event)());
    TileQuarter* FirstOrNull(int32_t tile);

    int32_t mUsedSlots = 0;
    // The lowest-indexed slot with a quarter on each cell (-1 none): cells never move.
    int16_t mCellOwner[kLayoutLayers][kLayoutRows][kLayoutCols];
};
