#!/usr/bin/env python3
"""Watches a program's window from before the program starts and prints every look at it.

Usage: window_looks.py NAME TIMEOUT_S AFTER_S [KEEP_FOLDER]

Started before the program (its own start-up would otherwise hide the program's first
moments), it prints "ready", then reads "STARTED_NS PID" from standard input and looks at
the screen again and again without a pause, through one X connection
(tools/first-picture.py's reader), for a viewable window whose name matches NAME (a regular
expression). Each look that finds the window viewable prints one line:

    look T0_NS T1_NS COLOURS CORNER

T0_NS and T1_NS: the wall clock (time.time_ns(), as the program's own CLOCK_REALTIME
reports) before and after the look; COLOURS: how many colours the middle half of the window
shows on a sparse grid (at least 16 is a drawn picture; a mapped window nothing has drawn
into yet is one colour); CORNER: how many pixels of the window's top left 48 x 48 have the
colour of the game's arrow cursor's ivory fill. It ends AFTER_S seconds after the first
look that showed a picture, exits 1 when none came within TIMEOUT_S or the program ended
first. With KEEP_FOLDER, the whole screen of the first KEEP looks is kept there as
look-N.png, to be looked at (it makes those looks slower).

Between the looks it follows the X server's events of the windows it has seen made (their
making, placing, sizing, mapping and moving into a window manager's frame), from before the
program starts, and prints the window's place and size as the events give them at each
moment it changes, not as they are when a look gets to ask:

    map T_NS X Y WIDTH HEIGHT TOP_X TOP_Y TOP_WIDTH TOP_HEIGHT
    configure T_NS X Y WIDTH HEIGHT TOP_X TOP_Y TOP_WIDTH TOP_HEIGHT
    unmap T_NS

"map" when the window comes on the screen (it and every window around it mapped),
"configure" when it moves or takes another size while it is there, "unmap" when it leaves
it. X, Y: the window's place on the screen; TOP_*: the place and outer size of the window
it is shown in, a window manager's frame (the window itself when no frame holds it): a
frame's title and borders make it larger than the window.
"""
import ctypes
import importlib.util
import os
import re
import struct
import sys
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
module_spec = importlib.util.spec_from_file_location("first_picture", os.path.join(ROOT, "tools", "first-picture.py"))
first_picture = importlib.util.module_from_spec(module_spec)
module_spec.loader.exec_module(first_picture)

CORNER = 48
KEEP = 8


def ivory_in_corner(screen, x, y):
    """Pixels of the arrow's ivory fill in the window's top left corner."""
    image = screen.x.XGetImage(screen.display, screen.root, x, y, CORNER, CORNER, first_picture.ALL_PLANES,
                               first_picture.ZPIXMAP)
    if not image:
        return 0
    try:
        shot = image.contents
        if shot.bits_per_pixel != 32:
            return 0
        pixels = first_picture.ctypes.string_at(shot.data, shot.bytes_per_line * shot.height)
        count = 0
        for row in range(shot.height):
            base = row * shot.bytes_per_line
            for column in range(shot.width):
                b, g, r = pixels[base + column * 4], pixels[base + column * 4 + 1], pixels[base + column * 4 + 2]
                if r > 217 and g > 209 and b > 184 and r - b > 10:
                    count += 1
        return count
    finally:
        screen.x.XDestroyImage(image)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def keep_screen(screen, path):
    """The whole screen, as an RGB PNG file."""
    attributes = first_picture.XWindowAttributes()
    screen.x.XGetWindowAttributes(screen.display, screen.root, first_picture.ctypes.byref(attributes))
    w, h = attributes.width, attributes.height
    image = screen.x.XGetImage(screen.display, screen.root, 0, 0, w, h, first_picture.ALL_PLANES,
                               first_picture.ZPIXMAP)
    if not image:
        return
    try:
        shot = image.contents
        if shot.bits_per_pixel != 32:
            return
        pixels = first_picture.ctypes.string_at(shot.data, shot.bytes_per_line * shot.height)
        rows = bytearray()
        for row in range(h):
            line = pixels[row * shot.bytes_per_line:row * shot.bytes_per_line + w * 4]
            rgb = bytearray(w * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
            rows += b"\0" + rgb
    finally:
        screen.x.XDestroyImage(image)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                png_chunk(b"IDAT", zlib.compress(bytes(rows), 1)) + png_chunk(b"IEND", b""))


# X's event types and masks, and where XEvent holds the fields read here (Xlib's layout
# on a 64-bit machine: after type, serial, send_event and display, the event's windows).
CREATE_NOTIFY, DESTROY_NOTIFY, UNMAP_NOTIFY, MAP_NOTIFY, REPARENT_NOTIFY, CONFIGURE_NOTIFY = 16, 17, 18, 19, 21, 22
STRUCTURE_NOTIFY_MASK, SUBSTRUCTURE_NOTIFY_MASK = 1 << 17, 1 << 19
IS_UNMAPPED = 0


class Node:
    """A window as the events left it: its parent, place in the parent, size, border."""

    def __init__(self, parent, x, y, w, h, border, mapped):
        self.parent, self.x, self.y, self.w, self.h, self.border, self.mapped = parent, x, y, w, h, border, mapped


class WindowEvents:
    """Follows the windows made on the screen, through the screen's connection."""

    def __init__(self, screen, pattern):
        self.screen, self.pattern = screen, pattern
        x = screen.x
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSelectInput(screen.display, screen.root, SUBSTRUCTURE_NOTIFY_MASK)
        x.XSync(screen.display, 0)
        self.event = (ctypes.c_long * 24)()
        self.nodes = {}
        # The windows made on the root (where a program makes its window), and whether each
        # has the name looked for: a window manager's frames are made there too.
        self.tops = set()
        self.named = {}
        self.shown = {}

    def field(self, offset, kind=ctypes.c_int):
        return kind.from_buffer(self.event, offset).value

    def follow(self, window):
        self.screen.x.XSelectInput(self.screen.display, window, STRUCTURE_NOTIFY_MASK)

    def learn(self, window):
        """A window some followed window was put into, read as it is now and followed."""
        attributes = first_picture.XWindowAttributes()
        if not self.screen.x.XGetWindowAttributes(self.screen.display, window, ctypes.byref(attributes)):
            return None
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.screen.x.XQueryTree(self.screen.display, window, ctypes.byref(root), ctypes.byref(parent),
                                        ctypes.byref(children), ctypes.byref(count)):
            return None
        if children:
            self.screen.x.XFree(children)
        self.follow(window)
        node = Node(parent.value, attributes.x, attributes.y, attributes.width, attributes.height,
                    attributes.border_width, attributes.map_state != IS_UNMAPPED)
        self.nodes[window] = node
        return node

    def read(self):
        """Takes in every event that has come; returns the lines of what changed."""
        x, display, lines = self.screen.x, self.screen.display, []
        while x.XPending(display):
            x.XNextEvent(display, self.event)
            kind = self.field(0)
            # A window manager's own copies (send_event) give places on the root: left out.
            if self.field(16) or kind not in (CREATE_NOTIFY, DESTROY_NOTIFY, UNMAP_NOTIFY, MAP_NOTIFY,
                                              REPARENT_NOTIFY, CONFIGURE_NOTIFY):
                continue
            window = self.field(40, ctypes.c_ulong)
            if kind == CREATE_NOTIFY:
                parent = self.field(32, ctypes.c_ulong)
                self.nodes[window] = Node(parent, self.field(48), self.field(52), self.field(56), self.field(60),
                                          self.field(64), False)
                if parent == self.screen.root:
                    self.tops.add(window)
                    self.follow(window)
                continue
            node = self.nodes.get(window)
            if node is None:
                continue
            if kind == DESTROY_NOTIFY:
                node.mapped = False
            elif kind == UNMAP_NOTIFY:
                node.mapped = False
            elif kind == MAP_NOTIFY:
                node.mapped = True
            elif kind == REPARENT_NOTIFY:
                node.parent, node.x, node.y = self.field(48, ctypes.c_ulong), self.field(56), self.field(60)
                if node.parent != self.screen.root and node.parent not in self.nodes:
                    self.learn(node.parent)
            elif kind == CONFIGURE_NOTIFY:
                node.x, node.y, node.w, node.h, node.border = (self.field(48), self.field(52), self.field(56),
                                                               self.field(60), self.field(64))
            lines += self.changes()
        return lines

    def where(self, window):
        """(X, Y, W, H, TOP_X, TOP_Y, TOP_W, TOP_H) of a window on the screen; None when it or a
        window around it is unmapped or unknown."""
        node = self.nodes.get(window)
        if node is None or not node.mapped:
            return None
        x, y = node.x + node.border, node.y + node.border
        top = node
        while top.parent != self.screen.root:
            top = self.nodes.get(top.parent) or self.learn(top.parent)
            if top is None or not top.mapped:
                return None
            x, y = x + top.x + top.border, y + top.y + top.border
        return (x, y, node.w, node.h, top.x, top.y, top.w + 2 * top.border, top.h + 2 * top.border)

    def changes(self):
        lines = []
        for window in self.tops:
            place = self.where(window)
            # Named before it is first shown: a program names its window as it makes it.
            if place is not None and window not in self.named:
                self.named[window] = self.screen.is_named(window, self.pattern)
            if not self.named.get(window):
                continue
            before = self.shown.get(window)
            if place == before:
                continue
            self.shown[window] = place
            now = time.time_ns()
            if place is None:
                lines.append(f"unmap {now}")
            else:
                lines.append(f"{'map' if before is None else 'configure'} {now} {' '.join(map(str, place))}")
        return lines


def main():
    name, timeout, after = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    keep = sys.argv[4] if len(sys.argv) > 4 else None
    kept = 0
    screen = first_picture.Screen()
    pattern = re.compile(name)
    events = WindowEvents(screen, pattern)
    print("ready", flush=True)
    line = sys.stdin.readline().split()
    if len(line) != 2:
        return 1
    pid = int(line[1])
    deadline = time.monotonic() + timeout
    window, picture_at = None, None
    while time.monotonic() < deadline:
        for change in events.read():
            print(change, flush=True)
        if picture_at is not None and time.monotonic() >= picture_at + after:
            return 0
        if not first_picture.alive(pid):
            return 1
        t0 = time.time_ns()
        place = screen.place(window) if window is not None else None
        if place is None:
            window = screen.find_window(pattern)
            place = screen.place(window) if window is not None else None
        if place is None:
            continue
        x, y, w, h = place
        if keep and kept < KEEP:
            keep_screen(screen, os.path.join(keep, f"look-{kept}.png"))
            kept += 1
        colours = screen.colours_in_middle(x, y, w, h)
        corner = ivory_in_corner(screen, x, y)
        t1 = time.time_ns()
        print("look", t0, t1, colours, corner, flush=True)
        if picture_at is None and colours >= first_picture.MIN_COLOURS:
            picture_at = time.monotonic()
    return 1


if __name__ == "__main__":
    sys.exit(main())
