// Windows that the menus open but other screens own. The owner installs its maker at
// start-up; without one the menus leave the button without effect.
#pragma once

class TMyWindow;
class TFlyWindowListener;

using FlyWindowMaker = TMyWindow* (*)(TFlyWindowListener* listener);

// The difficulty choice opened over the game menu.
extern FlyWindowMaker gMakeDifficultyWindow;

inline TMyWindow* MakeDifficultyWindow(TFlyWindowListener* listener) {
    return gMakeDifficultyWindow ? gMakeDifficultyWindow(listener) : nullptr;
}
