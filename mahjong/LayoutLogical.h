// Logical pairs: a pair is two different faces that belong together, tileset entries
// 0 and 1, 2 and 3 and so on. Change and remover tiles have no meaning here and are
// played as ordinary tiles.
#pragma once

#include "mahjong/Layout.h"

class LayoutLogicPair_t : public Layout_t {
public:
    void Deal(bool retry) override;
    bool FacesMatch(int32_t a, int32_t b, bool facesGiven) const override;
    void OnLayoutRead() override;
    // The odd faces 1, 3, 5 ... of the current tileset's ordinary entries (half their count).
    std::vector<int32_t> LogicalPool() const;
};

// Change and remover tiles become ordinary tiles; when their number is odd, the first
// other special tile (not a goal) joins them so that the ordinary tiles stay even.
void ConvertChangeAndRemoverTiles(Layout_t& layout);
