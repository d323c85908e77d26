// The words for a start whose video cannot start, made from the environment:
// SDL_VIDEODRIVER (split at its commas and matched against SDL's driver names), DISPLAY and
// WAYLAND_DISPLAY, and SDL's error text. The input holds the four, separated by NUL bytes;
// whatever they hold, the line that reaches the terminal and the log has no control bytes
// and stays short; the line for a start without a window (the first two as the drivers
// asked and taken) has none either.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/VideoStart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && parts.size() < 4)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    parts.resize(4);
    VideoStartAttempt attempt;
    attempt.askedDrivers = parts[0];
    attempt.sdlDrivers = {"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};
    // An empty part stands for a variable that is not set.
    attempt.x11Display = parts[1].empty() ? nullptr : parts[1].c_str();
    attempt.waylandDisplay = parts[2].empty() ? nullptr : parts[2].c_str();
    attempt.sdlError = parts[3];
    const std::string line = VideoStartFailureText(attempt);
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
    // Four quoted values of at most 200 characters and "...", the driver list and the words.
    if (line.size() > 4 * 205 + 400) std::abort();
    // The asked drivers and a driver name, as the line for a start without a window shows them.
    for (char c : DisplaylessStartText(parts[0], parts[1]))
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
    DisplayVideoDrivers(attempt.sdlDrivers);
    return 0;
}
