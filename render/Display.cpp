/*
 * Picks screen and window sizes, works out how the virtual canvas maps onto the window, and
 * creates and wraps the SDL renderer that draws in canvas coordinates. The state is a set of
 * globals: ChooseRealResolution derives the portrait flag and the windowed size from the display's
 * modes, and ComputeDisplayMode relies on both. SetCanvasScale turns an output size into the
 * scales and the horizontal crop offset, FitCanvasToWindow runs it again for the window's actual
 * size, and WindowToCanvas inverts the result. Clipping and filling add the crop offset and go
 * through the frame recorder, so that they belong to the recorded frame.
 */
#include "render/Display.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Log.h"
#include "render/CanvasTarget.h"
#include "render/FrameRecorder.h"
#include "render/RendererChoice.h"

int gVirtualWidth = 1280;
int gVirtualHeight = 768;
int mWidthBeforeStart = 1280;
int mHeightBeforeStart = 768;
// A floor as well as a start value: the modes found can only raise it, so with an empty mode list
// it stays as it is.
int mMaxResolutionWidth = 1280;
int mMaxResolutionHeight = 768;
int mRealResolutionWidth = 1280;
int mRealResolutionHeight = 768;
int mWindowedResolutionWidth = 1280;
int mWindowedResolutionHeight = 768;
float gScaleX = 1.0f;
float gScaleY = 1.0f;
// In canvas units and added before scaling. A negative offset crops both sides: -168 on a canvas
// 1360 wide leaves 1360 - 336 = 1024 visible columns.
int gCanvasOffsetX = 0;
int gCanvasOffsetY = 0;
int gPortraitMode = 0;
bool gAppActive = true;

TRenderer* gRenderer = nullptr;

// Copies the display globals by value so that Restore can put them back. gRenderer is not among
// them, so a renderer made or destroyed in between stays that way.
TDisplayGlobals TDisplayGlobals::Take() {
    TDisplayGlobals taken;
    taken.virtualWidth = gVirtualWidth, taken.virtualHeight = gVirtualHeight;
    taken.widthBeforeStart = mWidthBeforeStart, taken.heightBeforeStart = mHeightBeforeStart;
    taken.maxWidth = mMaxResolutionWidth, taken.maxHeight = mMaxResolutionHeight;
    taken.realWidth = mRealResolutionWidth, taken.realHeight = mRealResolutionHeight;
    taken.windowedWidth = mWindowedResolutionWidth, taken.windowedHeight = mWindowedResolutionHeight;
    taken.scaleX = gScaleX, taken.scaleY = gScaleY;
    taken.offsetX = gCanvasOffsetX, taken.offsetY = gCanvasOffsetY;
    taken.portrait = gPortraitMode;
    taken.active = gAppActive;
    return taken;
}

void TDisplayGlobals::Restore() const {
    gVirtualWidth = virtualWidth, gVirtualHeight = virtualHeight;
    mWidthBeforeStart = widthBeforeStart, mHeightBeforeStart = heightBeforeStart;
    mMaxResolutionWidth = maxWidth, mMaxResolutionHeight = maxHeight;
    mRealResolutionWidth = realWidth, mRealResolutionHeight = realHeight;
    mWindowedResolutionWidth = windowedWidth, mWindowedResolutionHeight = windowedHeight;
    gScaleX = scaleX, gScaleY = scaleY;
    gCanvasOffsetX = offsetX, gCanvasOffsetY = offsetY;
    gPortraitMode = portrait;
    gAppActive = active;
}

DisplayModeList::~DisplayModeList() {
    for (DisplayMode* m : mModes) delete m;
}

// Takes ownership whatever the answer: a mode the set already holds is deleted here, so the caller
// must not touch the pointer after false.
bool DisplayModeList::Add(DisplayMode* mode) {
    if (!mode) return false;
    if (!mModes.insert(mode).second) {
        delete mode;
        return false;
    }
    return true;
}

bool DisplayModeList::Add(uint32_t w, uint32_t h, uint32_t format) {
    auto* m = new DisplayMode();
    m->width = w;
    m->height = h;
    m->format = format;
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Longer side over shorter, so 1024x768 and 768x1024 both give 4/3. A zero side gives 0
    // instead of a division by zero.
    m->aspect = std::min(fw, fh) > 0 ? std::max(fw, fh) / std::min(fw, fh) : 0.0f;
    return Add(m);
}

void ListDisplayModes(DisplayModeList& list) {
    // A failed query returns a negative count, which skips the loop and leaves the list empty; the
    // callers then fall back on their defaults.
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
        if (mode.format != SDL_PIXELFORMAT_RGB888) continue;
        list.Add(static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h), mode.format);
    }
}

void ChooseRealResolution() {
    DisplayModeList list;
    ListDisplayModes(list);
    ChooseRealResolutionFrom(list);
}

// Width and height maxima are raised separately, so they may come from different modes. The real
// resolution is then capped by the canvas: a 1920x1080 maximum with a 1280x768 canvas gives
// 1280x768, or 768x1280 once swapped for portrait.
void ChooseRealResolutionFrom(const DisplayModeList& list) {
    for (const DisplayMode* m : list.Modes()) {
        mMaxResolutionWidth = static_cast<int>(std::max(static_cast<uint32_t>(mMaxResolutionWidth), m->width));
        mMaxResolutionHeight = static_cast<int>(std::max(static_cast<uint32_t>(mMaxResolutionHeight), m->height));
        GetLog()->Write("screen resolution %d %d", m->width, m->height);
    }
    mRealResolutionWidth = static_cast<int>(
        std::min(static_cast<uint32_t>(mMaxResolutionWidth), static_cast<uint32_t>(gVirtualWidth)));
    mRealResolutionHeight = static_cast<int>(
        std::min(static_cast<uint32_t>(mMaxResolutionHeight), static_cast<uint32_t>(gVirtualHeight)));
    // ComputeDisplayMode branches on this flag, so the choice here has to run before it.
    gPortraitMode = mWidthBeforeStart < mHeightBeforeStart ? 1 : 0;
    if (gPortraitMode) {
        GetLog()->Write("portrait mode");
        std::swap(mRealResolutionWidth, mRealResolutionHeight);
    }
    GetLog()->Write("mRealResolutionWidth =  %d  mRealResolutionHeight = %d", mRealResolutionWidth,
                    mRealResolutionHeight);
    ChooseWindowedResolution(list);
}

void ChooseWindowedResolution(const DisplayModeList& list) {
    // The canvas's own shape is tried over the whole list before 4:3 gets a turn. Comparing floats
    // exactly works because equal ratios divide to the same float: 800/480 and 1280/768 match.
    const float passes[2] = {static_cast<float>(gVirtualWidth) / static_cast<float>(gVirtualHeight), 4.0f / 3.0f};
    for (float aspect : passes) {
        for (const DisplayMode* m : list.Modes()) {
            // The mode must be strictly smaller than the size before the start in both directions,
            // and no larger than the canvas. The first match in the list's order wins.
            if (m->aspect == aspect && m->width < static_cast<uint32_t>(mWidthBeforeStart) &&
                m->height < static_cast<uint32_t>(mHeightBeforeStart) &&
                m->width <= static_cast<uint32_t>(gVirtualWidth) &&
                m->height <= static_cast<uint32_t>(gVirtualHeight)) {
                mWindowedResolutionWidth = static_cast<int>(m->width);
                mWindowedResolutionHeight = static_cast<int>(m->height);
                return;
            }
        }
    }
    mWindowedResolutionWidth = 800;
    mWindowedResolutionHeight = 600;
}

// Rewrites the real resolution in both cases, but returns it only for fullscreen; a window gets
// the size ChooseWindowedResolution found. With apply false the scales and the offset stay
// untouched, so a caller can just ask for the size.
DisplaySize ComputeDisplayMode(bool fullscreen, bool apply) {
    mRealResolutionWidth = mWidthBeforeStart;
    mRealResolutionHeight = mHeightBeforeStart;
    if (gPortraitMode == 0) {
        // Either side being small is enough: 1366x768 has the width but not the height, so its
        // real resolution becomes 800x600, while 1920x1080 is kept.
        if (!fullscreen && (mWidthBeforeStart <= 1024 || mHeightBeforeStart <= 800)) {
            mRealResolutionWidth = 800;
            mRealResolutionHeight = 600;
        }
    } else if (fullscreen) {
        mRealResolutionHeight = 1280;
    } else if (mWidthBeforeStart <= 800 || mHeightBeforeStart <= 1024) {
        mRealResolutionWidth = 600;
        mRealResolutionHeight = 800;
    } else {
        mRealResolutionHeight = 1280;
    }
    DisplaySize size = fullscreen ? DisplaySize{mRealResolutionWidth, mRealResolutionHeight}
                                  : DisplaySize{mWindowedResolutionWidth, mWindowedResolutionHeight};
    if (apply) SetCanvasScale(size.width, size.height, fullscreen);
    return size;
}

void SetCanvasScale(int width, int height, bool fullscreen) {
    // Cleared first, so that leaving a 4:3 size also drops its crop.
    gCanvasOffsetX = 0;
    float w = static_cast<float>(width), h = static_cast<float>(height);
    gScaleX = w / static_cast<float>(gVirtualWidth);
    float aspect = std::min(w, h) > 0 ? std::max(w, h) / std::min(w, h) : 0.0f;
    // At 4:3 the middle 1024 columns fill the width instead of the whole canvas being squeezed in.
    // For 800x600 and a canvas 768 high both scales come out as 0.78125, so nothing is distorted.
    // Fullscreen with a before-start width above 1024 skips the crop and fits the full canvas
    // width.
    if (aspect == 4.0f / 3.0f && (!fullscreen || mWidthBeforeStart <= 1024)) {
        gScaleX = w / 1024.0f;
        gCanvasOffsetX = -168;
    }
    gScaleY = h / static_cast<float>(gVirtualHeight);
}

// Returns true only when a scale or the offset really changed; a missing window, an empty size and
// an unchanged mapping all answer false.
bool FitCanvasToWindow(SDL_Window* window) {
    if (!window) return false;
    int w = 0, h = 0;
    // The renderer's output is what the scales map onto; without one, the window itself.
    // While a texture is the renderer's target (the first picture is drawn into the canvas
    // before its window is shown), SDL reports the texture as the output: the window's size
    // in pixels is then the output's.
    SDL_Renderer* renderer = gRenderer ? gRenderer->GetRenderer() : nullptr;
    if (renderer && SDL_GetRenderTarget(renderer))
        SDL_GetWindowSizeInPixels(window, &w, &h);
    else if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0)
        SDL_GetWindowSize(window, &w, &h);
    // A zero size would make a scale 0, by which WindowToCanvas divides.
    if (w <= 0 || h <= 0) return false;
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    // Kept before SetCanvasScale overwrites the globals, for the comparison below. The same size
    // gives the same floats, so comparing exactly is enough.
    const float scaleX = gScaleX, scaleY = gScaleY;
    const int offsetX = gCanvasOffsetX;
    SetCanvasScale(w, h, fullscreen);
    if (scaleX == gScaleX && scaleY == gScaleY && offsetX == gCanvasOffsetX) return false;
    GetLog()->Write("window is %dx%d%s: scalex=%f scaley=%f offsetx = %d", w, h, fullscreen ? " fullscreen" : "",
                    gScaleX, gScaleY, gCanvasOffsetX);
    return true;
}

void LogDisplayMode(bool fullscreen) {
    GetLog()->Write(
        "update display fullscreen = %d mRealResolutionWidth =  %d  mRealResolutionHeight = %d  "
        "mWindowedResolutionWidth =  %d  mWindowedResolutionHeight = %d offsetx = %d  offsety = %d",
        fullscreen ? 1 : 0, mRealResolutionWidth, mRealResolutionHeight, mWindowedResolutionWidth,
        mWindowedResolutionHeight, gCanvasOffsetX, gCanvasOffsetY);
    GetLog()->Write("scalex=%f scaley=%f", gScaleX, gScaleY);
}

// Undoes the scale first and the offset second, the reverse of drawing. In an 800x600 window
// cropped at 4:3, x = 400 becomes 512 + 168 = 680, the middle of a canvas 1360 wide. Fractions are
// cut towards zero.
void WindowToCanvas(int32_t x, int32_t y, int32_t& outX, int32_t& outY) {
    outX = static_cast<int32_t>(static_cast<float>(x) * (1.0f / gScaleX) - static_cast<float>(gCanvasOffsetX));
    outY = static_cast<int32_t>(static_cast<float>(y) * (1.0f / gScaleY) - static_cast<float>(gCanvasOffsetY));
}

namespace {
// The window's own surface, not one more OpenGL texture behind it; put back when the
// software renderer cannot be made.
SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
    // Has to be set before the renderer is created, since SDL consults it when it sets up the
    // window surface. It stays set on success.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    return renderer;
}
}  // namespace

// Tries the chosen kind first, then an accelerated renderer, then the software one. If all fail,
// mRenderer stays null while the object still exists. Each failure is added to the reason, so the
// last log line tells the whole path.
TRenderer::TRenderer(SDL_Window* window) {
    // A renderer named in SDL_RENDER_DRIVER is SDL's to make; otherwise, or when SDL has no
    // renderer of that name, the game chooses (RendererChoice.h).
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    std::string asked = "SDL_RENDER_DRIVER not set", known;
    RendererDecision decision;
    if (named && *named) {
        asked = std::string("SDL_RENDER_DRIVER=\"") + named + "\"";
        if (SdlKnowsRenderDriver(named, known)) {
            // This choice only skips the software attempt; SDL_CreateRenderer, called with index
            // -1, then takes the driver from the hint itself.
            decision = {RendererChoice::kAccelerated, "SDL_RENDER_DRIVER names it"};
        } else {
            // SDL would pass over the name and make whatever renderer comes first.
            GetLog()->Write("SDL_RENDER_DRIVER=\"%s\" names no renderer SDL knows (%s): the game chooses", named,
                            known.c_str());
            asked += " (unknown)";
            // From here an unknown name counts as none, so ChooseRenderer decides below.
            named = nullptr;
        }
    }
    if (!named || !*named) decision = ChooseRenderer();
    std::string why = decision.why;
    if (decision.choice == RendererChoice::kSoftware) {
        mRenderer = CreateSoftwareRenderer(window);
        // A window system without a surface of its own: OpenGL it is.
        if (!mRenderer) {
            GetLog()->Write("software renderer unavailable (%s), asking for OpenGL", SDL_GetError());
            why += "; the software renderer could not be made";
        }
    }
    if (!mRenderer) mRenderer = SDL_CreateRenderer(window, -1, kAcceleratedFlags);
    if (!mRenderer) {
        // Headless and some virtual displays offer no accelerated renderer.
        GetLog()->Write("accelerated renderer unavailable (%s), using the software renderer", SDL_GetError());
        why += "; the accelerated renderer could not be made";
        // Not a plain repeat when software was tried first: that attempt reset the framebuffer
        // hint on failing, so SDL picks the surface its own way here.
        mRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    SDL_RendererInfo info;
    const bool described = mRenderer && SDL_GetRendererInfo(mRenderer, &info) == 0 && info.name;
    // Matches the whole name, so SDL's "direct3d11" does not count.
    if (described) mIsDirect3D = std::string(info.name) == "direct3d";
    GetLog()->Write("renderer: %s; chosen: %s, because %s", asked.c_str(), described ? info.name : "none",
                    why.c_str());
}

TRenderer::~TRenderer() {
    // The canvas texture belongs to this renderer and goes before it.
    if (GetCanvasTarget().GetRenderer() == mRenderer) GetCanvasTarget().Release();
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
}

// Null lifts the clip. Only the crop offset is applied here, not the scale.
void TRenderer::SetCanvasClip(const SDL_Rect* canvasRect) {
    if (!mRenderer) return;
    if (!canvasRect) {
        GetFrameRecorder().SetClipRect(mRenderer, nullptr);
        return;
    }
    const SDL_Rect shifted{canvasRect->x + gCanvasOffsetX, canvasRect->y + gCanvasOffsetY, canvasRect->w,
                           canvasRect->h};
    GetFrameRecorder().SetClipRect(mRenderer, &shifted);
}

// Needs a live mRenderer, which is not checked. The renderer's draw colour is read first and set
// again afterwards, so other drawing does not inherit this one.
void TRenderer::FillRect(const SDL_Rect& canvasRect, const float color[4]) {
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(mRenderer, &r, &g, &b, &a);
    float saved[4] = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    // Colours come from description files: anything outside 0..1 (or not a number) is
    // clamped before the conversion, which would otherwise overflow or wrap around.
    auto byte = [](float f) {
        // NaN needs its own test because it passes through min and max unchanged. The product is
        // truncated: 0.5 gives 127, 1.5 gives 255 and -1 gives 0.
        const float unit = std::isnan(f) ? 0.0f : std::min(std::max(f, 0.0f), 1.0f);
        return static_cast<Uint8>(static_cast<int>(unit * 255.0f));
    };
    SDL_SetRenderDrawColor(mRenderer, byte(color[0]), byte(color[1]), byte(color[2]), byte(color[3]));
    const SDL_Rect shifted{canvasRect.x + gCanvasOffsetX, canvasRect.y + gCanvasOffsetY, canvasRect.w, canvasRect.h};
    GetFrameRecorder().FillRect(mRenderer, shifted);
    SDL_SetRenderDrawColor(mRenderer, byte(saved[0]), byte(saved[1]), byte(saved[2]), byte(saved[3]));
}

void CreateRenderer(SDL_Window* window) {
    // The old renderer goes first because SDL allows a window only one.
    DestroyRenderer();
    gRenderer = new TRenderer(window);
}

void DestroyRenderer() {
    delete gRenderer;
    // Nulled because drawing and FitCanvasToWindow test this pointer to learn whether there is a
    // renderer.
    gRenderer = nullptr;
}

// Four strips one unit thick, inside the rectangle: for x = 10 and w = 5 the right one is at 14. A
// strip starting at a negative coordinate is left out whole, not trimmed.
void DrawRectOutline(int x, int y, int w, int h, const float color[4]) {
    if (!gRenderer) return;
    if (y >= 0 && x >= 0) gRenderer->FillRect(SDL_Rect{x, y, w, 1}, color);
    if (y + h - 1 >= 0 && x >= 0) gRenderer->FillRect(SDL_Rect{x, y + h - 1, w, 1}, color);
    if (y >= 0 && x >= 0) gRenderer->FillRect(SDL_Rect{x, y, 1, h}, color);
    if (y >= 0 && x + w - 1 >= 0) gRenderer->FillRect(SDL_Rect{x + w - 1, y, 1, h}, color);
}
