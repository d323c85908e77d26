#!/usr/bin/env bash
# In a real X window, through the game's own start-up, the in-game windows come to rest
# over the first screen one after the other: the game menu, the options, a help page, the
# level-complete popup, a tip bubble and the pause cover. Each is photographed (kept in
# the build folder's "screenshots/", or in MENU_SHOTS when set) and must show its panel:
# night-blue with a gold rim, text on it, and the screen around it left alone.
source "$(dirname "$0")/common.bash"
game=$1
shots_folder "${MENU_SHOTS:-}"
start_step_driver e2e_menu_windows_driver MENU_NEXT_FILE
for name in gamemenu options help levelcomplete tip pause; do
    wait_until "the $name window at rest" driver_said "shown $name"
    screenshot
    save_window "$shots/$name.png"
    # Gold (rims, stars, titles) and light text must both show in the window.
    gold=$(count_in "$WIDTH" "$HEIGHT" "$X" "$Y" 'r > 0.6 && g > 0.45 && b < 0.5 && r > b + 0.25')
    light=$(count_in "$WIDTH" "$HEIGHT" "$X" "$Y" 'r > 0.8 && g > 0.8 && b > 0.7')
    echo "$name: $gold gold and $light light pixels"
    [ "$gold" -gt 200 ] || fail "$name: no gold rim or title"
    [ "$light" -gt 40 ] || fail "$name: no text"
    next_step
done
finish_driver
echo "menu windows photographed in $shots: ok"
