// What a layout tells its owner (the board) while it is played. Every operation has an
// empty default, so an owner overrides only the events it shows. "Tile" is the first
// quarter of the tile concerned.
#pragma once

#include <cstdint>
#include <vector>

class Layout_t;
struct TileQuarter;
struct UndoRecord;

class LayoutListener {
public:
    virtual ~LayoutListener() = default;

    // A pair (or a single collected tile) left the board; the tile is the second pick.
    virtual void OnPairRemoved(TileQuarter* tile, Layout_t* layout) {}
    // A click picked nothing, or a pair attempt failed.
    virtual void OnClickRejected() {}
    // Once per record while an undo step is restored, before the record is applied.
    virtual void OnUndo(const UndoRecord& record) {}
    // A tile became the first pick (null: the pick was cleared), or a bonus tile was clicked.
    virtual void OnTileSelected(TileQuarter* tile, Layout_t* layout) {}
    // The pointer moved: the newly hovered tile, or null.
    virtual void OnTileHovered(TileQuarter* tile) {}
    virtual void OnPairRefaced(TileQuarter* a, TileQuarter* b) {}
    virtual void OnSpareA() {}
    // A click on an uncovered tile that is blocked on both sides.
    virtual void OnSideBlockedClick() {}
    // A pair removal also took tiles off through a kind chain.
    virtual void OnExtraTilesRemoved() {}
    // At the end of every pair removal.
    virtual void OnBoardChanged() {}
    virtual void OnSpareB() {}
    // A swap was chosen; both pictures stay hidden until ApplySwap.
    virtual void OnSwapDone(TileQuarter* first, TileQuarter* second, TileQuarter* bonus, Layout_t* layout) {}
    // A remover was armed on a face; the listed tiles are to fly off.
    virtual void OnRemoverDone(const std::vector<TileQuarter*>& tiles, TileQuarter* bonus, Layout_t* layout) {}
    // A change was applied to the listed tiles.
    virtual void OnChangeDone(const std::vector<TileQuarter*>& tiles, TileQuarter* bonus, Layout_t* layout) {}
    virtual void OnSwapPick() {}
    virtual void OnChangePick() {}
    // The shuffle has dealt the faces again.
    virtual void OnShuffleApplied() {}
    virtual void OnSwapApplied() {}
    virtual void OnChangeApplied() {}
    virtual void OnRemoverApplied() {}
    // Every shuffle effect has ended.
    virtual void OnShuffleFinished() {}
    // A special tile was clicked: 1 swap, 2 change, 3 remover, 4 timer.
    virtual void OnBonusArmed(int32_t bonus, TileQuarter* tile) {}
    // An undo brought back a timer tile (bonus 4).
    virtual void OnBonusCancelled(int32_t bonus, TileQuarter* tile) {}
    // After the tiles of one layer were drawn.
    virtual void OnRowDrawn(int32_t layer) {}
    // Before each tile is drawn.
    virtual void OnBeforeTileDrawn(TileQuarter* tile, Layout_t* layout) {}
    // A removal left a combo count of 2 or more while no time bonus ran.
    virtual void OnCombo(int32_t count, TileQuarter* tile) {}
    // The combo count reached 3: the time bonus started.
    virtual void OnTimeBonus(TileQuarter* tile) {}
    virtual void OnGroupRemoved(const std::vector<TileQuarter*>& tiles, TileQuarter* tile) {}
    virtual void OnGroupForwarded(int32_t value) {}
    virtual void OnGroupsRemoved(const std::vector<TileQuarter*>& a, const std::vector<TileQuarter*>& b) {}
    virtual void OnSpareC() {}
    // The extra slots of the collector game type.
    virtual void OnCollectorFilled(TileQuarter* slot, int32_t index) {}
    virtual void OnCollectorCleared(TileQuarter* slot, int32_t index) {}
    virtual void OnCollectorCompleted(TileQuarter* slot, int32_t index) {}
    virtual void OnPokerHand(int32_t hand) {}
    virtual void OnRainbowStep(Layout_t* layout) {}
    virtual void OnSpareD() {}
};
