// The first screens the engine opens: the logos, the main menu and the pause popup.
#pragma once

#include "ui/Window.h"

constexpr int kPauseWindowId = 304;

class TLogosWindow : public TMyWindow {};
class TMainMenu : public TMyWindow {};

class TPauseWindow : public TMyWindow {
public:
    TPauseWindow() { mId = kPauseWindowId; }
};
