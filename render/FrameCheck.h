// The frame check: each frame the recorder leaves on its target (drawn where it changed,
// drawn whole, or left as it was because nothing changed) is compared with a plain redraw
// of the same frame - a target cleared to black and every call of the frame made straight
// through SDL, with no shortcut of the recorder's. The first frame that differs is reported
// in the log and on standard error, with both pictures written beside each other.
//
// It is switched on by the environment: KM_FRAME_CHECK=FOLDER checks every frame and
// writes the pictures into that folder (into the working folder when the value names no
// folder). It costs a redraw and two read-backs a frame, so it is for tests and tools.
// The plain redraw is made into the target itself; where it differs, what the recorder
// drew is put back, so that a checked run draws as an unchecked one does.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TFrameCheck {
public:
    // Whether KM_FRAME_CHECK asks for the check (read once).
    static bool AskedFor();

    bool IsOn() const { return mOn; }
    void SetOn(bool on) { mOn = on; }
    // Compares the renderer's current target, a texture, with the plain redraw that
    // `drawPlain` makes into it; when they differ, the target gets back what it held and
    // the result is false.
    bool Check(SDL_Renderer* renderer, const std::function<void()>& drawPlain);
    // Frames the recorder could not vouch for (drawn as they came) are only counted.
    void Unchecked() { ++mUnchecked; }

    uint64_t FramesChecked() const { return mChecked; }
    uint64_t FramesDiffering() const { return mDiffering; }
    uint64_t FramesUnchecked() const { return mUnchecked; }

private:
    bool Read(SDL_Renderer* renderer, Uint32 format, int w, int h, std::vector<uint32_t>& out) const;
    // A pixel of the target's format as 0xRRGGBB.
    unsigned Colour(uint32_t pixel) const;
    void Report(int w, int h);

    bool mOn = AskedFor();
    uint64_t mChecked = 0;
    uint64_t mDiffering = 0;
    uint64_t mUnchecked = 0;
    Uint32 mFormat = SDL_PIXELFORMAT_UNKNOWN;
    std::vector<uint32_t> mDrawn;
    std::vector<uint32_t> mRedrawn;
};
