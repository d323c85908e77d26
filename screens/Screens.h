// screens/: the main menu, the map, the popups and the board's host window. It may use
// board/, progress/ and everything below, and must not know app/: what the screens need of
// the process is installed by the game at start-up.
//
// The first screens the engine opens: the logos, the main menu and the pause popup.
#pragma once

#include "screens/LogosWindow.h"
#include "screens/MainMenu.h"
#include "screens/PauseWindow.h"
