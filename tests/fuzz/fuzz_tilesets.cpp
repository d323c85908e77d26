// "tilesets/tilesets.xml" and the tileset files it names: the first byte picks whether the
// input is the list (naming the shipped tilesets or anything else) or a tileset file named
// by a fixed list. Every tileset is then selected (its pictures loaded), a layout is read
// and dealt on it, and its faces are matched, refreshed and drawn.
// fuzz-dict: xml.dict
#include "FuzzSupport.h"
#include "core/Random.h"
#include "mahjong/Layout.h"
#include "mahjong/Tileset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::UseRenderer();
    fuzzsupport::Input input(data, size);
    if (size < 1) return 0;
    std::string list;
    if (data[0] % 2 == 0) {
        list = input.Write("fuzz/tilesets.xml", data + 1, size - 1);
    } else {
        input.Write("fuzz/tileset.xml", data + 1, size - 1);
        const std::string fixed =
            "<x><tileset name=\"a\" path=\"fuzz/tileset.xml\" preview=\"tilesets/classic/preview\"/>"
            "<tileset name=\"classic\" path=\"tilesets/classic.xml\"/></x>";
        list = input.Write("fuzz/tilesets.xml", fixed.data(), fixed.size());
    }
    LoadTilesets(list);
    SelectTileset(0);
    SRand(1);
    {
        // One layout for the whole run, read once, as the board keeps one per game type:
        // each input gives it the tilesets anew before it is dealt.
        static Layout_t* layout = nullptr;
        static bool loaded = false;
        if (!layout) {
            layout = new Layout_t();
            loaded = layout->LoadXml("layouts/usual2.xml");
        }
        if (loaded) {
            fuzzsupport::SmallDrawing small;
            for (int32_t i = 0; i < gTilesetCatalog.GetCount() && i < 4; ++i) {
                SelectTileset(i);
                layout->ApplyTileset();
                layout->Deal(true);
                for (int32_t a = 1; a < 70; a += 3)
                    for (int32_t b = 1; b < 70; b += 5) layout->FacesMatch(a, b, true);
                layout->RefreshSpecialFaces();
                layout->DrawLayout();
            }
        }
        FindTileset("classic");
        SelectTilesetByName("a");
        fuzzsupport::KeepLoadedPictures();
    }
    DestroyTilesets();
    return 0;
}
