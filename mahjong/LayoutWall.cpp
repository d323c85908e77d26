#include "mahjong/LayoutWall.h"

#include "core/Random.h"
#include "mahjong/LayoutLogical.h"
#include "mahjong/Tileset.h"

void LayoutGreatWall_t::OnLayoutRead() { ConvertChangeAndRemoverTiles(*this); }

bool LayoutGreatWall_t::OnPointerMove(float x, float y) {
    const int32_t previous = mHovered;
    PickHover(x, y);
    // The wall itself is never picked; the hover is reported once, after this decision.
    if (mBonusMode == kBonusNone && mHovered >= 0 && First(mHovered).mSection == 0) mHovered = -1;
    ReportHover(previous);
    return mPointed >= 0;
}

bool LayoutGreatWall_t::IsTileShaded(const TileQuarter& first, int32_t tile) const {
    if (first.mTileKind == kTileGoal || first.mTileKind == kTileWall) return false;
    return !IsTileFree(tile);
}

bool LayoutGreatWall_t::FacesMatch(int32_t a, int32_t b, bool facesGiven) const {
    int32_t fa, fb, sa = 0, sb = 0;
    if (facesGiven) {
        fa = a - 1;
        fb = b - 1;
    } else {
        if (a < 0 || a >= kLayoutSlots || b < 0 || b >= kLayoutSlots) return false;
        fa = First(a).mFace - 1;
        fb = First(b).mFace - 1;
        sa = First(a).mSection;
        sb = First(b).mSection;
    }
    // Special faces match only their own face, whatever side they lie on.
    if (fa >= kFirstSpecialEntry || fb >= kFirstSpecialEntry) return fa == fb;
    const Tileset* tileset = GetTileset();
    auto group = [tileset](int32_t entry) {
        const TileInfo* info = tileset ? tileset->GetEntry(entry) : nullptr;
        return info ? info->mGroup : 0;
    };
    if (sa == sb) return false;
    const int32_t ga = group(fa), gb = group(fb);
    return (ga == 1 && gb == 1) || (ga == 2 && gb == 2) || fa == fb;
}

// Plays the board out side against side: each pass pairs a free tile of side 1 with a free
// tile of side 2. Leftovers of side 1 pair with leftovers of side 2 in order; when one side
// has more leftovers, its extra tiles pair with each other (same face, so they still find
// partners among the other side's tiles of that face when the pool repeats it).
void LayoutGreatWall_t::Deal(bool retry) {
    mComboCount = 0;
    mTimeBonusActive = false;
    mLastPairTime = mClock;
    DeleteAttachedEffects();

    std::vector<int32_t> pool;
    FillFacePool(pool);
    RandomShuffle(pool);
    if (pool.empty()) return;
    size_t counter = 0;

    BoardSnapshot snapshot(*this);
    const int32_t count = snapshot.mCount;
    for (int32_t attempt = 0;; ++attempt) {
        snapshot.RestoreAllOrdinary();
        std::vector<std::pair<int32_t, int32_t>> pairs;
        std::vector<int32_t> left[2];
        for (;;) {
            std::vector<int32_t> free[2];
            for (int32_t i = 0; i < count; ++i) {
                const int32_t section = First(i).mSection;
                if ((section == 1 || section == 2) && IsOnBoard(i) && KindOf(i) == kTileOrdinary && IsTileFree(i))
                    free[section - 1].push_back(i);
            }
            if (free[0].empty() && free[1].empty()) break;
            std::vector<int32_t> playable[2];
            for (int side = 0; side < 2; ++side) {
                RandomShuffle(free[side]);
                for (int32_t tile : free[side])
                    if (snapshot.mKinds[tile] == kTileOrdinary) playable[side].push_back(tile);
            }
            while (!playable[0].empty() && !playable[1].empty()) {
                pairs.emplace_back(playable[0].back(), playable[1].back());
                playable[0].pop_back();
                playable[1].pop_back();
            }
            for (int side = 0; side < 2; ++side) {
                left[side].insert(left[side].end(), playable[side].begin(), playable[side].end());
                for (int32_t tile : free[side]) RemoveTile(tile, kUndoFace, false, false);
                for (int32_t tile : left[side]) RemoveTile(tile, kUndoFace, false, false);
            }
        }
        const size_t common = std::min(left[0].size(), left[1].size());
        for (size_t k = 0; k < common; ++k) pairs.emplace_back(left[0][k], left[1][k]);
        const std::vector<int32_t>& longer = left[0].size() > common ? left[0] : left[1];
        for (size_t k = common; k + 1 < longer.size(); k += 2) pairs.emplace_back(longer[k], longer[k + 1]);
        const bool oddExtra = (longer.size() - common) % 2 != 0;

        snapshot.Restore();
        for (const auto& pair : pairs) {
            const int32_t face = pool[counter % pool.size()];
            ++counter;
            SetTileFace(pair.first, face);
            SetTileFace(pair.second, face);
        }
        if (oddExtra) SetTileFace(longer.back(), pool[counter++ % pool.size()]);

        ComputeMoves();
        mRemainingPlayable = CountPlayable();
        if (!mMoves.empty() || !retry || attempt == 10) break;
    }
    RefreshSpecialFaces();
}
