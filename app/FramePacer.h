// Frame pacing for renderers whose present does not wait for the vertical blank (the
// software renderer, many virtual machines, some drivers): without it the frame loop would
// draw as fast as it can. After each present the pacer sleeps away what is left of the
// frame; a present that already waited (vsync) leaves nothing to sleep.
#pragma once

#include <cstdint>
#include <functional>

struct SDL_Window;

class TFramePacer {
public:
    // Microseconds from any fixed origin, and a sleep of so many microseconds.
    using Clock = std::function<uint64_t()>;
    using Sleep = std::function<void(uint64_t)>;

    // The real clock (SDL's performance counter) and a thread sleep.
    TFramePacer();
    TFramePacer(Clock clock, Sleep sleep) : mClock(std::move(clock)), mSleep(std::move(sleep)) {}

    void SetPeriod(uint64_t microseconds) { mPeriod = microseconds; }
    uint64_t GetPeriod() const { return mPeriod; }
    // Called once a frame has been presented: waits until one period after the end of the
    // previous frame. Frame ends are kept on a fixed grid, so sleep overshoot does not add
    // up; a frame that ran later than a whole period restarts the grid instead of being
    // followed by frames without a pause.
    void EndFrame();
    // Forgets the grid: the next EndFrame does not wait (after a pause in drawing).
    void Reset() { mNext = 0; }

private:
    Clock mClock;
    Sleep mSleep;
    uint64_t mPeriod = 16667;
    uint64_t mNext = 0;  // when the next frame may end; 0 = no frame ended yet
};

// One refresh of the window's display in microseconds; 60 Hz when the display does not
// tell (virtual displays report 0).
uint64_t RefreshPeriodOf(SDL_Window* window);
