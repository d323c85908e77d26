// What the desktop's window system does with the game's window requests. Kept apart from
// the platform layer because it talks to X11 directly, whose headers define many macros.
#pragma once

struct SDL_Window;

// False when a fullscreen request for the window would be ignored: on X11 only a window
// manager makes a window fullscreen, and only one that announces _NET_WM_STATE_FULLSCREEN
// does. True everywhere else (other video drivers handle the request themselves).
bool WindowSystemShowsFullscreen(SDL_Window* window);
