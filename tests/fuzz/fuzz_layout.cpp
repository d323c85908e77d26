// Mahjong layouts: the first byte picks the reader: a layout file in the XML form, one in
// the INI form, or a layout's saved state restored over the shipped "usual1.xml". The layout
// is then played as the board would: dealt, hovered and clicked all over, its bonuses
// applied, undone, shuffled, updated and drawn, its state saved and read back.
// fuzz-dict: xml.dict
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "core/BufferBin.h"
#include "core/Random.h"
#include "mahjong/Layout.h"
#include "mahjong/Tileset.h"

namespace {

// A tileset of the shipped shape without pictures, so that every input starts alike.
std::string PlainTileset() {
    std::string xml = "<t>";
    const int types[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16};
    for (int i = 0; i < 59; ++i) {
        const int group = (i >= 27 && i <= 30) ? 1 : (i >= 35 && i <= 38) ? 2 : 0;
        const int type = i >= 44 ? types[i - 44] : 0;
        xml += "<tile group=\"" + std::to_string(group) + "\" type=\"" + std::to_string(type) + "\"/>";
    }
    return xml + "</t>";
}

void Play(Layout_t& layout) {
    layout.Deal(true);
    layout.mShadeBlocked = true;
    // The pointer visits every dealt tile's middle, and one spot off the board; every
    // position is a release too. (A sweep over the whole board in fixed steps cost most of
    // each input in hit tests over empty cells.)
    std::vector<std::pair<float, float>> spots{{5.0f, 5.0f}};
    for (int32_t tile = 0; tile < kLayoutSlots; ++tile) {
        if (!layout.IsOnBoard(tile)) continue;
        const TileQuarter& first = layout.First(tile);
        const int32_t* cell = gCellPositions[first.mLayer][first.mRow][first.mCol];
        spots.emplace_back(cell[0] + kTileBoxWidth / 2.0f, cell[1] + kTileBoxHeight / 2.0f);
    }
    for (const auto& [x, y] : spots) {
        layout.OnPointerMove(x, y);
        layout.OnPointerUp();
        if (layout.mBonusMode == kBonusSwap && layout.mSwapA >= 0) layout.ApplySwap();
        if (layout.mBonusMode == kBonusRemover && !layout.mRemoverTargets.empty()) {
            for (int32_t t : std::vector<int32_t>(layout.mRemoverTargets)) layout.RemoveTile(t, kUndoFace, true, true);
            layout.FinishRemover();
        }
    }
    layout.NextHint();
    layout.GetHintMove();
    std::vector<TileQuarter*> partners;
    layout.CollectPartners(partners);
    layout.StartShuffle();
    // The tileset's and the shuffle's pictures stay decoded for the next inputs.
    fuzzsupport::KeepLoadedPictures();
    // The shuffle's flight (a little over two seconds) in frames of 1/20 s.
    for (int i = 0; i < 45; ++i) layout.Update(0.05f);
    layout.DrawLayout();
    layout.BuildCollapseOrder();
    layout.IsCleared();
    TBufferBin state;
    layout.SaveLayoutState(state);
    for (int i = 0; i < 4; ++i) layout.Undo();
    layout.LoadLayoutState(state);
    layout.ApplyTileset();
    layout.DrawLayout();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::UseRenderer();
    fuzzsupport::Input input(data, size);
    if (size < 1) return 0;
    const std::string tileset = PlainTileset();
    input.Write("fuzz/tileset.xml", tileset.data(), tileset.size());
    const std::string list = "<x><tileset name=\"plain\" path=\"fuzz/tileset.xml\"/></x>";
    input.Write("fuzz/tilesets.xml", list.data(), list.size());
    LoadTilesets("fuzz/tilesets.xml");
    SelectTileset(0);
    SRand(1);
    {
        Layout_t layout;
        switch (data[0] % 3) {
            case 0:
                if (layout.LoadXml(input.Write("fuzz/layout.xml", data + 1, size - 1))) Play(layout);
                break;
            case 1:
                if (layout.LoadIni(input.Write("fuzz/layout.ini", data + 1, size - 1))) Play(layout);
                break;
            default: {
                if (!layout.LoadXml("layouts/usual1.xml")) break;
                layout.Deal(true);
                TBufferBin state;
                for (size_t i = 1; i < size; ++i) state.PutByte(data[i]);
                layout.LoadLayoutState(state);
                layout.ComputeMoves();
                layout.UpdateVisibility();
                Play(layout);
                break;
            }
        }
    }
    DestroyTilesets();
    return 0;
}
