// The first screens the engine opens: the logos, the main menu and the pause popup.
#pragma once

#include "screens/PauseWindow.h"
#include "ui/Window.h"

class TLogosWindow : public TMyWindow {};
class TMainMenu : public TMyWindow {
public:
    // Replaced and deleted by the window manager like every screen.
    TMainMenu() { mAutoDelete = true; }
};
