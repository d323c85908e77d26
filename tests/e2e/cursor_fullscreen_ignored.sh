#!/usr/bin/env bash
# Fullscreen asked for on an X server without a window manager, where nothing can make a
# window fullscreen: the window stays 800 x 600 with the 4:3 crop and the custom arrow still
# lands on the pointer. The saved option stays the player's choice (full screen), not the
# window's state of that run: the next start under a window manager that honours it is
# full screen.
source "$(dirname "$0")/common.bash"
start_display 1360x768
write_settings 1 1
start_game "$1"
wait_until "the window to stay 800x600" window_is 800 600 280 84
check_cursor_on_pointer 78
log_has "the window system shows no fullscreen windows" || fail "the ignored request is not logged"
quit_game
[ "$(saved_fullscreen)" = 1 ] || fail "the saved settings no longer ask for fullscreen: the run without it undid the choice"

stop_process "$xvfb"
rm -f "$work/display" "$user/log.txt"
start_display 1360x768 wm
start_game "$1"
wait_until "the window to cover the screen at the next start" window_is 1360 768 0 0
quit_game
[ "$(saved_fullscreen)" = 1 ] || fail "the saved settings are not fullscreen after the next start"
echo "fullscreen request ignored: the window stays windowed, the arrow is on the pointer, the choice is kept: ok"
