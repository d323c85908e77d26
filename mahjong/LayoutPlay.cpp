// Play on a layout: hover, the click rule, pair removal with combos and the time bonus,
// the special tiles' bonuses (swap, change, remover, timer) and undo.
#include "mahjong/Layout.h"
#include "scene/Tool.h"

namespace {

constexpr float kComboWindow = 2.5f;   // seconds between quick pairs
constexpr float kTimeBonusLength = 30.0f;

// The position is cut to whole numbers. A tile without an image leaves the mark where it was.
void PlaceMarkOn(StaticImage& mark, const TileQuarter& first) {
    if (!first.mTileImage) return;
    mark.SetPosition(static_cast<float>(static_cast<int32_t>(first.mTileImage->GetX())),
                     static_cast<float>(static_cast<int32_t>(first.mTileImage->GetY())), true);
}

}  // namespace

bool Layout_t::OnPointerMove(float x, float y) {
    const int32_t previous = mHovered;
    PickHover(x, y);
    ReportHover(previous);
    return mPointed >= 0;
}

// mPointed keeps whatever tile lies under the pointer, while mHovered keeps only one that may be
// acted on. OnPointerUp needs both to tell a blocked tile from an empty place. While a bonus waits
// for its target the free test is skipped and any ordinary tile found there will do.
void Layout_t::PickHover(float x, float y) {
    const int32_t tile = TileAt(x, y);
    mHovered = tile;
    mPointed = tile;
    if (mBonusMode == kBonusNone) {
        // The game type's own free test: on a flat field only a covering tile holds one down.
        if (tile >= 0 && !IsTileFree(tile)) mHovered = -1;
    } else if (tile >= 0 && KindOf(tile) != kTileOrdinary) {
        mHovered = -1;
    }
}

// The listener gets the tile only on the move that enters it. A further move over the same tile
// reports null, just as a move over nothing does.
void Layout_t::ReportHover(int32_t previous) {
    if (mHovered == -1 || mHovered == previous) {
        if (mLayoutListener) mLayoutListener->OnTileHovered(nullptr);
    } else {
        PlaceMarkOn(HoverMark(), First(mHovered));
        if (mLayoutListener) mLayoutListener->OnTileHovered(&First(mHovered));
    }
}

// Works in two stages. With one tile selected and another hovered it tries to complete the pair or
// the bonus; if that does not return, the second switch treats the click as a first pick.
bool Layout_t::OnPointerUp() {
    // mPointed is asked because PickHover has already set mHovered to -1 for a tile that is not
    // free.
    if (mBonusMode == kBonusNone && mPointed >= 0 && IsTileUncovered(mPointed) && !IsTileFree(mPointed))
        Notify(&LayoutListener::OnSideBlockedClick);

    if (mSelected >= 0 && mHovered >= 0 && mSelected != mHovered) {
        switch (mBonusMode) {
        case kBonusNone:
            if (CanPair(mHovered, mSelected)) {
                RemoveSelectedPair();
                return true;
            }
            // The break leads on to the second switch, so the refused tile becomes the new
            // selection instead of the old one.
            Notify(&LayoutListener::OnClickRejected);
            break;
        // Only the first half of a swap: the faces change places later, in ApplySwap. Until then
        // mCurrentStep stays open with the records of all three tiles, and mSwapA and mSwapB keep
        // the indexes that the reset below clears elsewhere.
        case kBonusSwap: {
            if (mBonusTile < 0) return false;
            mSwapA = mSelected;
            mSwapB = mHovered;
            mCurrentStep.clear();
            PushUndo(mBonusTile, kUndoFace);
            PushUndo(mSwapA, kUndoFace);
            PushUndo(mSwapB, kUndoFace);
            RemoveTile(mBonusTile, kUndoFace, false, true);
            // Undo does nothing while this is set, as the step being built is not yet in
            // mUndoSteps.
            mBonusInFlight = true;
            if (mLayoutListener)
                mLayoutListener->OnSwapDone(&First(mSwapA), &First(mSwapB), &First(mBonusTile), this);
            for (int32_t tile : {mSwapA, mSwapB})
                if (First(tile).mTileImage) First(tile).mTileImage->SetVisible(false);
            mSelected = mHovered = mPointed = mBonusTile = mHintCursor = -1;
            return true;
        }
        case kBonusChange:
            if (mBonusTile < 0) return false;
            ApplyChange();
            return true;
        default:
            break;
        }
    }

    switch (mBonusMode) {
    case kBonusNone: {
        if (mHovered < 0 || !IsTileFree(mHovered)) {
            Notify(&LayoutListener::OnClickRejected);
            return false;
        }
        const int32_t kind = KindOf(mHovered);
        if (kind == kTileSwap || kind == kTileChange || kind == kTileRemover || kind == kTileTimer) {
            mCurrentStep.clear();
            // The timer needs no target, so it leaves the board at once as an undo step of its
            // own. The other three stay until their targets are picked.
            if (kind == kTileTimer) {
                RemoveTile(mHovered, kUndoTimer, true, true);
                mUndoSteps.push_back(mCurrentStep);
            }
            // SelectTile takes its tile from mSelected, so the bonus tile stands there just for
            // the call.
            mSelected = mHovered;
            SelectTile();
            mSelected = -1;
            mHovered = -1;
            return false;
        }
        mSelected = mHovered;
        mHovered = -1;
        SelectTile();
        return true;
    }
    // The first of the two tiles these bonuses need. The next click on another tile finds
    // mSelected set and is handled by the switch above.
    case kBonusSwap:
    case kBonusChange:
        if (mHovered < 0 || mBonusTile < 0) return false;
        Notify(mBonusMode == kBonusSwap ? &LayoutListener::OnSwapPick : &LayoutListener::OnChangePick);
        mSelected = mHovered;
        SelectTile();
        return true;
    case kBonusRemover:
        if (mHovered < 0 || mBonusTile < 0) return false;
        ApplyRemover(mHovered);
        return true;
    default:
        return false;
    }
}

// Announces the tile in mSelected, or null when there is none. A bonus tile then moves to
// mBonusTile, which frees mSelected and mHovered for the tiles the bonus will act on.
void Layout_t::SelectTile() {
    if (mSelected < 0) {
        if (mLayoutListener) mLayoutListener->OnTileSelected(nullptr, this);
        return;
    }
    TileQuarter& first = First(mSelected);
    const int32_t kind = first.mTileKind;
    if (kind == kTileOrdinary || kind == kTileGoal || kind == kTileGoalToBe) PlaceMarkOn(SelectionMark(), first);
    if (mLayoutListener) mLayoutListener->OnTileSelected(&first, this);
    int32_t bonus = kBonusNone;
    if (kind == kTileSwap) bonus = kBonusSwap;
    if (kind == kTileChange) bonus = kBonusChange;
    if (kind == kTileRemover) bonus = kBonusRemover;
    if (kind == kTileTimer) bonus = kBonusTimer;
    if (bonus == kBonusNone) return;
    mBonusTile = mSelected;
    mSelected = -1;
    mHovered = -1;
    // The timer leaves the mode at kBonusNone, so ordinary play goes on without waiting for a
    // target.
    if (bonus != kBonusTimer) mBonusMode = bonus;
    if (mLayoutListener) mLayoutListener->OnBonusArmed(bonus, &first);
}

void Layout_t::RemoveSelectedPair() {
    mCurrentStep.clear();
    const int32_t first = mSelected, second = mHovered;
    RemoveTile(first, kUndoFace, true, true);
    RemoveTile(second, kUndoFace, true, true);
    OnPairRemoved(second, first);
    ComputeMoves();
    // The chain runs after both tiles are gone, since it asks whether any tile of their kind is
    // left. The step is stored only afterwards, so what the chain records comes back with the pair
    // in a single undo.
    const int32_t chained = RemoveKindChain(first, second);
    TileQuarter* secondTile = FirstOrNull(second);
    if (secondTile && mLayoutListener) {
        mLayoutListener->OnPairRemoved(secondTile, this);
        if (chained > 0) mLayoutListener->OnExtraTilesRemoved();
    }
    mUndoSteps.push_back(mCurrentStep);
    mSelected = mHovered = mPointed = mHintCursor = -1;

    // Pairs at 10, 12, 14 and 16 seconds lie 2 seconds apart, under the 2.5 second window, and
    // bring the count to 0, 1, 2 and 3. OnCombo is told of 2 and 3, and 3 also starts the time
    // bonus. While the bonus runs, each pair takes one off the count, not below 0, and no combo is
    // reported.
    if (mTimeBonusActive) {
        if (mComboCount > 0) --mComboCount;
    } else if (mClock - mLastPairTime < kComboWindow) {
        ++mComboCount;
    } else {
        mComboCount = 0;
    }
    if (!mTimeBonusActive && mComboCount >= 2 && mLayoutListener) mLayoutListener->OnCombo(mComboCount, secondTile);
    if (!mTimeBonusActive && mComboCount == 3) {
        mTimeBonusActive = true;
        mTimeBonusLeft = kTimeBonusLength;
        if (mLayoutListener) mLayoutListener->OnTimeBonus(secondTile);
    }
    mLastPairTime = mClock;
    Notify(&LayoutListener::OnBoardChanged);
    mSelected = mHovered = mPointed = mHintCursor = -1;
}

// The second half of the swap begun in OnPointerUp. It shows the two hidden tiles again, stores
// the open step and lets Undo work once more.
void Layout_t::ApplySwap() {
    if (mSwapA >= 0 && mSwapB >= 0) {
        // Both faces are read before either is written, or the second tile would get its own face
        // back.
        const int32_t faceA = First(mSwapA).mFace, faceB = First(mSwapB).mFace;
        SetTileFace(mSwapA, faceB);
        SetTileFace(mSwapB, faceA);
        for (int32_t tile : {mSwapA, mSwapB})
            if (First(tile).mTileImage) First(tile).mTileImage->SetVisible(true);
    }
    mUndoSteps.push_back(mCurrentStep);
    mBonusInFlight = false;
    ComputeMoves();
    mBonusMode = kBonusNone;
    Notify(&LayoutListener::OnSwapApplied);
    UpdateVisibility();
}

// Gives the selected tile's face to the tiles that match the hovered one. With face 5 selected and
// face 9 hovered, each tile on the board that matches 9 becomes a 5, including the hovered tile
// and others of its group.
void Layout_t::ApplyChange() {
    const int32_t faceA = mSelected >= 0 ? First(mSelected).mFace : 0;
    const int32_t faceB = mHovered >= 0 ? First(mHovered).mFace : 0;
    mCurrentStep.clear();
    PushUndo(mBonusTile, kUndoFace);
    std::vector<TileQuarter*> changed;
    for (int32_t i = 0; i < mTileCount; ++i) {
        if (!IsOnBoard(i) || i == mSelected || !FacesMatch(First(i).mFace, faceB, true)) continue;
        changed.push_back(&First(i));
        // Recorded before SetTileFace, because Undo needs the face the tile had until now.
        PushUndo(i, kUndoFace);
        SetTileFace(i, faceA);
    }
    // Fetched while mBonusTile still holds the index, which is cleared below.
    TileQuarter* bonus = FirstOrNull(mBonusTile);
    RemoveTile(mBonusTile, kUndoFace, false, true);
    if (mLayoutListener) mLayoutListener->OnChangeDone(changed, bonus, this);
    mUndoSteps.push_back(mCurrentStep);
    mSelected = mHovered = mPointed = mBonusTile = -1;
    ComputeMoves();
    mBonusMode = kBonusNone;
    Notify(&LayoutListener::OnChangeApplied);
}

// Lists the ordinary tiles that match the target, the target among them, but does not take them
// off here. The step stays open and Undo stays blocked until FinishRemover; goal tiles with a
// matching face are not listed.
void Layout_t::ApplyRemover(int32_t target) {
    mRemoverTargets.clear();
    mCurrentStep.clear();
    PushUndo(mBonusTile, kUndoFace);
    const int32_t face = First(target).mFace;
    std::vector<TileQuarter*> listed;
    for (int32_t i = 0; i < mTileCount; ++i)
        if (IsOnBoard(i) && KindOf(i) == kTileOrdinary && FacesMatch(First(i).mFace, face, true)) {
            listed.push_back(&First(i));
            mRemoverTargets.push_back(i);
        }
    TileQuarter* bonus = FirstOrNull(mBonusTile);
    RemoveTile(mBonusTile, kUndoFace, false, true);
    mBonusInFlight = true;
    if (mLayoutListener) mLayoutListener->OnRemoverDone(listed, bonus, this);
    mSelected = mHovered = mPointed = mBonusTile = -1;
}

// Must follow ApplyRemover: it closes the step begun there, and the moves are computed anew only
// now.
void Layout_t::FinishRemover() {
    mRemoverTargets.clear();
    mUndoSteps.push_back(mCurrentStep);
    mBonusInFlight = false;
    ComputeMoves();
    mBonusMode = kBonusNone;
    Notify(&LayoutListener::OnRemoverApplied);
    UpdateVisibility();
}

// Takes back the newest step, record by record. A tile still on the board only gets its old face
// again, as after a swap or change; a removed one is also put back.
void Layout_t::Undo() {
    if (mUndoSteps.empty() || mBonusInFlight) return;
    mCurrentStep.clear();
    const UndoStep step = mUndoSteps.back();
    for (const UndoRecord& record : step) {
        if (mLayoutListener) mLayoutListener->OnUndo(record);
        mCurrentStep.push_back(record);
        // The listener has already been told by now; a record without a valid slot changes nothing
        // on the board.
        if (record.mTile < 0 || record.mTile >= kLayoutSlots) continue;
        LayoutTile& slot = mTileSlots[record.mTile];
        if (slot.q[0].mExists) {
            SetTileFace(record.mTile, record.mFace);
        } else {
            if (!slot.q[0].mTileImage) slot.q[0].mTileImage = new StaticImage();
            for (TileQuarter& quarter : slot.q) quarter.mExists = true;
            SetTileFace(record.mTile, record.mFace);
            if (record.mAction == kUndoTimer && mLayoutListener)
                mLayoutListener->OnBonusCancelled(kBonusTimer, &slot.q[0]);
        }
        // Marks the cells as taken again, with the same value SetTileOnGrid uses. This has to come
        // before ComputeMoves, which must see the restored tiles.
        for (const TileQuarter& quarter : slot.q)
            if (quarter.mLayer >= 0) mGrid[quarter.mLayer][quarter.mRow][quarter.mCol] = 1;
    }
    mUndoSteps.pop_back();
    ComputeMoves();
    UpdateVisibility();
    Recount();
}

// The clock and the last pair's time go back together because combos use their difference. An old
// time of 100 against a new clock of 3 would give -97 and count as a quick pair.
void Layout_t::ResetPlayState() {
    mClock = 0.0f;
    mComboCount = 0;
    mLastPairTime = 0.0f;
    mTimeBonusLeft = 0.0f;
    mTimeBonusActive = false;
    mHovered = mSelected = mPointed = mBonusTile = -1;
    mBonusInFlight = false;
    DeleteAttachedEffects();
}

// The lock matters only when the caller asks for it. The result is also kept in mLastHit.
bool Layout_t::HitTest(int32_t x, int32_t y, bool respectLock) {
    bool hit = false;
    if (IsVisible() && !(respectLock && IsLocked()))
        hit = TileAt(static_cast<float>(x), static_cast<float>(y)) >= 0;
    mLastHit = hit ? 1 : 0;
    return hit;
}

bool Layout_t::OnMouseMove(const SceneMouseEvent& event, bool&) {
    return OnPointerMove(static_cast<float>(event.mX), static_cast<float>(event.mY));
}

bool Layout_t::OnMouseUp(const SceneMouseEvent&) { return OnPointerUp(); }

// A tool turns a goal-to-be tile into a goal; a press without a tool goes to the base class.
bool Layout_t::OnMouseDown(const SceneMouseEvent& event) {
    if (!event.mTool) return TObject::OnMouseDown(event);
    // The tool's hit point, not the pointer, decides what lies under it.
    const float x = static_cast<float>(event.mX + event.mTool->mHitOffsetX);
    const float y = static_cast<float>(event.mY + event.mTool->mHitOffsetY);
    if (!AcceptsTools() || !AcceptsTool(event.mTool)) {
        mWrongClick = 1;
        return false;
    }
    if (!AdvanceStep(mToolStep, mMaxClicksTool)) return false;
    const int32_t tile = TileAt(x, y);
    if (tile < 0 || KindOf(tile) != kTileGoalToBe) return false;
    // FindFaceByType gives an entry counted from 0, while faces count from 1.
    const int32_t face = FindFaceByType(kTileGoal) + 1;
    // All quarters of the tile get the new kind and face, so that they agree whichever one is
    // read.
    for (TileQuarter& quarter : mTileSlots[tile].q) {
        quarter.mTileKind = kTileGoal;
        quarter.mFace = face;
    }
    RefreshSpecialFaces();
    ToolAction(event);
    return true;
}
