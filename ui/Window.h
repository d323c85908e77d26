// The window base: everything on screen that takes input is a window in a tree.
#pragma once

#include <cstdint>

class TMyWindow {
public:
    virtual ~TMyWindow() = default;
    // One update step; true when the window has finished and wants to go.
    virtual bool Update(float dt) { return mFinished; }
    virtual void Draw() {}
    virtual void Show() { mVisible = true; }
    virtual void Hide() { mVisible = false; }
    virtual void SetPaused(bool paused) { mPaused = paused; }
    bool IsPaused() const { return mPaused; }

    int32_t mId = 0;
    bool mVisible = false;
    bool mPaused = false;
    bool mFinished = false;
    bool mAutoDelete = true;
};
