/*
 * Turns one SDL event into an input record and keeps typed text beside it in a single string. The
 * record is reset first, and a case that recognises the event sets its type, so a type left at
 * kEventNone gives the false result. The next text event overwrites the string, so read it before
 * translating further.
 */
#include "core/InputEvent.h"

#include <SDL.h>

#include <cstring>

namespace {
std::string gLastTypedText;
}  // namespace

const std::string& LastTypedText() { return gLastTypedText; }

bool TranslateSdlEvent(const SDL_Event& e, InputEvent& out) {
    out.Reset();
    switch (e.type) {
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: out.type = kEventQuit; break;
                case SDL_WINDOWEVENT_LEAVE: out.type = kEventLeave; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.type = kEventFocus;
                    out.param = 1;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.type = kEventFocus;
                    out.param = 0;
                    break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.param = e.key.keysym.sym;
            out.mod = static_cast<uint16_t>(e.key.keysym.mod);
            // Release is tested first, so letting go of F4 with Alt held stays a key-up and only
            // the press quits.
            if (e.type == SDL_KEYUP)
                out.type = kEventKeyUp;
            else if (e.key.keysym.sym == SDLK_F4 && (e.key.keysym.mod & (KMOD_LALT | KMOD_RALT)))
                out.type = kEventQuit;
            else
                out.type = kEventKeyDown;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) {
                out.type = down ? kEventLeftDown : kEventLeftUp;
                out.param = 1;
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                out.type = kEventRightButton;
                out.param = down ? 1 : 0;
            } else {
                // Other buttons leave the switch with the type unset, so they are reported as
                // ignored.
                break;
            }
            out.x = e.button.x;
            out.y = e.button.y;
            break;
        }
        case SDL_MOUSEMOTION:
            out.type = kEventMove;
            // The whole button mask is compared, so left and right held together give 0, as no
            // button does.
            out.param = e.motion.state == SDL_BUTTON_LMASK ? 1 : e.motion.state == SDL_BUTTON_RMASK ? 2 : 0;
            out.x = e.motion.x;
            out.y = e.motion.y;
            break;
        case SDL_TEXTINPUT:
            out.type = kEventText;
            // The signed cast makes lead bytes negative: 0xC3 becomes -61.
            out.param = static_cast<int8_t>(e.text.text[0]);
            gLastTypedText.assign(e.text.text, strnlen(e.text.text, sizeof(e.text.text)));
            break;
        default: break;
    }
    return out.type != kEventNone;
}
