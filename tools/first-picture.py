#!/usr/bin/env python3
"""Waits for the first drawn picture in a rectangle of an X screen and prints when it came.

Usage: first-picture.py STARTED_NS X Y WIDTH HEIGHT TIMEOUT_S [PID]
       first-picture.py --window NAME TIMEOUT_S

Reads the screen in this process, through one connection to the X server kept open
(XGetImage of the middle half of the rectangle, a few milliseconds a look; a new xwd
process for each look took 145 to 426 ms on a loaded machine, longer than the
differences it was meant to show), again and again without a pause. A mapped window that
nothing has drawn into yet is one colour (black, or a toolkit's plain background); a drawn
picture has many. The first look whose middle holds at least MIN_COLOURS colours on a
sparse grid is the first picture; the time printed is milliseconds from STARTED_NS (a
time.time_ns() value, as `date +%s%N` gives) to the end of that look. Exits 1 when none
came within the timeout, or once the process PID (when given) has ended.

With --window it first waits for the window itself: started before the program it
watches (Python's own start-up takes most of a second on a busy machine and would
otherwise count as the program's), it prints "ready", then reads "STARTED_NS PID" from
standard input, looks (through the same connection, without a pause) for a viewable
window whose name matches NAME (a regular expression), and prints
"SHOWN_MS PICTURE_MS PICTURE_CPU_MS": when the window was first seen, when its first
picture was, and the processor time the process (all its threads, as the kernel counts
them in nanoseconds) had used by the look that saw the picture.
"""
import ctypes
import ctypes.util
import os
import re
import sys
import time

MIN_COLOURS = 16
STEP = 4  # grid spacing of the samples, in pixels

ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFFFFFFFFFF
IS_VIEWABLE = 2


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as they are read here.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class Screen:
    """One connection to the X server of $DISPLAY, kept for every look."""

    def __init__(self):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x = self.x
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.POINTER(XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                         ctypes.c_long, ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                            ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        # A window that goes away between two requests must not end the watcher.
        handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self._ignore_errors = handler_type(lambda display, event: 0)
        x.XSetErrorHandler.argtypes = [handler_type]
        x.XSetErrorHandler(self._ignore_errors)
        self.display = x.XOpenDisplay(None)
        if not self.display:
            raise SystemExit("no X display")
        self.root = x.XDefaultRootWindow(self.display)
        # A toolkit names its window in UTF-8 (_NET_WM_NAME), and WM_NAME in any encoding.
        self.names = [x.XInternAtom(self.display, b"_NET_WM_NAME", 0), x.XInternAtom(self.display, b"WM_NAME", 0)]

    def colours_in_middle(self, x, y, w, h):
        """How many colours the middle half of the rectangle shows on the sample grid."""
        left, top, width, height = x + w // 4, y + h // 4, max(w // 2, 1), max(h // 2, 1)
        image = self.x.XGetImage(self.display, self.root, left, top, width, height, ALL_PLANES, ZPIXMAP)
        if not image:
            return 0
        try:
            shot = image.contents
            size = shot.bits_per_pixel // 8
            if size < 1:
                return 0
            pixels = ctypes.string_at(shot.data, shot.bytes_per_line * shot.height)
            seen = set()
            for row in range(0, shot.height, STEP):
                base = row * shot.bytes_per_line
                for column in range(0, shot.width, STEP):
                    at = base + column * size
                    seen.add(pixels[at:at + size])
                if len(seen) >= MIN_COLOURS:
                    break
            return len(seen)
        finally:
            self.x.XDestroyImage(image)

    def find_window(self, pattern):
        """A viewable window whose name matches; None."""
        stack = [self.root]
        while stack:
            window = stack.pop()
            if window != self.root and self.is_named(window, pattern) and self.place(window):
                return window
            root, parent = ctypes.c_ulong(), ctypes.c_ulong()
            children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
            if not self.x.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                     ctypes.byref(children), ctypes.byref(count)):
                continue
            stack.extend(children[i] for i in range(count.value))
            if children:
                self.x.XFree(children)
        return None

    def is_named(self, window, pattern):
        for atom in self.names:
            kind, form, count, left = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
            data = ctypes.c_void_p()
            if self.x.XGetWindowProperty(self.display, window, atom, 0, 1024, 0, 0, ctypes.byref(kind),
                                         ctypes.byref(form), ctypes.byref(count), ctypes.byref(left),
                                         ctypes.byref(data)) != 0:
                continue
            if not data.value:
                continue
            text = ctypes.string_at(data.value, count.value).decode("utf-8", "replace") if form.value == 8 else ""
            self.x.XFree(data)
            if text and pattern.search(text):
                return True
        return False

    def place(self, window):
        """(X, Y, WIDTH, HEIGHT) of the window on the screen while it is viewable; None."""
        attributes = XWindowAttributes()
        if not self.x.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
            return None
        if attributes.map_state != IS_VIEWABLE:
            return None
        sx, sy, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x.XTranslateCoordinates(self.display, window, self.root, 0, 0, ctypes.byref(sx), ctypes.byref(sy),
                                     ctypes.byref(child))
        return sx.value, sy.value, attributes.width, attributes.height


def processor_ms(pid):
    """The processor time of the process's living threads, from the kernel's nanosecond count."""
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass
    except OSError:
        return -1
    return total // 1000000


def alive(pid):
    if not pid:
        return True
    try:
        os.kill(pid, 0)
    except OSError:
        return False
    return True


def wait_for_picture(screen, started, where, deadline, pid):
    """(milliseconds from started, processor ms of pid) at the first look showing a picture;
    None when none came. where() gives the rectangle to look at (a window may still move or
    take its size while it shows), or None to skip that look."""
    while time.monotonic() < deadline:
        if not alive(pid):
            return None
        place = where()
        colours = screen.colours_in_middle(*place) if place else 0
        now = time.time_ns()
        used = processor_ms(pid) if pid else -1
        if colours >= MIN_COLOURS:
            return (now - started) // 1000000, used
    return None


def watch_window(name, timeout):
    screen = Screen()
    pattern = re.compile(name)
    print("ready", flush=True)
    line = sys.stdin.readline().split()
    if len(line) != 2:
        return 1
    started, pid = int(line[0]), int(line[1])
    deadline = time.monotonic() + timeout
    window = None
    while window is None:
        if time.monotonic() >= deadline or not alive(pid):
            return 1
        window = screen.find_window(pattern)
    shown = (time.time_ns() - started) // 1000000

    def where():
        # The window found first may be replaced (a toolkit's stand-in, SDL's GL window).
        nonlocal window
        place = screen.place(window)
        if place is None:
            window = screen.find_window(pattern) or window
            place = screen.place(window)
        return place

    seen = wait_for_picture(screen, started, where, deadline, pid)
    if seen is None:
        return 1
    print(shown, seen[0], seen[1], flush=True)
    return 0


def main():
    if sys.argv[1] == "--window":
        return watch_window(sys.argv[2], int(sys.argv[3]))
    started, x, y, w, h, timeout = (int(v) for v in sys.argv[1:7])
    pid = int(sys.argv[7]) if len(sys.argv) > 7 else 0
    seen = wait_for_picture(Screen(), started, lambda: (x, y, w, h), time.monotonic() + timeout, pid)
    if seen is None:
        return 1
    print(seen[0])
    return 0


if __name__ == "__main__":
    sys.exit(main())
