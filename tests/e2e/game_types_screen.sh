#!/usr/bin/env bash
# In a real X window, the board screen of the first bottom-collector, solitaire and rainbow
# levels is photographed after a few moves (kept in the build folder's "screenshots/", or
# in BOARD_SHOTS when set). Under the layout each must show its panel with tile faces on
# it: the collected faces, the cards on their foundations, the first colours of the bar.
source "$(dirname "$0")/common.bash"
game=$1
shots_folder "${BOARD_SHOTS:-}"
start_step_driver e2e_game_types_screen_driver BOARD_NEXT_FILE
ivory_expr='r > 0.85 && g > 0.82 && b > 0.7'
for name in collectors solitaire rainbow; do
    wait_until "the $name shot" driver_said "shown $name"
    screenshot
    save_window "$shots/game_$name.png"
    # The slots: a strip under the layout, canvas x 540 to 1060, y 690 to 762.
    sx=$((X + 540 * WIDTH / 1360)) sy=$((Y + 690 * HEIGHT / 768))
    faces=$(count_in $((520 * WIDTH / 1360)) $((72 * HEIGHT / 768)) "$sx" "$sy" "$ivory_expr")
    echo "$name: $faces ivory pixels in the panel's slots"
    [ "$faces" -gt 1500 ] || fail "$name: no tile faces in the panel's slots"
    next_step
done
finish_driver
echo "game types photographed in $shots: ok"
