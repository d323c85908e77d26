/*
 * Adds single rainbow tiles, taken in colour order, to the usual pair game. mRainbowProgress ties
 * the parts together: a click raises it, Undo works it out again from the board, and the bar of
 * slots is drawn from it. Whatever changes it must call RefreshExtras afterwards, or the bar shows
 * old colours.
 */
#include "mahjong/LayoutRainbow.h"

#include <algorithm>

#include "mahjong/Tileset.h"

LayoutRainbow_t::LayoutRainbow_t() {
    mExtrasKind = 3;
    // Slot k stands for colour k, so the positions must stay in colour order.
    PlaceExtraSlots({{569.0f, 727.0f},
                     {646.0f, 727.0f},
                     {721.0f, 727.0f},
                     {795.0f, 727.0f},
                     {870.0f, 727.0f},
                     {944.0f, 727.0f},
                     {1020.0f, 727.0f}});
}

bool LayoutRainbow_t::OnPointerUp() {
    if (mBonusMode != kBonusNone || mHovered < 0 || !IsRainbowKind(KindOf(mHovered)))
        return Layout_t::OnPointerUp();
    // A rainbow tile never pairs: with a tile selected the pair is refused first.
    if (mSelected >= 0 && mSelected != mHovered) Notify(&LayoutListener::OnClickRejected);
    if (!IsTileFree(mHovered)) {
        Notify(&LayoutListener::OnClickRejected);
        return false;
    }
    // Any colour but the next one is ignored.
    if (KindOf(mHovered) != NextColourKind()) return false;
    mCurrentStep.clear();
    RemoveTile(mHovered, kUndoFace, true, true);
    // A rainbow tile makes an undo step of its own, as a pair does.
    mUndoSteps.push_back(mCurrentStep);
    ++mRainbowProgress;
    mSelected = mHovered = -1;
    RefreshExtras();
    if (mLayoutListener) mLayoutListener->OnRainbowStep(this);
    return false;
}

void LayoutRainbow_t::RefreshExtras() {
    Tileset* tileset = GetTileset();
    for (int32_t k = 0; k < static_cast<int32_t>(mExtraSlots.size()); ++k) {
        TileQuarter& slot = mExtraSlots[k];
        EmptySlot(slot);
        // With progress 2, slots 0 to 2 are filled and 3 to 6 stay empty; with -1 all are empty.
        if (k > mRainbowProgress) continue;
        const int32_t entry = FindFaceByType(kTileRainbowFirst + k);
        // The slot keeps the face of its colour so that a new tileset redraws it right.
        if (tileset && entry < tileset->GetEntryCount()) ShowFaceInSlot(slot, entry + 1);
        slot.mTileKind = kTileRainbowFirst + k;
    }
}

void LayoutRainbow_t::Deal(bool retry) {
    Layout_t::Deal(retry);
    mRemainingPlayable = CountPlayable();
    RefreshSpecialFaces();
    RefreshExtras();
    ComputeMoves();
}

void LayoutRainbow_t::ResetPlayState() {
    Layout_t::ResetPlayState();
    mRainbowProgress = -1;
    RefreshExtras();
}

// The step taken back may have been a pair, so the progress is not simply lowered. If the lowest
// colour on the board is kind 10, it becomes 10 - 8 - 1 = 1; with none left it is 15 - 8 - 1 = 6.
void LayoutRainbow_t::Undo() {
    Layout_t::Undo();
    int32_t lowest = kTileRainbowLast + 1;
    for (int32_t i = 0; i < mTileCount; ++i)
        if (IsOnBoard(i) && IsRainbowKind(KindOf(i))) lowest = std::min(lowest, KindOf(i));
    mRainbowProgress = lowest - kTileRainbowFirst - 1;
    RefreshExtras();
}

// mMoves holds only pairs, so a free tile of the next colour is looked for separately.
bool LayoutRainbow_t::HasNoMoves() const {
    const int32_t next = NextColourKind();
    for (int32_t i = 0; i < mTileCount; ++i)
        if (IsOnBoard(i) && KindOf(i) == next && IsTileFree(i)) return false;
    return mMoves.empty();
}

// Unlike the base test, goals do not excuse ordinary tiles here. Leftover bonus tiles do not
// count.
bool LayoutRainbow_t::IsCleared() const {
    for (int32_t i = 0; i < mTileCount; ++i)
        if (IsOnBoard(i) && IsRainbowKind(KindOf(i))) return false;
    for (int32_t i = 0; i < mTileCount; ++i) {
        const int32_t kind = KindOf(i);
        if (IsOnBoard(i) && (kind == kTileOrdinary || kind == kTileGoal || kind == kTileGoalToBe)) return false;
    }
    return true;
}
