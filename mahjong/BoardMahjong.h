// The mahjong board: one object that outlives every board window.
#pragma once

class TBoardMahjong {
public:
    virtual ~TBoardMahjong() = default;
};
