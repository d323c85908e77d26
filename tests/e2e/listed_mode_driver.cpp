// A driver of the desktop tests: starts the game as WinMain does, then applies the windowed
// display mode as the game would on a desktop whose display also lists a 1360 x 768 mode
// (an X server in a test offers only its screen size), and runs frames until asked to quit.
#include <SDL.h>

#include "app/GameApp.h"
#include "core/AppState.h"
#include "core/Ticks.h"
#include "render/Display.h"
#include "render/WindowDisplay.h"

int main() {
    if (!StartApplication(nullptr)) return 1;
    DisplayModeList modes;
    ListDisplayModes(modes);
    modes.Add(1360, 768, SDL_PIXELFORMAT_RGB888);
    GetWindowDisplay().SetDisplayModeFrom(modes, false, true);
    gAppState.mLastTicks = GetTicks();
    while (!gAppState.mQuit) RunFrame();
    ShutdownApplication();
    return 0;
}
