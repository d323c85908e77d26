// Strategies of the game types whose rules the pair-taking strategy cannot play: the
// rainbow's colours are taken alone and in order, and the great wall's listed moves may
// hold a wall tile that cannot be picked. The other types play through the pair-taking
// strategy: their one-tile moves (collectors, cards onto foundations) are taken by a
// single click on the listed tile.
#include "PlayerStrategy.h"
#include "mahjong/Layout.h"
#include "mahjong/LayoutRainbow.h"

namespace player {
namespace {

Click TileClick(int32_t tile) {
    Click click;
    click.kind = Click::kTile;
    click.tile = tile;
    return click;
}

// The next colour whenever it lies free, else the usual pairs.
class RainbowStrategy : public Strategy {
public:
    Click Next(TBoardMahjong& board, Layout_t& layout) override {
        if (auto* rainbow = dynamic_cast<LayoutRainbow_t*>(&layout); rainbow && layout.mBonusMode == kBonusNone) {
            for (int32_t tile = 0; tile < layout.mTileCount; ++tile)
                if (layout.IsOnBoard(tile) && layout.KindOf(tile) == rainbow->NextColourKind() &&
                    layout.IsTileFree(tile))
                    return TileClick(tile);
        }
        return mPairs->Next(board, layout);
    }

private:
    std::unique_ptr<Strategy> mPairs = MakeStrategy(0);
};

// Pairs of two side tiles only; the partner of the selection first.
class WallStrategy : public Strategy {
public:
    Click Next(TBoardMahjong& board, Layout_t& layout) override {
        if (layout.mBonusMode != kBonusNone) return mPairs->Next(board, layout);
        const LayoutMove* first = nullptr;
        for (const LayoutMove& move : layout.mMoves) {
            if (move.size() < 2 || move[0] < 0 || move[1] < 0) continue;
            if (layout.First(move[0]).mSection == 0 || layout.First(move[1]).mSection == 0) continue;
            if (layout.mSelected == move[0]) return TileClick(move[1]);
            if (layout.mSelected == move[1]) return TileClick(move[0]);
            if (!first) first = &move;
        }
        if (!first) {
            Click shuffle;
            shuffle.kind = Click::kShuffle;
            return shuffle;
        }
        return TileClick((*first)[0]);
    }

private:
    std::unique_ptr<Strategy> mPairs = MakeStrategy(0);
};

struct Registration {
    Registration() {
        RegisterStrategy(14, [] { return std::make_unique<RainbowStrategy>(); });
        RegisterStrategy(11, [] { return std::make_unique<WallStrategy>(); });
    }
} gRegistration;

}  // namespace
}  // namespace player
