#!/usr/bin/env bash
# In a real X window, through the game's own start-up and the map's level pick, the board
# screen of the first level is photographed twice (kept in the build folder's
# "screenshots/", or in BOARD_SHOTS when set): with the level-name popup resting over the
# board screen before the deal, and with the dealt tiles under a level-name popup. The
# popup must show its gold-rimmed panel with text, the dealt board its ivory tiles around
# the popup, and the stacked layers their darker edges. Then the popup goes and the hint is
# given: both tiles of the hinted pair must show its marks; last the player presses the hint
# button, whose cost must rise over it.
source "$(dirname "$0")/common.bash"
game=$1
shots_folder "${BOARD_SHOTS:-}"
start_step_driver e2e_board_screen_driver BOARD_NEXT_FILE
gold_expr='r > 0.6 && g > 0.45 && b < 0.5 && r > b + 0.25'
ivory_expr='r > 0.85 && g > 0.82 && b > 0.7'
for name in levelname board; do
    wait_until "the $name shot" driver_said "shown $name"
    screenshot
    save_window "$shots/board_$name.png"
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
    next_step
done
# The hint: both tiles of the hinted pair look different once the marks spin over them
# (the same boxes compared with the bare board photographed just before).
wait_until "the bare board" driver_said "shown tiles"
screenshot
save_window "$work/tiles.png"
next_step
wait_until "the hint shot" grep -q "^shown hint " "$work/stdout.txt"
screenshot
save_window "$shots/board_hint.png"
read -r -a centres <<<"$(grep "^shown hint " "$work/stdout.txt" | head -1 | cut -d' ' -f3-)"
[ "${#centres[@]}" -eq 2 ] || fail "the hint named ${#centres[@]} tiles"
for centre in "${centres[@]}"; do
    cx=$((${centre%,*} * WIDTH / 1360)) cy=$((${centre#*,} * HEIGHT / 768))
    box="$((40 * WIDTH / 1360))x$((50 * HEIGHT / 768))+$((cx - 20 * WIDTH / 1360))+$((cy - 25 * HEIGHT / 768))"
    changed=$("$convert" "$work/tiles.png" "$shots/board_hint.png" -crop "$box" +repage -compose difference \
        -composite -channel R -fx '(r + g + b) > 0.08 ? 1 : 0' +channel -format '%[fx:int(mean.r*w*h+0.5)]' info: |
        tail -1)
    echo "hint: $changed pixels changed on the tile at $centre"
    [ "$changed" -gt 100 ] || fail "the hinted tile at $centre is not marked"
done
next_step
# The player presses the hint button and leaves the pointer on it: the cost ("-30 points",
# cyan) rises over the button where its name showed, and the name gives way meanwhile.
wait_until "the hint charged again" driver_said "shown charged"
hx=$((X + (295 + 60 - 168) * WIDTH / 1024)) hy=$((Y + (703 + 30) * HEIGHT / 768))
xdotool mousemove --sync "$hx" "$hy" click 1
next_step
wait_until "the cost shot" driver_said "shown cost"
screenshot
save_window "$shots/board_cost.png"
band_w=$((240 * WIDTH / 1024)) band_h=$((60 * HEIGHT / 768))
cyan=$(count_in "$band_w" "$band_h" $((hx - band_w / 2)) $((hy - 30 * HEIGHT / 768 - band_h)) \
    'g > 0.43 && b > 0.39 && r < 0.27 && g - r > 0.23')
echo "cost: $cyan cyan pixels over the hint button"
[ "$cyan" -gt 80 ] || fail "no cost over the hint button"
next_step
finish_driver
echo "board screen photographed in $shots: ok"
