#include "render/WindowSystem.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

bool gXError = false;

int NoteXError(Display*, XErrorEvent*) {
    gXError = true;
    return 0;
}

// Runs the X requests of `requests` and waits for their answers: false when any failed.
template <typename Requests>
bool WithoutXErrors(Display* display, Requests requests) {
    XSync(display, False);
    gXError = false;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(NoteXError);
    const bool done = requests();
    XSync(display, False);
    XSetErrorHandler(previous);
    return done && !gXError;
}

// The one window id a window property holds, or 0 (also when reading it failed, as it does
// for a window that no longer exists).
Window ReadWindowProperty(Display* display, Window window, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window value = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        value = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return value;
}

// A window manager that follows the desktop conventions names its check window on the
// root and on that window itself; a stale root entry left by a manager that quit names a
// window that is gone.
bool HasWindowManager(Display* display, Window root) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Window manager = ReadWindowProperty(display, root, check);
    if (!manager) return false;
    return WithoutXErrors(display, [&] { return ReadWindowProperty(display, manager, check) == manager; });
}

bool AnnouncesFullscreen(Display* display, Window root) {
    Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (supported == None || fullscreen == None) return false;
    bool found = false;
    long offset = 0;
    for (;;) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, root, supported, offset, 1024, False, XA_ATOM, &type, &format, &count,
                               &after, &data) != Success) {
            return found;
        }
        if (type == XA_ATOM && format == 32 && data) {
            const Atom* atoms = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == fullscreen;
        }
        if (data) XFree(data);
        if (found || after == 0 || count == 0) return found;
        offset += static_cast<long>(count);
    }
}

// The picture given as a window's background until the game's presents reach the window.
struct MapPicture {
    Display* display = nullptr;
    Window window = 0;
    int width = 0;
    int height = 0;
    Uint64 since = 0;
};
MapPicture gMapPicture;

bool X11WindowOf(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) {
        SDL_ClearError();
        return false;
    }
    if (info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

}  // namespace
#endif

bool WindowSystemFullscreenFromMap(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) || !X11WindowOf(window, display, xwindow))
        return false;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    return WithoutXErrors(display, [&] {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, xwindow, &attributes) || attributes.map_state != IsUnmapped) return false;
        // The states SDL set (maximized, among them) stay; full screen joins them.
        std::vector<Atom> states;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, xwindow, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
                Success &&
            type == XA_ATOM && format == 32 && data) {
            const Atom* atoms = reinterpret_cast<const Atom*>(data);
            states.assign(atoms, atoms + count);
        }
        if (data) XFree(data);
        if (std::find(states.begin(), states.end(), fullscreen) == states.end()) states.push_back(fullscreen);
        XChangeProperty(display, xwindow, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
        // SDL keeps a window that cannot be resized to its windowed size through its size
        // hints, and a window manager keeps a full-screen window to them too; SDL lifts them
        // when it makes a shown window full screen, and puts them back when it leaves.
        if (XSizeHints* hints = XAllocSizeHints()) {
            long supplied = 0;
            if (XGetWMNormalHints(display, xwindow, hints, &supplied)) {
                hints->flags &= ~(PMinSize | PMaxSize);
                XSetWMNormalHints(display, xwindow, hints);
            }
            XFree(hints);
        }
        return true;
    });
#else
    (void)window;
    return false;
#endif
}

bool WindowSystemShowPictureOnMap(SDL_Window* window, const SDL_Surface* picture) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    if (!picture || picture->w <= 0 || picture->h <= 0 || !X11WindowOf(window, display, xwindow)) return false;
    return WithoutXErrors(display, [&] {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, xwindow, &attributes) || !attributes.visual ||
            (attributes.depth != 24 && attributes.depth != 32))
            return false;
        // The picture in the pixel layout of the window's visual, 32 bits a pixel.
        const Visual* visual = attributes.visual;
        const Uint32 format = SDL_MasksToPixelFormatEnum(32, static_cast<Uint32>(visual->red_mask),
                                                         static_cast<Uint32>(visual->green_mask),
                                                         static_cast<Uint32>(visual->blue_mask), 0);
        if (format == SDL_PIXELFORMAT_UNKNOWN) return false;
        SDL_Surface* pixels = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(picture), format, 0);
        if (!pixels) return false;
        XImage* image = XCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                                     static_cast<char*>(pixels->pixels), static_cast<unsigned>(pixels->w),
                                     static_cast<unsigned>(pixels->h), 32, pixels->pitch);
        if (!image) {
            SDL_FreeSurface(pixels);
            return false;
        }
        // The pixels are 32-bit values in this machine's order; Xlib swaps them for a server
        // of the other order.
        image->byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
        const Pixmap pixmap = XCreatePixmap(display, xwindow, static_cast<unsigned>(pixels->w),
                                            static_cast<unsigned>(pixels->h), static_cast<unsigned>(attributes.depth));
        GC gc = XCreateGC(display, pixmap, 0, nullptr);
        XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(pixels->w),
                  static_cast<unsigned>(pixels->h));
        XFreeGC(display, gc);
        image->data = nullptr;  // the surface's, freed below
        XDestroyImage(image);
        // The window keeps the pixmap as long as it is its background.
        XSetWindowBackgroundPixmap(display, xwindow, pixmap);
        XFreePixmap(display, pixmap);
        gMapPicture = MapPicture{display, xwindow, pixels->w, pixels->h, SDL_GetTicks64()};
        SDL_FreeSurface(pixels);
        return true;
    });
#else
    (void)window;
    (void)picture;
    return false;
#endif
}

void WindowSystemLetMapPictureGo(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!gMapPicture.display) return;
    Display* display = nullptr;
    Window xwindow = 0;
    // A window that is not the one given the picture any more (it was made again) holds none.
    if (!X11WindowOf(window, display, xwindow) || display != gMapPicture.display || xwindow != gMapPicture.window) {
        gMapPicture = MapPicture();
        return;
    }
    constexpr Uint64 kLongestHoldMs = 2000;
    const MapPicture held = gMapPicture;
    WithoutXErrors(display, [&] {
        XWindowAttributes attributes;
        const bool fitted = XGetWindowAttributes(display, xwindow, &attributes) &&
                            attributes.map_state == IsViewable && attributes.width == held.width &&
                            attributes.height == held.height;
        if (!fitted && SDL_GetTicks64() - held.since < kLongestHoldMs) return true;
        XSetWindowBackgroundPixmap(display, xwindow, None);
        gMapPicture = MapPicture();
        return true;
    });
#else
    (void)window;
#endif
}

bool WindowSystemShowsFullscreen(SDL_Window* window) {
    if (!window) return true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) {
        SDL_ClearError();  // drivers without window-manager information answer with an error
        return true;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        Display* display = info.info.x11.display;
        Window root = DefaultRootWindow(display);
        return HasWindowManager(display, root) && AnnouncesFullscreen(display, root);
    }
#endif
    return true;
}
