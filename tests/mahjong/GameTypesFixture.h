// Helpers for the tests of the other game types: the shipped layout files copied into the
// test's work folder, a card tileset, and a greedy player that also plays one-tile moves.
#pragma once

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "LayoutFixture.h"

namespace layouttest {

// A shipped layout file, copied under the work folder's "layouts/" with the same name.
inline std::string CopyShippedLayout(testsupport::ScopedWorkDir& work, const std::string& name) {
    work.Write("assets/layouts/" + name,
               testsupport::ReadFile(testsupport::BuildDir() + "/assets/layouts/" + name));
    return "layouts/" + name;
}

// Four suits of fourteen cards (group = suit), then the given number of ordinary faces.
inline std::string CardTilesetXml(int others) {
    std::string xml = "<tileset>\n";
    for (int entry = 0; entry < 56; ++entry)
        xml += "<tile sprite=\"c/c" + std::to_string(entry + 1) + "\" group=\"" + std::to_string(entry / 14 + 1) +
               "\"/>\n";
    for (int k = 0; k < others; ++k) xml += "<tile sprite=\"c/o" + std::to_string(k) + "\"/>\n";
    return xml + "</tileset>\n";
}

// Makes the tileset written as that text the only and current one.
inline void UseTileset(testsupport::ScopedWorkDir& work, const std::string& xml) {
    work.Write("assets/tilesets/only.xml", xml);
    work.Write("assets/tilesets/tilesets.xml",
               "<tilesets><tileset name=\"only\" path=\"tilesets/only.xml\"/></tilesets>");
    gTilesetCatalog.Clear();
    LoadTilesets("tilesets/tilesets.xml");
    gTilesetCatalog.Select(0);
}

// Takes one offered move the way a click would: a one-tile move goes alone.
inline void TakeMove(Layout_t& layout, const LayoutMove& move) {
    const bool single = move.size() < 2 || move[1] < 0;
    layout.mSelected = single ? -1 : move[0];
    layout.mHovered = single ? move[0] : move[1];
    layout.RemoveSelectedPair();
}

// Plays the first offered move until the layout is cleared; false when it gets stuck.
inline bool PlayOut(Layout_t& layout, int maxSteps = 2000) {
    for (int step = 0; step < maxSteps; ++step) {
        if (layout.IsCleared()) return true;
        layout.ComputeMoves();
        if (layout.mMoves.empty()) return false;
        TakeMove(layout, layout.mMoves[0]);
    }
    return false;
}

// Plays the offered moves depth first, taking a move back (Undo) when it leads nowhere;
// positions seen before are not searched again. True when the layout was cleared within
// the budget of positions.
inline bool SolveBySearch(Layout_t& layout, int budget = 20000) {
    std::set<std::vector<bool>> seen;
    std::function<bool()> search = [&]() {
        if (layout.IsCleared()) return true;
        std::vector<bool> board(static_cast<size_t>(layout.mTileCount));
        for (int i = 0; i < layout.mTileCount; ++i) board[static_cast<size_t>(i)] = layout.IsOnBoard(i);
        if (!seen.insert(board).second || --budget < 0) return false;
        layout.ComputeMoves();
        const std::vector<LayoutMove> moves = layout.mMoves;
        for (const LayoutMove& move : moves) {
            TakeMove(layout, move);
            if (search()) return true;
            layout.Undo();
        }
        return false;
    };
    return search();
}

// The search, with a new deal of the tiles left (the board's shuffle) whenever it finds no
// way through; false when still not cleared after that many deals.
inline bool SolveWithShuffles(Layout_t& layout, int shuffles = 3, int budget = 5000) {
    for (int k = 0;; ++k) {
        if (SolveBySearch(layout, budget)) return true;
        if (k == shuffles) return false;
        layout.Deal(true);
    }
}

}  // namespace layouttest
