#!/usr/bin/env bash
# The game's window appears with its picture, never as a black window while the start-up
# loads: when the window is first seen on the screen (looked for without a pause), the
# start-up has loaded everything and the first screen is made, and the window's middle then
# shows a drawn picture (many colours, tools/first-picture.py), not a mapped black window.
source "$(dirname "$0")/common.bash"
root="$(cd "$(dirname "$0")/../.." && pwd)"
start_display 1360x768
write_settings 0 1
started=$(date +%s%N)
XDG_DATA_HOME="$data" "$1" > "$work/stdout.txt" 2>&1 &
app=$!
deadline=$((SECONDS + E2E_WAIT))
until wid=$(xdotool search --onlyvisible --name '^Kelvara Mahjong$' 2> /dev/null | head -1) && [ -n "$wid" ]; do
    alive "$app" || fail "the game ended before its window showed"
    alive "$xvfb" || fail "the X server ended before the game's window showed"
    [ "$SECONDS" -ge "$deadline" ] && fail "no window after ${E2E_WAIT} s"
done
shown=$((($(date +%s%N) - started) / 1000000))
log_has "int complete" || fail "the window showed before the start-up had loaded (its log: $(tail -n 1 "$user/log.txt" 2> /dev/null))"
log_has "run mainmenu window" || fail "the window showed before its first screen was made"
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT
picture=$(python3 "$root/tools/first-picture.py" "$started" "$X" "$Y" "$WIDTH" "$HEIGHT" "$E2E_WAIT" "$app") ||
    fail "the window shows no picture"
quit_game
echo "window shown at $shown ms with the start-up loaded, its first picture seen at $picture ms: ok"
