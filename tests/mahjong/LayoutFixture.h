// Small fixtures for the layout tests: a tileset shaped like the shipped ones (42 ordinary
// faces with the flower and season groups, two spares, the special faces from face 45 on),
// layout files written from a list of tile entries, and a listener that writes down the
// events a layout reports.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Log.h"
#include "core/Random.h"
#include "mahjong/Layout.h"
#include "mahjong/Tileset.h"

namespace layouttest {

struct Entry {
    int layer, row, col, kind;  // kind as a TileKind (the file stores kind + 1)
    int section = 0;
};

// The special types of entries 44 on, in order: face 45 is a swap tile, face 46 a change tile...
inline const std::vector<int>& SpecialTypes() {
    static const std::vector<int> types = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16};
    return types;
}
// The face of a special tile of that type in the fixture tileset.
inline int SpecialFace(int type) {
    for (size_t i = 0; i < SpecialTypes().size(); ++i)
        if (SpecialTypes()[i] == type) return 45 + static_cast<int>(i);
    return 0;
}

inline std::string TilesetXml(int ordinary = 42) {
    std::string xml = "<tileset>\n";
    for (int entry = 0; entry < ordinary; ++entry) {
        int group = 0;
        if (entry >= 27 && entry <= 30) group = 1;
        if (entry >= 35 && entry <= 38) group = 2;
        xml += "<tile sprite=\"t/f" + std::to_string(entry + 1) + "\" group=\"" + std::to_string(group) + "\"/>\n";
    }
    if (ordinary == 42) {
        // Entry 44 claims group 1: special entries must ignore it.
        xml += "<tile sprite=\"t/spare1\"/>\n<tile sprite=\"t/spare2\"/>\n";
        for (size_t i = 0; i < SpecialTypes().size(); ++i)
            xml += "<tile sprite=\"t/s" + std::to_string(i) + "\" type=\"" + std::to_string(SpecialTypes()[i]) +
                   "\"" + (i == 0 ? " group=\"1\"" : "") + "/>\n";
    }
    return xml + "</tileset>\n";
}

inline std::string LayoutXml(const std::vector<Entry>& entries, int layers, int rows = 24, int cols = 40,
                             int items = -1) {
    std::string xml = "<layout>\n<info name=\"test\" items=\"" +
                      std::to_string(items < 0 ? static_cast<int>(entries.size()) : items) + "\" layers=\"" +
                      std::to_string(layers) + "\" rows=\"" + std::to_string(rows) + "\" cols=\"" +
                      std::to_string(cols) + "\"/>\n";
    for (const Entry& e : entries)
        xml += "<coll i=\"" + std::to_string(e.layer) + ";" + std::to_string(e.row) + ";" + std::to_string(e.col) +
               ";" + std::to_string(e.kind + 1) + ";" + std::to_string(e.section) + "\"/>\n";
    return xml + "</layout>\n";
}

// Every test starts in a work folder of its own with the fixture tileset current.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::UseGameIdentity();
        DestroyLog();  // each test reads only its own lines
        work.Write("assets/tilesets/test.xml", TilesetXml());
        work.Write("assets/tilesets/tilesets.xml", "<tilesets><tileset name=\"test\" path=\"tilesets/test.xml\"/></tilesets>");
        gTilesetCatalog.Clear();
        LoadTilesets("tilesets/tilesets.xml");
        ASSERT_TRUE(gTilesetCatalog.Select(0));
        SRand(1);
    }
    void TearDown() override { gTilesetCatalog.Clear(); }

    // Reads the entries into the layout as a layout file would hold them.
    void Load(Layout_t& layout, const std::vector<Entry>& entries, int layers) {
        work.Write("assets/layouts/t.xml", LayoutXml(entries, layers));
        ASSERT_TRUE(layout.LoadXml("layouts/t.xml"));
    }
    // Gives the tiles their faces in index order (0 leaves a special tile's face).
    static void Faces(Layout_t& layout, const std::vector<int>& faces) {
        for (size_t i = 0; i < faces.size(); ++i)
            if (faces[i]) layout.SetTileFace(static_cast<int>(i), faces[i]);
        layout.ComputeMoves();
    }
    // The centre of a tile's hit box.
    static void Centre(const Layout_t& layout, int tile, float& x, float& y) {
        const TileQuarter& q = layout.First(tile);
        const int32_t* cell = gCellPositions[q.mLayer][q.mRow][q.mCol];
        x = cell[0] + 29.0f;
        y = cell[1] + 34.0f;
    }
    static bool Click(Layout_t& layout, int tile) {
        float x, y;
        Centre(layout, tile, x, y);
        layout.OnPointerMove(x, y);
        return layout.OnPointerUp();
    }
    std::string Log() {
        DestroyLog();
        return testsupport::ReadFile(testsupport::UserFolder() + "/log.txt");
    }

    testsupport::ScopedWorkDir work;
};

// Plays the layout greedily: always the first move offered, a shuffle (a new deal of the
// tiles left) whenever no move is left. Returns the shuffles it needed, or -1 when the
// layout was not cleared within maxShuffles.
inline int SolveGreedy(Layout_t& layout, int maxShuffles) {
    int shuffles = 0;
    for (;;) {
        if (layout.IsCleared()) return shuffles;
        layout.ComputeMoves();
        if (layout.mMoves.empty()) {
            if (++shuffles > maxShuffles) return -1;
            layout.Deal(true);
            continue;
        }
        layout.mSelected = layout.mMoves[0][0];
        layout.mHovered = layout.mMoves[0][1];
        layout.RemoveSelectedPair();
    }
}

// Writes down every event as a short word with its numbers.
struct Recorder : LayoutListener {
    std::vector<std::string> events;
    static std::string Index(const TileQuarter* tile) { return tile ? std::to_string(tile->mTileIndex) : "-"; }
    void OnPairRemoved(TileQuarter* t, Layout_t*) override { events.push_back("pair " + Index(t)); }
    void OnClickRejected() override { events.push_back("rejected"); }
    void OnUndo(const UndoRecord& r) override { events.push_back("undo " + std::to_string(r.mTile)); }
    void OnTileSelected(TileQuarter* t, Layout_t*) override { events.push_back("selected " + Index(t)); }
    void OnSideBlockedClick() override { events.push_back("sideblocked"); }
    void OnExtraTilesRemoved() override { events.push_back("extra"); }
    void OnSwapDone(TileQuarter* a, TileQuarter* b, TileQuarter* bonus, Layout_t*) override {
        events.push_back("swap " + Index(a) + " " + Index(b) + " " + Index(bonus));
    }
    void OnRemoverDone(const std::vector<TileQuarter*>& tiles, TileQuarter* bonus, Layout_t*) override {
        std::string text = "remover";
        for (TileQuarter* t : tiles) text += " " + Index(t);
        events.push_back(text + " by " + Index(bonus));
    }
    void OnChangeDone(const std::vector<TileQuarter*>& tiles, TileQuarter* bonus, Layout_t*) override {
        std::string text = "change";
        for (TileQuarter* t : tiles) text += " " + Index(t);
        events.push_back(text + " by " + Index(bonus));
    }
    void OnShuffleApplied() override { events.push_back("shuffled"); }
    void OnShuffleFinished() override { events.push_back("shuffle-end"); }
    void OnBonusArmed(int32_t bonus, TileQuarter* t) override {
        events.push_back("armed " + std::to_string(bonus) + " " + Index(t));
    }
    void OnBonusCancelled(int32_t bonus, TileQuarter* t) override {
        events.push_back("cancelled " + std::to_string(bonus) + " " + Index(t));
    }
    void OnCombo(int32_t count, TileQuarter*) override { events.push_back("combo " + std::to_string(count)); }
    void OnTimeBonus(TileQuarter*) override { events.push_back("timebonus"); }
    bool Has(const std::string& event) const {
        for (const std::string& e : events)
            if (e == event) return true;
        return false;
    }
};

}  // namespace layouttest
