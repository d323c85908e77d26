// What the settings ask of the game's window: a display mode applied, the window at a size
// of its own, and whether it really is fullscreen. The settings keep the fullscreen option;
// the window, the display's modes and the canvas scales belong to the renderer's floor
// (render/WindowDisplay.h), which implements this, and start-up installs it. Without one
// nothing on screen changes and the option stays as it is.
#pragma once

class TDisplayControl {
public:
    virtual ~TDisplayControl() = default;
    // Chooses the real and windowed sizes from the display's modes; with apply set, also
    // scales the canvas for the size in use and puts the window in that mode.
    virtual void SetDisplayMode(bool fullscreen, bool apply) = 0;
    // The window windowed at the real size chosen so far, nothing chosen again.
    virtual void ShowWindowedAtRealSize() = 0;
    // The window at the canvas size, fullscreen or not as it is now.
    virtual void ShowAtCanvasSize() = 0;
    // False also when there is no window.
    virtual bool IsWindowFullscreen() const = 0;
};

// Not owned; null takes it away.
void SetDisplayControl(TDisplayControl* control);
// Null until start-up installs one.
TDisplayControl* GetDisplayControl();
