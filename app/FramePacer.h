// Frame pacing for renderers whose present does not wait for the vertical blank (the
// software renderer, many virtual machines, some drivers): without it the frame loop would
// draw as fast as it can. After each frame the pacer rests until the next one is due, one
// period of the display later, on a fixed grid; a present that already waited (vsync)
// leaves nothing to rest.
//
// What the frames drawn showed sets how often a frame draws, so that drawing costs only what
// the motion on the screen needs:
//   - after a frame that changed quickly (a popup flying in, a fade), every frame draws, so
//     such motion keeps the display's full rate;
//   - after a frame whose every change was a picture moving by at most a pixel a frame, or
//     fading by at most two steps of alpha a frame (the main menu's drifting clouds and
//     rising lanterns), every other frame draws. The frames between still update, so each
//     frame drawn shows exactly what the full rate shows at that frame, and the pictures
//     still step through every whole pixel they pass;
//   - after two frames in a row that changed nothing (a board waiting for the player), the
//     loop waits for input, or kIdleFrames periods at most, before its next frame, so a
//     change that comes with time is still drawn within that wait;
//   - input, or anything the window went through, has the frame it comes in drawn.
#pragma once

#include <cstdint>
#include <functional>

#include "render/FrameRecorder.h"

struct SDL_Window;

class TFramePacer {
public:
    // Microseconds from any fixed origin, a sleep of so many microseconds, and a wait of at
    // most so many microseconds that ends early, answering true, when input comes.
    using Clock = std::function<uint64_t()>;
    using Sleep = std::function<void(uint64_t)>;
    using WaitForInput = std::function<bool(uint64_t)>;

    // While nothing changes, the periods the loop waits for input between two frames.
    static constexpr unsigned kIdleFrames = 4;
    // The most a picture may move (pixels) and fade (steps of alpha) a frame for the motion
    // to count as slow.
    static constexpr int kSlowMove = 1;
    static constexpr int kSlowFade = 2;

    // The real clock (SDL's performance counter), a thread sleep and SDL's event wait.
    TFramePacer();
    TFramePacer(Clock clock, Sleep sleep, WaitForInput wait = nullptr)
        : mClock(std::move(clock)), mSleep(std::move(sleep)), mWait(std::move(wait)) {}

    void SetPeriod(uint64_t microseconds) { mPeriod = microseconds; }
    uint64_t GetPeriod() const { return mPeriod; }

    // Whether the frame about to run draws; one that does not only updates.
    bool DrawsNextFrame() const { return mFramesToSkip == 0; }
    // Input came, or the window needs its picture again: the frame draws.
    void DrawNow() { mFramesToSkip = 0; }
    // The end of a frame that drew: presented says whether anything reached the window,
    // change how the frame differed from the last one drawn (the frame recorder's report).
    // Chooses whether the next frame draws and how long to rest before it.
    void EndFrame(bool presented, const TFrameRecorder::Change& change);
    // The end of a frame drawn without a record to tell from (straight into the window):
    // the next frame draws, a period later.
    void EndFrame();
    // The end of a frame that only updated: the next one draws, a period later.
    void EndUndrawnFrame();
    // Forgets the grid: the next frame end does not wait (after a pause in drawing).
    void Reset() { mNext = 0; }

private:
    // Rests until `periods` periods after the grid's last frame end: by a wait that input
    // ends early when asked (the next frame then runs at once), else by a sleep.
    void Rest(unsigned periods, bool untilInput);

    Clock mClock;
    Sleep mSleep;
    WaitForInput mWait;
    uint64_t mPeriod = 16667;
    uint64_t mNext = 0;          // when the next frame may end; 0 = no frame ended yet
    uint64_t mLastShown = 0;     // when the last frame that reached the window ended; 0 = none
    unsigned mFramesToSkip = 0;  // frames to come that only update
    unsigned mUnchanged = 0;     // drawn frames in a row that changed nothing
};

// The frame loop's pacer (RunFrame); a test may give it another clock.
TFramePacer& GetFramePacer();

// One refresh of the window's display in microseconds; 60 Hz when the display does not
// tell (virtual displays report 0).
uint64_t RefreshPeriodOf(SDL_Window* window);
