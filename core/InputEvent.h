// The engine's input record, made from an SDL event by the frame loop and routed by the
// window manager. Positions are window pixels when made and canvas pixels once dispatched.
#pragma once

#include <cstdint>
#include <string>

union SDL_Event;

enum InputEventType : int32_t {
    kEventNone = -1,
    kEventQuit = 0,
    kEventLeftDown = 1,
    kEventRightButton = 2,
    kEventLeftUp = 3,
    kEventMove = 4,
    kEventLeave = 5,
    kEventKeyDown = 7,
    kEventKeyUp = 8,
    kEventText = 9,
    kEventFocus = 12,
};

struct InputEvent {
    int32_t type = kEventNone;
    int32_t param = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t mod = 0;

    void Reset() { *this = InputEvent(); }
    // Converts a copy to canvas pixels and routes it; false means the program is to quit.
    bool Dispatch() const;
};

// Fills the record from an SDL event; false (type -1) for events the engine ignores.
bool TranslateSdlEvent(const SDL_Event& event, InputEvent& out);
// The UTF-8 text of the last text event translated. A text event's record holds only the
// first byte of what was typed, below 0 for a character of several bytes (an accented
// letter): who is handed such a byte finds the whole character here.
const std::string& LastTypedText();
