// Links from the way-in screens (main menu, map) to what the board's units own: the board
// host window, the board's new-game preparation and the pulsing highlight effect. Each
// link is set once at start-up by the unit that owns its target; an unset link does
// nothing (a window link answers null), so the menus do not depend on the board's headers.
#pragma once

class DrawObject;
class TMyWindow;

struct ScreenLinks {
    // A new board host window for the profile's current level.
    TMyWindow* (*makeBoardScreen)() = nullptr;
    // The board singleton made when absent and its background cross-fade reset.
    void (*prepareBoardForNewGame)() = nullptr;
    // The pulsing ring over the next level to play, centred on the point.
    DrawObject* (*makeNextLevelHighlight)(int x, int y) = nullptr;
};

ScreenLinks& GetScreenLinks();
