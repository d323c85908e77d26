#!/usr/bin/env bash
# Fullscreen asked for on an X server without a window manager, where nothing can make a
# window fullscreen: the window stays 800 x 600 with the 4:3 crop, the custom arrow still
# lands on the pointer, and the saved option follows the window (windowed).
source "$(dirname "$0")/common.bash"
start_display 1360x768
write_settings 1 1
start_game "$1"
wait_until "the window to stay 800x600" window_is 800 600 280 84
check_cursor_on_pointer 78
log_has "the window system shows no fullscreen windows" || fail "the ignored request is not logged"
quit_game
[ "$(saved_fullscreen)" = 0 ] || fail "the saved settings still ask for fullscreen"
echo "fullscreen request ignored: the window stays windowed and the arrow is on the pointer: ok"
