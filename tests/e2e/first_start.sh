#!/usr/bin/env bash
# A first start from an empty user folder, in a real X window through the game's own
# input path: the name window opens by itself, a name is typed and confirmed, the
# difficulty is chosen, the map opens (no notice about the difficulty for a player who
# has played no level) and a level button starts the level; the player's
# file is written. A second start greets the player on the main menu without asking again.
# Screenshots of the main menu, the map and the two popups are kept in the build folder's "screenshots".
source "$(dirname "$0")/common.bash"
game="$1"
shots="$(dirname "$game")/screenshots"
mkdir -p "$shots"
# Full screen under a window manager: the canvas maps one to one onto the screen.
start_display 1360x768 wm
write_settings 1 1
start_game "$game"
wait_until "the window to cover the screen" window_is 1360 768 0 0

# click_at X Y: a click at canvas coordinates (the window is 1360 x 768, so one to one).
click_at() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; }
log_count() { grep -c "^$1" "$user/log.txt" 2> /dev/null; }

wait_until "the name window to open by itself" log_has "popup 101 ready"
xdotool mousemove --sync $((X + 680)) $((Y + 380))
xdotool type --delay 60 "Anna Lee"  # the space is refused: the name is "AnnaLee"
screenshot
cp "$work/shot.png" "$shots/naming.png"
click_at 560 478                    # OK
wait_until "the difficulty window" log_has "popup 11 ready"
[ -f "$user/user1" ] || fail "no profile file after the name was confirmed"
click_at 540 216  # "Normal"
screenshot
cp "$work/shot.png" "$shots/difficulty.png"
click_at 560 614  # OK
# A new player has played no level: no notice that the difficulty applies from the next
# one, the map comes straight away.
wait_until "the map" log_has "show map"
log_has "popup 307 ready" && fail "a new player was told when the difficulty applies"

# The map fades in: wait until two screenshots in a row barely differ, then keep it. The
# screens' rooms keep moving (lanterns, clouds, a crane), so "barely" allows their few
# per cent of the canvas, while a fade still changes nearly every pixel.
still() {
    screenshot
    local changed=999999
    [ -f "$work/before.png" ] && changed=$(compare -fuzz 3% -metric AE "$work/before.png" "$work/shot.png" null: 2>&1)
    mv "$work/shot.png" "$work/before.png"
    [ "${changed%%.*}" -lt 100000 ] 2> /dev/null
}
xdotool mousemove --sync $((X + 700)) $((Y + 740))
wait_until "the map to be drawn" still
cp "$work/before.png" "$shots/map.png"
rm -f "$work/before.png"

click_at 238 265  # the first level
wait_until "the first level to start" log_has "map: level 0 of stage 0"
# The board screen (under the help page a new player's first level opens with) has
# replaced the map when most of the screen differs from the map's screenshot.
board_drawn() {
    screenshot
    local changed
    changed=$(compare -fuzz 10% -metric AE "$shots/map.png" "$work/shot.png" null: 2>&1)
    [ "${changed%%.*}" -gt 400000 ] 2> /dev/null
}
wait_until "the board screen" board_drawn
cp "$work/shot.png" "$shots/board-first-level.png"
quit_game
grep -q "AnnaLee" "$user/settings.dat" || fail "the name is not in the saved settings"

# The second start: the main menu with the player's name, no name window. The first
# run's log goes aside, so that only the second run's lines count.
mv "$user/log.txt" "$work/first-log.txt"
start_game "$game"
wait_until "the window to cover the screen" window_is 1360 768 0 0
wait_until "the main menu to greet the player" log_has "main menu player AnnaLee"
xdotool mousemove --sync $((X + 1300)) $((Y + 740))
wait_until "the main menu to be drawn" still
cp "$work/before.png" "$shots/mainmenu.png"
[ "$(log_count "open user name window")" -eq 0 ] || fail "the name window opened on the second start"
quit_game
echo "first start through name, difficulty and map to a level; second start greets AnnaLee: ok"
