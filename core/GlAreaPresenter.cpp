#include "core/GlAreaPresenter.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

#include "core/Display.h"

namespace {

// Whether a space-separated extension list names `name` as a whole word.
bool ListsExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// X errors met while parts of the back buffer are copied: the copy is then given up for a
// whole present. SDL's own handler would end the game (and first asks the server to put
// the screen mode back, from inside Xlib's error path, where that request never returns).
int gCopyErrors = 0;
int CountCopyError(Display*, XErrorEvent*) {
    ++gCopyErrors;
    return 0;
}
#endif

}  // namespace

void TGlAreaPresenter::Reach(int begin, int end, int fromSize, int toSize, int& first, int& last) {
    first = last = 0;
    if (fromSize <= 0 || toSize <= 0 || end <= begin) return;
    // Window pixel i samples the canvas at (i + 0.5) * from / to - 0.5 and blends the pixel
    // there with the next one, so it reads [begin, end) when that position lies in
    // [begin - 1, end).
    const double ratio = static_cast<double>(toSize) / fromSize;
    first = static_cast<int>(std::floor((begin - 0.5) * ratio - 0.5)) - 1;
    last = static_cast<int>(std::ceil((end + 0.5) * ratio - 0.5)) + 1;
    first = std::clamp(first, 0, toSize);
    last = std::clamp(last, first, toSize);
}

bool TGlAreaPresenter::Suits(SDL_Renderer* renderer) {
    mCopy = nullptr;
    mWholeSwaps = 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_Window* window = renderer ? SDL_RenderGetWindow(renderer) : nullptr;
    if (!window || !IsSoftwareRasteriser(GlRendererName(renderer).c_str())) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) {
        SDL_ClearError();
        return false;
    }
    if (info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return false;
    using QueryExtensions = const char* (*)(Display*, int);
    auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    Display* display = info.info.x11.display;
    if (!query || !ListsExtension(query(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer")) return false;
    mCopy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    mDisplay = display;
    mDrawable = info.info.x11.window;
    return mCopy != nullptr;
#else
    return false;
#endif
}

bool TGlAreaPresenter::Present(SDL_Renderer* renderer, SDL_Texture* canvas, bool whole,
                               const std::vector<SDL_Rect>& areas) {
    int canvasW = 0, canvasH = 0, windowW = 0, windowH = 0;
    if (!mCopy || !canvas || SDL_QueryTexture(canvas, nullptr, nullptr, &canvasW, &canvasH) != 0 ||
        SDL_GetRendererOutputSize(renderer, &windowW, &windowH) != 0 || canvasW <= 0 || canvasH <= 0 ||
        windowW <= 0 || windowH <= 0) {
        mWholeSwaps = 0;
        return false;
    }
    if (canvasW != mCanvasW || canvasH != mCanvasH || windowW != mWindowW || windowH != mWindowH) mWholeSwaps = 0;
    mCanvasW = canvasW;
    mCanvasH = canvasH;
    mWindowW = windowW;
    mWindowH = windowH;
    if (!whole && !areas.empty() && mWholeSwaps >= 2 && PresentAreas(renderer, canvas, areas)) return true;
    // Whole: the renderer's own copy and swap. A software rasteriser gets no word from X
    // when the window changes size: it asks at a swap or a new viewport, and makes its back
    // buffer at the size it finds for the frame after (a buffer of the same size keeps its
    // pixels through swaps). Parts are drawn and copied only once two whole frames at this
    // size have been swapped: the back buffer then holds the whole frame at the right size.
    SDL_RenderCopy(renderer, canvas, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    mWholeSwaps = std::min(mWholeSwaps + 1, 2);
    return true;
}

bool TGlAreaPresenter::PresentAreas(SDL_Renderer* renderer, SDL_Texture* canvas, const std::vector<SDL_Rect>& areas) {
    mSent.clear();
    for (const SDL_Rect& area : areas) {
        SDL_Rect sent;
        int right = 0, bottom = 0;
        Reach(area.x, area.x + area.w, mCanvasW, mWindowW, sent.x, right);
        Reach(area.y, area.y + area.h, mCanvasH, mWindowH, sent.y, bottom);
        sent.w = right - sent.x;
        sent.h = bottom - sent.y;
        if (sent.w > 0 && sent.h > 0) mSent.push_back(sent);
    }
    // The whole canvas is copied over the whole window each time, clipped to the places sent:
    // each pixel drawn comes out as it does in an unclipped copy.
    bool drawn = true;
    for (const SDL_Rect& sent : mSent)
        if (SDL_RenderSetClipRect(renderer, &sent) != 0 || SDL_RenderCopy(renderer, canvas, nullptr, nullptr) != 0) {
            drawn = false;
            break;
        }
    SDL_RenderSetClipRect(renderer, nullptr);
    if (!drawn || SDL_RenderFlush(renderer) != 0) {
        mWholeSwaps = 0;
        return false;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    auto* display = static_cast<Display*>(mDisplay);
    gCopyErrors = 0;
    XErrorHandler previous = XSetErrorHandler(CountCopyError);
    // GLX counts rows from the bottom of the window.
    for (const SDL_Rect& sent : mSent) mCopy(mDisplay, mDrawable, sent.x, mWindowH - sent.y - sent.h, sent.w, sent.h);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (gCopyErrors == 0) return true;
#endif
    mWholeSwaps = 0;
    return false;
}
