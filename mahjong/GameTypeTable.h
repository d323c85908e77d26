// The game-type table itself: one KM_GAME_TYPE row per game type, read by the rows of
// mahjong/GameTypes.cpp (GameTypeRow) and by the demo asset generator, which draws one map
// button strip per map picture the rows name. Columns: code, name term, help page,
// background slot, map picture, rated, pair time, rule class (see GameTypeRow), and the
// name of its code in GameTypeCode (mahjong/GameTypes.h). A new type goes at the end: a
// saved preset lists its pair times in this order.
#pragma once

#define KM_GAME_TYPES(KM_GAME_TYPE)                                                                  \
    KM_GAME_TYPE(0, "GameUsual", 1, 0, 0, true, 5.0f, Layout_t, kGameUsual)                          \
    KM_GAME_TYPE(4, "GameLogicalPair", 2, 1, 1, true, 5.0f, LayoutLogicPair_t, kGameLogicalPairs)    \
    KM_GAME_TYPE(6, "Game4Rivers", 7, 6, 6, true, 5.0f, Layout4Rivers_t, kGameFourRivers)            \
    KM_GAME_TYPE(9, "GameBottomColls", 6, 3, 3, true, 5.0f, LayoutBottomColls_t, kGameCollectors)    \
    KM_GAME_TYPE(10, "GameSolitare", 4, 4, 4, true, 5.0f, LayoutSolitare2_t, kGameSolitaire)         \
    KM_GAME_TYPE(11, "GameGreatWall", 3, 2, 2, true, 5.0f, LayoutGreatWall_t, kGameGreatWall)        \
    KM_GAME_TYPE(14, "GameRainbow", 5, 5, 5, true, 5.0f, LayoutRainbow_t, kGameRainbow)
