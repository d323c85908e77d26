// The great wall: the layout file's section numbers split the tiles into two sides and a
// wall (section 0) that cannot be picked; every pair joins a tile of each side.
#pragma once

#include "mahjong/Layout.h"

class LayoutGreatWall_t : public Layout_t {
public:
    bool OnPointerMove(float x, float y) override;
    void Deal(bool retry) override;
    bool FacesMatch(int32_t a, int32_t b, bool facesGiven) const override;
    bool IsTileShaded(const TileQuarter& first, int32_t tile) const override;
    void OnLayoutRead() override;
    // Only the sides' ordinary tiles are dealt; the sides' special tiles leave when free;
    // the wall and any other section never leave.
    int32_t DealRoleOf(int32_t tile) const override;
    // A pair joins the two sides.
    bool CanDealPair(int32_t a, int32_t b) const override;
    int32_t MaxDealPairs(const std::vector<int32_t>& faced, int32_t singles) const override;
};
