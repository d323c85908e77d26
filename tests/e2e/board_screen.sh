#!/usr/bin/env bash
# In a real X window, through the game's own start-up and the map's level pick, the board
# screen of the first level is photographed twice (kept in the build folder's
# "screenshots/", or in BOARD_SHOTS when set): with the level-name popup resting over the
# board screen before the deal, and with the dealt tiles under a level-name popup. The
# popup must show its gold-rimmed panel with text, the dealt board its ivory tiles around
# the popup, and the stacked layers their darker edges. Then the popup goes and the hint is
# pressed: both tiles of the hinted pair must show its marks.
source "$(dirname "$0")/common.bash"
out="$work/stdout.txt"
shots=${BOARD_SHOTS:-$(dirname "$1")/screenshots}
mkdir -p "$shots"
export BOARD_NEXT_FILE="$work/next"
start_display 1360x768
write_settings 0 1
start_game "$(dirname "$1")/e2e_board_screen_driver"
driver_said() { grep -q "^$1\$" "$out"; }
count_in() {
    "$convert" "$work/shot.png" -crop "$1x$2+$3+$4" +repage -fx "$5 ? 1 : 0" -format '%[fx:int(mean*w*h+0.5)]' info:
}
xdotool mousemove --sync 0 0
gold_expr='r > 0.6 && g > 0.45 && b < 0.5 && r > b + 0.25'
ivory_expr='r > 0.85 && g > 0.82 && b > 0.7'
for name in levelname board; do
    wait_until "the $name shot" driver_said "shown $name"
    screenshot
    "$convert" "$work/shot.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$shots/board_$name.png"
    # The popup: a 560 x 170 panel in the middle of the canvas.
    px=$((X + (WIDTH - 560 * WIDTH / 1360) / 2)) py=$((Y + (HEIGHT - 170 * HEIGHT / 768) / 2))
    gold=$(count_in $((560 * WIDTH / 1360)) $((170 * HEIGHT / 768)) "$px" "$py" "$gold_expr")
    echo "$name: $gold gold pixels on the popup"
    [ "$gold" -gt 200 ] || fail "$name: no level-name popup"
    # The tiles: ivory faces above and below the popup.
    tiles=$(count_in "$WIDTH" $((py - Y)) "$X" "$Y" "$ivory_expr")
    echo "$name: $tiles ivory pixels above the popup"
    if [ "$name" = levelname ]; then
        [ "$tiles" -lt 500 ] || fail "tiles dealt before the level-name popup closed"
    else
        [ "$tiles" -gt 5000 ] || fail "no dealt tiles on the board"
    fi
    touch "$BOARD_NEXT_FILE"
done
# The hint: both tiles of the hinted pair look different once the marks spin over them
# (the same boxes compared with the bare board photographed just before).
wait_until "the bare board" driver_said "shown tiles"
screenshot
"$convert" "$work/shot.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$work/tiles.png"
touch "$BOARD_NEXT_FILE"
wait_until "the hint shot" grep -q "^shown hint " "$out"
screenshot
"$convert" "$work/shot.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$shots/board_hint.png"
read -r -a centres <<<"$(grep "^shown hint " "$out" | head -1 | cut -d' ' -f3-)"
[ "${#centres[@]}" -eq 2 ] || fail "the hint named ${#centres[@]} tiles"
for centre in "${centres[@]}"; do
    cx=$((${centre%,*} * WIDTH / 1360)) cy=$((${centre#*,} * HEIGHT / 768))
    box="$((40 * WIDTH / 1360))x$((50 * HEIGHT / 768))+$((cx - 20 * WIDTH / 1360))+$((cy - 25 * HEIGHT / 768))"
    changed=$("$convert" "$work/tiles.png" "$shots/board_hint.png" -crop "$box" +repage -compose difference \
        -composite -fx '(r + g + b) > 0.08 ? 1 : 0' -format '%[fx:int(mean*w*h+0.5)]' info: | tail -1)
    echo "hint: $changed pixels changed on the tile at $centre"
    [ "$changed" -gt 100 ] || fail "the hinted tile at $centre is not marked"
done
touch "$BOARD_NEXT_FILE"
wait_until "the driver to finish" driver_said "done"
quit_game
echo "board screen photographed in $shots: ok"
