#include "render/WindowSystem.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <type_traits>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

bool gXError = false;

int NoteXError(Display*, XErrorEvent*) {
    gXError = true;
    return 0;
}

// Runs the X requests of `requests` and waits for their answers: false when any failed, or
// when `requests` says it did not get done (a `requests` that returns nothing always does).
template <typename Requests>
bool WithoutXErrors(Display* display, Requests requests) {
    XSync(display, False);
    gXError = false;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(NoteXError);
    bool done = true;
    if constexpr (std::is_void_v<decltype(requests())>)
        requests();
    else
        done = requests();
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

// The picture WindowSystemMakePicture made in a shared-memory segment (one at a time: the
// window's first picture), and the segment.
struct SharedPicture {
    SDL_Surface* surface = nullptr;
    XShmSegmentInfo segment{};
};
SharedPicture gSharedPicture;

// The window's visual and depth, and the SDL format of its pixels: false unless they are
// 32 bits a pixel (24 or 32 deep) in a layout SDL names.
bool VisualFormatOf(Display* display, Window xwindow, XWindowAttributes& attributes, Uint32& format) {
    if (!XGetWindowAttributes(display, xwindow, &attributes) || !attributes.visual ||
        (attributes.depth != 24 && attributes.depth != 32))
        return false;
    const Visual* visual = attributes.visual;
    format = SDL_MasksToPixelFormatEnum(32, static_cast<Uint32>(visual->red_mask),
                                        static_cast<Uint32>(visual->green_mask),
                                        static_cast<Uint32>(visual->blue_mask), 0);
    return format != SDL_PIXELFORMAT_UNKNOWN;
}

bool InThisMachinesOrder(const XImage* image) {
    return (image->byte_order == LSBFirst) == (SDL_BYTEORDER == SDL_LIL_ENDIAN);
}

// Puts the shared picture into the drawable: the X server reads it from the segment, which
// it holds only for this put (attached, read, detached), so nothing is left attached once
// the requests have been answered.
bool PutShared(Display* display, Drawable drawable, GC gc, const XWindowAttributes& attributes) {
    SDL_Surface* pixels = gSharedPicture.surface;
    XShmSegmentInfo& segment = gSharedPicture.segment;
    XImage* image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                                    segment.shmaddr, &segment, static_cast<unsigned>(pixels->w),
                                    static_cast<unsigned>(pixels->h));
    if (!image) return false;
    bool put = false;
    if (image->bits_per_pixel == 32 && image->bytes_per_line == pixels->pitch && InThisMachinesOrder(image) &&
        XShmAttach(display, &segment)) {
        put = XShmPutImage(display, drawable, gc, image, 0, 0, 0, 0, static_cast<unsigned>(pixels->w),
                           static_cast<unsigned>(pixels->h), False);
        XShmDetach(display, &segment);
    }
    image->data = nullptr;  // the segment's
    XDestroyImage(image);
    return put;
}

// Sends the picture, in the visual's layout, through the connection into the drawable.
bool PutThroughConnection(Display* display, Drawable drawable, GC gc, const XWindowAttributes& attributes,
                          SDL_Surface* pixels) {
    XImage* image = XCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                                 static_cast<char*>(pixels->pixels), static_cast<unsigned>(pixels->w),
                                 static_cast<unsigned>(pixels->h), 32, pixels->pitch);
    if (!image) return false;
    // The pixels are 32-bit values in this machine's order; Xlib swaps them for a server of
    // the other order.
    image->byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    XPutImage(display, drawable, gc, image, 0, 0, 0, 0, static_cast<unsigned>(pixels->w),
              static_cast<unsigned>(pixels->h));
    image->data = nullptr;  // the surface's
    XDestroyImage(image);
    return true;
}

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

SDL_Surface* WindowSystemMakePicture(SDL_Window* window, int width, int height, Uint32 format) {
    if (width <= 0 || height <= 0) return nullptr;
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    XWindowAttributes attributes{};
    Uint32 visualFormat = SDL_PIXELFORMAT_UNKNOWN;
    // One segment at a time: a second picture, while the first is held, is an ordinary one.
    if (!gSharedPicture.surface && X11WindowOf(window, display, xwindow) &&
        WithoutXErrors(display, [&] {
            return XShmQueryExtension(display) && VisualFormatOf(display, xwindow, attributes, visualFormat);
        }) &&
        visualFormat == format) {
        const int pitch = width * 4;
        const int id = shmget(IPC_PRIVATE, static_cast<size_t>(pitch) * static_cast<size_t>(height), IPC_CREAT | 0600);
        void* address = id >= 0 ? shmat(id, nullptr, 0) : reinterpret_cast<void*>(-1);
        // Marked for removal at once, so that it goes with the game however the game ends;
        // Linux lets the X server attach it all the same while the game holds it.
        if (id >= 0) shmctl(id, IPC_RMID, nullptr);
        if (address != reinterpret_cast<void*>(-1)) {
            if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(address, width, height, 32, pitch, format)) {
                gSharedPicture.surface = surface;
                gSharedPicture.segment = XShmSegmentInfo{};
                gSharedPicture.segment.shmid = id;
                gSharedPicture.segment.shmaddr = static_cast<char*>(address);
                gSharedPicture.segment.readOnly = True;
                return surface;
            }
            shmdt(address);
        }
    }
#else
    (void)window;
#endif
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
}

void WindowSystemFreePicture(SDL_Surface* picture) {
    if (!picture) return;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (picture == gSharedPicture.surface) {
        // Made over the segment: its pixels are not SDL's to free. The X server holds none
        // of it (PutShared), so no request is needed, and none is made: the display may be
        // closed by now.
        void* address = gSharedPicture.segment.shmaddr;
        SDL_FreeSurface(picture);
        shmdt(address);
        gSharedPicture = SharedPicture();
        return;
    }
#endif
    SDL_FreeSurface(picture);
}

WindowSystemPictureShown WindowSystemShowPictureOnMap(SDL_Window* window, const SDL_Surface* picture) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    if (!picture || picture->w <= 0 || picture->h <= 0 || !X11WindowOf(window, display, xwindow))
        return WindowSystemPictureShown::kNot;
    XWindowAttributes attributes{};
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (!WithoutXErrors(display, [&] { return VisualFormatOf(display, xwindow, attributes, format); }))
        return WindowSystemPictureShown::kNot;
    // The picture in the window's pixel layout: its own pixels when they are in it (as a
    // picture made by WindowSystemMakePicture for the window is), else a converted copy.
    SDL_Surface* pixels = const_cast<SDL_Surface*>(picture);
    if (picture->format->format != format) pixels = SDL_ConvertSurfaceFormat(pixels, format, 0);
    if (!pixels) return WindowSystemPictureShown::kNot;
    const bool shared = pixels == gSharedPicture.surface;
    // Into a pixmap of the window's depth: through shared memory when the picture lies in
    // it, else (or when the X server refuses the segment: a display on another machine)
    // through the connection. The window keeps the pixmap as long as it is its background.
    const auto giveBackground = [&](bool throughSharedMemory) {
        Pixmap pixmap = 0;
        const bool put = WithoutXErrors(display, [&] {
            pixmap = XCreatePixmap(display, xwindow, static_cast<unsigned>(pixels->w), static_cast<unsigned>(pixels->h),
                                   static_cast<unsigned>(attributes.depth));
            GC gc = XCreateGC(display, pixmap, 0, nullptr);
            const bool done = throughSharedMemory ? PutShared(display, pixmap, gc, attributes)
                                                  : PutThroughConnection(display, pixmap, gc, attributes, pixels);
            XFreeGC(display, gc);
            return done;
        });
        // Given only once the picture is in it: a pixmap the X server could not fill would
        // show whatever its memory held.
        return WithoutXErrors(display, [&] {
            if (put) XSetWindowBackgroundPixmap(display, xwindow, pixmap);
            if (pixmap) XFreePixmap(display, pixmap);
            return put;
        });
    };
    WindowSystemPictureShown shown = WindowSystemPictureShown::kNot;
    if (shared && giveBackground(true))
        shown = WindowSystemPictureShown::kThroughSharedMemory;
    else if (giveBackground(false))
        shown = WindowSystemPictureShown::kThroughTheConnection;
    if (shown != WindowSystemPictureShown::kNot)
        gMapPicture = MapPicture{display, xwindow, pixels->w, pixels->h, SDL_GetTicks64()};
    if (pixels != picture) SDL_FreeSurface(pixels);
    return shown;
#else
    (void)window;
    (void)picture;
    return WindowSystemPictureShown::kNot;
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
    // Whether an X request failed does not matter here (the window may be gone): the picture
    // is let go all the same.
    WithoutXErrors(display, [&] {
        XWindowAttributes attributes;
        const bool fitted = XGetWindowAttributes(display, xwindow, &attributes) &&
                            attributes.map_state == IsViewable && attributes.width == held.width &&
                            attributes.height == held.height;
        if (!fitted && SDL_GetTicks64() - held.since < kLongestHoldMs) return;
        XSetWindowBackgroundPixmap(display, xwindow, None);
        gMapPicture = MapPicture();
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
