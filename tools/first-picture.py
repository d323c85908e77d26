#!/usr/bin/env python3
"""Waits for the first drawn picture in a rectangle of an X screen and prints when it came.

Usage: first-picture.py STARTED_NS X Y WIDTH HEIGHT TIMEOUT_S [PID]
       first-picture.py --window NAME TIMEOUT_S

Grabs the screen (xwd) again and again, without a pause, and looks at the middle half of
the rectangle (a window's place): a mapped window that nothing has drawn into yet is one
colour (black, or a toolkit's plain background); a drawn picture has many. The first grab
whose middle holds at least MIN_COLOURS colours on a sparse grid is the first picture; the
time printed is milliseconds from STARTED_NS (a time.time_ns() value, as `date +%s%N`
gives) to the end of that grab. Exits 1 when none came within the timeout, or once the
process PID (when given) has ended.

With --window it first waits for the window itself: started before the program it
watches (Python's own start-up takes most of a second on a busy machine and would
otherwise count as the program's), it prints "ready", then reads "STARTED_NS PID" from
standard input, looks (xdotool, without a pause) for a visible window whose name matches
NAME, and prints "SHOWN_MS PICTURE_MS": when the window was first seen and when its first
picture was.
"""
import os
import struct
import subprocess
import sys
import time

MIN_COLOURS = 16
STEP = 4  # grid spacing of the samples, in pixels


def grab():
    """The root window as (width, height, bytes_per_line, bytes_per_pixel, pixels)."""
    data = subprocess.run(["xwd", "-root", "-silent"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          check=False).stdout
    if len(data) < 100:
        return None
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    bits_per_pixel, bytes_per_line, ncolours = header[11], header[12], header[19]
    start = header_size + 12 * ncolours
    return width, height, bytes_per_line, bits_per_pixel // 8, memoryview(data)[start:]


def colours_in_middle(shot, x, y, w, h):
    width, height, line, size, pixels = shot
    seen = set()
    for row in range(max(y + h // 4, 0), min(y + 3 * h // 4, height), STEP):
        base = row * line
        for column in range(max(x + w // 4, 0), min(x + 3 * w // 4, width), STEP):
            at = base + column * size
            seen.add(bytes(pixels[at:at + size]))
        if len(seen) >= MIN_COLOURS:
            break
    return len(seen)


def alive(pid):
    if not pid:
        return True
    try:
        os.kill(pid, 0)
    except OSError:
        return False
    return True


def wait_for_picture(started, x, y, w, h, deadline, pid):
    """Milliseconds from started to the first grab showing a picture; None when none came."""
    while time.monotonic() < deadline:
        if not alive(pid):
            return None
        shot = grab()
        now = time.time_ns()
        if shot and colours_in_middle(shot, x, y, w, h) >= MIN_COLOURS:
            return (now - started) // 1000000
    return None


def xdotool(*args):
    return subprocess.run(["xdotool", *args], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                          check=False).stdout


def watch_window(name, timeout):
    print("ready", flush=True)
    line = sys.stdin.readline().split()
    if len(line) != 2:
        return 1
    started, pid = int(line[0]), int(line[1])
    deadline = time.monotonic() + timeout
    place = {}
    while "HEIGHT" not in place:
        if time.monotonic() >= deadline or not alive(pid):
            return 1
        # One look finds the window and reads its place on the screen.
        found = xdotool("search", "--onlyvisible", "--limit", "1", "--name", name, "getwindowgeometry", "--shell", "%1")
        place = dict(item.split("=", 1) for item in found.split() if "=" in item)
    shown = (time.time_ns() - started) // 1000000
    picture = wait_for_picture(started, int(place["X"]), int(place["Y"]), int(place["WIDTH"]), int(place["HEIGHT"]),
                               deadline, pid)
    if picture is None:
        return 1
    print(shown, picture, flush=True)
    return 0


def main():
    if sys.argv[1] == "--window":
        return watch_window(sys.argv[2], int(sys.argv[3]))
    started, x, y, w, h, timeout = (int(v) for v in sys.argv[1:7])
    pid = int(sys.argv[7]) if len(sys.argv) > 7 else 0
    picture = wait_for_picture(started, x, y, w, h, time.monotonic() + timeout, pid)
    if picture is None:
        return 1
    print(picture)
    return 0


if __name__ == "__main__":
    sys.exit(main())
