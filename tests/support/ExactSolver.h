// Decides exactly whether a dealt board can be cleared by the layout's own rules: a depth-
// first search over the pairs a player could take (two free ordinary tiles the layout's
// pair rule accepts; in solitaire also the card its foundation takes next, as the
// foundations stand), remembering every position already searched. Special tiles leave as
// soon as they are free (their bonuses change no face here), the rainbow colours only in
// the order of the bar; the great wall's own tiles, which no click picks, never leave. The
// board counts as cleared when no ordinary tile (and on a rainbow layout no colour) is left.
//
// Only reductions that keep the answer exact are made:
// - taking tiles never blocks another tile nor a line between two tiles, so a family of
//   faces (the tiles left joined by matching) whose tiles are all free and can all be
//   taken now in pairs is taken at once, without trying the other moves: a way through
//   that takes it later still works after taking it now; a playable card likewise;
// - a position is given up when a tile's every partner left lies over or under it (each
//   must go before the other comes free), when the tiles of a chain, each lying over the
//   next (so never two of them free together), have fewer partners beside the chain than
//   they number, or when two pairs whose tiles match nothing else lie each over the other
//   (or, where the rule holds a tile between two of its row, each around the other).
// Freedom is asked of the layout itself, again only for the tiles next to a tile taken or
// put back; so is whether the sides of a row count. Short searches in shuffled orders look for a way through first; a board none
// of them clears goes to the full search. It stops after the given time and says so; it
// never guesses.
#pragma once

#include "mahjong/Layout.h"

namespace layouttest {

enum class Solved { kClearable, kStuck, kGaveUp };

inline const char* ToString(Solved s) {
    return s == Solved::kClearable ? "clearable" : s == Solved::kStuck ? "stuck" : "gave up (time bound)";
}

// Stops after the given number of seconds with kGaveUp. Compiled optimised in the checked
// build (tests/CMakeLists.txt), so that its tests and the random player's stay quick while
// the tests themselves are not.
Solved SolveExactly(Layout_t& layout, double seconds = 5.0);

}  // namespace layouttest
