#!/usr/bin/env bash
# In a real X window, through the game's own start-up, the help book rests over the main
# menu at the solitaire page and then at the special tiles' page, in the 800 x 600 window
# and full screen. Each page is photographed (kept in the build folder's "screenshots/", or
# in HELP_SHOTS when set). Every text the page places must show in its box in its own
# colour (a picture drawn over it would hide it), and the solitaire picture's bottom row,
# the piles, must show the white of card faces.
source "$(dirname "$0")/common.bash"
game=$1
shots_folder "${HELP_SHOTS:-}"
export HELP_NEXT_FILE="$work/next"

# to_window V OFFSET SCALE: a canvas coordinate in window pixels. Numbers are read and
# written with a decimal point whatever the locale (LC_ALL=C), as -fx reads them.
to_window() { LC_ALL=C awk -v v="$1" -v o="$2" -v s="$3" 'BEGIN { printf "%d", (v - o) * s }'; }
# near_colour AARRGGBB: the -fx condition of a pixel within a tenth of that colour.
near_colour() {
    local r=$((16#${1:2:2})) g=$((16#${1:4:2})) b=$((16#${1:6:2}))
    LC_ALL=C awk -v r="$r" -v g="$g" -v b="$b" 'BEGIN {
        printf "abs(r - %.3f) < 0.1 && abs(g - %.3f) < 0.1 && abs(b - %.3f) < 0.1", r / 255, g / 255, b / 255 }'
}

# check_page MODE NAME OFFSET SCALE: the texts of the page the driver described.
check_page() {
    local mode=$1 name=$2 offset=$3 scale=$4 kind x y w h colour wx wy ww wh n texts=0
    while read -r _ kind x y w h colour; do
        [ "$kind" = text ] || continue
        wx=$(to_window "$x" "$offset" "$scale") wy=$(to_window "$y" 0 "$scale")
        ww=$(to_window "$w" 0 "$scale") wh=$(to_window "$h" 0 "$scale")
        ((wx >= 0 && wx + ww <= WIDTH && wy >= 0 && wy + wh <= HEIGHT)) ||
            fail "$mode $name: the text box at $x,$y lies outside the ${WIDTH}x$HEIGHT picture"
        n=$(count_in "$ww" "$wh" $((X + wx)) $((Y + wy)) "$(near_colour "$colour")")
        echo "$mode $name: text at $x,$y (${w}x$h, colour $colour): $n pixels of its colour"
        [ "$n" -ge 6 ] || fail "$mode $name: the text at $x,$y does not show"
        texts=$((texts + 1))
    done < <(grep "^$name " "$work/stdout.txt")
    [ "$texts" -gt 0 ] || fail "$mode $name: the driver described no text"
}

# check_piles MODE OFFSET SCALE: the bottom 80 rows of the solitaire picture hold card faces.
check_piles() {
    local mode=$1 offset=$2 scale=$3 x y w h n
    read -r _ _ x y w h < <(grep "^solitaire picture " "$work/stdout.txt" | head -1)
    n=$(count_in "$(to_window "$w" 0 "$scale")" "$(to_window 80 0 "$scale")" \
        $((X + $(to_window "$x" "$offset" "$scale"))) $((Y + $(to_window $((y + h - 80)) 0 "$scale"))) \
        'r > 0.95 && g > 0.95 && b > 0.94')
    echo "$mode solitaire: $n card-face pixels in the row of the piles"
    # Four cards show about 2400 such pixels full screen; the window scales their area.
    [ "$n" -ge "$(awk -v s="$scale" 'BEGIN { printf "%d", 1500 * s * s }')" ] ||
        fail "$mode solitaire: no cards in the row of the piles"
}

# run MODE OFFSET SCALE: both pages, photographed and checked.
run() {
    local mode=$1 offset=$2 scale=$3 name
    rm -f "$work/stdout.txt" "$user/log.txt"
    write_settings "$([ "$mode" = full ] && echo 1 || echo 0)" 0
    start_game "$(dirname "$game")/e2e_help_pages_driver"
    if [ "$mode" = full ]; then
        wait_until "the window to cover the screen" window_is 1360 768 0 0
    else
        wait_until "an 800x600 window" window_is 800 600
    fi
    for name in solitaire special; do
        wait_until "the $name page" driver_said "shown $name"
        read_geometry || fail "no game window"
        screenshot
        save_window "$shots/help_${name}_$mode.png"
        check_page "$mode" "$name" "$offset" "$scale"
        [ "$name" = solitaire ] && check_piles "$mode" "$offset" "$scale"
        next_step
    done
    finish_driver
}

run_window_then_full run
echo "help pages photographed in $shots, every text showing in both modes: ok"
