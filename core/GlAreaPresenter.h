// On SDL's OpenGL renderer over a software rasteriser (Mesa's llvmpipe on a machine without
// a GPU), the renderer's present scales the whole canvas into the window and sends the whole
// window to X in every frame: many milliseconds of processor time for a frame in which a
// cloud moved. Here the window's back buffer is kept instead of swapped: only the places of
// the canvas drawn again are scaled into it (the same copy, clipped to those places), and
// only those places are copied to the window (GLX_MESA_copy_sub_buffer). Other OpenGL
// drivers, and X servers without the extension, present as the renderer does.
#pragma once

#include <SDL.h>

#include <vector>

class TGlAreaPresenter {
public:
    // Whether the renderer is OpenGL on a software rasteriser, in an X11 window whose GLX
    // copies parts of the back buffer.
    bool Suits(SDL_Renderer* renderer);
    // Brings `canvas` (at whose size the frame is drawn) into the window and presents it:
    // the given canvas areas (changed since the last present made here), or all of it when
    // whole. The renderer's target must be the window. False when it cannot; the caller then
    // presents the way the renderer does.
    bool Present(SDL_Renderer* renderer, SDL_Texture* canvas, bool whole, const std::vector<SDL_Rect>& areas);
    // The window's pixels no longer follow the canvas (presented another way, or lost).
    void Reset() { mWholeSwaps = 0; }

    // The window pixels [first, last) of one axis that a bilinear scale of canvas span
    // [begin, end) from fromSize to toSize pixels reads, with a pixel to spare each side
    // for the rasteriser's rounding.
    static void Reach(int begin, int end, int fromSize, int toSize, int& first, int& last);

private:
    bool PresentAreas(SDL_Renderer* renderer, SDL_Texture* canvas, const std::vector<SDL_Rect>& areas);

    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
    CopySubBuffer mCopy = nullptr;
    void* mDisplay = nullptr;
    unsigned long mDrawable = 0;
    int mWholeSwaps = 0;  // whole frames swapped in a row at this size, up to 2
    int mWindowW = 0, mWindowH = 0;
    int mCanvasW = 0, mCanvasH = 0;
    std::vector<SDL_Rect> mSent;
};
