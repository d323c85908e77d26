// The rules of the usual game: free tiles, matching faces, the moves list, the deal that
// keeps a layout solvable, kind chains and the cleared test.
#include <algorithm>
#include <cstring>

#include "core/Random.h"
#include "mahjong/Layout.h"
#include "mahjong/Tileset.h"

bool Layout_t::IsUncovered(int32_t layer, int32_t row, int32_t col) const {
    if (layer + 1 == mLayerCount) return true;
    return !IsCellCovered(layer + 1, row, col) && !IsCellCovered(layer + 1, row, col + 1) &&
           !IsCellCovered(layer + 1, row + 1, col) && !IsCellCovered(layer + 1, row + 1, col + 1);
}

bool Layout_t::IsTileUncovered(int32_t tile) const {
    if (tile > mTileCount || tile >= kLayoutSlots) return true;
    if (tile < 0) return false;
    const TileQuarter& first = First(tile);
    return IsUncovered(first.mLayer, first.mRow, first.mCol);
}

bool Layout_t::IsSideFree(int32_t tile) const {
    if (tile < 0 || tile >= kLayoutSlots) return false;
    const TileQuarter& first = First(tile);
    const int32_t layer = first.mLayer, row = first.mRow, col = first.mCol;
    if (col == 0) return true;
    if (IsUncovered(layer, row, col) && !IsCellCovered(layer, row, col - 1) && !IsCellCovered(layer, row + 1, col - 1))
        return true;
    return !IsCellCovered(layer, row, col + 2) && !IsCellCovered(layer, row + 1, col + 2);
}

bool Layout_t::IsTileFree(int32_t tile) const { return IsTileUncovered(tile) && IsSideFree(tile); }

bool Layout_t::IsTileShaded(const TileQuarter& first, int32_t tile) const {
    if (first.mTileKind == kTileGoal) return false;
    return !IsTileFree(tile);
}

bool Layout_t::FacesMatch(int32_t a, int32_t b, bool facesGiven) const {
    int32_t faceA = a, faceB = b;
    if (!facesGiven) {
        if (a < 0 || a >= kLayoutSlots || b < 0 || b >= kLayoutSlots) return false;
        faceA = First(a).mFace;
        faceB = First(b).mFace;
    }
    const int32_t fa = faceA - 1, fb = faceB - 1;
    Tileset* tileset = GetTileset();
    auto group = [tileset](int32_t entry) {
        const TileInfo* info = tileset && entry < kFirstSpecialEntry ? tileset->GetEntry(entry) : nullptr;
        return info ? info->mGroup : 0;
    };
    if (fa >= kFirstSpecialEntry && fb >= kFirstSpecialEntry) return fa == fb;
    const int32_t ga = group(fa), gb = group(fb);
    if ((ga == 1 && gb == 1) || (ga == 2 && gb == 2)) return true;
    return fa == fb;
}

bool Layout_t::CanPair(int32_t a, int32_t b) const {
    return FacesMatch(a, b, false) && IsTileUncovered(a) && IsSideFree(a) && IsTileUncovered(b) && IsSideFree(b);
}

void Layout_t::ComputeMoves() {
    mHintCursor = -1;
    mMoves.clear();
    std::vector<int32_t> candidates;
    for (int32_t i = 0; i < mTileCount; ++i) {
        const int32_t kind = KindOf(i);
        if (IsOnBoard(i) && (kind == kTileOrdinary || kind == kTileGoal) && IsSideFree(i) && IsTileUncovered(i))
            candidates.push_back(i);
    }
    for (size_t x = 0; x < candidates.size(); ++x)
        for (size_t y = x + 1; y < candidates.size(); ++y) {
            const int32_t i = candidates[x], j = candidates[y];
            if (KindOf(i) == KindOf(j) && FacesMatch(i, j, false)) mMoves.push_back(LayoutMove{i, j});
        }
    RandomShuffle(mMoves);
}

void Layout_t::CollectPartners(std::vector<TileQuarter*>& out) {
    if (mSelected < 0) return;
    out.push_back(&First(mSelected));
    for (const LayoutMove& move : mMoves)
        for (int32_t tile : move) {
            if (tile < 0 || tile == mSelected) continue;
            if (FacesMatch(tile, mSelected, false)) {
                out.push_back(&First(tile));
                return;
            }
        }
}

Layout_t::BoardSnapshot::BoardSnapshot(Layout_t& layout)
    : mLayout(layout),
      mCount(std::min(layout.mTileCount, kLayoutSlots)),
      mGrid(reinterpret_cast<int8_t*>(layout.mGrid), reinterpret_cast<int8_t*>(layout.mGrid) + sizeof(layout.mGrid)),
      mExists(static_cast<size_t>(std::max(mCount, 0))),
      mKinds(static_cast<size_t>(std::max(mCount, 0))) {
    for (int32_t i = 0; i < mCount; ++i) {
        mExists[i] = layout.First(i).mExists ? 1 : 0;
        mKinds[i] = layout.First(i).mTileKind;
    }
}

void Layout_t::BoardSnapshot::Restore() {
    std::memcpy(mLayout.mGrid, mGrid.data(), sizeof(mLayout.mGrid));
    for (int32_t i = 0; i < mCount; ++i)
        for (TileQuarter& quarter : mLayout.mTileSlots[i].q) {
            quarter.mExists = mExists[i] != 0;
            quarter.mTileKind = mKinds[i];
        }
}

void Layout_t::BoardSnapshot::RestoreAllOrdinary() {
    Restore();
    for (int32_t i = 0; i < mCount; ++i)
        if (mExists[i])
            for (TileQuarter& quarter : mLayout.mTileSlots[i].q) quarter.mTileKind = kTileOrdinary;
}

void Layout_t::Deal(bool retry) {
    std::vector<int32_t> pool;
    FillFacePool(pool);
    DealFromPool(retry, pool, 0, false);
}

void Layout_t::DealFromPool(bool retry, std::vector<int32_t> pool, int32_t secondOffset, bool keepPicks) {
    mComboCount = 0;
    mTimeBonusActive = false;
    mLastPairTime = mClock;
    DeleteAttachedEffects();
    if (!keepPicks) {
        mHovered = -1;
        mSelected = -1;
    }

    RandomShuffle(pool);
    const size_t poolSize = pool.size();
    if (poolSize == 0) return;
    size_t counter = 0;

    // The deal works on the real grid and slots and puts them back after every attempt;
    // only the grid, the presence and the kinds change while it plays the board out.
    BoardSnapshot snapshot(*this);
    const int32_t count = snapshot.mCount;
    for (int32_t attempt = 0;; ++attempt) {
        snapshot.RestoreAllOrdinary();

        std::vector<std::pair<int32_t, int32_t>> pairs;
        std::vector<int32_t> pairFaces;
        std::vector<int32_t> leftovers;
        for (;;) {
            std::vector<int32_t> free;
            for (int32_t i = 0; i < count; ++i)
                if (IsOnBoard(i) && KindOf(i) == kTileOrdinary && IsTileUncovered(i) && IsSideFree(i))
                    free.push_back(i);
            if (free.empty()) break;
            RandomShuffle(free);
            std::vector<int32_t> ordinary;
            for (int32_t tile : free)
                if (snapshot.mKinds[tile] == kTileOrdinary) ordinary.push_back(tile);
            if (ordinary.size() % 2 != 0) {
                leftovers.push_back(ordinary.back());
                ordinary.pop_back();
            }
            for (size_t k = 0; k + 1 < ordinary.size(); k += 2) {
                pairs.emplace_back(ordinary[k], ordinary[k + 1]);
                pairFaces.push_back(pool[counter % poolSize]);
                ++counter;
            }
            for (int32_t tile : free) RemoveTile(tile, kUndoFace, false, false);
            for (int32_t tile : leftovers) RemoveTile(tile, kUndoFace, false, false);
        }

        snapshot.Restore();
        for (size_t k = 0; k < pairs.size(); ++k) {
            SetTileFace(pairs[k].first, pairFaces[k]);
            SetTileFace(pairs[k].second, pairFaces[k] + secondOffset);
        }
        size_t k = 0;
        for (; k + 1 < leftovers.size(); k += 2) {
            SetTileFace(leftovers[k], pool[counter % poolSize]);
            SetTileFace(leftovers[k + 1], pool[counter % poolSize] + secondOffset);
            ++counter;
        }
        if (k < leftovers.size()) SetTileFace(leftovers[k], pool[counter % poolSize]);

        ComputeMoves();
        mRemainingPlayable = CountPlayable();
        if (!mMoves.empty() || !retry || attempt == 10) break;
    }
    RefreshSpecialFaces();
}

void Layout_t::RemoveKindTiles(int32_t kind, int32_t& count) {
    for (int32_t i = 0; i < mTileCount; ++i)
        if (IsOnBoard(i) && KindOf(i) == kind) {
            RemoveTile(i, kUndoKindChain, true, true);
            ++count;
        }
}

int32_t Layout_t::RemoveKindChain(int32_t first, int32_t second) {
    const int32_t ka = first >= 0 ? KindOf(first) : 0;
    const int32_t kb = second >= 0 ? KindOf(second) : 0;
    if (ka == 0 && kb == 0) return 0;
    auto noneLeft = [this](int32_t kind) {
        for (int32_t i = 0; i < mTileCount; ++i)
            if (IsOnBoard(i) && KindOf(i) == kind) return false;
        return true;
    };
    int32_t count = 0;
    if (ka > 0 && noneLeft(ka) && IsKindChainBridged(first, ka)) RemoveKindTiles(ka + 1, count);
    if (kb > 0 && kb != ka && noneLeft(kb) && IsKindChainBridged(second, kb)) RemoveKindTiles(kb + 1, count);
    return count;
}

bool Layout_t::IsKindChainBridged(int32_t tile, int32_t kind) const {
    if (tile < 0 || tile >= kLayoutSlots) return false;
    int32_t other = -1;
    for (int32_t i = 0; i < std::max(mTileCount, mUsedSlots) && i < kLayoutSlots; ++i)
        if (i != tile && KindOf(i) == kind) {
            other = i;
            break;
        }
    // A lone tile of the kind has nothing to be bridged to: its chain stays.
    if (other < 0) return false;
    const TileQuarter& t = First(tile);
    const TileQuarter& c = First(other);
    if (t.mImageY == c.mImageY) {
        const int32_t lo = c.mCol < t.mCol ? other : tile;
        const int32_t hi = lo == tile ? other : tile;
        for (int32_t i = std::min(lo, hi) + 1; i < std::max(lo, hi); ++i)
            if (KindOf(i) != kind + 1 || !IsOnBoard(i)) return false;
        return true;
    }
    const int32_t layer = t.mExists ? t.mLayer : (c.mExists ? c.mLayer : t.mLayer);
    const TileQuarter& lo = c.mRow < t.mRow ? c : t;
    const TileQuarter& hi = &lo == &t ? c : t;
    for (int32_t r = lo.mRow + 2; r <= hi.mRow - 2; ++r) {
        const int32_t between = FindTileAt(layer, r, lo.mCol);
        if (between < 0 || KindOf(between) != kind + 1 || !IsOnBoard(between)) return false;
    }
    return true;
}

bool Layout_t::IsCleared() const {
    bool hasGoals = false;
    for (int32_t i = 0; i < kLayoutSlots && !hasGoals; ++i)
        if (i < std::max(mTileCount, mUsedSlots) && KindOf(i) == kTileGoal) hasGoals = true;
    for (int32_t i = 0; i < mTileCount; ++i) {
        if (!IsOnBoard(i)) continue;
        const int32_t kind = KindOf(i);
        if (hasGoals ? kind == kTileGoal : (kind == kTileOrdinary || kind == kTileGoal || kind == kTileGoalToBe))
            return false;
    }
    return true;
}
