#include "mahjong/Catalogues.h"

void LoadStages() {}
void LoadTilesets(const std::string&) {}
void SelectTileset(int) {}
void LayoutsInit() {}
