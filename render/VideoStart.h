// Starting SDL's video and audio, and the words for a start that cannot.
//
// Besides the drivers that open a display (X11, Wayland, the console's KMS), SDL has drivers
// that open none: "offscreen" draws into memory, "dummy" nowhere, "evdev" is the dummy one
// with the console's keyboard. SDL takes the dummy ones only when asked for, but falls back
// to "offscreen" by itself when no display opens, and a game started that way runs unseen
// for ever, holding its player folder. So unless SDL_VIDEODRIVER asks for a driver, SDL is
// given every driver of its own but those three, in its own order, and a start without a
// display fails instead. The tests ask for "dummy" or "offscreen" and get it.
#pragma once

#include <string>
#include <vector>

// Whether SDL's video driver of that name opens no display (compared without case, as SDL
// compares driver names).
bool IsDisplaylessVideoDriver(const std::string& name);

// SDL's video drivers, in the order SDL tries them.
std::vector<std::string> SdlVideoDrivers();

// The drivers SDL may take when none is asked for: those given but the displayless ones,
// comma-separated in their order, as SDL_VIDEODRIVER lists them.
std::string DisplayVideoDrivers(const std::vector<std::string>& drivers);

// What the environment said when SDL's video could not start.
struct VideoStartAttempt {
    std::string askedDrivers;             // SDL_VIDEODRIVER; empty when not set
    std::vector<std::string> sdlDrivers;  // SdlVideoDrivers()
    const char* x11Display = nullptr;     // DISPLAY; null when not set
    const char* waylandDisplay = nullptr; // WAYLAND_DISPLAY; null when not set
    std::string sdlError;                 // SDL_GetError() right after the failure
};

// One line that says what failed: a driver name SDL does not have, or the displays that did
// not open (by their names), with SDL's own words. Outside values are shown printable.
std::string VideoStartFailureText(const VideoStartAttempt& attempt);

// One line for a start whose video driver opens no display (SDL_VIDEODRIVER naming "dummy"
// or "offscreen", as the tests do): the game has no window, runs unseen and holds the user
// folder until it is ended, and the line says so and why. Empty for a driver that opens a
// display. askedDrivers is SDL_VIDEODRIVER (empty when not set); driver, the one SDL took.
std::string DisplaylessStartText(const std::string& askedDrivers, const std::string& driver);

// SDL_Init of the video and audio subsystems, the video taken from the drivers above. False
// when either fails, with `failure` saying what failed (SDL is then shut down again).
bool StartSdlVideoAndAudio(std::string& failure);
