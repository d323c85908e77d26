# Shared by the desktop end-to-end scripts. Each script gets its own X server (Xvfb) of the
# size it needs, optionally a window manager, and its own data home with a settings file
# written before the game starts, so that it does not depend on the machine, its load or
# the display it was started from. Nothing here sleeps a fixed time: every step waits for
# a condition, polling, up to a time limit generous enough for a loaded machine running a
# sanitizer build.
set -u
convert=/usr/bin/convert  # another convert may come first in PATH
# Time limit of one wait, in seconds.
E2E_WAIT=${E2E_WAIT:-120}
# The X window of a game, for the sanitizer build: the GL driver's own allocations are not
# ours to leak-check.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ALSOFT_DRIVERS=null
unset SDL_VIDEODRIVER

# The work folder (the game's output and data home) is kept when E2E_KEEP is set.
work=$(mktemp -d)
data="$work/data"
user="$data/Orvane Games/KelvaraMahjong"
mkdir -p "$user"
app= xvfb= wm=

# alive PID: the process is a child of this script that has not ended. A number alone is
# not enough: once an ended child is reaped its number is free, and with pid_max at 32768
# and a parallel run starting thousands of processes, a signal sent by number could reach
# another test's X server.
alive() {
    local stat state ppid
    stat=$(cat "/proc/$1/stat" 2> /dev/null) || return 1
    # The fields after the command's name, which is in brackets and may hold anything.
    read -r state ppid _ <<< "${stat##*) }"
    [ "$ppid" = "$$" ] && [ "$state" != Z ]
}
# stop_process PID: SIGTERM, then SIGKILL when it has not ended after 10 seconds; a process
# that has already ended is only reaped.
stop_process() {
    if alive "$1"; then
        kill -TERM "$1" 2>/dev/null
        for _ in $(seq 100); do alive "$1" || break; sleep 0.1; done
        alive "$1" && kill -KILL "$1" 2>/dev/null
    fi
    wait "$1" 2>/dev/null
}
cleanup() {
    [ -n "$app" ] && stop_process "$app"
    [ -n "$wm" ] && stop_process "$wm"
    [ -n "$xvfb" ] && stop_process "$xvfb"
    [ -n "${E2E_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*"
    [ -f "$work/stdout.txt" ] && { echo "--- game output"; tail -n 20 "$work/stdout.txt"; }
    [ -f "$user/log.txt" ] && { echo "--- game log"; tail -n 30 "$user/log.txt"; }
    [ -s "$work/xvfb.txt" ] && { echo "--- X server"; tail -n 20 "$work/xvfb.txt"; }
    [ -s "$work/openbox.txt" ] && { echo "--- window manager"; tail -n 20 "$work/openbox.txt"; }
    exit 1
}

# wait_until DESCRIPTION COMMAND...: runs the command every tenth of a second until it
# succeeds; fails the test after E2E_WAIT seconds or as soon as the game has ended.
wait_until() {
    local what="$1" deadline=$((SECONDS + E2E_WAIT))
    shift
    until "$@"; do
        [ -n "$app" ] && ! alive "$app" && fail "the game ended while waiting for: $what"
        [ -n "$xvfb" ] && ! alive "$xvfb" && fail "the X server ended while waiting for: $what"
        [ "$SECONDS" -ge "$deadline" ] && fail "gave up after ${E2E_WAIT} s waiting for: $what"
        sleep 0.1
    done
}

# start_display WIDTHxHEIGHT [wm]: a private X server of that screen size; with "wm", the
# openbox window manager runs on it (it honours fullscreen requests).
# Under a heavily loaded parallel run the window manager once could not open a display
# that had just answered; the display is then started afresh, up to three times.
start_display() {
    local attempt
    for attempt in 1 2 3; do
        Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3> "$work/display" 2>> "$work/xvfb.txt" &
        xvfb=$!
        wait_until "the X server" test -s "$work/display"
        export DISPLAY=":$(cat "$work/display")"
        wait_until "the X server to answer" xprop -root -len 0 _NET_SUPPORTED > /dev/null 2>&1
        [ "${2:-}" = wm ] || return 0
        start_window_manager && return 0
        echo "display $DISPLAY given up (attempt $attempt); the X server is $(alive "$xvfb" && echo running || echo gone)" >> "$work/openbox.txt"
        stop_process "$xvfb"
        : > "$work/display"
    done
    fail "the window manager did not start"
}
# run_window_then_full RUN: RUN window 168 0.78125 (the 800 x 600 window in the middle of a
# 1360 x 768 screen, shown at 0.78125) on a display without a window manager, where the
# window's place is its client area's; then RUN full 0 1 on a fresh display whose window
# manager honours the fullscreen request.
run_window_then_full() {
    start_display 1360x768
    xdotool mousemove --sync 0 0
    "$1" window 168 0.78125
    stop_process "$xvfb"
    rm -f "$work/display"
    start_display 1360x768 wm
    xdotool mousemove --sync 0 0
    "$1" full 0 1
}
# Once in a parallel run the window manager never took its screen: it is started again,
# up to three times, when it ends or has not taken the screen within a third of the wait.
start_window_manager() {
    local attempt deadline
    for attempt in 1 2 3; do
        openbox --sm-disable >> "$work/openbox.txt" 2>&1 &
        wm=$!
        deadline=$((SECONDS + E2E_WAIT / 3))
        while [ "$SECONDS" -lt "$deadline" ] && alive "$wm"; do
            window_manager_running && return 0
            sleep 0.1
        done
        window_manager_running && return 0
        echo "the window manager did not take the screen (attempt $attempt)" >> "$work/openbox.txt"
        stop_process "$wm"
        wm=
    done
    return 1
}
window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id"; }

# write_settings FULLSCREEN CUSTOM_CURSOR: "user:settings.dat" as the game saves it (a
# CRC-32 in front, then 1.0, the five options, no current profile, no profiles), and its
# last good copy beside it (a start that finds the copy missing writes it).
write_settings() {
    local body
    body=$(printf 'e80300000000%02x00%02xffff00000000' "$1" "$2")
    hex_to_file "$(crc32_le "$body")$body" "$user/settings.dat"
    cp "$user/settings.dat" "$user/settings.dat.good"
}
hex_to_file() { printf '%b' "$(sed 's/../\\x&/g' <<< "$1")" > "$2"; }
# The game's checksum: CRC-32, polynomial 0x04C11DB7, most significant bit first, seed 0,
# no final XOR; printed as four little-endian bytes in hex.
crc32_le() {
    local hex=$1 crc=0 i bit
    for ((i = 0; i < ${#hex}; i += 2)); do
        crc=$(((crc ^ (16#${hex:i:2} << 24)) & 0xFFFFFFFF))
        for ((bit = 0; bit < 8; bit++)); do
            if ((crc & 0x80000000)); then crc=$((((crc << 1) ^ 0x04C11DB7) & 0xFFFFFFFF)); else crc=$(((crc << 1) & 0xFFFFFFFF)); fi
        done
    done
    printf '%02x%02x%02x%02x' $((crc & 255)) $((crc >> 8 & 255)) $((crc >> 16 & 255)) $((crc >> 24 & 255))
}

# start_game PROGRAM: runs the game (or a driver) against the private data home and waits
# until it shows its first screen in its window; sets the window's X, Y, WIDTH and HEIGHT
# on the screen.
start_game() {
    XDG_DATA_HOME="$data" "$1" > "$work/stdout.txt" 2>&1 &
    app=$!
    wait_until "the first screen" log_has "run mainmenu window"
    wait_until "the game window" read_geometry
}
# The window is looked up each time: SDL replaces it when it makes a GL renderer for it.
read_geometry() {
    local wid geometry
    wid=$(xdotool search --onlyvisible --name '^Kelvara Mahjong$' 2> /dev/null | tail -1)
    [ -n "$wid" ] && geometry=$(xdotool getwindowgeometry --shell "$wid" 2> /dev/null) || return 1
    eval "$geometry"  # X, Y, WIDTH, HEIGHT
}
# find_dialog: a second copy's message box, a window of the game's title that is a dialog,
# not the game's own window; sets DIALOG (its id) and DX, DY, DW, DH (its place and size).
find_dialog() {
    local wid
    for wid in $(xwininfo -root -tree | awk '/"Kelvara Mahjong"/ {print $1}'); do
        if xprop -id "$wid" _NET_WM_WINDOW_TYPE 2> /dev/null | grep -q DIALOG; then
            DIALOG=$wid
            eval "$(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {print "DX=" $4} /Absolute upper-left Y/ {print "DY=" $4} /Width/ {print "DW=" $2} /Height/ {print "DH=" $2}')"
            return 0
        fi
    done
    return 1
}
# log_has TEXT: the game's log holds a line starting with the text.
log_has() { grep -q "^$1" "$user/log.txt" 2> /dev/null; }

# quit_game: asks the game to quit (SDL turns SIGTERM into a quit event) and fails when it
# does not end cleanly.
quit_game() {
    alive "$app" && kill -TERM "$app"
    local deadline=$((SECONDS + E2E_WAIT))
    while alive "$app"; do
        [ "$SECONDS" -ge "$deadline" ] && fail "the game did not quit"
        sleep 0.1
    done
    wait "$app"
    local rc=$?
    app=
    [ "$rc" -eq 0 ] || fail "the game ended with exit code $rc"
}

screenshot() { import -window root "$work/shot.png"; }
# ivory_box W H X Y: the bounding box "WxH+X+Y" of the arrow cursor's ivory fill within
# that screen rectangle of the last screenshot; "0x0..." when there is none.
ivory_box() {
    "$convert" "$work/shot.png" -crop "$1x$2+$3+$4" +repage \
        -fx 'r > 0.85 && g > 0.82 && b > 0.72 && r - b > 0.04 ? 1 : 0' -format '%@' info: 2> /dev/null
}

# arrow_near PX PY: the arrow's ivory box (ARROW_W ARROW_H ARROW_X ARROW_Y, screen pixels)
# in a fresh screenshot, searched around the point; false when none is there.
arrow_near() {
    local left=$(($1 - 40)) top=$(($2 - 40))
    ((left < 0)) && left=0
    ((top < 0)) && top=0
    screenshot
    local box
    box=$(ivory_box 80 80 "$left" "$top")
    [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    ARROW_W=${BASH_REMATCH[1]} ARROW_H=${BASH_REMATCH[2]}
    ARROW_X=$((left + BASH_REMATCH[3])) ARROW_Y=$((top + BASH_REMATCH[4]))
    [ "$ARROW_W" -gt 0 ]
}
# The arrow's tip is its hotspot: the fill starts within a few pixels right of and below it.
arrow_on_pointer() {
    arrow_near "$1" "$2" && ((ARROW_X >= $1 && ARROW_X <= $1 + 4 && ARROW_Y >= $2 && ARROW_Y <= $2 + 4))
}
no_arrow_near() { ! arrow_near "$1" "$2"; }

# check_cursor_on_pointer SCALE_PERCENT: the game's custom arrow, drawn at the canvas scale
# (vertical window pixels per canvas pixel, in percent), lands on the pointer at two places
# in the window, and is gone once the pointer leaves a window that does not fill the screen.
check_cursor_on_pointer() {
    local scale=$1 px py first_w first_h
    local points=("$((X + WIDTH / 4)) $((Y + HEIGHT / 2))" "$((X + WIDTH * 3 / 4)) $((Y + HEIGHT * 3 / 4))")
    for point in "${points[@]}"; do
        read -r px py <<< "$point"
        xdotool mousemove --sync "$px" "$py"
        local deadline=$((SECONDS + E2E_WAIT))
        until arrow_on_pointer "$px" "$py"; do
            alive "$app" || fail "the game ended"
            if [ "$SECONDS" -ge "$deadline" ]; then
                screenshot
                fail "no arrow at the pointer $px,$py; ivory drawn at $(ivory_box 4000 4000 0 0) on the screen"
            fi
            sleep 0.1
        done
        echo "pointer at $px,$py: arrow fill ${ARROW_W}x${ARROW_H} at $ARROW_X,$ARROW_Y"
        first_w=${first_w:-$ARROW_W} first_h=${first_h:-$ARROW_H}
    done
    # The fill of the 32 x 32 arrow is 23 pixels tall on the canvas.
    local expected=$((23 * scale / 100))
    ((first_h >= expected - 2 && first_h <= expected + 2)) || fail "the arrow is $first_h pixels tall, expected $expected"
    [ "$first_w" = "$ARROW_W" ] && [ "$first_h" = "$ARROW_H" ] || fail "the arrow changed size"
    if ((X > 0 || Y > 0)); then
        xdotool mousemove --sync 0 0
        wait_until "the arrow to go when the pointer leaves the window" no_arrow_near "$px" "$py"
        echo "pointer outside the window: no arrow"
    fi
}

# window_is W H [X Y]: the game window has that size (and that place on the screen).
window_is() {
    read_geometry || return 1
    [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && { [ $# -lt 4 ] || { [ "$X" = "$3" ] && [ "$Y" = "$4" ]; }; }
}
# The fullscreen option of the saved settings (0 or 1).
saved_fullscreen() { od -An -tu1 -j10 -N1 "$user/settings.dat" | tr -d ' '; }

# cpu_seconds_over SECONDS: the processor time (user + system, all threads) the game used
# during that many seconds of wall time, in seconds with two decimals (and a decimal point,
# whatever the locale).
cpu_seconds_over() {
    local ticks before after
    ticks=$(getconf CLK_TCK)
    before=$(awk '{print $14 + $15}' "/proc/$app/stat")
    sleep "$1"  # the measured interval itself, not a wait for something to happen
    after=$(awk '{print $14 + $15}' "/proc/$app/stat")
    LC_ALL=C awk -v t="$((after - before))" -v hz="$ticks" 'BEGIN { printf "%.2f", t / hz }'
}

# --- the pictures: counted in screenshots, kept for a look ---

# shots_folder [FOLDER]: the folder where a script keeps its pictures for a look (made);
# the build folder's "screenshots/" unless the script's caller names another.
shots_folder() {
    shots=${1:-$(dirname "$game")/screenshots}
    mkdir -p "$shots"
}
# save_window FILE: the game window's part of the last screenshot.
save_window() { "$convert" "$work/shot.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$1"; }
# count_in W H X Y EXPR [PICTURE]: how many pixels of that rectangle of the picture (the
# last screenshot unless named) meet the ImageMagick -fx condition (r, g, b from 0 to 1).
# The condition is worked out into the red channel alone (it still reads all three) and
# counted there: the count the three channels give, in a third of -fx's time (the other
# counts of the scripts do the same).
count_in() {
    "$convert" "${6:-$work/shot.png}" -crop "$1x$2+$3+$4" +repage -channel R -fx "$5 ? 1 : 0" +channel \
        -format '%[fx:int(mean.r*w*h+0.5)]' info:
}
# changed_pixels A B THRESHOLD [CROP]: how many pixels differ between two pictures (of
# the rectangle CROP, "WxH+X+Y", of both when given) by more than THRESHOLD ("8%").
changed_pixels() {
    "$convert" "$1" "$2" ${4:+-crop "$4" +repage} -compose difference -composite -threshold "$3" \
        -format '%[fx:mean*w*h]' info:
}

# --- the drivers: programs beside the game that run it and say what they show ---

# driver_said LINE: the driver printed that line.
driver_said() { grep -q "^$1\$" "$work/stdout.txt"; }
# paused_at NAME: a room driver's script stopped at "pause $work/NAME".
paused_at() { grep -q "^paused $work/$1" "$work/stdout.txt"; }

# start_step_driver DRIVER NEXT_VARIABLE: on a 1360 x 768 screen, a desktop driver beside
# the game, started as the game is (full screen off, the game's own cursor); the pointer
# waits in the corner. The driver goes on to its next step when the file named in
# NEXT_VARIABLE appears: next_step creates it.
start_step_driver() {
    export "$2=$work/next"
    start_display 1360x768
    write_settings 0 1
    start_game "$(dirname "$game")/$1"
    xdotool mousemove --sync 0 0
}
next_step() { touch "$work/next"; }
# finish_driver: the driver printed "done"; the game is asked to quit and must end cleanly.
finish_driver() {
    wait_until "the driver to finish" driver_said "done"
    quit_game
}

# start_room ROOM: the scene room driver beside the game plays rooms/ROOM.xml in an
# 800 x 600 window on a 1360 x 768 screen, from the game's folder, following the script
# read from standard input (kept as $work/ROOM.script). Its pictures go to e2e-shots/.
start_room() {
    local runner
    runner="$(dirname "$game")/e2e_scene_room_driver"
    [ -x "$runner" ] || fail "no room driver beside $game"
    shots_folder "$(dirname "$game")/e2e-shots"
    start_display 1360x768
    cat > "$work/$1.script"
    write_settings 0 0
    (cd "$(dirname "$game")" && XDG_DATA_HOME="$data" exec "$runner" "rooms/$1.xml" "$work/$1.script") \
        < /dev/null > "$work/stdout.txt" 2>&1 &
    app=$!
}
# finish_room: the room driver ran its script to the end.
finish_room() {
    wait "$app" || fail "the room driver failed"
    app=
}
