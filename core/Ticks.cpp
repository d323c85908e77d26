/*
 * Returns milliseconds from the installed source when there is one, otherwise from SDL's clock.
 */
#include "core/Ticks.h"

#include <SDL.h>

static std::function<uint32_t()>& TickSource() {
    static std::function<uint32_t()> source;
    return source;
}

uint32_t GetTicks() {
    auto& source = TickSource();
    return source ? source() : SDL_GetTicks();
}

void SetTickSource(std::function<uint32_t()> source) { TickSource() = std::move(source); }
