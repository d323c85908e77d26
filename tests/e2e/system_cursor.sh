#!/usr/bin/env bash
# The system cursors and the window icon on a desktop, with the game's own cursors off:
# the hardware pointer over the window is the game's ivory arrow, and over a button its
# gold hand; the window carries the game's 64 x 64 icon. Then the same from a copy of the
# game whose arrow picture ("cursors/arrow.png") and icon ("app.ico") are SVG drawings of
# 65536 x 65536 (78 bytes, which crashed the decoder that guessed formats from content):
# the game starts, names each file once in its log with what it is, makes no pointer of
# the drawing (the desktop's own stays) and sets no icon of its own, and still installs
# its good cursors (the hand over a button). Last, an icon of 2048 x 2048: the game starts
# with no icon of its own and one log line. The pointer's picture is read from the X
# server (XFixes).
source "$(dirname "$0")/common.bash"
game="$1"

folder=$(mktemp -d "$(dirname "$game")/system-cursor.XXXXXX")
trap 'cleanup; rm -rf "$folder"' EXIT

# pointer_image: the X server's current pointer picture as "W H XHOT YHOT IVORY GOLD",
# IVORY and GOLD its opaque pixels of the arrow's ivory fill and of the hand's gold.
pointer_image() {
    python3 - << 'EOF'
import ctypes, ctypes.util, sys
x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]
x11.XOpenDisplay.restype = ctypes.c_void_p
xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
image = xfixes.XFixesGetCursorImage(display) if display else None
if not image:
    sys.exit(1)
i = image.contents
ivory = gold = 0
for k in range(i.width * i.height):
    p = i.pixels[k] & 0xFFFFFFFF
    a, r, g, b = p >> 24, (p >> 16) & 255, (p >> 8) & 255, p & 255
    if a != 255:
        continue
    ivory += r > 217 and g > 209 and b > 184 and r - b > 10
    gold += r > 200 and 150 < g < 230 and b < 150
print(i.width, i.height, i.xhot, i.yhot, ivory, gold)
EOF
}
# pointer_is W H XHOT YHOT KIND: the pointer has that size and hot spot and shows at least
# 20 pixels of the kind ("ivory" or "gold").
pointer_is() {
    local w h xhot yhot ivory gold
    read -r w h xhot yhot ivory gold <<< "$(pointer_image)" || return 1
    [ "$w $h $xhot $yhot" = "$1 $2 $3 $4" ] || return 1
    case $5 in
        ivory) [ "$ivory" -ge 20 ] ;;
        gold) [ "$gold" -ge 20 ] ;;
    esac
}
# window_icon: the _NET_WM_ICON property of the game window, as xprop prints it; false
# when there is no game window to ask.
window_icon() {
    local wid
    wid=$(xdotool search --onlyvisible --name '^Kelvara Mahjong$' 2> /dev/null | tail -1)
    [ -n "$wid" ] && xprop -id "$wid" _NET_WM_ICON 2> /dev/null
}
count_line() { grep -c -x -F -- "$1" "$user/log.txt"; }

# Full screen under a window manager: canvas and screen pixels are one.
start_display 1360x768 wm
xdotool mousemove --sync 20 740
desktop=$(pointer_image) || fail "the X server gives no pointer picture"
echo "the desktop's pointer: $desktop"

# run PROGRAM: the game (or its copy) started with its own cursors off; the pointer rests
# on an empty corner of the main menu.
run() {
    rm -f "$work/stdout.txt" "$user/log.txt"
    write_settings 1 0
    start_game "$1"
    wait_until "the window to cover the screen" window_is 1360 768 0 0
    wait_until "the name window" log_has "popup 101 ready"
    xdotool mousemove --sync 20 740
}

run "$game"
wait_until "the game's arrow as the pointer" pointer_is 32 32 2 2 ivory
echo "the game's pointer: $(pointer_image)"
icon=$(window_icon) || fail "no game window to read the icon of"
grep -q "Icon (64 x 64)" <<< "$icon" || fail "the window has no 64x64 icon: $(head -1 <<< "$icon")"
# The name window's OK button asks for the hand.
xdotool mousemove --sync 560 478
wait_until "the hand as the pointer over a button" pointer_is 32 32 2 2 gold
quit_game
echo "the arrow, the hand over a button and the icon: ok"

ln "$game" "$folder/game" 2> /dev/null || cp "$game" "$folder/game"
cp -rs "$(cd "$(dirname "$game")" && pwd)/assets" "$folder/assets"
svg='<svg width="65536" height="65536"><circle cx="999" cy="999" r="99999"/></svg>'
for picture in cursors/arrow.png app.ico; do
    rm -f "$folder/assets/$picture"
    echo "$svg" > "$folder/assets/$picture"
done
run "$folder/game"
# The start, which tried to install the arrow, is over: the desktop's pointer is shown.
now=$(pointer_image)
[ "$now" = "$desktop" ] || fail "the pointer is '$now', not the desktop's '$desktop'"
# The window keeps a default icon (of 48 x 48 here), not the game's.
icon=$(window_icon) || fail "no game window to read the icon of"
echo "the window's icon: $(head -1 <<< "$icon")"
grep -q "Icon (64 x 64)" <<< "$icon" && fail "the window has the game's icon"
for line in "picture cursors/arrow cannot be loaded: assets/cursors/arrow.png is an SVG drawing, not a PNG or JPEG picture" \
    "picture app.ico cannot be loaded: assets/app.ico is an SVG drawing, not a PNG or JPEG picture"; do
    [ "$(count_line "$line")" = 1 ] || fail "the log does not hold '$line' once"
done
xdotool mousemove --sync 560 478
wait_until "the hand as the pointer over a button" pointer_is 32 32 2 2 gold
quit_game
echo "an SVG as the arrow and the icon: the desktop's pointer, no icon, one log line each: ok"

# An icon of 2048 x 2048 in 16 KB, within the pixel bound: as the window's icon property it
# is more than the X server takes in one request, and the start died of the X error
# "BadLength". It is refused from its header: the game starts, with the window's default
# icon and one log line.
rm -f "$folder/assets/cursors/arrow.png" "$folder/assets/app.ico"
ln -s "$(cd "$(dirname "$game")" && pwd)/assets/cursors/arrow.png" "$folder/assets/cursors/arrow.png"
python3 - "$folder/assets/app.ico" << 'PYTHON'
import struct, sys, zlib
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
rows = (b"\0" + bytes((40, 90, 200, 255)) * 2048) * 2048
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2048, 2048, 8, 6, 0, 0, 0)) +
                              chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
PYTHON
echo "the large icon: $(stat -c %s "$folder/assets/app.ico") bytes"
run "$folder/game"
wait_until "the game's arrow as the pointer" pointer_is 32 32 2 2 ivory
icon=$(window_icon) || fail "no game window to read the icon of"
echo "the window's icon: $(head -1 <<< "$icon")"
grep -q "Icon (2048 x 2048)" <<< "$icon" && fail "the window has the large icon"
line="picture app.ico cannot be loaded: assets/app.ico is 2048 x 2048, larger than the largest window icon (256 x 256)"
[ "$(count_line "$line")" = 1 ] || fail "the log does not hold '$line' once"
quit_game
echo "an icon of 2048 x 2048: the game starts, no icon, one log line: ok"
