/*
 * Starts SDL's video and then its audio, and words the message for a start that fails or that
 * opens no display. The start routine records what it asked for and what SDL answered in a
 * VideoStartAttempt, which the failure text is then built from. The same displayless test both
 * narrows the list of drivers handed to SDL and decides whether a start needs the "no window"
 * line. Values from the environment and from SDL's errors go through quoting that keeps them to
 * one line.
 */
#include "render/VideoStart.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

#include "core/StderrCapture.h"

namespace {

// Driver names as SDL lists them in SDL_VIDEODRIVER: comma-separated.
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> names;
    size_t start = 0;
    // The bound includes size() so that an empty rest, as after a trailing comma, ends through the
    // break below. "x11,,dummy" gives "x11" (0 to 3), skips the empty piece at 4, and gives
    // "dummy" (5 to 10).
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const size_t end = comma == std::string::npos ? list.size() : comma;
        if (end > start) names.push_back(list.substr(start, end - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}

bool SameName(const std::string& a, const std::string& b) { return SDL_strcasecmp(a.c_str(), b.c_str()) == 0; }

// A value from outside, fit for one line of a terminal and of the log: control bytes shown
// as '?', cut short.
std::string Printable(const std::string& text) {
    constexpr size_t kLongest = 200;
    std::string shown;
    // The cast matters: std::iscntrl is undefined for a negative char, which bytes above 127 are
    // where char is signed.
    for (char c : text.substr(0, kLongest)) shown += std::iscntrl(static_cast<unsigned char>(c)) ? '?' : c;
    // The length tested is that of the whole text, so 200 bytes pass unmarked and 201 become 200
    // and "...".
    return text.size() > kLongest ? shown + "..." : shown;
}

std::string Quoted(const std::string& text) { return "\"" + Printable(text) + "\""; }

std::string Joined(const std::vector<std::string>& names, const char* separator) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : separator) + name;
    return joined;
}

}  // namespace

bool IsDisplaylessVideoDriver(const std::string& name) {
    for (const char* displayless : {"offscreen", "dummy", "evdev"})
        if (SameName(name, displayless)) return true;
    return false;
}

std::vector<std::string> SdlVideoDrivers() {
    std::vector<std::string> drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (const char* name = SDL_GetVideoDriver(i)) drivers.emplace_back(name);
    return drivers;
}

std::string DisplayVideoDrivers(const std::vector<std::string>& drivers) {
    std::vector<std::string> shown;
    // "x11,wayland,offscreen,dummy" comes out as "x11,wayland"; when every driver is displayless
    // the result is empty.
    for (const std::string& driver : drivers)
        if (!IsDisplaylessVideoDriver(driver)) shown.push_back(driver);
    return Joined(shown, ",");
}

std::string VideoStartFailureText(const VideoStartAttempt& attempt) {
    const std::string sdlSays = "SDL says: " + Quoted(attempt.sdlError.empty() ? "nothing" : attempt.sdlError);
    bool namesAny = false;
    for (const std::string& asked : SplitList(attempt.askedDrivers))
        for (const std::string& driver : attempt.sdlDrivers) namesAny = namesAny || SameName(asked, driver);
    // One known name in the list is enough to pass on to the display message: "nosuch,x11" does
    // when SDL has x11. A value of commas alone splits into no names and is reported here.
    if (!attempt.askedDrivers.empty() && !namesAny)
        return "SDL_VIDEODRIVER=" + Quoted(attempt.askedDrivers) + " names no video driver SDL has (" +
               Joined(attempt.sdlDrivers, ", ") + "); " + sdlSays;
    const std::string x11 = attempt.x11Display ? "DISPLAY=" + Quoted(attempt.x11Display) : "DISPLAY not set";
    const std::string wayland =
        attempt.waylandDisplay ? "WAYLAND_DISPLAY=" + Quoted(attempt.waylandDisplay) : "WAYLAND_DISPLAY not set";
    std::string text = "cannot open a display";
    if (!attempt.askedDrivers.empty()) text += " with SDL_VIDEODRIVER=" + Quoted(attempt.askedDrivers);
    return text + " (" + x11 + ", " + wayland + "); " + sdlSays;
}

std::string DisplaylessStartText(const std::string& askedDrivers, const std::string& driver) {
    if (!IsDisplaylessVideoDriver(driver)) return "";
    const std::string why = askedDrivers.empty() ? std::string("SDL took its video driver ")
                                                 : "SDL_VIDEODRIVER=" + Quoted(askedDrivers) + " chose SDL's video driver ";
    return "no window: " + why + Quoted(driver) +
           ", which opens no display (it is meant for tests); the game runs unseen, holding its player folder, "
           "until it is ended";
}

bool StartSdlVideoAndAudio(std::string& failure) {
    VideoStartAttempt attempt;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && *asked) attempt.askedDrivers = asked;
    // SDL can list its built-in drivers before any subsystem is started, which lets the hint be
    // made from them.
    attempt.sdlDrivers = SdlVideoDrivers();
    // SDL reads the hint when its video starts; it is put back once that is done.
    if (attempt.askedDrivers.empty())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, DisplayVideoDrivers(attempt.sdlDrivers).c_str());
    // A display driver's library may print on standard error as it is tried (Wayland's
    // client library when XDG_RUNTIME_DIR is not set): the log gets it, the terminal gets the
    // game's own line alone.
    TStderrCapture videoSays;
    const bool videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // Copied at once, since ending the capture and resetting the hint come before the text is
    // built and later SDL calls may replace the error.
    if (!videoStarted) attempt.sdlError = SDL_GetError();
    videoSays.EndIntoLog("starting SDL's video");
    // Only a hint set here is taken back; a driver asked for from outside stays as it was.
    if (attempt.askedDrivers.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!videoStarted) {
        attempt.x11Display = std::getenv("DISPLAY");
        attempt.waylandDisplay = std::getenv("WAYLAND_DISPLAY");
        failure = VideoStartFailureText(attempt);
        SDL_Quit();
        return false;
    }
    TStderrCapture audioSays;
    const bool audioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // Taken before SDL_Quit below, for the same reason as the video's error.
    const std::string audioError = audioStarted ? "" : SDL_GetError();
    audioSays.EndIntoLog("starting SDL's audio");
    if (!audioStarted) {
        failure = "SDL's audio cannot start; SDL says: " + Quoted(audioError);
        // Video is already running at this point, so a failed audio start has to shut it down too.
        SDL_Quit();
        return false;
    }
    return true;
}
