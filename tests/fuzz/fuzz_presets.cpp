// "settings.xml", the rule presets: the table is read as at start-up, then every preset is
// asked for its pair times, stored in binary form and read back into a record of its own
// size, and the presets are fetched by difficulty as the board and difficulty window do.
// fuzz-dict: xml.dict
#include "FuzzSupport.h"
#include "core/BufferBin.h"
#include "mahjong/MahjongSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    LoadMahjongSettings(input.Write("fuzz/settings.xml").c_str());
    const MahjongSettingsTable* table = GetMahjongSettingsTable();
    for (const TBaseMahjongSettings& preset : table->mPresets) {
        for (int type : GameTypeCodes()) preset.GetPairTime(type);
        TBaseBuffer buffer;
        preset.Write(buffer);
        TBaseMahjongSettings back;
        back.Read(buffer);
        if (!buffer.AtEnd()) __builtin_trap();  // a stored preset must read back whole
    }
    for (int mode = -1; mode <= 4; ++mode) table->GetPreset(mode).GetPairTime(0);
    DestroyMahjongSettingsTable();
    return 0;
}
