// render/: the window, its display modes and the renderer, and the way of a frame from the
// drawing calls to the window. It owns the display state below (canvas, desktop and
// window sizes, the scales and the canvas offset), the renderer (`gRenderer`), the window's
// display mode (WindowDisplay.h) and what the window system does with it (WindowSystem.h),
// the canvas texture each frame is drawn into (CanvasTarget.h), the recorder that redraws
// only what changed (FrameRecorder.h) with the software blender under it
// (SoftwareBlender.h), and the present into the window's surface (SurfacePresenter.h). It
// may use core/ (the log, the platform's window), the bottom floor, SDL and X11. It must not
// know anything drawn: no picture, texture file, font, widget, room or screen; it sees SDL
// textures, rectangles and calls, and the floors above draw through it.
//
// This unit: the display state, the display modes, the window size choice and the
// renderer. Everything is laid out on a 1360 x 768 canvas; these globals say how it maps
// onto the window.
#pragma once

#include <cstdint>
#include <set>
#include <string>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Rect;

extern int gVirtualWidth;
extern int gVirtualHeight;
// The eight display sizes below are globals named as the start-up and mode-change log lines
// print them ("mRealResolutionWidth = ..."), so a log reads straight against the code.
extern int mWidthBeforeStart;
extern int mHeightBeforeStart;
extern int mMaxResolutionWidth;
extern int mMaxResolutionHeight;
extern int mRealResolutionWidth;
extern int mRealResolutionHeight;
extern int mWindowedResolutionWidth;
extern int mWindowedResolutionHeight;
extern float gScaleX;
extern float gScaleY;
extern int gCanvasOffsetX;
extern int gCanvasOffsetY;
extern int gPortraitMode;
extern bool gAppActive;

// Every display global above, taken together and put back together: a new global of the
// display state goes in here too, so that what keeps the state (the tests' fresh start for
// each test) keeps all of it.
struct TDisplayGlobals {
    int virtualWidth = 0, virtualHeight = 0;
    int widthBeforeStart = 0, heightBeforeStart = 0;
    int maxWidth = 0, maxHeight = 0;
    int realWidth = 0, realHeight = 0;
    int windowedWidth = 0, windowedHeight = 0;
    float scaleX = 1.0f, scaleY = 1.0f;
    int offsetX = 0, offsetY = 0;
    int portrait = 0;
    bool active = true;

    // The globals as they are now.
    static TDisplayGlobals Take();
    // Sets every global to the values taken.
    void Restore() const;
};

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    float aspect = 1.0f;
    std::string name;
};

// Display modes ordered by area, largest first; a second mode of an equal area is dropped.
class DisplayModeList {
public:
    DisplayModeList() = default;
    ~DisplayModeList();
    DisplayModeList(const DisplayModeList&) = delete;
    DisplayModeList& operator=(const DisplayModeList&) = delete;
    // Takes ownership; returns false (and deletes the record) when its area is already listed.
    bool Add(DisplayMode* mode);
    // Convenience for building lists by hand.
    bool Add(uint32_t w, uint32_t h, uint32_t format);

    struct ByAreaDescending {
        bool operator()(const DisplayMode* a, const DisplayMode* b) const {
            return static_cast<uint64_t>(a->width) * a->height > static_cast<uint64_t>(b->width) * b->height;
        }
    };
    using Set = std::set<DisplayMode*, ByAreaDescending>;
    const Set& Modes() const { return mModes; }

private:
    Set mModes;
};

void ListDisplayModes(DisplayModeList& list);
// Lists the modes of display 0 and chooses the real and windowed sizes from them.
void ChooseRealResolution();
// The choice itself, over a given list; the desktop size comes from mWidthBeforeStart/mHeightBeforeStart.
void ChooseRealResolutionFrom(const DisplayModeList& list);
void ChooseWindowedResolution(const DisplayModeList& list);

// The arithmetic of a display mode change: the real size (step 2) and, when apply is set,
// the scales and the canvas offset for the size in use. Returns that size.
struct DisplaySize {
    int width;
    int height;
};
DisplaySize ComputeDisplayMode(bool fullscreen, bool apply);
// The scales and the canvas offset for a window of that size: one scale per axis, or the
// 4:3 crop that shows the middle 1024 canvas columns (windowed, or fullscreen on a desktop
// at most 1024 wide).
void SetCanvasScale(int width, int height, bool fullscreen);
// Window systems do not always give the size asked for (a fullscreen request without a
// window manager, a mode the display lacks, a window the user resized): this sets the
// scales and the offset for the size the renderer really draws at and whether the window
// really is fullscreen, so that drawing and pointer positions agree. True when they changed.
bool FitCanvasToWindow(SDL_Window* window);
// The two log lines written after every display mode computation.
void LogDisplayMode(bool fullscreen);
// Window pixels to canvas pixels, with the current scale and canvas offset (pointer input).
void WindowToCanvas(int32_t x, int32_t y, int32_t& outX, int32_t& outY);

class TRenderer {
public:
    // Wraps an existing renderer (tests draw into software renderers this way); owns it.
    explicit TRenderer(SDL_Renderer* existing) : mRenderer(existing) {}
    explicit TRenderer(SDL_Window* window);
    ~TRenderer();
    TRenderer(const TRenderer&) = delete;
    TRenderer& operator=(const TRenderer&) = delete;

    SDL_Renderer* GetRenderer() const { return mRenderer; }
    // Fills a rectangle of canvas pixels in the colour given as four floats 0..1 and
    // restores the draw colour. The rectangle is moved by the canvas offset here, as every
    // drawn position is, so callers never add it themselves.
    void FillRect(const SDL_Rect& canvasRect, const float color[4]);
    // Clips drawing to a rectangle of canvas pixels, moved by the canvas offset as every
    // drawn position is, so that the 4:3 crop cuts what full screen cuts; null clears it.
    void SetCanvasClip(const SDL_Rect* canvasRect);

    SDL_Renderer* mRenderer = nullptr;
    int mViewportX = 0;
    int mViewportY = 0;
    bool mIsDirect3D = false;
};

extern TRenderer* gRenderer;

// Replaces the renderer of the window: the one SDL_RENDER_DRIVER names, else SDL's
// accelerated one (with vsync) where there is a GPU and its software one where there is
// none (RendererChoice.h); software too when no accelerated one can be made.
void CreateRenderer(SDL_Window* window);
void DestroyRenderer();
// A one-pixel frame round a rectangle of canvas pixels (through FillRect, so moved by the
// canvas offset once); a band whose start lies left of or above the canvas is left out.
void DrawRectOutline(int x, int y, int w, int h, const float color[4]);
