// The frame check: each frame the recorder leaves on its target (drawn where it changed,
// drawn whole, or left as it was because nothing changed) is compared with a plain redraw
// of the same frame - a target cleared to black and every call of the frame made straight
// through SDL, with no shortcut of the recorder's. Then what the window shows is compared
// with a plain scale of that canvas to the window's size (SurfacePresenter.h's bilinear
// map made whole; a copy at 1:1), so that what comes after the canvas - its offset and
// scale, the places presented, a present owed to a window that lost its picture - is
// checked too. The first frame that differs, on the canvas or in the window, is reported
// in the log and on standard error, with both pictures written beside each other.
//
// It is switched on by the environment: KM_FRAME_CHECK=FOLDER checks every frame and
// writes the pictures into that folder (into the working folder when the value names no
// folder). It costs a redraw, a scale and some read-backs a frame, so it is for tests and
// tools. The plain redraw is made into the target itself; where it differs, what the
// recorder drew is put back, so that a checked run draws as an unchecked one does.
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

    // The window's picture (called by the canvas target as it presents). What the window
    // shows is, on the software renderer's window surface, what has been sent of it to the
    // window system, kept here place by place: the window system may lose it (the window
    // exposed, resized, shown again: WindowLost), and then only places sent again count.
    // With the renderer's own present, it is the window's drawing buffer read back before
    // it is shown; an accelerated renderer filters on its own when it scales, and is
    // allowed a few levels per channel there.
    void WindowLost();
    // Reads the canvas, the renderer's current target, in that format for the checks below.
    bool TakeCanvas(SDL_Renderer* renderer, Uint32 format);
    // After a present into the window surface that sent those places (none: nothing sent).
    void CheckSurfaceWindow(const SDL_Surface* surface, const std::vector<SDL_Rect>& sent);
    // After the renderer's copy of the canvas into the window, before it is shown.
    void CheckRenderedWindow(SDL_Renderer* renderer, bool accelerated);

    uint64_t FramesChecked() const { return mChecked; }
    uint64_t FramesDiffering() const { return mDiffering; }
    uint64_t FramesUnchecked() const { return mUnchecked; }
    uint64_t WindowsChecked() const { return mWindowsChecked; }
    uint64_t WindowsDiffering() const { return mWindowsDiffering; }
    // Frames were checked on the canvas and in the window, and none differed.
    bool Passed() const { return mChecked > 0 && mWindowsChecked > 0 && !mDiffering && !mWindowsDiffering; }
    // One line on standard output and in the log: a run that passed says so, so that it can
    // be told from one where the check never ran.
    void Summarise() const;

private:
    bool Read(SDL_Renderer* renderer, Uint32 format, int w, int h, std::vector<uint32_t>& out) const;
    // A pixel of that format as 0xRRGGBB.
    static unsigned Colour(uint32_t pixel, Uint32 format);
    void Report(int w, int h);
    // Takes those places of the window surface for what the window shows; false (and the
    // window's picture lost) when the surface cannot be read alongside the canvas.
    bool Remember(const SDL_Surface* surface, const std::vector<SDL_Rect>& sent);
    // The canvas scaled plainly to the window's size, into mExpected.
    void ScaleCanvas(int windowW, int windowH);
    // Compares the window's picture with mExpected; each channel may be off by `tolerance`.
    // `known` (may be empty) says which window pixels have been sent since the window lost
    // its picture.
    void CompareWindow(const std::vector<uint32_t>& window, const std::vector<uint8_t>& known, int w, int h,
                       Uint32 format, int tolerance);

    bool mOn = AskedFor();
    uint64_t mChecked = 0;
    uint64_t mDiffering = 0;
    uint64_t mUnchecked = 0;
    Uint32 mFormat = SDL_PIXELFORMAT_UNKNOWN;
    std::vector<uint32_t> mDrawn;
    std::vector<uint32_t> mRedrawn;

    uint64_t mWindowsChecked = 0;
    uint64_t mWindowsDiffering = 0;
    Uint32 mCanvasFormat = SDL_PIXELFORMAT_UNKNOWN;
    int mCanvasW = 0, mCanvasH = 0;
    std::vector<uint32_t> mCanvas;
    std::vector<uint32_t> mExpected;
    // What the window system has been sent of the window surface, and where it has.
    std::vector<uint32_t> mShown;
    std::vector<uint8_t> mKnown;
    int mShownW = 0, mShownH = 0;
    std::vector<uint32_t> mReadBack;
};
