/*
 * Expands the game-type table into a constant array and answers lookups by code or index. The rows
 * keep the table's order, so an index found here also fits lists saved in that order.
 */
#include "mahjong/GameTypes.h"

#include "mahjong/GameTypeTable.h"
#include "mahjong/Layout.h"
#include "mahjong/LayoutCollectors.h"
#include "mahjong/LayoutLogical.h"
#include "mahjong/LayoutRainbow.h"
#include "mahjong/LayoutRivers.h"
#include "mahjong/LayoutSolitaire.h"
#include "mahjong/LayoutWall.h"

namespace {

// Gives each rule class a plain function whose address a row can hold; the caller gets a new
// object to delete.
template <typename Rules>
Layout_t* MakeRules() {
    return new Rules();
}

#define KM_GAME_TYPE_ROW(code, term, help, background, map, rated, pairTime, Rules, Name) \
    {code, term, help, background, map, rated, pairTime, &MakeRules<Rules>},
const GameTypeRow kRows[] = {KM_GAME_TYPES(KM_GAME_TYPE_ROW)};
#undef KM_GAME_TYPE_ROW

}  // namespace

const GameTypeRow* GameTypeRows() { return kRows; }

size_t GameTypeCount() { return sizeof(kRows) / sizeof(kRows[0]); }

const GameTypeRow* FindGameType(int32_t code) {
    for (const GameTypeRow& row : kRows)
        if (row.mCode == code) return &row;
    return nullptr;
}

size_t GameTypeIndexOrUsual(int32_t code) {
    const GameTypeRow* row = FindGameType(code);
    if (!row) row = FindGameType(0);
    // Code 0 must keep its row, or this pointer would be null. Code 10 gives index 4; code 7,
    // which has no row, gives 0.
    return static_cast<size_t>(row - kRows);
}

const GameTypeRow& GameTypeOrUsual(int32_t code) { return kRows[GameTypeIndexOrUsual(code)]; }

std::vector<int32_t> GameTypeCodes() {
    std::vector<int32_t> codes;
    for (const GameTypeRow& row : kRows) codes.push_back(row.mCode);
    return codes;
}
