// Input as a player gives it, pushed into SDL's event queue so that it takes the game's
// real input path (the window's scale and crop, the window manager, the widgets). Points
// are canvas pixels; each step of a click gets a frame of its own (drive::Frame).
#pragma once

#include <SDL.h>

#include <string>

class TMyWindow;

namespace drive {

// One mouse event (SDL_MOUSEMOTION, or a left SDL_MOUSEBUTTONDOWN / UP) at a canvas point,
// in the window pixels it maps to.
void PushMouse(Uint32 type, int canvasX, int canvasY);

// A left click at a canvas point: move, press, release, a frame each.
void ClickAt(int canvasX, int canvasY);

// A left click at the centre of a window or widget.
void ClickCentre(const TMyWindow* widget);

// A window event (focus lost or gained, minimised, ...) for the game's window.
void PushWindowEvent(Uint8 windowEvent);

// Text as the keyboard's text input gives it, one character a frame.
void TypeText(const std::string& text);

}  // namespace drive
