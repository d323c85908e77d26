/*
 * Single free tiles are collected into a row of slots, each showing one wanted face, in place of
 * the usual removal in pairs. A click takes the hovered tile if a slot accepts its face; the
 * removal then reports to OnPairRemoved, which advances or closes the slots showing that face and
 * refills the empty ones from the faces now free on the board. Slots and moves depend on each
 * other, so every refill ends by recomputing the moves. Time also closes slots: UpdateExtras ends
 * a slot whose hold has run out and refills in the same way.
 */
#include "mahjong/LayoutCollectors.h"

#include <algorithm>

#include "core/Random.h"
#include "mahjong/Tileset.h"

namespace {
constexpr float kSlotFade = 0.5f;
// Counted down by the dt given to UpdateExtras and restarted by each take that leaves more
// matching free tiles.
constexpr float kSlotHold = 5.0f;
}  // namespace

LayoutBottomColls_t::LayoutBottomColls_t() {
    mExtrasKind = 1;
    PlaceExtraSlots({{596.0f, 725.0f}, {671.0f, 725.0f}, {746.0f, 725.0f}, {820.0f, 725.0f}, {894.0f, 725.0f}});
}

bool LayoutBottomColls_t::FacesMatch(int32_t a, int32_t b, bool facesGiven) const {
    int32_t faceA = a, faceB = b;
    if (!facesGiven) {
        if (a < 0 || a >= kLayoutSlots || b < 0 || b >= kLayoutSlots) return false;
        faceA = First(a).mFace;
        faceB = First(b).mFace;
    }
    // Faces count from 1 and entries from 0, so a face above 44 is a special entry. Here any two
    // special faces match: 45 and 46 do, while 44 matches only itself.
    return faceA == faceB || (faceA > kFirstSpecialEntry && faceB > kFirstSpecialEntry);
}

// Freeness is not tested here, so callers ask IsTileFree as well. When no slot shows a face, any
// ordinary or goal face is accepted.
bool LayoutBottomColls_t::CanCollect(int32_t tile) const {
    if (!HoldsOrdinaryOrGoalFace(tile)) return false;
    const int32_t face = First(tile).mFace;
    bool allEmpty = true;
    for (const TileQuarter& slot : mExtraSlots) {
        if (slot.mFace == -1) continue;
        allEmpty = false;
        if (FacesMatch(slot.mFace, face, true)) return true;
    }
    return allEmpty;
}

int32_t LayoutBottomColls_t::CountFreeMatching(int32_t face) const {
    int32_t count = 0;
    for (int32_t i = 0; i < mTileCount && i < kLayoutSlots; ++i) {
        const int32_t kind = KindOf(i);
        if (IsOnBoard(i) && (kind == kTileOrdinary || kind == kTileGoal) && IsTileFree(i) &&
            FacesMatch(First(i).mFace, face, true))
            ++count;
    }
    return count;
}

bool LayoutBottomColls_t::OnPointerUp() {
    // Uncovered but not free means blocked at the sides; a covered tile gets no such notice.
    if (mBonusMode == kBonusNone && mPointed >= 0 && IsTileUncovered(mPointed) && !IsTileFree(mPointed))
        Notify(&LayoutListener::OnSideBlockedClick);
    if (mBonusMode != kBonusNone) return false;
    if (mHovered >= 0 && CanCollect(mHovered) && IsTileFree(mHovered)) {
        // With no first pick the removal takes the hovered tile alone.
        mSelected = -1;
        RemoveSelectedPair();
        return true;
    }
    // A click on no tile (or on a blocked one, which is never hovered) picks nothing here.
    if (mHovered >= 0) Notify(&LayoutListener::OnClickRejected);
    return false;
}

void LayoutBottomColls_t::CloseSlot(int32_t index) {
    // The slot is emptied first, so the listener receives it already without its face.
    EmptySlot(Collector(index));
    if (mLayoutListener) mLayoutListener->OnCollectorCleared(&Collector(index), index);
}

void LayoutBottomColls_t::OnPairRemoved(int32_t second, int32_t) {
    if (second < 0 || second >= kLayoutSlots) return;
    const int32_t face = First(second).mFace;
    for (int32_t k = 0; k < static_cast<int32_t>(mExtraSlots.size()); ++k) {
        TileQuarter& slot = Collector(k);
        // The loop goes on after a match because two slots can show the same face, and both must
        // advance.
        if (slot.mFace != face) continue;
        const int32_t left = CountFreeMatching(face);
        ++slot.mCollected;
        // With left at 2, 1 and 0 on three takes, the first reports filled, the second completed,
        // and the third completed again before closing, provided the slot opened with more than
        // one free tile.
        if (left > 0) {
            if (mLayoutListener) {
                if (slot.mCollected < 2)
                    mLayoutListener->OnCollectorFilled(&slot, k);
                else
                    mLayoutListener->OnCollectorCompleted(&slot, k);
            }
            slot.mHoldTimer = kSlotHold;
            continue;
        }
        if (slot.mAvailable > 1 && mLayoutListener) mLayoutListener->OnCollectorCompleted(&slot, k);
        slot.mSlotAnim.Start(1.0f, 0.0f, kSlotFade);
        CloseSlot(k);
    }
    RefillCollectors();
}

void LayoutBottomColls_t::RefillCollectors() {
    std::vector<int32_t> shown;
    for (const TileQuarter& slot : mExtraSlots)
        if (slot.mFace != -1) shown.push_back(slot.mFace);
    for (int32_t i = 0; i < mTileCount && i < kLayoutSlots; ++i) {
        const int32_t kind = KindOf(i);
        if (!IsOnBoard(i) || (kind != kTileOrdinary && kind != kTileGoal) || !IsTileFree(i)) continue;
        const int32_t face = First(i).mFace;
        // Only the faces shown before this refill are skipped: two free tiles of a new face
        // open two slots.
        if (std::find(shown.begin(), shown.end(), face) != shown.end()) continue;
        auto empty = std::find_if(mExtraSlots.begin(), mExtraSlots.end(),
                                  [](const TileQuarter& slot) { return slot.mFace == -1; });
        // Once all slots are taken, the remaining free faces wait for a later refill.
        if (empty == mExtraSlots.end()) break;
        ShowFaceInSlot(*empty, face);
        empty->mAvailable = CountFreeMatching(face);
        empty->mCollected = 0;
        empty->mSlotAnim.Start(0.0f, 1.0f, kSlotFade);
    }
    ComputeMoves();
}

void LayoutBottomColls_t::ComputeMoves() {
    // The list is rebuilt and shuffled, so an old hint position would point at an unrelated move.
    mHintCursor = -1;
    mMoves.clear();
    for (int32_t i = 0; i < mTileCount && i < kLayoutSlots; ++i) {
        const int32_t kind = KindOf(i);
        if (IsOnBoard(i) && (kind == kTileOrdinary || kind == kTileGoal) && CanCollect(i) && IsTileFree(i))
            mMoves.push_back(LayoutMove{i, -1});
    }
    RandomShuffle(mMoves);
}

void LayoutBottomColls_t::Deal(bool) {
    BeginDeal(true);
    // Tiles are collected one at a time, so any deal can be played out: no simulated play.
    std::vector<int32_t> pool;
    FillFacePool(pool);
    RandomShuffle(pool);
    // An empty pool would make the modulo divide by zero. The index is the tile's own, wrapping
    // round: with 144 faces, tile 150 takes entry 6.
    if (!pool.empty())
        for (int32_t i = 0; i < mTileCount && i < kLayoutSlots; ++i)
            if (IsOnBoard(i) && KindOf(i) == kTileOrdinary) SetTileFace(i, pool[static_cast<size_t>(i) % pool.size()]);
    mRemainingPlayable = CountPlayable();
    RefreshSpecialFaces();
    // Old slots must close before the refill, or their faces would count as shown and be skipped.
    RefreshExtras();
    RefillCollectors();
    ComputeMoves();
}

void LayoutBottomColls_t::RefreshExtras() {
    for (int32_t k = 0; k < static_cast<int32_t>(mExtraSlots.size()); ++k) CloseSlot(k);
}

void LayoutBottomColls_t::ResetPlayState() {
    Layout_t::ResetPlayState();
    RefillCollectors();
}

void LayoutBottomColls_t::UpdateExtras(float dt) {
    for (int32_t k = 0; k < static_cast<int32_t>(mExtraSlots.size()); ++k) {
        TileQuarter& slot = Collector(k);
        if (slot.mFace == -1) continue;
        slot.mSlotAnim.Update(dt);
        // A slot nobody has collected into has a zero timer and stays open without limit.
        if (slot.mHoldTimer <= 0.0f) continue;
        slot.mHoldTimer -= dt;
        if (slot.mHoldTimer > 0.0f) continue;
        // Closing comes first so that the expired face, if still free on the board, can open a
        // slot again with fresh counts.
        CloseSlot(k);
        RefillCollectors();
        ComputeMoves();
    }
}
