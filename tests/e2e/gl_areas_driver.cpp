// Checks, in a real X window on OpenGL over Mesa's software rasteriser, that a window
// brought up to date from the changed places of the canvas alone shows exactly what a
// whole present of the same canvas shows, and that places not named are really left as
// they were (so the check is not passed by whole presents).
// Usage: e2e_gl_areas_driver CANVAS_W CANVAS_H WINDOW_W WINDOW_H
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "core/Display.h"
#include "core/GlAreaPresenter.h"

namespace {

// Says what failed; false, for the checks to return.
bool Failed(const char* what) {
    std::printf("FAILED: %s (%s)\n", what, SDL_GetError());
    return false;
}

// Waits for a window event of that kind (SDL_WINDOWEVENT_EXPOSED, ...), up to 10 s.
bool WaitForWindowEvent(Uint8 kind) {
    for (;;) {
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, 10000)) return false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == kind) return true;
    }
}

// The window's pixels as the X server shows them.
std::vector<uint32_t> WindowPixels(SDL_Window* window, int w, int h) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    std::vector<uint32_t> pixels;
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return pixels;
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image) return pixels;
    pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
    return pixels;
}

long Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int w, const SDL_Rect& in) {
    long count = 0;
    for (int y = in.y; y < in.y + in.h; ++y)
        for (int x = in.x; x < in.x + in.w; ++x) count += a[static_cast<size_t>(y) * w + x] != b[static_cast<size_t>(y) * w + x];
    return count;
}

// A picture in which every pixel differs from its neighbours, so that a pixel taken from
// the wrong place, or left out, shows.
SDL_Texture* NoiseTexture(SDL_Renderer* renderer, int w, int h, uint32_t seed) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < w; ++x) row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

// Presents frames in which places of the canvas change, then checks the window against a
// whole present.
struct TCheck {
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* canvas;
    SDL_Texture* noise;
    SDL_Texture* other;
    int canvasW, canvasH;
    TGlAreaPresenter* presenter;

    void Draw(SDL_Texture* from, const SDL_Rect& area) {
        SDL_SetRenderTarget(renderer, canvas);
        SDL_RenderCopy(renderer, from, &area, &area);
        SDL_SetRenderTarget(renderer, nullptr);
    }
    bool Present(bool whole, const std::vector<SDL_Rect>& areas) {
        return presenter->Present(renderer, canvas, whole, areas);
    }

    bool Run(int windowW, int windowH) {
        SDL_SetTextureScaleMode(canvas, canvasW == windowW && canvasH == windowH ? SDL_ScaleModeNearest
                                                                                  : SDL_ScaleModeLinear);
        const SDL_Rect all{0, 0, canvasW, canvasH};
        Draw(noise, all);
        // The first present is whole: the window's size is new to the presenter.
        if (!Present(false, {all})) return Failed("whole present");
        // Places of every size and position, edges included, each drawn from the other picture.
        std::mt19937 random(7);
        for (int frame = 0; frame < 40; ++frame) {
            std::vector<SDL_Rect> areas;
            const int count = 1 + static_cast<int>(random() % 3);
            for (int i = 0; i < count; ++i) {
                SDL_Rect area;
                area.w = 1 + static_cast<int>(random() % (frame % 5 == 0 ? canvasW : 40));
                area.h = 1 + static_cast<int>(random() % (frame % 5 == 0 ? canvasH : 40));
                area.x = static_cast<int>(random() % static_cast<unsigned>(canvasW - area.w + 1));
                area.y = static_cast<int>(random() % static_cast<unsigned>(canvasH - area.h + 1));
                Draw(frame % 2 ? noise : other, area);
                areas.push_back(area);
            }
            if (!Present(false, areas)) return Failed("present of the changed places");
        }
        const std::vector<uint32_t> fromPlaces = WindowPixels(window, windowW, windowH);
        if (!Present(true, {})) return Failed("whole present");
        const std::vector<uint32_t> fromWhole = WindowPixels(window, windowW, windowH);
        if (fromPlaces.empty() || fromPlaces.size() != fromWhole.size()) return Failed("the window cannot be read");
        const long differ = Differences(fromPlaces, fromWhole, windowW, SDL_Rect{0, 0, windowW, windowH});
        std::printf("%ld of %d window pixels differ between places presented and a whole present\n", differ,
                    windowW * windowH);
        if (differ != 0) return false;

        // A place drawn but not named stays as it was; the place named is brought up to date.
        const SDL_Rect unnamed{canvasW / 8, canvasH / 8, canvasW / 4, canvasH / 4};
        const SDL_Rect named{canvasW / 2, canvasH / 2, canvasW / 4, canvasH / 4};
        Draw(other, unnamed);
        Draw(other, named);
        if (!Present(false, {named})) return Failed("present of the changed places");
        const std::vector<uint32_t> partly = WindowPixels(window, windowW, windowH);
        if (!Present(true, {})) return Failed("whole present");
        const std::vector<uint32_t> updated = WindowPixels(window, windowW, windowH);
        auto inWindow = [&](const SDL_Rect& r) {
            return SDL_Rect{r.x * windowW / canvasW + 2, r.y * windowH / canvasH + 2, r.w * windowW / canvasW - 4,
                            r.h * windowH / canvasH - 4};
        };
        const long unnamedLeft = Differences(partly, fromWhole, windowW, inWindow(unnamed));
        const long unnamedChanged = Differences(updated, fromWhole, windowW, inWindow(unnamed));
        const long namedBehind = Differences(partly, updated, windowW, inWindow(named));
        std::printf("unnamed place: %ld pixels changed before a whole present, %ld after; named place: %ld behind\n",
                    unnamedLeft, unnamedChanged, namedBehind);
        return unnamedLeft == 0 && unnamedChanged != 0 && namedBehind == 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::printf("usage: %s CANVAS_W CANVAS_H WINDOW_W WINDOW_H\n", argv[0]);
        return 2;
    }
    const int canvasW = std::atoi(argv[1]), canvasH = std::atoi(argv[2]);
    const int windowW = std::atoi(argv[3]), windowH = std::atoi(argv[4]);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        Failed("no video");
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("gl areas", 0, 0, windowW, windowH, SDL_WINDOW_OPENGL);
    if (!window) {
        Failed("no window");
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        Failed("no OpenGL renderer");
        return 1;
    }
    std::printf("OpenGL driver: %s\n", GlRendererName(renderer).c_str());
    TGlAreaPresenter presenter;
    if (!presenter.Suits(renderer)) {
        Failed("the changed places cannot be copied to this window");
        return 1;
    }
    // Shown and exposed before anything is read back from it.
    if (!WaitForWindowEvent(SDL_WINDOWEVENT_EXPOSED)) {
        Failed("the window was never exposed");
        return 1;
    }
    SDL_Texture* canvas =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, canvasW, canvasH);
    SDL_Texture* noise = NoiseTexture(renderer, canvasW, canvasH, 1);
    SDL_Texture* other = NoiseTexture(renderer, canvasW, canvasH, 2);
    if (!canvas || !noise || !other) {
        Failed("no textures");
        return 1;
    }
    SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
    TCheck check{window, renderer, canvas, noise, other, canvasW, canvasH, &presenter};
    if (!check.Run(windowW, windowH)) return 1;
    // A window of another size gets a new back buffer, which must fill before places are
    // copied from it.
    SDL_SetWindowSize(window, windowW - 100, windowH - 50);
    if (!WaitForWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)) {
        Failed("the window never took its new size");
        return 1;
    }
    std::printf("window resized to %d x %d\n", windowW - 100, windowH - 50);
    if (!check.Run(windowW - 100, windowH - 50)) return 1;
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::printf("ok\n");
    return 0;
}
