#!/usr/bin/env bash
# Small hostile files in place of pictures the game shows at its start, as a broken install,
# a mod or a damaged disk would leave them: an SVG drawing of 65536 x 65536 (78 bytes), the
# headers of a BMP of 30000 x 30000 (118 bytes), a GIF of 65535 x 65535, a PNG of 16384 x
# 16384 cut after 4 KB, a JPEG of 16384 x 16384 in 135 bytes, a PNG header of 4294967295 x
# 4294967295 (45 bytes: the product of its sides does not fit in 64 bits), a CMYK JPEG, a
# JPEG cut in its scan, and a 64 x 64 PNG with 1000 compressed text chunks (7.8 MB, each
# inflating to 8 MB), each at once as the main menu room's lantern ("lantern.png"), as the
# arrow cursor ("cursors/arrow.png", loaded for the software cursor and, the game's own
# cursors being off, installed as the system pointer) and as the window icon ("app.ico").
# Started headless from a copy of its folder, the game must reach its main menu and draw
# it, name each file and what is wrong with it in one log line (the PNG with text: that
# its text was skipped; it is drawn), hold its memory near a clean start's (none of the
# large pictures is decoded: each would take from 800 MB to 4 GB; no text is inflated),
# and quit cleanly. The times to the menu are printed.
set -u
game="$1"
source "$(dirname "$0")/common.bash"
# A clean start's peak is under 200 MB in the sanitizer build and 50 MB optimised.
BOUND_KIB=${HOSTILE_PEAK_BOUND_KIB:-409600}

# A folder beside the game's holding the game (a hard link, so that it starts there and
# finds the assets beside it) and its assets as links, all but the hostile ones.
folder=$(mktemp -d "$(dirname "$game")/hostile-pictures.XXXXXX")
data=$(mktemp -d)
fixtures=$(mktemp -d)
app=
cleanup() {
    [ -n "$app" ] && kill -KILL "$app" 2> /dev/null
    rm -rf "$folder" "$data" "$fixtures"
}
trap cleanup EXIT
ln "$game" "$folder/game" 2> /dev/null || cp "$game" "$folder/game"
cp -rs "$(cd "$(dirname "$game")" && pwd)/assets" "$folder/assets"
# The pictures replaced, by the names the log gives them.
declare -A targets=(
    [textures/rooms/mainmenu/lantern]=assets/textures/rooms/mainmenu/lantern.png
    [cursors/arrow]=assets/cursors/arrow.png
    [app.ico]=assets/app.ico
)
for name in "${!targets[@]}"; do
    [ -L "$folder/${targets[$name]}" ] || { echo "no picture ${targets[$name]} among the assets"; exit 1; }
done
user="$data/Orvane Games/KelvaraMahjong"
# "user:settings.dat" of a first start but for the game's own cursors, off: the system
# cursors are installed (a checksum, 1.0, options 0 0 1 0 0, no profile).
SYSTEM_CURSORS_HEX=aa3a2792e80300000000010000ffff00000000

# make_fixtures FOLDER: writes every kind of hostile file into the folder, each as FOLDER/KIND,
# in one run of Python (a start of it can take seconds on a loaded machine); prints the
# bytes the text kind's decoder skips.
make_fixtures() {
    python3 - "$1" << 'EOF'
import os, struct, sys, zlib
folder = sys.argv[1]
def make(kind):
    if kind == "svg":
        data = b'<svg width="65536" height="65536"><circle cx="999" cy="999" r="99999"/></svg>\n'
    elif kind == "bmp":
        info = struct.pack("<IiiHHIIiiII", 40, 30000, 30000, 1, 4, 0, 0, 2835, 2835, 16, 0)
        data = b"BM" + struct.pack("<IHHI", 118, 0, 0, 118) + info + bytes(64)
    elif kind == "gif":
        data = (b"GIF89a" + struct.pack("<HHBBB", 65535, 65535, 0xF7, 0, 0) + bytes(768) + b"," +
                struct.pack("<HHHHB", 0, 0, 65535, 65535, 0) + b"\x08\x02\x4c\x01\x00;")
    elif kind in ("png", "sides", "text"):
        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        signature = b"\x89PNG\r\n\x1a\n"
        if kind == "sides":
            data = signature + chunk(b"IHDR", struct.pack(">IIBBBBB", 0xFFFFFFFF, 0xFFFFFFFF, 8, 6, 0, 0, 0)) + chunk(b"IEND", b"")
        elif kind == "text":
            text = chunk(b"zTXt", b"Comment\0\0" + zlib.compress(b"a" * 7800000, 9))
            rows = b"".join(b"\0" + b"".join(bytes((x * 4, y * 4, 128, 255)) for x in range(64)) for y in range(64))
            data = (signature + chunk(b"IHDR", struct.pack(">IIBBBBB", 64, 64, 8, 6, 0, 0, 0)) + text * 1000 +
                    chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
            print(len(text) * 1000)  # the bytes skipped
        else:
            header = signature + chunk(b"IHDR", struct.pack(">IIBBBBB", 16384, 16384, 8, 6, 0, 0, 0))
            noise, state = bytearray(8192), 1
            for i in range(len(noise)):
                state = (state * 1103515245 + 12345) & 0x7FFFFFFF
                noise[i] = state >> 16 & 0xFF
            pixels = zlib.compress(bytes(noise))
            data = (header + chunk(b"IDAT", pixels))[:4132]
    elif kind == "cmyk":
        # A JPEG's frame header of four channels (the inks of print), a scan, the end.
        data = (b"\xff\xd8" + b"\xff\xdb\x00\x43\x00" + bytes([1]) * 64 +
                b"\xff\xc0\x00\x14\x08\x00\x10\x00\x10\x04\x01\x11\x00\x02\x11\x00\x03\x11\x00\x04\x11\x00" +
                b"\xff\xda\x00\x0e\x04\x01\x00\x02\x00\x03\x00\x04\x00\x00\x3f\x00" + bytes(39) + b"\xff\xd9")
    elif kind == "cutjpeg":
        # A whole JPEG drawn by ImageMagick, cut in the middle of its scan.
        import subprocess
        whole = subprocess.run(["convert", "-size", "64x64", "gradient:red-blue", "jpeg:-"], check=True,
                               stdout=subprocess.PIPE).stdout
        data = whole[:len(whole) * 2 // 3]
    else:
        data = (b"\xff\xd8" + b"\xff\xdb\x00\x43\x00" + bytes([1]) * 64 +
                b"\xff\xc0\x00\x0b\x08\x40\x00\x40\x00\x01\x01\x11\x00" +
                b"\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00" + bytes(39) + b"\xff\xd9")
    return data
for kind in ("svg", "bmp", "gif", "png", "jpeg", "sides", "cmyk", "cutjpeg", "text"):
    open(os.path.join(folder, kind), "wb").write(make(kind))
EOF
}

declare -A expected=(
    [svg]="is an SVG drawing, not a PNG or JPEG picture"
    [bmp]="is a BMP picture, not a PNG or JPEG picture"
    [gif]="is a GIF picture, not a PNG or JPEG picture"
    [png]="is 16384 x 16384, more than the 8355840 pixels a picture may have"
    [jpeg]="is 16384 x 16384, more than the 8355840 pixels a picture may have"
    [sides]="is 4294967295 x 4294967295, more than the 8355840 pixels a picture may have"
    [cmyk]="is a CMYK JPEG: only grey and colour ones are shown"
    [cutjpeg]="is cut short: its data ends before its end-of-image marker"
)
# expected_line KIND NAME: the one line the log must hold about the picture.
expected_line() {
    local path=${targets[$2]}
    case "$1" in
        # The lantern and the software cursor's picture become textures: the renderer's
        # largest texture refuses them first; the icon's own bound refuses it.
        sides) [ "$2" != app.ico ] &&
                   { echo "picture $2 cannot be loaded: $path is 4294967295 x 4294967295, larger than the" \
                          "renderer's largest texture (16384 x 16384)"; return; } ;;&
        png | jpeg | sides)
            if [ "$2" = app.ico ]; then
                local side=16384
                [ "$1" = sides ] && side=4294967295
                echo "picture $2 cannot be loaded: $path is $side x $side, larger than the largest window icon" \
                     "(256 x 256)"
                return
            fi ;;
        text) echo "picture $2: $path holds $skipped bytes of text and other chunks that make no pixel; they were" \
                   "skipped"; return ;;
    esac
    echo "picture $2 cannot be loaded: $path ${expected[$1]}"
}
log="$user/log.txt"
failed=0
skipped=$(make_fixtures "$fixtures") || { echo "could not write the fixtures"; exit 1; }
for kind in svg bmp gif png jpeg sides cmyk cutjpeg text; do
    rm -rf "${data:?}"/*
    for name in "${!targets[@]}"; do
        rm -f "$folder/${targets[$name]}"
        cp "$fixtures/$kind" "$folder/${targets[$name]}" || { echo "could not write the $kind fixture"; exit 1; }
    done
    mkdir -p "$user"
    printf '%b' "$(sed 's/../\\x&/g' <<< "$SYSTEM_CURSORS_HEX")" > "$user/settings.dat"
    cp "$user/settings.dat" "$user/settings.dat.good"
    started=$(date +%s%N)
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null XDG_DATA_HOME="$data" \
        "$folder/game" > "$data/stdout.txt" 2>&1 &
    app=$!
    # The first start's name question opens over the main menu once it has drawn frames.
    for _ in $(seq 1200); do
        grep -q "popup 101 ready" "$log" 2> /dev/null && break
        kill -0 "$app" 2> /dev/null || break
        sleep 0.1
    done
    menu_ms=$((($(date +%s%N) - started) / 1000000))
    if ! kill -0 "$app" 2> /dev/null; then
        wait "$app"
        echo "$kind: the game ended (code $?) before its main menu"; tail -n 5 "$data/stdout.txt"
        app=; failed=1; continue
    fi
    peak=$(awk '/^VmHWM/ {print $2}' "/proc/$app/status")
    kill -TERM "$app"
    for _ in $(seq 100); do kill -0 "$app" 2> /dev/null || break; sleep 0.1; done
    kill -0 "$app" 2> /dev/null && { echo "$kind: the game did not quit"; kill -KILL "$app"; }
    wait "$app"
    rc=$?
    app=
    echo "$kind ($(stat -c %s "$folder/${targets[app.ico]}") bytes): main menu after $menu_ms ms," \
        "peak $((peak / 1024)) MiB"
    [ "$rc" -eq 0 ] || { echo "$kind: exit code $rc"; failed=1; }
    grep -q "popup 101 ready" "$log" || { echo "$kind: no main menu"; failed=1; }
    # The settings were taken as written: the game saved its own cursors off again.
    [ "$(od -An -tu1 -j12 -N1 "$user/settings.dat" | tr -d ' ')" = 0 ] ||
        { echo "$kind: the game did not run with its own cursors off"; failed=1; }
    for name in "${!targets[@]}"; do
        line=$(expected_line "$kind" "$name")
        count=$(grep -c -x -F -- "$line" "$log")
        [ "$count" -eq 1 ] || { echo "$kind: the log holds '$line' $count times"; grep -F "$name" "$log"; failed=1; }
    done
    [ "$peak" -lt "$BOUND_KIB" ] || { echo "$kind: peak memory $peak KiB, bound $BOUND_KIB KiB"; failed=1; }
done
[ "$failed" -eq 0 ] && echo "hostile pictures: ok"
exit "$failed"
