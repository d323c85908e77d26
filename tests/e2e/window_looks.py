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
"""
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


def main():
    name, timeout, after = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    keep = sys.argv[4] if len(sys.argv) > 4 else None
    kept = 0
    screen = first_picture.Screen()
    pattern = re.compile(name)
    print("ready", flush=True)
    line = sys.stdin.readline().split()
    if len(line) != 2:
        return 1
    pid = int(line[1])
    deadline = time.monotonic() + timeout
    window, picture_at = None, None
    while time.monotonic() < deadline:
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
