/*
 * Plays a layout whose ordinary tiles match in couples of different faces, an odd face with the
 * next one up. Reading a layout turns its change and remover tiles into ordinary ones before the
 * tiles are counted. The deal draws on a pool that names each couple by its odd face, and the
 * match test uses the same numbering.
 */
#include "mahjong/LayoutLogical.h"

#include "mahjong/Tileset.h"

void ConvertChangeAndRemoverTiles(Layout_t& layout) {
    auto makeOrdinary = [&layout](int32_t tile) {
        for (TileQuarter& quarter : layout.mTileSlots[tile].q) quarter.mTileKind = kTileOrdinary;
    };
    int32_t converted = 0;
    for (int32_t i = 0; i < kLayoutSlots; ++i) {
        const TileQuarter& first = layout.First(i);
        if (first.mTileImage && (first.mTileKind == kTileChange || first.mTileKind == kTileRemover)) {
            makeOrdinary(i);
            ++converted;
        }
    }
    // An odd number converted would flip the parity of the ordinary tiles, so one other special
    // tile, if there is one, follows: 3 become 4.
    if (converted % 2 == 0) return;
    for (int32_t i = 0; i < kLayoutSlots; ++i) {
        const TileQuarter& first = layout.First(i);
        if (first.mTileImage && first.mTileKind != kTileOrdinary && first.mTileKind != kTileGoal) {
            makeOrdinary(i);
            return;
        }
    }
}

void LayoutLogicPair_t::OnLayoutRead() { ConvertChangeAndRemoverTiles(*this); }

std::vector<int32_t> LayoutLogicPair_t::LogicalPool() const {
    std::vector<int32_t> pool;
    const Tileset* tileset = GetTileset();
    if (!tileset) return pool;
    int32_t ordinary = 0;
    for (const auto& entry : tileset->mTiles)
        if (entry->mType == 0) ++ordinary;
    // Seven ordinary entries give 1, 3, 5; face 7 has no partner and stays out.
    for (int32_t k = 0; k < ordinary / 2; ++k) pool.push_back(2 * k + 1);
    return pool;
}

void LayoutLogicPair_t::Deal(bool retry) { DealFromPool(retry, LogicalPool(), 1, true); }

bool LayoutLogicPair_t::FacesMatch(int32_t a, int32_t b, bool facesGiven) const {
    int32_t fa = a, fb = b;
    if (!facesGiven) {
        if (a < 0 || a >= kLayoutSlots || b < 0 || b >= kLayoutSlots) return false;
        fa = First(a).mFace;
        fb = First(b).mFace;
    }
    auto type = [this](int32_t face) {
        const TileInfo* info = EntryOfFace(face);
        return info ? info->mType : 0;
    };
    const int32_t ta = type(fa), tb = type(fb);
    if (ta != 0 || tb != 0) return ta == kTileGoal && tb == kTileGoal;
    // Faces 3 and 4 match in either order; 4 and 5 do not, nor do 3 and 3.
    return (fa % 2 == 1 && fb == fa + 1) || (fb % 2 == 1 && fa == fb + 1);
}
