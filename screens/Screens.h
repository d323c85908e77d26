// The first screens the engine opens: the logos, the main menu and the pause popup.
#pragma once

#include "screens/LogosWindow.h"
#include "screens/MainMenu.h"
#include "screens/PauseWindow.h"
