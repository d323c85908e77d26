#include "app/FramePacer.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace {

uint64_t PerformanceMicroseconds() {
    static const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t counter = SDL_GetPerformanceCounter();
    return counter / frequency * 1000000u + counter % frequency * 1000000u / frequency;
}

}  // namespace

TFramePacer::TFramePacer()
    : mClock(PerformanceMicroseconds),
      mSleep([](uint64_t us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); }) {}

void TFramePacer::EndFrame() {
    uint64_t now = mClock();
    if (mNext != 0 && now < mNext) {
        mSleep(mNext - now);
        now = mNext;
    }
    mNext = (mNext != 0 && now - mNext < mPeriod) ? mNext + mPeriod : now + mPeriod;
}

uint64_t RefreshPeriodOf(SDL_Window* window) {
    int rate = 0;
    SDL_DisplayMode mode;
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0) rate = mode.refresh_rate;
    if (rate <= 0 || rate > 1000) rate = 60;
    return 1000000u / static_cast<uint64_t>(rate);
}
