// On SDL's software renderer the window shows a surface in the window system's memory (X11
// shared memory). The canvas reaches it here, without the renderer's whole-window copy and
// present: only the places of the canvas drawn again since the last present are copied (at
// the window's own size) or scaled into the window surface, and only those places of the
// window are sent to the window system. An idle screen whose room moves a little in each
// frame then costs what moved, not a whole window a frame.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// The bilinear map of one axis, canvas to window, with pixel centres lined up: window
// column (or row) i blends canvas column index[i] with the next one by weight[i] / 256.
// A window pixel depends only on its own position and the canvas pixels, so a part of the
// window scaled on its own comes out exactly as it does in a whole scale, with no seams.
struct TScaleAxis {
    std::vector<int> index;
    std::vector<uint16_t> weight;
    int from = 0;
    void Make(int fromSize, int toSize);
    // The window span [first, last) whose pixels read canvas span [begin, end).
    void Reach(int begin, int end, int& first, int& last) const;
};

// Scales rectangle `area` of the window from the canvas (32-bit pixels, any channel order:
// each byte is blended on its own). `canvas` may hold only a part of the canvas, the one
// whose top left pixel is canvas pixel (originX, originY); it must hold every pixel the
// area reads (CanvasSpanOf).
void ScaleArea(const uint32_t* canvas, int canvasPitchPixels, const TScaleAxis& columns, const TScaleAxis& rows,
               uint32_t* window, int windowPitchPixels, const SDL_Rect& area, int originX = 0, int originY = 0);

// The canvas pixels a window area reads in ScaleArea: its first and last canvas column and
// row (inclusive), each pixel's neighbour to the right and below included.
SDL_Rect CanvasSpanOf(const TScaleAxis& columns, const TScaleAxis& rows, const SDL_Rect& windowArea);

class TSurfacePresenter {
public:
    // Whether the renderer draws for a window with a surface (SDL's software renderer).
    static bool Suits(SDL_Renderer* renderer);
    // Scaled presents read the canvas in bands of at most this many rows.
    static constexpr int kBandRows = 64;
    explicit TSurfacePresenter(int bandRows = kBandRows) : mBandRows(bandRows < 2 ? 2 : bandRows) {}
    ~TSurfacePresenter();
    TSurfacePresenter(const TSurfacePresenter&) = delete;
    TSurfacePresenter& operator=(const TSurfacePresenter&) = delete;

    // Brings the canvas texture, which must be the renderer's target, into the window: the
    // given canvas areas (changed since the last present made here), or all of it when
    // whole. False when it cannot; the caller then presents the way the renderer does, and
    // the next present made here is whole.
    bool Present(SDL_Renderer* renderer, bool whole, const std::vector<SDL_Rect>& areas) {
        return Fill(renderer, whole, areas) && Send(renderer);
    }
    // Present in its two steps. Fill brings the canvas into the window surface (the window
    // may still be hidden: the first picture's window is shown only between the two), Send
    // hands the places filled to the window system. When the window has another surface by
    // then (shown at another size), Send fills that one whole first. False as Present.
    bool Fill(SDL_Renderer* renderer, bool whole, const std::vector<SDL_Rect>& areas);
    bool Send(SDL_Renderer* renderer);
    // The first picture of a window that is still hidden and is shown at this size (full
    // screen is given only at the show, and the show makes the window a new surface): the
    // next Fill brings the canvas into a picture of that size held here, in the window's
    // pixel format (made by the window system, WindowSystem.h, which can take it as the
    // window's background cheaply), rather than into the window surface; Send copies it
    // into the surface the show made when that has the size (and fills that whole
    // otherwise). Any renderer with the canvas as its target can fill it.
    void FillAheadAt(int width, int height);
    bool FillsAhead() const { return mAheadW > 0 && mAheadH > 0; }
    // The picture filled ahead, from its Fill until it is sent; null otherwise.
    const SDL_Surface* AheadPicture() const { return mAhead && mFilled == mAhead ? mAhead : nullptr; }
    // The window system shows the picture filled ahead from the moment the window is on
    // the screen (its background): when the window is shown at the picture's size, Send
    // then sends nothing, the window's picture is already the canvas's, and the window
    // surface is filled whole by the next present (SentNothing).
    void AheadShownOnMap() { mAheadOnMap = mAhead != nullptr; }
    // The last Send that succeeded left the picture to the window system.
    bool SentNothing() const { return mSentNothing; }
    // The window's pixels no longer follow the canvas (presented another way, or lost).
    void Reset() {
        mValid = false;
        mFilled = nullptr;
        DropAhead();
    }
    // The window places the last present that succeeded sent to the window system.
    const std::vector<SDL_Rect>& Sent() const { return mSent; }

private:
    bool PresentAtOwnSize(SDL_Renderer* renderer, SDL_Surface* surface, const std::vector<SDL_Rect>& areas);
    bool PresentScaled(SDL_Renderer* renderer, SDL_Surface* surface, const std::vector<SDL_Rect>& areas);

    void DropAhead();

    bool mValid = false;
    int mAheadW = 0, mAheadH = 0;
    SDL_Surface* mAhead = nullptr;
    bool mAheadOnMap = false;
    bool mSentNothing = false;
    // The window surface (or the picture ahead) Fill filled, until Send sends it.
    SDL_Surface* mFilled = nullptr;
    void* mFilledPixels = nullptr;
    int mCanvasW = 0, mCanvasH = 0;
    int mWindowW = 0, mWindowH = 0;
    Uint32 mFormat = SDL_PIXELFORMAT_UNKNOWN;
    // A band of canvas rows, read back from the renderer in the window's format: a changed
    // place is scaled from it with the neighbours around the place, band after band, so no
    // copy of the whole canvas is kept.
    int mBandRows;
    std::vector<uint32_t> mBand;
    TScaleAxis mColumns, mRows;
    std::vector<SDL_Rect> mSent;
};
