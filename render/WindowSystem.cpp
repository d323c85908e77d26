#include "render/WindowSystem.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

bool gXError = false;

int NoteXError(Display*, XErrorEvent*) {
    gXError = true;
    return 0;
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
    XSync(display, False);
    gXError = false;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(NoteXError);
    Window self = ReadWindowProperty(display, manager, check);
    XSync(display, False);
    XSetErrorHandler(previous);
    return !gXError && self == manager;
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

}  // namespace
#endif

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
