#!/usr/bin/env bash
# On a 1360 x 768 desktop the game's window is 800 x 600 and shows the middle 1024 canvas
# columns. The main menu, the map, a board and a logical-pairs board are photographed in
# that window, and again
# full screen; every button and label the player needs must lie inside the picture and
# show there (bright text, rims or faces where the description puts it), and the window
# carries the game's icon. The window-mode
# photographs are kept in the build folder's "screenshots/" (or WINDOW_SHOTS when set).
source "$(dirname "$0")/common.bash"
game="$1"
shots_folder "${WINDOW_SHOTS:-}"
export SCREENS_NEXT_FILE="$work/next"

# name x y w h: what the player needs on each screen, in canvas pixels.
mainmenu=("welcome 184 28 100 26" "name 184 54 420 50" "notyou 184 106 100 26" "play 570 232 220 60"
          "exit 570 612 220 60")
map=("first-level 178 190 120 150" "rewards-caption 1084 38 106 28" "previous-stage 196 650 220 60"
     "menu 518 650 220 60" "next-stage 840 650 220 60")
board=("matches 184 14 100 30" "tiles-left 184 46 100 30" "arrow 180 602 36 36" "shade-box 220 596 40 40"
       "shuffle 177 703 119 61" "hint 295 703 119 61" "undo 413 703 119 61" "menu 1066 703 119 61")
pairs=("${board[@]}")

# bright_in W H X Y: the pixels of the last screenshot in that rectangle that are light
# (text, gold rims, tile faces) against the game's dark tables.
bright_in() { count_in "$1" "$2" "$3" "$4" 'max(r, max(g, b)) > 0.7'; }

# probe SCREEN OFFSET SCALE ITEMS...: each item's rectangle, moved by the crop and scaled
# to the window, lies inside the window and holds light pixels.
probe() {
    local screen=$1 offset=$2 scale=$3 item name x y w h wx wy ww wh n
    shift 3
    for item in "$@"; do
        read -r name x y w h <<< "$item"
        wx=$(awk -v v="$x" -v o="$offset" -v s="$scale" 'BEGIN { printf "%d", (v - o) * s }')
        wy=$(awk -v v="$y" -v s="$scale" 'BEGIN { printf "%d", v * s }')
        ww=$(awk -v v="$w" -v s="$scale" 'BEGIN { printf "%d", v * s }')
        wh=$(awk -v v="$h" -v s="$scale" 'BEGIN { printf "%d", v * s }')
        ((wx >= 0 && wx + ww <= WIDTH && wy >= 0 && wy + wh <= HEIGHT)) ||
            fail "$screen: $name lies outside the ${WIDTH}x$HEIGHT picture (at $wx,$wy size ${ww}x$wh)"
        n=$(bright_in "$ww" "$wh" $((X + wx)) $((Y + wy)))
        echo "$screen: $name: $n light pixels"
        [ "$n" -ge 8 ] || fail "$screen: nothing of $name shows at $wx,$wy"
    done
}

# run MODE OFFSET SCALE: the four screens one after the other.
run() {
    local mode=$1 offset=$2 scale=$3 screen
    rm -f "$work/stdout.txt" "$user/log.txt"
    write_settings "$([ "$mode" = full ] && echo 1 || echo 0)" 0
    start_game "$(dirname "$game")/e2e_window_screens_driver"
    if [ "$mode" = full ]; then
        wait_until "the window to cover the screen" window_is 1360 768 0 0
    else
        wait_until "an 800x600 window" window_is 800 600
    fi
    # The window carries the game's own 64 x 64 icon.
    local wid
    wid=$(xdotool search --onlyvisible --name '^Kelvara Mahjong$' 2> /dev/null | tail -1)
    xprop -id "$wid" _NET_WM_ICON 2> /dev/null | grep -q "Icon (64 x 64)" ||
        fail "$mode: the window has no 64x64 icon"
    echo "$mode: the window has the game's 64x64 icon"
    for screen in mainmenu map board pairs; do
        wait_until "the $screen" driver_said "shown $screen"
        read_geometry || fail "no game window"
        screenshot
        [ "$mode" = window ] &&
            save_window "$shots/window_$screen.png"
        local -n items=$screen
        probe "$mode $screen" "$offset" "$scale" "${items[@]}"
        next_step
    done
    finish_driver
}

run_window_then_full run
echo "main menu, map and both boards whole in the 800x600 window and full screen: ok"
