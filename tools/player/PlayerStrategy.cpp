#include "PlayerStrategy.h"

#include <map>

#include "board/BoardMahjong.h"
#include "mahjong/Layout.h"

namespace player {

namespace {

std::map<int32_t, StrategyFactory>& Registry() {
    static std::map<int32_t, StrategyFactory> registry;
    return registry;
}

bool IsSpecial(int32_t kind) {
    return kind == kTileSwap || kind == kTileChange || kind == kTileRemover || kind == kTileTimer;
}

// The usual game: take a free special tile when one shows (and play its bonus out), else
// the first possible pair, the partner of the selection first; shuffle when stuck.
class PairStrategy : public Strategy {
public:
    Click Next(TBoardMahjong&, Layout_t& layout) override {
        Click click;
        switch (layout.mBonusMode) {
        case kBonusSwap:
        case kBonusChange:
        case kBonusRemover: {
            // The bonus wants one or two ordinary tiles: any free ones will do.
            const int32_t tile = AnyFreeOrdinaryTile(layout, layout.mSelected);
            if (tile < 0) return click;
            click.kind = Click::kTile;
            click.tile = tile;
            return click;
        }
        default: break;
        }
        for (int32_t tile = 0; tile < layout.mTileCount; ++tile)
            if (layout.IsOnBoard(tile) && IsSpecial(layout.KindOf(tile)) && layout.IsTileFree(tile)) {
                click.kind = Click::kTile;
                click.tile = tile;
                return click;
            }
        if (layout.mMoves.empty()) {
            click.kind = Click::kShuffle;
            return click;
        }
        if (layout.mSelected >= 0)
            for (const LayoutMove& move : layout.mMoves) {
                if (move.size() < 2) continue;
                if (move[0] == layout.mSelected && move[1] >= 0) return TileClick(move[1]);
                if (move[1] == layout.mSelected) return TileClick(move[0]);
            }
        return TileClick(layout.mMoves.front().front());
    }

private:
    static Click TileClick(int32_t tile) {
        Click click;
        click.kind = Click::kTile;
        click.tile = tile;
        return click;
    }
};

}  // namespace

std::unique_ptr<Strategy> MakeStrategy(int32_t gameType) {
    auto it = Registry().find(gameType);
    if (it != Registry().end()) return it->second();
    return std::make_unique<PairStrategy>();
}

void RegisterStrategy(int32_t gameType, StrategyFactory factory) { Registry()[gameType] = std::move(factory); }

void TileCentre(const Layout_t& layout, int32_t tile, int32_t& x, int32_t& y) {
    const TileQuarter& q = layout.First(tile);
    const int32_t* cell = gCellPositions[q.mLayer][q.mRow][q.mCol];
    x = cell[0] + kTileBoxWidth / 2;
    y = cell[1] + kTileBoxHeight / 2;
}

int32_t AnyFreeOrdinaryTile(const Layout_t& layout, int32_t except) {
    for (int32_t tile = 0; tile < layout.mTileCount; ++tile)
        if (tile != except && layout.IsOnBoard(tile) && layout.KindOf(tile) == kTileOrdinary && layout.IsTileFree(tile))
            return tile;
    return -1;
}

}  // namespace player
