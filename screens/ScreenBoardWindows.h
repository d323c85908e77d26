// The screens' side of the board's windows: the level-name, level-complete, game-menu,
// help and tip windows of this folder, and the map and main menu, as the board asks for
// them (board/BoardWindows.h). The game installs them at start-up.
#pragma once

// Installs the screens' windows as the board's; a second call changes nothing.
void InstallBoardWindows();
