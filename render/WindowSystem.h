// What the desktop's window system does with the game's window requests. Kept apart from
// the platform layer because it talks to X11 directly, whose headers define many macros.
#pragma once

#include <SDL_stdinc.h>

struct SDL_Window;

// False when a fullscreen request for the window would be ignored: on X11 only a window
// manager makes a window fullscreen, and only one that announces _NET_WM_STATE_FULLSCREEN
// does. True everywhere else (other video drivers handle the request themselves).
bool WindowSystemShowsFullscreen(SDL_Window* window);

// Puts a window that is still hidden, and that SDL holds full screen, in the window
// system's full screen before it is first put on the screen: SDL gives an X11 window its
// full screen only once the window is mapped, so a window manager would map it framed at
// its windowed size first and make it full screen after, in the player's sight. On X11
// the window's _NET_WM_STATE names the full screen, the size limits SDL keeps a window
// that cannot be resized to are lifted (SDL lifts them itself when it makes a shown window
// full screen, and puts them back when it leaves), so that the window manager maps it
// once, over the whole display, without a frame; the window's own place and size stay the
// windowed ones, which the window manager gives back when full screen is left. False where
// nothing was done: a window shown already or not full screen, other video drivers, an X
// error.
bool WindowSystemFullscreenFromMap(SDL_Window* window);

struct SDL_Surface;

// A surface for a picture the window system is to show (WindowSystemShowPictureOnMap), in
// the window's pixel format: on X11 with the shared-memory extension, and when that format
// is the window's visual's, its pixels lie in a segment the X server reads itself, so that
// handing it over copies nothing through the connection; else an ordinary surface. Freed
// with WindowSystemFreePicture alone (which makes no request of the window system, and may
// come after the display has closed). Null when no surface can be made.
SDL_Surface* WindowSystemMakePicture(SDL_Window* window, int width, int height, Uint32 format);
void WindowSystemFreePicture(SDL_Surface* picture);

// How WindowSystemShowPictureOnMap gave the picture to the window system, if it did.
enum class WindowSystemPictureShown { kNot, kThroughSharedMemory, kThroughTheConnection };

// Shows the picture (the window's first, made at the size the window is shown at) in the
// hidden window from the moment the window system puts it on the screen, before the game's
// first present reaches it: on X11 a window has no background of its own and shows what
// was on the screen beneath it (black, on most desktops) until a client draws into it, so
// the picture becomes its background, put into it through shared memory when it was made
// by WindowSystemMakePicture, else sent through the connection (in the visual's layout
// as it is, or converted). kNot where that cannot be done (other video drivers, a visual
// that is not 24 or 32 bits deep, an X error).
WindowSystemPictureShown WindowSystemShowPictureOnMap(SDL_Window* window, const SDL_Surface* picture);
// Lets that picture go once the window is on the screen at the picture's size (the game's
// presents reach the whole window then), or two seconds after it was given should the
// window never get that size: the window has no background again, as SDL made it, and a
// later change of size shows no stale picture. Nothing when no picture is held.
void WindowSystemLetMapPictureGo(SDL_Window* window);
