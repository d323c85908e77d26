/*
 * Builds SDL events by hand and queues them for the game's window. ClickCentre goes through
 * ClickAt and that through PushMouse, so canvas points are mapped to window pixels in one place.
 * ClickAt and TypeText run a frame after each event and so advance the virtual clock; after
 * PushMouse or PushWindowEvent alone the caller must run one.
 */
#include "SyntheticInput.h"

#include "VirtualClock.h"
#include "core/AppState.h"
#include "render/Display.h"
#include "ui/Window.h"

namespace drive {

namespace {

Uint32 GameWindowId() { return gAppState.mWindow ? SDL_GetWindowID(gAppState.mWindow) : 0; }

}  // namespace

void PushMouse(Uint32 type, int canvasX, int canvasY) {
    SDL_Event event;
    SDL_zero(event);
    // The offset is added before scaling, and the 0.5 rounds to the nearest pixel: canvas 100 with
    // offset 10 and scale 1.5 gives 165.5, cut to 165.
    const int wx = static_cast<int>((static_cast<float>(canvasX) + gCanvasOffsetX) * gScaleX + 0.5f);
    const int wy = static_cast<int>((static_cast<float>(canvasY) + gCanvasOffsetY) * gScaleY + 0.5f);
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = wx;
        event.motion.y = wy;
        event.motion.windowID = GameWindowId();
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = wx;
        event.button.y = wy;
        event.button.windowID = GameWindowId();
    }
    SDL_PushEvent(&event);
}

void ClickAt(int canvasX, int canvasY) {
    PushMouse(SDL_MOUSEMOTION, canvasX, canvasY);
    Frame();
    PushMouse(SDL_MOUSEBUTTONDOWN, canvasX, canvasY);
    Frame();
    PushMouse(SDL_MOUSEBUTTONUP, canvasX, canvasY);
    Frame();
}

void ClickCentre(const TMyWindow* widget) {
    int x = 0, y = 0;
    widget->GetAbsolutePosition(x, y);
    // The position is read once, before the click's three frames, so a widget that moves meanwhile
    // is clicked where it was.
    ClickAt(x + widget->GetWidth() / 2, y + widget->GetHeight() / 2);
}

void PushWindowEvent(Uint8 windowEvent) {
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    event.window.windowID = GameWindowId();
    SDL_PushEvent(&event);
}

void TypeText(const std::string& text) {
    for (char c : text) {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_TEXTINPUT;
        // The zeroed event supplies the terminator after this one char.
        event.text.text[0] = c;
        event.text.windowID = GameWindowId();
        SDL_PushEvent(&event);
        Frame();
    }
}

}  // namespace drive
