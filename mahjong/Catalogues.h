// The stage and tileset catalogues and the global layout set-up.
#pragma once

#include <string>

void LoadStages();
void LayoutsInit();
