/*
 * Checks how SDL events turn into the program's own input records. Small builders fill in
 * SDL_Event values by hand, so no window or real input is needed, and TranslateSdlEvent is called
 * on each. One test compares every field of the record for accepted events; the other checks that
 * ignored events return false and leave a reset record.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "core/InputEvent.h"

namespace {

// SDL_Event is a union, so each builder zeroes it before setting its fields; otherwise leftover
// bytes could reach the translation.
SDL_Event Window(Uint8 what) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The state is a mask of the buttons held during the move, not a single button number.
SDL_Event Motion(Uint32 state, int x, int y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.state = state;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Text(const char* utf8) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_TEXTINPUT;
    // Copying at most size - 1 bytes into the zeroed buffer keeps the text terminated.
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    return e;
}

}  // namespace

TEST(InputEvent, TranslationTable) {
    // Expected records list type, param, x, y and mod. Alt+F4 gives the same type 0 as closing the
    // window, with either Alt key and with Num Lock on, while F4 alone is an ordinary key press.
    // Left press and release have separate types 1 and 3, but the right button uses type 2 for
    // both and tells them apart by param 1 or 0. Moving with both buttons held gives param 0, not
    // a sum. Text yields its first byte as a signed char: 0xC3 is 195, and 195 - 256 = -61.
    const struct {
        const char* name;
        SDL_Event in;
        InputEvent out;
    } cases[] = {
        {"close", Window(SDL_WINDOWEVENT_CLOSE), {0, 0, 0, 0, 0}},
        {"alt+f4", Key(SDL_KEYDOWN, SDLK_F4, KMOD_LALT), {0, SDLK_F4, 0, 0, KMOD_LALT}},
        {"right alt+f4", Key(SDL_KEYDOWN, SDLK_F4, KMOD_RALT | KMOD_NUM), {0, SDLK_F4, 0, 0, KMOD_RALT | KMOD_NUM}},
        {"f4 alone", Key(SDL_KEYDOWN, SDLK_F4, 0), {7, SDLK_F4, 0, 0, 0}},
        {"key down", Key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT), {7, SDLK_a, 0, 0, KMOD_LSHIFT}},
        {"key up", Key(SDL_KEYUP, SDLK_ESCAPE, 0), {8, SDLK_ESCAPE, 0, 0, 0}},
        {"left down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), {1, 1, 10, 20, 0}},
        {"left up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21), {3, 1, 11, 21, 0}},
        {"right down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6), {2, 1, 5, 6, 0}},
        {"right up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 6), {2, 0, 5, 6, 0}},
        {"move with left", Motion(SDL_BUTTON_LMASK, 7, 8), {4, 1, 7, 8, 0}},
        {"move with right", Motion(SDL_BUTTON_RMASK, 7, 8), {4, 2, 7, 8, 0}},
        {"move with both", Motion(SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, 7, 8), {4, 0, 7, 8, 0}},
        {"leave", Window(SDL_WINDOWEVENT_LEAVE), {5, 0, 0, 0, 0}},
        {"focus gained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), {12, 1, 0, 0, 0}},
        {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), {12, 0, 0, 0, 0}},
        {"text", Text("a"), {9, 'a', 0, 0, 0}},
        {"non-ascii text", Text("\xC3\xA9"), {9, -61, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputEvent out;
        EXPECT_TRUE(TranslateSdlEvent(c.in, out));
        EXPECT_EQ(out.type, c.out.type);
        EXPECT_EQ(out.param, c.out.param);
        EXPECT_EQ(out.x, c.out.x);
        EXPECT_EQ(out.y, c.out.y);
        EXPECT_EQ(out.mod, c.out.mod);
    }
}

TEST(InputEvent, IgnoredEventsGiveNoRecord) {
    SDL_Event ignored[] = {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1), Window(SDL_WINDOWEVENT_MOVED)};
    for (const SDL_Event& e : ignored) {
        InputEvent out;
        // Stale values go in first, so the checks below can tell a reset record from an untouched
        // one.
        out.type = 3;
        out.x = 9;
        EXPECT_FALSE(TranslateSdlEvent(e, out));
        EXPECT_EQ(out.type, kEventNone);
        EXPECT_EQ(out.x, 0);  // reset before translation
    }
}
