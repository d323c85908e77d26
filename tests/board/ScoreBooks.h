// The random player's own books of the level score, kept by the rules a player is told and
// from what it sees happen, never read from the game's score: the score starts at 0 when a
// level is dealt; each tile that leaves in a pair earns its points by the matching group of
// its picture; three quick pairs in a row (each less than 2.5 s after the one before, counted
// since the last deal, a shuffle's included) start the time bonus worth 100; a collector
// that is completed adds 10; a hint costs 30 (nothing with the developer keys on) and a
// shuffle in play 50; the score never goes below 0.
//
// The pairs are timed by the layout's play clock, the one stopwatch the rule names; the
// books read it at each pair and each deal. The time bonus runs down and the collectors'
// holds run out frame by frame, so the player tells the books of every frame the layout
// gets, before the board's update runs; the timer tile's partner marks, which let no quick
// pairs count, run down with the board's playing frames.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PairRules.h"
#include "mahjong/Tileset.h"

namespace playerbooks {

class ScoreBooks {
public:
    static constexpr float kComboWindow = 2.5f;      // seconds between quick pairs
    static constexpr float kTimeBonusLength = 30.0f;  // seconds the time bonus runs
    static constexpr float kPartnerMarksLength = 30.0f;
    static constexpr float kCollectorHold = 5.0f;
    static constexpr int32_t kTimeBonusPoints = 100, kCollectorPoints = 10, kHintCost = 30, kShuffleCost = 50;
    static constexpr size_t kCollectors = 5;

    struct Slot {
        int32_t face = -1;  // -1: empty
        int32_t available = 0, collected = 0;
        float hold = 0.0f;
    };

    explicit ScoreBooks(bool collectors) : mCollectors(collectors) {}

    // Points of each tile that leaves in a pair, by the matching group of the picture of the
    // tile the pair is named by (the second pick).
    static int32_t PointsPerTile(int32_t group) { return group == 1 || group == 2 ? 10 : group == 777 ? 200 : 5; }
    // The tile set's picture of a tile: an ordinary tile's is its face's; a special tile's
    // its kind's, or its face's once a change or an undo gave it one, as the player sees it.
    static const TileInfo* PictureOf(const pairrules::SeenTile& tile, const Tileset* tileset) {
        if (tile.kind != kTileOrdinary) return tile.picture;
        return tileset && tile.face >= 1 ? tileset->GetEntry(tile.face - 1) : nullptr;
    }

    int32_t LevelScore() const { return mScore; }
    int TimeBonuses() const { return mTimeBonuses; }
    int CollectorsCompleted() const { return mCompletions; }
    const std::array<Slot, kCollectors>& Slots() const { return mSlots; }

    // A level starts: no partner marks are shown.
    void LevelStarted() { mPartnerMarks = 0.0f; }
    // The level is read and dealt: its score starts from 0, no time bonus runs.
    void LevelDealt(float clock, const pairrules::SeenBoard& board) {
        mScore = 0;
        mBonusLeft = 0.0f;
        Dealt(clock, board);
    }
    // Any deal, a shuffle's included: quick pairs are counted afresh, timed from the clock
    // at the deal; the collectors empty and take the faces of free tiles again.
    void Dealt(float clock, const pairrules::SeenBoard& board) {
        mCombo = 0;
        mBonusActive = false;
        mLastPair = clock;
        if (!mCollectors) return;
        for (Slot& slot : mSlots) slot = Slot();
        Refill(board);
    }
    // The tiles have appeared: the play clock starts at 0 with no quick pair counted and no
    // time bonus; the empty collectors are filled.
    void PlayBegins(const pairrules::SeenBoard& board) {
        mCombo = 0;
        mBonusActive = false;
        mLastPair = 0.0f;
        mBonusLeft = 0.0f;
        if (mCollectors) Refill(board);
    }

    // One frame of the layout, before the board's update runs: the time bonus runs down
    // and ends once the pairs taken during it have brought the count of quick pairs back to
    // 0; a collector's hold runs out and the collector empties (and is filled again). The
    // board as it stands is asked for only when a collector empties.
    void LayoutFrame(float dt, const std::function<pairrules::SeenBoard()>& board) {
        if (mBonusLeft > 0.0f || (mBonusActive && mCombo != 0)) {
            mBonusLeft -= dt;
            if (mBonusLeft == 0.0f || mCombo == 0) {
                mBonusActive = false;
                mCombo = 0;
            }
        }
        if (!mCollectors) return;
        for (Slot& slot : mSlots) {
            if (slot.face == -1 || slot.hold <= 0.0f) continue;
            slot.hold -= dt;
            if (slot.hold > 0.0f) continue;
            slot = Slot();
            Refill(board());
        }
    }
    // One playing frame of the board, not paused: the partner marks run down.
    void PlayingFrame(float dt) {
        if (mPartnerMarks <= 0.0f) return;
        mPartnerMarks -= dt;
        if (mPartnerMarks < 0.0f) mPartnerMarks = 0.0f;
    }

    // The timer tile was taken: for 30 s every selection marks the selected tile's
    // partners, and quick pairs count from nothing again. Undoing it takes the marks away.
    void TimerTileTaken() { mPartnerMarks = kPartnerMarksLength; }
    void TimerTileBack() { mPartnerMarks = 0.0f; }
    // A tile was selected (or a special tile clicked).
    void TileSelected() {
        if (mPartnerMarks > 0.0f) mCombo = 0;
    }

    // Tiles a and b (b -1: a alone) left the board as a pair, taken on the board before as
    // the click saw it, at the play clock's reading.
    void PairTaken(const pairrules::SeenBoard& before, int32_t a, int32_t b, float clock, const Tileset* tileset) {
        const int32_t named = b >= 0 ? b : a;
        if (named < 0 || static_cast<size_t>(named) >= before.tiles.size()) return;
        const int32_t face = before.tiles[static_cast<size_t>(named)].face;
        const TileInfo* info = PictureOf(before.tiles[static_cast<size_t>(named)], tileset);
        const int32_t tiles = (a >= 0) + (b >= 0);
        if (mCollectors) Collected(before, a, b, face, tileset);
        Add(tiles * PointsPerTile(info ? info->mGroup : 0));
        if (mBonusActive) {
            if (mCombo > 0) --mCombo;
        } else if (clock - mLastPair < kComboWindow) {
            ++mCombo;
        } else {
            mCombo = 0;
        }
        if (!mBonusActive && mCombo == 3) {
            mBonusActive = true;
            mBonusLeft = kTimeBonusLength;
            ++mTimeBonuses;
            Add(kTimeBonusPoints);
        }
        mLastPair = clock;
    }
    // A hint (charged unless the developer keys are on) or a shuffle in play.
    void HintGiven(bool charged) {
        if (charged) Add(-kHintCost);
    }
    void ShuffleTaken() { Add(-kShuffleCost); }

private:
    void Add(int32_t delta) { mScore = std::max(0, mScore + delta); }

    // The collectors' rule for faces: equal, or both special faces (45 on).
    static bool CollectorFacesMatch(int32_t a, int32_t b) { return a == b || (a >= 45 && b >= 45); }
    static bool Collectable(const pairrules::SeenTile& tile) { return tile.on && (tile.kind == kTileOrdinary || tile.kind == kTileGoal); }
    static int32_t CountFreeMatching(const pairrules::SeenBoard& board, const pairrules::Rules& rules, int32_t face) {
        int32_t count = 0;
        for (size_t t = 0; t < board.tiles.size(); ++t)
            if (Collectable(board.tiles[t]) && rules.Free(static_cast<int32_t>(t)) &&
                CollectorFacesMatch(board.tiles[t].face, face))
                ++count;
        return count;
    }

    // A tile was collected: every collector showing its face counts it; one whose face is
    // left free elsewhere holds for 5 s more and is completed from its second tile on, one
    // whose face is gone empties and was completed when more than one tile of its face was
    // free when it was filled. Then the empty collectors take new faces.
    void Collected(pairrules::SeenBoard board, int32_t a, int32_t b, int32_t face, const Tileset* tileset) {
        for (int32_t t : {a, b})
            if (t >= 0 && static_cast<size_t>(t) < board.tiles.size()) board.tiles[static_cast<size_t>(t)].on = false;
        const pairrules::Rules rules(board, tileset);
        for (Slot& slot : mSlots) {
            if (slot.face != face) continue;
            const int32_t left = CountFreeMatching(board, rules, face);
            ++slot.collected;
            if (left > 0) {
                if (slot.collected >= 2) Complete();
                slot.hold = kCollectorHold;
                continue;
            }
            if (slot.available > 1) Complete();
            slot = Slot();
        }
        Refill(board, rules);
    }
    void Complete() {
        ++mCompletions;
        Add(kCollectorPoints);
    }
    void Refill(const pairrules::SeenBoard& board) { Refill(board, pairrules::Rules(board, nullptr)); }
    // The free tiles in index order give their faces to the empty collectors, each face not
    // shown before the refill; two free tiles of a new face take two collectors.
    void Refill(const pairrules::SeenBoard& board, const pairrules::Rules& rules) {
        std::vector<int32_t> shown;
        for (const Slot& slot : mSlots)
            if (slot.face != -1) shown.push_back(slot.face);
        for (size_t t = 0; t < board.tiles.size(); ++t) {
            if (!Collectable(board.tiles[t]) || !rules.Free(static_cast<int32_t>(t))) continue;
            const int32_t face = board.tiles[t].face;
            if (std::find(shown.begin(), shown.end(), face) != shown.end()) continue;
            auto empty = std::find_if(mSlots.begin(), mSlots.end(), [](const Slot& s) { return s.face == -1; });
            if (empty == mSlots.end()) break;
            empty->face = face;
            empty->available = CountFreeMatching(board, rules, face);
            empty->collected = 0;
            empty->hold = 0.0f;
        }
    }

    const bool mCollectors;
    int32_t mScore = 0;
    // Quick pairs since the last deal and the time bonus.
    int32_t mCombo = 0;
    bool mBonusActive = false;
    float mLastPair = 0.0f, mBonusLeft = 0.0f;
    float mPartnerMarks = 0.0f;
    std::array<Slot, kCollectors> mSlots;
    int mTimeBonuses = 0, mCompletions = 0;
};

}  // namespace playerbooks
