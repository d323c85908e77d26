#include "mahjong/MahjongSettings.h"

#include "core/AppState.h"

MahjongSettingsTable* GetMahjongSettingsTable() {
    if (!gAppState.mMahjongSettingsTable) gAppState.mMahjongSettingsTable = new MahjongSettingsTable();
    return gAppState.mMahjongSettingsTable;
}

void DestroyMahjongSettingsTable() {
    delete gAppState.mMahjongSettingsTable;
    gAppState.mMahjongSettingsTable = nullptr;
}
