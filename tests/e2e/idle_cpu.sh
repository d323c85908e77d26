#!/usr/bin/env bash
# The idle main menu on the software renderer, whose present does not wait for the
# display: the frame loop paces itself instead of drawing as fast as it can. A game that
# spins uses a whole core; the bound is far above a paced game's use, even in a sanitizer
# build on a busy machine, so that only a spinning loop fails it.
source "$(dirname "$0")/common.bash"
start_display 1360x768
write_settings 0 1
export SDL_RENDER_DRIVER=software
start_game "$1"
xdotool mousemove --sync $((X + 100)) $((Y + 100))
used=$(cpu_seconds_over 5)
echo "the idle main menu used $used s of processor time in 5 s"
quit_game
awk -v u="$used" 'BEGIN { exit !(u < 2.5) }' || fail "the frame loop is not paced: $used s in 5 s"
echo "idle main menu paced: ok"
