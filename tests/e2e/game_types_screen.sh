#!/usr/bin/env bash
# In a real X window, the board screen of the first bottom-collector, solitaire and rainbow
# levels is photographed after a few moves (kept in the build folder's "screenshots/", or
# in BOARD_SHOTS when set). Under the layout each must show its panel with tile faces on
# it: the collected faces, the cards on their foundations, the first colours of the bar.
source "$(dirname "$0")/common.bash"
out="$work/stdout.txt"
shots=${BOARD_SHOTS:-$(dirname "$1")/screenshots}
mkdir -p "$shots"
export BOARD_NEXT_FILE="$work/next"
start_display 1360x768
write_settings 0 1
start_game "$(dirname "$1")/e2e_game_types_screen_driver"
driver_said() { grep -q "^$1\$" "$out"; }
count_in() {
    "$convert" "$work/shot.png" -crop "$1x$2+$3+$4" +repage -fx "$5 ? 1 : 0" -format '%[fx:int(mean*w*h+0.5)]' info:
}
xdotool mousemove --sync 0 0
ivory_expr='r > 0.85 && g > 0.82 && b > 0.7'
for name in collectors solitaire rainbow; do
    wait_until "the $name shot" driver_said "shown $name"
    screenshot
    "$convert" "$work/shot.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$shots/game_$name.png"
    # The slots: a strip under the layout, canvas x 540 to 1060, y 690 to 762.
    sx=$((X + 540 * WIDTH / 1360)) sy=$((Y + 690 * HEIGHT / 768))
    faces=$(count_in $((520 * WIDTH / 1360)) $((72 * HEIGHT / 768)) "$sx" "$sy" "$ivory_expr")
    echo "$name: $faces ivory pixels in the panel's slots"
    [ "$faces" -gt 1500 ] || fail "$name: no tile faces in the panel's slots"
    touch "$BOARD_NEXT_FILE"
done
wait_until "the driver to finish" driver_said "done"
quit_game
echo "game types photographed in $shots: ok"
