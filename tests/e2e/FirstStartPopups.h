// The desktop drivers start the game as a first start does, and its questions over the main
// menu (the profile's name, the difficulty) would sit in front of what they photograph or
// measure: these take them away, as a player answers them before going on.
#pragma once

#include <vector>

#include "ui/WindowManager.h"

// Removes every popup, shown or waiting to be shown.
inline void TakePopupsAway() {
    TMyWindowManager* manager = GetWindowManager();
    std::vector<TMyWindow*> popups = manager->Popups();
    for (TMyWindow* popup : manager->DelayedPopups()) popups.push_back(popup);
    for (TMyWindow* popup : popups)
        if (TMyWindow* out = manager->Remove(popup)) delete out;
}

// A few frames apart, since one question may only be queued when another closes.
template <typename RunOneFrame>
void CloseFirstStartPopups(RunOneFrame runFrame) {
    for (int i = 0; i < 5; ++i) {
        TakePopupsAway();
        runFrame();
    }
}
