#include "mahjong/GameTypes.h"

#include "mahjong/Layout.h"
#include "mahjong/LayoutCollectors.h"
#include "mahjong/LayoutLogical.h"
#include "mahjong/LayoutRainbow.h"
#include "mahjong/LayoutRivers.h"
#include "mahjong/LayoutSolitaire.h"
#include "mahjong/LayoutWall.h"

namespace {

template <typename Rules>
Layout_t* MakeRules() {
    return new Rules();
}

// code, name term, help page, background slot, map picture, rated, pair time, rule class
const GameTypeRow kRows[] = {
    {0, "GameUsual", 1, 0, 0, true, 5.0f, &MakeRules<Layout_t>},
    {4, "GameLogicalPair", 2, 1, 1, true, 5.0f, &MakeRules<LayoutLogicPair_t>},
    {6, "Game4Rivers", 7, 6, 6, true, 5.0f, &MakeRules<Layout4Rivers_t>},
    {9, "GameBottomColls", 6, 3, 3, true, 5.0f, &MakeRules<LayoutBottomColls_t>},
    {10, "GameSolitare", 4, 4, 4, true, 5.0f, &MakeRules<LayoutSolitare2_t>},
    {11, "GameGreatWall", 3, 2, 2, true, 5.0f, &MakeRules<LayoutGreatWall_t>},
    {14, "GameRainbow", 5, 5, 5, true, 5.0f, &MakeRules<LayoutRainbow_t>},
};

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
    return static_cast<size_t>(row - kRows);
}

const GameTypeRow& GameTypeOrUsual(int32_t code) { return kRows[GameTypeIndexOrUsual(code)]; }

std::vector<int32_t> GameTypeCodes() {
    std::vector<int32_t> codes;
    for (const GameTypeRow& row : kRows) codes.push_back(row.mCode);
    return codes;
}
