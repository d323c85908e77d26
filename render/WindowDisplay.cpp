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

namespace {
// SDL minimises a full-screen window that loses the focus, so that the desktop gets its own
// display mode back. A window full screen at the desktop's own mode has nothing to give
// back, and minimised it is taken off the screen behind whatever took the focus (a second
// copy's message box telling the player to go on in this one): such a window stays where it
// is. Full screen at another mode, the desktop's comes back as SDL gives it. A setting of
// the player's own (SDL_VIDEO_MINIMIZE_ON_FOCUS_LOSS in the environment) outranks both.
void MinimiseOnFocusLossOnlyForAModeChange(SDL_Window* window) {
    SDL_DisplayMode fullscreen{}, desktop{};
    const int display = SDL_GetWindowDisplayIndex(window);
    const bool desktopMode = display >= 0 && SDL_GetWindowDisplayMode(window, &fullscreen) == 0 &&
                             SDL_GetDesktopDisplayMode(display, &desktop) == 0 && fullscreen.w == desktop.w &&
                             fullscreen.h == desktop.h;
    if (desktopMode)
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    else
        SDL_ResetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS);
    GetLog()->Write(desktopMode ? "full screen at the desktop's own mode: the window stays when it loses the focus"
                                : "full screen at a mode of its own: the window is minimised when it loses the focus");
}
}  // namespace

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
    if (fullscreen) MinimiseOnFocusLossOnlyForAModeChange(window);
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
