#include "mahjong/LayoutWall.h"

#include <algorithm>

#include "mahjong/DealPlanner.h"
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

int32_t LayoutGreatWall_t::DealRoleOf(int32_t tile) const {
    if (!IsOnBoard(tile)) return kDealNone;
    const int32_t section = First(tile).mSection;
    if (section != 1 && section != 2) return kDealFixed;
    return KindOf(tile) == kTileOrdinary ? kDealFaced : kDealSpecial;
}

bool LayoutGreatWall_t::CanDealPair(int32_t a, int32_t b) const { return First(a).mSection != First(b).mSection; }

int32_t LayoutGreatWall_t::MaxDealPairs(const std::vector<int32_t>& faced, int32_t) const {
    int32_t sides[2] = {0, 0};
    for (int32_t tile : faced) ++sides[First(tile).mSection == 1 ? 0 : 1];
    return std::min(sides[0], sides[1]);
}

// The usual deal with the pairs joining the two sides. When one side has more tiles, its
// extra tiles are paired with each other (same face, so they still find partners among
// the other side's tiles of that face when the pool repeats it).
void LayoutGreatWall_t::Deal(bool retry) {
    std::vector<int32_t> pool;
    FillFacePool(pool);
    DealFromPool(retry, pool, 0, true);
}
