#include "render/WindowDisplay.h"

#include <SDL.h>

#include "core/Log.h"
#include "core/Platform.h"
#include "render/Display.h"
#include "render/WindowSystem.h"

void TWindowDisplay::SetDisplayMode(bool fullscreen, bool apply) {
    DisplayModeList modes;
    ListDisplayModes(modes);
    SetDisplayModeFrom(modes, fullscreen, apply);
}

void TWindowDisplay::SetDisplayModeFrom(const DisplayModeList& modes, bool fullscreen, bool apply) {
    ChooseRealResolutionFrom(modes);
    GetLog()->Write("mWidthBeforeStart %d  mHeightBeforeStart %d", mWidthBeforeStart, mHeightBeforeStart);
    DisplaySize size = ComputeDisplayMode(fullscreen, apply);
    if (apply) {
        SetWindowDisplayMode(GetPlatform()->GetWindow(), size.width, size.height, fullscreen);
        FitCanvasToWindow(GetPlatform()->GetWindow());
    }
    LogDisplayMode(fullscreen);
}

void TWindowDisplay::ShowWindowedAtRealSize() {
    SetWindowDisplayMode(GetPlatform()->GetWindow(), mRealResolutionWidth, mRealResolutionHeight, false);
}

void TWindowDisplay::ShowAtCanvasSize() {
    SetWindowDisplayMode(GetPlatform()->GetWindow(), gVirtualWidth, gVirtualHeight, IsWindowFullscreen());
}

bool TWindowDisplay::IsWindowFullscreen() const {
    SDL_Window* window = GetPlatform()->GetWindow();
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

TWindowDisplay& GetWindowDisplay() {
    static TWindowDisplay display;
    return display;
}

void SetWindowDisplayMode(SDL_Window* window, int width, int height, bool fullscreen) {
    SDL_ClearError();
    if (!window) return;
    // SDL would mark the window fullscreen at the asked size although it stays as it was,
    // and then draw for a window that does not exist: leave it windowed and as it is.
    if (fullscreen && !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) && !WindowSystemShowsFullscreen(window)) {
        GetLog()->Write("the window system shows no fullscreen windows: the window stays windowed");
        return;
    }
    SDL_DisplayMode mode = {SDL_PIXELFORMAT_RGB888, width, height, 0, nullptr};
    if (SDL_SetWindowDisplayMode(window, &mode) != 0) GetLog()->Write("ERROR SET DISPLAY MODE: %s", SDL_GetError());
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN : 0) != 0)
        GetLog()->Write("Error SDL_SetWindowFullscreen");
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    // Only a pending error is worth a line: an empty "ERROR: " after every mode change
    // reads as a failure that did not happen.
    if (const char* error = SDL_GetError(); error && *error) GetLog()->Write("ERROR: %s", error);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    GetLog()->Write("set window size: w=%d h=%d  neww=%d newh=%d", width, height, w, h);
}
