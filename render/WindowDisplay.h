// The display mode as the settings ask for it (core/DisplayControl.h), carried out on the
// game's window (the platform's): sizes chosen from the display's modes, the canvas scaled
// to the size in use, and the window put in fullscreen or windowed mode at that size.
#pragma once

#include "core/DisplayControl.h"

struct SDL_Window;
class DisplayModeList;

class TWindowDisplay : public TDisplayControl {
public:
    void SetDisplayMode(bool fullscreen, bool apply) override;
    // The same over a given list of the display's modes in place of the ones SDL lists.
    void SetDisplayModeFrom(const DisplayModeList& modes, bool fullscreen, bool apply);
    void ShowWindowedAtRealSize() override;
    void ShowAtCanvasSize() override;
    bool IsWindowFullscreen() const override;
};

// Puts the window in that mode at that size, centred; what it became is logged. A
// fullscreen request that the window system would ignore leaves the window as it is.
void SetWindowDisplayMode(SDL_Window* window, int width, int height, bool fullscreen);
// The one the game installs at start-up.
TWindowDisplay& GetWindowDisplay();
