/*
 * Holds each frame end back until its due time, mNext, on a grid one display period apart.
 * EndFrame and EndUndrawnFrame first settle mFramesToSkip, which DrawsNextFrame reads, then call
 * Rest, which waits if there is time left and moves mNext on.
 */
#include "app/FramePacer.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace {

uint64_t PerformanceMicroseconds() {
    static const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t counter = SDL_GetPerformanceCounter();
    // Whole seconds and the remainder are converted apart, since the full counter times a million
    // could overflow after a long uptime.
    return counter / frequency * 1000000u + counter % frequency * 1000000u / frequency;
}

// SDL waits in whole milliseconds: rounded up, so the wait never ends before its time.
bool WaitForSdlEvent(uint64_t microseconds) {
    const uint64_t ms = (microseconds + 999) / 1000;
    return SDL_WaitEventTimeout(nullptr, static_cast<int>(ms < 1000000 ? ms : 1000000)) == 1;
}

}  // namespace

TFramePacer::TFramePacer()
    : mClock(PerformanceMicroseconds),
      mSleep([](uint64_t us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); }),
      mWait(WaitForSdlEvent) {}

TFramePacer& GetFramePacer() {
    static TFramePacer pacer;
    return pacer;
}

void TFramePacer::EndFrame(bool presented, const TFrameRecorder::Change& change) {
    const uint64_t now = mClock();
    mFramesToSkip = 0;
    if (!presented) {
        if (++mUnchanged >= 2) {
            Rest(kIdleFrames, true);
            return;
        }
        Rest(1, false);
        return;
    }
    mUnchanged = 0;
    // The change is told against the last frame shown, however many periods ago.
    uint64_t periods = 1;
    // Rounded to the nearest period: at 16667, a gap of 33000 gives (33000 + 8333) / 16667 = 2, so
    // a move of 2 pixels still counts as slow.
    if (mLastShown != 0 && now > mLastShown && mPeriod > 0) periods = (now - mLastShown + mPeriod / 2) / mPeriod;
    if (periods < 1) periods = 1;
    mLastShown = now;
    const bool slow = change.measured && !change.otherwise &&
                      static_cast<uint64_t>(change.largestMove) <= periods * kSlowMove &&
                      static_cast<uint64_t>(change.largestFade) <= periods * kSlowFade;
    if (slow) mFramesToSkip = 1;
    Rest(1, false);
}

void TFramePacer::EndFrame() {
    mLastShown = mClock();
    mUnchanged = 0;
    mFramesToSkip = 0;
    Rest(1, false);
}

void TFramePacer::EndUndrawnFrame() {
    mFramesToSkip = 0;
    Rest(1, false);
}

void TFramePacer::Rest(unsigned periods, bool untilInput) {
    uint64_t now = mClock();
    if (mNext == 0) {
        mNext = now + mPeriod;
        return;
    }
    // mNext already lies one period on, so a rest of 4 periods adds only 3.
    const uint64_t due = mNext + (periods - 1) * mPeriod;
    if (now < due) {
        if (untilInput && mWait) {
            if (mWait(due - now)) {
                // Input came: its frame runs at once, and the grid starts again from it.
                mNext = mClock() + mPeriod;
                return;
            }
        } else {
            mSleep(due - now);
        }
        // Counted as waking on time, so that oversleeping does not shift the grid.
        now = due;
    }
    // Less than a period late keeps the grid; any later restarts it from now, so missed periods
    // are not made up in a burst.
    mNext = now - due < mPeriod ? due + mPeriod : now + mPeriod;
}

uint64_t RefreshPeriodOf(SDL_Window* window) {
    int rate = 0;
    SDL_DisplayMode mode;
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0) rate = mode.refresh_rate;
    if (rate <= 0 || rate > 1000) rate = 60;
    // With the rate held to 1..1000, the period is at least 1000, never zero.
    return 1000000u / static_cast<uint64_t>(rate);
}
