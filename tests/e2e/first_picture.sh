#!/usr/bin/env bash
# The game's window appears with its picture, never as a black window while the start-up
# loads or its first picture is drawn, nor between its show and its first present: in the
# 800 x 600 window, in full screen (under a window manager, which gives the window its full
# size only once it is on the screen), and at a new player's first start (an empty data
# folder, no settings file: full screen).
#
# A watcher started before the game (tests/e2e/window_looks.py) looks at the screen without
# a pause and notes every look that finds the game's window viewable, with the wall clock
# around it, the colours of the window's middle, and the arrow cursor's colour in its top
# left corner. The game, with KM_REPORT_FIRST_PRESENT set, prints the wall clock when its
# first picture has been drawn, when it asked for the window to be shown, and after its
# first present. The order is checked, not durations, so that a loaded machine does not
# make the test fail:
#   - the picture is drawn before the window is asked to show, and presented after;
#   - no look that ended before the picture was drawn found the window on the screen;
#   - every look that found the window on the screen saw a drawn picture (many colours),
#     never a plain window: not before the present either (the window system shows the
#     picture from the show, its background put through shared memory, which the log
#     says), and at least one look came after the present;
#   - the window comes to the screen once, at its place and size, as the X events the
#     watcher follows give them at that moment: full screen at 0,0 and the screen's size
#     with no frame around it (a window manager's title or border), the window in the middle
#     of the screen at 800 x 600; it neither moves, nor takes another size, nor leaves the
#     screen after;
#   - in full screen, the arrow cursor never stands in the window's corner once the game
#     presents (the canvas's corner, where a cursor not placed yet would be drawn); in both
#     modes it comes to the pointer, which does not move.
source "$(dirname "$0")/common.bash"
game="$1"
# clock_of LINE: the wall clock the game printed on its line starting so.
clock_of() { sed -n "s/^$1: clock_ns \([0-9]*\) .*/\1/p" "$work/stdout.txt" | head -1; }

# arrow_at X Y: the arrow's ivory fill starts just right of and below the point, in a box
# that holds the arrow alone (the name field's text and border around it are not ivory).
arrow_at() {
    screenshot
    local box
    box=$(ivory_box 24 28 $(($1 - 4)) $(($2 - 4)))
    [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    ((BASH_REMATCH[1] > 0 && BASH_REMATCH[3] >= 4 && BASH_REMATCH[3] <= 8 && BASH_REMATCH[4] >= 4 &&
        BASH_REMATCH[4] <= 8))
}

# first_picture MODE [KEEP_FOLDER]: window or full (from a settings file), or first (no
# settings file: full screen); the first looks' screens are kept in the folder when given.
first_picture() {
    local mode=$1 pointer_x pointer_y
    rm -f "$user/log.txt" "$work/go"
    if [ "$mode" = first ]; then
        rm -rf "$data"
        mkdir -p "$user"
    else
        write_settings "$([ "$mode" = full ] && echo 1 || echo 0)" 1
    fi
    # The pointer waits in the middle of the screen, inside the window in both modes (SDL
    # may have moved it as the game before left full screen at its end).
    pointer_x=680 pointer_y=384
    xdotool mousemove --sync "$pointer_x" "$pointer_y"
    mkfifo "$work/go"
    python3 "$(dirname "$0")/window_looks.py" '^Kelvara Mahjong$' "$E2E_WAIT" 2 ${2:+"$2"} < "$work/go" > "$work/looks.txt" &
    local watcher=$!
    exec 4> "$work/go"
    wait_until "the window watcher" grep -q '^ready' "$work/looks.txt"
    KM_REPORT_FIRST_PRESENT=1 XDG_DATA_HOME="$data" "$game" > "$work/stdout.txt" 2>&1 &
    app=$!
    echo "$(date +%s%N) $app" >&4
    exec 4>&-
    wait "$watcher" || fail "$mode: no picture in the game's window"
    local drawn shown presented
    drawn=$(clock_of "first picture drawn")
    shown=$(clock_of "window show asked")
    presented=$(clock_of "first present")
    [ -n "$drawn" ] && [ -n "$shown" ] && [ -n "$presented" ] ||
        fail "$mode: the game did not report its first picture drawn, its window's show and its first present"
    ((drawn <= shown && shown <= presented)) ||
        fail "$mode: the window was asked to show before its first picture was drawn ($((shown - drawn)) ns after)"
    # Mapped once, where and as large as it is shown; the line gives the window's place and
    # size on the screen, then those of the frame it is shown in.
    local maps expected
    maps=$(grep -c '^map ' "$work/looks.txt")
    [ "$maps" -eq 1 ] || fail "$mode: the window came to the screen $maps times: $(grep -E '^(map|unmap) ' "$work/looks.txt" | head -4)"
    if [ "$mode" = window ]; then expected="280 84 800 600 280 84 800 600"; else expected="0 0 1360 768 0 0 1360 768"; fi
    [ "$(grep '^map ' "$work/looks.txt" | cut -d' ' -f3-)" = "$expected" ] ||
        fail "$mode: the window came to the screen at $(grep '^map ' "$work/looks.txt" | cut -d' ' -f3-) (window x y w h, frame x y w h), not at $expected"
    grep -q '^configure ' "$work/looks.txt" &&
        fail "$mode: the window moved or took another size on the screen: $(grep '^configure ' "$work/looks.txt" | head -3)"
    grep -q '^unmap ' "$work/looks.txt" && fail "$mode: the window left the screen"
    local early first_after plain late corner
    log_has "the window's first picture, $(cut -d' ' -f3,4 <<< "$expected" | tr ' ' x), shown from its map, put through shared memory" ||
        fail "$mode: the first picture was not put into the window's background through shared memory: $(grep "first picture," "$user/log.txt")"
    early=$(awk -v d="$drawn" '$1 == "look" && $3 < d' "$work/looks.txt" | wc -l)
    [ "$early" -eq 0 ] || fail "$mode: $early looks found the window on the screen before its first picture was drawn"
    first_after=$(awk -v p="$presented" '$1 == "look" && $2 > p { print $4; exit }' "$work/looks.txt")
    [ -n "$first_after" ] || fail "$mode: no look at the window after its first present"
    [ "$first_after" -ge 16 ] || fail "$mode: the window shows $first_after colours after its first present, no picture"
    # In full screen the window's corner is the canvas's; in the window it is cropped away
    # (and the menu's greeting stands there). Only the game's presents can put the arrow
    # there.
    if [ "$mode" != window ]; then
        corner=$(awk -v p="$presented" '$1 == "look" && $2 > p && $5 > 0' "$work/looks.txt" | wc -l)
        [ "$corner" -eq 0 ] || fail "$mode: the arrow cursor stood in the window's corner in $corner looks"
    fi
    plain=$(awk '$1 == "look" && $4 < 16' "$work/looks.txt" | wc -l)
    early=$(awk -v p="$presented" '$1 == "look" && $3 < p' "$work/looks.txt" | wc -l)
    [ "$plain" -eq 0 ] ||
        fail "$mode: the window was on the screen without its picture in $plain looks: $(awk '$1 == "look" && $4 < 16' "$work/looks.txt" | head -3)"
    echo "$mode: picture drawn, then the window shown $(((presented - shown) / 1000000)) ms before its first present," \
         "once, at $expected; $(grep -c '^look' "$work/looks.txt") looks at the window ($early before the present)," \
         "none without its picture"
    # The pointer has not moved: the arrow must come to it all the same.
    wait_until "$mode: the arrow at the pointer, which did not move" arrow_at "$pointer_x" "$pointer_y"
    echo "$mode: the arrow is on the pointer at $pointer_x,$pointer_y"
    quit_game
}

start_display 1360x768
first_picture window
stop_process "$xvfb"
rm -f "$work/display"
start_display 1360x768 wm
first_picture full
# A new player's first start. With E2E_LOOKS naming a folder, the screens of its first looks
# are kept there as look-N.png (which makes those looks slower).
first_picture first "${E2E_LOOKS:-}"
echo "the window appears with its picture, in the window, full screen and at a first start: ok"
