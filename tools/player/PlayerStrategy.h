// How the headless player chooses its next click on a board. One strategy per game type
// family; a strategy only looks at the layout and names a tile (or a point) to click, the
// player then clicks it through the real input path. New game types register their own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class Layout_t;
class TBoardMahjong;

namespace player {

struct Click {
    enum Kind { kTile, kPoint, kShuffle, kHint, kNothing };
    Kind kind = kNothing;
    int32_t tile = -1;  // kTile
    int32_t x = 0, y = 0;  // kPoint, canvas pixels
};

class Strategy {
public:
    virtual ~Strategy() = default;
    // The next click on the layout in play; kShuffle when stuck.
    virtual Click Next(TBoardMahjong& board, Layout_t& layout) = 0;
};

using StrategyFactory = std::function<std::unique_ptr<Strategy>()>;

// A strategy for a game type; the usual pair-taking one when none is registered.
std::unique_ptr<Strategy> MakeStrategy(int32_t gameType);
void RegisterStrategy(int32_t gameType, StrategyFactory factory);

// Canvas centre of a tile's hit box.
void TileCentre(const Layout_t& layout, int32_t tile, int32_t& x, int32_t& y);
// A free tile of the board that is not a special tile, other than `except`; -1 for none.
int32_t AnyFreeOrdinaryTile(const Layout_t& layout, int32_t except);

}  // namespace player
