// The game types: one row each, the only place that lists them. A level's "laytype" picks
// its row by code; everything that differs by game type (the rule class the board plays
// it on, its name, its help page, its pictures, its stars, its pair time) is read from the
// row, so a new game type is a rule class and a row (plus its assets and tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mahjong/GameTypeTable.h"

class Layout_t;

// The codes of the rows by name, for the few places that must tell one game type from
// another by its code (the tests' pair rules); everything else reads the row.
#define KM_GAME_TYPE_CODE(code, term, help, background, map, rated, pairTime, Rules, Name) Name = code,
enum GameTypeCode : int32_t { KM_GAME_TYPES(KM_GAME_TYPE_CODE) };
#undef KM_GAME_TYPE_CODE

struct GameTypeRow {
    int32_t mCode;           // the "laytype" of its levels and the "type" of its pair times
    const char* mNameTerm;   // localisation key of its name (the HUD label, the map)
    int32_t mHelpPage;       // page of "help.txt" opened the first time it is played; the
                             // profile's tip flag of the same number records that it was
    int32_t mBackgroundSlot; // the board's background picture: stage backgrounds[slot + 1]
    int32_t mMapPicture;     // the map's button strip "textures/map/level<n+1>"
    bool mRated;             // a won level earns stars
    float mPairTime;         // seconds a pair is worth when a preset or a profile saved
                             // before the type existed names none
    // A new object of its rule class: a Layout_t, or the subclass whose overrides are its
    // rules, the deal hooks included (Layout_t::DealRoleOf, CanDealPair, MaxDealPairs,
    // DealSingles), so that every deal of it can be cleared.
    Layout_t* (*mMakeRules)();
};

// The rows (KM_GAME_TYPES, mahjong/GameTypeTable.h), in the order a saved preset lists
// its pair times: a new type goes at the end, so that a profile saved before it existed
// still reads (its missing pair times are filled in, see TUserInfo::ReadExtra).
const GameTypeRow* GameTypeRows();
size_t GameTypeCount();
// The row of a code; null for a code without a row.
const GameTypeRow* FindGameType(int32_t code);
// The row a level of that code plays by: its own, or the usual row (code 0) for codes
// without one.
const GameTypeRow& GameTypeOrUsual(int32_t code);
// The index of the row GameTypeOrUsual gives.
size_t GameTypeIndexOrUsual(int32_t code);

// The codes of the rows, in their order.
std::vector<int32_t> GameTypeCodes();

// Range-for over the rows: for (const GameTypeRow& row : AllGameTypes()).
struct GameTypeRange {
    const GameTypeRow* begin() const { return GameTypeRows(); }
    const GameTypeRow* end() const { return GameTypeRows() + GameTypeCount(); }
};
inline GameTypeRange AllGameTypes() { return {}; }
