// The canvas is drawn at its own size (the part the window shows: 1360 x 768, or the middle
// 1024 columns under the 4:3 crop) into a texture of the renderer, which reaches the window
// in one scaled copy. Each frame is recorded while it is drawn (FrameRecorder.h): a frame
// the same as the last one drawn is neither drawn nor presented again.
#pragma once

#include <functional>

#include "render/SurfacePresenter.h"

class TCanvasTarget {
public:
    // Makes the canvas texture the renderer's target (made again when the visible size or
    // the renderer changes) and starts recording the frame; false when the renderer cannot
    // draw into textures (the frame is then drawn straight into the window, as it comes).
    bool Begin(SDL_Renderer* renderer);
    // Ends the frame: draws it into the canvas when it differs from the last one drawn (the
    // canvas stays the target). Returns whether it drew.
    bool Finish();
    // When the frame was drawn or the window needs its picture again, the canvas is copied
    // to the window and presented: on the software renderer (SurfacePresenter.h) only where
    // it was drawn again.
    // Returns whether it presented.
    // beforeSend, when given, runs once the picture is ready to be sent to the window and
    // before it is (the first picture's window is shown there, so that it is on the screen
    // without its picture for the send alone); answering false, it stops the present: the
    // canvas drawn does not fit the window any more, and nothing is presented.
    bool Present(bool drew, const std::function<bool()>& beforeSend = nullptr);
    // The next present is the first picture of a window still hidden, which is shown at
    // this size (in its beforeSend): the picture is made at that size before the show
    // (SurfacePresenter.h), and held for the show's sake until it is sent.
    void ShowsFirstPictureAt(int width, int height) { mSurfacePresenter.FillAheadAt(width, height); }
    // That picture, while the present's beforeSend runs; null otherwise.
    const SDL_Surface* FirstPicture() const { return mSurfacePresenter.AheadPicture(); }
    // Told in the present's beforeSend: the window system shows that picture from the
    // moment the window is on the screen (WindowSystem.h). Sent into the window surface, it
    // would be sent for nothing: the present sends nothing when the window is shown at the
    // picture's size, and the next present is whole (PresentOwed).
    void FirstPictureShownOnMap() { mSurfacePresenter.AheadShownOnMap(); }
    // The window lost its picture (exposed, resized, shown again).
    void NeedsPresent() { mPresentPending = true; }
    // The game's picture has not reached the window since it lost it (or was shown by the
    // window system alone): the next present is whole.
    bool PresentOwed() const { return mPresentPending; }
    // True while the canvas is the target: drawing is then at scale 1.
    bool DrawsCanvas() const { return mDrawing; }
    SDL_Texture* GetTexture() const { return mTexture; }
    SDL_Renderer* GetRenderer() const { return mRenderer; }
    // Frees the texture (before its renderer goes).
    void Release();

private:
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mTexture = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    bool mUnavailable = false;
    bool mDrawing = false;
    bool mPresentPending = true;
    bool mCopiedAtOwnSize = false;  // the texture samples nearest texels
    TSurfacePresenter mSurfacePresenter;
    bool mPresentsToSurface = false;  // the renderer draws for a window surface
};

TCanvasTarget& GetCanvasTarget();

// The render scale drawing uses: 1 while the canvas is drawn into its texture, else the
// window's scale.
float DrawScaleX();
float DrawScaleY();
